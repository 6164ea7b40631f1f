// The graph window's recorder: create, then write; appending; stop and go on; numbering;
// files that cannot be created or written.
#include "modelstest.h"

#include "models/grafica.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>

using namespace modelstest;

namespace {
QByteArray contido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Gravadora {
    Contorno contorno;
    TestClock clock;
    ImaxeES io;
    Tfrm_grafica g{nullptr, io};
    void grava(const QString &path)
    {
        g.Ed_NomeArchivo->setText(path);
        g.Chk_Rec->setChecked(true);
    }
    void segundos(int n) { clock.advance(1000 * n); }
};
} // namespace

class tst_grafica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linea_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<double>("nivel");
        QTest::addColumn<double>("valvula");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("whole values without decimals") << 1 << 50.0 << 100.0 << "1\t50\t100";
        QTest::newRow("decimals as stored") << 12 << 25.5 << 0.25 << "12\t25.5\t0.25";
        QTest::newRow("fifteen significant digits") << 3 << 1.0 / 3.0 << 0.0 << "3\t0.333333333333333\t0";
    }
    void linea()
    {
        QFETCH(int, numero);
        QFETCH(double, nivel);
        QFETCH(double, valvula);
        QFETCH(QString, esperada);
        QCOMPARE(Tfrm_grafica::linea(numero, nivel, valvula), esperada);
    }

    // A new file is created empty on the first tick; line 1 comes with the second.
    void creaEDespoisEscribe()
    {
        Gravadora r;
        const QString path = qboxtest::tempDir() + QStringLiteral("/datos.csv");
        r.g.DatoNivel = 25.5;
        r.g.DatoValvula = 50;
        r.grava(path);
        QVERIFY(r.g.Temporizador->isActive());
        QVERIFY(!QFile::exists(path));
        r.segundos(1);
        QCOMPARE(contido(path), QByteArray());
        r.segundos(1);
        QCOMPARE(contido(path), QByteArray("1\t25.5\t50\r\n"));
        r.g.DatoNivel = 26;
        r.segundos(1);
        QCOMPARE(contido(path), QByteArray("1\t25.5\t50\r\n2\t26\t50\r\n"));
        QCOMPARE(r.g.ContadorMostras, 3);
        QVERIFY(caixas().isEmpty());
    }

    // An existing file keeps its content; clearing "Registrar" stops the lines, checking it
    // again goes on with the numbering; showing the window again restarts it at 1.
    void engadeParaEContinua()
    {
        Gravadora r;
        const QString path = qboxtest::tempDir() + QStringLiteral("/vello.csv");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("7\t1\t2\r\n");
        }
        r.g.DatoNivel = 10;
        r.g.DatoValvula = 20;
        r.grava(path);
        r.segundos(2);
        QCOMPARE(contido(path), QByteArray("7\t1\t2\r\n1\t10\t20\r\n2\t10\t20\r\n"));
        r.g.Chk_Rec->setChecked(false);
        QVERIFY(!r.g.Temporizador->isActive());
        r.segundos(3);
        QCOMPARE(contido(path), QByteArray("7\t1\t2\r\n1\t10\t20\r\n2\t10\t20\r\n"));
        r.g.Chk_Rec->setChecked(true);
        r.segundos(1);
        QVERIFY(contido(path).endsWith("2\t10\t20\r\n3\t10\t20\r\n"));
        r.g.Chk_Rec->setChecked(false);
        r.g.FormShow();
        QCOMPARE(r.g.ContadorMostras, 1);
        r.g.Chk_Rec->setChecked(true);
        r.segundos(1);
        QVERIFY(contido(path).endsWith("3\t10\t20\r\n1\t10\t20\r\n"));
    }

    void senFicheiro()
    {
        Gravadora r;
        r.grava(QString());
        QCOMPARE(caixas(), QStringList{QStringLiteral("Seleccione un ficheiro onde gardar os datos")});
        QVERIFY(!r.g.Chk_Rec->isChecked());
        QVERIFY(!r.g.Temporizador->isActive());
    }

    // A file that cannot be created or written: one message naming the file and the reason,
    // "Registrar" cleared, every line before complete.
    void fallos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("folder that is a file: cannot be created") << "nonCarpeta";
        QTest::newRow("disk full") << "discoCheo";
        QTest::newRow("folder gone while recording") << "carpetaMarcha";
    }
    void fallos()
    {
        QFETCH(QString, caso);
        Gravadora r;
        const QString base = qboxtest::tempDir();
        QString path, ondeQueda;
        if (caso == "nonCarpeta") {
            QFile f(base + QStringLiteral("/ficheiro"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            path = base + QStringLiteral("/ficheiro/datos.csv");
        } else if (caso == "discoCheo") {
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            path = QStringLiteral("/dev/full");
        } else {
            QVERIFY(QDir(base).mkpath(QStringLiteral("rexistro")));
            path = base + QStringLiteral("/rexistro/datos.csv");
            ondeQueda = base + QStringLiteral("/movido/datos.csv");
        }
        r.g.DatoNivel = 40;
        r.g.DatoValvula = 60;
        r.grava(path);
        if (caso == "carpetaMarcha") {
            r.segundos(3); // created, then lines 1 and 2
            QVERIFY(QDir(base).rename(QStringLiteral("rexistro"), QStringLiteral("movido")));
        }
        r.segundos(3);
        QCOMPARE(caixas().size(), 1);
        QVERIFY2(caixas().first().startsWith(QStringLiteral("Erro no acceso ao arquivo de datos. Detalles: ") + path +
                                             QStringLiteral("/")),
                 qPrintable(caixas().first()));
        QVERIFY(caixas().first().size() > (QStringLiteral("Erro no acceso ao arquivo de datos. Detalles: ") + path + "/").size());
        QVERIFY(!r.g.Chk_Rec->isChecked());
        QVERIFY(!r.g.Temporizador->isActive());
        if (!ondeQueda.isEmpty())
            QCOMPARE(contido(ondeQueda), QByteArray("1\t40\t60\r\n2\t40\t60\r\n"));
    }

    // Showing the window clears the curves.
    void mostraLimpa()
    {
        Gravadora r;
        r.g.Serie1->append(0, 1);
        r.g.Serie2->append(0, 2);
        r.g.ContadorMostras = 9;
        r.g.show();
        QCOMPARE(r.g.Serie1->count(), 0);
        QCOMPARE(r.g.Serie2->count(), 0);
        QCOMPARE(r.g.ContadorMostras, 1);
        QVERIFY(r.g.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(r.g.windowTitle(), QStringLiteral("Gráfica"));
    }
};

QBOX_TEST(tst_grafica)
#include "tst_grafica.moc"
