#include "ttimer.h"

#include <algorithm>

namespace {
TestClock *clock_ = nullptr;
// Timers built before the clock or after it: every live timer, so a clock made later sees them.
std::vector<TTimer *> &liveTimers()
{
    static std::vector<TTimer *> v;
    return v;
}
} // namespace

TTimer::TTimer(const QString &name, int intervalMs, QObject *parent)
    : QObject(parent), interval_(intervalMs)
{
    setObjectName(name);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &TTimer::timeout);
    liveTimers().push_back(this);
    if (clock_)
        clock_->add(this);
}

TTimer::~TTimer()
{
    auto &v = liveTimers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (clock_)
        clock_->remove(this);
}

bool TTimer::isActive() const { return clock_ ? clockActive_ : timer_.isActive(); }

void TTimer::setEnabled(bool on)
{
    if (!on) {
        timer_.stop();
        clockActive_ = false;
        return;
    }
    if (isActive())
        return;
    ++started_;
    if (clock_) {
        clockActive_ = true;
        clock_->started(this);
    } else {
        timer_.start();
    }
}

TestClock::TestClock()
{
    Q_ASSERT(!clock_);
    clock_ = this;
    for (TTimer *t : liveTimers()) {
        // A timer that ran on Qt goes on under the clock.
        const bool was = t->timer_.isActive();
        t->timer_.stop();
        add(t);
        if (was) {
            t->clockActive_ = true;
            started(t);
        }
    }
}

TestClock::~TestClock()
{
    for (TTimer *t : timers_) {
        if (t->clockActive_)
            t->timer_.start();
        t->clockActive_ = false;
    }
    clock_ = nullptr;
}

TestClock *TestClock::current() { return clock_; }

void TestClock::add(TTimer *t) { timers_.push_back(t); }

void TestClock::remove(TTimer *t) { timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end()); }

void TestClock::started(TTimer *t)
{
    t->due_ = now_ + t->interval_;
    t->order_ = nextOrder_++;
}

void TestClock::advance(int ms)
{
    const qint64 end = now_ + ms;
    for (;;) {
        TTimer *next = nullptr;
        for (TTimer *t : timers_)
            if (t->clockActive_ && t->due_ <= end
                && (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->order_ < next->order_)))
                next = t;
        if (!next)
            break;
        now_ = next->due_;
        next->due_ += std::max(1, next->interval_);
        next->order_ = nextOrder_++;
        emit next->timeout(); // may delete the timer: its destructor takes it off the list
    }
    now_ = end;
}
