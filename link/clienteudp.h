#pragma once
// The launcher's UDP client (`ClienteUDP`): one socket bound to a local address and port,
// sending datagrams to an explicit destination and taking the datagrams that come back to
// its own port, one at a time, each wait bounded. Broadcast destinations are allowed (Qt
// switches broadcasting on for every UDP socket).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>

class QUdpSocket;

// A datagram that could not be sent (bad destination, socket error). The message names the
// destination and the system's reason.
class ErroClienteUDP : public std::runtime_error {
public:
    explicit ErroClienteUDP(const QString &message);
    QString mensaxe() const { return QString::fromUtf8(what()); }
};

class ClienteUDP {
public:
    ClienteUDP();
    ~ClienteUDP();
    ClienteUDP(const ClienteUDP &) = delete;
    ClienteUDP &operator=(const ClienteUDP &) = delete;

    // Local end, used when the socket is bound: by default any address and a port the system
    // picks. Changing it closes a socket already bound; the next use binds again.
    void setBoundIP(const QString &ip);
    void setBoundPort(uint16_t port);
    QString boundIP() const { return boundIP_; }
    uint16_t boundPort() const { return boundPort_; }

    // Binds the socket when it is not bound yet (the first send or receive does it too).
    bool bind();
    bool isBound() const;
    // The local port replies come back to; 0 before the socket is bound.
    uint16_t localPort() const;

    // Sends one datagram to `host` (dotted IPv4 text, read by EnderezoIP) at `port`. Throws
    // ErroClienteUDP when the address is not valid or the datagram cannot be sent.
    void SendBuffer(const QString &host, uint16_t port, const QByteArray &datagram);

    // Waits at most `timeoutMs` for one datagram and takes it off the socket whole; copies at
    // most `max` bytes of it into `dest` (the rest of a longer datagram is dropped). Returns
    // the number of bytes copied: 0 when nothing arrived in time (or the datagram was empty),
    // -1 when the socket cannot be used.
    int ReceiveBuffer(uint8_t *dest, int max, int timeoutMs);

    // The system's reason for the last failure.
    QString lastError() const { return lastError_; }

private:
    QString boundIP_;
    uint16_t boundPort_ = 0;
    QString lastError_;
    std::unique_ptr<QUdpSocket> socket_;
};
