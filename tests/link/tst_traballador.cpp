#include "qboxtest.h"

#include <atomic>

#include "traballador.h"

#ifdef __linux__
#include <pthread.h>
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

    // Nor may it wake another processor: the worker runs on the one the thread that handed
    // it the task runs on, and follows that thread when it moves.
    void workerRunsOnTheCallersProcessor()
    {
#ifdef __linux__
        cpu_set_t dados;
        QCOMPARE(::pthread_getaffinity_np(::pthread_self(), sizeof dados, &dados), 0);
        struct Restaura {
            cpu_set_t s;
            ~Restaura() { ::pthread_setaffinity_np(::pthread_self(), sizeof s, &s); }
        } restaura{dados};
        QList<int> cpus;
        for (int c = 0; c < CPU_SETSIZE && cpus.size() < 4; ++c)
            if (CPU_ISSET(c, &dados))
                cpus << c;
        Traballador t;
        for (int c : cpus) {
            cpu_set_t so;
            CPU_ZERO(&so);
            CPU_SET(c, &so);
            QCOMPARE(::pthread_setaffinity_np(::pthread_self(), sizeof so, &so), 0);
            for (int i = 0; i < 10; ++i) {
                std::atomic<int> onde{-1};
                t.executa([&] { onde = ::sched_getcpu(); });
                QCOMPARE(onde.load(), c);
            }
        }
#else
        QSKIP("only Linux keeps a thread on a processor here");
#endif
    }
};

QBOX_TEST(tst_traballador)
#include "tst_traballador.moc"
