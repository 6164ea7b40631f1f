// One S7 exchange tick of the S7-1200/1500 family (read outputs, write inputs, read analog
// outputs, write analog inputs) on loopback against node-snap7's server: our layer and a
// plain blocking-socket client sending the same frames on the same server (one send and
// the reads of the reply, nothing else: the floor a client can reach), interleaved in an
// order drawn at random each round; then node-snap7's own client for the record (it sleeps
// 1 ms in its wait loop, so it is no measure). Prints medians, 99th percentiles and the
// ratio ours / plain socket. An optional first argument repeats the order of a seed.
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
#include <vector>

#include "link/imaxees.h"
#include "link/nodave.h"
#include "tests/peers/s7_server/s7peer.h"
#include "intercalado.h"

namespace {

constexpr int roldas = 15, porRolda = 200, ticks = roldas * porRolda;
// A typical trainer window: two digital bytes each way, one analog output word and two
// analog input words.
constexpr int numSaidas = 2, numEntradas = 2, numEntradasAna = 4, numSaidasAna = 2;
constexpr int dirSaidas = 0, dirEntradas = 0, dirSaidasAna = 64, dirEntradasAna = 64;

struct Stats {
    double median = 0, p90 = 0, p99 = 0;
};

// The plain client: a blocking socket, the layer's own frames, each reply read as its TPKT
// header and then its body.
struct PlainClient {
    int fd = -1;
    uint16_t ref = 0;
    ~PlainClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool send(const std::vector<uint8_t> &f) { return ::send(fd, f.data(), f.size(), MSG_NOSIGNAL) == ssize_t(f.size()); }
    bool readN(uint8_t *to, size_t n)
    {
        for (size_t got = 0; got < n;) {
            const ssize_t r = ::recv(fd, to + got, n - got, 0);
            if (r <= 0)
                return false;
            got += size_t(r);
        }
        return true;
    }
    bool reply(std::vector<uint8_t> &frame)
    {
        uint8_t h[4];
        if (!readN(h, 4))
            return false;
        const size_t total = daveWire::tpktLength(h);
        if (total < 4)
            return false;
        frame.assign(h, h + 4);
        frame.resize(total);
        return readN(frame.data() + 4, total - 4);
    }
    bool request(const std::vector<uint8_t> &f)
    {
        std::vector<uint8_t> r;
        return send(f) && reply(r);
    }
    bool open(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(uint16_t(port));
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return ::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0
               && request(daveWire::connectRequest(daveWire::daveTsapsFor(0, 0, 0)))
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
    bool tick()
    {
        int r = daveReadBytes(dc, daveOutputs, 0, dirSaidas, numSaidas, &im.SaidasDixitais[1]);
        r |= daveWriteBytes(dc, daveInputs, 0, dirEntradas, numEntradas, &im.EntradasDixitais[1]);
        r |= daveReadBytes(dc, daveOutputs, 0, dirSaidasAna, numSaidasAna, &im.SaidasAnaloxicas[1]);
        r |= daveWriteBytes(dc, daveInputs, 0, dirEntradasAna, numEntradasAna, &im.EntradasAnaloxicas[1]);
        return r == 0;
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
    PlainClient plain;
    if (!ours.open(peer.port()) || !plain.open(peer.port())) {
        std::fprintf(stderr, "a client could not connect\n");
        return 1;
    }
    const uint8_t zeros[16] = {};
    bench::Intercalado clients;
    const size_t iOurs = clients.engade("ours (link/nodave)", [&](int) { return ours.tick(); });
    const size_t iPlain = clients.engade("plain blocking socket", [&](int) {
        return plain.request(daveWire::readRequest(++plain.ref, daveOutputs, 0, dirSaidas, numSaidas))
               && plain.request(daveWire::writeRequest(++plain.ref, daveInputs, 0, dirEntradas, numEntradas, zeros))
               && plain.request(daveWire::readRequest(++plain.ref, daveOutputs, 0, dirSaidasAna, numSaidasAna))
               && plain.request(daveWire::writeRequest(++plain.ref, daveInputs, 0, dirEntradasAna, numEntradasAna, zeros));
    });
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
    const bench::Cifras a = clients[iOurs].cifras(), c = clients[iPlain].cifras();
    std::printf("S7 exchange tick, family S7-1200/1500 (4 requests), loopback, node-snap7 server,\n%s\n",
                clients.descricion().c_str());
    std::printf("Goal: ours at most 1.05 x the plain-socket client (median).\n");
    std::printf("| client                       | median (us) | 90th percentile (us) | 99th percentile (us) | CPU us/tick |\n");
    std::printf("|------------------------------|------------:|---------------------:|---------------------:|------------:|\n");
    std::printf("| ours (link/nodave)           | %11.1f | %20.1f | %20.1f | %11.1f |\n", a.mediana, a.p90, a.p99,
                clients[iOurs].cpuPorTickUs());
    std::printf("| plain blocking socket        | %11.1f | %20.1f | %20.1f | %11.1f |\n", c.mediana, c.p90, c.p99,
                clients[iPlain].cpuPorTickUs());
    std::printf("| ratio ours / plain socket    | %11.2f | %20.2f | %20.2f | %11.2f |\n", a.mediana / c.mediana, a.p90 / c.p90,
                a.p99 / c.p99, clients[iOurs].cpuPorTickUs() / clients[iPlain].cpuPorTickUs());
    std::printf("| node-snap7 S7Client (record) | %11.1f | %20.1f | %20s | %11s |\n", b.median, b.p90, "-", "-");
    std::printf("%s\n", a.mediana <= 1.05 * c.mediana ? "goal met" : "goal NOT met");
    return 0;
}
