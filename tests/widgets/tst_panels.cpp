#include "qboxtest.h"

#include "panels.h"
#include "shapes.h"

#include <QPushButton>

class tst_panels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void disabledPanelPassesNoClicks_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("buttonClicks");
        QTest::addColumn<int>("panelClicks");
        QTest::newRow("enabled panel") << true << 1 << 1;
        QTest::newRow("disabled panel") << false << 0 << 0;
    }
    void disabledPanelPassesNoClicks()
    {
        QFETCH(bool, enabled);
        QFETCH(int, buttonClicks);
        QFETCH(int, panelClicks);
        TBGRAPanel panel;
        panel.setCaption("Maqueta");
        panel.resize(300, 200);
        auto *button = new QPushButton("P1", &panel);
        button->setGeometry(20, 40, 60, 30);
        auto *shape = new TplRectShape(&panel); // drawing over the panel lets clicks through
        shape->setGeometry(150, 40, 100, 100);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setEnabled(enabled);
        QSignalSpy onButton(button, &QPushButton::clicked);
        QSignalSpy onPanel(&panel, &TBGRAPanel::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(200, 90));
        QCOMPARE(onButton.count(), buttonClicks);
        QCOMPARE(onPanel.count(), panelClicks);
        QCOMPARE(button->isEnabled(), enabled);
    }
};

QBOX_TEST(tst_panels)
#include "tst_panels.moc"
