// One S7 exchange tick of the S7-1200/1500 family (read outputs, write inputs, read analog
// outputs, write analog inputs) on loopback against node-snap7's server: our layer, then a
// plain blocking-socket client sending the same frames on the same server (one send and
// the reads of the reply, nothing else: the floor a client can reach), then node-snap7's own
// client for the record (it sleeps 1 ms in its wait loop, so it is no measure). Prints
// medians, 99th percentiles and the ratio ours / plain socket.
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

namespace {

constexpr int ticks = 3000;
constexpr int warmUp = 200;
// A typical trainer window: two digital bytes each way, one analog output word and two
// analog input words.
constexpr int numSaidas = 2, numEntradas = 2, numEntradasAna = 4, numSaidasAna = 2;
constexpr int dirSaidas = 0, dirEntradas = 0, dirSaidasAna = 64, dirEntradasAna = 64;

struct Stats {
    double median = 0, p90 = 0, p99 = 0;
};

Stats stats(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    auto at = [&](double q) { return t[std::min(t.size() - 1, size_t(q * double(t.size())))]; };
    return {at(0.5), at(0.9), at(0.99)};
}

// Times `ticks` calls of tick after the warm-up; false when one failed.
template <typename Tick>
bool timeTicks(Tick tick, Stats *out)
{
    bool ok = true;
    std::vector<double> t;
    for (int i = 0; ok && i < warmUp; ++i)
        ok = tick();
    for (int i = 0; ok && i < ticks; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        ok = tick();
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (ok)
        *out = stats(t);
    return ok;
}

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

bool plain(int port, Stats *out)
{
    PlainClient c;
    if (!c.open(port))
        return false;
    const uint8_t zeros[16] = {};
    return timeTicks(
        [&] {
            return c.request(daveWire::readRequest(++c.ref, daveOutputs, 0, dirSaidas, numSaidas))
                   && c.request(daveWire::writeRequest(++c.ref, daveInputs, 0, dirEntradas, numEntradas, zeros))
                   && c.request(daveWire::readRequest(++c.ref, daveOutputs, 0, dirSaidasAna, numSaidasAna))
                   && c.request(daveWire::writeRequest(++c.ref, daveInputs, 0, dirEntradasAna, numEntradasAna, zeros));
        },
        out);
}

bool ours(int port, Stats *out)
{
    const int h = openSocket(port, "127.0.0.1");
    if (h <= 0)
        return false;
    daveOSserialType fds;
    fds.rfd = fds.wfd = h;
    daveInterface *di = daveNewInterface(fds, "IF1", 0, daveProtoISOTCP, daveSpeed187k);
    di->timeout = 5000000;
    daveConnection *dc = daveNewConnection(di, 0, 0, 0);
    bool ok = daveConnectPLC(dc) == 0;
    ImaxeES im;
    auto tick = [&] {
        int r = daveReadBytes(dc, daveOutputs, 0, dirSaidas, numSaidas, &im.SaidasDixitais[1]);
        r |= daveWriteBytes(dc, daveInputs, 0, dirEntradas, numEntradas, &im.EntradasDixitais[1]);
        r |= daveReadBytes(dc, daveOutputs, 0, dirSaidasAna, numSaidasAna, &im.SaidasAnaloxicas[1]);
        r |= daveWriteBytes(dc, daveInputs, 0, dirEntradasAna, numEntradasAna, &im.EntradasAnaloxicas[1]);
        return r == 0;
    };
    ok = ok && timeTicks(tick, out);
    daveFreeConnection(dc);
    daveFreeInterface(di);
    closeSocket(h);
    return ok;
}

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
    Stats a, b, c;
    if (!ours(peer.port(), &a)) {
        std::fprintf(stderr, "our S7 layer failed a request\n");
        return 1;
    }
    if (!plain(peer.port(), &c)) {
        std::fprintf(stderr, "the plain-socket client failed a request\n");
        return 1;
    }
    if (!snap7Client(folder, peer.port(), &b)) {
        std::fprintf(stderr, "node-snap7's client failed\n");
        return 1;
    }
    std::printf("S7 exchange tick, family S7-1200/1500 (4 requests), loopback, node-snap7 server, %d ticks\n", ticks);
    std::printf("Goal: ours at most 1.05 x the plain-socket client (median).\n");
    std::printf("| client                       | median (us) | 90th percentile (us) | 99th percentile (us) |\n");
    std::printf("|------------------------------|------------:|---------------------:|---------------------:|\n");
    std::printf("| ours (link/nodave)           | %11.1f | %20.1f | %20.1f |\n", a.median, a.p90, a.p99);
    std::printf("| plain blocking socket        | %11.1f | %20.1f | %20.1f |\n", c.median, c.p90, c.p99);
    std::printf("| ratio ours / plain socket    | %11.2f | %20.2f | %20.2f |\n", a.median / c.median, a.p90 / c.p90, a.p99 / c.p99);
    std::printf("| node-snap7 S7Client (record) | %11.1f | %20.1f | %20s |\n", b.median, b.p90, "-");
    std::printf("%s\n", a.median <= 1.05 * c.median ? "goal met" : "goal NOT met");
    return 0;
}
