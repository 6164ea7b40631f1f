#pragma once
// The single-window benchmarks' PLC: the libmodbus test server on a free loopback port as a
// Codesys ControlWin PLC, the link connected to it as the program does, and the launcher's
// 50 ms exchange timer driving one whole exchange a tick.
#include "../tests/peers/modbus_server/modbuspeer.h"
#include "link/enlace.h"
#include "link/exchangetimer.h"
#include "link/varvpud.h"

#include <QByteArray>
#include <cstdio>
#include <memory>

struct PlcCodesys {
    ModbusPeer peer{QStringLiteral(QBOX_PEERS_BIN_DIR "/modbus_server/modbus_server")};
    ImaxeES io;
    VarVpuD vpu;
    EnlacePLC link{io, vpu};
    int exchangeTicks = 0;
    std::unique_ptr<QtExchangeTimer> exchange;

    // Starts the server, connects and sets the exchange timer; on a failure says so on
    // stderr under the benchmark's name.
    bool arranca(const char *bench)
    {
        if (!peer.arranca()) {
            std::fprintf(stderr, "%s: cannot start the Modbus test server\n", bench);
            return false;
        }
        io.DriverPLC = drvCodesys;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.PortoPLC = peer.porto();
        if (!link.conectaModbus(io.IPPLC, io.PortoPLC)) {
            std::fprintf(stderr, "%s: connect failed\n", bench);
            return false;
        }
        io.PLCConectado = true;
        exchange = std::make_unique<QtExchangeTimer>([this] {
            ++exchangeTicks;
            link.tickCompleto();
        });
        io.TiempoLecturaEscritura = exchange.get();
        return true;
    }

    // The PLC's output byte `qb` set in the server: PLC byte n is register byte n xor 1.
    void ponSaidas(int qb, uint8_t byte)
    {
        QByteArray regs(20, '\0');
        regs[qb ^ 1] = char(byte);
        peer.pon("ir", 0, regs);
    }
};
