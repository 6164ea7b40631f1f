// The analog tank: the valve following the PLC's word, the level model, the level word and
// the selector byte, the graph feed, the input overlap refusal.
#include "modelstest.h"

#include "link/mensaxes.h"
#include "models/depositoanaloxico.h"
#include "models/grafica.h"
#include "widgets/gauges.h"
#include "widgets/knobs.h"
#include "widgets/selector.h"

#include <QLineEdit>
#include <QLineSeries>
#include <QValueAxis>

using namespace modelstest;

namespace {
// A connected tank on an S7 family beside its graph window, as the launcher holds them.
struct Tanque {
    Contorno contorno;
    ImaxeES io;
    ExchangeOnClock exchange;
    QWidget owner;
    Tfrm_grafica *g = nullptr;
    std::unique_ptr<Tfrm_depositoanaloxico> w;
    // Defaults give the output word the span 0..27648, so 13824 reads as a 50 % opening, while the
    // level word always uses 0..27648. No link is opened: the test writes the output image through
    // palabra and drives the window's timer by hand.
    explicit Tanque(int qwl = 0, int qwh = 27648, bool connect = true)
    {
        io.DriverPLC = drvS7_1200;
        io.PLCConectado = true;
        io.IPPLC = QStringLiteral("127.0.0.1");
        // The window only needs the exchange object to exist, because ticks call the timer slot
        // directly and the clock is never advanced.
        io.TiempoLecturaEscritura = &exchange;
        g = new Tfrm_grafica(&owner, io);
        w = std::make_unique<Tfrm_depositoanaloxico>(&owner, io);
        w->FormShow();
        w->AlturaDeposito->setPosition(0);
        w->Cmb_S(1)->setCurrentIndex(0);
        w->Cmb_S(2)->setCurrentIndex(1);
        w->SpinIB->setValue(0);
        w->SpinIW->setValue(64);
        w->SpinQWL->setValue(qwl);
        w->SpinQWH->setValue(qwh);
        w->SpinIWL->setValue(0);
        w->SpinIWH->setValue(27648);
        w->Cmb_Seccion->setCurrentIndex(5); // 100
        w->Cmb_Caudal->setCurrentIndex(5);  // 100
        w->Cmb_Valvula->setCurrentIndex(4); // 5: 0.5 % per tick
        if (connect)
            w->MnuConectarClick();
    }
    void palabra(int v)
    {
        // The word is split high byte first into slots 1 and 2, for example 13824 gives 54 and 0,
        // which is how the window reads the valve word back.
        io.SaidasAnaloxicas[1] = uint8_t(v / 256);
        io.SaidasAnaloxicas[2] = uint8_t(v % 256);
    }
    void ticks(int n)
    {
        // Each call is one data tick, so valve ramps and graph points can be counted in ticks,
        // with no wall or test clock involved.
        for (int i = 0; i < n; ++i)
            w->TimerDatosTimer();
    }
    double h() const { return w->AlturaDeposito->position(); }
};
} // namespace

class tst_depositoanaloxico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Tfrm_depositoanaloxico::estadoModulo().reinicia(); }

    void valvula_data()
    {
        QTest::addColumn<int>("qwl");
        QTest::addColumn<int>("qwh");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("apertura");
        QTest::addColumn<double>("knob");
        QTest::newRow("13824 of 27648, half way") << 0 << 27648 << 13824 << 50 << 25.0 << 25.0;
        QTest::newRow("13824 of 27648, reaches 50") << 0 << 27648 << 13824 << 100 << 50.0 << 50.0;
        QTest::newRow("13824 of 27648, stays at 50") << 0 << 27648 << 13824 << 300 << 50.0 << 50.0;
        // With the span 0..1, word 1 sets a target of 100, which is reached after 200 ticks at 0.5
        // per tick and then held.
        QTest::newRow("default QWH 1, word 1: 100") << 0 << 1 << 1 << 400 << 100.0 << 100.0;
        // Word 3 sets a target of 300, so after 400 ticks at 0.5 per tick the opening stands at
        // 200 and is still rising, while the knob shows no more than 100.
        QTest::newRow("default QWH 1, word 3: past 100") << 0 << 1 << 3 << 400 << 200.0 << 100.0;
        // Word 0 under the span 1000..2000 sets a target of -100, and 10 ticks take the opening to
        // -5, while the knob stays at 0.
        QTest::newRow("below QWL: negative") << 1000 << 2000 << 0 << 10 << -5.0 << 0.0;
        QTest::newRow("no span: reads 0") << 5 << 5 << 1000 << 10 << 0.0 << 0.0;
    }
    void valvula()
    {
        QFETCH(int, qwl);
        QFETCH(int, qwh);
        QFETCH(int, word);
        QFETCH(int, ticks);
        QFETCH(double, apertura);
        QFETCH(double, knob);
        Tanque t(qwl, qwh);
        t.palabra(word);
        t.ticks(ticks);
        QCOMPARE(Tfrm_depositoanaloxico::AperturaValvula, apertura);
        QCOMPARE(t.w->Valvula->position(), knob);
        // The valve picture switches to its open image only once the knob is above 1.
        QCOMPARE(t.w->ImaxeValvula->picture(), knob > 1 ? 1 : 0);
    }

    // A negative opening drains faster than a closed one.
    void aberturaNegativaBaleira()
    {
        // Both tanks get word 0, so pechada's opening stays at 0 while negativa's ramps below 0,
        // and both start from the same level of 50.
        Tanque pechada(0, 27648), negativa(1000, 2000);
        for (Tanque *t : {&pechada, &negativa}) {
            t->w->AlturaDeposito->setPosition(50);
            t->palabra(0);
            t->ticks(40);
        }
        QVERIFY(negativa.h() < pechada.h());
        QVERIFY(pechada.h() < 50);
    }

    void nivel_data()
    {
        QTest::addColumn<double>("inicio");
        QTest::addColumn<int>("word");
        QTest::addColumn<double>("saida");
        QTest::addColumn<int>("seccion"); // item index
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("tolerancia");
        // Outlet closed, inlet wide open: fills and stops at 100.
        QTest::newRow("fills to 100") << 0.0 << 27648 << 0.0 << 5 << 2000 << 100.0 << "100.00" << 0.0;
        // Outlet open, inlet closed: drains to 0 and stays there.
        QTest::newRow("drains to 0") << 30.0 << 0 << 100.0 << 0 << 2000 << 0.0 << "0.00" << 0.0;
        // Section 200, outlet 1: below 25 % one tick's change is under 0.005 and is lost.
        QTest::newRow("stalls on the two decimals") << 20.0 << 0 << 1.0 << 15 << 500 << 20.0 << "20.00" << 0.0;
        // Towards the equilibrium (Caudal x opening / (20 x outlet))^2 = (100 x 50 / 1000)^2 = 25,
        // stopping short of it where one tick's rise falls under 0.005.
        QTest::newRow("short of the equilibrium at 25") << 0.0 << 13824 << 50.0 << 5 << 20000 << 24.75 << "" << 0.25;
    }
    void nivel()
    {
        QFETCH(double, inicio);
        QFETCH(int, word);
        QFETCH(double, saida);
        QFETCH(int, seccion);
        QFETCH(int, ticks);
        QFETCH(double, esperado);
        QFETCH(QString, texto);
        QFETCH(double, tolerancia);
        Tanque t;
        t.w->AlturaDeposito->setPosition(inicio);
        t.w->ValvulaSalida->setPosition(saida);
        t.w->Cmb_Seccion->setCurrentIndex(seccion); // locked while connected, set here as the test's own plant
        t.palabra(word);
        // The lowest and highest levels are tracked on every tick, so an overshoot past 0 or 100
        // on any tick fails, even if the final level is back in range.
        double lo = 100, hi = 0;
        for (int i = 0; i < ticks; ++i) {
            t.ticks(1);
            lo = std::min(lo, t.h());
            hi = std::max(hi, t.h());
        }
        QVERIFY(lo >= 0 && hi <= 100);
        QVERIFY2(qAbs(t.h() - esperado) <= tolerancia, qPrintable(QString::number(t.h())));
        // An empty expected text, as in the equilibrium row, means the label is compared with the
        // final level printed to two decimals.
        QCOMPARE(t.w->NivelDeposito->text(), texto.isEmpty() ? QString::number(t.h(), 'f', 2) : texto);
        QCOMPARE(t.w->ImaxeValvulaSalida->picture(), saida > 1 ? 1 : 0);
    }

    // The level word and the selector byte in the S7 slots.
    void entradas_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("byte");
        QTest::newRow("position I: Manual") << 0 << 0x08;
        QTest::newRow("position 0") << 1 << 0;
        QTest::newRow("position II: Automatico") << 2 << 0x20;
    }
    void entradas()
    {
        QFETCH(int, selector);
        QFETCH(int, byte);
        Tanque t(0, 27648, false);
        // The two selector signals go on combo indices 3 and 5, which match the expected bytes
        // 0x08 and 0x20 as bits 3 and 5.
        t.w->Cmb_S(1)->setCurrentIndex(3);
        t.w->Cmb_S(2)->setCurrentIndex(5);
        t.w->MnuConectarClick();
        QVERIFY(t.w->conectado());
        t.w->Selector->setItemIndex(selector);
        t.w->SelectorChange();
        t.w->AlturaDeposito->setPosition(50);
        t.w->ValvulaSalida->setPosition(0);
        t.ticks(1);
        QCOMPARE(int(t.io.EntradasDixitais[1]), byte);
        // A level of 50 over the span 0..27648 gives the word 13824, high byte first.
        QCOMPARE(t.io.EntradasAnaloxicas[1] * 256 + t.io.EntradasAnaloxicas[2], 13824);
        QCOMPARE(t.io.NumEntradas, 1);
        QCOMPARE(t.io.NumSaidas, 2);
        QCOMPARE(t.io.NumEntradasAna, 2);
        QCOMPARE(t.io.DirEntradasAna, 64);
        QVERIFY(t.io.UsaAnaloxicas);
    }

    // One point per ten ticks; past 100 points the oldest goes and the x axis follows.
    void grafica()
    {
        Tanque t;
        t.palabra(13824);
        // Nine ticks add no point, because a point is added on every tenth tick.
        t.ticks(9);
        QCOMPARE(t.g->Serie1->count(), 0);
        t.ticks(1);
        QCOMPARE(t.g->Serie1->count(), 1);
        QCOMPARE(t.g->Serie2->at(0).y(), t.w->Valvula->position());
        QCOMPARE(t.g->DatoNivel, t.h());
        // After 1010 ticks in all the series have 101 points, are trimmed to 100, and the axis
        // shows the range 1..100.
        t.ticks(1000);
        QCOMPARE(t.g->Serie1->count(), 100);
        QCOMPARE(t.g->Serie2->count(), 100);
        QCOMPARE(t.g->Serie1->at(0).x(), 1.0);
        QVERIFY(!t.g->usaMinimoX() && !t.g->usaMaximoX());
        QCOMPARE(t.g->EixoX->min(), 1.0);
        QCOMPARE(t.g->EixoX->max(), 100.0);
        // The valve reaches 50 after 100 ticks at 0.5 per tick and stays there, so the last valve
        // value fed to the graph is exactly 50.
        QCOMPARE(t.g->DatoValvula, 50.0);
    }

    void solapamento_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<bool>("rexeita");
        // On the S7 the word at 4 covers bytes 4 and 5, so the selector byte at 5 overlaps it. A
        // byte at 6 does not overlap.
        QTest::newRow("S7, one apart") << int(drvS7_1200) << 5 << 4 << true;
        QTest::newRow("S7, two apart") << int(drvS7_1200) << 6 << 4 << false;
        // On Codesys the same number for the byte and the word is refused, and on Omron the
        // numbers 0 and 2 are accepted.
        QTest::newRow("Codesys, same") << int(drvCodesys) << 3 << 3 << true;
        QTest::newRow("Omron, two apart") << int(drvOmron) << 0 << 2 << false;
    }
    void solapamento()
    {
        QFETCH(int, familia);
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(bool, rexeita);
        Tanque t(0, 27648, false);
        t.io.DriverPLC = uint8_t(familia);
        t.w->SpinIB->setValue(ib);
        t.w->SpinIW->setValue(iw);
        t.w->SpinQW->setValue(8);
        t.w->MnuConectarClick();
        QCOMPARE(t.w->conectado(), !rexeita);
        // A refused connection shows exactly one message box, built from the two resource strings.
        // An accepted connection shows none.
        QCOMPARE(caixas(), rexeita ? QStringList{Mensaxes::par(Mensaxes::rscadena1(), Mensaxes::rscadena2())}
                                   : QStringList());
    }

    void graficaDoMenu()
    {
        Tanque t(0, 27648, false);
        QVERIFY(!t.g->isVisible());
        t.w->MnuGraficaClick();
        QVERIFY(t.g->isVisible());
        // Destroying the tank window, and not merely hiding it, is what takes the graph window off
        // the screen.
        t.w.reset(); // closing the tank hides the graph
        QVERIFY(!t.g->isVisible());
    }
};

QBOX_TEST(tst_depositoanaloxico)
#include "tst_depositoanaloxico.moc"
