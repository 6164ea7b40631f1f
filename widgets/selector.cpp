#include "selector.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
const QColor outline(0x3a, 0x3f, 0x44);

// Angle from nine o'clock, clockwise over the top, to a point on a circle.
QPointF onCircle(QPointF c, qreal r, double deg)
{
    const double a = qDegreesToRadians(deg);
    return {c.x() - r * std::cos(a), c.y() - r * std::sin(a)};
}
} // namespace

TuESelector::TuESelector(QWidget *parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

TuESelector::Item TuESelector::parseItem(const QString &text)
{
    Item item;
    const int eq = text.lastIndexOf(QLatin1Char('='));
    if (eq < 0) {
        item.label = text;
        return item;
    }
    item.label = text.left(eq);
    bool ok = false;
    const double a = text.mid(eq + 1).trimmed().toDouble(&ok);
    item.angle = ok ? a : 0.0;
    return item;
}

void TuESelector::setItems(const QStringList &items)
{
    items_.clear();
    for (const QString &s : items)
        items_.append(parseItem(s));
    if (index_ >= count())
        index_ = count() - 1;
    update();
}

void TuESelector::setItemIndex(int index)
{
    if (index < -1 || index >= count() || index == index_)
        return;
    index_ = index;
    update();
}

void TuESelector::userSelect(int index)
{
    if (index < 0 || index >= count() || index == index_)
        return;
    index_ = index;
    update();
    Q_EMIT changed();
}

QPointF TuESelector::centre() const { return {width() / 2.0, height() * 0.58}; }

void TuESelector::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || items_.isEmpty())
        return;
    const QPointF d = e->position() - centre();
    // angle of the click in the selector's own measure
    double a = qRadiansToDegrees(std::atan2(-d.y(), -d.x()));
    if (a < -90)
        a += 360;
    int best = 0;
    double bestDist = 1e9;
    for (int i = 0; i < count(); ++i) {
        const double dist = std::abs(items_[i].angle - a);
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    userSelect(best);
}

void TuESelector::wheelEvent(QWheelEvent *e)
{
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0 && count() > 0)
        userSelect(std::clamp(index_ + (steps > 0 ? 1 : -1), 0, count() - 1));
    e->accept();
}

void TuESelector::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    const qreal R = qMin<qreal>(width(), height() * 1.1) * 0.42;

    QFont f = font();
    f.setPixelSize(qMax(9, int(R * 0.22)));
    f.setBold(true);
    p.setFont(f);
    // position marks and labels
    for (int i = 0; i < count(); ++i) {
        const Item &it = items_[i];
        if (it.label.isEmpty())
            continue;
        p.setPen(QPen(outline, 2));
        p.drawLine(onCircle(c, R * 0.80, it.angle), onCircle(c, R * 0.92, it.angle));
        const QPointF t = onCircle(c, R * 1.12, it.angle);
        p.setPen(i == index_ ? QColor(0x10, 0x10, 0x10) : QColor(0x55, 0x5a, 0x60));
        p.drawText(QRectF(t.x() - 22, t.y() - 10, 44, 20), Qt::AlignCenter, it.label);
    }
    // body: a round metal plate with a black lever
    p.setPen(QPen(outline, 1.5));
    p.setBrush(QColor(0xc4, 0xc9, 0xce));
    p.drawEllipse(c, R * 0.72, R * 0.72);
    p.setBrush(isEnabled() ? QColor(0x9a, 0xa1, 0xa8) : QColor(0xb4, 0xb9, 0xbe));
    p.drawEllipse(c, R * 0.55, R * 0.55);
    if (index_ >= 0) {
        const double a = items_[index_].angle;
        // the lever is a wide bar through the centre with a white pointer stripe
        p.save();
        p.translate(c);
        p.rotate(a - 90); // 90 = straight up
        const qreal w = R * 0.26;
        p.setBrush(QColor(0x1c, 0x20, 0x24));
        p.setPen(QPen(outline, 1));
        p.drawRoundedRect(QRectF(-w / 2, -R * 0.68, w, R * 0.98), w / 2, w / 2);
        p.setPen(QPen(QColor(0xf4, 0xf4, 0xf4), qMax<qreal>(2.0, R * 0.06), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -R * 0.58), QPointF(0, -R * 0.25));
        p.restore();
    }
}
