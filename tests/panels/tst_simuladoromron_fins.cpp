// The Omron panel end to end: our FINS responder stands in for the Omron PLC, the real link
// probes it as the connection dialog does, and the exchange tick and the panel's data tick
// run in turns. A small program in the test plays the PLC's: it copies the input channel
// W10 onto the output channels (bits 00 .. 07 onto CIO20, bits 08 .. 11 onto bits 00 .. 03
// of CIO21) and the analog input word W100 onto the second analog output CIO201.
#include "qboxtest.h"

#include <QLabel>

#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simuladoromron.h"
#include "tests/link/intercambio.h"

class tst_simuladoromron_fins : public QObject {
    Q_OBJECT
    intercambio::PlantaOmron plc;

    // One scan of the PLC's program.
    void programa()
    {
        const QList<quint16> in = plc.fins.get(QStringLiteral("W"), 10, 2);
        const QList<quint16> ana = plc.fins.get(QStringLiteral("W"), 100, 1);
        QCOMPARE(in.size(), 2);
        QCOMPARE(ana.size(), 1);
        QVERIFY(plc.fins.set(QStringLiteral("CIO"), 20, {quint16(in[0] & 0xFF), quint16(in[0] >> 8)}));
        QVERIFY(plc.fins.set(QStringLiteral("CIO"), 201, {ana[0]}));
    }
    // Panel, exchange (each whole FINS exchange takes several ticks) and program in turns.
    void ticks(Tfrm_simuladoromron &panel, EnlacePLC &link)
    {
        for (int i = 0; i < 3; ++i) {
            panel.TimerDatosTimer();
            for (int t = 0; t < plc.ticks(); ++t)
                link.tickCompleto();
            programa();
        }
        for (int t = 0; t < plc.ticks(); ++t)
            link.tickCompleto();
        panel.TimerDatosTimer();
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(plc.arranca(&why), qPrintable(why));
    }
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladoromron::estadoFamilia() = EstadoPanel();
    }

    void inputsReachThePlcAndOutputsLightTheLamps()
    {
        proba::ini("[Simuladoro]\nIB=10\nQB=20\nIW=100\nQW=200\nIWL=0\nIWH=1000\nQWL=0\nQWH=1000\n");
        Tfrm_simuladoromron::estadoFamilia() = EstadoPanel();

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        EnlacePLC link(io, plc.vpu());
        // The connection dialog's probe, answered.
        QVERIFY(plc.conecta(link, io));
        io.PLCConectado = true;

        Tfrm_simuladoromron panel(nullptr, io);
        panel.show();
        panel.FormShow();
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());

        // Switches 1, 9, 12 and 18: bits 10.00, 10.08, 10.11 and 11.05, as the labels name them.
        QCOMPARE(panel.control<QLabel>(QStringLiteral("Label10"))->text(), QStringLiteral("10.11"));
        QCOMPARE(panel.control<QLabel>(QStringLiteral("Label36"))->text(), QStringLiteral("11.05"));
        for (int k : {1, 9, 12, 18})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(10);
        ticks(panel, link);
        QCOMPARE(plc.fins.get(QStringLiteral("W"), 10, 2), (QList<quint16>{0x0901, 0x0020}));
        QCOMPARE(plc.fins.get(QStringLiteral("W"), 100, 2), (QList<quint16>{500, 1000}));

        // The program's copies light Q0, Q8 and Q11 and show AI100 on AQ201.
        for (int j = 0; j < 12; ++j) {
            const bool lit = j == 0 || j == 8 || j == 11;
            QCOMPARE(panel.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit);
            QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(panel.Indicador(1)->position(), 5.0);
        // A word set in the PLC itself: CIO200 = 1000.
        QVERIFY(plc.fins.set(QStringLiteral("CIO"), 200, {1000}));
        ticks(panel, link);
        QCOMPARE(panel.Indicador(0)->position(), 10.0);

        panel.MnuSalirClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_simuladoromron_fins)
#include "tst_simuladoromron_fins.moc"
