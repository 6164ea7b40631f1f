#pragma once
// The control channel of a test peer: one line each way on its standard input and output.
// An answer is waited for as long as the peer runs, its state looked at about once a second,
// up to a generous cap, so that a busy machine slows a test down instead of failing it. A
// peer that ended, or froze past the cap, is told with its exit status or process state and
// the command it missed: in motivo() and as a warning in the test's output.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtDebug>

#include <algorithm>
#include <functional>

class CanalPeer {
public:
    static constexpr int LimiteMs = 60000;
    static constexpr int MiradaMs = 1000;

    // `nome` names the peer in the reports ("the Modbus server").
    CanalPeer(QProcess &proc, QString nome) : proc_(proc), nome_(std::move(nome)) {}

    // How long the next waits may last at most.
    void ponLimite(int ms) { limiteMs_ = ms; }
    // Called at each look at a peer that has not answered yet.
    void ponVixia(std::function<void()> vixia) { vixia_ = std::move(vixia); }
    // Why the last wait got no line; empty when it got one.
    const QString &motivo() const { return motivo_; }
    qint64 pid() const { return proc_.processId(); }

    // One command line, and the line that answers it (trimmed), or a null array.
    QByteArray orde(const QByteArray &texto)
    {
        proc_.write(texto + '\n');
        proc_.waitForBytesWritten(MiradaMs);
        return linea(texto);
    }
    // The next line the peer writes (trimmed), or a null array; `agardando` is what it
    // answers, for the report.
    QByteArray linea(const QByteArray &agardando)
    {
        motivo_.clear();
        const QDeadlineTimer fin(limiteMs_);
        while (!proc_.canReadLine()) {
            if (proc_.state() == QProcess::NotRunning)
                return falla(QStringLiteral("%1 ended (%2) before answering \"%3\"")
                                 .arg(nome_, saida(), QString::fromUtf8(agardando)));
            if (fin.hasExpired())
                return falla(QStringLiteral("%1 froze: no answer to \"%2\" in %3 s (process state %4)")
                                 .arg(nome_, QString::fromUtf8(agardando))
                                 .arg(limiteMs_ / 1000.0)
                                 .arg(estado()));
            const int espera = int(std::clamp<qint64>(fin.remainingTime(), 1, MiradaMs));
            if (!proc_.waitForReadyRead(espera) && vixia_ && proc_.state() != QProcess::NotRunning)
                vixia_();
        }
        return proc_.readLine().trimmed();
    }

private:
    QByteArray falla(const QString &texto)
    {
        motivo_ = texto;
        qWarning("%s", qPrintable(texto));
        return QByteArray();
    }
    QString saida() const
    {
        if (proc_.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("killed by signal %1").arg(proc_.exitCode());
        return QStringLiteral("exit code %1").arg(proc_.exitCode());
    }
    // The state letter the system shows for the process (T: stopped), where it shows one.
    QString estado() const
    {
        QFile f(QStringLiteral("/proc/%1/stat").arg(proc_.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("unknown");
        const QByteArray s = f.readAll();
        const qsizetype i = s.lastIndexOf(')');
        return i < 0 || i + 2 >= s.size() ? QStringLiteral("unknown") : QString(QLatin1Char(s[i + 2]));
    }

    QProcess &proc_;
    QString nome_;
    int limiteMs_ = LimiteMs;
    std::function<void()> vixia_;
    QString motivo_;
};
