// One Schneider M221 exchange tick (coil write, coil read, register write, register read)
// against the libmodbus test server on loopback: our routines on the launcher's two clients
// side by side with libmodbus's own client doing the same four requests on two connections,
// interleaved in an order drawn at random each round. An optional first argument repeats the
// order of a seed printed before.
#include "../tests/peers/modbus_server/modbuspeer.h"
#include "intercalado.h"

#include <QCoreApplication>

#include <modbus/modbus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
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
    // Inputs that change every tick, as a running plant's do.
    uint8_t coils[24] = {}, lidas[16];
    uint16_t rexistros[3] = {}, rexLidos[2];
    auto entradas = [&](int i) {
        io.EntradasDixitais[1] = coils[0] = uint8_t(i & 1);
        io.EntradasDixitais[4] = uint8_t(i >> 8);
        rexistros[0] = uint16_t(i);
    };
    auto tickNoso = [&](int i) {
        entradas(i);
        return ModbusTCP::EscribeEntradasM221(io, clienteTCP2) && ModbusTCP::LeeSalidasM221(io, clienteTCP1)
               && ModbusTCP::EscribeEntradasAnaM221(io, clienteTCP2) && ModbusTCP::LeeSalidasAnaM221(io, clienteTCP1);
    };

    // Like for like with libmodbus: the same routines, each write followed by a read of its answer.
    uint8_t resposta[12];
    auto tickNosoAgardando = [&](int i) {
        entradas(i);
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
    auto tickLibmodbus = [&](int i) {
        entradas(i);
        return modbus_write_bits(m2, DirEntradas, 24, coils) == 24 && modbus_read_bits(m1, DirSaidas, 16, lidas) == 16
               && modbus_write_registers(m2, DirEntradasAna, 3, rexistros) == 3
               && modbus_read_registers(m1, DirSaidasAna, 2, rexLidos) == 2;
    };

    bench::Intercalado clientes;
    const size_t noso = clientes.engade("ours (ModbusTCP, 2 TCP clients), the tick", tickNoso);
    const size_t agardando = clientes.engade("ours, also waiting for each write's answer", tickNosoAgardando);
    char nomeLib[64];
    std::snprintf(nomeLib, sizeof nomeLib, "libmodbus %s (2 connections)", LIBMODBUS_VERSION_STRING);
    const size_t lib = clientes.engade(nomeLib, tickLibmodbus);
    clientes.corre(20, 500, bench::semente(argc, argv));
    const int fallos = clientes.fallos();

    const bench::Cifras a = clientes[noso].cifras(), w = clientes[agardando].cifras(), b = clientes[lib].cifras();
    std::printf("Schneider M221 tick (4 requests) on loopback against the libmodbus test server,\n%s\n",
                clientes.descricion().c_str());
    std::printf("| %-44s | median us | p90 us | p99 us | max us | CPU us/tick |\n", "client");
    std::printf("|----------------------------------------------|-----------|--------|--------|--------|-------------|\n");
    for (size_t i = 0; i < clientes.size(); ++i) {
        const bench::Cifras c = clientes[i].cifras();
        std::printf("| %-44s | %9.1f | %6.1f | %6.1f | %6.0f | %11.1f |\n", clientes[i].nome.c_str(), c.mediana, c.p90,
                    c.p99, c.maximo, clientes[i].cpuPorTickUs());
    }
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
