// The VisualPLC emulator cutting its memory down and growing it again in a loop, flat out,
// while the launcher's link exchanges with it as fast as it can: no access ever faults (a
// byte past the end of a shrunk memory would end the program), and the link tells a loss
// that lasts and goes on by itself once the memory is back. Half a minute of it: the moment
// between looking at the memory's size and touching its bytes is short.
#include "qboxtest.h"

#include "emuladorvpu.h"
#include "enlace.h"
#include "varvpud.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using qboxtest::EmuladorVpu;
using qboxtest::VarGlobVpu;

namespace {
// The exchange's variables past the first pages (a memory cut to one byte keeps its first
// page), and where two of them sit.
constexpr int kReserva = 8192;
QByteArray ficheiroDaTroca()
{
    return VarGlobVpu().escalar("RESERVA", kReserva).daTroca().bytes();
}
constexpr std::size_t kI0 = 1 + kReserva, kQ0 = 4 + kReserva;
constexpr uint8_t kValorQ0 = 0x5a;
constexpr auto kDuracion = std::chrono::seconds(30);
const QString kPerda = QStringLiteral("El PLC en VisualPLC no responde: se ha perdido la comunicación.");
} // namespace

class tst_varvpud_encolle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shrinkAndGrowLoop()
    {
#ifdef Q_OS_WIN
        QSKIP("a Windows mapping keeps its size");
#endif
        EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(ficheiroDaTroca());
        VarVpuD vpu(emu.opcions());
        vpu.inicia();
        QVERIFY(vpu.mapeada());
        ImaxeES io;
        EnlacePLC link(io, vpu);
        QStringList informes, cambios;
        link.ponInforme([&informes](const QString &t) { informes << t; });
        link.ponCambioInforme([&cambios](const QString &t) { cambios << t; });
        // The link's clock moves one exchange period a tick, however fast the ticks come.
        auto reloxo = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
        link.ponFonteTempo([&reloxo] { return reloxo; });
        const auto tick = [&] {
            link.tickCompleto();
            reloxo += std::chrono::milliseconds(50);
        };
        io.DriverPLC = drvVisualPLC;
        io.DirEntradas = io.DirSaidas = io.DirEntradasAna = io.DirSaidasAna = 0;
        io.UsaAnaloxicas = true;
        emu.escribe8(kQ0, kValorQ0);
        tick();
        QCOMPARE(io.SaidasDixitais[1], kValorQ0);

        // The emulator: cut to one byte (the reload flag), grown back whole, Q0 set again.
        std::atomic<bool> fin{false};
        std::atomic<long> ciclos{0};
        std::atomic<bool> fallou{false};
        std::thread emulador([&] {
            while (!fin.load()) {
                if (!emu.redimensionaMemoria(1) || !emu.redimensionaMemoria(VarVpuD::kTamanoMemoria)) {
                    fallou = true;
                    return;
                }
                emu.escribe8(kQ0, kValorQ0);
                ++ciclos;
            }
        });
        // Each tick reads Q0 whole or not at all (a lost link reads 0). A loss is told only
        // once it has lasted 3 s without a good tick: never in a run of ticks shorter than that.
        long ticks = 0, ticksSen = 0, tramos = 0, lidoOutro = 0, seguidos = 0, maisLongo = 0;
        bool sen = false;
        const auto ata = std::chrono::steady_clock::now() + kDuracion;
        while (std::chrono::steady_clock::now() < ata) {
            tick();
            ++ticks;
            const uint8_t q0 = io.SaidasDixitais[1];
            if (q0 != 0 && q0 != kValorQ0)
                ++lidoOutro;
            const bool agora = !vpu.mapeada();
            tramos += agora && !sen ? 1 : 0;
            ticksSen += agora ? 1 : 0;
            seguidos = q0 == kValorQ0 ? 0 : seguidos + 1;
            maisLongo = std::max(maisLongo, seguidos);
            sen = agora;
        }
        fin = true;
        emulador.join();
        QVERIFY(!fallou);
        qInfo("%ld ticks, %ld cycles of the emulator, %ld ticks without the memory in %ld runs, %lld reports", ticks,
              ciclos.load(), ticksSen, tramos, static_cast<long long>(informes.size()));
        QCOMPARE(lidoOutro, 0L);
        QVERIFY2(tramos > 0, "the loop never took the memory from the link");
        QCOMPARE(informes.count(kPerda), informes.size());
        if (maisLongo < EnlacePLC::LimiteSilencioMs / 50)
            QCOMPARE(informes.size(), 0);

        // The emulator is done, its memory whole: the link goes on, both ways, and any box
        // of the loop closes by itself; a loss of 4 s is told once, and once more the link
        // comes back by itself and its box closes.
        const auto contados = informes.size();
        emu.escribe8(kQ0, 0x33);
        io.EntradasDixitais[1] = 0x44;
        for (int t = 0; t < 3; ++t)
            tick();
        QCOMPARE(int(io.SaidasDixitais[1]), 0x33);
        QCOMPARE(int(emu.le8(kI0)), 0x44);
        QCOMPARE(informes.size(), contados);
        const auto fechados = cambios.count(QString());
        QCOMPARE(fechados, contados);
        QVERIFY(emu.redimensionaMemoria(1));
        for (int t = 0; t < 80; ++t)
            tick();
        QCOMPARE(informes.size(), contados + 1);
        QVERIFY(emu.redimensionaMemoria(VarVpuD::kTamanoMemoria));
        emu.escribe8(kQ0, 0x66);
        for (int t = 0; t < 3; ++t)
            tick();
        QCOMPARE(int(io.SaidasDixitais[1]), 0x66);
        QCOMPARE(informes.size(), contados + 1);
        QCOMPARE(cambios.count(QString()), fechados + 1);
    }
};

QBOX_TEST(tst_varvpud_encolle)
#include "tst_varvpud_encolle.moc"
