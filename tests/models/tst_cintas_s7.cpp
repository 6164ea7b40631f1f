// The conveyor plant end to end: node-snap7's server stands in for an S7-1200/1500, the
// launcher's real link carries the image every 50 ms, and a small control program in the
// test, reading the sensors only, carries box 1 from C1 onto the lift, down to the middle
// level and onto C3, then box 2 from C2 up to C3. The window's timers and the exchange run
// on the test clock; the box support worker runs on its own thread.
#include "modelstest.h"
#include "conexions7.h"

#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/cintas.h"
#include "tests/peers/s7_server/s7peer.h"

using namespace modelstest;

namespace {
// Produced signals on bits 0..14 of the PLC's input word, read ones on bits 0..15 of its
// output word (bitsDistintos).
enum : uint16_t {
    FC05 = 1 << 7, FC06 = 1 << 8, FC07 = 1 << 9, FC08 = 1 << 10, FC09 = 1 << 11,
    FC11 = 1 << 13, FC12 = 1 << 14,
};
enum : uint16_t { C1D = 1 << 0, C2D = 1 << 2, C3D = 1 << 4, DD = 1 << 6, DUP = 1 << 8, DDOWN = 1 << 9 };
} // namespace

class tst_cintas_s7 : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_cintas::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    void boxesTravelFromC1AndC2ToC3()
    {
        S7Peer peer(qboxtest::sourceDir() + QStringLiteral("/tests/peers/s7_server"));
        QString why;
        QVERIFY2(peer.start(&why), qPrintable(why));
        QVERIFY(peer.set(QStringLiteral("PE"), 0, QByteArray(16, '\0')));
        QVERIFY(peer.set(QStringLiteral("PA"), 0, QByteArray(16, '\0')));

        TestClock clock;
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        // The connection dialog's steps for the S7-1200/1500.
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvS7_1200;
        QVERIFY(qboxtest::conectaS7(link, io, peer.port()));
        ExchangeOnClock exchange([&] { link.tickCompleto(); });
        io.TiempoLecturaEscritura = &exchange;

        constexpr int IB = 2, QB = 4;
        Tfrm_cintas w(nullptr, io);
        w.FormShow();
        bitsDistintos(w);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(w.hilo());

        // The control program: one step after another, each ended by a sensor.
        struct Paso {
            uint16_t saidas;
            uint16_t remata;
        };
        const Paso pasos[] = {
            {DUP, FC08},      // lift up to C1
            {C1D | DD, FC11}, // box 1 onto the platform, centred
            {DDOWN, FC07},    // down to the middle level
            {DD | C3D, FC06}, // onto C3, to its far end
            {DDOWN, FC09},    // lift down to C2
            {C2D | DD, FC12}, // box 2 onto the platform, centred
            {DUP, FC07},      // up to the middle level
            {DD, FC05},       // box 2 reaches C3 ...
        };
        // ... and the lift's belt, left running, puts it off the platform.
        constexpr uint16_t alFinal = DD;
        size_t paso = 0;
        int ciclos = 0;
        for (; ciclos < 4000 && paso < std::size(pasos); ++ciclos) {
            w.esperaPasada();
            clock.advance(50);
            // One scan.
            const QByteArray in = peer.get(QStringLiteral("PE"), IB, 2);
            QCOMPARE(in.size(), 2);
            const uint16_t entradas = uint16_t(uint8_t(in[0]) | (uint8_t(in[1]) << 8));
            if (entradas & pasos[paso].remata)
                ++paso;
            const uint16_t saidas = paso < std::size(pasos) ? pasos[paso].saidas : alFinal;
            const char bytes[2] = {char(saidas & 0xff), char(saidas >> 8)};
            QVERIFY(peer.set(QStringLiteral("PA"), QB, QByteArray(bytes, 2)));
        }
        QCOMPARE(paso, std::size(pasos));
        // A few more ticks: the boxes come to rest where the program leaves them.
        for (int i = 0; i < 20; ++i) {
            w.esperaPasada();
            clock.advance(50);
        }
        const PosicionsCintas p = Tfrm_cintas::planta().pos;
        const BandeirasCintas f = Tfrm_cintas::planta().flag;
        QVERIFY2(p.CaixaX[1] >= 600 && p.CaixaX[1] <= 650, qPrintable(QString::number(p.CaixaX[1])));
        QCOMPARE(p.CaixaY[1], 250);
        QVERIFY2(p.CaixaX[2] >= 415 && p.CaixaX[2] <= 425, qPrintable(QString::number(p.CaixaX[2])));
        QCOMPARE(p.CaixaY[2], 250);
        QVERIFY(f.EnC3[1] && f.EnC3[2] && !f.EnD[2] && !f.Cae[1] && !f.Cae[2]);
        QCOMPARE(p.NivelD, 300);
        QVERIFY(exchange.ticks > 100);
        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
        QVERIFY(!w.hilo());
    }
};

QBOX_TEST(tst_cintas_s7)
#include "tst_cintas_s7.moc"
