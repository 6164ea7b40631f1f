#include "leds.h"

#include "imagelist.h"
#include "qtbehaviours.h"

#include <QPainter>

namespace {
const QColor outline(0x3a, 0x3f, 0x44);

QColor dim(const QColor &c) { return c.darker(260); }
} // namespace

// ---------------------------------------------------------------- TindLed

TindLed::TindLed(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void TindLed::setLedValue(bool on)
{
    if (on == value_)
        return;
    value_ = on;
    update();
}

void TindLed::setLedColorOn(const QColor &c)
{
    if (c == on_)
        return;
    on_ = c;
    if (value_)
        update();
}

void TindLed::setLedColorOff(const QColor &c)
{
    if (c == off_)
        return;
    off_ = c;
    if (!value_)
        update();
}

void TindLed::setLedShape(LedShape s)
{
    if (s == shape_)
        return;
    shape_ = s;
    update();
}

void TindLed::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(outline, 1));
    p.setBrush(value_ ? on_ : off_);
    if (shape_ == ledEllipse)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    if (value_ && width() >= 12 && height() >= 12) {
        // a small highlight, only where there is room for it
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 110));
        const QRectF h(r.left() + r.width() * 0.22, r.top() + r.height() * 0.18, r.width() * 0.3, r.height() * 0.24);
        p.drawEllipse(h);
    }
}

// ---------------------------------------------------------------- TuELED

TuELED::TuELED(QWidget *parent) : QWidget(parent) {}

void TuELED::setActive(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    update();
}

void TuELED::setColor(const QColor &c)
{
    if (c == color_)
        return;
    color_ = c;
    update();
}

void TuELED::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    // bezel
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(0xb8, 0xbd, 0xc2));
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    const qreal ring = qMax<qreal>(2.0, side * 0.12);
    QRectF lens = r.adjusted(ring, ring, -ring, -ring);
    p.setBrush(active_ ? color_ : dim(color_));
    p.drawEllipse(lens);
    if (active_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawEllipse(QRectF(lens.left() + lens.width() * 0.22, lens.top() + lens.height() * 0.16,
                             lens.width() * 0.3, lens.height() * 0.22));
    }
}

// ---------------------------------------------------------------- TAdvLed

TAdvLed::TAdvLed(QWidget *parent) : QWidget(parent)
{
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &TAdvLed::blinkTick);
}

void TAdvLed::setKind(LedKind k)
{
    if (k == kind_)
        return;
    kind_ = k;
    for (auto &c : cache_)
        c = QPixmap();
    update();
}

void TAdvLed::setState(LedState s)
{
    if (s == state_)
        return;
    state_ = s;
    update();
}

void TAdvLed::setState(int s)
{
    if (s >= lsDisabled && s <= lsOn)
        setState(LedState(s));
}

void TAdvLed::setBlink(bool on)
{
    blink_ = on;
    qbox::enableTimer(timer_, on);
}

void TAdvLed::setBlinkDuration(int ms)
{
    if (ms <= 0 || ms == timer_.interval())
        return;
    timer_.setInterval(ms);
}

void TAdvLed::setGlyphs(const QString &disabled, const QString &off, const QString &on)
{
    custom_[lsDisabled] = disabled;
    custom_[lsOff] = off;
    custom_[lsOn] = on;
    if (kind_ == lkCustom) {
        for (auto &c : cache_)
            c = QPixmap();
        update();
    }
}

void TAdvLed::blinkTick()
{
    if (!blink_)
        return;
    setState(state_ == lsOn ? lsOff : lsOn);
}

QString TAdvLed::glyphPath(LedState s) const
{
    if (kind_ == lkCustom)
        return custom_[s];
    static const char *colour[] = {"red", "green", "yellow"};
    static const char *state[] = {"disabled", "off", "on"};
    return QStringLiteral(":/pictures/common/lamp_%1_%2.svg").arg(colour[kind_], state[s]);
}

void TAdvLed::resizeEvent(QResizeEvent *)
{
    for (auto &c : cache_)
        c = QPixmap();
}

void TAdvLed::paintEvent(QPaintEvent *)
{
    QPixmap &pm = cache_[state_];
    if (pm.isNull() || pm.size() != size())
        pm = qbox::renderPicture(glyphPath(state_), size());
    if (pm.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pm);
}
