// One S7 exchange tick of the S7-1200/1500 family (read outputs, write inputs, read analog
// outputs, write analog inputs) on loopback against node-snap7's server: our layer, then
// node-snap7's own client doing the same requests on the same server. Prints medians and
// the ratio ours / snap7.
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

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
    double median = 0, p90 = 0;
};

Stats stats(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    auto at = [&](double q) { return t[std::min(t.size() - 1, size_t(q * double(t.size())))]; };
    return {at(0.5), at(0.9)};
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
    std::vector<double> t;
    for (int i = 0; ok && i < warmUp; ++i)
        ok = tick();
    for (int i = 0; ok && i < ticks; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        ok = tick();
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    daveFreeConnection(dc);
    daveFreeInterface(di);
    closeSocket(h);
    if (ok)
        *out = stats(t);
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
    Stats a, b;
    if (!ours(peer.port(), &a)) {
        std::fprintf(stderr, "our S7 layer failed a request\n");
        return 1;
    }
    if (!snap7Client(folder, peer.port(), &b)) {
        std::fprintf(stderr, "node-snap7's client failed\n");
        return 1;
    }
    std::printf("S7 exchange tick, family S7-1200/1500 (4 requests), loopback, node-snap7 server, %d ticks\n", ticks);
    std::printf("| client                  | median (us) | 90th percentile (us) |\n");
    std::printf("|-------------------------|------------:|---------------------:|\n");
    std::printf("| ours (link/nodave)      | %11.1f | %20.1f |\n", a.median, a.p90);
    std::printf("| node-snap7 S7Client     | %11.1f | %20.1f |\n", b.median, b.p90);
    std::printf("| ratio ours / snap7      | %11.2f | %20.2f |\n", a.median / b.median, a.p90 / b.p90);
    return 0;
}
