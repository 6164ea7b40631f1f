// The Omron request cycle (write digital inputs, read digital outputs, write analog inputs,
// read analog outputs, one request a tick) on loopback against our FINS responder: the
// exchange's own step exactly as the worker runs it (under a cancellation token, the phase's
// routine sends its request, one reply is waited for up to 10 ms, then the late replies
// already there are taken while any is due, at most 64), side by side with a plain C client
// on a blocking UDP socket sending the same datagrams and reading each reply (the floor a
// client can reach),
// and Qt's QUdpSocket doing the same, as the client was built on before (for the record);
// interleaved in an order drawn at random each round, with the tick as the program runs it
// (its timer's slot, the worker, the result applied from the event loop: tickdoprograma.h).
// Prints medians, percentiles, the processor time per tick, the ratios to the plain socket,
// and the system calls (strace) and heap allocations a tick.
//
//   bench_fins [seed]            the table
//   bench_fins --only N [ticks]  client N alone (0 ours, 1 plain, 2 Qt, 3 the program, 4 its floor, 5 plain in the timer's slot), its ticks between
//                                two marker calls write(-1, "bench-begin"/"bench-end"), so
//                                that `strace -f` can count the system calls of one client
#include "../tests/common/contaasignacions.h"
#include "../tests/peers/fins_responder/finsresponderprocess.h"
#include "cancelacion.h"
#include "clienteudp.h"
#include "fins.h"
#include "imaxees.h"
#include "intercalado.h"
#include "tickdoprograma.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

const QString Local = QStringLiteral("127.0.0.1");

// The datagram of phase `fase` of the cycle, built by the link's own routines.
QByteArray trama(const ImaxeES &io, int fase)
{
    switch (fase % 4) {
    case 0: return Fins::tramaEscribeEntradasDixitais(io);
    case 1: return Fins::tramaLeeSaidasDixitais(io);
    case 2: return Fins::tramaEscribeEntradasAnaloxicas(io);
    default: return Fins::tramaLeeSaidasAnaloxicas(io);
    }
}

// A plain blocking UDP socket connected to the responder, each receive bounded by the
// exchange's 10 ms.
struct Plain {
    int fd = -1;
    ~Plain()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool open(uint16_t port) { return (fd = bench::socketLoopback(SOCK_DGRAM, port, Fins::EsperaRespostaMs)) >= 0; }
    // The phase's datagram, built on the stack as a C client would.
    static size_t datagrama(const ImaxeES &io, int fase, uint8_t *d)
    {
        static const uint8_t cab[9] = {0x80, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
        const bool escribe = fase % 2 == 0;
        const int enderezo = fase == 0 ? io.DirEntradas : fase == 1 ? io.DirSaidas : fase == 2 ? io.DirEntradasAna : io.DirSaidasAna;
        std::memcpy(d, cab, 9);
        size_t n = 9;
        d[n++] = uint8_t(0x0A + fase);
        d[n++] = 0x01;
        d[n++] = escribe ? 0x02 : 0x01;
        d[n++] = escribe ? Fins::AreaW : Fins::AreaCIO;
        d[n++] = uint8_t(enderezo / 256);
        d[n++] = uint8_t(enderezo % 256);
        d[n++] = 0x00;
        d[n++] = 0x00;
        d[n++] = fase == 0 ? 0x02 : fase == 2 ? 0x03 : uint8_t(io.NumSaidas);
        if (fase == 0) {
            const uint8_t v[4] = {io.EntradasDixitais[2], io.EntradasDixitais[1], 0x00, io.EntradasDixitais[3]};
            std::memcpy(d + n, v, 4);
            n += 4;
        } else if (fase == 2) {
            std::memcpy(d + n, io.EntradasAnaloxicas.data(), 6);
            n += 6;
        }
        return n;
    }
    bool request(ImaxeES &io, int fase)
    {
        uint8_t r[Fins::MaxResposta], d[32];
        const size_t n = datagrama(io, fase % 4, d);
        if (::send(fd, d, n, 0) != ssize_t(n))
            return false;
        const ssize_t got = ::recv(fd, r, sizeof r, 0);
        if (got <= 0)
            return false;
        Fins::trataResposta(io, r, int(got));
        return true;
    }
};

// Qt's UDP socket, used as the client used it: a datagram to an explicit destination, a
// bounded wait for the reply, then a look for anything else waiting.
struct ConQt {
    QUdpSocket s;
    uint16_t port = 0;
    bool open(uint16_t p)
    {
        port = p;
        return s.bind(QHostAddress(QHostAddress::LocalHost), 0);
    }
    bool request(ImaxeES &io, const QByteArray &d)
    {
        uint8_t r[Fins::MaxResposta];
        if (s.writeDatagram(d, QHostAddress(QHostAddress::LocalHost), port) != d.size())
            return false;
        if (!s.hasPendingDatagrams() && !s.waitForReadyRead(Fins::EsperaRespostaMs))
            return false;
        const qint64 n = s.readDatagram(reinterpret_cast<char *>(r), sizeof r);
        if (n <= 0)
            return false;
        Fins::trataResposta(io, r, int(n));
        while (s.hasPendingDatagrams())
            s.readDatagram(reinterpret_cast<char *>(r), sizeof r);
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FinsResponderProcess peer;
    QString why;
    if (!peer.start(&why)) {
        std::fprintf(stderr, "bench_fins: FINS responder: %s\n", qPrintable(why));
        return 1;
    }
    ImaxeES io, ioPlain, ioQt;
    for (ImaxeES *i : {&io, &ioPlain, &ioQt}) {
        i->DriverPLC = drvOmron;
        i->IPPLC = Local;
        i->PortoPLC = peer.port();
        i->DirEntradas = 100;
        i->DirSaidas = 200;
        i->DirEntradasAna = 300;
        i->DirSaidasAna = 400;
        i->NumSaidas = 2;
    }

    ClienteUDP ours;
    Plain plain;
    ConQt qt;
    if (!plain.open(peer.port()) || !qt.open(peer.port())) {
        std::fprintf(stderr, "bench_fins: a client could not open its socket\n");
        return 1;
    }
    // The plain client sends the link's own datagrams.
    for (int fase = 0; fase < 4; ++fase) {
        uint8_t d[32];
        const size_t n = Plain::datagrama(io, fase, d);
        if (QByteArray(reinterpret_cast<const char *>(d), int(n)) != trama(io, fase)) {
            std::fprintf(stderr, "bench_fins: the plain client's datagram of phase %d is not the link's\n", fase);
            return 1;
        }
    }
    // Inputs that change every tick, as a running plant's do.
    auto entradas = [](ImaxeES &i, int n) {
        i.EntradasDixitais[1] = uint8_t(n);
        i.EntradasAnaloxicas[2] = uint8_t(n >> 2);
    };
    // Ours: the exchange's Omron step (enlace.cpp), inside the exchange's token.
    Cancelacion peche;
    constexpr int MaxRespostasAtrasadas = 64;
    auto noso = [&](int n) {
        entradas(io, n);
        const Cancelacion::Ambito ambito(peche);
        try {
            switch (n % 4) {
            case 0: Fins::OmronEscribeEntradasDixitais(io, ours); break;
            case 1: Fins::OmronLeeSaidasDixitais(io, ours); break;
            case 2: Fins::OmronEscribeEntradasAnaloxicas(io, ours); break;
            default: Fins::OmronLeeSaidasAnaloxicas(io, ours); break;
            }
        } catch (const ErroClienteUDP &) {
            return false;
        }
        int fin = -1;
        if (Fins::recibeResposta(io, ours, Fins::EsperaRespostaMs, &fin) <= 0 || fin != 0)
            return false;
        for (int i = 0; i < MaxRespostasAtrasadas && ours.respostasDebidas() > 0; ++i)
            if (Fins::recibeResposta(io, ours, 0, &fin) <= 0)
                break;
        return true;
    };
    bench::Intercalado clientes;
    clientes.engade("ours (Fins on ClienteUDP), the tick", noso);
    clientes.engade("plain C, blocking socket", [&](int n) {
        entradas(ioPlain, n);
        return plain.request(ioPlain, n);
    });
    clientes.engade("Qt QUdpSocket (record)", [&](int n) {
        entradas(ioQt, n);
        return qt.request(ioQt, trama(ioQt, n));
    });

    // The program's own link, connected with the dialog's steps (the probe and its answer).
    ImaxeES ioEnlace = io;
    VarVpuD vpu;
    EnlacePLC enlace(ioEnlace, vpu);
    bool informado = false;
    enlace.ponInforme([&](const QString &) { informado = true; });
    if (!enlace.enviaSondaOmron(Local, peer.port()) || enlace.recibeOmron(1000).isEmpty()) {
        std::fprintf(stderr, "bench_fins: the link could not connect\n");
        return 1;
    }
    bench::TickDoPrograma programa(enlace);
    clientes.engade(
        "the program's tick (timer, worker, loop)",
        [&](int n) {
            entradas(ioEnlace, n);
            programa.tick();
            return !informado;
        },
        [&] { return programa.us(); }, bench::TicksPorRolda);
    bench::ChaoDoTick chao;
    bench::engadeTemporizado(clientes, "floor: an empty exchange, the same path", chao, [] { return true; });
    int pasoNoTemporizador = 0;
    bench::TickNoTemporizador plainNoTemporizador([&] {
        entradas(ioPlain, ++pasoNoTemporizador);
        return plain.request(ioPlain, pasoNoTemporizador);
    });
    bench::engadeTemporizado(clientes, "plain C in the program's timer slot", plainNoTemporizador,
                             [&] { return plainNoTemporizador.ok(); });
    bench::asignacionsFeitas = [] { return contaasignacions::asignacions.load(); };
    contaasignacions::contando = true;

    int estado = 0;
    if (bench::soConMarcas(clientes, argc, argv, estado))
        return estado;

    clientes.corre(100, 100, bench::semente(argc, argv));
    const bench::Cifras p = clientes[1].cifras();
    const double cpuPlain = clientes[1].cpuPorTickUs();
    std::printf("Omron request cycle (one request a tick, the four phases in turn) on loopback against the FINS\n"
                "responder, %s\n",
                clientes.descricion().c_str());
    std::printf("| %-40s | median us | p90 us | p99 us | max us | CPU us/tick | median / plain | CPU / plain | round by round: median, CPU | calls/tick | allocs/tick |\n",
                "client");
    std::printf("|------------------------------------------|-----------|--------|--------|--------|-------------|----------------|"
                "-------------|-----------------------------|------------|-------------|\n");
    for (size_t i = 0; i < clientes.size(); ++i) {
        const bench::Cifras c = clientes[i].cifras();
        const bench::Razon rr = bench::razonPorRolda(clientes[i], clientes[1]);
        std::printf("| %-40s | %9.1f | %6.1f | %6.1f | %6.0f | %11.2f | %14.2f | %11.2f | %13.2f, %13.2f | %10.2f | %11.2f |\n",
                    clientes[i].nome.c_str(), c.mediana, c.p90, c.p99, c.maximo, clientes[i].cpuPorTickUs(),
                    c.mediana / p.mediana, clientes[i].cpuPorTickUs() / cpuPlain, rr.mediana, rr.cpu,
                    bench::chamadasPorTick(i, clientes[i].porRolda > 0 ? bench::TicksContados : 500), clientes[i].asignacionsPorTick());
    }
    const bench::Razon rr = bench::razonPorRolda(clientes[0], clientes[1]);
    bench::explicaRazon();
    const bench::Razon rp = bench::razonPorRolda(clientes[3], clientes[1]), rc = bench::razonPorRolda(clientes[4], clientes[1]);
    const bench::Razon rt = bench::razonPorRolda(clientes[3], clientes[5]);
    std::printf("The program's tick: %.2f x the plain client in CPU; the floor of the hand-over alone %.2f x the plain client; "
                "the program's tick / the plain client in the timer's slot: %.2f x\n",
                rp.cpu, rc.cpu, rt.cpu);
    std::printf("Goal: ours at most 1.05 x the plain C client (round by round, median and CPU): %s. Failed ticks: %d\n",
                rr.mediana <= 1.05 && rr.cpu <= 1.05 ? "met" : "NOT met", clientes.fallos());
    return clientes.fallos() == 0 ? 0 : 1;
}
