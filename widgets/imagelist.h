#pragma once
// An image list: an ordered set of pictures of one size. Pictures are SVG files from the
// resources, drawn at the list's size once and kept.
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QVector>

namespace qbox {

// Draws one SVG picture at the given size (transparent background). A missing or broken
// file gives a null pixmap.
QPixmap renderPicture(const QString &path, QSize size);

class ImageList {
public:
    ImageList() = default;
    ImageList(QSize size, const QStringList &paths);

    QSize size() const { return size_; }
    int count() const { return int(paths_.size()); }
    QString path(int index) const;
    // Picture index drawn at the list's size; an index outside 0 .. count-1 gives a null
    // pixmap (an empty picture).
    QPixmap pixmap(int index) const;

private:
    QSize size_;
    QStringList paths_;
    mutable QVector<QPixmap> cache_;
};

} // namespace qbox
