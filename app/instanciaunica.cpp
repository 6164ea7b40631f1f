#include "instanciaunica.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include "platform/platform.h"

namespace {
// Any right of the group or of the others.
constexpr QFileDevice::Permissions kAlleos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kPropios = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
} // namespace

bool InstanciaUnica::cartafolSeguro(const QString &cartafol)
{
    if (cartafol.isEmpty())
        return false;
    const QFileInfo f(cartafol);
    if (f.isSymLink() || !f.isDir())
        return false;
#ifdef Q_OS_WIN
    return true; // the user's own profile; the pipe's access is the user's alone
#else
    return f.ownerId() == Plataforma::IdUsuario() && !(f.permissions() & kAlleos)
           && (f.permissions() & kPropios) == kPropios;
#endif
}

QString InstanciaUnica::cartafolPrivado()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (cartafolSeguro(runtime))
        return runtime;
    const QString propio = QDir::tempPath() + QStringLiteral("/quarnelbox-") + QString::number(Plataforma::IdUsuario());
    // Created private; one that is there already is used only if it is this user's alone
    // (one that someone else made is never taken, nor its rights changed).
    if (!QFileInfo::exists(propio))
        QDir().mkdir(propio, kPropios);
    return cartafolSeguro(propio) ? propio : QString();
#endif
}

InstanciaUnica::InstanciaUnica(const QString &nome, const QString &cartafol, QObject *parent) : QObject(parent)
{
    const QString dir = cartafol.isEmpty() ? cartafolPrivado() : cartafol;
    if (!cartafolSeguro(dir))
        return; // nowhere safe: this start runs on its own
    ficheiroLock_ = dir + QLatin1Char('/') + nome + QStringLiteral(".lock");
#ifdef Q_OS_WIN
    const QByteArray h = QCryptographicHash::hash(dir.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    server_ = nome + QLatin1Char('-') + QString::fromLatin1(h);
#else
    server_ = dir + QLatin1Char('/') + nome + QStringLiteral(".sock");
#endif
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::avisa(int waitMs)
{
    QLocalSocket s;
    s.connectToServer(server_);
    if (!s.waitForConnected(waitMs))
        return false;
    // What is sent is not looked at: the start alone is the message.
    s.write("show\n");
    s.waitForBytesWritten(waitMs);
    s.disconnectFromServer();
    return true;
}

void InstanciaUnica::escoitaAgora()
{
    // The lock is this instance's: a socket file left by a program that crashed goes.
    QLocalServer::removeServer(server_);
    listener_ = new QLocalServer(this);
    listener_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener_->listen(server_))
        qWarning("QuarnelboxTCP: cannot listen for later starts: %s", qPrintable(listener_->errorString()));
    connect(listener_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = listener_->nextPendingConnection()) {
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
            c->disconnectFromServer();
            Q_EMIT outraInstancia();
        }
    });
}

bool InstanciaUnica::entregaAOutra(int waitMs)
{
    if (server_.isEmpty()) {
        qWarning("QuarnelboxTCP: no private folder for the single-instance lock; this start runs on its own");
        return false;
    }
    lock_ = std::make_unique<QLockFile>(ficheiroLock_);
    lock_->setStaleLockTime(0); // held for the whole run: only a dead holder frees it
    const QDeadlineTimer prazo(waitMs);
    for (;;) {
        if (lock_->tryLock(0)) {
            escoitaAgora();
            return false;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            qWarning("QuarnelboxTCP: cannot take the single-instance lock; this start runs on its own");
            lock_.reset();
            return false;
        }
        // Held by a running instance: it listens already, or will in a moment.
        if (avisa(int(qMin<qint64>(prazo.remainingTime(), 1000))))
            return true;
        if (prazo.hasExpired())
            return true; // its holder runs but does not answer: still one program
        QThread::msleep(20);
    }
}
