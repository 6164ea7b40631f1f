// Processor time and memory of a connected cart window in steady state: the real timers
// (10 ms data tick, 100 ms motion, 50 ms exchange) against the libmodbus test server as a
// Codesys ControlWin PLC on loopback, for 10 s of wall time per scenario.
#include "plccodesys.h"
#include "proceso.h"
#include "link/ficheiroini.h"
#include "models/vagoneta.h"
#include "widgets/aparencia.h"
#include "widgets/knobs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSpinBox>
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
    if (!plc.arranca("bench_vagoneta"))
        return 1;
    ImaxeES &io = plc.io;
    int &exchangeTicks = plc.exchangeTicks;
    constexpr int IB = 4, QB = 2, PeriodMs = 10000;
    auto plcOutputs = [&](uint8_t byte) { plc.ponSaidas(QB, byte); };
    const long rssBefore = procKiB("VmRSS:");

    std::printf("Cart window connected to the Modbus test server as a Codesys PLC, real timers, %d s each\n",
                PeriodMs / 1000);
    std::printf("| %-34s | cpu s | %% of one core | RSS MiB | data ticks | exchange ticks | cart moves |\n",
                "scenario");
    std::printf("|------------------------------------|-------|---------------|---------|------------|----------------|------------|\n");

    Tfrm_vagoneta w(nullptr, io);
    w.show();
    for (int i = 1; i <= 2; ++i)
        w.Cmb_E(i)->setCurrentIndex(i - 1);
    for (int i = 1; i <= 7; ++i)
        w.Cmb_S(i)->setCurrentIndex(i - 1);
    w.SpinIB->setValue(IB);
    w.SpinQB->setValue(QB);
    int dataTicks = 0, moves = 0;
    QObject::connect(w.TimerDatos, &TTimer::timeout, [&] { ++dataTicks; });
    QObject::connect(w.Timer_MoverCarroDerecha, &TTimer::timeout, [&] { ++moves; });
    QObject::connect(w.Timer_MoverCarroIzquierda, &TTimer::timeout, [&] { ++moves; });
    w.MnuConectarClick();

    // The PLC program of the run: right until P4, left until P1. It looks at the inputs the
    // exchange wrote to the server through the window's own image, and sends a new output
    // byte only when the direction changes (twice in about 10 s), so it costs next to nothing.
    uint8_t direction = 0;
    QTimer program;
    program.setInterval(50);
    QObject::connect(&program, &QTimer::timeout, [&] {
        const uint8_t in = io.EntradasCodesys[IB ^ 1];
        uint8_t next = direction;
        if (direction == 0x01 && (in & 0x40))
            next = 0x02; // P4: back
        else if (direction == 0x02 && (in & 0x08))
            next = 0x01; // P1: forth
        if (next != direction) {
            direction = next;
            plcOutputs(direction);
        }
    });

    auto scenario = [&](const char *name) {
        dataTicks = moves = 0;
        exchangeTicks = 0;
        const double c0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        runFor(PeriodMs);
        const double cpu = cpuSeconds() - c0;
        const double wall = double(t.elapsed()) / 1000.0;
        std::printf("| %-34s | %5.2f | %13.2f | %7.1f | %10d | %14d | %10d |\n", name, cpu, 100.0 * cpu / wall,
                    double(procKiB("VmRSS:")) / 1024.0, dataTicks, exchangeTicks, moves);
    };

    plcOutputs(0);
    runFor(500); // settle
    scenario("connected, cart standing at P1");
    direction = 0x01;
    plcOutputs(direction);
    program.start();
    scenario("connected, cart shuttling P1-P4");
    program.stop();
    w.MnuDesconectarClick();
    scenario("disconnected, window open");

    std::printf("RSS before the window: %.1f MiB; peak of the run: %.1f MiB; cart at left %d\n",
                double(rssBefore) / 1024.0, double(procKiB("VmHWM:")) / 1024.0, w.Rueda1->x());
    return 0;
}
