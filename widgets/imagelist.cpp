#include "imagelist.h"

#include <QPainter>
#include <QSvgRenderer>

namespace qbox {

QPixmap renderPicture(const QString &path, QSize size)
{
    if (size.isEmpty())
        return {};
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return QPixmap::fromImage(image);
}

ImageList::ImageList(QSize size, const QStringList &paths) : size_(size), paths_(paths)
{
    cache_.resize(paths_.size());
}

QString ImageList::path(int index) const
{
    return index >= 0 && index < count() ? paths_.at(index) : QString();
}

QPixmap ImageList::pixmap(int index) const
{
    if (index < 0 || index >= count())
        return {};
    if (cache_[index].isNull())
        cache_[index] = renderPicture(paths_.at(index), size_);
    return cache_[index];
}

} // namespace qbox
