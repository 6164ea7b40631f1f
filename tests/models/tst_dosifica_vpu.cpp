// The dosing hoppers end to end: the stand-in of the VisualPLC emulator holds the PLC's
// variables in its shared memory, the launcher's real link carries the image every 50 ms,
// and a control program in the test plays the PLC program on the emulator's I and Q bytes.
#include "modelstest.h"

#include "../link/intercambio.h"
#include "link/enlace.h"
#include "models/dosifica.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"

#include <QToolButton>

using namespace modelstest;
using D = Tfrm_dosifica;

namespace {
constexpr int IB = 4, QB = 2;
// Outputs E1..E8 on bits 0..7, inputs S1..S9 on items 0..8 (S3 is bit 0 of the second byte).
constexpr uint8_t Dereita = 0x01, Esquerda = 0x02, T1 = 0x04, L1 = 0x20;
constexpr uint16_t P1 = 1 << 0, S0 = 1 << 5, S1 = 1 << 6;

// The window connected through a real link to the emulator's memory.
struct Banco {
    intercambio::PlantaVpu planta;
    TestClock clock;
    ImaxeES io;
    std::unique_ptr<EnlacePLC> link;
    std::unique_ptr<ExchangeOnClock> exchange;
    std::unique_ptr<D> w;
    ~Banco()
    {
        w.reset();
        link.reset(); // the link goes before the emulator it maps
    }
    bool arranca(QString *why)
    {
        if (!planta.arranca(why))
            return false;
        link = std::make_unique<EnlacePLC>(io, planta.vpu());
        if (!planta.conecta(*link, io)) {
            *why = QStringLiteral("the link did not find the emulator");
            return false;
        }
        io.PLCConectado = true;
        exchange = std::make_unique<ExchangeOnClock>([this] { link->tickCompleto(); });
        io.TiempoLecturaEscritura = exchange.get();
        w = std::make_unique<D>(nullptr, io);
        return abreEConecta(*w, IB, QB) && exchange->isOn();
    }
    // The PLC's side: its input bytes I<IB>, I<IB+1> and its output byte Q<QB>.
    uint16_t entradas()
    {
        const QByteArray b = planta.entradasNoPLC(io);
        return uint16_t(uint8_t(b[0]) | (uint8_t(b[1]) << 8));
    }
    bool saidas(uint8_t q) { return planta.poeSaidas(io, QByteArray(1, char(q)) + QByteArray(3, '\0')); }
};
} // namespace

class tst_dosifica_vpu : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        D::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // Back to the loading place; on P1 under each hopper in turn, each opened for a second
    // with its lamp lit; then back to loading. The tray stops inside every band.
    void trayVisitsEachHopperAndReturns()
    {
        Banco b;
        QString why;
        QVERIFY2(b.arranca(&why), qPrintable(why));
        QCOMPARE(b.io.DriverPLC, uint8_t(drvVisualPLC));
        QVERIFY(b.w->windowTitle().endsWith(QStringLiteral("VisualPLC")));
        b.w->Img_Gaveta->move(300, D::topeGaveta); // between hoppers 1 and 2

        enum { Carga, Espera, Vai, Enche, Volta, Feito } fase = Carga;
        int tolva = 1, enche = 0;
        uint8_t q = 0;
        QVector<int> paradas;       // where the tray stood while each hopper poured
        QVector<bool> chorroVisto;  // the window showed that hopper's jet and lamp meanwhile
        bool pulsado = false;
        int scan = 0;
        for (; scan < 2000 && fase != Feito; ++scan) {
            b.clock.advance(50);
            // One scan of the control program.
            const uint16_t in = b.entradas();
            const uint16_t sensor = uint16_t(S1 << (tolva - 1)); // S3 is bit 8
            switch (fase) {
            case Carga:
                q = Esquerda;
                if (in & S0)
                    fase = Espera;
                break;
            case Espera:
                q = 0;
                if (!pulsado) {
                    b.w->Btn_Adiante->click(); // the student starts the cycle
                    pulsado = true;
                }
                if (in & P1)
                    fase = Vai;
                break;
            case Vai:
                q = Dereita;
                if (in & sensor) {
                    q = 0;
                    fase = Enche;
                    enche = 0;
                    paradas << -1;
                    chorroVisto << false;
                }
                break;
            case Enche:
                q = uint8_t((T1 | L1) << (tolva - 1));
                paradas.last() = b.w->Img_Gaveta->x();
                if (b.w->Img_Material[tolva]->picture() == 0 && b.w->LP[tolva]->state() == TAdvLed::lsOn)
                    chorroVisto.last() = true;
                if (++enche >= 20) {
                    q = 0;
                    fase = ++tolva <= 3 ? Vai : Volta;
                }
                break;
            case Volta:
                q = Esquerda;
                if (in & S0) {
                    q = 0;
                    fase = Feito;
                }
                break;
            case Feito: break;
            }
            QVERIFY(b.saidas(q));
        }
        QCOMPARE(fase, Feito);
        QCOMPARE(paradas.size(), 3);
        for (int k = 1; k <= 3; ++k) {
            const int x = paradas[k - 1];
            QVERIFY2(x >= D::bandaMin[k] && x <= D::bandaMax[k], qPrintable(QStringLiteral("T%1 at %2").arg(k).arg(x)));
            QVERIFY(chorroVisto[k - 1]);
        }
        // Stopped at the loading place, the hoppers closed and the lamps out, as the PLC sees it too.
        b.clock.advance(200);
        const int x = b.w->Img_Gaveta->x();
        QVERIFY2(x >= D::bandaMin[0] && x <= D::bandaMax[0], qPrintable(QString::number(x)));
        b.clock.advance(500);
        QCOMPARE(b.w->Img_Gaveta->x(), x);
        QCOMPARE(b.entradas() & (S0 | S1), int(S0));
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(b.w->Img_Material[k]->picture(), -1);
            QCOMPARE(b.w->LP[k]->state(), TAdvLed::lsOff);
        }
        QVERIFY(b.exchange->ticks > 200);
        b.w->MnuDesconectarClick();
        QVERIFY(!b.exchange->isOn());
    }
};

QBOX_TEST(tst_dosifica_vpu)
#include "tst_dosifica_vpu.moc"
