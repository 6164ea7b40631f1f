#pragma once
// The exchange's tick as the launcher runs it: the program's exchange timer (a Qt timer, every
// `periodoMs()`) calls the link's tick slot, which hands the exchange to the worker and
// returns; the event loop then waits until the worker's result has been applied to the image. The tick's time runs from
// the slot's call to that application; its processor time and system calls include the
// timer's wake-up, as the program's do.
//
// Only the timer of the row being measured runs: a benchmark with several rows of this kind
// switches the others off, so that their ticks are not counted in its processor time (the
// program runs one link).
#include "enlace.h"
#include "exchangetimer.h"
#include "traballador.h"
#include "intercalado.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace bench {

// The timer's period, in ms: the program's 50 unless the environment's BENCH_PERIODO_MS says
// otherwise. A faster timer is no measure of the program: on this kind of machine waking
// from a longer sleep costs the process more processor time (a tick's CPU grows with the
// period), so the tables run the program's period, with fewer ticks a round.
inline int periodoMs()
{
    const char *p = std::getenv("BENCH_PERIODO_MS");
    const int ms = p ? std::atoi(p) : 0;
    return ms > 0 ? ms : 50;
}
// Ticks a round of a row paced by a timer, and ticks of its count of system calls.
constexpr int TicksPorRolda = 10, TicksContados = 100;

// A row driven by its own timer and the event loop.
class TickTemporizado {
public:
    TickTemporizado(const TickTemporizado &) = delete;
    TickTemporizado &operator=(const TickTemporizado &) = delete;
    virtual ~TickTemporizado()
    {
        if (activo_ == this)
            activo_ = nullptr;
    }

    // Waits for the timer's next tick and for its result. A tick of the timer that comes while
    // the exchange still runs is skipped, as in the program (under load, now and then).
    void tick()
    {
        activa();
        const long feitos = rematados();
        while (rematados() == feitos)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        fin_ = std::chrono::steady_clock::now();
    }
    // The last tick's time, in us.
    double us() const { return std::chrono::duration<double, std::micro>(fin_ - comezo_).count(); }

protected:
    TickTemporizado() : temporizador_([this] { tickDoTemporizador(); }, periodoMs()) {}

    virtual bool enCurso() const = 0;
    virtual void lanza() = 0;
    virtual long rematados() const = 0;
    // Ends the exchange in progress, when there is one (the row's timer is switched off).
    virtual void remata() = 0;

private:
    void activa()
    {
        if (activo_ == this)
            return;
        if (activo_) {
            activo_->temporizador_.switchOff();
            activo_->remata();
        }
        activo_ = this;
        temporizador_.switchOn();
    }
    void tickDoTemporizador()
    {
        if (!enCurso())
            comezo_ = std::chrono::steady_clock::now();
        lanza();
    }

    static inline TickTemporizado *activo_ = nullptr;
    QtExchangeTimer temporizador_;
    std::chrono::steady_clock::time_point comezo_{}, fin_{};
};

// The program's tick: the link's own slot and its result applied by the link.
class TickDoPrograma : public TickTemporizado {
public:
    explicit TickDoPrograma(EnlacePLC &enlace) : enlace_(enlace) {}

private:
    bool enCurso() const override { return enlace_.emCurso(); }
    void lanza() override { enlace_.TiempoLecturaEscrituraTimer(); }
    long rematados() const override { return enlace_.intercambiosAplicados(); }
    void remata() override { enlace_.agardaIntercambio(); }

    EnlacePLC &enlace_;
};

// The floor of the hand-over: the same path with an empty exchange. The timer's slot hands
// it to a worker of its own (one wake), which hands it back at once through the event loop
// (one wake the other way), and the result routine checks it has ended, as the link's does.
// What the program's tick costs above the plain client, less this, is the link's own work.
class ChaoDoTick : public TickTemporizado {
public:
    ChaoDoTick()
    {
        traballador_.ponIntercambio([] {},
                                    [this] {
                                        if (enCurso_ && traballador_.intercambioRematado()) {
                                            enCurso_ = false;
                                            ++rematados_;
                                        }
                                    });
    }

private:
    bool enCurso() const override { return enCurso_; }
    void lanza() override
    {
        if (enCurso_)
            return;
        enCurso_ = true;
        traballador_.lanzaIntercambio();
    }
    long rematados() const override { return rematados_; }
    void remata() override
    {
        if (!enCurso_)
            return;
        traballador_.agardaIntercambio();
        enCurso_ = false;
        ++rematados_;
    }

    Traballador traballador_;
    bool enCurso_ = false;
    long rematados_ = 0;
};

// A plain client paced as the program is: its tick run by the same timer, in the slot on the
// interface thread, without a worker. What the program's tick costs above this is the
// hand-over; the plain client's own row has no timer's wake-up in it at all.
class TickNoTemporizador : public TickTemporizado {
public:
    explicit TickNoTemporizador(std::function<bool()> tick) : tick_(std::move(tick)) {}
    bool ok() const { return ok_; }

private:
    bool enCurso() const override { return false; }
    void lanza() override
    {
        ok_ = tick_() && ok_;
        ++rematados_;
    }
    long rematados() const override { return rematados_; }
    void remata() override {}

    std::function<bool()> tick_;
    bool ok_ = true;
    long rematados_ = 0;
};

// Adds a row paced by its timer (the floor, a plain client in the slot), whose ticks end well
// when `ok` says so; returns its index.
inline size_t engadeTemporizado(Intercalado &filas, std::string nome, TickTemporizado &fila, std::function<bool()> ok)
{
    return filas.engade(
        std::move(nome),
        [&fila, ok = std::move(ok)](int) {
            fila.tick();
            return ok();
        },
        [&fila] { return fila.us(); }, TicksPorRolda);
}

} // namespace bench
