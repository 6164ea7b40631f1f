#pragma once
// Areas and the "all inputs" combo: the captioned panels of the windows, the plain grey
// areas of the crossing, the combo with a hidden button and the radio group.
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QStringList>

// A flat panel with its caption at the top left. A disabled panel passes no clicks to its
// controls (its children are disabled with it); clicks on the panel itself fire clicked().
class TBGRAPanel : public QFrame {
    Q_OBJECT
public:
    explicit TBGRAPanel(QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString &text);
    // Where the caption is drawn (empty without one); the panel's controls keep out of it.
    QRect captionRect() const;
    QColor color() const { return color_; }
    void setColor(const QColor &c);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QString caption_;
    QColor color_ = QColor(0xdc, 0xdf, 0xe2);
};

// A plain filled area with rounded corners (road areas of the crossing).
class TBCPanel : public TBGRAPanel {
    Q_OBJECT
public:
    explicit TBCPanel(QWidget *parent = nullptr);
};

// A drop-down list with an item index that ignores values outside -1 .. count-1. Its own
// button part is kept at width 0, so only the list shows.
class TECComboBtn : public QComboBox {
    Q_OBJECT
public:
    explicit TECComboBtn(QWidget *parent = nullptr);

    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
};

// A group of radio buttons with an item index. Its click handler, clicked(), runs on every
// change of the index, by the user or by code; an index outside -1 .. count-1 is ignored.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    int count() const { return int(group_.buttons().size()); }
    int itemIndex() const { return index_; }
    void setItemIndex(int index);

Q_SIGNALS:
    void clicked();

private:
    void apply(int index);

    QButtonGroup group_;
    int index_ = -1;
};
