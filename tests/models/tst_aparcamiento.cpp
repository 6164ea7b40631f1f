// The car park: barriers on the PLC's orders and their limit switches, the entry and exit
// sequences with their waits, the counter and its display, connect and disconnect.
#include "modelstest.h"

#include "models/aparcamiento.h"
#include "widgets/gauges.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/shapes.h"

#include <QPushButton>
#include <QToolButton>

using namespace modelstest;

namespace {
// The PLC's orders as bits of its output byte (Cmb_E1..E6 on bits 0..5).
enum Orde : uint8_t { SV = 0x01, SR = 0x02, EN_A = 0x04, EN_C = 0x08, SA_A = 0x10, SA_C = 0x20 };

// A connected car park on an S7 family: read signals on bits 0..5, produced ones on items
// 0..11 (Marcha .. PSA over the two input bytes). Time passes on the test clock.
struct Parque {
    TestClock clock;
    Conexion con;
    std::unique_ptr<Tfrm_aparcamiento> w;
    explicit Parque(bool connect = true)
    {
        w = std::make_unique<Tfrm_aparcamiento>(nullptr, con.io);
        w->FormShow();
        bitsDistintos(*w);
        if (connect)
            w->MnuConectarClick();
    }
    Tfrm_aparcamiento::Estado &planta() { return Tfrm_aparcamiento::plantaModulo(); }
    int32_t s(int i) { return w->estado().SinalS[i]; }
    void ordes(uint8_t o) { con.io.SaidasDixitais[1] = o; }
    void corre(int ms) { clock.advance(ms); }
    // Lets time pass until `feito` holds, at most `ms`; whether it came.
    bool ata(const std::function<bool()> &feito, int ms = 20000)
    {
        for (int t = 0; t < ms; t += 10) {
            if (feito())
                return true;
            clock.advance(10);
        }
        return feito();
    }
    int entrada() const { return w->Puerta_Entrada->x(); }
    int saida() const { return w->Puerta_Salida->x(); }
    int topEntrada() const { return w->CocheEntrada->y(); }
    // One car in, the PLC's orders given at the right steps.
    bool entraUn()
    {
        w->Btn_EntraCocheClick();
        ordes(EN_A);
        if (!ata([&] { return planta().FaseEntrada == 5; }))
            return false;
        ordes(EN_C);
        if (!ata([&] { return planta().FaseEntrada == 6; }))
            return false;
        ordes(0);
        return ata([&] { return !w->EntradaCoche->isActive(); });
    }
    bool saleUn()
    {
        w->Btn_SaleCocheClick();
        ordes(SA_A);
        if (!ata([&] { return s(7) == 1; })) // Salida2: past the barrier
            return false;
        ordes(SA_C);
        if (!ata([&] { return planta().FaseSalida == 5 && saida() >= 381; }))
            return false;
        ordes(0);
        return ata([&] { return !w->SalidaCoche->isActive(); });
    }
};

int digitos(const Tfrm_aparcamiento &w) { return w.Coches_1->value() * 10 + w.Coches_0->value(); }
} // namespace

class tst_aparcamiento : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_aparcamiento::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    void opensClosedAndEmpty()
    {
        Parque p(false);
        QCOMPARE(p.entrada(), 131);
        QCOMPARE(p.saida(), 381);
        QVERIFY(p.w->CocheEntrada->isHidden());
        QVERIFY(p.w->CocheSalida->isHidden());
        QCOMPARE(p.s(2), 1); // Paro: normally closed
        QCOMPARE(p.w->SemaforoLedVerde->state(), TAdvLed::lsDisabled);
        QCOMPARE(p.w->Cmb_S(1)->count(), 16); // relabelled over two bytes
        QCOMPARE(p.w->Cmb_E(1)->count(), 8);
        QVERIFY(!p.w->Btn_EntraCoche->isEnabled());
        QCOMPARE(digitos(*p.w), 0);
    }

    void connectWritesTwoInputBytesAndLeavesTheExitButtonOff()
    {
        Parque p(false);
        p.w->SpinIB->setValue(6);
        p.w->SpinQB->setValue(3);
        p.con.io.UsaAnaloxicas = true;
        p.w->MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QCOMPARE(p.con.io.NumEntradas, 2);
        QCOMPARE(p.con.io.NumSaidas, 1);
        QCOMPARE(p.con.io.DirEntradas, 6);
        QCOMPARE(p.con.io.DirSaidas, 3);
        QVERIFY(!p.con.io.UsaAnaloxicas);
        QVERIFY(p.w->Btn_EntraCoche->isEnabled());
        QVERIFY(!p.w->Btn_SaleCoche->isEnabled());
        // The first tick: Paro (bit 1), and the closed barriers PEC (item 8) and PSC (item 10).
        p.corre(10);
        QCOMPARE(p.con.io.EntradasDixitais[1], uint8_t(0x02));
        QCOMPARE(p.con.io.EntradasDixitais[2], uint8_t(0x05));
        QCOMPARE(p.w->F[5]->picture(), 1); // PEC lit
        QCOMPARE(p.w->F[8]->picture(), 3); // PSC lit, the other drawing
        QCOMPARE(p.w->SemaforoLedVerde->state(), TAdvLed::lsOff);
    }

    void comboWithoutBitRefusesTheConnect()
    {
        Parque p(false);
        p.w->Cmb_S(3)->setCurrentIndex(-1);
        p.w->Cmb_S(7)->setCurrentIndex(-1);
        p.w->MnuConectarClick();
        QCOMPARE(caixas().size(), 1);
        QVERIFY(!p.w->conectado());
    }

    void lamps_data()
    {
        QTest::addColumn<uint8_t>("ordes");
        QTest::addColumn<int>("verde");
        QTest::addColumn<int>("vermello");
        QTest::newRow("none") << uint8_t(0) << int(TAdvLed::lsOff) << int(TAdvLed::lsOff);
        QTest::newRow("green") << uint8_t(SV) << int(TAdvLed::lsOn) << int(TAdvLed::lsOff);
        QTest::newRow("red") << uint8_t(SR) << int(TAdvLed::lsOff) << int(TAdvLed::lsOn);
        QTest::newRow("both") << uint8_t(SV | SR) << int(TAdvLed::lsOn) << int(TAdvLed::lsOn);
    }
    void lamps()
    {
        QFETCH(uint8_t, ordes);
        QFETCH(int, verde);
        QFETCH(int, vermello);
        Parque p;
        p.ordes(ordes);
        p.corre(10);
        QCOMPARE(int(p.w->SemaforoLedVerde->state()), verde);
        QCOMPARE(int(p.w->SemaforoLedRojo->state()), vermello);
    }

    // Each barrier runs to its end stop and lights its limit switch; the motion lamp is lime
    // while opening, red while closing, out at rest.
    void barriersRunToTheirLimits_data()
    {
        QTest::addColumn<bool>("entry");
        QTest::newRow("entry") << true;
        QTest::newRow("exit") << false;
    }
    void barriersRunToTheirLimits()
    {
        QFETCH(bool, entry);
        Parque p;
        const auto x = [&] { return entry ? p.entrada() : p.saida(); };
        TindLed *l = entry ? p.w->L1 : p.w->L2;
        const int aberto = entry ? 10 : 12, pechado = entry ? 9 : 11;
        p.ordes(entry ? EN_A : SA_A);
        p.corre(100);
        QVERIFY(l->ledValue());
        QCOMPARE(l->ledColorOn(), QColor(0, 255, 0));
        QVERIFY(p.ata([&] { return p.s(aberto) == 1; }));
        QCOMPARE(x(), entry ? 257 : 255);
        p.corre(200);
        QCOMPARE(x(), entry ? 257 : 255); // stays at its stop
        QVERIFY(!l->ledValue());
        QCOMPARE(p.s(pechado), 0);
        p.ordes(entry ? EN_C : SA_C);
        p.corre(100);
        QCOMPARE(l->ledColorOn(), QColor(255, 0, 0));
        QCOMPARE(p.s(aberto), 0);
        QVERIFY(p.ata([&] { return p.s(pechado) == 1; }));
        QCOMPARE(x(), entry ? 131 : 381);
        p.corre(200);
        QVERIFY(!l->ledValue());
    }

    // Both orders of one barrier at once: its timers keep what they were doing.
    void bothOrdersKeepTheBarrierAsItWas_data()
    {
        QTest::addColumn<bool>("abertaAntes");
        QTest::addColumn<uint8_t>("antes");
        QTest::addColumn<uint8_t>("ambas");
        QTest::addColumn<int>("sentido"); // +1 opening goes on, -1 closing goes on, 0 still
        QTest::newRow("entry opening") << false << uint8_t(EN_A) << uint8_t(EN_A | EN_C) << 1;
        QTest::newRow("entry closing") << true << uint8_t(EN_C) << uint8_t(EN_A | EN_C) << -1;
        QTest::newRow("entry idle") << false << uint8_t(0) << uint8_t(EN_A | EN_C) << 0;
        QTest::newRow("exit opening") << false << uint8_t(SA_A) << uint8_t(SA_A | SA_C) << 1;
        QTest::newRow("exit closing") << true << uint8_t(SA_C) << uint8_t(SA_A | SA_C) << -1;
        QTest::newRow("exit idle") << false << uint8_t(0) << uint8_t(SA_A | SA_C) << 0;
    }
    void bothOrdersKeepTheBarrierAsItWas()
    {
        QFETCH(bool, abertaAntes);
        QFETCH(uint8_t, antes);
        QFETCH(uint8_t, ambas);
        QFETCH(int, sentido);
        Parque p;
        const bool entry = ambas & EN_A;
        const auto aberto = [&] { return entry ? p.entrada() - 131 : 381 - p.saida(); };
        if (abertaAntes) {
            p.ordes(entry ? EN_A : SA_A);
            QVERIFY(p.ata([&] { return aberto() == 126; }));
            p.corre(100);
        }
        p.ordes(antes);
        p.corre(200);
        const int a = aberto();
        p.ordes(ambas);
        p.corre(500);
        QCOMPARE(aberto() > a ? 1 : aberto() < a ? -1 : 0, sentido);
    }

    // Entry step 2 waits for the open order alone; step 3 for the barrier fully open.
    void entryWaitsForTheOpenOrderAlone_data()
    {
        QTest::addColumn<uint8_t>("ordes");
        QTest::addColumn<int>("fase");
        QTest::newRow("no order") << uint8_t(0) << 2;
        QTest::newRow("close order") << uint8_t(EN_C) << 2;
        QTest::newRow("both orders") << uint8_t(EN_A | EN_C) << 2;
        QTest::newRow("exit open order") << uint8_t(SA_A) << 2;
        QTest::newRow("open order alone") << uint8_t(EN_A) << 3;
    }
    void entryWaitsForTheOpenOrderAlone()
    {
        QFETCH(uint8_t, ordes);
        QFETCH(int, fase);
        Parque p;
        p.w->Btn_EntraCocheClick();
        QVERIFY(!p.w->Btn_EntraCoche->isEnabled());
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 2; }));
        QCOMPARE(p.topEntrada(), 606);
        QCOMPARE(p.s(4), 1); // Entrada1
        QCOMPARE(p.w->F[0]->picture(), 1);
        p.ordes(ordes);
        p.corre(1000);
        QCOMPARE(int(p.planta().FaseEntrada), fase);
        QCOMPARE(p.topEntrada(), 606);
        if (fase == 2)
            return;
        // Step 3 holds while the barrier is on its way, and moves on at left 257.
        QVERIFY(p.entrada() < 257);
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 4; }));
        QCOMPARE(p.s(10), 1);
        QVERIFY(p.entrada() >= 257);
    }

    // A close order while the car is under the barrier does not move it; once the car's top
    // has left 505..585 the barrier closes.
    void closeOrderWithTheCarUnderTheBarrier_data()
    {
        QTest::addColumn<int>("top");
        QTest::newRow("car just at the barrier") << 584;
        QTest::newRow("car half through") << 540;
        QTest::newRow("car nearly through") << 506;
    }
    void closeOrderWithTheCarUnderTheBarrier()
    {
        QFETCH(int, top);
        Parque p;
        p.w->Btn_EntraCocheClick();
        p.ordes(EN_A);
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 4 && p.topEntrada() <= top; }));
        p.ordes(EN_C);
        int moves = 0, last = p.entrada();
        while (p.topEntrada() >= 505) {
            p.corre(10);
            QCOMPARE(p.entrada(), 257);
            QVERIFY(++moves < 1000);
        }
        QVERIFY(p.ata([&] { return p.entrada() < last; }));
        QVERIFY(p.topEntrada() < 505);
        QVERIFY(p.ata([&] { return p.s(9) == 1; }));
        QCOMPARE(p.entrada(), 131);
    }

    // The entry ends only once the PLC has withdrawn both orders; then the car is counted.
    void entryEndsWhenBothOrdersAreWithdrawn_data()
    {
        QTest::addColumn<uint8_t>("queda");
        QTest::newRow("close order held") << uint8_t(EN_C);
        QTest::newRow("open order again") << uint8_t(EN_A);
    }
    void entryEndsWhenBothOrdersAreWithdrawn()
    {
        QFETCH(uint8_t, queda);
        Parque p;
        p.w->Btn_EntraCocheClick();
        p.ordes(EN_A);
        QVERIFY(p.ata([&] { return p.s(5) == 1; }));
        QCOMPARE(int(p.planta().FaseEntrada), 5);
        QCOMPARE(p.s(4), 0); // Entrada1 off once the car is past
        QCOMPARE(p.s(5), 1);
        p.corre(1000);
        QCOMPARE(int(p.planta().FaseEntrada), 5); // no close order yet
        p.ordes(EN_C);
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 6; }));
        QCOMPARE(p.entrada(), 131);
        p.ordes(queda);
        p.corre(1000);
        QCOMPARE(int(p.planta().FaseEntrada), 6);
        QVERIFY(!p.w->CocheEntrada->isHidden());
        QCOMPARE(p.planta().ContadorCoches, 0);
        p.ordes(0);
        p.corre(60);
        QVERIFY(!p.w->EntradaCoche->isActive());
        QVERIFY(p.w->CocheEntrada->isHidden());
        QCOMPARE(p.s(5), 0);
        QCOMPARE(p.planta().ContadorCoches, 1);
        QCOMPARE(digitos(*p.w), 1);
        QVERIFY(p.w->Btn_EntraCoche->isEnabled());
        QVERIFY(p.w->Btn_SaleCoche->isEnabled());
    }

    // Exit step 3 waits for the open order alone; the exit ends only with the barrier closed
    // and both orders withdrawn.
    void exitSequence_data()
    {
        QTest::addColumn<uint8_t>("espera");
        QTest::newRow("no order") << uint8_t(0);
        QTest::newRow("close order") << uint8_t(SA_C);
        QTest::newRow("both orders") << uint8_t(SA_A | SA_C);
        QTest::newRow("entry open order") << uint8_t(EN_A);
    }
    void exitSequence()
    {
        QFETCH(uint8_t, espera);
        Parque p;
        QVERIFY(p.entraUn());
        p.w->Btn_SaleCocheClick();
        QVERIFY(!p.w->Btn_SaleCoche->isEnabled());
        p.ordes(espera);
        QVERIFY(p.ata([&] { return p.s(6) == 1; }));
        QCOMPARE(int(p.planta().FaseSalida), 3);
        QCOMPARE(p.s(8), 1); // Tiket
        QCOMPARE(p.s(6), 1); // Salida1
        QCOMPARE(p.w->F[3]->picture(), 3);
        p.corre(1000);
        QCOMPARE(int(p.planta().FaseSalida), 3);
        p.ordes(SA_A);
        QVERIFY(p.ata([&] { return p.s(7) == 1; }));
        QCOMPARE(p.s(8), 0);
        QCOMPARE(p.s(6), 0);
        const int fora = p.w->CocheSalida->y();
        QVERIFY(fora <= -40);
        // On through the open barrier until the close order comes.
        p.corre(500);
        QVERIFY(p.w->CocheSalida->y() < fora);
        QCOMPARE(int(p.planta().FaseSalida), 4);
        p.ordes(SA_C);
        QVERIFY(p.ata([&] { return p.saida() >= 381; }));
        p.ordes(SA_C | SA_A);
        p.corre(500);
        QVERIFY(p.w->SalidaCoche->isActive()); // an order still given
        QCOMPARE(p.planta().ContadorCoches, 1);
        p.ordes(0);
        p.corre(60);
        QVERIFY(!p.w->SalidaCoche->isActive());
        QCOMPARE(p.planta().ContadorCoches, 0);
        QCOMPARE(p.s(7), 0);
        QCOMPARE(p.w->F[4]->picture(), 2);
        QVERIFY(!p.w->Btn_SaleCoche->isEnabled());
    }

    // A reset with cars inside keeps the exit button; a car leaving then takes the count to -1.
    void resetWithCarsInside()
    {
        Parque p;
        QVERIFY(p.entraUn());
        QVERIFY(p.entraUn());
        QCOMPARE(digitos(*p.w), 2);
        p.w->Btn_AtrasClick();
        QCOMPARE(p.s(3), 1);
        QCOMPARE(p.planta().ContadorCoches, 0);
        QCOMPARE(digitos(*p.w), 0);
        QVERIFY(p.w->Btn_SaleCoche->isEnabled());
        p.corre(500);
        QCOMPARE(p.s(3), 0); // the pulse ended
        QVERIFY(p.saleUn());
        QCOMPARE(p.planta().ContadorCoches, -1);
        QVERIFY(p.w->Btn_SaleCoche->isEnabled());
        QCOMPARE(digitos(*p.w), 0); // two digits show no sign
    }

    void countBeyondTwoDigits()
    {
        Parque p;
        p.planta().ContadorCoches = 99;
        QVERIFY(p.entraUn());
        QCOMPARE(p.planta().ContadorCoches, 100);
        QCOMPARE(digitos(*p.w), 99);
    }

    // Entry and exit run together, each on its own barrier and step.
    void entryAndExitTogether()
    {
        Parque p;
        QVERIFY(p.entraUn());
        p.w->Btn_EntraCocheClick();
        p.w->Btn_SaleCocheClick();
        p.ordes(EN_A | SA_A);
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 5 && p.s(7) == 1; }));
        p.ordes(EN_C | SA_C);
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 6 && p.saida() >= 381; }));
        p.ordes(0);
        QVERIFY(p.ata([&] { return !p.w->EntradaCoche->isActive() && !p.w->SalidaCoche->isActive(); }));
        QCOMPARE(p.planta().ContadorCoches, 1);
    }

    // A car under way goes on moving while disconnected; steps and count survive a new connect.
    void carMovesOnWhileDisconnected()
    {
        Parque p;
        QVERIFY(p.entraUn());
        p.w->Btn_EntraCocheClick();
        p.corre(200);
        p.w->MnuDesconectarClick();
        QVERIFY(!p.w->Btn_EntraCoche->isEnabled());
        QVERIFY(!p.w->Btn_SaleCoche->isEnabled());
        const int top = p.topEntrada();
        p.corre(500);
        QVERIFY(p.topEntrada() < top);
        QVERIFY(!p.w->TimerDatos->isActive());
        p.w->MnuConectarClick();
        QVERIFY(!p.w->Btn_SaleCoche->isEnabled()); // also with a car inside
        QCOMPARE(p.planta().ContadorCoches, 1);
        QVERIFY(p.w->EntradaCoche->isActive());
        p.ordes(EN_A);
        QVERIFY(p.ata([&] { return p.planta().FaseEntrada == 4; }));
    }

    void pushButtons_data()
    {
        QTest::addColumn<int>("boton");
        QTest::addColumn<int>("sinal");
        QTest::addColumn<int>("pulsado");
        QTest::newRow("P NO") << 0 << 1 << 1;
        QTest::newRow("P NC") << 1 << 2 << 0;
        QTest::newRow("Reset") << 2 << 3 << 1;
    }
    void pushButtons()
    {
        QFETCH(int, boton);
        QFETCH(int, sinal);
        QFETCH(int, pulsado);
        Parque p;
        QToolButton *b[3] = {p.w->Btn_Adiante, p.w->Btn_Emergencia, p.w->Btn_Atras};
        b[boton]->click();
        QCOMPARE(p.s(sinal), pulsado);
        p.corre(500);
        QCOMPARE(p.s(sinal), 1 - pulsado);
    }
};

QBOX_TEST(tst_aparcamiento)
#include "tst_aparcamiento.moc"
