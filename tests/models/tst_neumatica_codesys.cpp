// The pneumatics bench end to end: the libmodbus test server stands in for a Codesys
// ControlWin PLC, the launcher's real link carries the image every 50 ms, and a control
// program in the test runs the sequence A+ B+ A- B- C+ C- D+ D- from the limit switches.
#include "modelstest.h"

#include "models/neumatica.h"
#include "widgets/imaxe.h"
#include "widgets/panels.h"

using namespace modelstest;
using T = Tfrm_neumatica;

namespace {
constexpr int IB = 4, QB = 7; // an odd output byte: its pair lies across two registers

// The PLC as its program sees it: PLC byte n in the registers at n xor 1 (inputs in the
// holding registers the link writes, outputs in the input registers it reads).
struct PLC {
    ModbusPeer &peer;
    uint16_t entradas()
    {
        const QByteArray r = peer.le("hr", 0, 10);
        return r.size() == 20 ? uint16_t(uint8_t(r[IB ^ 1]) | (uint8_t(r[(IB + 1) ^ 1]) << 8)) : 0;
    }
    bool saidas(uint16_t v)
    {
        QByteArray r(20, '\0');
        r[QB ^ 1] = char(v & 0xff);
        r[(QB + 1) ^ 1] = char(v >> 8);
        return peer.pon("ir", 0, r);
    }
};

// Bits as bitsDistintos gives them: outputs A+ 0, A- 1 .. D- 7; inputs FcA- 5, FcA+ 6 .. FcD+ 12.
constexpr uint16_t mais(int k) { return uint16_t(1u << (2 * (k - 1))); }
constexpr uint16_t menos(int k) { return uint16_t(1u << (2 * (k - 1) + 1)); }
constexpr uint16_t fcMenos(int k) { return uint16_t(1u << (5 + 2 * (k - 1))); }
constexpr uint16_t fcMais(int k) { return uint16_t(1u << (6 + 2 * (k - 1))); }
} // namespace

class tst_neumatica_codesys : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        T::estadoModulo().reinicia();
    }
    void cleanup()
    {
        T::ponAzar({});
        contorno.reset();
    }

    // A and C on monostable valves (the coil held through the step and the next), B and D on
    // bistable ones (each coil pulsed for its step): from a scattered start the program
    // brings every cylinder home, then runs three cycles in the order of the sequence.
    void sequenceForThreeCycles()
    {
        PLCModbus plc;
        QVERIFY(plc.conecta(drvCodesys));
        TestClock clock;
        int draw = 0;
        const int inicio[4] = {6, 10, 3, 8};
        T::ponAzar([&] { return inicio[draw++ % 4]; });
        T w(nullptr, plc.io);
        w.FormShow();
        bitsDistintos(w);
        w.RG_V[1]->setItemIndex(1);
        w.RG_V[3]->setItemIndex(1);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        QCOMPARE(w.Cmb_E(1)->itemText(0), QStringLiteral("7.0"));
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(plc.exchange.isOn());

        PLC programa{plc.peer};
        // The steps: the cylinder that moves and whether it extends.
        struct Paso {
            int k;
            bool sae;
        };
        const Paso secuencia[8] = {{1, true}, {2, true}, {1, false}, {2, false},
                                   {3, true}, {3, false}, {4, true}, {4, false}};
        const auto monoestable = [](int k) { return k == 1 || k == 3; };
        int paso = -1; // -1: bringing every cylinder home
        int ciclos = 0;
        QStringList vistos; // the end switches the program saw arrive, in order
        uint16_t antes = 0;
        for (int scan = 0; scan < 3000 && ciclos < 3; ++scan) {
            clock.advance(50);
            const uint16_t in = programa.entradas();
            for (int k = 1; k <= 4; ++k) {
                const QString x(QLatin1Char(char('A' + k - 1)));
                if ((in & fcMais(k)) && !(antes & fcMais(k)))
                    vistos << x + QLatin1Char('+');
                if ((in & fcMenos(k)) && !(antes & fcMenos(k)))
                    vistos << x + QLatin1Char('-');
            }
            antes = in;
            uint16_t q = 0;
            if (paso < 0) {
                q = menos(2) | menos(4); // the monostable ones go home by their springs
                if ((in & (fcMenos(1) | fcMenos(2) | fcMenos(3) | fcMenos(4))) ==
                    (fcMenos(1) | fcMenos(2) | fcMenos(3) | fcMenos(4))) {
                    paso = 0;
                    vistos.clear();
                    q = 0;
                }
            } else {
                const Paso &p = secuencia[paso];
                if (in & (p.sae ? fcMais(p.k) : fcMenos(p.k))) {
                    paso = (paso + 1) % 8;
                    if (paso == 0)
                        ++ciclos;
                }
                // The outputs of the step now current; a monostable coil stays on until its minus step.
                const Paso &a = secuencia[paso];
                if (!monoestable(a.k))
                    q |= a.sae ? mais(a.k) : menos(a.k);
                if (paso == 0 || paso == 1)
                    q |= mais(1);
                if (paso == 4)
                    q |= mais(3);
            }
            QVERIFY(programa.saidas(q));
        }
        QCOMPARE(ciclos, 3);
        const QStringList ciclo{"A+", "B+", "A-", "B-", "C+", "C-", "D+", "D-"};
        QCOMPARE(vistos, ciclo + ciclo + ciclo);
        // Home again, as the PLC sees it and as the window shows it.
        QCOMPARE(programa.entradas() & 0x1fe0, fcMenos(1) | fcMenos(2) | fcMenos(3) | fcMenos(4));
        QCOMPARE(w.Cilindro[1]->x(), 13);
        QCOMPARE(w.Cilindro[4]->x(), 507);
        QCOMPARE(w.Pieza->y(), 138);
        w.MnuDesconectarClick();
        QVERIFY(!plc.exchange.isOn());
    }
};

QBOX_TEST(tst_neumatica_codesys)
#include "tst_neumatica_codesys.moc"
