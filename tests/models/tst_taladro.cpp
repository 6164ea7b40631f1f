// The machining station: the conveyor, the tools and their breakage, the pieces' states,
// feeding, and the strokes that always run to their end.
#include "modelstest.h"

#include "models/taladro.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"
#include "widgets/selector.h"
#include "widgets/shapes.h"

#include <QPushButton>

using namespace modelstest;
using T = Tfrm_taladro;

namespace {
// Output bits as bitsDistintos gives them: E1 on bit 0 .. E8 on bit 7.
constexpr uint8_t Taladro = 0x01, Avellanadora = 0x02, Amais = 0x04, Amenos = 0x08, Bmais = 0x10, Bmenos = 0x20,
                  Cmais = 0x40, Cmenos = 0x80;

// A connected station on an S7 family, its timers on the test clock.
struct Estacion {
    TestClock clock;
    ImaxeES io;
    ExchangeOnClock exchange;
    std::unique_ptr<T> w;
    explicit Estacion(bool connect = true)
    {
        io.DriverPLC = drvS7_1200;
        io.PLCConectado = true;
        io.IPPLC = QStringLiteral("10.0.0.3");
        io.TiempoLecturaEscritura = &exchange;
        w = std::make_unique<T>(nullptr, io);
        w->FormShow();
        bitsDistintos(*w);
        if (connect)
            w->MnuConectarClick();
    }
    int32_t s(int i) const { return w->estado().SinalS[i]; }
    // Holds the outputs until `sinal` is on (at most `ms`).
    bool ata(uint8_t saidas, int sinal, int ms = 3000)
    {
        io.SaidasDixitais[1] = saidas;
        for (int t = 0; t < ms; t += 10) {
            clock.advance(10);
            if (s(sinal))
                return true;
        }
        return false;
    }
    // One index of the conveyor: C+ to its end and back.
    bool indexa() { return ata(Cmais, T::sFcCp) && ata(Cmenos, T::sFcCm); }
    // Tool down with `spindle` turning, then up again.
    bool baixaESube(uint8_t mais, uint8_t menos, int fcAbaixo, int fcArriba, uint8_t spindle)
    {
        return ata(uint8_t(mais | spindle), fcAbaixo) && ata(uint8_t(menos | spindle), fcArriba);
    }
    int estadoPeza(int i) const { return T::estacion().EstadoPeza[i]; }
};
} // namespace

class tst_taladro : public QObject {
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

    void opensWithTenRawPiecesLeftOfTheBelt()
    {
        Estacion e;
        for (int k = 1; k <= 10; ++k) {
            QCOMPARE(e.w->Pieza[k]->pos(), QPoint(11 - 80 * k, 425));
            QCOMPARE(e.w->Tacos[k]->pos(), QPoint(1 - 80 * k, 435));
            QCOMPARE(e.w->Pieza[k]->picture(), -1);
        }
        // Tools and pusher back, their switches on; the mushroom released.
        for (int i : {T::sFcAm, T::sFcBm, T::sFcCm, T::sPE})
            QCOMPARE(e.s(i), 1);
        for (int i : {T::sFcAp, T::sFcBp, T::sFcCp, T::sFcTal, T::sFcAv})
            QCOMPARE(e.s(i), 0);
        QVERIFY(e.w->L[1]->ledValue() && e.w->L[3]->ledValue() && e.w->L[5]->ledValue());
        QCOMPARE(e.w->SelectorPezas->itemIndex(), 1);
        e.clock.advance(10);
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(e.w->Pieza[k]->picture(), 0);
    }

    // The input combos: fourteen items in the layout, sixteen once relabelled; the outputs keep eight.
    void combosOfTheLayoutAndRelabelled()
    {
        ImaxeES io;
        io.DriverPLC = drvSchneiderM221;
        T w(nullptr, io);
        QCOMPARE(w.Cmb_S(11)->count(), 14);
        QCOMPARE(w.Cmb_S(11)->itemText(13), QStringLiteral("1.5"));
        w.FormShow();
        QCOMPARE(w.Cmb_S(1)->count(), 16);
        QCOMPARE(w.Cmb_S(1)->itemText(15), QStringLiteral("15"));
        QCOMPARE(w.Cmb_E(8)->count(), 8);
    }

    // Each limit switch's lamp stands beside the switch's picture, clear of it and of the
    // switch's name, and clear of the tool's head at both ends of its stroke.
    void lampsBesideTheirSwitches_data()
    {
        QTest::addColumn<QString>("switch_");
        QTest::addColumn<QString>("lamp");
        QTest::addColumn<QString>("caption");
        QTest::newRow("FcA-") << "FC3" << "L1" << "FcA-";
        QTest::newRow("FcA+") << "FC4" << "L2" << "FcA+";
        QTest::newRow("FcB-") << "FC5" << "L3" << "FcB-";
        QTest::newRow("FcB+") << "FC6" << "L4" << "FcB+";
        QTest::newRow("FcC-") << "FC1" << "L5" << "FcC-";
        QTest::newRow("FcC+") << "FC2" << "L6" << "FcC+";
        QTest::newRow("FcTal.") << "FC7" << "L7" << "FcTal.";
        QTest::newRow("FcAv.") << "FC8" << "L8" << "FcAv.";
    }
    void lampsBesideTheirSwitches()
    {
        QFETCH(QString, switch_);
        QFETCH(QString, lamp);
        QFETCH(QString, caption);
        ImaxeES io;
        T w(nullptr, io);
        QWidget *fc = w.control<QWidget>(switch_);
        QWidget *l = w.control<QWidget>(lamp);
        QVERIFY(fc && l);
        QCOMPARE(l->parentWidget(), fc->parentWidget());
        QCOMPARE(l->size(), QSize(8, 8));
        QVERIFY2(!l->geometry().intersects(fc->geometry()), "lamp drawn over its switch");
        QVERIFY2(fc->geometry().adjusted(-6, -6, 6, 6).intersects(l->geometry()), "lamp away from its switch");
        QLabel *nome = rotulo(fc->parentWidget(), caption);
        QVERIFY(nome);
        QVERIFY2(!nome->geometry().intersects(l->geometry()), "lamp over the switch's name");
        QVERIFY2(!nome->geometry().intersects(fc->geometry()), "name over its switch");
        for (QWidget *cabeza : {static_cast<QWidget *>(w.CorpoTaladro), static_cast<QWidget *>(w.CorpoAvellanadora)})
            for (int top : {190, 270}) // up and down
                QVERIFY(!QRect(QPoint(cabeza->x(), top), cabeza->size()).intersects(l->geometry()));
    }

    // Two input bytes: FcC+ on item 8 is bit 0 of the second byte.
    void connectAndTheTwoInputBytes()
    {
        Estacion e(false);
        e.w->SpinIB->setValue(3);
        e.w->SpinQB->setValue(5);
        e.w->MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QCOMPARE(e.io.NumEntradas, 2);
        QCOMPARE(e.io.NumSaidas, 1);
        QCOMPARE(e.io.DirEntradas, 3);
        QCOMPARE(e.io.DirSaidas, 5);
        QVERIFY(!e.io.UsaAnaloxicas);
        QVERIFY(e.ata(Cmais, T::sFcCp));
        e.clock.advance(10);
        QCOMPARE(e.io.EntradasDixitais[2] & 0x01, 0x01);
        QCOMPARE(e.io.EntradasDixitais[1] & 0x80, 0x00); // FcC- off
    }

    // Piece 1 through the station: four indexes bring it under the countersink.
    void pieceStatesThroughTheStation_data()
    {
        QTest::addColumn<bool>("drill");
        QTest::addColumn<bool>("spindle");
        QTest::addColumn<bool>("brocaOk");
        QTest::addColumn<bool>("sink");
        QTest::addColumn<int>("state");
        QTest::newRow("drilled and countersunk") << true << true << true << true << 2;
        QTest::newRow("drilled only") << true << true << true << false << 1;
        QTest::newRow("countersunk only") << false << true << true << true << 3;
        QTest::newRow("drill not turning: stays raw") << true << false << true << false << 0;
        QTest::newRow("drill broken: stays raw") << true << true << false << false << 0;
        QTest::newRow("nothing") << false << false << true << false << 0;
    }
    void pieceStatesThroughTheStation()
    {
        QFETCH(bool, drill);
        QFETCH(bool, spindle);
        QFETCH(bool, brocaOk);
        QFETCH(bool, sink);
        QFETCH(int, state);
        Estacion e;
        T::estacion().BrocaOk = brocaOk;
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(e.indexa());
            QCOMPARE(e.w->Pieza[1]->x(), 11 + 80 * (n - 1));
            e.clock.advance(10);
            QCOMPARE(e.s(T::sFcTal), n >= 3 ? 1 : 0);
            QCOMPARE(e.s(T::sFcAv), n == 4 ? 1 : 0);
            if (drill)
                QVERIFY(e.baixaESube(Amais, Amenos, T::sFcAp, T::sFcAm, spindle ? Taladro : 0));
            if (sink)
                QVERIFY(e.baixaESube(Bmais, Bmenos, T::sFcBp, T::sFcBm, Avellanadora));
        }
        QCOMPARE(e.estadoPeza(1), state);
        QCOMPARE(e.w->Pieza[1]->picture(), state);
    }

    // A tool down on a piece breaks as soon as C+ is ordered, before the conveyor moves.
    void breakage_data()
    {
        QTest::addColumn<int>("indexes");
        QTest::addColumn<uint8_t>("down");
        QTest::addColumn<int>("fcDown");
        QTest::addColumn<bool>("drillBreaks");
        QTest::addColumn<bool>("sinkBreaks");
        QTest::newRow("drill down over a piece") << 3 << Amais << int(T::sFcAp) << true << false;
        QTest::newRow("countersink down over a piece") << 4 << Bmais << int(T::sFcBp) << false << true;
        QTest::newRow("drill down, no piece under it") << 2 << Amais << int(T::sFcAp) << false << false;
        QTest::newRow("countersink down, no piece under it") << 3 << Bmais << int(T::sFcBp) << false << false;
    }
    void breakage()
    {
        QFETCH(int, indexes);
        QFETCH(uint8_t, down);
        QFETCH(int, fcDown);
        QFETCH(bool, drillBreaks);
        QFETCH(bool, sinkBreaks);
        Estacion e;
        for (int n = 0; n < indexes; ++n)
            QVERIFY(e.indexa());
        QVERIFY(e.ata(down, fcDown));
        e.clock.advance(10);
        const int x = e.w->Pieza[1]->x();
        e.io.SaidasDixitais[1] = uint8_t(down | Cmais);
        e.w->TimerDatosTimer();
        QCOMPARE(!T::estacion().BrocaOk, drillBreaks);
        QCOMPARE(!T::estacion().AvellanadoraOk, sinkBreaks);
        QCOMPARE(e.w->Taladro->picture(), drillBreaks ? 6 : 0);
        QCOMPARE(e.w->Avellanadora->picture(), sinkBreaks ? 8 : 0);
        QCOMPARE(e.w->Pieza[1]->x(), x); // the conveyor has not moved yet
    }

    // "Nueva broca" only with the drill up; likewise the countersink.
    void newTool_data()
    {
        QTest::addColumn<bool>("sink");
        QTest::addColumn<int>("downMs"); // how long the tool is ordered down first
        QTest::addColumn<bool>("replaced");
        QTest::newRow("drill up") << false << 0 << true;
        QTest::newRow("drill half way") << false << 100 << false;
        QTest::newRow("drill down") << false << 1000 << false;
        QTest::newRow("countersink up") << true << 0 << true;
        QTest::newRow("countersink down") << true << 1000 << false;
    }
    void newTool()
    {
        QFETCH(bool, sink);
        QFETCH(int, downMs);
        QFETCH(bool, replaced);
        Estacion e;
        T::estacion().BrocaOk = T::estacion().AvellanadoraOk = false;
        e.w->Taladro->setPicture(6);
        e.w->Avellanadora->setPicture(8);
        e.io.SaidasDixitais[1] = sink ? Bmais : Amais;
        if (downMs)
            e.clock.advance(downMs);
        sink ? e.w->Btn_Avellanadora->click() : e.w->Btn_Broca->click();
        QCOMPARE(sink ? T::estacion().AvellanadoraOk : T::estacion().BrocaOk, replaced);
        QCOMPARE(sink ? e.w->Avellanadora->picture() : e.w->Taladro->picture(), replaced ? 0 : (sink ? 8 : 6));
    }

    // Feeding off empties each pallet that reaches the feeding place; on loads it at once.
    void feeding()
    {
        Estacion e;
        e.w->SelectorPezas->setItemIndex(0);
        e.w->SelectorPezasChange();
        QVERIFY(!T::estacion().Alimentacion);
        QCOMPARE(e.estadoPeza(1), -1); // piece 1 stood at the feeding place
        QVERIFY(e.indexa());
        e.clock.advance(10);
        QCOMPARE(e.w->Pieza[2]->x(), T::alimentacion);
        QCOMPARE(e.estadoPeza(2), -1);
        QCOMPARE(e.w->Pieza[2]->picture(), -1);
        e.w->SelectorPezas->setItemIndex(1);
        e.w->SelectorPezasChange();
        QCOMPARE(e.estadoPeza(2), 0);
        QCOMPARE(e.w->Pieza[2]->picture(), 0);
        // The empty third position goes back to OFF.
        e.w->SelectorPezas->setItemIndex(2);
        e.w->SelectorPezasChange();
        QCOMPARE(e.w->SelectorPezas->itemIndex(), 0);
        QCOMPARE(e.estadoPeza(2), -1);
    }

    // A stroke once begun runs to its end, also after a disconnect.
    void strokesRunToTheirEnd_data()
    {
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("order withdrawn") << false;
        QTest::newRow("disconnected") << true;
    }
    void strokesRunToTheirEnd()
    {
        QFETCH(bool, disconnect);
        Estacion e;
        e.io.SaidasDixitais[1] = uint8_t(Amais | Cmais);
        e.clock.advance(60);
        e.io.SaidasDixitais[1] = 0;
        if (disconnect)
            e.w->MnuDesconectarClick();
        e.clock.advance(1000);
        QCOMPARE(e.w->CorpoTaladro->y(), 270);
        QCOMPARE(e.w->Vastago3->x(), 152);
        QCOMPARE(e.w->Pieza[1]->x(), 11);
        QCOMPARE(e.s(T::sFcAp), 1);
        QCOMPARE(e.s(T::sFcCp), 1);
        QCOMPARE(e.s(T::sFcAm), 0);
    }

    // Both orders of cylinder C: forward 20 and back 10 each period, the belt 20 each forward move.
    void opposingOrdersOfTheConveyor()
    {
        Estacion e;
        e.io.SaidasDixitais[1] = Cmais;
        e.clock.advance(60); // one forward move
        QCOMPARE(e.w->Vastago3->x(), 92);
        e.io.SaidasDixitais[1] = Cmenos; // seen by the data tick at 70
        e.clock.advance(60);
        QVERIFY(e.w->TimerAvanzaCarro->isActive() && e.w->TimerRetrocedeCarro->isActive());
        QCOMPARE(e.w->Vastago3->x(), 102);
        QCOMPARE(e.w->Pieza[1]->x(), -29);
    }
};

QBOX_TEST(tst_taladro)
#include "tst_taladro.moc"
