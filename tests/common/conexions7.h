#pragma once
// The connection dialog's S7 steps, as a test that drives a window through the real link
// takes them: the socket to the peer, the interface and the connection of the family in
// io.DriverPLC at io.IPPLC, and the link marked as standing. And the wait for the end of an
// attempt the dialog itself makes, whose steps run on the link's worker.
#include <QCoreApplication>
#include <QTimer>

#include "link/conectorplc.h"
#include "link/enlace.h"
#include "link/exchangetimer.h"
#include "link/imaxees.h"
#include "link/varvpud.h"

namespace qboxtest {
inline bool conectaS7(EnlacePLC &link, ImaxeES &io, int port)
{
    const int fd = link.abreSocketS7(port, io.IPPLC);
    if (fd <= 0)
        return false;
    io.SocketS7.rfd = io.SocketS7.wfd = fd;
    link.creaInterfaceS7(io.DriverPLC);
    link.creaConexionS7(io.DriverPLC);
    if (link.conectaS7() != 0)
        return false;
    io.PLCConectado = true;
    return true;
}

// The launcher's link connected to the S7 peer on `port` as the dialog does for `familia`,
// with the I/O image it serves and a recording exchange timer.
struct EnlaceS7 {
    ImaxeES io;
    ManualExchangeTimer exchange;
    VarVpuD vpu;
    EnlacePLC link{io, vpu};
    bool conecta(int familia, int port)
    {
        io.TiempoLecturaEscritura = &exchange;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = uint8_t(familia);
        return conectaS7(link, io, port);
    }
};

// After "&Aceptar" (or the Omron probe's Timer1Timer): runs the interface thread's events
// until the attempt's last step has come back, so that the dialog has shown its outcome.
// Nothing else runs meanwhile: a timer of the dialog started by the last step has not
// fired yet. False when no step came back within the bound (the link's own waits are
// shorter by far).
inline bool agardaIntento(const ConectorPLC &link, int limiteMs = 60000)
{
    QTimer guarda; // wakes the wait below when the bound has passed
    guarda.setSingleShot(true);
    guarda.start(limiteMs);
    while (link.intentoPendente()) {
        if (!guarda.isActive())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
} // namespace qboxtest
