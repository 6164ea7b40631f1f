#include "qboxtest.h"

#include <QFile>

#include "ficheiroini.h"
#include "mensaxes.h"

namespace {
QStringList shown;
void collect(QWidget *, const QString &text) { shown << text; }

QString write(const QByteArray &content)
{
    const QString path = qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class tst_ficheiroini : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        shown.clear();
        Mensaxes::ponPresentador(&collect);
    }
    void cleanup() { Mensaxes::ponPresentador(nullptr); }

    void integerRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("def");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "502" << 0 << 502;
        QTest::newRow("negative") << "-1" << 0 << -1;
        QTest::newRow("plus sign") << "+7" << 0 << 7;
        QTest::newRow("blanks around") << "  12 " << 0 << 12;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("empty, default -1") << "" << -1 << -1;
        QTest::newRow("letters") << "abc" << -1 << -1;
        QTest::newRow("trailing letters") << "12a" << 0 << 0;
        QTest::newRow("hex is not decimal") << "0x10" << 0 << 0;
        QTest::newRow("decimal point") << "1.5" << 0 << 0;
        QTest::newRow("int32 max") << "2147483647" << 0 << 2147483647;
        QTest::newRow("int32 min") << "-2147483648" << 0 << int(-2147483648LL);
        QTest::newRow("just past max") << "2147483648" << 0 << 0;
        QTest::newRow("huge") << "99999999999999999999999999" << 0 << 0;
        QTest::newRow("sign alone") << "-" << 0 << 0;
    }
    void integerRule()
    {
        QFETCH(QString, text);
        QFETCH(int, def);
        QFETCH(int, expected);
        QCOMPARE(FicheiroIni::aEnteiro(text, def), expected);
    }

    void readsWhatIsThere()
    {
        const QString path = write("[Comunicacion]\r\nIP=192.168.0.10\r\nPorto=502\r\nPLC=3\r\nID=1\r\n[Idioma]\r\nDefecto=gl\r\n");
        FicheiroIni ini(path);
        QCOMPARE(ini.ReadString("Comunicacion", "IP", ""), QStringLiteral("192.168.0.10"));
        QCOMPARE(ini.ReadInteger("Comunicacion", "Porto", 0), 502);
        QCOMPARE(ini.ReadInteger("comunicacion", "plc", -1), 3); // names compare without case
        QCOMPARE(ini.ReadString("Idioma", "Defecto", ""), QStringLiteral("gl"));
        QCOMPARE(ini.ReadInteger("Vagoneta", "P1", 0), 0);
        QVERIFY(!ini.SectionExists("Vagoneta"));
    }

    // Whatever the file holds, reading gives values or defaults and never fails.
    void badFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("garbage") << QByteArray("=;=[[]]\n]Comunicacion[\nPLC\n=5\n");
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe[Comunicacion\x00]\r\nPLC=\x01\x02\r\n\x80\x81", 24);
        QTest::newRow("huge numbers") << QByteArray("[Comunicacion]\nPorto=123456789012345678901234567890\nPLC=4294967295\nID=-99999999999\n");
        QTest::newRow("other sections only") << QByteArray("[Vagoneta]\nP1=3\n[Semaforo]\nQB=2\n");
        QTest::newRow("key outside a section") << QByteArray("PLC=4\nPorto=102\n");
        QTest::newRow("unterminated header") << QByteArray("[Comunicacion\nPLC=4\n");
    }
    void badFilesReadAsDefaults()
    {
        QFETCH(QByteArray, content);
        const QString path = content.isEmpty() ? qboxtest::tempDir() + QStringLiteral("/none.ini") : write(content);
        FicheiroIni ini(path);
        QCOMPARE(ini.ReadString("Comunicacion", "IP", ""), QString());
        QCOMPARE(ini.ReadInteger("Comunicacion", "Porto", 0), 0);
        QCOMPARE(ini.ReadInteger("Comunicacion", "PLC", -1), -1);
        QCOMPARE(ini.ReadInteger("Comunicacion", "ID", 0), 0);
        QCOMPARE(ini.ReadString("Idioma", "Defecto", ""), QString());
    }

    void writeKeepsEverythingElse()
    {
        const QString path = write("; kept comment\r\n[Comunicacion]\r\nIP=10.0.0.1\r\nPorto=502\r\n\r\n[Vagoneta]\r\nP1=2\r\n");
        {
            FicheiroIni ini(path);
            ini.WriteString("Idioma", "Defecto", "en");
            ini.WriteInteger("vagoneta", "P2", 5);
            ini.WriteInteger("Vagoneta", "P1", 7);
            QVERIFY(ini.garda());
        }
        QCOMPARE(readAll(path), QByteArray("; kept comment\r\n[Comunicacion]\r\nIP=10.0.0.1\r\nPorto=502\r\n\r\n"
                                           "[Vagoneta]\r\nP1=7\r\nP2=5\r\n[Idioma]\r\nDefecto=en\r\n"));
        QVERIFY(shown.isEmpty());
    }

    void valuesCannotSplitTheFile()
    {
        const QString path = write("");
        {
            FicheiroIni ini(path);
            ini.WriteString("Comunicacion", "IP", "1.2.3.4\r\n[Idioma]\r\nDefecto=xx");
        }
        FicheiroIni ini(path);
        QCOMPARE(ini.ReadString("Idioma", "Defecto", "none"), QStringLiteral("none"));
        QVERIFY(ini.ReadString("Comunicacion", "IP", "").startsWith("1.2.3.4"));
    }

    void twoRoutinesNeverUndoEachOther()
    {
        const QString path = write("");
        FicheiroIni first(path); // opened before the other routine writes
        {
            FicheiroIni other(path);
            other.WriteInteger("Semaforo", "QB", 3);
            QVERIFY(other.garda());
        }
        // Each routine opens its own object: one opened afterwards sees both writes.
        {
            FicheiroIni later(path);
            later.WriteInteger("Vagoneta", "IB", 1);
            QVERIFY(later.garda());
        }
        FicheiroIni check(path);
        QCOMPARE(check.ReadInteger("Semaforo", "QB", 0), 3);
        QCOMPARE(check.ReadInteger("Vagoneta", "IB", 0), 1);
        QCOMPARE(first.ReadInteger("Semaforo", "QB", 0), 0); // a snapshot, never written back
    }

    void unwritableFileIsReportedOnce()
    {
        const QString dir = qboxtest::tempDir() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(dir));
        QString path = dir + QStringLiteral("/quarnelbox.ini");
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFile(dir + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
            // Rights that ignore folder permissions (root): a "folder" that is a plain file
            // cannot take the settings file either.
            const QString plain = write("not a folder");
            path = plain + QStringLiteral("/quarnelbox.ini");
        }
        {
            FicheiroIni ini(path);
            ini.WriteString("Idioma", "Defecto", "es");
            QVERIFY(!ini.garda());
            QVERIFY(!ini.erro().isEmpty());
        } // nothing left to write: the destructor reports nothing more
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains(QStringLiteral("quarnelbox.ini")));
    }

    void unsavedChangesReachTheDiskOnDestruction()
    {
        const QString path = write("");
        {
            FicheiroIni ini(path);
            ini.WriteInteger("Cintas", "IB", 4);
        }
        QCOMPARE(FicheiroIni(path).ReadInteger("Cintas", "IB", 0), 4);
    }
};

QBOX_TEST(tst_ficheiroini)
#include "tst_ficheiroini.moc"
