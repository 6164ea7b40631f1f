// The bottling plant: hopper level and its word, filling, the conveyor halves and the
// sensors, selector and mushroom, the analog word of each family, connect and disconnect.
#include "modelstest.h"

#include "models/embotella.h"
#include "widgets/gauges.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/selector.h"

#include <QLineEdit>

using namespace modelstest;

namespace {
// V1, V2, M1, M2 on output bits 0..3; C1, C2, Emergencia, P1, P2, P3 on input bits 0..5.
enum : uint8_t { V1 = 1, V2 = 2, M1 = 4, M2 = 8 };
struct Linha {
    Conexion c;
    std::unique_ptr<Tfrm_embotella> w;
    explicit Linha(uint8_t driver = drvS7_1200, bool connect = true) : c(driver)
    {
        w = std::make_unique<Tfrm_embotella>(nullptr, c.io);
        w->FormShow();
        bitsDistintos(*w);
        w->SpinIW->setValue(2); // the analog word clear of the input byte in every family
        if (connect)
            w->MnuConectarClick();
    }
    void saidas(uint8_t v)
    {
        if (c.io.DriverPLC == drvCodesys)
            c.io.SaidasCodesys[w->SpinQB->value() ^ 1] = v;
        else
            c.io.SaidasDixitais[1] = v;
    }
    void tick(uint8_t v)
    {
        saidas(v);
        w->TimerDatosTimer();
    }
    int nivel() const { return Tfrm_embotella::planta().NivelTolva; }
    // A bottle's left and its bar two pixels to the right.
    void ponBotella(int b, int x)
    {
        w->Botella[b]->move(x, w->Botella[b]->y());
        w->AlturaBotella[b]->move(x + 2, w->AlturaBotella[b]->y());
    }
    QVector<int> sensores() const
    {
        QVector<int> v;
        for (int k = 0; k < 3; ++k) {
            const int s = w->estado().SinalS[4 + k];
            if (s != int(w->L[k]->ledValue()))
                return {-1};
            v << s;
        }
        return v;
    }
    void nivelA(int n)
    {
        while (nivel() < n)
            tick(V1);
        tick(0);
    }
};
} // namespace

class tst_embotella : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_embotella::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    void opensWithTheFirstBottleAtTheStart()
    {
        Linha l(drvS7_1200, false);
        QCOMPARE(l.w->windowTitle(), QStringLiteral("Planta embotelladora"));
        QCOMPARE(l.w->Botella[0]->x(), 43);
        QCOMPARE(l.w->AlturaBotella[0]->x(), 45);
        QCOMPARE(l.w->Botella[1]->x(), -100);
        QCOMPARE(l.w->NivelDeposito->text(), QStringLiteral("0"));
        QCOMPARE(l.w->Selector->itemIndex(), 1);
        QCOMPARE(l.w->estado().SinalS[3], 1); // Emergencia at rest
        QVERIFY(!l.w->Panel_Maqueta->isEnabled());
    }

    // Each valve's name beside its valve, clear of it and of every place a bottle passes
    // along the line, from the start to the end where it leaves.
    void valveCaptionsClearOfTheBottles_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("valve");
        QTest::newRow("V1") << "V1" << "ValvulaEntrada";
        QTest::newRow("V2") << "V2" << "ValvulaP";
    }
    void valveCaptionsClearOfTheBottles()
    {
        QFETCH(QString, caption);
        QFETCH(QString, valve);
        Linha l(drvS7_1200, false);
        QLabel *nome = rotulo(l.w->Panel_Maqueta, caption);
        QWidget *v = l.w->control<QWidget>(valve);
        QVERIFY(nome && v);
        const QRect botella = l.w->Botella[0]->geometry();
        const QRect paso(Tfrm_embotella::inicioLinha, botella.top(),
                         Tfrm_embotella::finLinha - Tfrm_embotella::inicioLinha + botella.width(), botella.height());
        QVERIFY2(!nome->geometry().intersects(paso), "caption in the bottles' way");
        QVERIFY2(!nome->geometry().intersects(v->geometry()), "caption over its valve");
        QVERIFY2(nome->geometry().adjusted(-8, -8, 8, 8).intersects(v->geometry()), "caption away from its valve");
    }

    void connectWritesItsCountsAndTheAnalogFlag()
    {
        Linha l(drvS7_1200, false);
        l.w->SpinIB->setValue(3);
        l.w->SpinQB->setValue(5);
        l.w->SpinIW->setValue(64);
        l.w->MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QCOMPARE(l.c.io.NumEntradas, 1);
        QCOMPARE(l.c.io.NumSaidas, 1);
        QCOMPARE(l.c.io.NumEntradasAna, 2);
        QCOMPARE(l.c.io.DirEntradas, 3);
        QCOMPARE(l.c.io.DirSaidas, 5);
        QCOMPARE(l.c.io.DirEntradasAna, 64);
        QVERIFY(l.c.io.UsaAnaloxicas);
        QVERIFY(l.w->TimerDatos->isActive());
        QVERIFY(l.w->windowTitle().endsWith(QStringLiteral(" - Conectado con PLC en 192.168.0.10")));
    }

    // The digital and analog inputs too close together: Omron by their distance, the other
    // families where the word lands on the input byte.
    void inputOverlap_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Omron 0/1") << int(drvOmron) << 0 << 1 << true;
        QTest::newRow("Omron 5/5") << int(drvOmron) << 5 << 5 << true;
        QTest::newRow("Omron 0/2") << int(drvOmron) << 0 << 2 << false;
        QTest::newRow("S7 0/0") << int(drvS7_1200) << 0 << 0 << true; // the word on the input byte
        QTest::newRow("Schneider 1/1") << int(drvSchneider) << 1 << 1 << false;
    }
    void inputOverlap()
    {
        QFETCH(int, family);
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(bool, refused);
        Linha l(uint8_t(family), false);
        l.w->SpinIB->setValue(ib);
        l.w->SpinIW->setValue(iw);
        l.w->MnuConectarClick();
        QCOMPARE(l.w->conectado(), !refused);
        QCOMPARE(caixas(), refused ? QStringList{QStringLiteral("Las entradas digitales y analógicas pueden "
                                                                "interferirse.\n\rAumente el offset de una de ellas.")}
                                   : QStringList{});
    }

    // V1 held: one per tick up to 100; the text and the gauge follow.
    void hopperFillsByOnePerTick_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("level");
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("57") << 57 << 57;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("held on to 130") << 130 << 100;
    }
    void hopperFillsByOnePerTick()
    {
        QFETCH(int, ticks);
        QFETCH(int, level);
        Linha l;
        for (int i = 0; i < ticks; ++i)
            l.tick(V1);
        QCOMPARE(l.nivel(), level);
        QCOMPARE(l.w->NivelDeposito->text(), QString::number(level));
        QCOMPARE(l.w->AlturaDeposito->position(), level);
        QCOMPARE(l.w->ValvulaEntrada->picture(), 1);
        l.tick(0);
        QCOMPARE(l.w->ValvulaEntrada->picture(), 0);
        QCOMPARE(l.nivel(), level);
    }

    // V2 lowers the hopper by 2 per opening, however long it stays open; from 1 to -1.
    void openingV2LowersTheHopperByTwo_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gauge");
        QTest::newRow("10") << 10 << 8 << "8" << 8;
        QTest::newRow("2") << 2 << 0 << "0" << 0;
        QTest::newRow("1 becomes -1") << 1 << -1 << "-1" << 0;
        QTest::newRow("0 stays") << 0 << 0 << "0" << 0;
    }
    void openingV2LowersTheHopperByTwo()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(int, gauge);
        Linha l;
        l.w->SpinIWL->setValue(1000);
        l.w->SpinIWH->setValue(2000);
        l.nivelA(from);
        for (int i = 0; i < 20; ++i)
            l.tick(V2);
        QCOMPARE(l.nivel(), to);
        QCOMPARE(l.w->NivelDeposito->text(), text);
        QCOMPARE(l.w->AlturaDeposito->position(), gauge);
        QCOMPARE(l.w->ValvulaP->picture(), 1);
        QVERIFY(l.w->TempoLLenadoBotella->isActive());
        const int word = l.c.io.EntradasAnaloxicas[1] * 256 + l.c.io.EntradasAnaloxicas[2];
        QCOMPARE(word, 1000 + 10 * gauge);
        if (to == -1) { // the next V1 tick makes it 1
            l.tick(V1);
            QCOMPARE(l.nivel(), 1);
            return;
        }
        // Closed and opened again: another 2.
        l.tick(0);
        l.tick(V2);
        QCOMPARE(l.nivel(), to > 0 ? to - 2 : 0);
    }

    // The bar fills while its left is within 238..244, V2 set and the hopper above 0.
    void fillingWindow_data()
    {
        QTest::addColumn<int>("barLeft");
        QTest::addColumn<int>("hopper");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<int>("bar");
        QTest::newRow("237") << 237 << 50 << true << 0;
        QTest::newRow("238") << 238 << 50 << true << 10;
        QTest::newRow("241") << 241 << 50 << true << 10;
        QTest::newRow("244") << 244 << 50 << true << 10;
        QTest::newRow("245") << 245 << 50 << true << 0;
        QTest::newRow("V2 closed") << 240 << 50 << false << 0;
        QTest::newRow("hopper empty") << 240 << 2 << true << 0;
    }
    void fillingWindow()
    {
        QFETCH(int, barLeft);
        QFETCH(int, hopper);
        QFETCH(bool, v2);
        QFETCH(int, bar);
        Linha l;
        l.nivelA(hopper);
        l.ponBotella(0, barLeft - 2);
        l.tick(V2); // starts the filling timer, hopper - 2
        if (!v2)
            l.tick(0);
        l.w->TempoLLenadoBotellaTimer();
        QCOMPARE(l.w->AlturaBotella[0]->position(), bar);
    }

    // Ten steps fill a bottle; the timer then stops and V2 left set does not start it again.
    void fullBottleStopsTheFilling()
    {
        TestClock clock;
        Linha l;
        l.nivelA(40);
        l.ponBotella(0, 239);
        l.saidas(V2);
        clock.advance(10);
        QCOMPARE(l.nivel(), 38);
        clock.advance(990);
        QCOMPARE(l.w->AlturaBotella[0]->position(), 90);
        clock.advance(100);
        QCOMPARE(l.w->AlturaBotella[0]->position(), 100);
        QVERIFY(!l.w->TempoLLenadoBotella->isActive());
        clock.advance(500);
        QCOMPARE(l.w->AlturaBotella[0]->position(), 100);
        QVERIFY(!l.w->TempoLLenadoBotella->isActive());
        QCOMPARE(l.nivel(), 38);
        // The next bottle under the valve stays empty until V2 is closed and opened again.
        l.ponBotella(0, -100);
        l.ponBotella(1, 239);
        clock.advance(300);
        QCOMPARE(l.w->AlturaBotella[1]->position(), 0);
        l.saidas(0);
        clock.advance(10);
        l.saidas(V2);
        clock.advance(300);
        QCOMPARE(l.nivel(), 36);
        QVERIFY(l.w->AlturaBotella[1]->position() > 0);
    }

    // Half filled, V2 closed: the bar keeps its fill; opened again it goes on from there.
    void closingV2HalfwayKeepsTheFill()
    {
        TestClock clock;
        Linha l;
        l.nivelA(30);
        l.ponBotella(0, 239);
        l.saidas(V2);
        clock.advance(510);
        const int half = l.w->AlturaBotella[0]->position();
        QVERIFY(half > 0 && half < 100);
        l.saidas(0);
        clock.advance(300);
        QCOMPARE(l.w->AlturaBotella[0]->position(), half);
        QVERIFY(l.w->TempoLLenadoBotella->isActive());
        l.saidas(V2);
        clock.advance(100);
        QCOMPARE(l.nivel(), 26);
        QCOMPARE(l.w->AlturaBotella[0]->position(), half + 10);
    }

    // M1 and M2 carry the bottle from the start to the end: the sensors at each place.
    void sensorsAlongTheLine_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<QVector<int>>("sensors");
        QTest::newRow("237") << 237 << QVector<int>{0, 0, 0};
        QTest::newRow("239 P1 on") << 239 << QVector<int>{1, 0, 0};
        QTest::newRow("241") << 241 << QVector<int>{1, 0, 0};
        QTest::newRow("243 P1 off") << 243 << QVector<int>{0, 0, 0};
        QTest::newRow("369") << 369 << QVector<int>{0, 0, 0};
        QTest::newRow("371 P2 on") << 371 << QVector<int>{0, 1, 0};
        QTest::newRow("373 P2 off") << 373 << QVector<int>{0, 0, 0};
        QTest::newRow("525 P3 on") << 525 << QVector<int>{0, 0, 1};
    }
    void sensorsAlongTheLine()
    {
        QFETCH(int, left);
        QFETCH(QVector<int>, sensors);
        Linha l;
        // One step per tick, by the half the bottle stands on.
        while (l.w->Botella[0]->x() < left) {
            if (l.w->Botella[0]->x() < 370)
                l.w->TempoGrupoMotores1Timer();
            else
                l.w->TempoGrupoMotores2Timer();
            l.tick(0);
            QCOMPARE(l.w->AlturaBotella[0]->x(), l.w->Botella[0]->x() + 2);
        }
        QCOMPARE(l.w->Botella[0]->x(), left);
        QCOMPARE(l.sensores(), sensors);
        uint8_t expected = 0x04; // Emergencia at rest
        for (int k = 0; k < 3; ++k)
            if (sensors[k])
                expected |= uint8_t(1 << (3 + k));
        QCOMPARE(l.c.io.EntradasDixitais[1], expected);
    }

    // At 527 P3 goes on and off in one tick, the bottle leaves and the next one starts.
    void bottleLeavesAndTheNextStarts()
    {
        Linha l;
        l.w->AlturaBotella[0]->setPosition(100);
        l.ponBotella(0, 525);
        l.tick(0);
        QCOMPARE(l.sensores(), (QVector<int>{0, 0, 1}));
        l.w->TempoGrupoMotores2Timer();
        l.tick(0);
        QCOMPARE(l.sensores(), (QVector<int>{0, 0, 0}));
        QCOMPARE(l.w->Botella[0]->x(), -100);
        QCOMPARE(l.w->AlturaBotella[0]->position(), 0);
        QCOMPARE(l.w->Botella[1]->x(), 43);
        QCOMPARE(l.w->AlturaBotella[1]->x(), 45);
        // The third hands over to the first again.
        l.ponBotella(1, -100);
        l.ponBotella(2, 527);
        l.tick(0);
        QCOMPARE(l.w->Botella[0]->x(), 43);
        QCOMPARE(l.w->Botella[2]->x(), -100);
    }

    // With only M1 running the bottle stops at 371 with P2 on; M2 takes it on.
    void firstHalfStopsAtTheHandOver()
    {
        TestClock clock;
        Linha l;
        l.saidas(M1);
        clock.advance(40 * 1000);
        QCOMPARE(l.w->Botella[0]->x(), 371);
        QCOMPARE(l.sensores(), (QVector<int>{0, 1, 0}));
        QCOMPARE(Tfrm_embotella::planta().FotogramaMotores2, 0); // M2 has not turned
        l.saidas(M2);
        clock.advance(410);
        QVERIFY(!l.w->TempoGrupoMotores1->isActive());
        QVERIFY(l.w->Botella[0]->x() > 371);
        QCOMPARE(l.sensores(), (QVector<int>{0, 0, 0}));
    }

    void motorFramesWrap()
    {
        Linha l;
        for (int i = 0; i < 13; ++i)
            l.w->TempoGrupoMotores1Timer();
        for (int k = 0; k < 5; ++k)
            QCOMPARE(l.w->Motor[k]->picture(), 0); // frames 0..11, then 0 again
        QCOMPARE(Tfrm_embotella::planta().FotogramaMotores1, 1);
    }

    // After "&Desconectar" with M1 on the bottle goes on, the sensors stay as they were.
    void disconnectedConveyorRunsOn()
    {
        TestClock clock;
        Linha l;
        l.ponBotella(0, 233);
        l.saidas(M1);
        clock.advance(810); // at 239..241: P1 on
        QCOMPARE(l.sensores(), (QVector<int>{1, 0, 0}));
        l.w->MnuDesconectarClick();
        QVERIFY(l.w->TempoGrupoMotores1->isActive());
        clock.advance(2000);
        QVERIFY(l.w->Botella[0]->x() > 250);
        QCOMPARE(l.sensores(), (QVector<int>{1, 0, 0}));
        QVERIFY(!l.c.exchange.isOn());
    }

    void selectorPositions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("c1");
        QTest::addColumn<int>("c2");
        QTest::newRow("I") << 0 << 1 << 0;
        QTest::newRow("0") << 1 << 0 << 0;
        QTest::newRow("II") << 2 << 0 << 1;
    }
    void selectorPositions()
    {
        QFETCH(int, index);
        QFETCH(int, c1);
        QFETCH(int, c2);
        Linha l;
        l.w->Selector->setItemIndex(index);
        l.w->SelectorChange();
        l.tick(0);
        QCOMPARE(l.c.io.EntradasDixitais[1] & 0x03, c1 | c2 << 1);
    }

    // The mushroom latches: 0 while down, the picture follows; the connect resets to rest.
    void mushroomLatches()
    {
        Linha l;
        l.w->Img_setaClick();
        l.tick(0);
        QCOMPARE(l.c.io.EntradasDixitais[1] & 0x04, 0);
        l.w->MnuDesconectarClick();
        l.w->MnuConectarClick();
        l.tick(0);
        QCOMPARE(l.c.io.EntradasDixitais[1] & 0x04, 0x04); // not read again on connect
        l.w->Img_setaClick(); // released now
        QCOMPARE(l.w->estado().SinalS[3], 1);
        l.w->Img_setaClick();
        QCOMPARE(l.w->estado().SinalS[3], 0);
    }

    // The hopper word for every family: where it lands and what it carries.
    void analogWordOfEachFamily_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("word");
        const struct {
            const char *name;
            int family, iw;
        } families[] = {{"S7", drvS7_1200, 64},   {"Omron", drvOmron, 10},         {"Schneider", drvSchneider, 2},
                        {"M221", drvSchneiderM221, 0}, {"Codesys", drvCodesys, 3}, {"VisualPLC", drvVisualPLC, 0}};
        for (const auto &f : families) {
            QTest::addRow("%s 0 %%", f.name) << f.family << f.iw << 0 << 27648 << 0 << 0;
            QTest::addRow("%s 50 %%", f.name) << f.family << f.iw << 0 << 27648 << 50 << 13824;
            QTest::addRow("%s 100 %%", f.name) << f.family << f.iw << 0 << 27648 << 100 << 27648;
            QTest::addRow("%s -1: L", f.name) << f.family << f.iw << 5530 << 27648 << -1 << 5530;
        }
        QTest::newRow("H < L falls as it fills") << int(drvS7_1200) << 0 << 4000 << 1000 << 25 << 3250;
        QTest::newRow("H = L constant") << int(drvS7_1200) << 0 << 700 << 700 << 80 << 700;
        QTest::newRow("truncated") << int(drvS7_1200) << 0 << 0 << 999 << 33 << 329;
    }
    void analogWordOfEachFamily()
    {
        QFETCH(int, family);
        QFETCH(int, iw);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, level);
        QFETCH(int, word);
        Linha l(uint8_t(family), false);
        l.w->SpinIB->setValue(family == drvCodesys ? 0 : 8);
        l.w->SpinIW->setValue(iw);
        l.w->SpinIWL->setValue(low);
        l.w->SpinIWH->setValue(high);
        l.w->MnuConectarClick();
        QVERIFY(l.w->conectado());
        if (level < 0) {
            l.nivelA(1);
            l.tick(V2);
        } else {
            l.nivelA(level);
        }
        QCOMPARE(l.nivel(), level);
        int hi, lo;
        if (family == drvCodesys) {
            hi = l.c.io.EntradasCodesys[2 * iw];
            lo = l.c.io.EntradasCodesys[2 * iw + 1];
        } else if (family == drvSchneiderM221) {
            hi = l.c.io.EntradasDixitais[4];
            lo = l.c.io.EntradasDixitais[5];
        } else {
            hi = l.c.io.EntradasAnaloxicas[1];
            lo = l.c.io.EntradasAnaloxicas[2];
        }
        QCOMPARE(hi * 256 + lo, word);
    }
};

QBOX_TEST(tst_embotella)
#include "tst_embotella.moc"
