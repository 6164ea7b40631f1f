// The simple tank end to end: our FINS responder stands in for an Omron PLC, the launcher's
// real link carries the image every 50 ms (inputs to a work word, outputs from a CIO word),
// and a control program in the test runs the pump between the two level switches, lights
// the pilot lamps, and keeps the pump off while the thermal relay is tripped.
#include "modelstest.h"

#include "../peers/fins_responder/finsresponderprocess.h"
#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/depositosimple.h"
#include "widgets/gauges.h"
#include "widgets/leds.h"
#include "widgets/selector.h"

using namespace modelstest;

namespace {
constexpr int IB = 10, QB = 20; // work word W10, CIO word 20
// Inputs (low byte of W10): relay bit 0, low level 1, high level 2, selector I 3, II 4.
// Outputs (low byte of CIO 20): pump bit 0, "Marcha" lamp 1, "Térmico motor" lamp 2.
constexpr uint16_t Rele = 0x01, Baixo = 0x02, Alto = 0x04, Automatico = 0x10;
constexpr uint16_t Bomba = 0x01, Marcha = 0x02, Termico = 0x04;

// The PLC program: in automatic, the pump starts when the level is below the low switch and
// stops at the high one; a tripped relay stops it and lights its lamp.
struct Programa {
    bool bomba = false;
    int arranques = 0;
    uint16_t scan(uint16_t in)
    {
        const bool rele = in & Rele, auto_ = in & Automatico;
        if (!rele || !auto_ || (in & Alto))
            bomba = false;
        else if (!(in & Baixo) && !bomba) {
            bomba = true;
            ++arranques;
        }
        return uint16_t((bomba ? Bomba | Marcha : 0) | (rele ? 0 : Termico));
    }
};
} // namespace

class tst_depositosimple_omron : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_depositosimple::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    void pumpRunsBetweenTheSwitchesAndTheRelayStopsIt()
    {
        FinsResponderProcess fins;
        QString why;
        QVERIFY2(fins.start(&why), qPrintable(why));
        QVERIFY(fins.set(QStringLiteral("CIO"), QB, {0}));
        TestClock clock;
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvOmron;
        QVERIFY(conectaOmron(link, io, fins.port()));
        ExchangeOnClock exchange([&] { link.tickCompleto(); });
        io.TiempoLecturaEscritura = &exchange;

        Tfrm_depositosimple w(nullptr, io);
        w.show(); // FormShow
        for (int i = 1; i <= 3; ++i)
            w.Cmb_E(i)->setCurrentIndex(i - 1);
        for (int i = 1; i <= 5; ++i)
            w.Cmb_S(i)->setCurrentIndex(i - 1);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.Cmb_Caudal->setCurrentIndex(5);   // Q 100
        w.Cmb_Seccion->setCurrentIndex(15); // S 200
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(exchange.isOn());
        w.Selector->setItemIndex(2); // automatic
        w.SelectorChange();

        Programa plc;
        // Each change once: the lamp orders the program gives, and the lamps the window shows;
        // both start dark.
        QVector<QVector<bool>> ordes{{false, false}}, lampadas{{false, false}};
        int minimo = 100, maximo = 0;
        uint16_t ultimaEntrada = 0;
        auto corre = [&](int scans, bool mide) {
            for (int k = 0; k < scans; ++k) {
                clock.advance(50);
                const QList<quint16> in = fins.get(QStringLiteral("W"), IB, 1);
                QCOMPARE(in.size(), 1);
                ultimaEntrada = uint16_t(in[0] & 0xFF);
                const uint16_t out = plc.scan(ultimaEntrada);
                QVERIFY(fins.set(QStringLiteral("CIO"), QB, {out}));
                const QVector<bool> o{bool(out & Marcha), bool(out & Termico)};
                const QVector<bool> l{w.Led1->active(), w.Led2->active()};
                if (ordes.isEmpty() || ordes.last() != o)
                    ordes << o;
                if (lampadas.isEmpty() || lampadas.last() != l)
                    lampadas << l;
                if (mide) {
                    minimo = std::min(minimo, w.AlturaDeposito->position());
                    maximo = std::max(maximo, w.AlturaDeposito->position());
                }
            }
        };

        // The first fill from empty, then three simulated minutes of the program's cycle.
        corre(200, false);
        QCOMPARE(plc.arranques, 1);
        QVERIFY(!plc.bomba); // filled up to the high switch, which stopped it
        corre(3 * 60 * 20, true);
        // Between the switches, give or take what the level moves while one exchange cycle
        // (four requests of 50 ms) and one scan carry a switch to the PLC and the pump order back.
        QVERIFY2(minimo >= 8 && maximo <= 92, qPrintable(QStringLiteral("%1 .. %2").arg(minimo).arg(maximo)));
        QVERIFY2(minimo <= 10 && maximo >= 90, qPrintable(QStringLiteral("%1 .. %2").arg(minimo).arg(maximo)));
        qInfo("level %d .. %d, %d starts", minimo, maximo, plc.arranques);
        QVERIFY2(plc.arranques >= 4, qPrintable(QString::number(plc.arranques)));
        corre(20, false); // the last order reaches the lamps
        QCOMPARE(lampadas, ordes);

        // Trip the relay while the pump runs: it stops at once, the PLC sees the relay and
        // lights its lamp, and never starts the pump again while it is tripped.
        for (int k = 0; k < 2000 && !w.TempoBomba->isActive(); ++k)
            corre(1, false);
        QVERIFY(w.TempoBomba->isActive());
        ordes = {ordes.last()};
        lampadas = {lampadas.last()};
        QTest::mouseClick(w.ImaxeSwitch, Qt::LeftButton);
        clock.advance(10);
        QVERIFY(!w.TempoBomba->isActive());
        QCOMPARE(Tfrm_depositosimple::FactorBomba, 0.0);
        corre(20, false);
        QCOMPARE(ultimaEntrada & Rele, 0);
        QVERIFY(!plc.bomba);
        QCOMPARE(lampadas.last(), (QVector<bool>{false, true}));
        const int arranques = plc.arranques;
        corre(60 * 20, true);
        QCOMPARE(w.AlturaDeposito->position(), 0); // drained below the low switch
        QCOMPARE(ultimaEntrada & Baixo, 0);
        QCOMPARE(plc.arranques, arranques);
        QCOMPARE(lampadas, ordes);

        // Reset: the program starts the pump again.
        QTest::mouseClick(w.ImaxeSwitch, Qt::LeftButton);
        corre(20, false);
        QVERIFY(plc.bomba);
        QVERIFY(w.TempoBomba->isActive());
        QCOMPARE(lampadas.last(), (QVector<bool>{true, false}));

        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
        QVERIFY(caixas().isEmpty());
    }
};

QBOX_TEST(tst_depositosimple_omron)
#include "tst_depositosimple_omron.moc"
