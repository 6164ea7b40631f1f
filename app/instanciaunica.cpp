#include "instanciaunica.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

InstanciaUnica::InstanciaUnica(const QString &nome, QObject *parent) : QObject(parent)
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const QByteArray h = QCryptographicHash::hash((nome + QLatin1Char('|') + user).toUtf8(), QCryptographicHash::Sha1);
    server_ = nome + QLatin1Char('-') + QString::fromLatin1(h.toHex().left(12));
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::entregaAOutra(int waitMs)
{
    {
        QLocalSocket s;
        s.connectToServer(server_);
        if (s.waitForConnected(waitMs)) {
            s.write("show\n");
            s.waitForBytesWritten(waitMs);
            s.disconnectFromServer();
            return true;
        }
    }
    // Nobody answers: a server file left by a program that crashed is removed first.
    QLocalServer::removeServer(server_);
    listener_ = new QLocalServer(this);
    listener_->setSocketOptions(QLocalServer::UserAccessOption);
    listener_->listen(server_);
    connect(listener_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = listener_->nextPendingConnection()) {
            // What the second start sends is not looked at: the start alone is the message.
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            c->disconnectFromServer();
            Q_EMIT outraInstancia();
        }
    });
    return false;
}
