/*
 * A clickable picture drawn from an image list, and a panel timer around QTimer. TTimer switches
 * through qbox::enableTimer, which uses isActive, start and stop. After useManualClock, advance
 * drives timeout instead of the real clock.
 */
#include "controis.h"

#include <QMouseEvent>
#include <QPainter>

#include "qtbehaviours.h"

// ---------------------------------------------------------------- TImage

TImage::TImage(QWidget *parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void TImage::setPicture(int index)
{
    picture_ = index;
    // Without a list the pixmap is null, so paintEvent draws nothing, yet the index is still kept.
    pixmap_ = list_ ? list_->pixmap(index) : QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (pixmap_.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap_);
}

void TImage::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a release inside the widget counts, so a press dragged out of it does not click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

// ---------------------------------------------------------------- TTimer

TTimer::TTimer(int intervalMs, QObject *parent) : QObject(parent), interval_(intervalMs)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TTimer::timeout);
}

void TTimer::setEnabled(bool on) { qbox::enableTimer(*this, on); }

bool TTimer::isActive() const { return manual_ ? running_ : timer_.isActive(); }

void TTimer::start()
{
    if (manual_) {
        running_ = true;
        elapsed_ = 0;
    } else {
        timer_.start();
    }
}

void TTimer::stop()
{
    running_ = false;
    elapsed_ = 0;
    timer_.stop();
}

void TTimer::useManualClock()
{
    const bool was = isActive();
    timer_.stop();
    manual_ = true;
    // The running state carries over from the real timer to the manual clock.
    running_ = was;
    elapsed_ = 0;
}

void TTimer::advance(int ms)
{
    if (!manual_ || !running_ || ms <= 0 || interval_ <= 0)
        return;
    elapsed_ += ms;
    // running_ is checked again each time round, so a slot that stops the timer ends the loop.
    // Example: interval 500 and advance(1200) fire twice and keep 200.
    while (running_ && elapsed_ >= interval_) {
        elapsed_ -= interval_;
        Q_EMIT timeout();
    }
}
