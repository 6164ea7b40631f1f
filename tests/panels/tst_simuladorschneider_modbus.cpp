// The Schneider panel end to end: the libmodbus test server stands in for the PLC, the real
// link connects to it as the connection dialog does, and the exchange tick and the panel's
// data tick run in turns, as their timers would. The exchange writes the inputs as the ten
// registers of its frame and reads the outputs as 64 coils; the start addresses are
// positions in those: with IB 18 the two input bytes fill register 0 (byte IB+1 high, IB
// low), with IW 10 the analog inputs registers 1 and 2 (high byte first); with QB 0 the
// outputs are coils 0-15 (coil 0 = %QX0.0), with QW 2 the analog outputs coil bytes 4-7,
// low byte first.
#include "qboxtest.h"

#include <QLabel>

#include "enlace.h"
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simuladorschneider.h"
#include "tests/peers/modbus_server/modbuspeer.h"
#include "varvpud.h"

class tst_simuladorschneider_modbus : public QObject {
    Q_OBJECT

    // A few rounds of both ticks: enough for a value to go to the PLC and come back.
    static void ticks(Tfrm_simuladorschneider &panel, EnlacePLC &link)
    {
        for (int i = 0; i < 3; ++i) {
            panel.TimerDatosTimer();
            link.tickCompleto();
        }
        panel.TimerDatosTimer();
    }

private slots:
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladorschneider::estadoFamilia() = EstadoPanel();
    }

    void inputsReachTheRegistersAndCoilsLightTheLamps()
    {
        ModbusPeer peer(qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"));
        QVERIFY(peer.arranca());
        proba::ini("[Simuladorsch]\nI1=1\nQW=2\nIW=10\nIB=18\nQB=0\nIWL=0\nIWH=1000\nQWL=0\nQWH=1000\n");
        Tfrm_simuladorschneider::estadoFamilia() = EstadoPanel();

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        // The connection dialog's steps for a Schneider PLC.
        io.DriverPLC = drvSchneider;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.PortoPLC = peer.porto();
        io.IDPLC = 1;
        QVERIFY(link.conectaModbus(io.IPPLC, io.PortoPLC));
        io.PLCConectado = true;

        Tfrm_simuladorschneider panel(nullptr, io);
        panel.show();
        panel.FormShow();
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());
        TestClock clock; // time passes only when the test says so

        // %IX18.0, %IX19.0 and %IX19.5 switched on, %IX18.1 a push button held down, the
        // knobs at 5 V and 10 V.
        for (int k : {1, 9, 14, 2})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(10);
        ticks(panel, link);
        QCOMPARE(peer.le("hr", 0, 3), QByteArray("\x21\x03\x01\xf4\x03\xe8", 6));

        // The push button comes back, switch 1 opens, a knob turns.
        clock.advance(500);
        QTest::mouseClick(panel.ImagePul(1), Qt::LeftButton);
        panel.Anal1->setPosition(2.5);
        ticks(panel, link);
        QCOMPARE(peer.le("hr", 0, 2), QByteArray("\x21\x00\x00\xfa", 4));

        // %QX0.0, %QX0.7 and %QX1.1 set in the PLC, %QW2 = 500 and %QW3 = 250.
        QVERIFY(peer.pon("coils", 0, QByteArray("\x81\x02\x00\x00\xf4\x01\xfa\x00", 8)));
        ticks(panel, link);
        for (int j = 0; j < 10; ++j) {
            const bool lit = j == 0 || j == 7 || j == 9;
            QCOMPARE(Tfrm_simuladorschneider::estadoAceso(panel.control<QLabel>(QStringLiteral("OUT_%1").arg(j))), lit);
            QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(panel.Indicador(0)->position(), 5.0);
        QCOMPARE(panel.Indicador(1)->position(), 2.5);
        QVERIFY(panel.control<TindLed>(QStringLiteral("LED_ETH"))->ledValue());

        // Leaving stops the exchange; the link stays.
        panel.MnuSalirClick();
        QVERIFY(!exchange.isOn());
        QVERIFY(io.PLCConectado);
    }
};

QBOX_TEST(tst_simuladorschneider_modbus)
#include "tst_simuladorschneider_modbus.moc"
