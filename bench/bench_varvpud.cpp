// The VisualPLC side of one exchange tick: the eleven accesses over ten names that the tick
// makes (two output bytes, three input bytes, one output word read twice, three input
// words), against the emulator stand-in's shared memory and a variable file of the size
// of a school project. Goal: under 20 us a tick.
#include "../tests/common/emuladorvpu.h"
#include "imaxees.h"
#include "varvpud.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Reloxo = std::chrono::steady_clock;

// The variables of a small project: 128 input and output bytes, 64 input and output
// words, 256 marks, two timers' arrays and an array of recipe words.
QByteArray ficheiroDeProxecto(bool conPalabrasDeEntrada)
{
    qboxtest::VarGlobVpu f;
    f.bloque("Principal", 12).bloque("Receitas", 4);
    for (int i = 0; i < 128; ++i)
        f.escalar("I" + QByteArray::number(i), 1);
    for (int i = 0; i < 128; ++i)
        f.escalar("Q" + QByteArray::number(i), 1);
    if (conPalabrasDeEntrada)
        for (int i = 0; i < 64; ++i)
            f.escalar("IW" + QByteArray::number(i), 2);
    for (int i = 0; i < 64; ++i)
        f.escalar("QW" + QByteArray::number(i), 2);
    for (int i = 0; i < 256; ++i)
        f.escalar("M" + QByteArray::number(i), 1);
    f.matriz("TEMPOS", 4, 0, 0, 31).matriz("CONTADORES", 20, 0, 0, 31).matriz("RECEITA", 20, 0, 1, 100);
    return f.bytes();
}

// One tick's accesses, the names built as the exchange builds them.
void tick(VarVpuD &vpu, ImaxeES &io)
{
    const VarVpuD::Lote lote(vpu); // as the exchange opens it
    io.SaidasDixitais[1] = vpu.VpuLeeByte(QStringLiteral("Q") + QString::number(io.DirSaidas));
    io.SaidasDixitais[2] = vpu.VpuLeeByte(QStringLiteral("Q") + QString::number(io.DirSaidas + 1));
    for (int k = 0; k < 3; ++k)
        vpu.VpuEscribeByte(QStringLiteral("I") + QString::number(io.DirEntradas + k), io.EntradasDixitais[1 + k]);
    io.SaidasAnaloxicas[1] = uint8_t(vpu.VpuLeeWord(QStringLiteral("QW") + QString::number(io.DirSaidasAna)) >> 8);
    io.SaidasAnaloxicas[2] = uint8_t(vpu.VpuLeeWord(QStringLiteral("QW") + QString::number(io.DirSaidasAna)) & 0xff);
    for (int k = 0; k < 3; ++k)
        vpu.VpuEscribeWord(QStringLiteral("IW") + QString::number(io.DirEntradasAna + k),
                           uint16_t(io.EntradasAnaloxicas[1 + 2 * k] * 256 + io.EntradasAnaloxicas[2 + 2 * k]));
}

struct Resultado {
    double media, mediana, p99, maximo;
};

template <typename Antes>
Resultado mide(VarVpuD &vpu, ImaxeES &io, int ticks, Antes antes)
{
    std::vector<double> us;
    us.reserve(std::size_t(ticks));
    for (int t = 0; t < ticks; ++t) {
        antes(t);
        io.EntradasDixitais[1] = uint8_t(t);
        io.EntradasAnaloxicas[1] = uint8_t(t >> 8);
        const auto t0 = Reloxo::now();
        tick(vpu, io);
        const auto t1 = Reloxo::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    double suma = 0;
    for (double v : us)
        suma += v;
    std::sort(us.begin(), us.end());
    return {suma / double(us.size()), us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], us.back()};
}

void fila(const char *caso, int ticks, const Resultado &r)
{
    std::printf("| %-47s | %7d | %8.2f | %8.2f | %8.2f | %8.2f | %-4s |\n", caso, ticks, r.media, r.mediana, r.p99,
                r.maximo, r.p99 < 20.0 ? "yes" : "no");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qboxtest::EmuladorVpu emu;
    if (!emu.creaMemoria()) {
        std::fprintf(stderr, "cannot create the stand-in's shared memory\n");
        return 1;
    }
    emu.rexistra();
    emu.escribeVarGlob(ficheiroDeProxecto(true));

    VarVpuD::Opcions op;
    op.memoria = emu.nomeMemoria();
    op.cartafolActual = emu.cartafolActual();
    VarVpuD vpu(op);
    vpu.inicia();
    if (!vpu.VpuInstalado() || vpu.VpuNomes().size() < 2) {
        std::fprintf(stderr, "the link did not find the stand-in\n");
        return 1;
    }

    ImaxeES io;
    io.DirSaidas = 4;
    io.DirEntradas = 8;
    io.DirSaidasAna = 2;
    io.DirEntradasAna = 10;

    std::printf("VisualPLC exchange tick: 11 accesses over 10 names, %lld names in the table\n\n",
                static_cast<long long>(vpu.VpuNomes().size()));
    std::printf("| %-47s | %7s | %8s | %8s | %8s | %8s | %-4s |\n", "case", "ticks", "mean us", "median", "p99",
                "max", "<20");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", "-------------------------------------------------", "---------",
                "----------", "----------", "----------", "----------", "------");

    // Resolved names: each access scans at most ten cache entries.
    tick(vpu, io);
    fila("names in the cache (every tick after the first)", 200000, mide(vpu, io, 200000, [](int) {}));

    // The first tick after every load: ten searches of the whole table.
    fila("first tick after a load (cache empty)", 2000, mide(vpu, io, 2000, [&](int) {
             emu.escribeVarGlob(ficheiroDeProxecto(true));
             vpu.VpuCargaVarGlob();
         }));

    // The reload flag set before each tick: the tick reads the file again.
    fila("reload flag set before the tick (file read)", 2000, mide(vpu, io, 2000, [&](int) { emu.ponRecarga(); }));

    // A project without input words: three names missing, searched every tick.
    emu.escribeVarGlob(ficheiroDeProxecto(false));
    emu.ponRecarga();
    tick(vpu, io);
    fila("three names missing (searched every tick)", 50000, mide(vpu, io, 50000, [](int) {}));

    std::printf("\nGoal: one tick's accesses under 20 us (p99).\n");
    return 0;
}
