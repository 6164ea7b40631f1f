// The Omron request cycle (write digital inputs, read digital outputs, write analog inputs,
// read analog outputs, one request a tick) on loopback against our FINS responder: the
// exchange's own steps on ClienteUDP (send the phase's request, wait up to 10 ms for its
// reply, take what else has arrived), side by side with a plain blocking UDP socket sending
// the same datagrams and reading each reply (the floor a client can reach), and Qt's
// QUdpSocket doing the same, as the client was built on before; interleaved in an order drawn
// at random each round. Prints medians, percentiles, the thread's processor time per tick
// and the ratios to the plain socket.
//
//   bench_fins [seed]            the table
//   bench_fins --only N [ticks]  client N alone (0 ours, 1 plain, 2 Qt, 3 ours as the tick),
//                                its ticks between
//                                two marker calls write(-1, "bench-begin"/"bench-end"), so
//                                that `strace -f` can count the system calls of one client
#include "../tests/peers/fins_responder/finsresponderprocess.h"
#include "clienteudp.h"
#include "fins.h"
#include "imaxees.h"
#include "intercalado.h"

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
    bool open(uint16_t port)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        timeval t{0, Fins::EsperaRespostaMs * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0;
    }
    bool request(ImaxeES &io, const QByteArray &d)
    {
        uint8_t r[Fins::MaxResposta];
        if (::send(fd, d.constData(), size_t(d.size()), 0) != d.size())
            return false;
        const ssize_t n = ::recv(fd, r, sizeof r, 0);
        if (n <= 0)
            return false;
        Fins::trataResposta(io, r, int(n));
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

void marca(const char *texto) { (void)!::write(-1, texto, std::strlen(texto)); }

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
    // Inputs that change every tick, as a running plant's do.
    auto entradas = [](ImaxeES &i, int n) {
        i.EntradasDixitais[1] = uint8_t(n);
        i.EntradasAnaloxicas[2] = uint8_t(n >> 2);
    };
    // Ours: the request and its reply; and as the exchange's tick has it, also looking for
    // late replies waiting behind the one waited for.
    auto noso = [&](int n, bool atrasadas) {
        entradas(io, n);
        try {
            ours.SendBuffer(io.IPPLC, uint16_t(io.PortoPLC), trama(io, n));
        } catch (const ErroClienteUDP &) {
            return false;
        }
        if (Fins::recibeResposta(io, ours, Fins::EsperaRespostaMs) <= 0)
            return false;
        while (atrasadas && Fins::recibeResposta(io, ours, 0) > 0) {
        }
        return true;
    };
    bench::Intercalado clientes;
    clientes.engade("ours (Fins on ClienteUDP)", [&](int n) { return noso(n, false); });
    clientes.engade("plain blocking socket", [&](int n) {
        entradas(ioPlain, n);
        return plain.request(ioPlain, trama(ioPlain, n));
    });
    clientes.engade("Qt QUdpSocket (the client before)", [&](int n) {
        entradas(ioQt, n);
        return qt.request(ioQt, trama(ioQt, n));
    });
    clientes.engade("ours, also taking late replies", [&](int n) { return noso(n, true); });

    if (argc > 2 && std::strcmp(argv[1], "--only") == 0) {
        const int cual = std::atoi(argv[2]);
        const int ticks = argc > 3 ? std::atoi(argv[3]) : 10000;
        bench::Intercalado so;
        so.engade(clientes[size_t(cual)].nome, clientes[size_t(cual)].tick);
        so.corre(0, 200, 1); // warm-up only
        marca("bench-begin");
        so.corre(1, ticks, 1);
        marca("bench-end");
        std::printf("%s: %d ticks, %d failed\n", so[0].nome.c_str(), ticks, so.fallos());
        return so.fallos() == 0 ? 0 : 1;
    }

    clientes.corre(20, 500, bench::semente(argc, argv));
    const bench::Cifras p = clientes[1].cifras();
    const double cpuPlain = clientes[1].cpuPorTickUs();
    std::printf("Omron request cycle (one request a tick, the four phases in turn) on loopback against the FINS\n"
                "responder, %s\n",
                clientes.descricion().c_str());
    std::printf("| %-34s | median us | p90 us | p99 us | max us | CPU us/tick | median / plain | CPU / plain |\n",
                "client");
    std::printf("|------------------------------------|-----------|--------|--------|--------|-------------|----------------|"
                "-------------|\n");
    for (size_t i = 0; i < clientes.size(); ++i) {
        const bench::Cifras c = clientes[i].cifras();
        std::printf("| %-34s | %9.1f | %6.1f | %6.1f | %6.0f | %11.2f | %14.2f | %11.2f |\n", clientes[i].nome.c_str(),
                    c.mediana, c.p90, c.p99, c.maximo, clientes[i].cpuPorTickUs(), c.mediana / p.mediana,
                    clientes[i].cpuPorTickUs() / cpuPlain);
    }
    const bench::Cifras o = clientes[0].cifras();
    std::printf("Goal: ours at most 1.05 x the plain socket (median): %s. Failed ticks: %d\n",
                o.mediana <= 1.05 * p.mediana ? "met" : "NOT met", clientes.fallos());
    return clientes.fallos() == 0 ? 0 : 1;
}
