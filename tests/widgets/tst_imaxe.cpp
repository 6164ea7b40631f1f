// The window pictures: a click reports once, a double click is one click (as the windows were
// designed on), a disabled picture reports none, and a stretched file is drawn at the size.
#include "qboxtest.h"

#include <QMouseEvent>
#include <QSignalSpy>

#include "imaxe.h"

namespace {
void envia(QWidget *w, QEvent::Type type)
{
    const QPointF p(5, 5);
    QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

class tst_imaxe : public QObject {
    Q_OBJECT
private slots:
    void clicks_data()
    {
        QTest::addColumn<QString>("events"); // p press, r release, d double-click press
        QTest::addColumn<int>("clicks");
        QTest::newRow("one click") << QStringLiteral("pr") << 1;
        QTest::newRow("press only") << QStringLiteral("p") << 0;
        QTest::newRow("double click, press then double-click event") << QStringLiteral("prpdr") << 1;
        QTest::newRow("double click, double-click event as the second press") << QStringLiteral("prdr") << 1;
        QTest::newRow("double click, then a click") << QStringLiteral("prpdrpr") << 2;
        QTest::newRow("two clicks apart") << QStringLiteral("prpr") << 2;
    }
    void clicks()
    {
        QFETCH(QString, events);
        QFETCH(int, clicks);
        TImage im;
        im.resize(20, 70);
        QSignalSpy spy(&im, &TImage::clicked);
        for (QChar c : events)
            envia(&im, c == QLatin1Char('p')   ? QEvent::MouseButtonPress
                       : c == QLatin1Char('d') ? QEvent::MouseButtonDblClick
                                               : QEvent::MouseButtonRelease);
        QCOMPARE(spy.count(), clicks);
    }

    void disabledPictureGetsNoClick()
    {
        QWidget panel;
        auto *im = new TImage(&panel);
        im->resize(20, 70);
        panel.setEnabled(false);
        panel.show();
        QSignalSpy spy(im, &TImage::clicked);
        QTest::mouseClick(im, Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
    }

    void fileDrawnAtTheWidgetsSize()
    {
        TImage im(QStringLiteral(":/pictures/common/fondo.svg"), nullptr);
        im.resize(120, 40);
        QCOMPARE(im.pixmap().size(), QSize(120, 40));
        im.resize(60, 30);
        QCOMPARE(im.pixmap().size(), QSize(60, 30));
    }
};

QBOX_TEST(tst_imaxe)
#include "tst_imaxe.moc"
