// The conveyor belts with lift: the worker's rules over positions (one pass, no thread),
// the window's belts and lift with the worker running, and the worker's life over connect,
// disconnect and close.
#include "modelstest.h"

#include "models/cintas.h"
#include "widgets/leds.h"
#include "widgets/panels.h"

#include <QToolButton>

using namespace modelstest;

namespace {
// Read signals on bits 0..15 in table order (C1+ bit 0 .. D_DOWN bit 9, L1.. bit 10..),
// produced ones on bits 0..14.
enum : uint16_t { C1D = 1 << 0, C1I = 1 << 1, C2D = 1 << 2, DD = 1 << 6, DUP = 1 << 8, DDOWN = 1 << 9, L1 = 1 << 10 };

struct Cintas {
    Conexion c;
    std::unique_ptr<Tfrm_cintas> w;
    Cintas()
    {
        w = std::make_unique<Tfrm_cintas>(nullptr, c.io);
        w->FormShow();
        bitsDistintos(*w);
        w->MnuConectarClick();
    }
    PosicionsCintas &pos() { return Tfrm_cintas::planta().pos; }
    // The worker publishes the flags under the plant's lock: a copy taken under it.
    BandeirasCintas flag()
    {
        std::lock_guard<std::mutex> l(Tfrm_cintas::planta().mutex);
        return Tfrm_cintas::planta().flag;
    }
    void saidas(uint16_t v)
    {
        c.io.SaidasDixitais[1] = uint8_t(v & 0xff);
        c.io.SaidasDixitais[2] = uint8_t(v >> 8);
    }
    // One 100 ms step of the window's timers on flags fresh from the positions.
    void paso(TestClock &clock)
    {
        w->esperaPasada();
        clock.advance(100);
    }
    uint16_t entradas() const { return uint16_t(c.io.EntradasDixitais[1] | (c.io.EntradasDixitais[2] << 8)); }
};
} // namespace

class tst_cintas : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_cintas::estadoModulo().reinicia();
        Tfrm_cintas::planta().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // ---- the worker's rules, one pass over positions
    void pasada_data()
    {
        QTest::addColumn<int>("caixa"); // the box whose flags are checked
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y2");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("antesEnD"); // left by the previous pass
        QTest::addColumn<bool>("antesEnC3");
        QTest::addColumn<QString>("apoios"); // expected: C1 C2 C3 D and falling, as 0/1
        QTest::addColumn<bool>("podeBaixar");
        QTest::addColumn<bool>("fc10");
        QTest::newRow("box 1 at 100 rests on C1 alone")
            << 1 << 100 << 150 << 20 << 350 << 300 << false << false << "10000" << true << false;
        QTest::newRow("box 1 on C1 and the raised platform")
            << 1 << 230 << 150 << 20 << 350 << 200 << false << false << "10010" << true << false;
        QTest::newRow("box 1 over the platform at the middle level falls, still on C1")
            << 1 << 230 << 150 << 20 << 350 << 300 << false << false << "10001" << true << false;
        QTest::newRow("box 1 landed on the platform at the middle level")
            << 1 << 230 << 250 << 20 << 350 << 300 << false << false << "00010" << true << false;
        QTest::newRow("box 1 carried to 415 leaves the raised platform")
            << 1 << 415 << 150 << 20 << 350 << 200 << true << false << "00001" << true << false;
        QTest::newRow("box 1 landed on C3") << 1 << 415 << 250 << 20 << 350 << 200 << false << false << "00100" << true
                                            << false;
        QTest::newRow("box 1 past the end of C3") << 1 << 660 << 250 << 20 << 350 << 300 << false << true << "00001"
                                                  << true << false;
        QTest::newRow("box 1 off the left end of C1") << 1 << -30 << 150 << 20 << 350 << 300 << false << false
                                                      << "00001" << true << false;
        QTest::newRow("box 2 on C2 and the lowered platform")
            << 2 << 20 << 150 << 255 << 350 << 400 << false << false << "01010" << true << false;
        QTest::newRow("box 2 at 260: on the platform alone")
            << 2 << 20 << 150 << 260 << 350 << 400 << true << false << "00010" << true << false;
        QTest::newRow("platform at 130 right on box 1: may not come down")
            << 1 << 230 << 150 << 20 << 350 << 130 << false << false << "10001" << false << false;
        QTest::newRow("box 2 centred on the platform at the middle level: FC10")
            << 2 << 20 << 150 << 315 << 250 << 300 << false << false << "00010" << true << true;
    }
    void pasada()
    {
        QFETCH(int, caixa);
        QFETCH(int, x1);
        QFETCH(int, y1);
        QFETCH(int, x2);
        QFETCH(int, y2);
        QFETCH(int, nivel);
        QFETCH(bool, antesEnD);
        QFETCH(bool, antesEnC3);
        QFETCH(QString, apoios);
        QFETCH(bool, podeBaixar);
        QFETCH(bool, fc10);
        PosicionsCintas p;
        p.CaixaX[1] = x1;
        p.CaixaY[1] = y1;
        p.CaixaX[2] = x2;
        p.CaixaY[2] = y2;
        p.NivelD = nivel;
        BandeirasCintas f;
        f.EnD[caixa] = antesEnD;
        f.EnC3[caixa] = antesEnC3;
        THilo1::Pasada(p, f);
        const int b = caixa;
        const QString tem = QStringLiteral("%1%2%3%4%5")
                                .arg(int(f.EnC1[b]))
                                .arg(int(f.EnC2[b]))
                                .arg(int(f.EnC3[b]))
                                .arg(int(f.EnD[b]))
                                .arg(int(f.Cae[b]));
        QCOMPARE(tem, apoios);
        QCOMPARE(f.PodeBaixarD, podeBaixar);
        QCOMPARE(f.DetectorFC10, fc10);
    }

    // The edge stops of box 1 and the one of box 2, at their exact places and levels.
    void edgeStops_data()
    {
        QTest::addColumn<int>("caixa");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("choques"); // D_Der C3_Der D_Izq C1_Izq C2_Izq
        QTest::newRow("box 1 at 215, platform between the upper levels") << 1 << 215 << 135 << "10000";
        QTest::newRow("box 1 at 215, platform at the upper level") << 1 << 215 << 200 << "00000";
        QTest::newRow("box 1 at 370 against the end of C3") << 1 << 370 << 365 << "01000";
        QTest::newRow("box 1 at 415 against the side of the platform") << 1 << 415 << 235 << "00100";
        QTest::newRow("box 1 at 260 against the end of C1") << 1 << 260 << 265 << "00010";
        QTest::newRow("box 1 at 260 against the end of C2") << 1 << 260 << 405 << "00001";
        QTest::newRow("box 2 at 215 below the lower level") << 2 << 215 << 395 << "10000";
        QTest::newRow("box 2 at 260 has no stop there") << 2 << 260 << 405 << "00000";
    }
    void edgeStops()
    {
        QFETCH(int, caixa);
        QFETCH(int, x);
        QFETCH(int, nivel);
        QFETCH(QString, choques);
        PosicionsCintas p;
        p.CaixaX[caixa] = x;
        p.NivelD = nivel;
        BandeirasCintas f;
        THilo1::Pasada(p, f);
        const int b = caixa;
        QCOMPARE(QStringLiteral("%1%2%3%4%5")
                     .arg(int(f.ChoqueD_Der[b]))
                     .arg(int(f.ChoqueC3_Der[b]))
                     .arg(int(f.ChoqueD_Izq[b]))
                     .arg(int(f.ChoqueC1_Izq[b]))
                     .arg(int(f.ChoqueC2_Izq[b])),
                 choques);
    }

    // ---- the window, with its worker running
    void c1CarriesBox1OntoTheRaisedPlatform()
    {
        TestClock clock;
        Cintas t;
        QVERIFY(caixas().isEmpty());
        {
            std::lock_guard<std::mutex> l(Tfrm_cintas::planta().mutex);
            t.pos().NivelD = 200;
        }
        t.saidas(C1D);
        bool ambos = false;
        for (int i = 0; i < 60; ++i) {
            t.paso(clock);
            const BandeirasCintas f = t.flag();
            ambos = ambos || (f.EnC1[1] && f.EnD[1]);
        }
        QVERIFY(ambos);
        QCOMPARE(t.pos().CaixaX[1], 260); // C1 no longer carries it
        QCOMPARE(t.pos().CaixaY[1], 150);
        QCOMPARE(t.w->L_C1_D->blink(), true);
        t.saidas(DD);
        t.paso(clock);
        QCOMPARE(t.pos().CaixaX[1], 265);
        QCOMPARE(t.w->L_C1_D->blink(), false);
        QCOMPARE(t.w->L_C1_D->state(), TAdvLed::lsOff);
        QCOMPARE(t.w->Caja1->pos(), QPoint(265, 150));
    }

    void c1StopsTheBoxAgainstThePlatformBetweenLevels()
    {
        TestClock clock;
        Cintas t;
        {
            std::lock_guard<std::mutex> l(Tfrm_cintas::planta().mutex);
            t.pos().NivelD = 150;
        }
        t.saidas(C1D);
        for (int i = 0; i < 60; ++i)
            t.paso(clock);
        QCOMPARE(t.pos().CaixaX[1], 215);
        QCOMPARE(t.pos().NivelD, 150);
    }

    void dUpPushesABoxBackOntoItsBelt_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("xDespois");
        QTest::addColumn<int>("yDespois");
        // Pushed back in the first tick; the platform's last flags still lift it 5 pixels,
        // and off the platform it drops back onto C1 in the next.
        QTest::newRow("at 225: back to 215, back on C1") << 225 << 215 << 150;
        QTest::newRow("at 240: rides up with the platform") << 240 << 240 << 140;
    }
    void dUpPushesABoxBackOntoItsBelt()
    {
        QFETCH(int, x);
        QFETCH(int, xDespois);
        QFETCH(int, yDespois);
        TestClock clock;
        Cintas t;
        {
            std::lock_guard<std::mutex> l(Tfrm_cintas::planta().mutex);
            t.pos().NivelD = 200;
            t.pos().CaixaX[1] = x;
        }
        t.saidas(DUP);
        t.paso(clock);
        QCOMPARE(t.pos().CaixaX[1], xDespois);
        QCOMPARE(t.pos().NivelD, 195);
        t.paso(clock);
        QCOMPARE(t.pos().CaixaX[1], xDespois);
        QCOMPARE(t.pos().CaixaY[1], yDespois);
        QCOMPARE(t.pos().NivelD, 190);
    }

    void bothLiftCommandsNeitherMoveNorLevel()
    {
        TestClock clock;
        Cintas t;
        {
            std::lock_guard<std::mutex> l(Tfrm_cintas::planta().mutex);
            t.pos().NivelD = 295;
        }
        t.saidas(DUP | DDOWN);
        t.paso(clock);
        QCOMPARE(t.pos().NivelD, 295);
        // No command: FC07 sees the lift and the same tick levels it.
        t.saidas(L1);
        t.paso(clock);
        QCOMPARE(t.pos().NivelD, 300);
        QVERIFY(t.entradas() & (1 << 9)); // FC07 on Cmb_S10, bit 9
        QCOMPARE(t.w->LP[1]->state(), TAdvLed::lsOn);
        QCOMPARE(t.w->LP[2]->state(), TAdvLed::lsOff);
    }

    void aBoxOffTheLeftEndComesBackAtItsStart()
    {
        TestClock clock;
        Cintas t;
        {
            std::lock_guard<std::mutex> l(Tfrm_cintas::planta().mutex);
            t.pos().CaixaX[2] = -20;
            t.pos().CaixaY[2] = 350;
        }
        // C2- moves box 2 off the left end; it falls out of the picture and comes back.
        t.saidas(uint16_t(1 << 3));
        int minX = 20;
        bool caeu = false;
        for (int i = 0; i < 200 && !(caeu && t.pos().CaixaY[2] == 350); ++i) {
            t.paso(clock);
            minX = std::min(minX, t.pos().CaixaX[2]);
            caeu = caeu || t.pos().CaixaY[2] > 350;
            if (caeu)
                t.saidas(0);
        }
        QVERIFY(caeu);
        QCOMPARE(minX, -30);
        QCOMPARE(t.pos().CaixaX[2], 20);
        QCOMPARE(t.pos().CaixaY[2], 350);
    }

    // A box falling from C1 onto the platform while D_UP raises it: whatever the gap between
    // them and whichever of the two timers runs first in a period (both on the flags of the
    // pass before), the box lands on the platform and rides it, never passing through.
    void fallOntoARisingLiftLands_data()
    {
        QTest::addColumn<int>("offset"); // the platform starts this far above the middle level
        QTest::addColumn<bool>("caeAntes");
        for (int o = 0; o <= 9; ++o) {
            QTest::addRow("offset %d, fall first", o) << o << true;
            QTest::addRow("offset %d, lift first", o) << o << false;
        }
    }
    void fallOntoARisingLiftLands()
    {
        QFETCH(int, offset);
        QFETCH(bool, caeAntes);
        Conexion c;
        Tfrm_cintas w(nullptr, c.io);
        w.FormShow();
        bitsDistintos(w);
        PlantaCintas &pl = Tfrm_cintas::planta(); // no worker: its passes are run here
        PosicionsCintas &p = pl.pos;
        p.CaixaX[1] = 230; // on C1, over the platform
        p.CaixaY[1] = 150;
        p.NivelD = 300 - offset;
        c.io.SaidasDixitais[2] = uint8_t(DUP >> 8);
        bool pousou = false;
        for (int periodo = 0; periodo < 30 && !pousou; ++periodo) {
            THilo1::Pasada(p, pl.flag);
            pousou = pl.flag.EnD[1] && !pl.flag.Cae[1];
            w.TimerDatosTimer();
            if (caeAntes) {
                w.Timer_DTimer();
                w.TimerVastagoTimer();
            } else {
                w.TimerVastagoTimer();
                w.Timer_DTimer();
            }
            QVERIFY2(p.CaixaY[1] + p.CaixaAlto[1] <= p.NivelD,
                     qPrintable(QStringLiteral("box bottom %1 below the platform at %2")
                                    .arg(p.CaixaY[1] + p.CaixaAlto[1])
                                    .arg(p.NivelD)));
        }
        QVERIFY(pousou);
        // It rides the platform up from there.
        THilo1::Pasada(p, pl.flag);
        QCOMPARE(p.CaixaY[1] + p.CaixaAlto[1], p.NivelD);
        QVERIFY(pl.flag.EnD[1]);
    }

    // A falling box at or below the reset line (800) comes back at its start, however far
    // past the line a push took it.
    void aBoxBelowTheResetLineComesBack_data()
    {
        QTest::addColumn<int>("caixa");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("inicioY");
        QTest::newRow("box 1 reaching 800") << 1 << 795 << 150;
        QTest::newRow("box 1 stepping past 800") << 1 << 797 << 150;
        QTest::newRow("box 2 far below 800") << 2 << 1203 << 350;
    }
    void aBoxBelowTheResetLineComesBack()
    {
        QFETCH(int, caixa);
        QFETCH(int, y);
        QFETCH(int, inicioY);
        Conexion c;
        Tfrm_cintas w(nullptr, c.io);
        w.FormShow();
        PlantaCintas &pl = Tfrm_cintas::planta();
        pl.pos.CaixaX[caixa] = 500; // over nothing
        pl.pos.CaixaY[caixa] = y;
        THilo1::Pasada(pl.pos, pl.flag);
        QVERIFY(pl.flag.Cae[caixa]);
        w.Timer_DTimer();
        QCOMPARE(pl.pos.CaixaX[caixa], 20);
        QCOMPARE(pl.pos.CaixaY[caixa], inicioY);
    }

    // ---- the worker's life
    void connectAndDisconnectKeepOneWorker()
    {
        Conexion c;
        Tfrm_cintas w(nullptr, c.io);
        w.FormShow();
        bitsDistintos(w);
        QCOMPARE(THilo1::vivos(), 0);
        for (int i = 0; i < 200; ++i) {
            w.MnuConectarClick();
            QCOMPARE(THilo1::vivos(), 1);
            QVERIFY(w.hilo() && w.hilo()->isRunning());
            w.MnuDesconectarClick();
            QCOMPARE(THilo1::vivos(), 0);
            QVERIFY(!w.hilo());
            // The close waited for the pass under way at most, never for a further one.
            QVERIFY(THilo1::pasadasTrasParo() <= 1);
        }
        QVERIFY(caixas().isEmpty());
        QVERIFY(w.Panel_Maqueta1->isEnabled() == false);
        w.MnuConectarClick();
        QVERIFY(w.Panel_Maqueta1->isEnabled());
        QVERIFY(!w.Panel_Maqueta->isEnabled());
        // The close box while connected ends the worker with the window's timers.
        w.WMSysCommand();
        QCOMPARE(THilo1::vivos(), 0);
        QVERIFY(THilo1::pasadasTrasParo() <= 1);
        QVERIFY(!c.exchange.isOn());
    }

    void aWindowDestroyedWhileConnectedEndsItsWorker()
    {
        Conexion c;
        {
            Tfrm_cintas w(nullptr, c.io);
            w.FormShow();
            bitsDistintos(w);
            w.MnuConectarClick();
            QCOMPARE(THilo1::vivos(), 1);
        }
        QCOMPARE(THilo1::vivos(), 0);
    }

    // A stop request ends the pause at once: with a pause of an hour the wait returns after
    // the first pass instead of hanging.
    void aStopEndsThePauseAtOnce()
    {
        PlantaCintas planta;
        THilo1 h(planta, 3600 * 1000);
        h.start();
        {
            std::unique_lock<std::mutex> l(planta.mutex);
            planta.publicada.wait(l, [&] { return planta.pasadas >= 1; });
        }
        h.ParaEEspera();
        QVERIFY(h.isFinished());
        QCOMPARE(planta.pasadas, uint64_t(1));
        QCOMPARE(THilo1::pasadasTrasParo(), uint64_t(0)); // it was in its pause
        QVERIFY(planta.flag.EnC1[1] && planta.flag.EnC2[2]);
    }
};

QBOX_TEST(tst_cintas)
#include "tst_cintas.moc"
