#include "exchangetimer.h"

#include <QTimer>

QtExchangeTimer::QtExchangeTimer(std::function<void()> tick, int intervalMs)
    : timer_(new QTimer), tick_(std::move(tick))
{
    timer_->setInterval(intervalMs);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (tick_)
            tick_();
    });
}

QtExchangeTimer::~QtExchangeTimer() { delete timer_; }

void QtExchangeTimer::switchOn()
{
    if (!timer_->isActive())
        timer_->start();
}

void QtExchangeTimer::switchOff() { timer_->stop(); }
bool QtExchangeTimer::isOn() const { return timer_->isActive(); }
int QtExchangeTimer::interval() const { return timer_->interval(); }
void QtExchangeTimer::setTick(std::function<void()> tick) { tick_ = std::move(tick); }
