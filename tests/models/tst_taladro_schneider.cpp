// The machining station end to end: the libmodbus test server stands in for a Schneider
// PLC, the launcher's real link carries the image every 50 ms, and a control program in the
// test plays the PLC program on the server's coils and registers.
#include "modelstest.h"

#include "../peers/modbus_server/modbuspeer.h"
#include "link/enlace.h"
#include "link/varvpud.h"
#include "models/taladro.h"
#include "widgets/imaxe.h"
#include "widgets/selector.h"

using namespace modelstest;
using T = Tfrm_taladro;

namespace {
QString servidor() { return qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"); }

constexpr int IB = 24, QB = 0;
// Outputs E1..E8 on bits 0..7, inputs S1..S11 on items 0..10 (the second byte from item 8).
constexpr uint8_t Taladro = 0x01, Avellanadora = 0x02, Amais = 0x04, Amenos = 0x08, Bmais = 0x10, Bmenos = 0x20,
                  Cmais = 0x40, Cmenos = 0x80;
constexpr uint16_t FcAm = 1 << 3, FcAp = 1 << 4, FcBm = 1 << 5, FcBp = 1 << 6, FcCm = 1 << 7, FcCp = 1 << 8,
                   FcTal = 1 << 9, FcAv = 1 << 10;

// The PLC as its program sees it: the registers the link writes carry the frame bytes from
// 13 on, the window's first input byte at frame byte IB - 4 and the second at IB - 5; the
// outputs are coil bytes, the window's byte at coil byte QB.
struct PLC {
    ModbusPeer &peer;
    uint16_t entradas()
    {
        const QByteArray r = peer.le("hr", 0, 10);
        if (r.size() != 20)
            return 0;
        return uint16_t(uint8_t(r[IB - 4 - 13]) | (uint8_t(r[IB - 5 - 13]) << 8));
    }
    bool saidas(uint8_t v)
    {
        QByteArray c(8, '\0');
        c[QB] = char(v);
        return peer.pon("coils", 0, c);
    }
};

// The station, connected through a real link to the server.
struct Banco {
    ModbusPeer peer{servidor()};
    TestClock clock;
    ImaxeES io;
    VarVpuD vpu;
    std::unique_ptr<EnlacePLC> link;
    std::unique_ptr<ExchangeOnClock> exchange;
    std::unique_ptr<T> w;
    bool arranca()
    {
        if (!peer.arranca())
            return false;
        link = std::make_unique<EnlacePLC>(io, vpu);
        io.DriverPLC = drvSchneider;
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.PortoPLC = peer.porto();
        io.IDPLC = 1;
        if (!link->conectaModbus(io.IPPLC, io.PortoPLC))
            return false;
        io.PLCConectado = true;
        exchange = std::make_unique<ExchangeOnClock>([this] { link->tickCompleto(); });
        io.TiempoLecturaEscritura = exchange.get();
        w = std::make_unique<T>(nullptr, io);
        w->FormShow();
        bitsDistintos(*w);
        w->SpinIB->setValue(IB);
        w->SpinQB->setValue(QB);
        w->MnuConectarClick();
        return caixas().isEmpty() && exchange->isOn();
    }
};
} // namespace

class tst_taladro_schneider : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        T::estadoModulo().reinicia();
        T::estacion().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // Index, then drill and countersink whatever stands under the tools, again and again:
    // three pieces go through and leave the belt drilled and countersunk.
    void threePiecesLeaveFinished()
    {
        Banco b;
        QVERIFY(b.arranca());
        PLC plc{b.peer};
        enum { Avanza, Retrocede, Baixa, Sube } fase = Avanza;
        uint8_t q = 0;
        int indexes = 0;
        QMap<int, int> saiu; // piece -> its state as it left the belt
        QVector<int> antes(11);
        for (int k = 1; k <= 10; ++k)
            antes[k] = b.w->Pieza[k]->x();
        for (int scan = 0; scan < 4000 && saiu.size() < 3; ++scan) {
            b.clock.advance(50);
            for (int k = 1; k <= 10; ++k) {
                const int x = b.w->Pieza[k]->x();
                if (x < antes[k] && T::estacion().EstadoPeza[k] >= 0)
                    saiu[k] = T::estacion().EstadoPeza[k];
                antes[k] = x;
            }
            // One scan of the control program.
            const uint16_t in = plc.entradas();
            switch (fase) {
            case Avanza:
                q = Cmais;
                if (in & FcCp)
                    fase = Retrocede;
                break;
            case Retrocede:
                q = Cmenos;
                if (in & FcCm) {
                    ++indexes;
                    // Three pieces are fed; then the feeding is switched off.
                    if (indexes == 3) {
                        b.w->SelectorPezas->setItemIndex(0);
                        b.w->SelectorPezasChange();
                    }
                    fase = (in & (FcTal | FcAv)) ? Baixa : Avanza;
                }
                break;
            case Baixa:
                q = uint8_t(Taladro | Avellanadora | ((in & FcTal) ? Amais : 0) | ((in & FcAv) ? Bmais : 0));
                if ((!(in & FcTal) || (in & FcAp)) && (!(in & FcAv) || (in & FcBp)))
                    fase = Sube;
                break;
            case Sube:
                q = uint8_t(Taladro | Avellanadora | Amenos | Bmenos);
                if ((in & FcAm) && (in & FcBm))
                    fase = Avanza;
                break;
            }
            QVERIFY(plc.saidas(q));
        }
        QCOMPARE(saiu.keys(), (QList<int>{1, 2, 3}));
        QCOMPARE(saiu.values(), (QList<int>{2, 2, 2}));
        QCOMPARE(indexes, 10); // piece 3 leaves during the eleventh forward stroke
        QVERIFY(T::estacion().BrocaOk && T::estacion().AvellanadoraOk);
        // Nothing else was fed: every other pallet on the belt is empty.
        for (int k = 4; k <= 10; ++k)
            QVERIFY2(b.w->Pieza[k]->x() < 11 || b.w->Pieza[k]->picture() == -1, qPrintable(QString::number(k)));
        b.w->MnuDesconectarClick();
        QVERIFY(!b.exchange->isOn());
    }

    // A program that indexes with the drill down on a piece breaks the drill; the window shows it.
    void indexingWithTheDrillDownBreaksIt()
    {
        Banco b;
        QVERIFY(b.arranca());
        PLC plc{b.peer};
        enum { Avanza, Retrocede, Baixa, Rompe } fase = Avanza;
        uint8_t q = 0;
        int scan = 0;
        for (; scan < 2000 && T::estacion().BrocaOk; ++scan) {
            b.clock.advance(50);
            const uint16_t in = plc.entradas();
            switch (fase) {
            case Avanza:
                q = Cmais;
                if (in & FcCp)
                    fase = Retrocede;
                break;
            case Retrocede:
                q = Cmenos;
                if (in & FcCm)
                    fase = (in & FcTal) ? Baixa : Avanza;
                break;
            case Baixa:
                q = Taladro | Amais;
                if (in & FcAp)
                    fase = Rompe;
                break;
            case Rompe: q = Taladro | Amais | Cmais; break; // the fault: indexing with the drill down
            }
            QVERIFY(plc.saidas(q));
        }
        QCOMPARE(fase, Rompe);
        QVERIFY(!T::estacion().BrocaOk);
        b.clock.advance(200);
        QCOMPARE(b.w->Taladro->picture(), 6);
        // Broken, it drills nothing: the piece under it stays raw.
        for (int k = 1; k <= 10; ++k)
            if (b.w->Pieza[k]->x() == T::baixoTaladro)
                QCOMPARE(T::estacion().EstadoPeza[k], 0);
        QVERIFY(T::estacion().AvellanadoraOk);
    }
};

QBOX_TEST(tst_taladro_schneider)
#include "tst_taladro_schneider.moc"
