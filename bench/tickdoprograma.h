#pragma once
// The exchange's tick as the launcher runs it: the program's exchange timer (a Qt timer, here
// every 2 ms instead of 50 so that a run takes seconds) calls the link's tick slot, which
// hands the exchange to the worker and returns; the event loop then waits until the worker's
// result has been applied to the image. The tick's time runs from the slot's call to that
// application; its processor time and system calls include the timer's wake-up, as the
// program's do.
#include "enlace.h"
#include "exchangetimer.h"

#include <QCoreApplication>

#include <chrono>

namespace bench {

class TickDoPrograma {
public:
    static constexpr int PeriodoMs = 2;

    explicit TickDoPrograma(EnlacePLC &enlace)
        : enlace_(enlace), temporizador_([this] { tickDoTemporizador(); }, PeriodoMs)
    {
        temporizador_.switchOn();
    }
    // Waits for the timer's next tick and for its result. A tick of the timer that comes while
    // the exchange still runs is skipped, as in the program (under load, now and then).
    void tick()
    {
        const int aplicados = enlace_.intercambiosAplicados();
        while (enlace_.intercambiosAplicados() == aplicados)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        fin_ = std::chrono::steady_clock::now();
    }
    // The last tick's time, in us.
    double us() const { return std::chrono::duration<double, std::micro>(fin_ - comezo_).count(); }

private:
    void tickDoTemporizador()
    {
        if (!enlace_.emCurso())
            comezo_ = std::chrono::steady_clock::now();
        enlace_.TiempoLecturaEscrituraTimer();
    }

    EnlacePLC &enlace_;
    QtExchangeTimer temporizador_;
    std::chrono::steady_clock::time_point comezo_{}, fin_{};
};

} // namespace bench
