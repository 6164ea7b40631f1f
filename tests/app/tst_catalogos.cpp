// Every text of the program has a Galician and an English translation: the catalogs are
// brought up to date from the sources into a scratch copy, which must hold no unfinished entry.
#include "qboxtest.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QXmlStreamReader>

namespace {
struct Estado {
    int messages = 0;
    QStringList unfinished;
};

Estado le(const QString &ts)
{
    Estado e;
    QFile f(ts);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    QXmlStreamReader x(&f);
    QString source;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("source")) {
            source = x.readElementText();
        } else if (x.name() == QLatin1String("translation")) {
            ++e.messages;
            const QString type = x.attributes().value(QLatin1String("type")).toString();
            const QString text = x.readElementText();
            if (!type.isEmpty() || text.trimmed().isEmpty())
                e.unfinished << source;
        }
    }
    return e;
}
} // namespace

class tst_catalogos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("lang");
        for (const char *area : {"app", "link", "widgets", "models", "panels"})
            for (const char *lang : {"gl", "en"})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(area), QLatin1String(lang))))
                    << QString::fromLatin1(area) << QString::fromLatin1(lang);
    }
    void everyTextTranslated()
    {
        QFETCH(QString, area);
        QFETCH(QString, lang);
        const QString src = qboxtest::sourceDir() + QLatin1Char('/') + area;
        const QString committed = qboxtest::sourceDir() + QStringLiteral("/resources/translations/%1_%2.ts").arg(area, lang);
        const QString scratch = qboxtest::tempDir() + QStringLiteral("/%1_%2.ts").arg(area, lang);
        if (QFile::exists(committed))
            QVERIFY(QFile::copy(committed, scratch));

        const QString lupdate = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
        QProcess p;
        p.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                          QStringLiteral("none"), QStringLiteral("-source-language"), QStringLiteral("es"),
                          QStringLiteral("-target-language"), lang, src, QStringLiteral("-ts"), scratch});
        QVERIFY2(p.waitForFinished(120000), "lupdate did not finish");
        QCOMPARE(p.exitCode(), 0);

        const Estado e = le(scratch);
        QVERIFY2(e.unfinished.isEmpty(),
                 qPrintable(QStringLiteral("%1 text(s) without translation in %2_%3.ts: \"%4\"")
                                .arg(e.unfinished.size())
                                .arg(area, lang, e.unfinished.join(QStringLiteral("\", \"")))));
        // The committed catalog is the up-to-date one: lupdate found nothing to add or drop.
        if (e.messages > 0) {
            QVERIFY2(QFile::exists(committed), qPrintable(committed + QStringLiteral(" is missing")));
            QCOMPARE(le(committed).messages, e.messages);
        }
    }

    void catalogsBuiltBesideTheProgram()
    {
        const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/languages"));
        for (const char *name : {"quarnelbox_app_gl.qm", "quarnelbox_app_en.qm", "quarnelbox_link_gl.qm", "quarnelbox_link_en.qm"})
            QVERIFY2(dir.exists(QLatin1String(name)), name);
    }
};

QBOX_TEST(tst_catalogos)
#include "tst_catalogos.moc"
