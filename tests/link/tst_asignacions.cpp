// A steady exchange allocates nothing for its requests: every buffer a request, its reply
// and the checks of the reply need is kept by the client between ticks, or lives on the
// stack. The heap allocations made on the link's worker in a tick of each family, once the
// link has settled, are counted and compared with those of a tick that sends nothing (an
// S7 family with no connection): what the hand-over itself costs the worker is the same in
// both, so any difference is the requests'. Then the hand-over itself: ticks driven as the
// launcher drives them (the timer's slot, the worker, the result applied from the event
// loop) allocate nothing at all, on any thread.
//
// The count replaces the C library's allocation functions for this test program (glibc
// only; the sanitizer builds bring their own and skip the test): contaasignacions.h.
#include "qboxtest.h"

#include "contaasignacions.h"
#include "intercambio.h"

#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <cstddef>

using namespace intercambio;
using contaasignacions::asignacions;
using contaasignacions::contando;

class tst_asignacions : public QObject {
    Q_OBJECT

    static constexpr int Asentamento = 8; // ticks before the count: the buffers take their room
    static constexpr int Contados = 40;

    // Heap allocations made off the ticking thread in a steady tick: the median of
    // `Contados` ticks (now and then a list of the event loop grows on the worker's post,
    // at no fixed tick).
    static long asignacionsPorTick(Banco &b)
    {
        b.tick(Asentamento);
        QList<long> porTick;
        contaasignacions::exento = true;
        for (int i = 0; i < Contados; ++i) {
            asignacions = 0;
            contando = true;
            b.tick();
            contando = false;
            porTick << asignacions.load();
        }
        contaasignacions::exento = false;
        std::sort(porTick.begin(), porTick.end());
        return porTick[Contados / 2];
    }

    // Heap allocations of the whole program (the ticking thread, the worker and every other)
    // across `Contados` steady ticks as the launcher runs them: the timer's slot hands the
    // exchange over and returns, and the event loop waits until the result is applied.
    static long asignacionsNoBucle(Banco &b)
    {
        const auto tick = [&b] {
            const int antes = b.link->intercambiosAplicados();
            b.link->TiempoLecturaEscrituraTimer();
            while (b.link->intercambiosAplicados() == antes)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            b.avanza(Banco::PeriodoTickMs);
        };
        for (int i = 0; i < Asentamento; ++i)
            tick();
        asignacions = 0;
        contando = true;
        for (int i = 0; i < Contados; ++i)
            tick();
        contando = false;
        return asignacions.load();
    }

private Q_SLOTS:
    void steadyTickAllocatesNothingForItsRequests_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("Codesys") << int(drvCodesys);
        QTest::newRow("Schneider M221") << int(drvSchneiderM221);
        QTest::newRow("Omron") << int(drvOmron);
        QTest::newRow("S7-1200/1500") << int(drvS7_1200);
        QTest::newRow("S7-300") << int(drvS7_300);
        QTest::newRow("LOGO!") << int(drvLogo);
    }
    void steadyTickAllocatesNothingForItsRequests()
    {
#ifdef QBOX_SEN_CONTA
        QSKIP("the allocations are counted on glibc without a sanitizer only");
#else
        QFETCH(int, familia);
        // What the hand-over costs the worker: a tick that sends nothing.
        Banco nada(drvS7_1200);
        nada.arrancaLink();
        nada.io.DriverPLC = drvS7_1200;
        QVERIFY(!nada.io.ConexionS7);
        const long base = asignacionsPorTick(nada);

        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        ponEntradas(b.io, 7);
        QVERIFY(b.planta->poeSaidas(b.io, patron(int(b.planta->saidas(b.io).size()), 11)));
        const int aplicadosAntes = b.link->intercambiosAplicados();
        const long conTicks = asignacionsPorTick(b);
        // Every tick ran its requests, and the PLC answered them.
        QCOMPARE(b.link->intercambiosAplicados() - aplicadosAntes, Asentamento + Contados);
        QVERIFY(b.informes.isEmpty());
        QVERIFY(b.cruzado(patron(int(b.planta->saidas(b.io).size()), 11)));
        QCOMPARE(conTicks, base);
#endif
    }

    // Nor does the hand-over: the exchange goes to the worker and its result comes back to
    // the interface thread without a heap allocation on either thread, tick after tick.
    void steadyTickThroughTheEventLoopAllocatesNothing_data() { steadyTickAllocatesNothingForItsRequests_data(); }
    void steadyTickThroughTheEventLoopAllocatesNothing()
    {
#ifdef QBOX_SEN_CONTA
        QSKIP("the allocations are counted on glibc without a sanitizer only");
#else
        QFETCH(int, familia);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        ponEntradas(b.io, 5);
        const QByteArray saidas = patron(int(b.planta->saidas(b.io).size()), 13);
        QVERIFY(b.planta->poeSaidas(b.io, saidas));
        const long n = asignacionsNoBucle(b);
        QVERIFY(b.informes.isEmpty());
        QVERIFY(b.cruzado(saidas));
        QCOMPARE(n, 0L);
#endif
    }
};

QBOX_TEST(tst_asignacions)
#include "tst_asignacions.moc"
