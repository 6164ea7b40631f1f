#include "knobs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
const QColor outline(0x3a, 0x3f, 0x44);
const QColor metal(0xc4, 0xc9, 0xce);
const QColor metalDark(0x8c, 0x93, 0x9a);
const QColor face(0x2e, 0x33, 0x38);

// The knob sweeps 270 degrees: minimum at lower left, maximum at lower right.
constexpr double sweep = 270.0;
constexpr double startAngle = -135.0; // from twelve o'clock, clockwise

QPointF onCircle(QPointF c, qreal r, double degFromTop)
{
    const double a = qDegreesToRadians(degFromTop);
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

QString scaleText(double v)
{
    return QString::number(v, 'g', 4);
}
} // namespace

// ---------------------------------------------------------------- TuEKnob

TuEKnob::TuEKnob(QWidget *parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TuEKnob::setRange(double min, double max)
{
    if (!(max >= min))
        return;
    min_ = min;
    max_ = max;
    setPosition(pos_);
    update();
}

void TuEKnob::setPosition(double value)
{
    if (std::isnan(value))
        return;
    value = std::clamp(value, min_, max_);
    if (value == pos_)
        return;
    pos_ = value;
    update();
    Q_EMIT changed(pos_);
}

QPointF TuEKnob::centre() const { return {width() / 2.0, height() / 2.0 + height() * 0.04}; }

qreal TuEKnob::radius() const { return qMin(width(), height()) * 0.5 - 2; }

void TuEKnob::turnTo(QPointF point)
{
    const QPointF d = point - centre();
    if (std::hypot(d.x(), d.y()) < 3)
        return;
    double a = qRadiansToDegrees(std::atan2(d.x(), -d.y())); // from top, clockwise
    a = std::clamp(a, startAngle, startAngle + sweep);
    setPosition(min_ + (a - startAngle) / sweep * (max_ - min_));
}

void TuEKnob::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        turnTo(e->position());
}

void TuEKnob::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() & Qt::LeftButton)
        turnTo(e->position());
}

void TuEKnob::wheelEvent(QWheelEvent *e)
{
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0)
        setPosition(pos_ + steps * (max_ - min_) / 100.0);
    e->accept();
}

void TuEKnob::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const qreal R = radius();
    const qreal knobR = R * 0.56;

    // scale: ten divisions, numbers at the ends and the middle
    QFont f = font();
    f.setPixelSize(qMax(7, int(R * 0.17)));
    p.setFont(f);
    const QColor ink = isEnabled() ? outline : QColor(0x70, 0x75, 0x7a);
    for (int i = 0; i <= 10; ++i) {
        const double a = startAngle + sweep * i / 10.0;
        const bool major = i % 5 == 0;
        p.setPen(QPen(ink, major ? 1.6 : 1.0));
        p.drawLine(onCircle(c, knobR + R * 0.07, a), onCircle(c, knobR + R * (major ? 0.22 : 0.16), a));
        if (i % 2 == 0) {
            const QPointF t = onCircle(c, R * 0.90, a);
            const QString s = scaleText(min_ + (max_ - min_) * i / 10.0);
            QRectF box(t.x() - 14, t.y() - 7, 28, 14);
            p.drawText(box, Qt::AlignCenter, s);
        }
    }

    // body: a metal skirt and a dark cap with a pointer line
    p.setPen(QPen(outline, 1.2));
    p.setBrush(metal);
    p.drawEllipse(c, knobR, knobR);
    p.setBrush(isEnabled() ? face : QColor(0x5a, 0x5f, 0x64));
    p.drawEllipse(c, knobR * 0.78, knobR * 0.78);
    const double span = max_ - min_;
    const double frac = span > 0 ? (pos_ - min_) / span : 0.0;
    const double a = startAngle + sweep * frac;
    p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), qMax<qreal>(2.0, R * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(onCircle(c, knobR * 0.18, a), onCircle(c, knobR * 0.72, a));
    p.setPen(QPen(QColor(0xe0, 0x6a, 0x10), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(onCircle(c, knobR + 1, a), onCircle(c, knobR + R * 0.06, a));
}

// ---------------------------------------------------------------- TplSuperKnob

TplSuperKnob::TplSuperKnob(QWidget *parent) : QWidget(parent) {}

void TplSuperKnob::setPosition(double degrees)
{
    if (!(degrees >= 0.0 && degrees <= 360.0) || degrees == pos_)
        return;
    pos_ = degrees;
    update();
}

void TplSuperKnob::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QPointF c(width() / 2.0, height() / 2.0);
    const qreal R = side / 2.0 - 0.5;
    // tyre
    p.setPen(QPen(QColor(0x1e, 0x22, 0x26), 1));
    p.setBrush(QColor(0x34, 0x38, 0x3c));
    p.drawEllipse(c, R, R);
    // rim
    p.setBrush(metal);
    p.setPen(QPen(outline, 1));
    p.drawEllipse(c, R * 0.68, R * 0.68);
    // spokes turn with the position, so a moving cart shows turning wheels
    p.setPen(QPen(metalDark.darker(130), qMax<qreal>(1.2, side / 14.0), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double a = pos_ + i * 120.0;
        p.drawLine(onCircle(c, R * 0.14, a), onCircle(c, R * 0.62, a));
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0x5a, 0x60, 0x66));
    p.drawEllipse(c, R * 0.18, R * 0.18);
}
