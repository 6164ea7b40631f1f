#pragma once
// The connection dialog's S7 steps, as a test that drives a window through the real link
// takes them: the socket to the peer, the interface and the connection of the family in
// io.DriverPLC at io.IPPLC, and the link marked as standing.
#include "link/enlace.h"
#include "link/imaxees.h"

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
} // namespace qboxtest
