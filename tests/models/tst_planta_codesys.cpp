// Plants end to end: the libmodbus test server stands in for a Codesys ControlWin PLC, the
// launcher's real link carries the image every 50 ms, and a small control program in the
// test plays the PLC program on the server's registers. Window timers and the exchange run
// on the test clock, so seconds of plant time pass without waiting.
#include "modelstest.h"

#include "../peers/modbus_server/modbuspeer.h"
#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/vagoneta.h"
#include "widgets/knobs.h"

using namespace modelstest;

namespace {
QString servidor() { return qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"); }

// The PLC as the control program sees it: PLC input byte n is in the holding registers the
// link writes, PLC output byte n in the input registers it reads; register k carries PLC
// bytes 2k (low half) and 2k+1 (high half).
struct PLC {
    ModbusPeer &peer;
    uint8_t entrada(int n)
    {
        const QByteArray regs = peer.le("hr", 0, 10);
        return regs.size() == 20 ? uint8_t(regs[n ^ 1]) : 0;
    }
    bool saida(int n, uint8_t v)
    {
        QByteArray regs(20, '\0');
        regs[n ^ 1] = char(v);
        return peer.pon("ir", 0, regs);
    }
};
} // namespace

class tst_planta_codesys : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_vagoneta::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // Drive right until P4, then left until P1: the cart goes there and back.
    void cartGoesFromP1ToP4AndBack()
    {
        ModbusPeer peer(servidor());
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

        constexpr int IB = 4, QB = 3;
        constexpr uint8_t Derecha = 0x01, Izquierda = 0x02; // Cmb_E1 bit 0, Cmb_E2 bit 1
        constexpr uint8_t P1 = 0x08, P4 = 0x40;             // Cmb_S4 bit 3, Cmb_S7 bit 6
        Tfrm_vagoneta w(nullptr, io);
        w.FormShow();
        bitsDistintos(w);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(exchange.isOn());

        PLC plc{peer};
        enum { Dereita, Esquerda, Feito } fase = Dereita;
        int maxX = 0, xNaVolta = -1, ciclos = 0;
        for (; ciclos < 600 && !(fase == Feito && !w.Timer_MoverCarroIzquierda->isActive()); ++ciclos) {
            clock.advance(50);
            maxX = std::max(maxX, w.Rueda1->x());
            // One scan of the control program.
            const uint8_t in = plc.entrada(IB);
            if (fase == Dereita && (in & P4)) {
                fase = Esquerda;
                xNaVolta = w.Rueda1->x();
            } else if (fase == Esquerda && (in & P1)) {
                fase = Feito;
            }
            QVERIFY(plc.saida(QB, fase == Dereita ? Derecha : fase == Esquerda ? Izquierda : 0));
        }
        QCOMPARE(fase, Feito);
        QVERIFY2(xNaVolta >= 535 && xNaVolta <= 565, qPrintable(QString::number(xNaVolta)));
        QVERIFY2(maxX >= 535 && maxX <= 565, qPrintable(QString::number(maxX)));
        const int x = w.Rueda1->x();
        QVERIFY2(x >= 25 && x <= 55, qPrintable(QString::number(x)));
        QVERIFY(!w.Timer_MoverCarroDerecha->isActive());
        // Stopped at P1, which the PLC sees too.
        clock.advance(100);
        QCOMPARE(w.Rueda1->x(), x);
        QCOMPARE(plc.entrada(IB) & (P1 | P4), int(P1));
        QVERIFY(exchange.ticks > 100);
        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_planta_codesys)
#include "tst_planta_codesys.moc"
