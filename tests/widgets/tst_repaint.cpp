// Rendering stays cheap: the data tick sets every lamp, knob and gauge every 10 ms, and a
// widget repaints only when what it shows changes.
#include "qboxtest.h"
#include "paintcounter.h"

#include "gauges.h"
#include "imaxe.h"
#include "knobs.h"
#include "leds.h"
#include "picturelists.h"
#include "qtbehaviours.h"
#include "selector.h"

#include <QLineEdit>

#include <functional>
#include <memory>

namespace {
struct Subject {
    std::unique_ptr<QWidget> widget;
    std::function<void(int)> set; // sets the value of a tick
};

using Maker = std::function<Subject()>;
} // namespace
Q_DECLARE_METATYPE(Maker)

class tst_repaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameValueEveryTickPaintsNothing_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("LED") << Maker([] {
            auto *w = new TindLed;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setLedValue(v != 0); }};
        }) << 1 << 0;
        QTest::newRow("picture lamp") << Maker([] {
            auto *w = new TAdvLed;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setState(v); }};
        }) << 2 << 1;
        QTest::newRow("pilot lamp") << Maker([] {
            auto *w = new TuELED;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setActive(v != 0); }};
        }) << 1 << 0;
        QTest::newRow("knob") << Maker([] {
            auto *w = new TuEKnob;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setPosition(v / 10.0); }};
        }) << 55 << 20;
        QTest::newRow("wheel") << Maker([] {
            auto *w = new TplSuperKnob;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setPosition(v); }};
        }) << 90 << 180;
        QTest::newRow("selector") << Maker([] {
            auto *w = new TuESelector;
            w->setItems({"I=20", "0=80", "II=140"});
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setItemIndex(v); }};
        }) << 2 << 0;
        QTest::newRow("voltmeter") << Maker([] {
            auto *w = new TplA3nalogGauge;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setPosition(v / 100.0); }};
        }) << 725 << 110;
        QTest::newRow("digit") << Maker([] {
            auto *w = new TplLed7Seg;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setValue(v); }};
        }) << 7 << 3;
        QTest::newRow("level bar") << Maker([] {
            auto *w = new TplProgressBar;
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setPosition(v); }};
        }) << 64 << 10;
        QTest::newRow("tank gauge") << Maker([] {
            auto *w = new TcySimpleGauge;
            w->setPrecision(2);
            return Subject{std::unique_ptr<QWidget>(w), [w](int v) { w->setPosition(v); }};
        }) << 80 << 20;
        QTest::newRow("picture of a list") << Maker([] {
            auto lista = std::make_shared<qbox::ImageList>(qbox::pictures::listaContactos());
            auto *w = new TImage;
            w->setList(lista.get());
            return Subject{std::unique_ptr<QWidget>(w), [w, lista](int v) { w->setPicture(v); }};
        }) << 1 << 2;
        QTest::newRow("read-only value") << Maker([] {
            auto *w = new QLineEdit;
            w->setReadOnly(true);
            return Subject{std::unique_ptr<QWidget>(w),
                           [w](int v) { qbox::showText(*w, QLocale::c().toString(v / 100.0, 'f', 2)); }};
        }) << 2504 << 2505;
    }
    void sameValueEveryTickPaintsNothing()
    {
        QFETCH(Maker, make);
        QFETCH(int, first);
        QFETCH(int, second);
        Subject s = make();
        s.widget->resize(60, 120);
        PaintCounter counter;
        s.widget->installEventFilter(&counter);
        s.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.widget.get()));
        QCoreApplication::processEvents();

        s.set(first);
        QCoreApplication::processEvents();
        counter.paints = 0;
        for (int tick = 0; tick < 100; ++tick) { // one second of data ticks
            s.set(first);
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 0);

        s.set(second); // a real change is shown
        QCoreApplication::processEvents();
        QVERIFY(counter.paints >= 1);
    }

    void tankGaugeRepaintsOnlyWhenASegmentChanges()
    {
        TcySimpleGauge g;
        g.resize(24, 378);
        g.setPrecision(2);
        PaintCounter counter;
        g.installEventFilter(&counter);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setPosition(40.0);
        QCoreApplication::processEvents();
        counter.paints = 0;
        const int before = g.litSegments();
        for (int tick = 0; tick < 50; ++tick) { // the level creeps by hundredths
            g.setPosition(40.0 + tick * 0.01);
            QCoreApplication::processEvents();
        }
        QVERIFY(g.position() > 40.4);
        QCOMPARE(g.litSegments(), before);
        QCOMPARE(counter.paints, 0);
    }
};

QBOX_TEST(tst_repaint)
#include "tst_repaint.moc"
