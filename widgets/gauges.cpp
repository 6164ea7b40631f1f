#include "gauges.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace {
const QColor outline(0x3a, 0x3f, 0x44);

// The voltmeter's dial: the scale spans 100 degrees around the top of a pivot near the
// bottom; past its end the over-range arc leads on to the stop.
constexpr double scaleStart = 40, scaleEnd = 140, needleStop = 170;

// Twenty divisions, every fourth a numbered mark. The numbers stand above the marks, beyond
// the needle's reach, so the needle never covers the number it points at.
constexpr int divisions = 20, perNumber = 4;
constexpr double numberRadius = 1.15;

QPointF polar(QPointF c, qreal r, double degFromLeft)
{
    const double a = qDegreesToRadians(degFromLeft);
    return {c.x() - r * std::cos(a), c.y() - r * std::sin(a)};
}

// The dial inside the case, the needle's pivot near its bottom and the scale's radius.
struct Dial {
    QRectF face;
    QPointF pivot;
    qreal R;
};
Dial dialOf(const QRect &rect)
{
    const QRectF face = QRectF(rect).adjusted(7, 7, -7, -7);
    return {face, QPointF(face.center().x(), face.bottom() - face.height() * 0.10),
            qMin(face.width() * 0.46, face.height() * 0.78)};
}

QFont numberFont(const QFont &base, qreal R)
{
    QFont f = base;
    f.setPixelSize(qMax(8, int(R * 0.13)));
    return f;
}
} // namespace

// ---------------------------------------------------------------- TplA3nalogGauge

TplA3nalogGauge::TplA3nalogGauge(QWidget *parent) : QWidget(parent) {}

void TplA3nalogGauge::setPosition(double value)
{
    if (value == pos_ || (std::isnan(value) && std::isnan(pos_)))
        return;
    pos_ = value;
    update();
}

void TplA3nalogGauge::setScale(double s)
{
    if (!(s > 0) || s == scale_)
        return;
    scale_ = s;
    update();
}

void TplA3nalogGauge::setIndRange(double lo, double hi)
{
    if (lo == indMin_ && hi == indMax_)
        return;
    indMin_ = lo;
    indMax_ = hi;
    update();
}

double TplA3nalogGauge::angleOf(double v) const
{
    // A position that is not a number rests at zero, as a negative one does.
    if (std::isnan(v) || v <= 0)
        return scaleStart;
    const double f = v / scale_;
    if (f <= 1)
        return scaleStart + (scaleEnd - scaleStart) * f;
    const double beyond = std::min((f - 1) / (overRange() - 1), 1.0);
    return scaleEnd + (needleStop - scaleEnd) * beyond;
}

void TplA3nalogGauge::setCaption(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    update();
}

QString TplA3nalogGauge::numberText(int mark) const { return QString::number(scale_ * mark * perNumber / divisions, 'g', 3); }

QRectF TplA3nalogGauge::numberRect(int mark) const
{
    const Dial d = dialOf(rect());
    const QPointF t = polar(d.pivot, d.R * numberRadius, scaleStart + (scaleEnd - scaleStart) * mark * perNumber / divisions);
    QRectF box = QFontMetricsF(numberFont(font(), d.R)).tightBoundingRect(numberText(mark));
    box.moveCenter(t);
    return box;
}

void TplA3nalogGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // case and dial
    p.setPen(QPen(outline, 1.5));
    p.setBrush(QColor(0x9a, 0xa0, 0xa6));
    p.drawRoundedRect(r, 6, 6);
    const Dial d = dialOf(rect());
    const QRectF dial = d.face;
    p.setBrush(QColor(0xfa, 0xf8, 0xf0));
    p.setPen(QPen(outline, 1));
    p.drawRoundedRect(dial, 3, 3);

    const QPointF c = d.pivot;
    const qreal R = d.R;
    constexpr double a0 = scaleStart, a1 = scaleEnd;
    auto arcOver = [&](qreal radius, double from, double to) {
        p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), int((180 - from) * 16),
                  int(-(to - from) * 16));
    };

    // marked band, within the scale
    if (indMax_ > indMin_) {
        QPen band(QColor(0xd8, 0x3a, 0x2a), qMax<qreal>(3.0, R * 0.07), Qt::SolidLine, Qt::FlatCap);
        p.setPen(band);
        auto onScale = [&](double v) { return a0 + (a1 - a0) * std::clamp(v / scale_, 0.0, 1.0); };
        arcOver(R * 0.93, onScale(indMin_), onScale(indMax_));
    }
    // the over-range arc beyond the last mark, unmarked, and the stop pin at its end
    p.setPen(QPen(outline, 1.0, Qt::DashLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    arcOver(R * 0.95, a1, needleStop);
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0x6b, 0x72, 0x78));
    p.drawEllipse(polar(c, R * 0.985, needleStop + 3), 2.2, 2.2);
    // ticks and, above the numbered ones, their numbers
    p.setFont(numberFont(font(), R));
    for (int i = 0; i <= divisions; ++i) {
        const double a = a0 + (a1 - a0) * i / divisions;
        const bool major = i % perNumber == 0;
        p.setPen(QPen(outline, major ? 1.5 : 1.0));
        p.drawLine(polar(c, R, a), polar(c, R * (major ? 0.84 : 0.90), a));
        if (major) {
            // the figures' own outline, not the line's, sits where numberRect() says
            const QString text = numberText(i / perNumber);
            const QRectF ink = QFontMetricsF(p.font()).tightBoundingRect(text);
            p.drawText(numberRect(i / perNumber).topLeft() - ink.topLeft(), text);
        }
    }
    if (!caption_.isEmpty()) {
        p.setPen(outline);
        p.drawText(QRectF(dial.left(), c.y() - R * 0.50, dial.width(), R * 0.2), Qt::AlignCenter, caption_);
    }
    // needle: rests at zero below the scale, goes on past its end up to the stop
    const double a = needleAngle();
    p.setPen(QPen(QColor(0xc0, 0x1c, 0x10), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, polar(c, R * 0.98, a));
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0x2e, 0x33, 0x38));
    p.drawEllipse(c, 4, 4);
}

// ---------------------------------------------------------------- TplLed7Seg

TplLed7Seg::TplLed7Seg(QWidget *parent) : QWidget(parent) {}

int TplLed7Seg::segments(int value)
{
    //                     0     1     2     3     4     5     6     7     8     9
    static const int map[] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    return value >= 0 && value <= 9 ? map[value] : 0;
}

void TplLed7Seg::setValue(int v)
{
    if (v == value_)
        return;
    const bool looksSame = segments(v) == segments(value_);
    value_ = v;
    if (!looksSame)
        update();
}

void TplLed7Seg::setColors(const QColor &lit, const QColor &background)
{
    if (lit == lit_ && background == back_)
        return;
    lit_ = lit;
    back_ = background;
    update();
}

void TplLed7Seg::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), back_);
    const qreal W = width(), H = height();
    const qreal t = qMax<qreal>(2.0, qMin(W, H) * 0.14); // segment thickness
    const qreal m = t * 0.7;                              // margin
    const qreal skew = W * 0.06;
    const qreal x0 = m + skew, x1 = W - m - skew;
    const qreal y0 = m, ym = H / 2.0, y1 = H - m;
    const int on = segments(value_);
    const QColor off = QColor::fromRgbF(back_.redF() * 0.6 + lit_.redF() * 0.12, back_.greenF() * 0.6 + lit_.greenF() * 0.12,
                                        back_.blueF() * 0.6 + lit_.blueF() * 0.12);
    auto seg = [&](int bit, QPointF a, QPointF b) {
        // a bar with pointed ends between a and b
        const QPointF d = b - a;
        const qreal len = std::hypot(d.x(), d.y());
        const QPointF u = d / len, n(-u.y(), u.x());
        const qreal h = t / 2, g = t * 0.35;
        QPainterPath path;
        path.moveTo(a + u * g);
        path.lineTo(a + u * (g + h) + n * h);
        path.lineTo(b - u * (g + h) + n * h);
        path.lineTo(b - u * g);
        path.lineTo(b - u * (g + h) - n * h);
        path.lineTo(a + u * (g + h) - n * h);
        path.closeSubpath();
        p.fillPath(path, (on >> bit) & 1 ? lit_ : off);
    };
    auto sk = [&](qreal x, qreal y) { return QPointF(x - skew * (y - ym) / (H / 2), y); };
    seg(0, sk(x0, y0), sk(x1, y0)); // a
    seg(1, sk(x1, y0), sk(x1, ym)); // b
    seg(2, sk(x1, ym), sk(x1, y1)); // c
    seg(3, sk(x0, y1), sk(x1, y1)); // d
    seg(4, sk(x0, ym), sk(x0, y1)); // e
    seg(5, sk(x0, y0), sk(x0, ym)); // f
    seg(6, sk(x0, ym), sk(x1, ym)); // g
}

// ---------------------------------------------------------------- TplProgressBar

TplProgressBar::TplProgressBar(QWidget *parent) : QWidget(parent) {}

void TplProgressBar::setRange(int min, int max)
{
    if (max < min)
        return;
    min_ = min;
    max_ = max;
    const int kept = std::clamp(pos_, min_, max_);
    pos_ = kept;
    update();
}

void TplProgressBar::setPosition(int value)
{
    value = std::clamp(value, min_, max_);
    if (value == pos_)
        return;
    pos_ = value;
    update();
}

void TplProgressBar::setOrientation(Qt::Orientation o)
{
    if (o == orient_)
        return;
    orient_ = o;
    update();
}

void TplProgressBar::setColors(const QColor &bar, const QColor &background)
{
    if (bar == bar_ && background == back_)
        return;
    bar_ = bar;
    back_ = background;
    update();
}

void TplProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_);
    const double frac = max_ > min_ ? double(pos_ - min_) / (max_ - min_) : 0.0;
    if (orient_ == Qt::Vertical) {
        const int h = int(std::lround(frac * (r.height() - 2)));
        p.fillRect(QRect(1, r.height() - 1 - h, r.width() - 2, h), bar_);
    } else {
        const int w = int(std::lround(frac * (r.width() - 2)));
        p.fillRect(QRect(1, 1, w, r.height() - 2), bar_);
    }
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------- TcySimpleGauge

TcySimpleGauge::TcySimpleGauge(QWidget *parent) : QWidget(parent) {}

double TcySimpleGauge::roundToPrecision(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    // nearest, ties to even (the default rounding direction, asked for explicitly)
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(scaled);
    std::fesetround(mode);
    return r / scale;
}

void TcySimpleGauge::setPosition(double value)
{
    const double stored = roundToPrecision(value, precision_);
    if (stored == pos_ || (std::isnan(stored) && std::isnan(pos_)))
        return;
    const int before = litSegments();
    pos_ = stored;
    if (litSegments() != before)
        update();
}

void TcySimpleGauge::setPrecision(int decimals) { precision_ = std::clamp(decimals, 0, 9); }

void TcySimpleGauge::setRange(double min, double max)
{
    if (!(max > min))
        return;
    min_ = min;
    max_ = max;
    update();
}

void TcySimpleGauge::setLitColor(const QColor &c)
{
    if (c == lit_)
        return;
    lit_ = c;
    update();
}

int TcySimpleGauge::segmentCount() const { return qMax(1, (height() - 2) / 6); }

int TcySimpleGauge::litSegments() const
{
    if (std::isnan(pos_))
        return 0;
    const double frac = std::clamp((pos_ - min_) / (max_ - min_), 0.0, 1.0);
    return int(std::lround(frac * segmentCount()));
}

void TcySimpleGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(0x24, 0x28, 0x2c));
    const int n = segmentCount();
    const int lit = litSegments();
    const qreal pitch = (r.height() - 2) / qreal(n);
    const QColor dark = QColor::fromRgbF(lit_.redF() * 0.22, lit_.greenF() * 0.22 + 0.06, lit_.blueF() * 0.22 + 0.06);
    for (int i = 0; i < n; ++i) {
        const qreal y = r.height() - 1 - (i + 1) * pitch; // from the bottom
        const QRectF s(2, y + 1, r.width() - 4, qMax<qreal>(1.0, pitch - 2));
        p.fillRect(s, i < lit ? lit_ : dark);
    }
    p.setPen(QPen(outline, 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
