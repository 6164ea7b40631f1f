#include "imaxe.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::TImage(const QString &file, QWidget *parent) : QWidget(parent) { setFile(file); }

void TImage::setFile(const QString &file)
{
    file_ = file;
    pixmap_ = QPixmap();
    update();
}

void TImage::setPicture(int index)
{
    picture_ = index;
    setPixmap(list_ ? list_->pixmap(index) : QPixmap());
}

void TImage::setPixmap(const QPixmap &pixmap)
{
    // Plants set their pictures on every data tick; the same picture again is no repaint.
    if (file_.isEmpty() && pixmap.cacheKey() == pixmap_.cacheKey())
        return;
    file_.clear();
    pixmap_ = pixmap;
    update();
}

QPixmap TImage::pixmap() const
{
    if (!file_.isEmpty() && pixmap_.size() != size())
        pixmap_ = qbox::renderPicture(file_, size());
    return pixmap_;
}

void TImage::paintEvent(QPaintEvent *)
{
    const QPixmap pm = pixmap();
    if (pm.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pm);
}

void TImage::mouseReleaseEvent(QMouseEvent *e)
{
    const bool dobre = std::exchange(dobreClic_, false);
    if (e->button() == Qt::LeftButton && !dobre && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void TImage::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        dobreClic_ = true;
    QWidget::mouseDoubleClickEvent(e);
}
