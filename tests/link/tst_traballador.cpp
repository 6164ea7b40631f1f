#include "qboxtest.h"

#include <atomic>
#include <thread>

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

    // The worker is left where the system puts it: handing it a task from a thread kept on
    // one processor never narrows the processors it may run on, so a busy interface thread
    // never keeps it waiting for that one processor.
    void workerMayRunOnEveryProcessor()
    {
#ifdef __linux__
        cpu_set_t todos;
        QCOMPARE(::pthread_getaffinity_np(::pthread_self(), sizeof todos, &todos), 0);
        struct Restaura {
            cpu_set_t s;
            ~Restaura() { ::pthread_setaffinity_np(::pthread_self(), sizeof s, &s); }
        } restaura{todos};
        QList<int> cpus;
        for (int c = 0; c < CPU_SETSIZE && cpus.size() < 4; ++c)
            if (CPU_ISSET(c, &todos))
                cpus << c;
        Traballador t;
        for (int c : cpus) {
            cpu_set_t so;
            CPU_ZERO(&so);
            CPU_SET(c, &so);
            QCOMPARE(::pthread_setaffinity_np(::pthread_self(), sizeof so, &so), 0);
            for (int i = 0; i < 3; ++i) {
                cpu_set_t doTraballador;
                CPU_ZERO(&doTraballador);
                t.executa([&] { ::pthread_getaffinity_np(::pthread_self(), sizeof doTraballador, &doTraballador); });
                QVERIFY(CPU_EQUAL(&doTraballador, &todos));
            }
        }
#else
        QSKIP("only Linux keeps a thread on a processor here");
#endif
    }

    // The exchange runs in turn with the tasks: after those queued before it was asked for,
    // before those queued after; its end is told on the asking thread, from its event loop.
    void exchangeRunsInTurnWithTheTasks()
    {
        Traballador t;
        QStringList orde; // written by the worker only, read once it has ended all
        int rematados = 0;
        t.ponIntercambio([&] { orde << QStringLiteral("exchange"); }, [&] { ++rematados; });
        std::atomic<bool> solta{false};
        t.envia([&] {
            while (!solta)
                std::this_thread::yield(); // holds the worker while the rest is queued
            orde << QStringLiteral("before");
        });
        t.lanzaIntercambio();
        t.envia([&] { orde << QStringLiteral("after"); });
        QVERIFY(!t.intercambioRematado());
        solta = true;
        t.executa([] {});
        QVERIFY(t.intercambioRematado());
        QCOMPARE(orde, QStringList({QStringLiteral("before"), QStringLiteral("exchange"), QStringLiteral("after")}));
        QCOMPARE(rematados, 0); // not behind the event loop's back
        QTRY_COMPARE(rematados, 1);
        t.lanzaIntercambio();
        t.agardaIntercambio();
        QCOMPARE(orde.size(), 4);
        QTRY_COMPARE(rematados, 2);
    }
};

QBOX_TEST(tst_traballador)
#include "tst_traballador.moc"
