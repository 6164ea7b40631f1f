#pragma once
// A picture on a window: an SVG file stretched over the widget, or an entry of an image list
// drawn at its own size. Clicks are reported (the input pictures, the mushroom); a disabled
// picture, or one inside a disabled panel, gets none. A double click is one click, as on the
// windows the program was designed on: its second press does not click again.
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "imagelist.h"

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);
    // A picture stretched over the widget.
    TImage(const QString &file, QWidget *parent);

    void setFile(const QString &file);
    // The list the entries are taken from; it must outlive the picture.
    void setList(const qbox::ImageList *list) { list_ = list; }
    // The list entry shown, -1 before any. An index the list does not hold shows nothing.
    int picture() const { return picture_; }
    void setPicture(int index);
    // What is drawn at the widget's top left (a stretched file: at the widget's size).
    QPixmap pixmap() const;
    void setPixmap(const QPixmap &pixmap);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QString file_;
    const qbox::ImageList *list_ = nullptr;
    int picture_ = -1;
    bool dobreClic_ = false; // the press under way is the second of a double click
    mutable QPixmap pixmap_; // a file's picture is drawn once per size and kept
};
