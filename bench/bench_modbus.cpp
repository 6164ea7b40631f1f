// One Schneider M221 exchange tick (coil write, coil read, register write, register read)
// against the libmodbus test server on loopback: our routines on the launcher's two clients
// side by side with libmodbus's own client doing the same four requests on two connections.
#include "../tests/peers/modbus_server/modbuspeer.h"

#include <QCoreApplication>

#include <modbus/modbus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
using Reloxo = std::chrono::steady_clock;

struct Cifras {
    double mediana, p90, p99, maximo;
};

Cifras cifras(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    auto q = [&](double f) { return v[std::min(v.size() - 1, size_t(f * double(v.size())))]; };
    return {q(0.5), q(0.9), q(0.99), v.back()};
}

constexpr int DirEntradas = 100, DirSaidas = 200, DirEntradasAna = 50, DirSaidasAna = 60;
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
    ImaxeES io;
    io.DirEntradas = DirEntradas;
    io.DirSaidas = DirSaidas;
    io.DirEntradasAna = DirEntradasAna;
    io.DirSaidasAna = DirSaidasAna;
    auto tickNoso = [&]() {
        return ModbusTCP::EscribeEntradasM221(io, clienteTCP2) && ModbusTCP::LeeSalidasM221(io, clienteTCP1)
               && ModbusTCP::EscribeEntradasAnaM221(io, clienteTCP2) && ModbusTCP::LeeSalidasAnaM221(io, clienteTCP1);
    };

    // Like for like with libmodbus: the same routines, each write followed by a read of its answer.
    uint8_t resposta[12];
    auto tickNosoAgardando = [&]() {
        return ModbusTCP::EscribeEntradasM221(io, clienteTCP2) && clienteTCP2.le(resposta, 12, 100)
               && ModbusTCP::LeeSalidasM221(io, clienteTCP1) && ModbusTCP::EscribeEntradasAnaM221(io, clienteTCP2)
               && clienteTCP2.le(resposta, 12, 100) && ModbusTCP::LeeSalidasAnaM221(io, clienteTCP1);
    };

    modbus_t *m1 = modbus_new_tcp("127.0.0.1", peer.porto());
    modbus_t *m2 = modbus_new_tcp("127.0.0.1", peer.porto());
    if (!m1 || !m2 || modbus_connect(m1) != 0 || modbus_connect(m2) != 0) {
        std::fprintf(stderr, "bench_modbus: libmodbus connect failed\n");
        return 1;
    }
    modbus_set_slave(m1, 1);
    modbus_set_slave(m2, 1);
    uint8_t coils[24] = {}, lidas[16];
    uint16_t rexistros[3] = {}, rexLidos[2];
    auto tickLibmodbus = [&]() {
        return modbus_write_bits(m2, DirEntradas, 24, coils) == 24 && modbus_read_bits(m1, DirSaidas, 16, lidas) == 16
               && modbus_write_registers(m2, DirEntradasAna, 3, rexistros) == 3
               && modbus_read_registers(m1, DirSaidasAna, 2, rexLidos) == 2;
    };

    constexpr int Roldas = 20, PorRolda = 500;
    std::vector<double> noso, nosoAgardando, libmodbus;
    int fallos = 0;
    auto mide = [&](auto &&tick, std::vector<double> &onde, bool gardar) {
        for (int i = 0; i < PorRolda; ++i) {
            // Inputs that change every tick, as a running plant's do.
            io.EntradasDixitais[1] = coils[0] = uint8_t(i & 1);
            io.EntradasDixitais[4] = uint8_t(i >> 8);
            rexistros[0] = uint16_t(i);
            const auto t0 = Reloxo::now();
            const bool ok = tick();
            const auto t1 = Reloxo::now();
            if (!ok)
                ++fallos;
            if (gardar)
                onde.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    };
    // Warm-up, then the two clients take turns so that both see the same machine.
    mide(tickNoso, noso, false);
    mide(tickNosoAgardando, nosoAgardando, false);
    mide(tickLibmodbus, libmodbus, false);
    for (int r = 0; r < Roldas; ++r) {
        mide(tickNoso, noso, true);
        mide(tickNosoAgardando, nosoAgardando, true);
        mide(tickLibmodbus, libmodbus, true);
    }

    const Cifras a = cifras(noso), w = cifras(nosoAgardando), b = cifras(libmodbus);
    char nomeLib[64];
    std::snprintf(nomeLib, sizeof nomeLib, "libmodbus %s (2 connections)", LIBMODBUS_VERSION_STRING);
    auto fila = [](const char *nome, const Cifras &c) {
        std::printf("| %-44s | %9.1f | %6.1f | %6.1f | %6.0f |\n", nome, c.mediana, c.p90, c.p99, c.maximo);
    };
    std::printf("Schneider M221 tick (4 requests) on loopback against the libmodbus test server, %d ticks each\n",
                Roldas * PorRolda);
    std::printf("| %-44s | median us | p90 us | p99 us | max us |\n", "client");
    std::printf("|----------------------------------------------|-----------|--------|--------|--------|\n");
    fila("ours (ModbusTCP, 2 TCP clients), the tick", a);
    fila("ours, also waiting for each write's answer", w);
    fila(nomeLib, b);
    std::printf("ratio ours / libmodbus (medians): %.2f, like for like %.2f (goal <= 1.2); our median tick %s 1 ms\n",
                a.mediana / b.mediana, w.mediana / b.mediana, a.mediana < 1000.0 ? "under" : "NOT under");
    std::printf("libmodbus waits for the answer to each write; the tick sends the writes and drops their\n"
                "answers before the client's next request. Failed ticks: %d\n",
                fallos);

    modbus_close(m1);
    modbus_close(m2);
    modbus_free(m1);
    modbus_free(m2);
    return fallos == 0 ? 0 : 1;
}
