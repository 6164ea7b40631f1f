#pragma once
// Starts and drives the S7 server peer (server.js, node-snap7's server) for the tests and
// the benchmark: one node process per peer, on a port the peer chose, spoken to by lines; an
// answer is waited for while the peer runs (canalpeer.h).
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "../canalpeer.h"

class S7Peer {
public:
    // `folder` is tests/peers/s7_server of the source tree.
    explicit S7Peer(const QString &folder) : folder_(folder) {}
    S7Peer(const S7Peer &) = delete;
    S7Peer &operator=(const S7Peer &) = delete;
    ~S7Peer() { quit(); }

    // Starts the peer, on `port` when given (a free one it picks otherwise); false with the
    // reason when it could not.
    bool start(QString *why, int port = 0)
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            return fail(why, QStringLiteral("node is not installed"));
        if (!QDir(folder_ + QStringLiteral("/node_modules/node-snap7")).exists())
            return fail(why, QStringLiteral("node-snap7 is missing: run scripts/setup.sh"));
        process_.setWorkingDirectory(folder_);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("server.js")};
        if (port > 0)
            args << QString::number(port);
        process_.start(node, args);
        if (!process_.waitForStarted(10000))
            return fail(why, QStringLiteral("node did not start"));
        const QString first = QString::fromUtf8(canal_.linea("start"));
        if (!first.startsWith(QStringLiteral("port ")))
            return fail(why, QStringLiteral("the peer said \"%1\"").arg(first));
        port_ = first.mid(5).toInt();
        return port_ > 0 || fail(why, QStringLiteral("no port"));
    }

    int port() const { return port_; }
    // The command channel: why the last command got no answer.
    CanalPeer &canal() { return canal_; }

    // One command; the answer after "ok" (empty when none), or a null string on "err".
    QString command(const QString &text)
    {
        const QString answer = QString::fromUtf8(canal_.orde(text.toUtf8()));
        if (answer == QLatin1String("ok"))
            return QStringLiteral("");
        if (answer.startsWith(QStringLiteral("ok ")))
            return answer.mid(3);
        return QString();
    }

    // The peer's memory: area is "PE", "PA" or "DB<n>".
    QByteArray get(const QString &area, int start, int length)
    {
        const QString hex = command(QStringLiteral("get %1 %2 %3").arg(area).arg(start).arg(length));
        return hex.isNull() ? QByteArray() : QByteArray::fromHex(hex.toLatin1());
    }
    bool set(const QString &area, int start, const QByteArray &bytes)
    {
        return !command(QStringLiteral("set %1 %2 %3").arg(area).arg(start)
                            .arg(QString::fromLatin1(bytes.toHex()))).isNull();
    }
    // Stops the server: every client is dropped and nothing listens any more.
    bool stopServer() { return !command(QStringLiteral("stop")).isNull(); }
    // Starts it again on the same port, with the memory it had.
    bool startServer() { return !command(QStringLiteral("start")).isNull(); }

    // Ends the peer's process the hard way, as a PLC switched off: the system closes its sockets.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    void quit()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    static bool fail(QString *why, const QString &text)
    {
        if (why)
            *why = text;
        return false;
    }

    QString folder_;
    QProcess process_;
    CanalPeer canal_{process_, QStringLiteral("the S7 server")};
    int port_ = 0;
};
