// The traffic lights end to end: node-snap7's server stands in for an S7-1200/1500, the real
// link carries the image every 50 ms, and a control program in the test runs the light
// sequence on the server's memory, started and stopped by the window's push buttons.
#include "modelstest.h"
#include "conexions7.h"

#include "../peers/s7_server/s7peer.h"
#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/semaforo.h"
#include "widgets/leds.h"

#include <QToolButton>

using namespace modelstest;

namespace {
constexpr int IB = 2, QB = 10;
// Inputs: Marcha bit 0, Paro bit 1, Emergencia bit 2. Outputs: lamp i on bit i - 1 of the
// first byte (1..8) or i - 9 of the second (9..11).
constexpr uint8_t Marcha = 0x01, Paro = 0x02, Emergencia = 0x04;

// The lamps of each step of the sequence: cars of road 1 green, amber, red (its pedestrians
// green while its cars are red), road 2 the other way round; stopped, the amber lamp alone.
const QVector<int> parado{11};
const QVector<QVector<int>> pasos{
    {3, 4, 6, 10}, // VC1, RP1, RC2, VP2
    {2, 4, 6, 9},  // AC1, RP1, RC2, RP2
    {1, 5, 8, 9},  // RC1, VP1, VC2, RP2
    {1, 4, 7, 9},  // RC1, RP1, AC2, RP2
};
constexpr int duracion[4] = {30, 12, 30, 12}; // scans of 50 ms

// The PLC program: a latch set by Marcha and reset by Paro or a pressed mushroom, and the
// four steps timed by scans while it runs.
struct Programa {
    bool marcha = false;
    int paso = 0, scans = 0;
    QByteArray scan(uint8_t in)
    {
        if (in & Marcha)
            marcha = true;
        if ((in & Paro) || !(in & Emergencia))
            marcha = false;
        if (!marcha) {
            paso = scans = 0;
            return saidas(parado);
        }
        if (++scans > duracion[paso]) {
            scans = 1;
            paso = (paso + 1) % 4;
        }
        return saidas(pasos[paso]);
    }
    static QByteArray saidas(const QVector<int> &lamps)
    {
        uint16_t w = 0;
        for (int i : lamps)
            w |= uint16_t(1u << (i - 1));
        QByteArray b(2, '\0');
        b[0] = char(w & 0xff);
        b[1] = char(w >> 8);
        return b;
    }
};
} // namespace

class tst_semaforo_s7 : public QObject {
    Q_OBJECT
    S7Peer *peer = nullptr;
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void initTestCase()
    {
        peer = new S7Peer(qboxtest::sourceDir() + QStringLiteral("/tests/peers/s7_server"));
        QString why;
        QVERIFY2(peer->start(&why), qPrintable(why));
    }
    void cleanupTestCase() { delete peer; }
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_semaforo::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    void lampsFollowTheProgramsSequence()
    {
        QVERIFY(peer->set(QStringLiteral("PE"), 0, QByteArray(32, '\0')));
        QVERIFY(peer->set(QStringLiteral("PA"), 0, QByteArray(32, '\0')));
        TestClock clock;
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        // The connection dialog's steps for the S7-1200/1500.
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvS7_1200;
        QVERIFY(qboxtest::conectaS7(link, io, peer->port()));
        ExchangeOnClock exchange([&] { link.tickCompleto(); });
        io.TiempoLecturaEscritura = &exchange;

        Tfrm_semaforo w(nullptr, io);
        w.show();
        w.FormShow();
        for (int i = 1; i <= 11; ++i)
            w.Cmb_E(i)->setCurrentIndex(i - 1);
        for (int i = 1; i <= 3; ++i)
            w.Cmb_S(i)->setCurrentIndex(i - 1);
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(exchange.isOn());

        Programa plc;
        auto acesas = [&] {
            QVector<int> v;
            for (int i = 1; i <= 11; ++i)
                if (w.Led(i)->state() == TAdvLed::lsOn)
                    v << i;
            return v;
        };
        // Runs `scans` cycles of 50 ms; the lamp pictures the window shows, each change once.
        QVector<QVector<int>> vistas;
        auto corre = [&](int scans) {
            for (int k = 0; k < scans; ++k) {
                clock.advance(50);
                const QByteArray in = peer->get(QStringLiteral("PE"), IB, 1);
                QCOMPARE(in.size(), 1);
                QVERIFY(peer->set(QStringLiteral("PA"), QB, plc.scan(uint8_t(in[0]))));
                if (vistas.isEmpty() || vistas.last() != acesas())
                    vistas << acesas();
            }
        };

        corre(10);
        QCOMPARE(vistas, (QVector<QVector<int>>{{}, parado}));
        QVERIFY(!plc.marcha);

        // Start: two whole rounds of the sequence.
        vistas.clear();
        QTest::mouseClick(w.Btn_Adiante, Qt::LeftButton);
        corre(2 * (30 + 12 + 30 + 12) + 10);
        QVERIFY(plc.marcha);
        QCOMPARE(vistas, (QVector<QVector<int>>{parado, pasos[0], pasos[1], pasos[2], pasos[3], pasos[0], pasos[1],
                                                pasos[2], pasos[3], pasos[0]}));

        // Stop, in the middle of a step: back to the amber lamp, and it stays stopped.
        vistas.clear();
        QTest::mouseClick(w.Btn_Atras, Qt::LeftButton);
        corre(60);
        QVERIFY(!plc.marcha);
        QCOMPARE(vistas, (QVector<QVector<int>>{pasos[0], parado}));

        // Started again, then the mushroom stops it however long Marcha is pressed.
        vistas.clear();
        QTest::mouseClick(w.Btn_Adiante, Qt::LeftButton);
        corre(20);
        QTest::mouseClick(w.Img_seta, Qt::LeftButton);
        QTest::mouseClick(w.Btn_Adiante, Qt::LeftButton);
        corre(20);
        QVERIFY(!plc.marcha);
        QCOMPARE(vistas, (QVector<QVector<int>>{parado, pasos[0], parado}));
        QCOMPARE(peer->get(QStringLiteral("PE"), IB, 1), QByteArray(1, '\0'));

        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
        link.pechaSocketS7();
    }
};

QBOX_TEST(tst_semaforo_s7)
#include "tst_semaforo_s7.moc"
