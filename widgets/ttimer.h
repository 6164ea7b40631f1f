#pragma once
// The windows' timers (data ticks, push-button release, motion). They behave as the windows
// were designed around: switching on a timer that already runs keeps its period going.
// Normally a Qt timer drives each one; while a TestClock exists, the clock drives them all
// instead, so a test can let 500 ms pass in an instant and see every tick in the order it
// would have come.
#include <QObject>
#include <QTimer>
#include <vector>

class TTimer : public QObject {
    Q_OBJECT
public:
    TTimer(const QString &name, int intervalMs, QObject *parent);
    ~TTimer() override;

    int interval() const { return interval_; }
    bool isActive() const;
    // On: starts the period unless the timer already runs. Off: stops it.
    void setEnabled(bool on);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }
    // How many times a period was started (a second switch-on while running adds nothing).
    int periodsStarted() const { return started_; }

Q_SIGNALS:
    void timeout();

private:
    friend class TestClock;
    QTimer timer_;
    int interval_;
    int started_ = 0;
    // Under a TestClock: whether it runs, when it next fires, and the order it was started in.
    bool clockActive_ = false;
    qint64 due_ = 0;
    quint64 order_ = 0;
};

// A stand-in for time in tests. While one exists every TTimer follows it; advance()
// fires the timers that fall due, earliest first (ties in the order they were switched on).
class TestClock {
public:
    TestClock();
    ~TestClock();
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    static TestClock *current();
    qint64 now() const { return now_; }
    // Lets `ms` milliseconds pass, firing every tick due in that time.
    void advance(int ms);

private:
    friend class TTimer;
    void add(TTimer *t);
    void remove(TTimer *t);
    void started(TTimer *t);

    std::vector<TTimer *> timers_;
    qint64 now_ = 0;
    quint64 nextOrder_ = 0;
};
