// The mixing station end to end: node-snap7's server stands in for an S7-300, the launcher's
// real link carries the image every 50 ms, and a small control program in the test, reading
// only the PLC's inputs, fills tanks 1 and 2 to levels read from their analog words, empties
// them into tank 3, heats it through the heater word to a temperature read back and empties
// it until FC1 reports it empty. The window's timers and the exchange run on the test clock.
#include "modelstest.h"
#include "conexions7.h"

#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/mezclado.h"
#include "tests/peers/s7_server/s7peer.h"
#include "widgets/gauges.h"
#include "widgets/knobs.h"

using namespace modelstest;

namespace {
// Valves on output bits 0..4; FC1 is input bit 2 (bitsDistintos).
enum : uint8_t { V1 = 1, V2 = 2, V3 = 4, V4 = 8, V5 = 16 };
constexpr uint8_t FC1 = 4;
constexpr int escala = 27648; // the words' raw value for 100 %
constexpr int porcento(int p) { return escala * p / 100; }
} // namespace

class tst_mezclado_s7 : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_mezclado::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    void fillsMixesHeatsAndEmpties()
    {
        S7Peer peer(qboxtest::sourceDir() + QStringLiteral("/tests/peers/s7_server"));
        QString why;
        QVERIFY2(peer.start(&why), qPrintable(why));
        QVERIFY(peer.set(QStringLiteral("PE"), 0, QByteArray(512, '\0')));
        QVERIFY(peer.set(QStringLiteral("PA"), 0, QByteArray(512, '\0')));

        TestClock clock;
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        // The connection dialog's steps for the S7-300.
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvS7_300;
        QVERIFY(qboxtest::conectaS7(link, io, peer.port()));
        ExchangeOnClock exchange([&] { link.tickCompleto(); });
        io.TiempoLecturaEscritura = &exchange;

        constexpr int IB = 1, QB = 2, IW = 256, QW = 272;
        Tfrm_mezclado w(nullptr, io);
        w.FormShow();
        bitsDistintos(w);
        w.Cmb_Caudal->setCurrentIndex(9); // k = 10
        w.SpinIB->setValue(IB);
        w.SpinQB->setValue(QB);
        w.SpinIW->setValue(IW);
        w.SpinQW->setValue(QW);
        w.SpinIWH->setValue(escala);
        w.SpinQWH->setValue(escala);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());

        // The control program, one scan per exchange: levels and temperature from the input
        // words, valves and heater word to the outputs.
        enum Paso { enchendo, baleirando, quentando, saindo, feito };
        const int nivel1 = porcento(60), nivel2 = porcento(40), temperatura = porcento(30);
        Paso paso = enchendo;
        int lida = 0; // the temperature the program read when it stopped heating
        int ciclos = 0;
        double maximo3 = 0; // the fullest tank 3 was
        for (; ciclos < 2000 && paso != feito; ++ciclos) {
            clock.advance(50);
            maximo3 = std::max(maximo3, w.AlturaDeposito3->position());
            const QByteArray in = peer.get(QStringLiteral("PE"), IB, 1);
            const QByteArray ana = peer.get(QStringLiteral("PE"), IW, 6);
            QCOMPARE(in.size(), 1);
            QCOMPARE(ana.size(), 6);
            const auto palabra = [&](int k) { return uint8_t(ana[2 * k]) * 256 + uint8_t(ana[2 * k + 1]); };
            uint8_t valvulas = 0;
            int quecemento = 0;
            switch (paso) {
            case enchendo:
                valvulas = (palabra(0) < nivel1 ? V1 : 0) | (palabra(1) < nivel2 ? V2 : 0);
                if (!valvulas)
                    paso = baleirando;
                break;
            case baleirando:
                valvulas = V3 | V4;
                if (palabra(0) == 0 && palabra(1) == 0)
                    paso = quentando;
                break;
            case quentando:
                quecemento = escala;
                if (palabra(2) >= temperatura) {
                    lida = palabra(2);
                    quecemento = 0;
                    paso = saindo;
                }
                break;
            case saindo:
                valvulas = V5;
                if (uint8_t(in[0]) & FC1) {
                    valvulas = 0;
                    paso = feito;
                }
                break;
            case feito:
                break;
            }
            QVERIFY(peer.set(QStringLiteral("PA"), QB, QByteArray(1, char(valvulas))));
            const char heater[2] = {char(quecemento >> 8), char(quecemento & 0xff)};
            QVERIFY(peer.set(QStringLiteral("PA"), QW, QByteArray(heater, 2)));
        }
        QCOMPARE(int(paso), int(feito));
        // Tank 3 gains half of what the feeding tanks lose: from 60 and 40, 50; the scan may
        // leave a step more in tanks 1 and 2. Then it was heated to at least 30 degrees and
        // emptied.
        QVERIFY2(maximo3 >= 48 && maximo3 <= 52, qPrintable(QString::number(maximo3)));
        QCOMPARE(w.AlturaDeposito1->position(), 0.0);
        QCOMPARE(w.AlturaDeposito2->position(), 0.0);
        QCOMPARE(w.AlturaDeposito3->position(), 0.0);
        QVERIFY2(lida >= temperatura && lida < porcento(45), qPrintable(QString::number(lida)));
        QCOMPARE(w.estado().SinalS[Tfrm_mezclado::sNivelbajo], 1);
        QCOMPARE(w.Valvula->position(), 0.0); // the heater word went back to 0
        QVERIFY(exchange.ticks > 100);
        w.MnuDesconectarClick();
        QVERIFY(!exchange.isOn());
    }
};

QBOX_TEST(tst_mezclado_s7)
#include "tst_mezclado_s7.moc"
