#pragma once
// The switch of the cyclic exchange. Windows only ever switch it on, switch it off and ask
// whether it runs; the launcher owns the real timer, tests hand in a recording one.
#include <functional>

class QTimer;

class ExchangeTimer {
public:
    virtual ~ExchangeTimer() = default;
    // Switching on a timer that already runs keeps its period (it is not restarted).
    virtual void switchOn() = 0;
    // Switching off stops the exchange after the current tick.
    virtual void switchOff() = 0;
    virtual bool isOn() const = 0;
    void setEnabled(bool on) { on ? switchOn() : switchOff(); }
};

// The real timer: a 50 ms Qt timer calling the exchange tick.
class QtExchangeTimer : public ExchangeTimer {
public:
    explicit QtExchangeTimer(std::function<void()> tick, int intervalMs = 50);
    ~QtExchangeTimer() override;
    void switchOn() override;
    void switchOff() override;
    bool isOn() const override;
    int interval() const;
    void setTick(std::function<void()> tick);

private:
    QTimer *timer_;
    std::function<void()> tick_;
};

// A timer for tests: records its state and how often it was switched, never ticks by itself.
class ManualExchangeTimer : public ExchangeTimer {
public:
    void switchOn() override { on_ = true; ++ons; }
    void switchOff() override { on_ = false; ++offs; }
    bool isOn() const override { return on_; }
    int ons = 0;
    int offs = 0;

private:
    bool on_ = false;
};
