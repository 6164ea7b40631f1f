// Processor time and memory of a connected conveyor window with its box support worker
// running: the real timers (100 ms data tick, 100 ms drawing and lift, 50 ms exchange) and
// the worker's passes (5 ms pause) against the libmodbus test server as a Codesys ControlWin
// PLC on loopback, for 10 s of wall time per scenario.
#include "plccodesys.h"
#include "proceso.h"
#include "link/ficheiroini.h"
#include "models/cintas.h"
#include "widgets/aparencia.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using proceso::cpuSeconds;
using proceso::procKiB;
using proceso::runFor;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(fonteDoPrograma());
    QTemporaryDir dir;
    FicheiroIni::ponRuta(dir.path() + QStringLiteral("/quarnelbox.ini"));

    PlcCodesys plc;
    if (!plc.arranca("bench_cintas"))
        return 1;
    ImaxeES &io = plc.io;
    int &exchangeTicks = plc.exchangeTicks;
    constexpr int IB = 4, QB = 2, PeriodMs = 10000;
    auto plcOutputs = [&](uint8_t byte) { plc.ponSaidas(QB, byte); };
    const long rssBefore = procKiB("VmRSS:");

    std::printf("Conveyor window connected to the Modbus test server as a Codesys PLC, worker running, "
                "real timers, %d s each\n",
                PeriodMs / 1000);
    std::printf("| %-38s | cpu s | %% of one core | RSS MiB | data ticks | exchange ticks | worker passes |\n",
                "scenario");
    std::printf("|----------------------------------------|-------|---------------|---------|------------|"
                "----------------|---------------|\n");

    Tfrm_cintas w(nullptr, io);
    w.show();
    w.FormShow();
    for (int i = 1; i <= w.definicion().lidas.size(); ++i)
        w.Cmb_E(i)->setCurrentIndex(i - 1);
    for (int i = 1; i <= w.definicion().producidas.size(); ++i)
        w.Cmb_S(i)->setCurrentIndex(i - 1);
    w.SpinIB->setValue(IB);
    w.SpinQB->setValue(QB);
    int dataTicks = 0;
    QObject::connect(w.TimerDatos, &TTimer::timeout, [&] { ++dataTicks; });
    w.MnuConectarClick();
    if (!w.hilo()) {
        std::fprintf(stderr, "bench_cintas: the window did not connect\n");
        return 1;
    }
    auto passes = [] {
        PlantaCintas &p = Tfrm_cintas::planta();
        std::lock_guard<std::mutex> l(p.mutex);
        return p.pasadas;
    };

    auto scenario = [&](const char *name) {
        dataTicks = 0;
        exchangeTicks = 0;
        const uint64_t p0 = passes();
        const double c0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        runFor(PeriodMs);
        const double cpu = cpuSeconds() - c0;
        const double wall = double(t.elapsed()) / 1000.0;
        std::printf("| %-38s | %5.2f | %13.2f | %7.1f | %10d | %14d | %13llu |\n", name, cpu, 100.0 * cpu / wall,
                    double(procKiB("VmRSS:")) / 1024.0, dataTicks, exchangeTicks,
                    static_cast<unsigned long long>(passes() - p0));
    };

    plcOutputs(0);
    runFor(500); // settle
    scenario("connected, belts and lift standing");
    // C1+, C2+, C3+ and D+: both boxes travel, fall off the end and come back, over and over.
    plcOutputs(0x01 | 0x04 | 0x10 | 0x40);
    runFor(300);
    scenario("connected, every belt running forward");
    w.MnuDesconectarClick();
    scenario("disconnected, window open");

    std::printf("RSS before the window: %.1f MiB; peak of the run: %.1f MiB; box 1 at %d,%d\n",
                double(rssBefore) / 1024.0, double(procKiB("VmHWM:")) / 1024.0, w.Caja1->x(), w.Caja1->y());
    return 0;
}
