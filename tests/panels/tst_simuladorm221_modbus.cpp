// The Schneider M221 panel end to end: the libmodbus test server stands in for the PLC, the
// real link connects to it as the connection dialog does, and the exchange tick and the
// panel's data tick run in turns, as their timers would. The inputs are the 24 coils from
// IB (%M<IB> first, in bit 0), the analog inputs the holding registers from IW, the outputs
// the 16 coils from QB and the analog outputs the holding registers from QW, registers high
// byte first.
#include "qboxtest.h"

#include "enlace.h"
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "shapes.h"
#include "simuladorm221.h"
#include "tests/peers/modbus_server/modbuspeer.h"
#include "varvpud.h"

class tst_simuladorm221_modbus : public QObject {
    Q_OBJECT

    static void ticks(Tfrm_simuladorm221 &panel, EnlacePLC &link)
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
        Tfrm_simuladorm221::estadoFamilia() = EstadoPanel();
    }

    void memoryBitsReachTheCoilsAndCoilsLightTheLamps()
    {
        ModbusPeer peer(qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"));
        QVERIFY(peer.arranca());
        // Coil areas and register areas apart, so the two clients' requests never meet.
        proba::ini("[Simuladorm221]\nI1=1\nQW=20\nIW=10\nIB=100\nQB=200\nIWL=0\nIWH=1000\nQWL=0\nQWH=1000\n");
        Tfrm_simuladorm221::estadoFamilia() = EstadoPanel();

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.DriverPLC = drvSchneiderM221;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.PortoPLC = peer.porto();
        io.IDPLC = 1;
        QVERIFY(link.conectaModbus(io.IPPLC, io.PortoPLC));
        io.PLCConectado = true;

        Tfrm_simuladorm221 panel(nullptr, io);
        panel.show();
        panel.FormShow();
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());
        TestClock clock;

        // %M100, %M108, %M116 and %M123 switched on, %M101 a push button held down.
        for (int k : {1, 9, 17, 24, 2})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(10);
        ticks(panel, link);
        QCOMPARE(peer.le("coils", 100, 24), QByteArray("\x03\x01\x81", 3));
        QCOMPARE(peer.le("coils", 99, 1).at(0) & 0x01, 0); // %M99 not written
        QCOMPARE(peer.le("hr", 10, 2), QByteArray("\x01\xf4\x03\xe8", 4));

        // The push button comes back, switch 24 opens, a knob turns.
        clock.advance(500);
        QTest::mouseClick(panel.ImagePul(24), Qt::LeftButton);
        panel.Anal2->setPosition(2.5);
        ticks(panel, link);
        QCOMPARE(peer.le("coils", 100, 24), QByteArray("\x01\x01\x01", 3));
        QCOMPARE(peer.le("hr", 11, 1), QByteArray("\x00\xfa", 2));

        // Coils 200, 207 and 215 and the registers 20 = 500, 21 = 250 set in the PLC.
        QVERIFY(peer.pon("coils", 200, QByteArray("\x81\x80", 2)));
        QVERIFY(peer.pon("hr", 20, QByteArray("\x01\xf4\x00\xfa", 4)));
        ticks(panel, link);
        for (int j = 0; j < 16; ++j) {
            const bool lit = j == 0 || j == 7 || j == 15;
            QCOMPARE(panel.control<TplRectShape>(QStringLiteral("OUT_%1").arg(j + 1))->brushColor(),
                     lit ? QColor(0x00, 0xff, 0x00) : QColor(Qt::transparent));
            QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(panel.Indicador(0)->position(), 5.0);
        QCOMPARE(panel.Indicador(1)->position(), 2.5);

        panel.MnuSalirClick();
        QVERIFY(!exchange.isOn());
        QVERIFY(io.PLCConectado);
    }
};

QBOX_TEST(tst_simuladorm221_modbus)
#include "tst_simuladorm221_modbus.moc"
