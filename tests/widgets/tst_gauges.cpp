#include "qboxtest.h"

#include "gauges.h"

#include <bitset>
#include <cmath>
#include <limits>

class tst_gauges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tankGaugeRounding_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("held");
        // ties use values a double holds exactly, so the tie is real
        QTest::newRow("2: tie down to even") << 2 << 0.125 << 0.12;
        QTest::newRow("2: tie up to even") << 2 << 0.375 << 0.38;
        QTest::newRow("2: negative tie") << 2 << -0.125 << -0.12;
        QTest::newRow("2: nearest") << 2 << 12.3449 << 12.34;
        QTest::newRow("2: small change lost") << 2 << 50.004 << 50.0;
        QTest::newRow("2: not clamped above") << 2 << 150.256 << 150.26;
        QTest::newRow("2: not clamped below") << 2 << -3.456 << -3.46;
        QTest::newRow("1: tie down to even") << 1 << 0.25 << 0.2;
        QTest::newRow("1: tie up to even") << 1 << 0.75 << 0.8;
        QTest::newRow("1: nearest") << 1 << 99.96 << 100.0;
        QTest::newRow("0: 2.5 to 2") << 0 << 2.5 << 2.0;
        QTest::newRow("0: 3.5 to 4") << 0 << 3.5 << 4.0;
    }
    void tankGaugeRounding()
    {
        QFETCH(int, precision);
        QFETCH(double, set);
        QFETCH(double, held);
        TcySimpleGauge g;
        g.resize(24, 378);
        g.setPrecision(precision);
        g.setPosition(set);
        QCOMPARE(g.position(), held);
    }

    void tankGaugeLosesSteps()
    {
        // a level that rises by 0.004 a tick never moves at two decimals
        TcySimpleGauge g;
        g.setPrecision(2);
        g.setPosition(40.0);
        for (int tick = 0; tick < 100; ++tick)
            g.setPosition(g.position() + 0.004);
        QCOMPARE(g.position(), 40.0);
        // and by 0.006 it moves a whole hundredth every tick
        for (int tick = 0; tick < 10; ++tick)
            g.setPosition(g.position() + 0.006);
        QCOMPARE(g.position(), 40.1);
    }

    void tankGaugeLitSegments_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("fraction");
        QTest::newRow("empty") << 0.0 << 0.0;
        QTest::newRow("half") << 50.0 << 0.5;
        QTest::newRow("full") << 100.0 << 1.0;
        QTest::newRow("above the range shows full") << 130.0 << 1.0;
        QTest::newRow("below the range shows empty") << -5.0 << 0.0;
    }
    void tankGaugeLitSegments()
    {
        QFETCH(double, position);
        QFETCH(double, fraction);
        TcySimpleGauge g;
        g.resize(60, 121);
        g.setPrecision(1);
        g.setPosition(position);
        QCOMPARE(g.position(), position);
        QCOMPARE(g.litSegments(), int(std::lround(fraction * g.segmentCount())));
    }

    void levelBarKeepsWithinRange_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("held");
        QTest::newRow("inside") << 37 << 37;
        QTest::newRow("top") << 100 << 100;
        QTest::newRow("above") << 110 << 100;
        QTest::newRow("bottom") << 0 << 0;
        QTest::newRow("below") << -1 << 0;
    }
    void levelBarKeepsWithinRange()
    {
        QFETCH(int, set);
        QFETCH(int, held);
        TplProgressBar bar;
        bar.setRange(0, 100);
        bar.setPosition(set);
        QCOMPARE(bar.position(), held);
    }

    void levelBarFillsFromTheBottom()
    {
        TplProgressBar bar;
        bar.resize(43, 57);
        bar.setColors(QColor(0, 0, 255), Qt::white);
        bar.setPosition(50);
        const QImage img = bar.grab().toImage();
        QCOMPARE(img.pixelColor(21, 50), QColor(0, 0, 255));
        QCOMPARE(img.pixelColor(21, 6), QColor(Qt::white));
    }

    void digitSegments_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("lit");
        // segments a seven-segment digit lights for each figure
        const int counts[] = {6, 2, 5, 5, 4, 5, 6, 3, 7, 6};
        for (int d = 0; d <= 9; ++d)
            QTest::addRow("%d", d) << d << counts[d];
        QTest::newRow("10 shows nothing") << 10 << 0;
        QTest::newRow("-1 shows nothing") << -1 << 0;
    }
    void digitSegments()
    {
        QFETCH(int, value);
        QFETCH(int, lit);
        QCOMPARE(int(std::bitset<7>(TplLed7Seg::segments(value)).count()), lit);
        TplLed7Seg d;
        d.setValue(value);
        QCOMPARE(d.value(), value);
    }

    void digitsAllDiffer()
    {
        QSet<int> seen;
        for (int d = 0; d <= 9; ++d)
            seen.insert(TplLed7Seg::segments(d));
        QCOMPARE(seen.size(), 10);
        // the middle bar (g) separates 0 from 8
        QCOMPARE(TplLed7Seg::segments(8) & ~TplLed7Seg::segments(0), 0x40);
    }

    void voltmeterKeepsPositionNeedleStopsAtItsLimits_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("sameNeedle");
        const double stop = 10 * TplA3nalogGauge::overRange();
        QTest::newRow("above the scale goes on past full scale") << 10.0 << 14.0 << false;
        QTest::newRow("below zero looks like zero") << 0.0 << -3.0 << true;
        QTest::newRow("not a number rests at zero") << 0.0 << std::numeric_limits<double>::quiet_NaN() << true;
        QTest::newRow("far above rests at the stop") << stop << 1e6 << true;
        QTest::newRow("infinity rests at the stop") << stop << std::numeric_limits<double>::infinity() << true;
        QTest::newRow("inside the scale moves") << 4.0 << 6.0 << false;
    }
    void voltmeterKeepsPositionNeedleStopsAtItsLimits()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, sameNeedle);
        double ha = 0, hb = 0;
        const QImage ia = voltmeterShot(a, &ha), ib = voltmeterShot(b, &hb);
        QCOMPARE(ha, a);
        if (std::isnan(b))
            QVERIFY(std::isnan(hb));
        else
            QCOMPARE(hb, b); // the position itself is not clamped
        QCOMPARE(ia == ib, sameNeedle);
    }

    // A word above the full scale is shown above 10 V: 65535 over a full scale of 27648 is
    // 23.7 V, still short of the dial's stop and clearly apart from 10 V and from 15 V.
    void voltmeterNeedlePastFullScale_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("higher");
        QTest::newRow("5 and 10, on the scale") << 5.0 << 10.0;
        QTest::newRow("10 and 15, past the last mark") << 10.0 << 15.0;
        QTest::newRow("15 and 23.7") << 15.0 << 65535 * 10.0 / 27648;
        QTest::newRow("23.7 short of the stop") << 65535 * 10.0 / 27648 << 10 * TplA3nalogGauge::overRange();
    }
    void voltmeterNeedlePastFullScale()
    {
        QFETCH(double, lower);
        QFETCH(double, higher);
        double hl = 0, hh = 0;
        TplA3nalogGauge l, h;
        l.setPosition(lower);
        h.setPosition(higher);
        QCOMPARE(l.position(), lower);
        QCOMPARE(h.position(), higher);
        QVERIFY2(h.needleAngle() > l.needleAngle() + 1.0,
                 qPrintable(QStringLiteral("%1 -> %2, %3 -> %4").arg(lower).arg(l.needleAngle()).arg(higher).arg(h.needleAngle())));
        QVERIFY(voltmeterShot(lower, &hl) != voltmeterShot(higher, &hh));
    }

    void voltmeterFullScaleIsTheLastMark()
    {
        TplA3nalogGauge m;
        m.setPosition(0);
        QCOMPARE(m.needleAngle(), 40.0);
        m.setPosition(10);
        QCOMPARE(m.needleAngle(), 140.0);
        m.setScale(20); // 10 is now halfway up the scale
        QCOMPARE(m.needleAngle(), 90.0);
    }

    // At its minimum the needle rests on the scale's start; on a numbered mark it lies on
    // the mark and leaves the number clear, at both sizes the panels use.
    void voltmeterNeedleOnItsMark_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("position");
        QTest::addColumn<int>("mark");
        QTest::addColumn<double>("angle");
        const QSize small(190, 138), large(217, 154);
        QTest::newRow("0 V rests at the scale's start") << small << 0.0 << 0 << 40.0;
        QTest::newRow("0 V, large") << large << 0.0 << 0 << 40.0;
        QTest::newRow("below zero rests at the start") << small << -3.0 << 0 << 40.0;
        QTest::newRow("2 V") << small << 2.0 << 1 << 60.0;
        QTest::newRow("6 V, large") << large << 6.0 << 3 << 100.0;
        QTest::newRow("full scale") << small << 10.0 << 5 << 140.0;
    }
    void voltmeterNeedleOnItsMark()
    {
        QFETCH(QSize, size);
        QFETCH(double, position);
        QFETCH(int, mark);
        QFETCH(double, angle);
        TplA3nalogGauge m;
        m.resize(size);
        m.setCaption("Voltios");
        m.setPosition(position);
        QCOMPARE(m.needleAngle(), angle);
        QCOMPARE(m.numberText(mark), QString::number(2 * mark));
        const QRect number = m.numberRect(mark).toAlignedRect().adjusted(-1, -1, 1, 1);
        QVERIFY(m.rect().adjusted(7, 7, -7, -7).contains(number));
        const QImage on = m.grab().toImage();
        m.setPosition(10 * TplA3nalogGauge::overRange()); // the needle away at the stop
        const QImage away = m.grab().toImage();
        QVERIFY(on != away);
        QCOMPARE(on.copy(number), away.copy(number));
    }

private:
    static QImage voltmeterShot(double v, double *held)
    {
        TplA3nalogGauge m;
        m.resize(190, 138);
        m.setCaption("Voltios");
        m.setPosition(v);
        *held = m.position();
        return m.grab().toImage();
    }
};

QBOX_TEST(tst_gauges)
#include "tst_gauges.moc"
