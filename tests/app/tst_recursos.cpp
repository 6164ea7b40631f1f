// The connection dialog draws pictures of its own (its icons and background); they come
// with the program, so the dialog finds them.

#include "qboxtest.h"

#include <QSvgRenderer>

class tst_recursos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectionDialogPicturesComeWithTheLibrary_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::newRow("accept") << QStringLiteral(":/pictures/app/aceptar.svg");
        QTest::newRow("cancel") << QStringLiteral(":/pictures/app/cancelar.svg");
        QTest::newRow("background") << QStringLiteral(":/pictures/app/configuracion_fondo.svg");
    }
    void connectionDialogPicturesComeWithTheLibrary()
    {
        QFETCH(QString, resource);
        QVERIFY2(QFile::exists(resource), qPrintable(resource));
        QVERIFY2(QSvgRenderer(resource).isValid(), qPrintable(resource));
    }
};

QBOX_TEST(tst_recursos)
#include "tst_recursos.moc"
