#include "clienteudp.h"

#include "cancelacion.h"
#include "enderezoip.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QUdpSocket>
#include <algorithm>

ErroClienteUDP::ErroClienteUDP(const QString &message) : std::runtime_error(message.toStdString()) {}

ClienteUDP::ClienteUDP() = default;
ClienteUDP::~ClienteUDP() = default;

void ClienteUDP::setBoundIP(const QString &ip)
{
    if (ip != boundIP_)
        socket_.reset();
    boundIP_ = ip;
}

void ClienteUDP::setBoundPort(uint16_t port)
{
    if (port != boundPort_)
        socket_.reset();
    boundPort_ = port;
}

bool ClienteUDP::isBound() const { return socket_ && socket_->state() == QAbstractSocket::BoundState; }

uint16_t ClienteUDP::localPort() const { return isBound() ? socket_->localPort() : 0; }

bool ClienteUDP::bind()
{
    if (isBound())
        return true;
    QHostAddress local(QHostAddress::AnyIPv4);
    if (!boundIP_.isEmpty()) {
        uint32_t a = 0;
        if (!EnderezoIP::le(boundIP_, a)) {
            lastError_ = QCoreApplication::translate("ClienteUDP", "La Dirección IP no es válida") + QStringLiteral(": ") + boundIP_;
            return false;
        }
        local = QHostAddress(a);
    }
    auto s = std::make_unique<QUdpSocket>();
    if (!s->bind(local, boundPort_)) {
        lastError_ = s->errorString();
        return false;
    }
    socket_ = std::move(s);
    return true;
}

void ClienteUDP::SendBuffer(const QString &host, uint16_t port, const QByteArray &datagram)
{
    const QString where = host + QLatin1Char(':') + QString::number(port);
    uint32_t a = 0;
    if (!EnderezoIP::le(host, a)) {
        lastError_ = QCoreApplication::translate("ClienteUDP", "La Dirección IP no es válida");
        throw ErroClienteUDP(where + QStringLiteral(": ") + lastError_);
    }
    if (!bind())
        throw ErroClienteUDP(where + QStringLiteral(": ") + lastError_);
    const qint64 sent = socket_->writeDatagram(datagram, QHostAddress(a), port);
    if (sent != datagram.size()) {
        lastError_ = socket_->errorString();
        // Qt keeps the failed write's error and closes the socket at its next wait, taking
        // that error for one of the wait; a socket bound afresh at the next use is cleaner.
        socket_.reset();
        throw ErroClienteUDP(where + QStringLiteral(": ") + lastError_);
    }
}

int ClienteUDP::ReceiveBuffer(uint8_t *dest, int max, int timeoutMs)
{
    if (!bind())
        return -1;
    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    // waitForReadyRead may come back early without a datagram; keep waiting until the deadline.
    // Under a cancellation token the wait goes in slices and ends when it is requested.
    const Cancelacion *c = Cancelacion::actual();
    while (!socket_->hasPendingDatagrams()) {
        if (c && c->pedida())
            return 0;
        const qint64 left = c ? std::min<qint64>(deadline.remainingTime(), Cancelacion::FatiaMs) : deadline.remainingTime();
        if (left <= 0 || !socket_->waitForReadyRead(int(left))) {
            if (!isBound()) { // the wait failed and Qt closed the socket
                lastError_ = socket_->errorString();
                socket_.reset();
                return 0;
            }
            if (socket_->hasPendingDatagrams())
                break;
            if (deadline.hasExpired() || socket_->error() != QAbstractSocket::SocketTimeoutError)
                return 0;
        }
    }
    const qint64 n = socket_->readDatagram(reinterpret_cast<char *>(dest), std::max(max, 0));
    if (n < 0) {
        lastError_ = socket_->errorString();
        return 0;
    }
    return int(n);
}
