#include "qboxtest.h"

#include <atomic>

#include "traballador.h"

#ifdef __linux__
#include <sched.h>
#endif

// The exchange worker's thread, as the system schedules it.
class tst_traballador : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Handing the worker a task wakes it; that wake-up must not take the processor from the
    // interface thread in the middle of its tick. On Linux the worker is a batch thread,
    // which the scheduler never prefers on wake-up to the thread running.
    void workerNeverPreemptsTheThreadThatWakesIt()
    {
#ifdef __linux__
        Traballador t;
        std::atomic<int> policy{-1};
        t.executa([&] { policy = ::sched_getscheduler(0); });
        QCOMPARE(policy.load(), int(SCHED_BATCH));
        // The thread that handed the task over keeps its own class.
        QCOMPARE(::sched_getscheduler(0), int(SCHED_OTHER));
#else
        QSKIP("only Linux has batch threads");
#endif
    }
};

QBOX_TEST(tst_traballador)
#include "tst_traballador.moc"
