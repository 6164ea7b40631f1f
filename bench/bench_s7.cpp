// One S7 exchange tick of the S7-1200/1500 family (read outputs, write inputs, read analog
// outputs, write analog inputs) on loopback against node-snap7's server: our layer making
// exactly the calls the exchange's tick makes on the worker (the same four calls, arguments
// and order, under a cancellation token as the exchange runs them), and a plain C client on
// a blocking socket sending the same frames on the same server (one send, and one receive
// of the reply while it comes whole: the floor a client can reach), once waiting without a
// bound and once with each receive bounded (SO_RCVTIMEO) as the exchange's waits must be,
// interleaved in an order
// drawn at random each round, and the tick as the program runs it (its timer's slot, the
// worker, the result applied from the event loop: tickdoprograma.h); then node-snap7's own client for the record (it sleeps 1 ms
// in its wait loop, so it is no measure). Prints medians, percentiles, the thread's
// processor time per tick and the ratios ours / plain socket.
//
//   bench_s7 [seed]            the table
//   bench_s7 --only N [ticks]  client N alone (0 ours, 1 plain, 3 the program's tick, 4 its floor, 5 plain in the timer's slot), its ticks between two marker
//                              calls write(-1, "bench-begin"/"bench-end"), so that
//                              `strace -f` can count the system calls of one client
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../tests/common/contaasignacions.h"
#include "link/cancelacion.h"
#include "link/enlace.h"
#include "link/imaxees.h"
#include "link/nodave.h"
#include "tests/peers/s7_server/s7peer.h"
#include "intercalado.h"
#include "tickdoprograma.h"

namespace {

constexpr int roldas = 100, porRolda = 30, ticks = roldas * porRolda;
// A typical trainer window: two digital bytes each way, one analog output word and two
// analog input words.
constexpr int numSaidas = 2, numEntradas = 2, numEntradasAna = 4, numSaidasAna = 2;
constexpr int dirSaidas = 0, dirEntradas = 0, dirSaidasAna = 64, dirEntradasAna = 64;

struct Stats {
    double median = 0, p90 = 0, p99 = 0;
};

// The plain client: a blocking socket, the layer's own frames built into one kept buffer, each
// reply taken in one receive while it comes whole (its TPKT header says how long it is).
struct PlainClient {
    int fd = -1;
    uint16_t ref = 0;
    std::vector<uint8_t> tx;
    uint8_t rx[2048];
    ~PlainClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool send(const std::vector<uint8_t> &f) { return ::send(fd, f.data(), f.size(), MSG_NOSIGNAL) == ssize_t(f.size()); }
    bool reply()
    {
        size_t got = 0, total = 0;
        while (total == 0 || got < total) {
            const ssize_t r = ::recv(fd, rx + got, sizeof rx - got, 0);
            if (r <= 0)
                return false;
            got += size_t(r);
            if (total == 0 && got >= 4 && (total = daveWire::tpktLength(rx)) < 4)
                return false;
        }
        return got == total;
    }
    bool request(const std::vector<uint8_t> &f) { return send(f) && reply(); }
    bool read(int area, int start, int len)
    {
        daveWire::readRequest(tx, ++ref, area, 0, start, len);
        return request(tx);
    }
    bool write(int area, int start, int len, const uint8_t *data)
    {
        daveWire::writeRequest(tx, ++ref, area, 0, start, len, data);
        return request(tx);
    }
    // esperaMs above 0: each receive bounded by it (SO_RCVTIMEO), as the exchange's waits are.
    bool open(int port, int esperaMs = 0)
    {
        fd = bench::socketLoopback(SOCK_STREAM, uint16_t(port), esperaMs);
        return fd >= 0 && request(daveWire::connectRequest(daveWire::daveTsapsFor(0, 0, 0)))
               && request(daveWire::setupRequest(++ref, daveWire::requestedPDU));
    }
};

// Our layer on its own connection, as the exchange uses it.
struct OurClient {
    int h = 0;
    daveInterface *di = nullptr;
    daveConnection *dc = nullptr;
    ImaxeES im;
    ~OurClient()
    {
        daveFreeConnection(dc);
        daveFreeInterface(di);
        if (h > 0)
            closeSocket(h);
    }
    bool open(int port)
    {
        h = openSocket(port, "127.0.0.1");
        if (h <= 0)
            return false;
        daveOSserialType fds;
        fds.rfd = fds.wfd = h;
        di = daveNewInterface(fds, "IF1", 0, daveProtoISOTCP, daveSpeed187k);
        di->timeout = 5000000;
        dc = daveNewConnection(di, 0, 0, 0);
        return daveConnectPLC(dc) == 0;
    }
    Cancelacion peche; // the exchange's token, never requested here
    // The exchange's S7-1200/1500 tick as the worker runs it: inside the token's scope, the
    // four calls in its order, each ending the tick when it gets no answer.
    bool tick()
    {
        const Cancelacion::Ambito ambito(peche);
        return daveReadBytes(dc, daveOutputs, 0, dirSaidas, numSaidas, im.SaidasDixitais.data()) == 0
               && daveWriteBytes(dc, daveInputs, 0, dirEntradas, numEntradas, im.EntradasDixitais.data()) == 0
               && daveReadBytes(dc, daveOutputs, 0, dirSaidasAna, numSaidasAna, im.SaidasAnaloxicas.data()) == 0
               && daveWriteBytes(dc, daveInputs, 0, dirEntradasAna, numEntradasAna, im.EntradasAnaloxicas.data()) == 0;
    }
};

bool snap7Client(const QString &folder, int port, Stats *out)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStandardPaths::findExecutable(QStringLiteral("node")),
            {QStringLiteral("bench_client.js"), QString::number(port), QString::number(ticks),
             QString::number(dirSaidas), QString::number(dirEntradas),
             QString::number(dirSaidasAna), QString::number(dirEntradasAna)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return false;
    const QStringList w = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '));
    if (w.size() < 4)
        return false;
    out->median = w[1].toDouble();
    out->p90 = w[3].toDouble();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QStringLiteral(QBOX_SOURCE_DIR "/tests/peers/s7_server");
    S7Peer peer(folder);
    QString why;
    if (!peer.start(&why)) {
        std::fprintf(stderr, "S7 server peer: %s\n", qPrintable(why));
        return 1;
    }
    OurClient ours;
    PlainClient plain, bounded;
    if (!ours.open(peer.port()) || !plain.open(peer.port()) || !bounded.open(peer.port(), 5000)) {
        std::fprintf(stderr, "a client could not connect\n");
        return 1;
    }
    // The program's own link, connected with the dialog's steps, the same counts and addresses.
    ImaxeES io;
    VarVpuD vpu;
    EnlacePLC enlace(io, vpu);
    bool informado = false;
    enlace.ponInforme([&](const QString &) { informado = true; });
    const bool aberto = enlace.abreSocketS7(peer.port(), QStringLiteral("127.0.0.1")) > 0;
    enlace.creaInterfaceS7(drvS7_1200);
    enlace.creaConexionS7(drvS7_1200);
    if (!aberto || enlace.conectaS7() != 0) {
        std::fprintf(stderr, "the link could not connect\n");
        return 1;
    }
    io.DriverPLC = drvS7_1200;
    io.DirSaidas = dirSaidas, io.NumSaidas = numSaidas, io.DirEntradas = dirEntradas, io.NumEntradas = numEntradas;
    io.DirSaidasAna = dirSaidasAna, io.DirEntradasAna = dirEntradasAna, io.NumEntradasAna = numEntradasAna;
    io.UsaAnaloxicas = true;
    bench::TickDoPrograma programa(enlace);
    const uint8_t zeros[16] = {};
    const auto plainTick = [&](PlainClient &c) {
        return c.read(daveOutputs, dirSaidas, numSaidas) && c.write(daveInputs, dirEntradas, numEntradas, zeros)
               && c.read(daveOutputs, dirSaidasAna, numSaidasAna) && c.write(daveInputs, dirEntradasAna, numEntradasAna, zeros);
    };
    bench::Intercalado clients;
    clients.engade("ours (link/nodave), the tick", [&](int) { return ours.tick(); });
    clients.engade("plain C, blocking socket", [&](int) { return plainTick(plain); });
    clients.engade("plain C, each wait bounded (5 s)", [&](int) { return plainTick(bounded); });
    clients.engade(
        "the program's tick (timer, worker, loop)",
        [&](int) {
            programa.tick();
            return !informado;
        },
        [&] { return programa.us(); }, bench::TicksPorRolda);
    bench::ChaoDoTick chao;
    bench::engadeTemporizado(clients, "floor: an empty exchange, the same path", chao, [] { return true; });
    bench::TickNoTemporizador plainNoTemporizador([&] { return plainTick(plain); });
    bench::engadeTemporizado(clients, "plain C in the program's timer slot", plainNoTemporizador,
                             [&] { return plainNoTemporizador.ok(); });
    bench::asignacionsFeitas = [] { return contaasignacions::asignacions.load(); };
    contaasignacions::contando = true;
    int estado = 0;
    if (bench::soConMarcas(clients, argc, argv, estado))
        return estado;
    clients.corre(roldas, porRolda, bench::semente(argc, argv));
    if (clients.fallos() != 0) {
        std::fprintf(stderr, "a client failed %d requests\n", clients.fallos());
        return 1;
    }
    Stats b;
    if (!snap7Client(folder, peer.port(), &b)) {
        std::fprintf(stderr, "node-snap7's client failed\n");
        return 1;
    }
    std::printf("S7 exchange tick, family S7-1200/1500 (4 requests), loopback, node-snap7 server,\n%s\n",
                clients.descricion().c_str());
    std::printf("| %-40s | median us | p90 us | p99 us | CPU us/tick | / plain: median, CPU | / plain bounded: median, CPU | calls/tick | allocs/tick |\n",
                "client");
    std::printf("|------------------------------------------|-----------|--------|--------|-------------|----------------------|"
                "------------------------------|------------|-------------|\n");
    for (size_t i = 0; i < clients.size(); ++i) {
        const bench::Cifras c = clients[i].cifras();
        const bench::Razon p = bench::razonPorRolda(clients[i], clients[1]), q = bench::razonPorRolda(clients[i], clients[2]);
        std::printf("| %-40s | %9.1f | %6.1f | %6.1f | %11.1f | %9.2f, %9.2f | %13.2f, %13.2f | %10.2f | %11.2f |\n",
                    clients[i].nome.c_str(), c.mediana, c.p90, c.p99, clients[i].cpuPorTickUs(), p.mediana, p.cpu, q.mediana,
                    q.cpu, bench::chamadasPorTick(i, clients[i].porRolda > 0 ? bench::TicksContados : 500), clients[i].asignacionsPorTick());
    }
    std::printf("| %-40s | %9.1f | %6.1f | %6s | %11s | %20s | %28s | %10s | %11s |\n", "node-snap7 S7Client (record)", b.median,
                b.p90, "-", "-", "-", "-", "-", "-");
    bench::explicaRazon();
    const bench::Razon rr = bench::razonPorRolda(clients[0], clients[1]);
    const bench::Razon rp = bench::razonPorRolda(clients[3], clients[1]);
    const bench::Razon rc = bench::razonPorRolda(clients[4], clients[1]);
    std::printf("Goals: ours at most 1.05 x the plain C client (median and CPU): %s; the program's tick at most 1.3 x in CPU: %s\n",
                rr.mediana <= 1.05 && rr.cpu <= 1.05 ? "met" : "NOT met", rp.cpu <= 1.3 ? "met" : "NOT met");
    const bench::Razon rt = bench::razonPorRolda(clients[3], clients[5]);
    std::printf("The program's tick above the plain client: %.2f x in CPU, of which the floor of the hand-over %.2f x; "
                "the program's tick / the plain client in the timer's slot: %.2f x in CPU\n",
                rp.cpu - 1, rc.cpu, rt.cpu);
    return 0;
}
