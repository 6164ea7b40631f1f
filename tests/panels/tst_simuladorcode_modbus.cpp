// The Codesys ControlWin panel end to end: the libmodbus test server stands in for the PLC,
// the launcher's real link writes the panel's register image to the holding registers and
// reads the input registers back, and the exchange tick and the panel's data tick run in
// turns, as their timers would. A small control program in the test plays the PLC.
#include "qboxtest.h"

#include "enlace.h"
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simuladorcode.h"
#include "tests/peers/modbus_server/modbuspeer.h"
#include "varvpud.h"

namespace {
// The PLC's memory as its program sees it: PLC byte n at register n div 2, low byte when n
// is even; word w is register w.
struct PLC {
    ModbusPeer &peer;
    uint8_t byte(int i)
    {
        const QByteArray r = peer.le("hr", 0, 10);
        return r.size() == 20 && i >= 0 && i < 20 ? uint8_t(r[i]) : 0;
    }
    uint8_t byteEntrada(int n) { return byte(n ^ 1); }
    uint16_t palabraEntrada(int w) { return uint16_t(byte(2 * w) << 8 | byte(2 * w + 1)); }
};
} // namespace

class tst_simuladorcode_modbus : public QObject {
    Q_OBJECT

    static void ticks(Tfrm_simuladorcode &panel, EnlacePLC &link)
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
        Tfrm_simuladorcode::estadoFamilia() = EstadoPanel();
    }

    void inputsReachTheRegistersAndOutputsLightTheLamps()
    {
        proba::ini("[Simuladorcode]\nIB=3\nQB=2\nIW=5\nQW=7\nIWL=0\nIWH=10000\nQWL=0\nQWH=1000\nI2=1\n");
        Tfrm_simuladorcode::estadoFamilia() = EstadoPanel();
        ModbusPeer peer(qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"));
        QVERIFY(peer.arranca());
        QVERIFY(peer.pon("hr", 0, QByteArray(20, '\x77'))); // left over from an earlier run

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.DriverPLC = drvCodesys;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.PortoPLC = peer.porto();
        QVERIFY(link.conectaModbus(io.IPPLC, io.PortoPLC));
        io.PLCConectado = true;

        Tfrm_simuladorcode panel(nullptr, io);
        panel.show();
        panel.FormShow();
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());
        TestClock clock;

        // Switches %IX3.0 and %IX4.0 and %IX4.7, the push button %IX3.2 held, the knobs turned.
        for (int k : {1, 9, 16, 3})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(2);
        ticks(panel, link);
        PLC plc{peer};
        QCOMPARE(plc.byteEntrada(3), uint8_t(0x05));
        QCOMPARE(plc.byteEntrada(4), uint8_t(0x81));
        QCOMPARE(plc.palabraEntrada(5), uint16_t(5000));
        QCOMPARE(plc.palabraEntrada(6), uint16_t(2000));
        // Every register the panel does not fill went to the PLC as 0.
        for (int n : {0, 1, 2, 5, 6, 7, 8, 9})
            QCOMPARE(plc.byteEntrada(n), uint8_t(0));

        // The control program: %QX2.n := %IX3.n, %QX3.0 := %IX4.7; %QW7 := %IW5 / 10,
        // %QW8 := %IW6 / 10. One scan, then the exchange brings the outputs back.
        clock.advance(500); // the push button comes back
        ticks(panel, link);
        const uint8_t in3 = plc.byteEntrada(3), in4 = plc.byteEntrada(4);
        QCOMPARE(in3, uint8_t(0x01));
        QByteArray out(20, '\0');
        out[2 ^ 1] = char(in3);
        out[3 ^ 1] = char((in4 & 0x80) ? 0x01 : 0);
        const uint16_t qw7 = plc.palabraEntrada(5) / 10, qw8 = plc.palabraEntrada(6) / 10;
        out[14] = char(qw7 >> 8), out[15] = char(qw7 & 0xff);
        out[16] = char(qw8 >> 8), out[17] = char(qw8 & 0xff);
        QVERIFY(peer.pon("ir", 0, out));
        ticks(panel, link);
        for (int j = 0; j < 16; ++j) {
            const bool lit = j == 0 || j == 8;
            QCOMPARE(panel.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit);
            QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(panel.Indicador(0)->position(), 5.0);
        QCOMPARE(panel.Indicador(1)->position(), 2.0);

        panel.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_simuladorcode_modbus)
#include "tst_simuladorcode_modbus.moc"
