// The mixing station: the tank rules one after the other with the flow k, FC1, the heater
// and the temperature, the buttons B1..B7 with their releases and latching group, the
// analog words of each family, connect and its refusals.
#include "modelstest.h"

#include "models/mezclado.h"
#include "widgets/gauges.h"
#include "widgets/imaxe.h"
#include "widgets/knobs.h"
#include "widgets/leds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

using namespace modelstest;

namespace {
// V1..V5 on output bits 0..4; Marcha, Paro, Nivelbajo, B3..B7 on input bits 0..7.
enum : uint8_t { V1 = 1, V2 = 2, V3 = 4, V4 = 8, V5 = 16 };
struct Estacion {
    Conexion c;
    std::unique_ptr<Tfrm_mezclado> w;
    explicit Estacion(uint8_t driver = drvS7_300, bool connect = true, int caudal = 1) : c(driver)
    {
        w = std::make_unique<Tfrm_mezclado>(nullptr, c.io);
        w->FormShow();
        bitsDistintos(*w);
        w->Cmb_Caudal->setCurrentIndex(caudal - 1);
        w->SpinIB->setValue(driver == drvCodesys ? 0 : 8);
        if (connect)
            w->MnuConectarClick();
    }
    void tick(uint8_t valvulas, int palabra = -1)
    {
        if (c.io.DriverPLC == drvCodesys)
            c.io.SaidasCodesys[w->SpinQB->value() ^ 1] = valvulas;
        else
            c.io.SaidasDixitais[1] = valvulas;
        if (palabra >= 0) {
            c.io.SaidasAnaloxicas[1] = uint8_t(palabra >> 8);
            c.io.SaidasAnaloxicas[2] = uint8_t(palabra & 0xff);
        }
        w->TimerDatosTimer();
    }
    void niveis(double h1, double h2, double h3)
    {
        w->AlturaDeposito1->setPosition(h1);
        w->AlturaDeposito2->setPosition(h2);
        w->AlturaDeposito3->setPosition(h3);
    }
    QVector<double> h() const
    {
        return {w->AlturaDeposito1->position(), w->AlturaDeposito2->position(), w->AlturaDeposito3->position()};
    }
    int32_t sinal(int s) const { return w->estado().SinalS[s]; }
};

bool cerca(double a, double b) { return std::abs(a - b) < 1e-9; }
} // namespace

class tst_mezclado : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_mezclado::reiniciaModulo();
    }
    void cleanup() { contorno.reset(); }

    void connectWritesItsCountsAndTheAnalogWords()
    {
        Estacion e(drvS7_300, false);
        e.w->SpinIB->setValue(3);
        e.w->SpinQB->setValue(5);
        e.w->SpinIW->setValue(64);
        e.w->SpinQW->setValue(80);
        e.w->MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QCOMPARE(e.c.io.NumEntradas, 1);
        QCOMPARE(e.c.io.NumSaidas, 1);
        QCOMPARE(e.c.io.NumEntradasAna, 6);
        QCOMPARE(e.c.io.DirEntradas, 3);
        QCOMPARE(e.c.io.DirSaidas, 5);
        QCOMPARE(e.c.io.DirEntradasAna, 64);
        QCOMPARE(e.c.io.DirSaidasAna, 80);
        QVERIFY(e.c.io.UsaAnaloxicas);
        QCOMPARE(e.w->TimerDatos->interval(), 100);
        QVERIFY(e.w->TimerDatos->isActive());
        QVERIFY(!e.w->Cmb_Caudal->isEnabled());
        QVERIFY(e.w->CHK[0]->isEnabled() && e.w->SPB[0]->isEnabled());
        QCOMPARE(e.sinal(Tfrm_mezclado::sParo), 1);
    }

    // Refusals: the input overlap, the Codesys register images.
    void refusals_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("qw");
        QTest::addColumn<QString>("message");
        const QString solape = QStringLiteral("Las entradas digitales y analógicas pueden interferirse.\n\r"
                                              "Aumente el offset de una de ellas.");
        const QString asignacion = QStringLiteral("Asignación incorrecta.\n\rRevise el direccionamiento de Entradas/Salidas");
        QTest::newRow("Omron 0/1") << int(drvOmron) << 0 << 1 << 0 << solape;
        QTest::newRow("Omron 4/2") << int(drvOmron) << 4 << 2 << 0 << QString();
        QTest::newRow("S7-300 0/0") << int(drvS7_300) << 0 << 0 << 0 << solape; // the words on the input byte
        QTest::newRow("Codesys IW 7") << int(drvCodesys) << 0 << 7 << 9 << QString();
        QTest::newRow("Codesys IW 8") << int(drvCodesys) << 0 << 8 << 0 << asignacion;
        QTest::newRow("Codesys QW 10") << int(drvCodesys) << 0 << 0 << 10 << asignacion;
    }
    void refusals()
    {
        QFETCH(int, family);
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(int, qw);
        QFETCH(QString, message);
        Estacion e(uint8_t(family), false);
        e.w->SpinIB->setValue(ib);
        e.w->SpinIW->setValue(iw);
        e.w->SpinQW->setValue(qw);
        e.w->MnuConectarClick();
        QCOMPARE(e.w->conectado(), message.isEmpty());
        QCOMPARE(caixas(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // V1 open, V3 closed: 0.2 x k a tick, stopping at the first value of 100 or more.
    void tank1FillsToItsTop_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("top");
        QTest::newRow("k 1") << 1 << 500 << 100.0;
        QTest::newRow("k 3") << 3 << 167 << 100.2;
        QTest::newRow("k 10") << 10 << 50 << 100.0;
    }
    void tank1FillsToItsTop()
    {
        QFETCH(int, k);
        QFETCH(int, ticks);
        QFETCH(double, top);
        Estacion e(drvS7_300, true, k);
        for (int i = 1; i < ticks; ++i)
            e.tick(V1);
        QVERIFY(e.h()[0] < 100);
        e.tick(V1);
        QVERIFY(cerca(e.h()[0], top));
        e.tick(V1);
        QVERIFY(cerca(e.h()[0], top));
        QCOMPARE(e.w->NivelDeposito1->text(), QLocale::system().toString(top, 'f', 2));
        QCOMPARE(e.w->V[0]->picture(), 1);
        QCOMPARE(e.w->V[2]->picture(), 0);
    }

    // One tick of the tank rules from given levels.
    void tankRules_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("valvulas");
        QTest::addColumn<QVector<double>>("antes");
        QTest::addColumn<QVector<double>>("despois");
        using V = QVector<double>;
        QTest::newRow("V1+V3 balance") << 1 << int(V1 | V3) << V{50, 0, 10} << V{50, 0, 10.1};
        QTest::newRow("V1+V3 balance k 4") << 4 << int(V1 | V3) << V{50, 0, 10} << V{50, 0, 10.4};
        QTest::newRow("V2+V4 balance") << 2 << int(V2 | V4) << V{0, 30, 10} << V{0, 30, 10.2};
        QTest::newRow("V3 alone drains tank 1") << 2 << int(V3) << V{50, 0, 10} << V{49.6, 0, 10.2};
        QTest::newRow("V3+V4, both feeding") << 2 << int(V3 | V4) << V{50, 40, 10} << V{49.6, 39.6, 10.4};
        QTest::newRow("V3+V4, tank 1 empty") << 2 << int(V3 | V4) << V{0, 40, 10} << V{0, 39.6, 10.2};
        QTest::newRow("V3+V4, tank 2 empty") << 2 << int(V3 | V4) << V{50, 0, 10} << V{49.6, 0, 10.2};
        // Tank 1 emptied in this tick feeds tank 3 with what it gave.
        QTest::newRow("V3, tank 1 empties this tick") << 1 << int(V3) << V{0.2, 0, 10} << V{0, 0, 10.1};
        QTest::newRow("V5 drains tank 3") << 3 << int(V5) << V{0, 0, 10} << V{0, 0, 9.7};
        QTest::newRow("V5, tank 3 empty") << 3 << int(V5) << V{0, 0, 0} << V{0, 0, 0};
        QTest::newRow("V5 empties, not past 0") << 3 << int(V5) << V{0, 0, 0.1} << V{0, 0, 0};
        QTest::newRow("V1 past 100") << 10 << int(V1) << V{99.9, 0, 0} << V{101.9, 0, 0};
        QTest::newRow("below 0 is not feeding") << 1 << int(V3) << V{-0.2, 0, 10} << V{-0.2, 0, 10};
        // A level below 0 is empty for every rule, as for FC1: the other tank feeds alone.
        QTest::newRow("V4, tank 2 below 0") << 1 << int(V4) << V{0, -0.2, 10} << V{0, -0.2, 10};
        QTest::newRow("V3+V4, tank 1 below 0") << 2 << int(V3 | V4) << V{-0.2, 50, 10} << V{-0.2, 49.6, 10.2};
        QTest::newRow("V3+V4, tank 2 below 0") << 2 << int(V3 | V4) << V{50, -0.2, 10} << V{49.6, -0.2, 10.2};
        QTest::newRow("V3+V4, both below 0") << 2 << int(V3 | V4) << V{-0.2, -0.4, 10} << V{-0.2, -0.4, 10};
        QTest::newRow("V1+V3+V4, tank 1 below 0") << 2 << int(V1 | V3 | V4) << V{-0.2, 50, 10} << V{-0.2, 49.6, 10.2};
        QTest::newRow("V2+V3+V4, tank 2 below 0") << 2 << int(V2 | V3 | V4) << V{50, -0.2, 10} << V{49.6, -0.2, 10.2};
        // Rule 7: tank 1 emptied in this tick gives what it had, tank 2 its step.
        QTest::newRow("V3+V4, tank 1 empties this tick") << 2 << int(V3 | V4) << V{0.2, 50, 10} << V{0, 49.6, 10.3};
        QTest::newRow("V5, tank 3 below 0") << 3 << int(V5) << V{0, 0, -0.2} << V{0, 0, -0.2};
        QTest::newRow("all closed") << 5 << 0 << V{20, 30, 40} << V{20, 30, 40};
    }
    void tankRules()
    {
        QFETCH(int, k);
        QFETCH(int, valvulas);
        QFETCH(QVector<double>, antes);
        QFETCH(QVector<double>, despois);
        Estacion e(drvS7_300, true, k);
        e.niveis(antes[0], antes[1], antes[2]);
        e.tick(uint8_t(valvulas));
        const QVector<double> h = e.h();
        for (int i = 0; i < 3; ++i)
            QVERIFY2(cerca(h[i], despois[i]), qPrintable(QStringLiteral("tank %1: %2").arg(i + 1).arg(h[i])));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(e.w->V[i]->picture(), (valvulas >> i) & 1);
    }

    // Draining 0.6 in steps of 0.8 after the flow changed between two connections: the tank
    // stops at 0 and tank 3 gets the 0.3 it gave. Empty, it feeds nothing, and once tank 2
    // has liquid, tank 2 alone feeds tank 3.
    void flowChangedBetweenConnections()
    {
        Estacion e(drvS7_300, true, 3);
        e.tick(V1);
        QVERIFY(cerca(e.h()[0], 0.6));
        e.w->MnuDesconectarClick();
        e.w->Cmb_Caudal->setCurrentIndex(3);
        e.w->MnuConectarClick();
        e.tick(V3);
        QVERIFY(cerca(e.h()[0], 0));
        QVERIFY(cerca(e.h()[2], 0.3));
        e.tick(V3 | V4);
        QVERIFY(cerca(e.h()[0], 0));
        QVERIFY(cerca(e.h()[2], 0.3));
        QCOMPARE(e.w->NivelDeposito1->text(), QLocale::system().toString(0.0, 'f', 2));
        e.tick(V2);
        e.tick(V2);
        QVERIFY(cerca(e.h()[1], 1.6));
        e.tick(V3 | V4);
        QVERIFY(cerca(e.h()[0], 0));
        QVERIFY(cerca(e.h()[1], 0.8));
        QVERIFY(cerca(e.h()[2], 0.7)); // 0.1 k from one feeding tank
        QCOMPARE(e.sinal(Tfrm_mezclado::sNivelbajo), 0);
        e.tick(V5);
        QVERIFY(cerca(e.h()[2], 0.3));
        QCOMPARE(e.sinal(Tfrm_mezclado::sNivelbajo), 0);
        e.tick(V5); // the last 0.3 of a step of 0.4
        QVERIFY(cerca(e.h()[2], 0));
        QCOMPARE(e.sinal(Tfrm_mezclado::sNivelbajo), 1);
    }

    // With the valves to the outside shut (V1, V2, V5), an emptying moves liquid and loses
    // none: tank 3 takes half of what a tank loses, so Q = h1 + h2 + 2 h3 stays, also in the
    // tick that empties a tank, which stops at 0.
    void emptyingKeepsTheLiquid_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("valvulas");
        QTest::addColumn<QVector<double>>("antes");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QVector<double>>("despois");
        using V = QVector<double>;
        QTest::newRow("k 1, tank 1 partly") << 1 << int(V3) << V{1.0, 0, 0} << 2 << V{0.6, 0, 0.2};
        QTest::newRow("k 1, tank 1 wholly") << 1 << int(V3) << V{1.0, 0, 0} << 5 << V{0, 0, 0.5};
        QTest::newRow("k 10, tank 1 partly") << 10 << int(V3) << V{5.0, 0, 0} << 1 << V{3.0, 0, 1.0};
        QTest::newRow("k 10, tank 1 at 1.4 in one tick") << 10 << int(V3) << V{1.4, 0, 0} << 1 << V{0, 0, 0.7};
        QTest::newRow("k 1, tank 2 partly") << 1 << int(V4) << V{0, 0.6, 3} << 1 << V{0, 0.4, 3.1};
        QTest::newRow("k 1, tank 2 wholly") << 1 << int(V4) << V{0, 0.6, 3} << 3 << V{0, 0, 3.3};
        QTest::newRow("k 10, tank 2 partly") << 10 << int(V4) << V{0, 30, 10} << 1 << V{0, 28, 11};
        QTest::newRow("k 10, tank 2 at 1.4 in one tick") << 10 << int(V4) << V{0, 1.4, 0} << 1 << V{0, 0, 0.7};
        QTest::newRow("k 1, both, tank 2 first") << 1 << int(V3 | V4) << V{0.4, 0.2, 0} << 2 << V{0, 0, 0.3};
        QTest::newRow("k 10, both, tank 1 empties") << 10 << int(V3 | V4) << V{0.6, 30, 10} << 1 << V{0, 28, 11.3};
        QTest::newRow("k 10, both empty in one tick") << 10 << int(V3 | V4) << V{1.4, 0.8, 0} << 1 << V{0, 0, 1.1};
        QTest::newRow("k 10, 60 and 40 wholly") << 10 << int(V3 | V4) << V{60, 40, 0} << 30 << V{0, 0, 50};
    }
    void emptyingKeepsTheLiquid()
    {
        QFETCH(int, k);
        QFETCH(int, valvulas);
        QFETCH(QVector<double>, antes);
        QFETCH(int, ticks);
        QFETCH(QVector<double>, despois);
        Estacion e(drvS7_300, true, k);
        e.niveis(antes[0], antes[1], antes[2]);
        const auto q = [&e] { return e.h()[0] + e.h()[1] + 2 * e.h()[2]; };
        const double total = q();
        for (int i = 0; i < ticks; ++i) {
            e.tick(uint8_t(valvulas));
            QVERIFY2(std::abs(q() - total) < 1e-9, qPrintable(QStringLiteral("tick %1: Q %2, not %3").arg(i + 1).arg(q()).arg(total)));
            for (double h : e.h())
                QVERIFY(h >= 0);
        }
        const QVector<double> h = e.h();
        for (int i = 0; i < 3; ++i)
            QVERIFY2(cerca(h[i], despois[i]), qPrintable(QStringLiteral("tank %1: %2").arg(i + 1).arg(h[i])));
    }

    // FC1: on while tank 3 is empty (at or below 0), with its picture, lamp and input bit.
    void lowLevelSwitch_data()
    {
        QTest::addColumn<double>("h3");
        QTest::addColumn<bool>("on");
        QTest::newRow("empty") << 0.0 << true;
        QTest::newRow("0.1") << 0.1 << false;
        QTest::newRow("full") << 100.0 << false;
        QTest::newRow("-0.1") << -0.1 << true;
    }
    void lowLevelSwitch()
    {
        QFETCH(double, h3);
        QFETCH(bool, on);
        Estacion e;
        e.niveis(0, 0, h3);
        e.tick(0);
        QCOMPARE(e.sinal(Tfrm_mezclado::sNivelbajo), on ? 1 : 0);
        QCOMPARE(e.w->L1->ledValue(), on);
        QCOMPARE(e.w->F1->picture(), on ? 1 : 0);
        // Paro at rest (bit 1) and FC1 on bit 2.
        QCOMPARE(int(e.c.io.EntradasDixitais[1]), 2 | (on ? 4 : 0));
    }

    // The heating power from the output word, kept by the knob within 0..100.
    void heatingPower_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("word");
        QTest::addColumn<double>("power");
        QTest::newRow("half") << 0 << 27648 << 13824 << 50.0;
        QTest::newRow("full") << 0 << 27648 << 27648 << 100.0;
        QTest::newRow("over the top") << 0 << 27648 << 40000 << 100.0;
        QTest::newRow("below L") << 1000 << 2000 << 500 << 0.0;
        QTest::newRow("L = H") << 700 << 700 << 900 << 0.0;
    }
    void heatingPower()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, word);
        QFETCH(double, power);
        Estacion e(drvS7_300, false);
        e.w->SpinQWL->setValue(low);
        e.w->SpinQWH->setValue(high);
        e.w->MnuConectarClick();
        e.tick(0, word);
        QVERIFY2(cerca(e.w->Valvula->position(), power), qPrintable(QString::number(e.w->Valvula->position())));
    }

    // At a constant power the temperature settles at (P / 10)^2; the tank turns from aqua to red.
    void temperatureSettles_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("steady");
        QTest::newRow("P 50, empty tank") << 13824 << 0.0 << 25.0;
        QTest::newRow("P 50, full tank") << 13824 << 100.0 << 25.0;
        QTest::newRow("P 100") << 27648 << 50.0 << 100.0;
    }
    void temperatureSettles()
    {
        QFETCH(int, word);
        QFETCH(double, level);
        QFETCH(double, steady);
        Estacion e(drvS7_300, false);
        e.w->SpinQWH->setValue(27648);
        e.w->MnuConectarClick();
        e.niveis(0, 0, level);
        e.tick(0, word);
        const double first = Tfrm_mezclado::Temperatura;
        QVERIFY(first > 0);
        for (int i = 0; i < 20000; ++i)
            e.tick(0, word);
        QVERIFY2(std::abs(Tfrm_mezclado::Temperatura - steady) < 0.01, qPrintable(QString::number(Tfrm_mezclado::Temperatura)));
        QCOMPARE(e.w->ED_Temperatura->text(), QLocale::system().toString(Tfrm_mezclado::Temperatura, 'f', 2));
        const int c = int(Tfrm_mezclado::Temperatura * 255 / 100);
        QCOMPARE(e.w->AlturaDeposito3->litColor(), QColor(c & 0xff, (255 - c) & 0xff, (255 - c) & 0xff));
    }

    // A fuller tank heats more slowly: the first step is 1 / D of the empty tank's.
    void fullerTankHeatsSlowly()
    {
        double primeiro[2] = {};
        for (int i = 0; i < 2; ++i) {
            Tfrm_mezclado::reiniciaModulo();
            Estacion e(drvS7_300, false);
            e.w->SpinQWH->setValue(100);
            e.w->MnuConectarClick();
            e.niveis(0, 0, i == 0 ? 0 : 100);
            e.tick(0, 100);
            primeiro[i] = Tfrm_mezclado::Temperatura;
        }
        QVERIFY(cerca(primeiro[0], 10.0)); // (100 - 0) / (10 x 1)
        QVERIFY(cerca(primeiro[1], 1.0));  // D = 10
    }

    // With P = 0 it falls, dips just below 0 for one tick and is then put back to 0.
    void coolingDipsBelowZeroOnce()
    {
        Estacion e;
        Tfrm_mezclado::Temperatura = 0.01;
        e.tick(0, 0);
        QVERIFY(cerca(Tfrm_mezclado::Temperatura, 0.01 - 0.1));
        QCOMPARE(e.w->AlturaDeposito3->litColor(), QColor(0, 255, 255)); // trunc(-0.23) is 0
        e.tick(0, 0);
        QCOMPARE(Tfrm_mezclado::Temperatura, 0.0);
        QCOMPARE(e.w->ED_Temperatura->text(), QLocale::system().toString(0.0, 'f', 2));
        QCOMPARE(e.w->AlturaDeposito3->litColor(), QColor(0, 255, 255)); // aqua
    }

    // The three words of each family for levels in and out of range, and the temperature.
    void analogWordsOfEachFamily_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("word");
        const struct {
            const char *name;
            int family, iw;
        } families[] = {{"S7", drvS7_300, 64},    {"Omron", drvOmron, 10},       {"Schneider", drvSchneider, 2},
                        {"M221", drvSchneiderM221, 0}, {"Codesys", drvCodesys, 7}, {"VisualPLC", drvVisualPLC, 0}};
        for (const auto &f : families) {
            QTest::addRow("%s 0 %%", f.name) << f.family << f.iw << 0 << 27648 << 0.0 << 0;
            QTest::addRow("%s 50 %%", f.name) << f.family << f.iw << 0 << 27648 << 50.0 << 13824;
            QTest::addRow("%s 100 %%", f.name) << f.family << f.iw << 0 << 27648 << 100.0 << 27648;
            QTest::addRow("%s 101.9 %%", f.name) << f.family << f.iw << 0 << 27648 << 101.9 << 28173;
            QTest::addRow("%s -0.3 %%", f.name) << f.family << f.iw << 0 << 27648 << -0.3 << 0; // held at 0
        }
        QTest::newRow("L 5530, 0 %") << int(drvS7_300) << 0 << 5530 << 27648 << 0.0 << 5530;
        QTest::newRow("H 65535, 101.9 %") << int(drvS7_300) << 0 << 0 << 65535 << 101.9 << 65535; // held, not 66780
        QTest::newRow("truncated") << int(drvS7_300) << 0 << 0 << 999 << 33.3 << 332;
    }
    void analogWordsOfEachFamily()
    {
        QFETCH(int, family);
        QFETCH(int, iw);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(double, level);
        QFETCH(int, word);
        Estacion e(uint8_t(family), false);
        e.w->SpinIW->setValue(iw);
        e.w->SpinIWL->setValue(low);
        e.w->SpinIWH->setValue(high);
        e.w->MnuConectarClick();
        QVERIFY(e.w->conectado());
        e.niveis(level, level, 0);
        e.tick(0, 0);
        const auto palabra = [&](int k) {
            if (family == drvCodesys)
                return e.c.io.EntradasCodesys[2 * (iw + k)] * 256 + e.c.io.EntradasCodesys[2 * (iw + k) + 1];
            if (family == drvSchneiderM221)
                return e.c.io.EntradasDixitais[4 + 2 * k] * 256 + e.c.io.EntradasDixitais[5 + 2 * k];
            return e.c.io.EntradasAnaloxicas[1 + 2 * k] * 256 + e.c.io.EntradasAnaloxicas[2 + 2 * k];
        };
        QCOMPARE(palabra(0), word);
        QCOMPARE(palabra(1), word);
        QCOMPARE(palabra(2), low); // cold
        // The input byte beside them: Paro at rest and FC1 (tank 3 empty).
        const int byte = family == drvCodesys ? e.c.io.EntradasCodesys[1] : e.c.io.EntradasDixitais[1];
        QCOMPARE(byte, 2 | 4);
    }

    // Levels just outside 0..100 % stay in order and within the word, for a full-range and an
    // S7-range H: never a full tank sent as almost empty, nor a wrapped low byte.
    void analogWordsHeldToTheirRange_data()
    {
        QTest::addColumn<int>("high");
        QTest::addColumn<QVector<int>>("words"); // at -0.9, -0.3, 0, 50, 100, 100.2, 100.8 %
        QTest::newRow("H 65535") << 65535 << QVector<int>{0, 0, 0, 32767, 65535, 65535, 65535};
        QTest::newRow("H 27648") << 27648 << QVector<int>{0, 0, 0, 13824, 27648, 27703, 27869};
    }
    void analogWordsHeldToTheirRange()
    {
        QFETCH(int, high);
        QFETCH(QVector<int>, words);
        const double levels[] = {-0.9, -0.3, 0, 50, 100, 100.2, 100.8};
        Estacion e(drvS7_300, false);
        e.w->SpinIWH->setValue(high);
        e.w->MnuConectarClick();
        QVERIFY(e.w->conectado());
        int before = -1;
        for (int i = 0; i < 7; ++i) {
            e.niveis(levels[i], levels[i], 0);
            e.tick(0, 0);
            for (int k = 0; k < 2; ++k) {
                const int w = e.c.io.EntradasAnaloxicas[1 + 2 * k] * 256 + e.c.io.EntradasAnaloxicas[2 + 2 * k];
                QCOMPARE(w, words[i]);
                QVERIFY2(w >= before, qPrintable(QStringLiteral("%1 %").arg(levels[i])));
            }
            before = words[i];
        }
    }

    // FC1 after a flow change between connections: tank 3 filled to 0.3 at k = 3 and drained
    // at k = 4 stops at 0, and FC1 lights there, so a "drain until FC1" program ends.
    void lowLevelSwitchAfterAFlowChange()
    {
        Estacion e(drvS7_300, true, 3);
        e.niveis(10, 0, 0);
        e.tick(V3);
        QVERIFY(cerca(e.h()[2], 0.3));
        QCOMPARE(e.sinal(Tfrm_mezclado::sNivelbajo), 0);
        e.w->MnuDesconectarClick();
        e.w->Cmb_Caudal->setCurrentIndex(3);
        e.w->MnuConectarClick();
        for (int n = 0; n < 2; ++n) {
            e.tick(V5);
            QVERIFY(cerca(e.h()[2], 0));
            QCOMPARE(e.sinal(Tfrm_mezclado::sNivelbajo), 1);
            QVERIFY(e.w->L1->ledValue());
            QCOMPARE(int(e.c.io.EntradasDixitais[1]) & 4, 4);
        }
    }

    void temperatureWord()
    {
        Estacion e(drvS7_300, false);
        e.w->SpinIWH->setValue(10000);
        e.w->SpinQWH->setValue(100);
        e.w->MnuConectarClick();
        e.tick(0, 100); // empty tank, P 100: 10 degrees after the first tick
        QCOMPARE(e.c.io.EntradasAnaloxicas[5] * 256 + e.c.io.EntradasAnaloxicas[6], 1000);
    }

    // B1 and B2 share one release: both pulses end at the first expiry.
    void b1AndB2EndTogether()
    {
        TestClock clock;
        Estacion e(drvS7_300, false);
        e.w->Btn_Adiante->click();
        QCOMPARE(e.sinal(Tfrm_mezclado::sMarcha), 1);
        clock.advance(300);
        e.w->Btn_Emergencia->click();
        QCOMPARE(e.sinal(Tfrm_mezclado::sParo), 0);
        clock.advance(190);
        QCOMPARE(e.sinal(Tfrm_mezclado::sMarcha), 1);
        clock.advance(10);
        QCOMPARE(e.sinal(Tfrm_mezclado::sMarcha), 0);
        QCOMPARE(e.sinal(Tfrm_mezclado::sParo), 1);
        QVERIFY(!e.w->TimerPulsadores->isActive());
        QCOMPARE(e.w->TimerPulsadores->objectName(), QStringLiteral("Pulsadores"));
    }

    // B3..B7 in push-button mode: each its own 500 ms release, not restarted by a second click.
    void ownReleases_data()
    {
        QTest::addColumn<int>("b");
        for (int b = 0; b < 5; ++b)
            QTest::addRow("B%d", b + 3) << b;
    }
    void ownReleases()
    {
        QFETCH(int, b);
        TestClock clock;
        Estacion e(drvS7_300, false);
        const int s = Tfrm_mezclado::sB3 + b;
        e.w->SPB[b]->click();
        QCOMPARE(e.sinal(s), 1);
        clock.advance(200);
        e.w->SPB[(b + 1) % 5]->click(); // another button's pulse starts later
        e.w->SPB[b]->click();           // a second click does not restart this one
        clock.advance(300);
        QCOMPARE(e.sinal(s), 0);
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3 + (b + 1) % 5), 1);
        QVERIFY(!e.w->botonPropio(b).timer->isActive());
        QCOMPARE(e.w->botonPropio(b).timer->objectName(), QStringLiteral("TimerB%1").arg(b + 3));
        clock.advance(200);
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3 + (b + 1) % 5), 0);
    }

    // Switch mode: a latched button stays 1 until clicked again; pressing another latched one
    // releases it but leaves its signal; clearing the switch mode puts it to 0.
    void latchingGroup()
    {
        TestClock clock;
        Estacion e(drvS7_300, false);
        e.w->CHK[0]->click();
        e.w->CHK[1]->click();
        e.w->SPB[0]->click();
        clock.advance(2000);
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3), 1);
        QVERIFY(e.w->SPB[0]->isDown());
        e.w->SPB[1]->click();
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3 + 1), 1);
        QVERIFY(!e.w->SPB[0]->isDown());
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3), 1); // released, its signal kept
        e.w->SPB[1]->click();
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3 + 1), 0);
        e.w->CHK[0]->click();
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3), 0);
        // Back in push-button mode.
        e.w->SPB[0]->click();
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3), 1);
        clock.advance(500);
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3), 0);
    }

    // A signal latched when the window closed: the next opening has the buttons in push-button
    // mode, so it starts released, as its button shows.
    void latchedSignalReleasedAtTheNextOpening()
    {
        {
            Estacion e(drvS7_300, false);
            e.w->CHK[2]->click();
            e.w->SPB[2]->click();
            QCOMPARE(e.sinal(Tfrm_mezclado::sB3 + 2), 1);
        }
        Estacion e(drvS7_300, true);
        QCOMPARE(e.sinal(Tfrm_mezclado::sB3 + 2), 0);
        QVERIFY(!e.w->SPB[2]->isDown() && !e.w->CHK[2]->isChecked());
        e.tick(0);
        QCOMPARE(int(e.c.io.EntradasDixitais[1]), 2 | 4);
        QCOMPARE(e.h(), (QVector<double>{0, 0, 0})); // the levels start at 0 with each window
    }

    void settingsRoundTrip()
    {
        {
            Estacion e(drvS7_300, false, 7);
            e.w->SpinQW->setValue(12);
            e.w->SpinIWH->setValue(27648);
            e.w->MnuConectarClick();
            QVERIFY(e.w->conectado());
        }
        Estacion e(drvS7_300, false, 1);
        e.w->FormShow();
        QCOMPARE(e.w->Cmb_Caudal->currentIndex(), 6);
        QCOMPARE(e.w->Cmb_Caudal->currentText(), QStringLiteral("     7"));
        QCOMPARE(e.w->SpinQW->value(), 12);
        QCOMPARE(e.w->SpinIWH->value(), 27648);
        QCOMPARE(e.w->Cmb_S(8)->currentIndex(), 7);
        QCOMPARE(e.w->k(), 7);
    }
};

QBOX_TEST(tst_mezclado)
#include "tst_mezclado.moc"
