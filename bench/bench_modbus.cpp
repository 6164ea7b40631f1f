// The Modbus exchange ticks against the libmodbus test server on loopback, each family's
// tick exactly as the exchange runs it on the worker (the same routines in the same order,
// each write's reply taken with ConfirmaEscritura once the read that follows it has been
// answered, under a cancellation token as the exchange runs them):
//  - Schneider M221: coil write, coil read, its write's reply, register write, register
//    read, its write's reply;
//  - Codesys ControlWin: register write, input register read, the write's reply;
// side by side with a plain C client on two blocking sockets sending the same frames and
// taking each reply in one receive while it comes whole (the floor a client can reach), and
// once waiting without a bound and once with each receive bounded (SO_RCVTIMEO) as the
// exchange's waits must be, and with libmodbus's own client doing the same requests (waiting for each write's reply
// before the next request) for the record; all interleaved in an order drawn at random each
// round; and each family's tick as the program runs it (its timer's slot, the worker, the
// result applied from the event loop: tickdoprograma.h). Prints medians, percentiles, the
// processor time per tick, the ratios to the plain client, and the system calls (strace) and
// heap allocations a tick.
//
//   bench_modbus [seed]            the table
//   bench_modbus --only N [ticks]  client N alone (the table's row, from 0), its ticks between
//                                  two marker calls write(-1, "bench-begin"/"bench-end"), so
//                                  that `strace -f` can count the system calls of one client
#include "../tests/common/contaasignacions.h"
#include "../tests/peers/modbus_server/modbuspeer.h"
#include "intercalado.h"
#include "tickdoprograma.h"

#include "cancelacion.h"

#include <QCoreApplication>

#include <modbus/modbus.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int DirEntradas = 100, DirSaidas = 200, DirEntradasAna = 50, DirSaidasAna = 60;

uint8_t alto(int v) { return uint8_t(v >> 8); }
uint8_t baixo(int v) { return uint8_t(v); }

// A plain C client: one blocking socket, a frame sent in one call, its reply (of a length
// known beforehand) taken in one receive while it comes whole.
struct Plain {
    int fd = -1;
    ~Plain()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // esperaMs above 0: each receive bounded by it (SO_RCVTIMEO), as the exchange's waits are.
    bool open(uint16_t port, int esperaMs = 0) { return (fd = bench::socketLoopback(SOCK_STREAM, port, esperaMs)) >= 0; }
    template <size_t N> bool send(const std::array<uint8_t, N> &f)
    {
        return ::send(fd, f.data(), N, MSG_NOSIGNAL) == ssize_t(N);
    }
    bool reply(uint8_t *b, size_t n)
    {
        for (size_t got = 0; got < n;) {
            const ssize_t r = ::recv(fd, b + got, n - got, 0);
            if (r <= 0)
                return false;
            got += size_t(r);
        }
        return true;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ModbusPeer peer(QStringLiteral(QBOX_PEERS_BIN_DIR "/modbus_server/modbus_server"));
    if (!peer.arranca()) {
        std::fprintf(stderr, "bench_modbus: cannot start the Modbus test server\n");
        return 1;
    }

    ClienteTCP clienteTCP1, clienteTCP2;
    for (ClienteTCP *c : {&clienteTCP1, &clienteTCP2}) {
        c->ponHost(QStringLiteral("127.0.0.1"));
        c->ponPorto(peer.porto());
        if (c->conecta(2000) != ClienteTCP::Conexion::Feita) {
            std::fprintf(stderr, "bench_modbus: connect failed\n");
            return 1;
        }
    }
    Plain plain1, plain2, bounded1, bounded2;
    const uint16_t porto = uint16_t(peer.porto());
    if (!plain1.open(porto) || !plain2.open(porto) || !bounded1.open(porto, ModbusTCP::EsperaRespostaMs)
        || !bounded2.open(porto, ModbusTCP::EsperaRespostaMs)) {
        std::fprintf(stderr, "bench_modbus: plain connect failed\n");
        return 1;
    }
    ImaxeES io;
    io.IDPLC = 1;
    io.DirEntradas = DirEntradas;
    io.DirSaidas = DirSaidas;
    io.DirEntradasAna = DirEntradasAna;
    io.DirSaidasAna = DirSaidasAna;
    // Inputs that change every tick, as a running plant's do.
    uint8_t coils[24] = {}, lidas[16];
    uint16_t rexistros[10] = {}, rexLidos[10];
    auto entradas = [&](int i) {
        io.EntradasDixitais[1] = coils[0] = uint8_t(i & 1);
        io.EntradasDixitais[4] = uint8_t(i >> 8);
        io.EntradasCodesys[0] = uint8_t(i);
        rexistros[0] = uint16_t(i);
    };

    // Ours: the exchange's ticks (enlace.cpp), inside the exchange's token.
    Cancelacion peche;
    using ModbusTCP::Escritura;
    auto tickM221 = [&](int i) {
        entradas(i);
        const Cancelacion::Ambito ambito(peche);
        int e = -1;
        return ModbusTCP::EscribeEntradasM221(io, clienteTCP2) && ModbusTCP::LeeSalidasM221(io, clienteTCP1, &e)
               && ModbusTCP::ConfirmaEscritura(io, clienteTCP2, Escritura::M221, &e)
               && ModbusTCP::EscribeEntradasAnaM221(io, clienteTCP2) && ModbusTCP::LeeSalidasAnaM221(io, clienteTCP1, &e)
               && ModbusTCP::ConfirmaEscritura(io, clienteTCP2, Escritura::AnaM221, &e);
    };
    auto tickCodesys = [&](int i) {
        entradas(i);
        const Cancelacion::Ambito ambito(peche);
        int e = -1;
        return ModbusTCP::EscribeEntradasCode(io, clienteTCP2) && ModbusTCP::LeeSalidasCode(io, clienteTCP1, &e)
               && ModbusTCP::ConfirmaEscritura(io, clienteTCP2, Escritura::Code, &e);
    };

    // The plain client: the same frames, in the same order on the same two connections.
    uint8_t r[32];
    auto plainM221 = [&](Plain &plain1, Plain &plain2, int i) {
        entradas(i);
        const std::array<uint8_t, 16> w1{0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x01, 0x0F, alto(DirEntradas),
                                         baixo(DirEntradas), 0x00, 0x18, 0x03, coils[0], 0, 0};
        const std::array<uint8_t, 12> r1{0x00, 0x02, 0x00, 0x00, 0x00, 0x06, 0x01, 0x01,
                                         alto(DirSaidas), baixo(DirSaidas), 0x00, 0x10};
        const std::array<uint8_t, 19> w2{0x00, 0x03, 0x00, 0x00, 0x00, 0x0D, 0x01, 0x10, alto(DirEntradasAna), baixo(DirEntradasAna),
                                         0x00, 0x03, 0x06, alto(rexistros[0]), baixo(rexistros[0]), 0, 0, 0, 0};
        const std::array<uint8_t, 12> r2{0x00, 0x04, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03,
                                         alto(DirSaidasAna), baixo(DirSaidasAna), 0x00, 0x02};
        return plain2.send(w1) && plain1.send(r1) && plain1.reply(r, 11) && plain2.reply(r, 12) && plain2.send(w2)
               && plain1.send(r2) && plain1.reply(r, 13) && plain2.reply(r, 12);
    };
    auto plainCodesys = [&](Plain &plain1, Plain &plain2, int i) {
        entradas(i);
        std::array<uint8_t, 33> w{0x00, 0x00, 0x00, 0x00, 0x00, 0x1B, 0x01, 0x10, 0x00, 0x00, 0x00, 0x0A, 0x14};
        for (int k = 0; k < 20; ++k)
            w[size_t(13 + k)] = io.EntradasCodesys[k];
        const std::array<uint8_t, 12> rd{0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x00, 0x00, 0x00, 0x0A};
        return plain2.send(w) && plain1.send(rd) && plain1.reply(r, 29) && plain2.reply(r, 12);
    };

    modbus_t *m1 = modbus_new_tcp("127.0.0.1", peer.porto());
    modbus_t *m2 = modbus_new_tcp("127.0.0.1", peer.porto());
    if (!m1 || !m2 || modbus_connect(m1) != 0 || modbus_connect(m2) != 0) {
        std::fprintf(stderr, "bench_modbus: libmodbus connect failed\n");
        return 1;
    }
    modbus_set_slave(m1, 1);
    modbus_set_slave(m2, 1);
    auto libM221 = [&](int i) {
        entradas(i);
        return modbus_write_bits(m2, DirEntradas, 24, coils) == 24 && modbus_read_bits(m1, DirSaidas, 16, lidas) == 16
               && modbus_write_registers(m2, DirEntradasAna, 3, rexistros) == 3
               && modbus_read_registers(m1, DirSaidasAna, 2, rexLidos) == 2;
    };
    auto libCodesys = [&](int i) {
        entradas(i);
        return modbus_write_registers(m2, 0, 10, rexistros) == 10 && modbus_read_input_registers(m1, 0, 10, rexLidos) == 10;
    };

    // The program's own links, one a family, connected with the dialog's step, the same
    // addresses, their inputs changing every tick as above.
    VarVpuD vpu;
    ImaxeES ioM221 = io, ioCode = io;
    ioM221.DriverPLC = drvSchneiderM221;
    ioCode.DriverPLC = drvCodesys;
    EnlacePLC enlaceM221(ioM221, vpu), enlaceCode(ioCode, vpu);
    bool informado = false;
    for (EnlacePLC *e : {&enlaceM221, &enlaceCode}) {
        e->ponInforme([&](const QString &) { informado = true; });
        if (!e->conectaModbus(QStringLiteral("127.0.0.1"), peer.porto())) {
            std::fprintf(stderr, "bench_modbus: the link could not connect\n");
            return 1;
        }
    }
    bench::TickDoPrograma programaM221(enlaceM221), programaCode(enlaceCode);
    auto tickPrograma = [&](bench::TickDoPrograma &t, ImaxeES &i, int n) {
        i.EntradasDixitais[1] = uint8_t(n & 1);
        i.EntradasDixitais[4] = uint8_t(n >> 8);
        i.EntradasCodesys[0] = uint8_t(n);
        t.tick();
        return !informado;
    };

    char nomeLib[2][64];
    std::snprintf(nomeLib[0], sizeof nomeLib[0], "M221: libmodbus %s (record)", LIBMODBUS_VERSION_STRING);
    std::snprintf(nomeLib[1], sizeof nomeLib[1], "Codesys: libmodbus %s (record)", LIBMODBUS_VERSION_STRING);
    bench::Intercalado clientes;
    const size_t m221 = clientes.engade("M221: ours (ModbusTCP), the tick", tickM221);
    const size_t m221Plain = clientes.engade("M221: plain C, 2 blocking sockets", [&](int i) { return plainM221(plain1, plain2, i); });
    clientes.engade("M221: plain C, waits bounded (1 s)", [&](int i) { return plainM221(bounded1, bounded2, i); });
    clientes.engade(nomeLib[0], libM221);
    const size_t m221Programa = clientes.engade(
        "M221: the program's tick (timer, worker, loop)", [&](int i) { return tickPrograma(programaM221, ioM221, i); },
        [&] { return programaM221.us(); }, bench::TicksPorRolda);
    int pasoNoTemporizador = 0;
    bench::TickNoTemporizador m221NoTemporizador([&] { return plainM221(plain1, plain2, ++pasoNoTemporizador); });
    bench::engadeTemporizado(clientes, "M221: plain C in the program's timer slot", m221NoTemporizador,
                             [&] { return m221NoTemporizador.ok(); });
    const size_t code = clientes.engade("Codesys: ours (ModbusTCP), the tick", tickCodesys);
    const size_t codePlain = clientes.engade("Codesys: plain C, 2 blocking sockets", [&](int i) { return plainCodesys(plain1, plain2, i); });
    clientes.engade("Codesys: plain C, waits bounded (1 s)", [&](int i) { return plainCodesys(bounded1, bounded2, i); });
    clientes.engade(nomeLib[1], libCodesys);
    const size_t codePrograma = clientes.engade(
        "Codesys: the program's tick (timer, worker, loop)", [&](int i) { return tickPrograma(programaCode, ioCode, i); },
        [&] { return programaCode.us(); }, bench::TicksPorRolda);
    bench::ChaoDoTick chao;
    const size_t chaoFila = bench::engadeTemporizado(clientes, "floor: an empty exchange, the same path", chao, [] { return true; });
    bench::asignacionsFeitas = [] { return contaasignacions::asignacions.load(); };
    contaasignacions::contando = true;

    int status = 0;
    if (!bench::soConMarcas(clientes, argc, argv, status)) {
        clientes.corre(100, 100, bench::semente(argc, argv));
        const int fallos = clientes.fallos();
        std::printf("Modbus exchange ticks on loopback against the libmodbus test server, %s\n", clientes.descricion().c_str());
        std::printf("| %-48s | median us | p90 us | p99 us | max us | CPU us/tick | median / plain | CPU / plain | / plain round by round: median, CPU | / bounded: median, CPU | calls/tick | allocs/tick |\n", "client");
        std::printf("|--------------------------------------------------|-----------|--------|--------|--------|-------------|"
                    "----------------|-------------|-------------------------------------|------------------------|------------|-------------|\n");
        for (size_t i = 0; i < clientes.size(); ++i) {
            const size_t base = i < code ? m221Plain : codePlain;
            const bench::Cifras c = clientes[i].cifras(), p = clientes[base].cifras();
            const bench::Razon rr = bench::razonPorRolda(clientes[i], clientes[base]);
            const bench::Razon rb = bench::razonPorRolda(clientes[i], clientes[base + 1]);
            std::printf("| %-48s | %9.1f | %6.1f | %6.1f | %6.0f | %11.1f | %14.2f | %11.2f | %17.2f, %17.2f | %10.2f, %11.2f | %10.2f | %11.2f |\n",
                        clientes[i].nome.c_str(), c.mediana, c.p90, c.p99, c.maximo, clientes[i].cpuPorTickUs(),
                        c.mediana / p.mediana, clientes[i].cpuPorTickUs() / clientes[base].cpuPorTickUs(), rr.mediana, rr.cpu,
                        rb.mediana, rb.cpu, bench::chamadasPorTick(i, clientes[i].porRolda > 0 ? bench::TicksContados : 500), clientes[i].asignacionsPorTick());
        }
        const auto meta = [&](size_t noso, size_t plano) {
            const bench::Razon rr = bench::razonPorRolda(clientes[noso], clientes[plano]);
            return rr.mediana <= 1.05 && rr.cpu <= 1.05;
        };
        bench::explicaRazon();
        const bench::Razon pm = bench::razonPorRolda(clientes[m221Programa], clientes[m221Plain]);
        const bench::Razon pc = bench::razonPorRolda(clientes[codePrograma], clientes[codePlain]);
        std::printf("Goal: ours at most 1.05 x the plain C client (round by round, median and CPU): M221 %s, Codesys %s. "
                    "Failed ticks: %d\n",
                    meta(m221, m221Plain) ? "met" : "NOT met", meta(code, codePlain) ? "met" : "NOT met", fallos);
        const bench::Razon rc = bench::razonPorRolda(clientes[chaoFila], clientes[codePlain]);
        const bench::Razon rt = bench::razonPorRolda(clientes[m221Programa], clientes[m221Programa + 1]);
        std::printf("Goal: the program's M221 tick at most 1.3 x the plain client in CPU: %s (%.2f); Codesys: %.2f, "
                    "the floor of the hand-over alone %.2f x the Codesys plain client; the program's M221 tick / the "
                    "plain client in the timer's slot: %.2f x in CPU\n",
                    pm.cpu <= 1.3 ? "met" : "NOT met", pm.cpu, pc.cpu, rc.cpu, rt.cpu);
        status = fallos == 0 ? 0 : 1;
    }

    modbus_close(m1);
    modbus_close(m2);
    modbus_free(m1);
    modbus_free(m2);
    return status;
}
