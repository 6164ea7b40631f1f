// The car park end to end: the libmodbus test server stands in for a Schneider M221, whose
// inputs and outputs are coils; the launcher's real link carries the image every 50 ms and a
// small control program in the test runs the park on the server's coils. Window timers and
// the exchange run on the test clock.
#include "modelstest.h"

#include "models/aparcamiento.h"
#include "widgets/gauges.h"
#include "widgets/leds.h"
#include "widgets/shapes.h"

#include <QPushButton>

using namespace modelstest;

namespace {
// The park's program: the entry barrier opens for a car at P1 and closes once it is behind
// the barrier at P2; the exit barrier opens on the ticket and closes once the car is out at
// P4. The program counts the cars and shows "full" (red) from `plazas` on, green below.
struct Programa {
    static constexpr int plazas = 5;
    // Input bits (items of Cmb_S1..S12 = bits 0..11), output bits (Cmb_E1..E6 = bits 0..5).
    enum : uint16_t { Entrada1 = 1 << 3, Entrada2 = 1 << 4, Salida2 = 1 << 6, Tiket = 1 << 7, PEC = 1 << 8, PSC = 1 << 10 };
    enum : uint8_t { SV = 1, SR = 2, EN_A = 4, EN_C = 8, SA_A = 16, SA_C = 32 };
    int coches = 0;
    uint16_t antes = 0;
    bool abreE = false, pechaE = false, abreS = false, pechaS = false;

    uint8_t scan(uint16_t in)
    {
        const auto baixa = [&](uint16_t b) { return (antes & b) && !(in & b); };
        if (in & Entrada1)
            abreE = true;
        if (in & Entrada2) {
            abreE = false;
            pechaE = !(in & PEC);
        }
        if (baixa(Entrada2)) // the car is inside
            ++coches;
        if (in & Tiket)
            abreS = true;
        if (in & Salida2) {
            abreS = false;
            pechaS = !(in & PSC);
        }
        if (baixa(Salida2))
            --coches;
        antes = in;
        uint8_t o = coches >= plazas ? SR : SV;
        o |= (abreE ? EN_A : 0) | (pechaE ? EN_C : 0) | (abreS ? SA_A : 0) | (pechaS ? SA_C : 0);
        return o;
    }
};
} // namespace

class tst_aparcamiento_m221 : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_aparcamiento::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // Five cars in and two out: the display and the program agree on 3, and the full sign
    // was lit while five were inside.
    void fiveInTwoOut()
    {
        TestClock clock;
        PLCModbus m221;
        QVERIFY(m221.conecta(drvSchneiderM221));
        ModbusPeer &peer = m221.peer;
        ExchangeOnClock &exchange = m221.exchange;

        // Inputs and outputs share the coil table: far apart, so neither client's request
        // can touch the other's coils.
        constexpr int IB = 16, QB = 48;
        Tfrm_aparcamiento w(nullptr, m221.io);
        w.FormShow();
        QCOMPARE(w.Cmb_S(1)->itemText(15), QStringLiteral("15")); // the M221's labels
        bitsDistintos(w);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(exchange.isOn());

        Programa prg;
        int entran = 5, saen = 2;
        bool cheo = false;
        // Until every car has gone its way, and a second more for the program to see the last.
        int despois = 20;
        for (int ciclo = 0; ciclo < 8000 && despois > 0; ++ciclo) {
            if (entran == 0 && saen == 0 && !w.SalidaCoche->isActive())
                --despois;
            // The user sends the cars, one at a time.
            if (entran > 0 && w.Btn_EntraCoche->isEnabled() && !w.EntradaCoche->isActive()) {
                w.Btn_EntraCoche->click();
                --entran;
            } else if (entran == 0 && saen > 0 && w.Btn_SaleCoche->isEnabled() && !w.EntradaCoche->isActive()) {
                w.Btn_SaleCoche->click();
                --saen;
            }
            clock.advance(50);
            const QByteArray in = peer.le("coils", IB, 16);
            QCOMPARE(in.size(), 2);
            const uint8_t o = prg.scan(uint16_t(uint8_t(in[0]) | (uint8_t(in[1]) << 8)));
            QVERIFY(peer.pon("coils", QB, QByteArray(1, char(o))));
            cheo = cheo || w.SemaforoLedRojo->state() == TAdvLed::lsOn;
        }
        QCOMPARE(entran, 0);
        QCOMPARE(saen, 0);
        QCOMPARE(prg.coches, 3);
        QCOMPARE(Tfrm_aparcamiento::plantaModulo().ContadorCoches, 3);
        QCOMPARE(w.Coches_1->value(), 0);
        QCOMPARE(w.Coches_0->value(), 3);
        QVERIFY(cheo);
        QCOMPARE(w.SemaforoLedVerde->state(), TAdvLed::lsOn);
        QCOMPARE(w.SemaforoLedRojo->state(), TAdvLed::lsOff);
        // Both barriers closed, as the PLC sees them too.
        QCOMPARE(w.Puerta_Entrada->x(), 131);
        QCOMPARE(w.Puerta_Salida->x(), 381);
        const QByteArray in = peer.le("coils", IB, 16);
        QCOMPARE(uint8_t(in[1]) & 0x0f, 0x05); // PEC and PSC, not PEA nor PSA
        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_aparcamiento_m221)
#include "tst_aparcamiento_m221.moc"
