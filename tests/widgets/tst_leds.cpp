#include "qboxtest.h"

#include "imagelist.h"
#include "leds.h"

namespace {
QColor centre(QWidget &w)
{
    const QImage img = w.grab().toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}
} // namespace

class tst_leds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void indLedLitWhileTrue_data()
    {
        QTest::addColumn<bool>("value");
        QTest::addColumn<QColor>("on");
        QTest::addColumn<QColor>("off");
        QTest::addColumn<QColor>("shown");
        const QColor lime(0x00, 0xff, 0x00), green(0x00, 0x80, 0x00), orange(0xff, 0x80, 0x40), gray(0x80, 0x80, 0x80);
        QTest::newRow("lime lit") << true << lime << green << lime;
        QTest::newRow("green dark") << false << lime << green << green;
        QTest::newRow("orange lit") << true << orange << gray << orange;
        QTest::newRow("gray dark") << false << orange << gray << gray;
    }
    void indLedLitWhileTrue()
    {
        QFETCH(bool, value);
        QFETCH(QColor, on);
        QFETCH(QColor, off);
        QFETCH(QColor, shown);
        for (auto shape : {TindLed::ledEllipse, TindLed::ledRectangle}) {
            TindLed led;
            led.resize(11, 8);
            led.setLedShape(shape);
            led.setLedColorOn(on);
            led.setLedColorOff(off);
            led.setLedValue(value);
            QCOMPARE(led.ledValue(), value);
            QCOMPARE(centre(led), shown);
        }
    }

    void advLedState_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("state");
        QTest::newRow("0 disabled") << 0 << int(TAdvLed::lsDisabled);
        QTest::newRow("1 off") << 1 << int(TAdvLed::lsOff);
        QTest::newRow("2 on") << 2 << int(TAdvLed::lsOn);
        QTest::newRow("3 ignored") << 3 << int(TAdvLed::lsOff);
        QTest::newRow("-1 ignored") << -1 << int(TAdvLed::lsOff);
    }
    void advLedState()
    {
        QFETCH(int, set);
        QFETCH(int, state);
        TAdvLed led;
        led.setState(1);
        led.setState(set);
        QCOMPARE(int(led.state()), state);
    }

    void advLedKindsShowTheirPictures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("colour");
        QTest::newRow("red") << int(TAdvLed::lkRedLight) << "red";
        QTest::newRow("green") << int(TAdvLed::lkGreenLight) << "green";
        QTest::newRow("yellow") << int(TAdvLed::lkYellowLight) << "yellow";
    }
    void advLedKindsShowTheirPictures()
    {
        QFETCH(int, kind);
        QFETCH(QString, colour);
        const char *names[] = {"disabled", "off", "on"};
        QSet<QRgb> centres;
        for (int s = 0; s <= 2; ++s) {
            TAdvLed led;
            led.resize(25, 25);
            led.setKind(TAdvLed::LedKind(kind));
            led.setState(s);
            const QImage shown = led.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage picture = qbox::renderPicture(QStringLiteral(":/pictures/common/lamp_%1_%2.svg").arg(colour, names[s]),
                                                       QSize(25, 25))
                                       .toImage()
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!picture.isNull());
            QCOMPARE(shown.pixel(12, 14), picture.pixel(12, 14));
            centres.insert(shown.pixel(12, 14));
        }
        QCOMPARE(centres.size(), 3); // three states, three different looks
    }

    void blinking_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("blink");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("state");
        QTest::newRow("blinking from off, one period") << int(TAdvLed::lsOff) << true << 1 << int(TAdvLed::lsOn);
        QTest::newRow("blinking from off, two periods") << int(TAdvLed::lsOff) << true << 2 << int(TAdvLed::lsOff);
        QTest::newRow("blinking from on") << int(TAdvLed::lsOn) << true << 1 << int(TAdvLed::lsOff);
        QTest::newRow("blinking from disabled") << int(TAdvLed::lsDisabled) << true << 1 << int(TAdvLed::lsOn);
        QTest::newRow("not blinking stays") << int(TAdvLed::lsOff) << false << 3 << int(TAdvLed::lsOff);
    }
    void blinking()
    {
        QFETCH(int, start);
        QFETCH(bool, blink);
        QFETCH(int, ticks);
        QFETCH(int, state);
        TAdvLed arrow;
        arrow.setKind(TAdvLed::lkCustom);
        arrow.setGlyphs(":/pictures/common/frecha_left_disabled.svg", ":/pictures/common/frecha_left_off.svg",
                        ":/pictures/common/frecha_left_on.svg");
        arrow.setBlinkDuration(200);
        arrow.setState(start);
        arrow.setBlink(blink);
        for (int i = 0; i < ticks; ++i)
            arrow.blinkTick();
        QCOMPARE(int(arrow.state()), state);
        QCOMPARE(arrow.blinkDuration(), 200);
    }

    void stoppingTheBlinkKeepsTheStateItHasUntilSet()
    {
        // the plants stop an arrow with Blink false and then state off: both are needed
        TAdvLed arrow;
        arrow.setState(TAdvLed::lsOff);
        arrow.setBlink(true);
        arrow.blinkTick();
        arrow.setBlink(false);
        QCOMPARE(arrow.state(), TAdvLed::lsOn);
        arrow.blinkTick();
        QCOMPARE(arrow.state(), TAdvLed::lsOn);
        arrow.setState(TAdvLed::lsOff);
        QCOMPARE(arrow.state(), TAdvLed::lsOff);
    }

    void uELedLitWhileActive()
    {
        TuELED led;
        led.resize(40, 40);
        led.setColor(QColor(0xff, 0, 0));
        const QColor dark = centre(led);
        led.setActive(true);
        QCOMPARE(centre(led), QColor(0xff, 0, 0));
        QVERIFY(dark.red() < 0x80); // dark while not active
    }
};

QBOX_TEST(tst_leds)
#include "tst_leds.moc"
