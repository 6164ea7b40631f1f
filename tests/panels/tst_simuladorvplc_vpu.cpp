// The VisualPLC panel end to end: the emulator's stand-in holds the variables I0 .. I15,
// Q0 .. Q15, IW0 .. IW15 and QW0 .. QW15 in its shared memory, the real link reaches them by
// name, and the exchange tick and the panel's data tick run in turns. With IB = 5 the inputs
// labelled "I0.0" .. "I2.1" land in I5, I6 and I7. A small program in the test plays the
// emulated PLC's: Q2 := I5, Q3 := I6, QW6 := IW2 (the second knob).
#include "qboxtest.h"

#include <QLabel>

#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simuladorvplc.h"
#include "tests/link/intercambio.h"

class tst_simuladorvplc_vpu : public QObject {
    Q_OBJECT

    // One scan of the emulated PLC's program: what the inputs left in I<IB> .. and IW<IW> ..,
    // copied to Q<QB>, Q<QB+1> and QW<QW>.
    static void programa(intercambio::PlantaVpu &plc, const ImaxeES &io)
    {
        const QByteArray in = plc.entradasNoPLC(io); // I5, I6, I7, IW1, IW2, IW3 (high byte first)
        QVERIFY(plc.poeSaidas(io, in.left(2) + in.mid(5, 2)));
    }
    static void ticks(Tfrm_simuladorvplc &panel, EnlacePLC &link, intercambio::PlantaVpu &plc, const ImaxeES &io)
    {
        for (int i = 0; i < 3; ++i) {
            panel.TimerDatosTimer();
            link.tickCompleto();
            programa(plc, io);
        }
        link.tickCompleto();
        panel.TimerDatosTimer();
    }

private slots:
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladorvplc::estadoFamilia() = EstadoPanel();
    }

    void inputsReachTheEmulatorAndOutputsLightTheLamps()
    {
        proba::ini("[Simuladoro]\nIB=5\nQB=2\nIW=1\nQW=6\nIWL=0\nIWH=1000\nQWL=0\nQWH=1000\n");
        Tfrm_simuladorvplc::estadoFamilia() = EstadoPanel();
        intercambio::PlantaVpu plc;
        QString why;
        QVERIFY2(plc.arranca(&why), qPrintable(why));

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        {
            EnlacePLC link(io, plc.vpu());
            QVERIFY(plc.conecta(link, io)); // the connection dialog finds the emulator
            io.PLCConectado = true;

            Tfrm_simuladorvplc panel(nullptr, io);
            panel.show();
            panel.FormShow();
            panel.MnuConectarClick();
            QVERIFY(proba::mensaxes().isEmpty());
            QVERIFY(exchange.isOn());

            // Switches 1, 16 and 18 ("I0.0", "I1.7", "I2.1"): bits of I5, I6 and I7.
            QCOMPARE(panel.control<QLabel>(QStringLiteral("Label36"))->text(), QStringLiteral("I2.1"));
            for (int k : {1, 16, 18})
                QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
            panel.Anal1->setPosition(2.5);
            panel.Anal2->setPosition(5);
            ticks(panel, link, plc, io);
            QCOMPARE(plc.entradasNoPLC(io).left(5), QByteArray("\x01\x80\x02\x00\xfa", 5));
            QCOMPARE(plc.entradasNoPLC(io).mid(5, 2), QByteArray("\x01\xf4", 2));

            // The program's copies: I5 = $01 lights Q0; I6 = $80 reaches bit 7 of Q3, which no lamp
            // shows; IW2 shows on QW6.
            for (int j = 0; j < 12; ++j) {
                const bool lit = j == 0;
                QCOMPARE(panel.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit);
                QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
            }
            QCOMPARE(panel.Indicador(0)->position(), 5.0);
            // Switch 1 off and 9 .. 16 on: I6 = $FF is copied onto Q3, and only Q8 .. Q11 light.
            QTest::mouseClick(panel.ImagePul(1), Qt::LeftButton);
            QTest::mouseClick(panel.ImagePul(16), Qt::LeftButton);
            for (int k = 9; k <= 16; ++k)
                QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
            ticks(panel, link, plc, io);
            for (int j = 0; j < 12; ++j)
                QCOMPARE(panel.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), j >= 8);

            panel.MnuSalirClick();
            QVERIFY(!exchange.isOn());
        }
    }
};

QBOX_TEST(tst_simuladorvplc_vpu)
#include "tst_simuladorvplc_vpu.moc"
