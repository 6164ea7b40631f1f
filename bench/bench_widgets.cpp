// What the data tick costs the instruments: every 10 ms a window sets each lamp, knob and
// gauge. Setting the value it already shows must cost no painting; a real change costs one.
// Prints, per widget at its size in the windows, the paints and the time per tick for a
// second of ticks with the same value and with a value that changes every tick.
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "selector.h"

#include <QApplication>
#include "../tests/common/paintcounter.h"
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
struct Row {
    const char *name;
    QSize size;
    std::function<QWidget *()> make;
    std::function<void(QWidget *, int)> set; // value for tick i
};

struct Result {
    int paints;
    double usPerTick;
};

Result run(QWidget *w, const std::function<void(int)> &set, int ticks)
{
    PaintCounter counter;
    w->installEventFilter(&counter);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < ticks; ++i) {
        set(i);
        QCoreApplication::processEvents();
    }
    const double us = t.nsecsElapsed() / 1000.0 / ticks;
    w->removeEventFilter(&counter);
    return {counter.paints, us};
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const Row rows[] = {
        {"TindLed", {8, 8}, [] { return new TindLed; }, [](QWidget *w, int v) { static_cast<TindLed *>(w)->setLedValue(v & 1); }},
        {"TAdvLed", {25, 25}, [] { return new TAdvLed; }, [](QWidget *w, int v) { static_cast<TAdvLed *>(w)->setState(1 + (v & 1)); }},
        {"TuELED", {40, 40}, [] { return new TuELED; }, [](QWidget *w, int v) { static_cast<TuELED *>(w)->setActive(v & 1); }},
        {"TuEKnob", {120, 112}, [] { return new TuEKnob; }, [](QWidget *w, int v) { static_cast<TuEKnob *>(w)->setPosition(v % 100); }},
        {"TplSuperKnob", {24, 24}, [] { return new TplSuperKnob; }, [](QWidget *w, int v) { static_cast<TplSuperKnob *>(w)->setPosition(v % 360); }},
        {"TuESelector", {158, 153}, [] { auto *s = new TuESelector; s->setItems({"I=20", "0=80", "II=140"}); return s; },
         [](QWidget *w, int v) { static_cast<TuESelector *>(w)->setItemIndex(v % 3); }},
        {"TplA3nalogGauge", {190, 138}, [] { return new TplA3nalogGauge; },
         [](QWidget *w, int v) { static_cast<TplA3nalogGauge *>(w)->setPosition((v % 100) / 10.0); }},
        {"TplLed7Seg", {47, 76}, [] { return new TplLed7Seg; }, [](QWidget *w, int v) { static_cast<TplLed7Seg *>(w)->setValue(v % 10); }},
        {"TplProgressBar", {165, 320}, [] { return new TplProgressBar; }, [](QWidget *w, int v) { static_cast<TplProgressBar *>(w)->setPosition(v % 101); }},
        {"TcySimpleGauge", {24, 378}, [] { auto *g = new TcySimpleGauge; g->setPrecision(2); return g; },
         [](QWidget *w, int v) { static_cast<TcySimpleGauge *>(w)->setPosition(v % 101); }},
    };
    const int ticks = 1000; // ten seconds of 10 ms data ticks
    std::printf("%-16s %-9s %12s %12s %14s %14s\n", "widget", "size", "paints same", "us/tick same", "paints change",
                "us/tick change");
    for (const Row &row : rows) {
        std::unique_ptr<QWidget> w(row.make());
        w->resize(row.size);
        w->show();
        QCoreApplication::processEvents();
        row.set(w.get(), 1);
        QCoreApplication::processEvents();
        const Result same = run(w.get(), [&](int) { row.set(w.get(), 1); }, ticks);
        const Result change = run(w.get(), [&](int i) { row.set(w.get(), i + 2); }, ticks);
        std::printf("%-16s %4dx%-4d %12d %12.2f %14d %14.2f\n", row.name, row.size.width(), row.size.height(), same.paints,
                    same.usPerTick, change.paints, change.usPerTick);
    }
    return 0;
}
