// The dosing hoppers: the tray's opening place, the sensor bands from any start, the
// conveyor without end stops, jets and lamps, the operator controls, and what a disconnect
// stops and what it leaves.
#include "modelstest.h"

#include "models/dosifica.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"
#include "widgets/selector.h"

#include <QToolButton>

using namespace modelstest;
using D = Tfrm_dosifica;

namespace {
// Output bits as bitsDistintos gives them: E1 on bit 0 .. E8 on bit 7.
constexpr uint8_t Dereita = 0x01, Esquerda = 0x02, T1 = 0x04, L1 = 0x20;

// A connected window on an S7 family, its timers on the test clock.
struct Dosificador {
    TestClock clock;
    Conexion c;
    std::unique_ptr<D> w;
    explicit Dosificador(bool connect = true)
    {
        w = std::make_unique<D>(nullptr, c.io);
        w->FormShow();
        bitsDistintos(*w);
        if (connect)
            w->MnuConectarClick();
    }
    int32_t s(int i) const { return w->estado().SinalS[i]; }
    int x() const { return w->Img_Gaveta->x(); }
    void ponGaveta(int x) { w->Img_Gaveta->move(x, D::topeGaveta); }
    // The sensors S0..S3 as a string of 0 and 1.
    QString sensores() const
    {
        QString out;
        for (int k = 0; k < 4; ++k)
            out += s(D::sS0 + k) ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
};
} // namespace

class tst_dosifica : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        D::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // Every opening puts the tray somewhere between 45 and 560 on the belt, the mushroom
    // released, P1 at rest (also after a window closed during its pulse) and the selector at M1.
    void opensWithTheTrayOnTheBeltAndTheControlsAtRest()
    {
        ImaxeES io;
        int minX = 1000, maxX = -1000;
        for (int n = 0; n < 40; ++n) {
            D::estadoModulo().SinalS[D::sP1] = n % 2;
            D::estadoModulo().SetaPulsada = true;
            D w(nullptr, io);
            w.FormShow();
            QCOMPARE(w.Img_Gaveta->y(), D::topeGaveta);
            minX = std::min(minX, w.Img_Gaveta->x());
            maxX = std::max(maxX, w.Img_Gaveta->x());
            const Sinais &S = w.estado().SinalS;
            QCOMPARE(S[D::sP1], 0);
            QCOMPARE(S[D::sPE], 1);
            QVERIFY(!w.estado().SetaPulsada);
            QCOMPARE(S[D::sM1], 1);
            QCOMPARE(S[D::sM2] + S[D::sM3], 0);
            QCOMPARE(w.Selector->itemIndex(), 0);
            QVERIFY(!w.Timer_MoverCarroDerecha->isActive() && !w.Timer_MoverCarroIzquierda->isActive());
        }
        QVERIFY2(minX >= 45 && maxX <= 560, qPrintable(QStringLiteral("%1..%2").arg(minX).arg(maxX)));
        QVERIFY(maxX > minX); // not one fixed place
    }

    // The input combos: fourteen items in the layout, sixteen once relabelled; the outputs keep eight.
    void combosOfTheLayoutAndRelabelled()
    {
        ImaxeES io;
        io.DriverPLC = drvOmron;
        D w(nullptr, io);
        QCOMPARE(w.Cmb_S(9)->count(), 14);
        QCOMPARE(w.Cmb_S(9)->itemText(13), QStringLiteral("1.5"));
        w.FormShow();
        QCOMPARE(w.Cmb_S(1)->count(), 16);
        QCOMPARE(w.Cmb_S(9)->itemText(15), QStringLiteral("15"));
        QCOMPARE(w.Cmb_E(8)->count(), 8);
        QCOMPARE(w.Cmb_E(8)->itemText(7), QStringLiteral("7"));
    }

    // The keys in the order the settings file has them.
    void keysInTheirOrder()
    {
        ImaxeES io;
        D w(nullptr, io);
        QStringList keys;
        for (const auto &k : w.claves())
            keys << k.clave;
        QCOMPARE(keys, (QStringList{"D", "I", "T1", "T2", "T3", "L1", "L2", "L3", "P1", "PE", "M1", "M2", "M3", "S0",
                                    "S1", "S2", "S3", "IB", "QB"}));
        QVERIFY(w.clavesSenControl().isEmpty());
    }

    // One output byte, two input bytes: S3 on item 8 is bit 0 of the second byte.
    void connectAndTheTwoInputBytes()
    {
        Dosificador d(false);
        QVERIFY(abreEConecta(*d.w, 6, 2));
        QCOMPARE(d.c.io.NumEntradas, 2);
        QCOMPARE(d.c.io.NumSaidas, 1);
        QCOMPARE(d.c.io.DirEntradas, 6);
        QCOMPARE(d.c.io.DirSaidas, 2);
        QVERIFY(!d.c.io.UsaAnaloxicas);
        d.ponGaveta(525);
        d.clock.advance(10);
        QCOMPARE(d.sensores(), QStringLiteral("0001"));
        QCOMPARE(int(d.c.io.EntradasDixitais[2]), 0x01);
        // P1 off, PE on (bit 1), M1 on (bit 2), S0..S2 off.
        QCOMPARE(int(d.c.io.EntradasDixitais[1]), 0x06);
    }

    // The band edges, each sensor with its lamp, at the first data tick from where the tray stands.
    void sensorBands_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("sensors");
        QTest::newRow("-8") << -8 << "0000";
        QTest::newRow("-7") << -7 << "1000";
        QTest::newRow("45, the first opening place") << 45 << "1000";
        QTest::newRow("46") << 46 << "0000";
        QTest::newRow("199") << 199 << "0000";
        QTest::newRow("200") << 200 << "0100";
        QTest::newRow("220") << 220 << "0100";
        QTest::newRow("221") << 221 << "0000";
        QTest::newRow("359") << 359 << "0000";
        QTest::newRow("360") << 360 << "0010";
        QTest::newRow("380") << 380 << "0010";
        QTest::newRow("381") << 381 << "0000";
        QTest::newRow("514") << 514 << "0000";
        QTest::newRow("515") << 515 << "0001";
        QTest::newRow("535") << 535 << "0001";
        QTest::newRow("536") << 536 << "0000";
        QTest::newRow("560, the last opening place") << 560 << "0000";
    }
    void sensorBands()
    {
        QFETCH(int, x);
        QFETCH(QString, sensors);
        Dosificador d;
        d.ponGaveta(x);
        d.w->TimerDatosTimer();
        QCOMPARE(d.sensores(), sensors);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(d.w->L[k]->ledValue(), sensors[k] == QLatin1Char('1'));
    }

    // From every start modulo the step, in both directions, the tray rests at four places or
    // more inside each band it crosses; between bands no sensor is on.
    void everyBandCrossedInFourStepsOrMore_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("right");
        for (int r = 0; r < D::paso; ++r) {
            QTest::addRow("right from %d", -20 + r) << -20 + r << true;
            QTest::addRow("left from %d", 560 + r) << 560 + r << false;
        }
    }
    void everyBandCrossedInFourStepsOrMore()
    {
        QFETCH(int, start);
        QFETCH(bool, right);
        Dosificador d;
        d.ponGaveta(start);
        d.c.io.SaidasDixitais[1] = right ? Dereita : Esquerda;
        int inside[4] = {};
        for (int t = 0; t < 14000; t += 10) {
            d.clock.advance(10);
            if (t % 100 != 0)
                continue;
            const QString s = d.sensores();
            QVERIFY(s.count(QLatin1Char('1')) <= 1);
            for (int k = 0; k < 4; ++k)
                inside[k] += s[k] == QLatin1Char('1');
        }
        QVERIFY(right ? d.x() > 560 : d.x() < -7);
        // S0 starts at -7, so a start left of it crosses it whole; so does a start right of S3.
        for (int k = 0; k < 4; ++k)
            QVERIFY2(inside[k] >= 4, qPrintable(QStringLiteral("S%1: %2").arg(k).arg(inside[k])));
    }

    // No end stops: the tray leaves the belt picture at either end for as long as the order stays.
    void conveyorRunsPastBothEnds_data()
    {
        QTest::addColumn<uint8_t>("orders");
        QTest::addColumn<int>("dx");
        QTest::newRow("right") << Dereita << 5;
        QTest::newRow("left") << Esquerda << -5;
        QTest::newRow("both: the moves cancel out") << uint8_t(Dereita | Esquerda) << 0;
    }
    void conveyorRunsPastBothEnds()
    {
        QFETCH(uint8_t, orders);
        QFETCH(int, dx);
        Dosificador d;
        d.ponGaveta(300);
        d.c.io.SaidasDixitais[1] = orders;
        d.clock.advance(10); // the data tick switches the conveyor on
        d.clock.advance(10000);
        QCOMPARE(d.x(), 300 + 100 * dx);
        const int belt = d.w->Img_Cinta->x(), beltEnd = belt + d.w->Img_Cinta->width();
        if (dx > 0)
            QVERIFY(d.x() > beltEnd);
        if (dx < 0)
            QVERIFY(d.x() + d.w->Img_Gaveta->width() < belt);
        QCOMPARE(d.w->L_D->blink(), (orders & Dereita) != 0);
        QCOMPARE(d.w->L_I->blink(), (orders & Esquerda) != 0);
        // The order gone, the conveyor stops at the next data tick and its arrow goes dark.
        d.c.io.SaidasDixitais[1] = 0;
        d.clock.advance(10);
        const int x = d.x();
        d.clock.advance(1000);
        QCOMPARE(d.x(), x);
        QVERIFY(!d.w->L_D->blink() && !d.w->L_I->blink());
        QCOMPARE(d.w->L_D->state(), TAdvLed::lsOff);
        QCOMPARE(d.w->L_I->state(), TAdvLed::lsOff);
    }

    // Each hopper pours while its output is on; each lamp shows its own output.
    void jetsAndLamps_data()
    {
        QTest::addColumn<int>("k");
        for (int k = 1; k <= 3; ++k)
            QTest::addRow("hopper and lamp %d", k) << k;
    }
    void jetsAndLamps()
    {
        QFETCH(int, k);
        Dosificador d;
        QCOMPARE(d.w->LP[k]->state(), TAdvLed::lsDisabled); // as the layout has it, until the first tick
        d.c.io.SaidasDixitais[1] = uint8_t((T1 << (k - 1)) | (L1 << (k - 1)));
        d.clock.advance(10);
        for (int j = 1; j <= 3; ++j) {
            QCOMPARE(d.w->Img_Material[j]->picture(), j == k ? 0 : -1);
            QCOMPARE(d.w->LP[j]->state(), j == k ? TAdvLed::lsOn : TAdvLed::lsOff);
        }
        d.c.io.SaidasDixitais[1] = 0;
        d.clock.advance(10);
        QCOMPARE(d.w->Img_Material[k]->picture(), -1);
        QCOMPARE(d.w->LP[k]->state(), TAdvLed::lsOff);
    }

    // The disconnect stops the conveyor and its arrow; the jets and lamps keep what they showed.
    void disconnectStopsTheConveyorOnly()
    {
        Dosificador d;
        d.ponGaveta(100);
        d.c.io.SaidasDixitais[1] = uint8_t(Dereita | T1 | (L1 << 1));
        d.clock.advance(500);
        QVERIFY(d.w->Timer_MoverCarroDerecha->isActive());
        QVERIFY(d.w->L_D->blink());
        d.w->MnuDesconectarClick();
        QVERIFY(!d.w->Timer_MoverCarroDerecha->isActive());
        QVERIFY(!d.c.exchange.isOn());
        QVERIFY(!d.w->L_D->blink());
        QCOMPARE(d.w->L_D->state(), TAdvLed::lsOff);
        QCOMPARE(d.w->Img_Material[1]->picture(), 0);
        QCOMPARE(d.w->LP[2]->state(), TAdvLed::lsOn);
        const int x = d.x();
        d.clock.advance(2000);
        QCOMPARE(d.x(), x);
        // Connected again, the order still standing, the tray goes on from there.
        d.w->MnuConectarClick();
        d.clock.advance(1010);
        QCOMPARE(d.x(), x + 10 * D::paso);
    }

    // "&Salir" stops the conveyor too.
    void leaveStopsTheConveyor()
    {
        Dosificador d;
        d.c.io.SaidasDixitais[1] = Esquerda;
        d.clock.advance(10);
        QVERIFY(d.w->Timer_MoverCarroIzquierda->isActive());
        d.w->MnuSalirClick();
        QVERIFY(!d.w->Timer_MoverCarroIzquierda->isActive());
        QVERIFY(!d.w->TimerDatos->isActive());
        QVERIFY(!d.c.exchange.isOn());
    }

    // The selector gives one signal per position.
    void selectorOneHot_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("modes");
        QTest::newRow("M1") << 0 << "100";
        QTest::newRow("M2") << 1 << "010";
        QTest::newRow("M3") << 2 << "001";
    }
    void selectorOneHot()
    {
        QFETCH(int, position);
        QFETCH(QString, modes);
        Dosificador d;
        d.w->Selector->setItemIndex(position);
        d.w->SelectorChange();
        QString got;
        for (int i : {D::sM1, D::sM2, D::sM3})
            got += QString::number(d.s(i));
        QCOMPARE(got, modes);
        d.clock.advance(10);
        QCOMPARE(int(d.c.io.EntradasDixitais[1] >> 2) & 0x7, modes == "100" ? 1 : modes == "010" ? 2 : 4);
    }

    // P1 pulses for the shared 500 ms; the mushroom latches PE open and releases it.
    void pushButtonAndMushroom()
    {
        Dosificador d;
        d.w->Btn_Adiante->click();
        QCOMPARE(d.s(D::sP1), 1);
        d.clock.advance(490);
        QCOMPARE(d.s(D::sP1), 1);
        d.clock.advance(10);
        QCOMPARE(d.s(D::sP1), 0);
        d.w->Img_setaClick();
        QCOMPARE(d.s(D::sPE), 0);
        QVERIFY(d.w->estado().SetaPulsada);
        d.w->Img_setaClick();
        QCOMPARE(d.s(D::sPE), 1);
    }
};

QBOX_TEST(tst_dosifica)
#include "tst_dosifica.moc"
