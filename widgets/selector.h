#pragma once
// A rotary selector switch with a few marked positions.
#include <QStringList>
#include <QVector>
#include <QWidget>

// Items are written "label=angle", such as "I=20", "0=80", "II=140": the label printed at
// that position and the lever's angle in degrees, measured from nine o'clock clockwise over
// the top (0 left, 90 up, 180 right). An item without an angle, or an empty item, points at
// 0 and prints nothing. The user turns the lever with a click towards a position or with the
// wheel; that fires changed(). Setting the index from code never fires it.
class TuESelector : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        double angle = 0;
    };

    explicit TuESelector(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QVector<Item> items() const { return items_; }
    int count() const { return int(items_.size()); }
    int itemIndex() const { return index_; }
    // From code: an index outside -1 .. count-1 is ignored; changed() is not fired.
    void setItemIndex(int index);

    static Item parseItem(const QString &text);

    QSize sizeHint() const override { return {158, 153}; }

Q_SIGNALS:
    // The user moved the lever to another position.
    void changed();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    void userSelect(int index);
    QPointF centre() const;

    QVector<Item> items_;
    int index_ = -1;
};
