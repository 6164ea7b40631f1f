#pragma once
// What the window benchmarks measure of their own process: processor time (every thread,
// user and system), resident memory, and a wait that keeps the event loop and so the
// window's timers running.
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

namespace proceso {

inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident memory in KiB from /proc ("VmRSS:" now, "VmHWM:" the peak); -1 when unknown.
inline long procKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(field))
            return l.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline double procMiB(const char *field) { return double(procKiB(field)) / 1024.0; }

// Runs the event loop for `ms` milliseconds of wall time.
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace proceso
