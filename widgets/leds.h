#pragma once
// Lamps: the plain LED of the plant and PLC pictures, the circular pilot lamp of the
// operator panels and the picture lamp with its three states.
#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// A small read-only LED, lit while its value is true.
class TindLed : public QWidget {
    Q_OBJECT
public:
    enum LedShape { ledEllipse, ledRectangle };

    explicit TindLed(QWidget *parent = nullptr);

    bool ledValue() const { return value_; }
    void setLedValue(bool on);
    QColor ledColorOn() const { return on_; }
    QColor ledColorOff() const { return off_; }
    void setLedColorOn(const QColor &c);
    void setLedColorOff(const QColor &c);
    LedShape ledShape() const { return shape_; }
    void setLedShape(LedShape s);

    QSize sizeHint() const override { return {10, 10}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool value_ = false;
    QColor on_ = QColor(0x00, 0xff, 0x00);  // lime
    QColor off_ = QColor(0x00, 0x80, 0x00); // green
    LedShape shape_ = ledEllipse;
};

// The circular pilot lamp of the operator panels: one colour, lit or dark.
class TuELED : public QWidget {
    Q_OBJECT
public:
    explicit TuELED(QWidget *parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool on);
    QColor color() const { return color_; }
    void setColor(const QColor &c);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool active_ = false;
    QColor color_ = QColor(0x00, 0xff, 0x00);
};

// A picture lamp. State 0 disabled, 1 off, 2 on. While blinking, every period flips the
// state between on and off; switching blinking on again while it blinks keeps the period.
class TAdvLed : public QWidget {
    Q_OBJECT
public:
    enum LedKind { lkRedLight, lkGreenLight, lkYellowLight, lkCustom };
    enum LedState { lsDisabled = 0, lsOff = 1, lsOn = 2 };

    explicit TAdvLed(QWidget *parent = nullptr);

    LedKind kind() const { return kind_; }
    void setKind(LedKind k);
    LedState state() const { return state_; }
    void setState(LedState s);
    // The number form the windows use (0, 1, 2); any other number is ignored.
    void setState(int s);

    bool blink() const { return blink_; }
    void setBlink(bool on);
    int blinkDuration() const { return timer_.interval(); }
    void setBlinkDuration(int ms);

    // Pictures of a custom lamp, one per state (resource paths of SVG pictures).
    void setGlyphs(const QString &disabled, const QString &off, const QString &on);

    QSize sizeHint() const override { return {25, 25}; }

public Q_SLOTS:
    // One blink period elapsed.
    void blinkTick();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QString glyphPath(LedState s) const;

    LedKind kind_ = lkRedLight;
    LedState state_ = lsOff;
    bool blink_ = false;
    QTimer timer_;
    QString custom_[3];
    QPixmap cache_[3];
};
