#include "shapes.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal shadowOffset = 3;
const QColor shadowColour(0, 0, 0, 70);
} // namespace

TplShape::TplShape(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void TplShape::setBrushColor(const QColor &c)
{
    if (c == brush_)
        return;
    brush_ = c;
    update();
}

void TplShape::setPenColor(const QColor &c)
{
    if (c == pen_)
        return;
    pen_ = c;
    update();
}

void TplShape::setPenWidth(int w)
{
    if (w == penWidth_ || w < 0)
        return;
    penWidth_ = w;
    update();
}

void TplShape::setShadow(bool on)
{
    if (on == shadow_)
        return;
    shadow_ = on;
    update();
}

QRectF TplShape::body() const
{
    const qreal h = penWidth_ / 2.0;
    QRectF r = QRectF(rect()).adjusted(h, h, -h, -h);
    if (shadow_)
        r.adjust(0, 0, -shadowOffset, -shadowOffset);
    return r;
}

void TplShape::preparePen(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    if (penWidth_ > 0)
        p.setPen(QPen(pen_, penWidth_));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(brush_);
}

TplRectShape::TplRectShape(QWidget *parent) : TplShape(parent) {}

void TplRectShape::setRadius(qreal r)
{
    radius_ = r;
    update();
}

void TplRectShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF r = body();
    if (shadow_) {
        p.setPen(Qt::NoPen);
        p.setBrush(shadowColour);
        p.drawRoundedRect(r.translated(shadowOffset, shadowOffset), radius_, radius_);
    }
    preparePen(p);
    p.drawRoundedRect(r, radius_, radius_);
}

TplTrapezoidShape::TplTrapezoidShape(QWidget *parent) : TplShape(parent) {}

void TplTrapezoidShape::setTopInset(qreal px)
{
    inset_ = px;
    update();
}

void TplTrapezoidShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF r = body();
    const qreal in = qMin(inset_, r.width() / 2 - 1);
    QPolygonF poly;
    poly << QPointF(r.left() + in, r.top()) << QPointF(r.right() - in, r.top()) << r.bottomRight() << r.bottomLeft();
    if (shadow_) {
        p.setPen(Qt::NoPen);
        p.setBrush(shadowColour);
        p.drawPolygon(poly.translated(shadowOffset, shadowOffset));
    }
    preparePen(p);
    p.drawPolygon(poly);
}

TplBezier::TplBezier(QWidget *parent) : TplShape(parent)
{
    setPenColor(QColor(0x20, 0x20, 0x20));
    setPenWidth(2);
}

void TplBezier::setPoints(QPointF p0, QPointF c1, QPointF c2, QPointF p1)
{
    pts_[0] = p0;
    pts_[1] = c1;
    pts_[2] = c2;
    pts_[3] = p1;
    update();
}

void TplBezier::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path(pts_[0]);
    path.cubicTo(pts_[1], pts_[2], pts_[3]);
    p.setPen(QPen(pen_, qMax(1, penWidth_), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

TplLine::TplLine(QWidget *parent) : TplShape(parent) { setPenColor(QColor(0x20, 0x20, 0x20)); }

void TplLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(pen_, qMax(1, penWidth_)));
    const int w = width(), h = height();
    if (h <= 4)
        p.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));
    else if (w <= 4)
        p.drawLine(QPointF(w / 2.0, 0), QPointF(w / 2.0, h));
    else {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(QPointF(0, 0), QPointF(w, h));
    }
}
