#include "qboxtest.h"

#include "knobs.h"

#include <cmath>
#include <limits>

namespace {
void wheel(QWidget &w, int notches)
{
    QWheelEvent e(QPointF(w.width() / 2.0, w.height() / 2.0), w.mapToGlobal(QPointF(w.width() / 2.0, w.height() / 2.0)),
                  QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}
} // namespace

class tst_knobs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void positionClamped_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("held");
        QTest::newRow("volts inside") << 0.0 << 10.0 << 3.25 << 3.25;
        QTest::newRow("volts at max") << 0.0 << 10.0 << 10.0 << 10.0;
        QTest::newRow("volts above") << 0.0 << 10.0 << 10.5 << 10.0;
        QTest::newRow("volts below") << 0.0 << 10.0 << -0.01 << 0.0;
        QTest::newRow("valve above") << 0.0 << 100.0 << 250.0 << 100.0;
        QTest::newRow("valve fraction") << 0.0 << 100.0 << 49.999 << 49.999;
    }
    void positionClamped()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, set);
        QFETCH(double, held);
        TuEKnob knob;
        knob.setRange(min, max);
        knob.setPosition(set);
        QCOMPARE(knob.position(), held);
    }

    void rangeBringsPositionIn()
    {
        TuEKnob knob;
        knob.setRange(0, 100);
        knob.setPosition(80);
        knob.setRange(0, 10);
        QCOMPARE(knob.position(), 10.0);
        knob.setPosition(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(knob.position(), 10.0);
    }

    void changedOncePerChange_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("fired");
        QTest::newRow("same value again") << QList<double>{5, 5, 5} << 1;
        QTest::newRow("clamped to the held value") << QList<double>{10, 12, 20} << 1;
        QTest::newRow("every value new") << QList<double>{1, 2, 3} << 3;
    }
    void changedOncePerChange()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, fired);
        TuEKnob knob;
        knob.setRange(0, 10);
        QSignalSpy spy(&knob, &TuEKnob::changed);
        for (double v : values)
            knob.setPosition(v);
        QCOMPARE(spy.count(), fired);
    }

    void userTurnsOnlyAnEnabledKnob_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("moves");
        QTest::newRow("enabled knob turns") << true << true;
        QTest::newRow("display-only knob stays") << false << false;
    }
    void userTurnsOnlyAnEnabledKnob()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, moves);
        TuEKnob knob;
        knob.resize(120, 112);
        knob.setRange(0, 100);
        knob.setPosition(50);
        knob.setEnabled(enabled);
        wheel(knob, 3);
        QCOMPARE(knob.position(), moves ? 53.0 : 50.0);
        // a press below the dial, right of its centre, is past the top of the scale
        QTest::mouseClick(&knob, Qt::LeftButton, {}, QPoint(knob.width() / 2 + 20, knob.height() - 1));
        QCOMPARE(knob.position(), moves ? 100.0 : 50.0);
        QTest::mouseClick(&knob, Qt::LeftButton, {}, QPoint(knob.width() / 2 - 20, knob.height() - 1));
        QCOMPARE(knob.position(), moves ? 0.0 : 50.0);
        QTest::mouseClick(&knob, Qt::LeftButton, {}, QPoint(knob.width() / 2, 3));
        QCOMPARE(knob.position(), 50.0); // straight up is the middle of the scale
    }

    void wheelAngle_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("held");
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("inside") << 187.5 << 187.5;
        QTest::newRow("full turn") << 360.0 << 360.0;
        QTest::newRow("just above ignored") << 360.5 << 90.0;
        QTest::newRow("negative ignored") << -1.0 << 90.0;
        QTest::newRow("not a number ignored") << std::numeric_limits<double>::quiet_NaN() << 90.0;
    }
    void wheelAngle()
    {
        QFETCH(double, set);
        QFETCH(double, held);
        TplSuperKnob w;
        w.setPosition(90);
        w.setPosition(set);
        QCOMPARE(w.position(), held);
    }
};

QBOX_TEST(tst_knobs)
#include "tst_knobs.moc"
