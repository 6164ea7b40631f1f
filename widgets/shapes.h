#pragma once
// Static plant drawing: rectangles (with an optional shadow), trapezoids, Bezier curves
// and lines. They have no behaviour; moving one is moving the widget.
#include <QColor>
#include <QPointF>
#include <QVector>
#include <QWidget>

class TplShape : public QWidget {
    Q_OBJECT
public:
    explicit TplShape(QWidget *parent = nullptr);

    QColor brushColor() const { return brush_; }
    void setBrushColor(const QColor &c);
    QColor penColor() const { return pen_; }
    void setPenColor(const QColor &c);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int w);
    bool shadow() const { return shadow_; }
    void setShadow(bool on);

protected:
    // The area the shape is drawn in, leaving room for the shadow.
    QRectF body() const;
    void preparePen(class QPainter &p) const;

    QColor brush_ = QColor(0xc4, 0xc9, 0xce);
    QColor pen_ = QColor(0x3a, 0x3f, 0x44);
    int penWidth_ = 1;
    bool shadow_ = false;
};

class TplRectShape : public TplShape {
    Q_OBJECT
public:
    explicit TplRectShape(QWidget *parent = nullptr);
    void setRadius(qreal r);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal radius_ = 0;
};

// A trapezoid, wider at the bottom; the top edge is inset by topInset pixels on each side.
class TplTrapezoidShape : public TplShape {
    Q_OBJECT
public:
    explicit TplTrapezoidShape(QWidget *parent = nullptr);
    void setTopInset(qreal px);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    qreal inset_ = 12;
};

// A cubic Bezier through four points given in the widget's own coordinates.
class TplBezier : public TplShape {
    Q_OBJECT
public:
    explicit TplBezier(QWidget *parent = nullptr);
    void setPoints(QPointF p0, QPointF c1, QPointF c2, QPointF p1);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointF pts_[4];
};

// A straight line from one corner of the widget to the other (or along its middle when the
// widget is only a few pixels thick).
class TplLine : public TplShape {
    Q_OBJECT
public:
    explicit TplLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};
