#pragma once
// Clients measured side by side in one run: every round runs a block of ticks of each client,
// in an order drawn at random for that round, so that no client always follows another (a
// client run after another finds the caches, the peer and the processor as the first left
// them) and all of them see the same machine. Each tick's time and the thread's processor
// time per block are kept per client.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace bench {

struct Cifras {
    double mediana = 0, p90 = 0, p99 = 0, maximo = 0;
};

inline Cifras cifras(std::vector<double> v)
{
    Cifras c;
    if (v.empty())
        return c;
    std::sort(v.begin(), v.end());
    auto q = [&](double f) { return v[std::min(v.size() - 1, size_t(f * double(v.size())))]; };
    c.mediana = q(0.5);
    c.p90 = q(0.9);
    c.p99 = q(0.99);
    c.maximo = v.back();
    return c;
}

// Processor time of the whole process, every thread, in microseconds: the program's tick
// runs on two threads (the interface thread and the link's worker), the clients on one, and
// the other threads of a benchmark sleep meanwhile (the peers are processes of their own).
inline double cpuFioUs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The heap allocations counted so far, when the benchmark counts them (contaasignacions.h).
inline long (*asignacionsFeitas)() = nullptr;

class Intercalado {
public:
    struct Cliente {
        std::string nome;
        std::function<bool(int)> tick; // the tick's number; false when it failed
        std::vector<double> us;        // wall time of each measured tick
        double cpuUs = 0;              // process processor time of the measured ticks
        int fallos = 0;
        std::vector<double> medianaRolda, cpuRolda; // per measured round: median tick, CPU per tick
        // The tick's own measure of its time, in us, when the time around the call is not it.
        std::function<double()> duracion;
        long asignacions = 0; // heap allocations of the measured ticks (with asignacionsFeitas)
        int porRolda = 0;     // ticks a round when not the table's (a row paced by a timer)
        double asignacionsPorTick() const { return us.empty() ? 0 : double(asignacions) / double(us.size()); }
        Cifras cifras() const { return bench::cifras(us); }
        double cpuPorTickUs() const { return us.empty() ? 0 : cpuUs / double(us.size()); }
    };

    // Returns the client's index.
    size_t engade(std::string nome, std::function<bool(int)> tick)
    {
        clientes_.push_back({std::move(nome), std::move(tick), {}, 0, 0, {}, {}, {}, 0, 0});
        return clientes_.size() - 1;
    }
    // A client whose tick measures its own time (a tick that first waits for its timer), and
    // that may make fewer ticks a round than the others (a timer's ticks take its period).
    size_t engade(std::string nome, std::function<bool(int)> tick, std::function<double()> duracion, int porRolda = 0)
    {
        const size_t i = engade(std::move(nome), std::move(tick));
        clientes_[i].duracion = std::move(duracion);
        clientes_[i].porRolda = porRolda;
        return i;
    }

    // One round of warm-up, then `roldas` measured rounds of `porRolda` ticks per client.
    // The seed is printed, so a run can be repeated in the same order.
    void corre(int roldas, int porRolda, unsigned semente)
    {
        std::mt19937 azar(semente);
        std::vector<size_t> orde(clientes_.size());
        std::iota(orde.begin(), orde.end(), size_t(0));
        for (int r = 0; r <= roldas; ++r) {
            std::shuffle(orde.begin(), orde.end(), azar);
            for (size_t i : orde)
                bloque(clientes_[i], r * porRolda, clientes_[i].porRolda > 0 ? clientes_[i].porRolda : porRolda, r > 0);
        }
        roldas_ = roldas;
        porRolda_ = porRolda;
        semente_ = semente;
    }

    const Cliente &operator[](size_t i) const { return clientes_[i]; }
    size_t size() const { return clientes_.size(); }
    int fallos() const
    {
        int n = 0;
        for (const Cliente &c : clientes_)
            n += c.fallos;
        return n;
    }
    // "N rounds of M ticks per client, order drawn at random each round (seed S)".
    std::string descricion() const
    {
        char b[256];
        int temporizados = 0;
        for (const Cliente &c : clientes_)
            temporizados = std::max(temporizados, c.porRolda);
        char menos[64] = "";
        if (temporizados > 0)
            std::snprintf(menos, sizeof menos, " (%d for a row paced by a timer)", temporizados);
        std::snprintf(b, sizeof b, "%d rounds of %d ticks per client%s, the order of the clients drawn at random each round (seed %u)",
                      roldas_, porRolda_, menos, semente_);
        return b;
    }

private:
    static void bloque(Cliente &c, int primeiro, int n, bool gardar)
    {
        using Reloxo = std::chrono::steady_clock;
        const double cpu0 = cpuFioUs();
        const long asignacions0 = asignacionsFeitas ? asignacionsFeitas() : 0;
        const size_t antes = c.us.size();
        for (int i = 0; i < n; ++i) {
            const auto t0 = Reloxo::now();
            const bool ok = c.tick(primeiro + i);
            const auto t1 = Reloxo::now();
            if (!gardar)
                continue;
            if (!ok)
                ++c.fallos;
            c.us.push_back(c.duracion ? c.duracion() : std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        if (gardar) {
            const double cpu = cpuFioUs() - cpu0;
            c.cpuUs += cpu;
            if (asignacionsFeitas)
                c.asignacions += asignacionsFeitas() - asignacions0;
            c.medianaRolda.push_back(bench::cifras(std::vector<double>(c.us.begin() + std::ptrdiff_t(antes), c.us.end())).mediana);
            c.cpuRolda.push_back(cpu / double(n));
        }
    }

    std::vector<Cliente> clientes_;
    int roldas_ = 0, porRolda_ = 0;
    unsigned semente_ = 0;
};

// Client a against client b round by round: the median over the rounds of the ratio of their
// blocks' median ticks, and of their blocks' processor time per tick. Both blocks of a round
// ran within a few milliseconds of each other, so a load on the machine that comes and goes
// over seconds weighs on both alike.
struct Razon {
    double mediana = 0, cpu = 0;
};
inline Razon razonPorRolda(const Intercalado::Cliente &a, const Intercalado::Cliente &b)
{
    std::vector<double> m, c;
    for (size_t r = 0; r < std::min(a.medianaRolda.size(), b.medianaRolda.size()); ++r) {
        m.push_back(a.medianaRolda[r] / b.medianaRolda[r]);
        c.push_back(a.cpuRolda[r] / b.cpuRolda[r]);
    }
    return {cifras(m).mediana, cifras(c).mediana};
}

// What razonPorRolda's figures are, for under a table.
inline void explicaRazon()
{
    std::printf("round by round: the median over the rounds of the ratio of the two clients' blocks (their\n"
                "median tick, their CPU per tick), which ran within milliseconds of each other.\n");
}

// `--only N [ticks]`: client N of `clientes` alone, a round of warm-up, then its ticks (two
// rounds of `ticks`: warm-up and measured) between two marker calls write(-1, "bench-begin")
// and write(-1, "bench-end"), so that `strace` can count the system calls of one client.
// Returns true (and the program's status in `estado`) when the arguments asked for it.
inline bool soConMarcas(const Intercalado &clientes, int argc, char **argv, int &estado)
{
    if (argc < 3 || std::string(argv[1]) != "--only")
        return false;
    const size_t cal = std::min(clientes.size() - 1, size_t(std::strtoul(argv[2], nullptr, 10)));
    const int ticks = argc > 3 ? std::atoi(argv[3]) : 5000;
    Intercalado so;
    so.engade(clientes[cal].nome, clientes[cal].tick);
    so.corre(0, std::min(ticks, 200), 1); // warm-up only
    (void)!::write(-1, "bench-begin", 11);
    so.corre(1, ticks, 1);
    (void)!::write(-1, "bench-end", 9);
    std::printf("%s: %d ticks, %d failed, %.1f us of processor time a tick\n", so[0].nome.c_str(), ticks, so.fallos(),
                so[0].cpuPorTickUs());
    estado = so.fallos() == 0 ? 0 : 1;
    return true;
}

// The system calls a tick of client N makes, every thread: this program is run again under
// `strace -f` with `--only N ticks` and the calls between its two marker calls are counted
// (each once, however strace splits it). -1 when strace cannot be run.
inline double chamadasPorTick(size_t cliente, int ticks = 500)
{
    char saida[] = "/tmp/bench-strace-XXXXXX";
    const int fd = ::mkstemp(saida);
    if (fd < 0)
        return -1;
    ::close(fd);
    char orde[512];
    std::snprintf(orde, sizeof orde, "strace -f -qq -o %s /proc/%d/exe --only %zu %d >/dev/null 2>&1", saida, int(::getpid()),
                  cliente, ticks);
    double r = -1;
    if (std::system(orde) == 0) {
        if (FILE *f = std::fopen(saida, "r")) {
            // The peers, processes the benchmark starts, are followed too: a process made by a
            // clone without CLONE_THREAD, and all it makes, is left out.
            char l[8192];
            long n = 0;
            bool dentro = false;
            std::vector<int> fora, clonando; // processes left out; threads in a process clone
            const auto en = [](const std::vector<int> &v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
            while (std::fgets(l, sizeof l, f)) {
                const int pid = std::atoi(l);
                const char *fin = std::strrchr(l, '=');
                const bool clon = std::strstr(l, "clone") || std::strstr(l, "fork(");
                if (clon && std::strstr(l, "<unfinished") && (!std::strstr(l, "CLONE_THREAD") || en(fora, pid)))
                    clonando.push_back(pid);
                else if (clon && fin && !std::strstr(l, "<unfinished")
                         && (std::strstr(l, "resumed>") ? en(clonando, pid) : !std::strstr(l, "CLONE_THREAD") || en(fora, pid))) {
                    fora.push_back(std::atoi(fin + 1));
                    clonando.erase(std::remove(clonando.begin(), clonando.end(), pid), clonando.end());
                }
                if (en(fora, pid))
                    continue;
                if (std::strstr(l, "bench-begin"))
                    dentro = true;
                else if (std::strstr(l, "bench-end"))
                    break;
                else if (dentro && !std::strstr(l, "resumed>") && !std::strstr(l, "+++") && !std::strstr(l, "---"))
                    ++n;
            }
            std::fclose(f);
            r = double(n) / double(2 * ticks); // soConMarcas runs two rounds between the marks
        }
    }
    ::unlink(saida);
    return r;
}

// A plain C client's socket: blocking, connected to `porto` on loopback (a stream socket
// without Nagle's delay, or with SO_RCVTIMEO `esperaMs` when above 0); -1 on failure.
inline int socketLoopback(int tipo, uint16_t porto, int esperaMs = 0)
{
    const int fd = ::socket(AF_INET, tipo, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    if (tipo == SOCK_STREAM)
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (esperaMs > 0) {
        timeval t{esperaMs / 1000, (esperaMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(porto);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A seed from the command line (a number as the first argument) or from the clock.
inline unsigned semente(int argc, char **argv)
{
    if (argc > 1) {
        char *fin = nullptr;
        const unsigned long s = std::strtoul(argv[1], &fin, 10);
        if (fin && *fin == '\0')
            return unsigned(s);
    }
    return unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace bench
