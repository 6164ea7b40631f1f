// The simple tank: the pump and its relay, the level model, the level switches of each
// contact type, the pilot lamps, the selector, the pump animation across a disconnect, the
// settings and what every opening resets.
#include "modelstest.h"

#include "link/ficheiroini.h"
#include "models/depositosimple.h"
#include "widgets/gauges.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/selector.h"

#include <QFile>

using namespace modelstest;

namespace {
// Outputs: Bomba on bit 5, Ledmarcha bit 1, Ledtermico bit 2. Inputs: Reletermico bit 0,
// Nivelbajo 1, Nivelalto 2, Manual 3, Automatico 4.
constexpr uint8_t Bomba = 0x20, Marcha = 0x02, Termico = 0x04;
constexpr uint8_t Rele = 0x01, Baixo = 0x02, Alto = 0x04, Manual = 0x08, Automatico = 0x10;
enum { NO = 0, NC = 1 };

// Item index of a value of the section and flow lists ("50" .. "200" in steps of 10).
int item(int valor) { return (valor - 50) / 10; }

// A tank on an S7 family, whose window bytes are the first slots of the arrays.
struct Tanque {
    Conexion c;
    std::unique_ptr<Tfrm_depositosimple> w;
    explicit Tanque(bool connect = true, int q = 50, int s = 50)
    {
        w = std::make_unique<Tfrm_depositosimple>(nullptr, c.io);
        w->FormShow();
        w->Cmb_E(1)->setCurrentIndex(5);
        w->Cmb_E(2)->setCurrentIndex(1);
        w->Cmb_E(3)->setCurrentIndex(2);
        for (int i = 1; i <= 5; ++i)
            w->Cmb_S(i)->setCurrentIndex(i - 1);
        w->Cmb_Caudal->setCurrentIndex(item(q));
        w->Cmb_Seccion->setCurrentIndex(item(s));
        if (connect)
            w->MnuConectarClick();
    }
    void saidas(uint8_t b) { c.io.SaidasDixitais[1] = b; }
    uint8_t entradas() const { return c.io.EntradasDixitais[1]; }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            w->TimerDatosTimer();
    }
    int barra() const { return w->AlturaDeposito->position(); }
    // A switch as the PLC sees it, 1 or 0; -1 when its lamp or picture says otherwise.
    int baixo() const { return interruptor(Baixo, w->L4->ledValue(), w->ContactoAbaixo->picture(), 2); }
    int alto() const { return interruptor(Alto, w->L3->ledValue(), w->ContactoArriba->picture(), 0); }
    int interruptor(uint8_t bit, bool lampada, int picture, int apagado) const
    {
        const bool on = entradas() & bit;
        return lampada == on && picture == apagado + (on ? 1 : 0) ? int(on) : -1;
    }
};
} // namespace

class tst_depositosimple : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_depositosimple::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    void opensEmptyWithTheRelayNormal()
    {
        Tfrm_depositosimple::NivelAuga = 40;
        Tfrm_depositosimple::TermicoNormal = false;
        Tfrm_depositosimple::FotogramaBomba = 6;
        Tanque t(false);
        QCOMPARE(Tfrm_depositosimple::NivelAuga, 0.0);
        QCOMPARE(Tfrm_depositosimple::FotogramaBomba, 0);
        QVERIFY(Tfrm_depositosimple::TermicoNormal);
        QCOMPARE(t.w->estado().SinalS[1], 1);
        QCOMPARE(t.w->ImaxeSwitch->picture(), 1);
        QCOMPARE(t.w->ImaxeSwitch->y(), Tfrm_depositosimple::topoNormal);
        QCOMPARE(t.w->Selector->itemIndex(), 1);
        QCOMPARE(t.w->RG_Alto->itemIndex(), int(NO)); // a missing key reads as "NO"
        QCOMPARE(t.w->RG_Baixo->itemIndex(), int(NO));
        QVERIFY(!t.w->Panel_Maqueta->isEnabled());
    }

    void connectWritesOneByteEachWayAndLeavesTheContactTypesFree()
    {
        Tanque t(false);
        t.w->SpinIB->setValue(3);
        t.w->SpinQB->setValue(7);
        t.c.io.UsaAnaloxicas = true;
        t.w->MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QCOMPARE(t.c.io.NumEntradas, 1);
        QCOMPARE(t.c.io.NumSaidas, 1);
        QCOMPARE(t.c.io.DirEntradas, 3);
        QCOMPARE(t.c.io.DirSaidas, 7);
        QVERIFY(!t.c.io.UsaAnaloxicas);
        QVERIFY(t.c.exchange.isOn());
        QVERIFY(t.w->TimerDatos->isActive());
        QVERIFY(!t.w->Cmb_Seccion->isEnabled());
        QVERIFY(!t.w->Cmb_Caudal->isEnabled());
        QVERIFY(!t.w->Cmb_E(1)->isEnabled());
        QVERIFY(t.w->RG_Alto->isEnabled());
        QVERIFY(t.w->RG_Baixo->isEnabled());
        // Changed while connected, the contact reports the other way at the next tick.
        t.ticks(1);
        QCOMPARE(t.alto(), 0);
        t.w->RG_Alto->setItemIndex(NC);
        t.ticks(1);
        QCOMPARE(t.alto(), 1);
        t.w->MnuDesconectarClick();
        QVERIFY(t.w->Cmb_Seccion->isEnabled());
    }

    void pump_data()
    {
        QTest::addColumn<uint8_t>("saidas");
        QTest::addColumn<bool>("disparado");
        QTest::addColumn<bool>("marcha");
        QTest::newRow("bit 5 on, relay normal: runs") << Bomba << false << true;
        QTest::newRow("bit 5 off: stands") << uint8_t(0) << false << false;
        QTest::newRow("other bits on: stands") << uint8_t(~Bomba) << false << false;
        QTest::newRow("bit 5 on, relay tripped: stands") << Bomba << true << false;
    }
    void pump()
    {
        QFETCH(uint8_t, saidas);
        QFETCH(bool, disparado);
        QFETCH(bool, marcha);
        Tanque t;
        if (disparado)
            t.w->ImaxeSwitchClick();
        t.saidas(saidas);
        t.ticks(1);
        QCOMPARE(t.w->TempoBomba->isActive(), marcha);
        QCOMPARE(Tfrm_depositosimple::FactorBomba, marcha ? 1.0 : 0.0);
        QCOMPARE(Tfrm_depositosimple::CoefSaida, marcha ? 10.0 : 2.0);
        QCOMPARE(Tfrm_depositosimple::NivelAuga > 0, marcha);
    }

    // From empty with the pump running, both switches normally open.
    void level_data()
    {
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("s");
        QTest::addColumn<double>("nivel");
        QTest::addColumn<int>("barra");
        QTest::addColumn<int>("ticksBaixo"); // tick at which the low switch comes on
        QTest::addColumn<int>("ticksAlto");  // and the high one (0: never)
        // The level creeps up to its balance from below: the truncated bar stays one short.
        QTest::newRow("Q 50, S 50: settles at 25") << 50 << 50 << 25.0 << 24 << 18 << 0;
        QTest::newRow("Q 50, S 200: settles at 25, slower") << 50 << 200 << 25.0 << 24 << 74 << 0;
        QTest::newRow("Q 100, S 100: up to the top") << 100 << 100 << 100.0 << 99 << 13 << 403;
        QTest::newRow("Q 200, S 50: the top, and stays") << 200 << 50 << -1.0 << 100 << 3 << 34;
    }
    void level()
    {
        QFETCH(int, q);
        QFETCH(int, s);
        QFETCH(double, nivel);
        QFETCH(int, barra);
        QFETCH(int, ticksBaixo);
        QFETCH(int, ticksAlto);
        Tanque t(true, q, s);
        t.saidas(Bomba);
        int baixo = 0, alto = 0, previo = 0;
        for (int k = 1; k <= 5000; ++k) {
            t.ticks(1);
            QVERIFY(t.barra() >= previo); // never falls while the pump fills
            QVERIFY(t.barra() >= 0 && t.barra() <= 100);
            QVERIFY(t.baixo() >= 0 && t.alto() >= 0);
            // Each switch comes on as the bar passes its level.
            if (!baixo && t.baixo() == 1) {
                baixo = k;
                QVERIFY(previo < 10 && t.barra() >= 10);
            }
            if (!alto && t.alto() == 1) {
                alto = k;
                QVERIFY(previo < 90 && t.barra() >= 90);
            }
            previo = t.barra();
        }
        QCOMPARE(t.barra(), barra);
        if (nivel >= 0)
            QVERIFY2(qAbs(Tfrm_depositosimple::NivelAuga - nivel) < 1e-9, qPrintable(QString::number(Tfrm_depositosimple::NivelAuga)));
        else // above the top between two ticks, by at most one step
            QVERIFY(Tfrm_depositosimple::NivelAuga >= 100 && Tfrm_depositosimple::NivelAuga <= 100 + 200.0 / 50);
        QCOMPARE(baixo, ticksBaixo);
        QCOMPARE(alto, ticksAlto);
    }

    void drainsWithThePumpStopped()
    {
        Tanque t(true, 50, 100);
        Tfrm_depositosimple::NivelAuga = 64;
        t.ticks(1);
        QCOMPARE(Tfrm_depositosimple::NivelAuga, 64 - 2.0 * 8 / 100);
        t.ticks(20000);
        QCOMPARE(t.barra(), 0);
        QVERIFY(Tfrm_depositosimple::NivelAuga < 1e-3);
    }

    // The bar stands at `barra` after the tick (the pump stopped, S = 200: the level falls
    // by less than 0.1 a tick).
    void switches_data()
    {
        QTest::addColumn<int>("barra");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("baixo");
        QTest::addColumn<bool>("alto");
        QTest::newRow("9, NO") << 9 << int(NO) << false << false;
        QTest::newRow("10, NO") << 10 << int(NO) << true << false;
        QTest::newRow("89, NO") << 89 << int(NO) << true << false;
        QTest::newRow("90, NO") << 90 << int(NO) << true << true;
        QTest::newRow("0, NC") << 0 << int(NC) << true << true;
        QTest::newRow("10, NC") << 10 << int(NC) << true << true;
        QTest::newRow("11, NC") << 11 << int(NC) << false << true;
        QTest::newRow("90, NC") << 90 << int(NC) << false << true;
        QTest::newRow("91, NC") << 91 << int(NC) << false << false;
    }
    void switches()
    {
        QFETCH(int, barra);
        QFETCH(int, modo);
        QFETCH(bool, baixo);
        QFETCH(bool, alto);
        Tanque t(true, 50, 200);
        t.w->RG_Baixo->setItemIndex(modo);
        t.w->RG_Alto->setItemIndex(modo);
        Tfrm_depositosimple::NivelAuga = barra + 0.5;
        t.ticks(1);
        QCOMPARE(t.barra(), barra);
        QCOMPARE(t.baixo(), int(baixo));
        QCOMPARE(t.alto(), int(alto));
        QCOMPARE(t.w->estado().SinalS[2], baixo ? 1 : 0);
        QCOMPARE(t.w->estado().SinalS[3], alto ? 1 : 0);
    }

    // A contact type without a chosen item leaves the switch as it stood.
    void noContactTypeLeavesTheSwitch()
    {
        Tanque t(true, 50, 200);
        Tfrm_depositosimple::NivelAuga = 50.5;
        t.ticks(1);
        QCOMPARE(t.baixo(), 1);
        t.w->RG_Baixo->setItemIndex(-1);
        Tfrm_depositosimple::NivelAuga = 0;
        t.ticks(1);
        QCOMPARE(t.barra(), 0);
        QCOMPARE(t.baixo(), 1);
    }

    void relayLever()
    {
        Tanque t;
        QTest::mouseClick(t.w->ImaxeSwitch, Qt::LeftButton);
        QVERIFY(!Tfrm_depositosimple::TermicoNormal);
        QCOMPARE(t.w->estado().SinalS[1], 0);
        QCOMPARE(t.w->ImaxeSwitch->picture(), 0);
        QCOMPARE(t.w->ImaxeSwitch->y(), Tfrm_depositosimple::topoDisparado);
        t.ticks(1);
        QCOMPARE(t.entradas() & Rele, 0);
        QTest::mouseClick(t.w->ImaxeSwitch, Qt::LeftButton);
        QVERIFY(Tfrm_depositosimple::TermicoNormal);
        QCOMPARE(t.w->ImaxeSwitch->picture(), 1);
        QCOMPARE(t.w->ImaxeSwitch->y(), Tfrm_depositosimple::topoNormal);
        t.ticks(1);
        QCOMPARE(t.entradas() & Rele, int(Rele));
        // Not connected, the plant panel takes no click.
        t.w->MnuDesconectarClick();
        QTest::mouseClick(t.w->ImaxeSwitch, Qt::LeftButton);
        QVERIFY(Tfrm_depositosimple::TermicoNormal);
    }

    void trippingStopsThePumpWhateverThePLCSays()
    {
        Tanque t(true, 100, 100);
        t.saidas(Bomba);
        t.ticks(200);
        QVERIFY(t.w->TempoBomba->isActive());
        const double antes = Tfrm_depositosimple::NivelAuga;
        t.w->ImaxeSwitchClick();
        t.ticks(1);
        QVERIFY(!t.w->TempoBomba->isActive());
        QCOMPARE(Tfrm_depositosimple::FactorBomba, 0.0);
        QCOMPARE(Tfrm_depositosimple::CoefSaida, 2.0);
        QVERIFY(Tfrm_depositosimple::NivelAuga < antes);
        t.ticks(100);
        QVERIFY(!t.w->TempoBomba->isActive());
        QVERIFY(Tfrm_depositosimple::NivelAuga < antes);
        t.w->ImaxeSwitchClick(); // reset: the PLC's order runs the pump again
        t.ticks(1);
        QVERIFY(t.w->TempoBomba->isActive());
    }

    void pilotLamps_data()
    {
        QTest::addColumn<uint8_t>("saidas");
        QTest::addColumn<bool>("marcha");
        QTest::addColumn<bool>("termico");
        QTest::newRow("none") << uint8_t(0) << false << false;
        QTest::newRow("Marcha") << Marcha << true << false;
        QTest::newRow("Térmico motor") << Termico << false << true;
        QTest::newRow("both, with the pump") << uint8_t(Marcha | Termico | Bomba) << true << true;
    }
    void pilotLamps()
    {
        QFETCH(uint8_t, saidas);
        QFETCH(bool, marcha);
        QFETCH(bool, termico);
        Tanque t;
        t.saidas(saidas);
        t.ticks(1);
        QCOMPARE(t.w->Led1->active(), marcha);
        QCOMPARE(t.w->Led2->active(), termico);
    }

    void selector_data()
    {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<int>("bits");
        QTest::newRow("I: manual") << 0 << int(Manual);
        QTest::newRow("0: neither") << 1 << 0;
        QTest::newRow("II: automatic") << 2 << int(Automatico);
    }
    void selector()
    {
        QFETCH(int, posicion);
        QFETCH(int, bits);
        Tanque t;
        t.w->Selector->setItemIndex(posicion);
        t.w->SelectorChange();
        t.ticks(1);
        QCOMPARE(t.entradas() & (Manual | Automatico), bits);
    }

    // The selector shows position 0 at each opening, but its signals keep their last values
    // until it is turned.
    void selectorSignalsSurviveReopening()
    {
        {
            Tanque t;
            t.w->Selector->setItemIndex(2);
            t.w->SelectorChange();
        }
        Tanque t;
        QCOMPARE(t.w->Selector->itemIndex(), 1);
        QCOMPARE(t.w->estado().SinalS[5], 1);
        t.ticks(1);
        QCOMPARE(t.entradas() & Automatico, int(Automatico));
    }

    // The pump turns frame by frame; a disconnect freezes the level but not the pump.
    void pumpTurnsOnAfterDisconnect()
    {
        TestClock clock;
        Tanque t;
        t.saidas(Bomba);
        clock.advance(10); // the first data tick starts the pump
        QVector<int> fotogramas;
        for (int k = 0; k < 11; ++k) {
            clock.advance(100);
            fotogramas << t.w->Bomba->picture();
        }
        QCOMPARE(fotogramas, (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
        t.w->MnuDesconectarClick();
        const double nivel = Tfrm_depositosimple::NivelAuga;
        QVERIFY(nivel > 0);
        clock.advance(300);
        QCOMPARE(Tfrm_depositosimple::NivelAuga, nivel);
        QCOMPARE(t.w->Bomba->picture(), 4);
        QVERIFY(t.w->TempoBomba->isActive());
        t.w->MnuSalirClick();
        QVERIFY(!t.w->TempoBomba->isActive());
    }

    // A section without a chosen item (a stored index of -1): the level stands.
    void noSectionLeavesTheLevel()
    {
        Tanque t;
        t.w->Cmb_Seccion->setCurrentIndex(-1);
        Tfrm_depositosimple::NivelAuga = 30;
        t.saidas(Bomba);
        t.ticks(10);
        QCOMPARE(Tfrm_depositosimple::NivelAuga, 30.0);
        QCOMPARE(t.barra(), 30);
    }

    void settingsInTheirOrderAndWrittenOnLeave()
    {
        const QString sec = QStringLiteral("DepositoSimple");
        {
            FicheiroIni ini;
            ini.WriteInteger(sec, QStringLiteral("RGA"), 1);
            ini.WriteInteger(sec, QStringLiteral("Deposito"), 15);
            ini.WriteInteger(sec, QStringLiteral("Caudal"), 99); // no such item: the layout's stays
            ini.WriteInteger(sec, QStringLiteral("Bomba"), 5);
            QVERIFY(ini.garda(nullptr));
        }
        Conexion c;
        Tfrm_depositosimple w(nullptr, c.io);
        w.show(); // FormShow
        QCOMPARE(w.RG_Alto->itemIndex(), int(NC));
        QCOMPARE(w.RG_Baixo->itemIndex(), int(NO)); // a missing key reads as "NO"
        QCOMPARE(w.Cmb_Seccion->currentText(), QStringLiteral("200"));
        QCOMPARE(w.Cmb_Caudal->currentText(), QStringLiteral("50"));
        QCOMPARE(w.Cmb_E(1)->currentIndex(), 5);
        const QStringList orde{"Reletermico", "Nivelbajo", "Nivelalto", "Manual", "Automatico", "Bomba", "Ledmarcha",
                               "Ledtermico", "Deposito", "Caudal", "IB", "QB", "RGA", "RGB"};
        QStringList claves;
        for (const auto &k : w.claves())
            claves << k.clave;
        QCOMPARE(claves, orde);
        QVERIFY(w.clavesSenControl().isEmpty());

        // "&Salir" writes them, item indexes and not values.
        w.RG_Baixo->setItemIndex(NC);
        w.Cmb_Seccion->setCurrentIndex(item(120));
        w.MnuSalirClick();
        FicheiroIni ini;
        QCOMPARE(ini.ReadInteger(sec, QStringLiteral("Deposito"), -1), item(120));
        QCOMPARE(ini.ReadInteger(sec, QStringLiteral("Caudal"), -1), 0);
        QCOMPARE(ini.ReadInteger(sec, QStringLiteral("RGB"), -1), int(NC));
        QCOMPARE(ini.ReadInteger(sec, QStringLiteral("Bomba"), -1), 5);
    }
};

QBOX_TEST(tst_depositosimple)
#include "tst_depositosimple.moc"
