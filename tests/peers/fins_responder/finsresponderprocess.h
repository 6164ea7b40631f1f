#pragma once
// Starts the FINS responder for a test and talks to it on its command channel: the UDP port
// it bound, and its word memory to inspect and set. An answer is waited for while the
// responder runs (canalpeer.h). Stopped when the object goes.
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "qboxtest.h"
#include "../canalpeer.h"

#include <signal.h>

class FinsResponderProcess {
public:
    ~FinsResponderProcess() { stop(); }

    static QString program() { return qboxtest::peersBinDir() + QStringLiteral("/fins_responder/fins_responder"); }

    // Starts the responder on `port` (0: one the system picks; a restarted responder takes
    // the port of its predecessor); false with `error` set on failure.
    bool start(QString *error, quint16 port = 0)
    {
        if (!QFileInfo::exists(program())) {
            *error = QStringLiteral("responder not built: ") + program();
            return false;
        }
        proc_.setProgram(program());
        proc_.setArguments({QString::number(port)});
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start();
        if (!proc_.waitForStarted(5000)) {
            *error = QStringLiteral("responder did not start: ") + proc_.errorString();
            return false;
        }
        const QString first = QString::fromUtf8(canal_.linea("start"));
        const QStringList parts = first.split(QLatin1Char(' '));
        bool ok = false;
        port_ = 0;
        if (parts.size() == 2 && parts[0] == QLatin1String("port"))
            port_ = quint16(parts[1].toUInt(&ok));
        if (!ok || port_ == 0) {
            *error = QStringLiteral("responder said: ") + first;
            return false;
        }
        return true;
    }

    quint16 port() const { return port_; }
    // The command channel: why the last command got no answer.
    CanalPeer &canal() { return canal_; }

    // One command line, its one answer line (empty when none came in time).
    QString command(const QString &line)
    {
        return QString::fromUtf8(canal_.orde(line.toUtf8()));
    }

    bool set(const QString &area, int word, const QList<quint16> &values)
    {
        QString line = QStringLiteral("set %1 %2").arg(area).arg(word);
        for (quint16 v : values)
            line += QStringLiteral(" %1").arg(v, 0, 16);
        return command(line) == QLatin1String("ok");
    }

    // The words, or an empty list when the responder refused.
    QList<quint16> get(const QString &area, int word, int count)
    {
        const QStringList parts = command(QStringLiteral("get %1 %2 %3").arg(area).arg(word).arg(count)).split(QLatin1Char(' '));
        QList<quint16> out;
        if (parts.value(0) != QLatin1String("words") || parts.size() != count + 1)
            return out;
        for (int i = 1; i < parts.size(); ++i)
            out.append(quint16(parts[i].toUInt(nullptr, 16)));
        return out;
    }

    // How many requests it has answered (every datagram sent before this call included).
    int served()
    {
        const QStringList parts = command(QStringLiteral("served")).split(QLatin1Char(' '));
        return parts.value(0) == QLatin1String("served") ? parts.value(1).toInt() : -1;
    }

    // Holds the responder's process, as a controller that hangs: it answers nothing and what
    // arrives waits in its socket; or lets it run on, answering what waited. False when it
    // does not run.
    bool suspend(bool on)
    {
        const qint64 pid = proc_.processId();
        return proc_.state() == QProcess::Running && pid > 0 && ::kill(pid_t(pid), on ? SIGSTOP : SIGCONT) == 0;
    }

    void stop()
    {
        if (proc_.state() == QProcess::NotRunning)
            return;
        suspend(false);
        proc_.write("quit\n");
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(3000)) {
            proc_.kill();
            proc_.waitForFinished(3000);
        }
    }

private:
    QProcess proc_;
    CanalPeer canal_{proc_, QStringLiteral("the FINS responder")};
    quint16 port_ = 0;
};
