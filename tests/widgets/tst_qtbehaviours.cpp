#include "qboxtest.h"

#include "panels.h"
#include "qtbehaviours.h"
#include "teclado.h"

#include <QRadioButton>

namespace {
// Records what a window does to its timer, to show whether a running period is restarted.
struct RecordingTimer {
    bool active = false;
    int starts = 0;
    int stops = 0;
    bool isActive() const { return active; }
    void start()
    {
        active = true;
        ++starts;
    }
    void stop()
    {
        active = false;
        ++stops;
    }
};
} // namespace

class tst_qtbehaviours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enableTimer_data()
    {
        QTest::addColumn<bool>("runningBefore");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("runningAfter");
        QTest::addColumn<int>("starts");
        QTest::newRow("switch on a stopped timer") << false << true << true << 1;
        QTest::newRow("switch on a running timer keeps its period") << true << true << true << 0;
        QTest::newRow("switch off a running timer") << true << false << false << 0;
        QTest::newRow("switch off a stopped timer") << false << false << false << 0;
    }
    void enableTimer()
    {
        QFETCH(bool, runningBefore);
        QFETCH(bool, on);
        QFETCH(bool, runningAfter);
        QFETCH(int, starts);
        RecordingTimer rec;
        rec.active = runningBefore;
        qbox::enableTimer(rec, on);
        QCOMPARE(rec.isActive(), runningAfter);
        QCOMPARE(rec.starts, starts);

        QTimer real;
        real.setInterval(60000);
        if (runningBefore)
            real.start();
        qbox::enableTimer(real, on);
        QCOMPARE(real.isActive(), runningAfter);
    }

    void enablingEveryTickStillLetsTheTimerFire()
    {
        // a data tick that switches a 1 s timer on every 10 ms: the timer keeps one start
        RecordingTimer rec;
        for (int tick = 0; tick < 300; ++tick)
            qbox::enableTimer(rec, true);
        QCOMPARE(rec.starts, 1);
        QCOMPARE(rec.stops, 0);
    }

    void comboIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("after");
        QTest::newRow("below -1 ignored") << -2 << false << 1;
        QTest::newRow("-1 clears") << -1 << true << -1;
        QTest::newRow("first") << 0 << true << 0;
        QTest::newRow("last") << 2 << true << 2;
        QTest::newRow("count ignored") << 3 << false << 1;
        QTest::newRow("far beyond ignored") << 1000 << false << 1;
    }
    void comboIndex()
    {
        QFETCH(int, index);
        QFETCH(bool, taken);
        QFETCH(int, after);
        QComboBox plain;
        plain.addItems({"Int.", "P. NO", "P. NC"});
        plain.setCurrentIndex(1);
        QCOMPARE(qbox::setComboIndex(plain, index), taken);
        QCOMPARE(plain.currentIndex(), after);

        TECComboBtn todos;
        todos.addItems({"Int.", "P. NO", "P. NC"});
        todos.setItemIndex(1);
        todos.setItemIndex(index);
        QCOMPARE(todos.itemIndex(), after);
    }

    void spinClamps_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("held");
        QTest::newRow("inside") << 512 << 512;
        QTest::newRow("minimum") << 0 << 0;
        QTest::newRow("below") << -5 << 0;
        QTest::newRow("maximum") << 1024 << 1024;
        QTest::newRow("above") << 70000 << 1024;
    }
    void spinClamps()
    {
        QFETCH(int, value);
        QFETCH(int, held);
        QSpinBox spin;
        spin.setRange(0, 1024);
        QCOMPARE(qbox::setSpinValue(spin, value), held);
        QCOMPARE(spin.value(), held);
        QDoubleSpinBox dspin;
        dspin.setRange(0, 1024);
        QCOMPARE(qbox::setSpinValue(dspin, double(value)), double(held));
    }

    // What a user types is taken when the typing ends, by Enter or by leaving the spin, and
    // clamped to the range; whoever follows the value sees the clamped one.
    void typedValueClamps_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // else the focus moves on
        QTest::addColumn<int>("held");
        QTest::newRow("above the maximum, Enter") << 0 << 18 << "25" << true << 18;
        QTest::newRow("above the maximum, focus leaves") << 0 << 18 << "25" << false << 18;
        QTest::newRow("first digit alone above") << 0 << 18 << "19" << true << 18;
        QTest::newRow("below the minimum") << 0 << 18 << "-3" << true << 0;
        QTest::newRow("below a minimum of 1") << 1 << 65535 << "0" << false << 1;
        QTest::newRow("far above, more digits than an int") << 0 << 65535 << "99999999999999999999" << true << 65535;
        QTest::newRow("far below") << 1 << 65535 << "-99999999999999999999" << false << 1;
        QTest::newRow("inside") << 0 << 18 << "12" << true << 12;
        QTest::newRow("negative range, below") << -10 << -2 << "-30" << true << -10;
        QTest::newRow("negative range, above") << -10 << -2 << "5" << false << -2;
        QTest::newRow("no number keeps the value") << 0 << 18 << "x" << true << 7;
        QTest::newRow("a sign alone keeps the value") << 0 << 18 << "-" << false << 7;
    }
    void typedValueClamps()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(int, held);
        QWidget w;
        auto *spin = new qbox::SpinEdit(&w);
        auto *next = new QLineEdit(&w);
        next->move(0, 40);
        spin->setRange(min, max);
        spin->setValue(std::clamp(7, min, max));
        QList<int> seen;
        QObject::connect(spin, &QSpinBox::valueChanged, [&seen](int v) { seen << v; });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        qboxtest::teclea(spin, typed, enter ? nullptr : next);
        QCOMPARE(spin->value(), held);
        QCOMPARE(spin->text(), QString::number(held));
        // Whatever followed the keystrokes ends on the value held.
        QCOMPARE(seen.isEmpty() ? spin->value() : seen.last(), held);
    }

    void checkBoxClickRunsOnEveryChange_data()
    {
        QTest::addColumn<bool>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("runs");
        QTest::newRow("user click") << false << "click" << 1;
        QTest::newRow("code checks") << false << "check" << 1;
        QTest::newRow("code clears") << true << "clear" << 1;
        QTest::newRow("code sets the same state") << true << "check" << 0;
    }
    void checkBoxClickRunsOnEveryChange()
    {
        QFETCH(bool, start);
        QFETCH(QString, action);
        QFETCH(int, runs);
        QCheckBox box;
        box.setChecked(start);
        int count = 0;
        qbox::onClick(box, this, [&] { ++count; });
        if (action == "click")
            box.click();
        else
            box.setChecked(action == "check");
        QCOMPARE(count, runs);
    }

    void radioGroupClick_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("runs");
        QTest::newRow("code picks another item") << 0 << 1 << 1 << 1;
        QTest::newRow("code picks the same item") << 1 << 1 << 1 << 0;
        QTest::newRow("code clears") << 1 << -1 << -1 << 1;
        QTest::newRow("past the end ignored") << 0 << 2 << 0 << 0;
        QTest::newRow("below -1 ignored") << 0 << -2 << 0 << 0;
    }
    void radioGroupClick()
    {
        QFETCH(int, start);
        QFETCH(int, index);
        QFETCH(int, after);
        QFETCH(int, runs);
        TRadioGroup rg;
        rg.setItems({"B", "M"});
        rg.setItemIndex(start);
        QSignalSpy spy(&rg, &TRadioGroup::clicked);
        rg.setItemIndex(index);
        QCOMPARE(rg.itemIndex(), after);
        QCOMPARE(spy.count(), runs);
        const auto buttons = rg.findChildren<QRadioButton *>();
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->isChecked(), i == after);
    }

    void radioGroupUserClick()
    {
        TRadioGroup rg;
        rg.setItems({"B", "M"});
        rg.setItemIndex(0);
        QSignalSpy spy(&rg, &TRadioGroup::clicked);
        rg.findChildren<QRadioButton *>().at(1)->click();
        QCOMPARE(rg.itemIndex(), 1);
        QCOMPARE(spy.count(), 1);
    }
};

QBOX_TEST(tst_qtbehaviours)
#include "tst_qtbehaviours.moc"
