#pragma once
// Knobs: the volt and valve knob turned by the user or shown only, and the turning wheel.
#include <QWidget>

// A rotary knob over a scale. Its position is a double kept within min .. max. The user
// turns it by dragging and with the wheel while it is enabled; a disabled knob only shows.
class TuEKnob : public QWidget {
    Q_OBJECT
public:
    explicit TuEKnob(QWidget *parent = nullptr);

    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    // Sets the range; the position is brought into it.
    void setRange(double min, double max);
    double position() const { return pos_; }
    // Sets the position, clamped to min .. max.
    void setPosition(double value);

    QSize sizeHint() const override { return {120, 112}; }

Q_SIGNALS:
    // The position changed (by the user or by code).
    void changed(double position);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    QPointF centre() const;
    qreal radius() const;
    void turnTo(QPointF point);

    double min_ = 0;
    double max_ = 100;
    double pos_ = 0;
};

// A full-circle knob used as a turning wheel: the position is an angle in 0 .. 360 degrees;
// a value outside that range is ignored and the wheel stays where it is.
class TplSuperKnob : public QWidget {
    Q_OBJECT
public:
    explicit TplSuperKnob(QWidget *parent = nullptr);

    double position() const { return pos_; }
    void setPosition(double degrees);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double pos_ = 0;
};
