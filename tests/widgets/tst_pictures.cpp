// Every file of the pictures folder in the source tree is compiled into the program: it
// opens under the same path as a resource and is a valid SVG drawing. (The gallery walks
// the compiled resources; this walks the folder, so a picture left out shows here.)
#include "qboxtest.h"

#include <QDirIterator>
#include <QSvgRenderer>

class tst_pictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everySourcePictureIsCompiledIn_data()
    {
        QTest::addColumn<QString>("resource");
        const QDir folder(qboxtest::sourceDir() + QStringLiteral("/resources/pictures"));
        QVERIFY(folder.exists());
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        int n = 0;
        while (it.hasNext()) {
            const QString rel = folder.relativeFilePath(it.next());
            QTest::newRow(qPrintable(rel)) << QStringLiteral(":/pictures/") + rel;
            ++n;
        }
        QVERIFY(n > 0);
    }
    void everySourcePictureIsCompiledIn()
    {
        QFETCH(QString, resource);
        QFile f(resource);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(resource + QLatin1String(": ") + f.errorString()));
        QVERIFY(f.size() > 0);
        QSvgRenderer svg(f.readAll());
        QVERIFY2(svg.isValid(), qPrintable(resource));
    }
};

QBOX_TEST(tst_pictures)
#include "tst_pictures.moc"
