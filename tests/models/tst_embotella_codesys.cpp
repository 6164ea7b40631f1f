// The bottling plant end to end: the libmodbus test server stands in for a Codesys
// ControlWin PLC, the real link carries the image every 50 ms, and a control program in the
// test keeps the hopper between two levels read from its analog word, stops a bottle under
// the filling valve, fills it and carries it off the line.
#include "modelstest.h"

#include "../peers/modbus_server/modbuspeer.h"
#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/embotella.h"
#include "widgets/gauges.h"
#include "widgets/imaxe.h"

using namespace modelstest;

class tst_embotella_codesys : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_embotella::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    void threeBottlesFilledAndCarriedOff()
    {
        ModbusPeer peer(qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"));
        QVERIFY(peer.arranca());
        TestClock clock;
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.DriverPLC = drvCodesys;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.PortoPLC = peer.porto();
        QVERIFY(link.conectaModbus(io.IPPLC, io.PortoPLC));
        io.PLCConectado = true;
        ExchangeOnClock exchange([&] { link.tickCompleto(); });
        io.TiempoLecturaEscritura = &exchange;

        constexpr int IB = 2, QB = 5, IW = 4;
        constexpr uint8_t V1 = 0x01, V2 = 0x02, M1 = 0x04, M2 = 0x08;  // outputs, bits 0..3
        constexpr uint8_t Emergencia = 0x04, P1 = 0x08, P3 = 0x20;     // inputs, bits 2, 3, 5
        Tfrm_embotella w(nullptr, io);
        w.FormShow();
        bitsDistintos(w);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.SpinIW->setValue(IW);
        w.SpinIWL->setValue(0);
        w.SpinIWH->setValue(1000);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());

        // The control program on the server's registers: PLC byte n sits at register byte
        // n xor 1 (register k carries bytes 2k low and 2k + 1 high); word w is register w.
        enum { Anda, Enche, Sae } fase = Anda;
        bool enchendoTolva = false, p1Antes = false, p3Antes = false;
        int espera = 0, sairon = 0, enchidas = 0, nivelMax = 0, nivelMin = 1000, scans = 0;
        for (; scans < 4000 && !(sairon == 3 && w.Botella[2]->x() < 0); ++scans) {
            clock.advance(50);
            const QByteArray hr = peer.le("hr", 0, 10);
            QCOMPARE(hr.size(), 20);
            const uint8_t in = uint8_t(hr[IB ^ 1]);
            const int palabra = uint8_t(hr[2 * IW]) * 256 + uint8_t(hr[2 * IW + 1]);
            if (scans > 5)
                QVERIFY(in & Emergencia);
            // The hopper between 30 % and 60 % (the word runs 0 .. 1000).
            if (palabra < 300)
                enchendoTolva = true;
            else if (palabra > 600)
                enchendoTolva = false;
            if (sairon > 0 || fase != Anda) {
                nivelMax = std::max(nivelMax, palabra);
                nivelMin = std::min(nivelMin, palabra);
            }
            const bool p1 = in & P1, p3 = in & P3;
            if (fase == Anda && p1 && !p1Antes) {
                fase = Enche;
                espera = 0;
            } else if (fase == Enche && ++espera > 30) { // 1.5 s: ten filling steps and some
                fase = Sae;
            } else if (fase == Sae && !p1) {
                fase = Anda;
            }
            if (p3 && !p3Antes) {
                ++sairon;
                // The bottle at the end of the line is full.
                for (int b = 0; b < 3; ++b)
                    if (w.Botella[b]->x() >= 525 && w.AlturaBotella[b]->position() == 100)
                        ++enchidas;
            }
            p1Antes = p1;
            p3Antes = p3;
            uint8_t out = enchendoTolva ? V1 : 0;
            out |= fase == Enche ? V2 : (M1 | M2);
            QByteArray ir(20, '\0');
            ir[QB ^ 1] = char(out);
            QVERIFY(peer.pon("ir", 0, ir));
        }
        QCOMPARE(sairon, 3);
        QCOMPARE(enchidas, 3);
        // Once filled, the hopper stayed within the program's band, give or take the
        // link's delay (the level climbs 1 % per 10 ms tick).
        QVERIFY2(nivelMax < 1000 && nivelMax >= 600, qPrintable(QString::number(nivelMax)));
        QVERIFY2(nivelMin >= 100, qPrintable(QString::number(nivelMin)));
        // The third bottle has left; the first one stands at the start again, empty.
        QVERIFY2(w.Botella[0]->x() >= 43 && w.Botella[0]->x() <= 47, qPrintable(QString::number(w.Botella[0]->x())));
        QCOMPARE(w.AlturaBotella[0]->position(), 0);
        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_embotella_codesys)
#include "tst_embotella_codesys.moc"
