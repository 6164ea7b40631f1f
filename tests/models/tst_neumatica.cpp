// The pneumatics bench: the two kinds of valve, the strokes and their limit switches, the
// random start, the relabelling by family and the settings it must not lose.
#include "modelstest.h"
#include "teclado.h"

#include "models/neumatica.h"
#include "widgets/imaxe.h"
#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/selector.h"
#include "widgets/shapes.h"

#include <QLabel>
#include <QTranslator>

using namespace modelstest;
using T = Tfrm_neumatica;

namespace {
// Output bits as bitsDistintos gives them: A+ bit 0, A- bit 1 .. D- bit 7, L1..L4 bits 8..11.
constexpr uint16_t mais(int k) { return uint16_t(1u << (2 * (k - 1))); }
constexpr uint16_t menos(int k) { return uint16_t(1u << (2 * (k - 1) + 1)); }
constexpr int fcMenos(int k) { return T::sFcAm + 2 * (k - 1); }
constexpr int fcMais(int k) { return T::sFcAp + 2 * (k - 1); }
// The rod's place along its stroke.
int pos(const T &w, int k) { return k == 1 || k == 4 ? w.Cilindro[k]->x() : w.Cilindro[k]->y(); }
constexpr int recollido[5] = {0, 13, 276, 276, 507};
constexpr int estendido[5] = {0, 114, 175, 175, 406};

// The start bytes stored in the bench's section.
bool gardaBytes(int ib, int qb)
{
    FicheiroIni ini;
    ini.WriteInteger(QStringLiteral("Neumatica"), QStringLiteral("IB"), ib);
    ini.WriteInteger(QStringLiteral("Neumatica"), QStringLiteral("QB"), qb);
    return ini.garda();
}

// The random start as a fixed sequence of draws, A, B, C, D.
void arranques(QVector<int> r)
{
    auto i = std::make_shared<int>(0);
    T::ponAzar([r, i] { return r.value((*i)++ % r.size()); });
}

// A connected bench on an S7 family, its timers on the test clock; valves as given.
struct Banco {
    TestClock clock;
    ImaxeES io;
    ExchangeOnClock exchange;
    std::unique_ptr<T> w;
    explicit Banco(QVector<int> inicio = {0, 0, 0, 0}, QVector<int> valvulas = {0, 0, 0, 0}, bool connect = true)
    {
        io.DriverPLC = drvS7_1200;
        io.PLCConectado = true;
        io.IPPLC = QStringLiteral("10.0.0.4");
        io.TiempoLecturaEscritura = &exchange;
        arranques(inicio);
        w = std::make_unique<T>(nullptr, io);
        w->FormShow();
        bitsDistintos(*w);
        for (int k = 1; k <= 4; ++k)
            w->RG_V[k]->setItemIndex(valvulas[k - 1]);
        if (connect)
            w->MnuConectarClick();
    }
    int32_t s(int i) const { return w->estado().SinalS[i]; }
    void saidas(uint16_t v)
    {
        io.SaidasDixitais[1] = uint8_t(v & 0xff);
        io.SaidasDixitais[2] = uint8_t(v >> 8);
    }
    // The outputs for one data tick, then none.
    void pulso(uint16_t v)
    {
        saidas(v);
        clock.advance(10);
        saidas(0);
    }
    bool fc(int k, bool mais) const { return s(mais ? fcMais(k) : fcMenos(k)) == 1 && w->L[mais ? 2 * k : 2 * k - 1]->ledValue(); }
};
} // namespace

class tst_neumatica : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        T::estadoModulo().reinicia();
        for (int32_t &s : T::Sentido())
            s = 0;
    }
    void cleanup()
    {
        T::ponAzar({});
        contorno.reset();
    }

    // Every cylinder starts on the grid of its stroke; an end of the grid lights its switch,
    // a place between the ends lights neither.
    void randomStart_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<QVector<int>>("places");
        QTest::addColumn<bool>("retracted");
        QTest::addColumn<bool>("extended");
        QTest::newRow("retracted end") << 0 << QVector<int>{13, 276, 276, 507} << true << false;
        QTest::newRow("between") << 4 << QVector<int>{53, 236, 236, 467} << false << false;
        QTest::newRow("extended end of the grid") << 10 << QVector<int>{113, 176, 176, 407} << false << true;
    }
    void randomStart()
    {
        QFETCH(int, r);
        QFETCH(QVector<int>, places);
        QFETCH(bool, retracted);
        QFETCH(bool, extended);
        Banco b({r}, {0, 0, 0, 0}, false);
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(pos(*b.w, k), places[k - 1]);
            QCOMPARE(b.s(fcMenos(k)), int(retracted));
            QCOMPARE(b.s(fcMais(k)), int(extended));
            QCOMPARE(b.w->L[2 * k - 1]->ledValue(), retracted);
            QCOMPARE(b.w->L[2 * k]->ledValue(), extended);
        }
        // The workpiece rides 138 above C's rod.
        QCOMPARE(b.w->Pieza->y(), places[2] - 138);
    }
    // The draws are independent, in the order A, B, C, D; the billet waits for a connect.
    void drawsInTheOrderABCD()
    {
        Banco mixto({0, 10, 3, 9}, {0, 0, 0, 0}, false);
        QCOMPARE(pos(*mixto.w, 1), 13);
        QCOMPARE(pos(*mixto.w, 2), 176);
        QCOMPARE(pos(*mixto.w, 3), 246);
        QCOMPARE(pos(*mixto.w, 4), 417);
        QVERIFY(!mixto.w->Tocho->isVisible() && !mixto.w->Tocho->isVisibleTo(mixto.w->Panel_Maqueta));
    }

    // Monostable with no command: the spring brings the cylinder back, it stays with FcX- on.
    void monostableRetractsWithoutCommand_data()
    {
        QTest::addColumn<int>("k");
        for (int k = 1; k <= 4; ++k)
            QTest::addRow("V%d", k) << k;
    }
    void monostableRetractsWithoutCommand()
    {
        QFETCH(int, k);
        QVector<int> v{0, 0, 0, 0};
        v[k - 1] = 1;
        Banco b({10}, v);
        b.clock.advance(1200);
        QCOMPARE(pos(*b.w, k), recollido[k]);
        QVERIFY(b.fc(k, false));
        // Held: the minus action runs each tick, and nothing moves.
        b.clock.advance(500);
        QCOMPARE(pos(*b.w, k), recollido[k]);
        QVERIFY(b.fc(k, false));
        // The coil on: it extends and stays while the coil is held.
        b.saidas(mais(k));
        b.clock.advance(1200);
        QCOMPARE(pos(*b.w, k), estendido[k]);
        QVERIFY(b.fc(k, true) && !b.fc(k, false));
        // The minus coil means nothing to a monostable valve: off with the plus coil, it retracts.
        b.saidas(menos(k));
        b.clock.advance(1200);
        QCOMPARE(pos(*b.w, k), recollido[k]);
    }

    // Bistable, P pulsed for one tick: the whole stroke; a later pulse on M brings it back.
    void bistablePulseTravelsTheWholeStroke_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("steps");
        QTest::newRow("A") << 1 << 10;
        QTest::newRow("B") << 2 << 10;
        QTest::newRow("C") << 3 << 10;
        QTest::newRow("D") << 4 << 5;
    }
    void bistablePulseTravelsTheWholeStroke()
    {
        QFETCH(int, k);
        QFETCH(int, steps);
        Banco b;
        b.pulso(mais(k));
        b.clock.advance(100 * (steps - 1));
        QVERIFY(!b.fc(k, true)); // one step short
        b.clock.advance(100);
        QCOMPARE(pos(*b.w, k), estendido[k]);
        QVERIFY(b.fc(k, true));
        QVERIFY(!b.w->Timer[k]->isActive());
        if (k == 3)
            QCOMPARE(b.w->Pieza->y(), 37);
        b.clock.advance(1000);
        QCOMPARE(pos(*b.w, k), estendido[k]);
        b.pulso(menos(k));
        b.clock.advance(100 * steps);
        QCOMPARE(pos(*b.w, k), recollido[k]);
        QVERIFY(b.fc(k, false) && !b.fc(k, true));
        if (k == 3)
            QCOMPARE(b.w->Pieza->y(), 138);
    }

    // Both coils on at once: the cylinder keeps doing what it did, at rest or in motion.
    void bothCoilsKeepTheMotion()
    {
        Banco b;
        b.saidas(mais(1) | menos(1));
        b.clock.advance(500);
        QCOMPARE(pos(*b.w, 1), 13);
        QVERIFY(!b.w->Timer[1]->isActive());
        b.pulso(mais(1));
        b.clock.advance(300);
        QCOMPARE(pos(*b.w, 1), 43);
        b.saidas(mais(1) | menos(1));
        b.clock.advance(800);
        QCOMPARE(pos(*b.w, 1), 114);
        QVERIFY(b.fc(1, true));
    }

    // The switch of the end a rod leaves drops on the data tick that sees the command,
    // before the rod moves; the valve picture shows the coil.
    void leavingAnEndDropsItsSwitchAtOnce_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("r");
        QTest::addColumn<bool>("extend");
        QTest::addColumn<int>("valveLeft");
        QTest::newRow("A out") << 1 << 0 << true << 50;
        QTest::newRow("B back") << 2 << 10 << false << 190;
        QTest::newRow("D out") << 4 << 0 << true << 530;
        QTest::newRow("D back") << 4 << 10 << false << 560;
    }
    void leavingAnEndDropsItsSwitchAtOnce()
    {
        QFETCH(int, k);
        QFETCH(int, r);
        QFETCH(bool, extend);
        QFETCH(int, valveLeft);
        Banco b({r});
        const int antes = pos(*b.w, k);
        QVERIFY(b.fc(k, !extend));
        b.saidas(extend ? mais(k) : menos(k));
        b.w->TimerDatosTimer();
        QCOMPARE(b.s(extend ? fcMenos(k) : fcMais(k)), 0);
        QVERIFY(!b.w->L[extend ? 2 * k - 1 : 2 * k]->ledValue());
        QCOMPARE(pos(*b.w, k), antes);
        QVERIFY(b.w->Timer[k]->isActive());
        QCOMPARE(b.w->Valvula[k]->x(), valveLeft);
        QCOMPARE(T::Sentido()[k - 1], extend ? 1 : -1);
    }

    // The extended ends lie one pixel beyond the grid: A from 113 rests at 114 after a
    // retract and a new extend; D needs five steps from 507 and one from 417.
    void endsOneBeyondTheGrid_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("r");
        QTest::addColumn<QVector<int>>("steps"); // the place after each 100 ms step
        QTest::newRow("D from 507") << 4 << 0 << QVector<int>{487, 467, 447, 427, 406};
        QTest::newRow("D from 417") << 4 << 9 << QVector<int>{406};
        QTest::newRow("A from 13") << 1 << 0 << QVector<int>{23, 33, 43, 53, 63, 73, 83, 93, 103, 114};
        QTest::newRow("B from 186") << 2 << 9 << QVector<int>{175};
    }
    void endsOneBeyondTheGrid()
    {
        QFETCH(int, k);
        QFETCH(int, r);
        QFETCH(QVector<int>, steps);
        Banco b({r});
        b.pulso(mais(k)); // the timer starts at 10 ms: its steps fall at 110, 210 ...
        b.clock.advance(90);
        for (int p : steps) {
            QVERIFY(!b.fc(k, true));
            b.clock.advance(100);
            QCOMPARE(pos(*b.w, k), p);
        }
        QVERIFY(b.fc(k, true));
        QVERIFY(!b.w->Timer[k]->isActive());
    }
    void aFrom113RestsAt114()
    {
        Banco b({10});
        QCOMPARE(pos(*b.w, 1), 113);
        QVERIFY(b.fc(1, true));
        b.pulso(menos(1));
        b.clock.advance(1200);
        QCOMPARE(pos(*b.w, 1), 13);
        b.pulso(mais(1));
        b.clock.advance(1200);
        QCOMPARE(pos(*b.w, 1), 114);
        QVERIFY(b.fc(1, true));
    }

    // "&Desconectar" during a stroke: the rod reaches its end and its lamp lights, while
    // nothing more goes to the PLC.
    void disconnectDuringAStroke()
    {
        Banco b;
        b.pulso(mais(2));
        b.clock.advance(300);
        b.w->MnuDesconectarClick();
        QVERIFY(!b.exchange.isOn() && !b.w->TimerDatos->isActive());
        const uint8_t enviado = b.io.EntradasDixitais[2];
        b.clock.advance(1000);
        QCOMPARE(pos(*b.w, 2), 175);
        QVERIFY(b.fc(2, true));
        QCOMPARE(b.io.EntradasDixitais[2], enviado);
        QVERIFY(b.w->Tocho->isVisibleTo(b.w->Panel_Maqueta)); // the billet stays
    }

    // No air line crosses a caption of the bench, in each language; the letters B and C
    // stay under their barrels.
    void airLinesCrossNoCaption_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("es") << "es";
        QTest::newRow("gl") << "gl";
        QTest::newRow("en") << "en";
    }
    void airLinesCrossNoCaption()
    {
        QFETCH(QString, lang);
        QTranslator catalogo;
        if (lang != QLatin1String("es")) {
            QVERIFY(catalogo.load(QStringLiteral(QBOX_BINARY_DIR "/bin/languages/quarnelbox_models_") + lang
                                  + QStringLiteral(".qm")));
            QVERIFY(QCoreApplication::installTranslator(&catalogo));
        }
        const std::unique_ptr<QTranslator, bool (*)(QTranslator *)> volta(&catalogo, QCoreApplication::removeTranslator);
        Banco b({0, 0, 0, 0}, {0, 0, 0, 0}, false);
        QWidget *m = b.w->Panel_Maqueta;
        const QList<TplLine *> linhas = m->findChildren<TplLine *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(linhas.size(), 26); // the segments of the eight air lines
        QStringList cruces;
        for (QLabel *l : m->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            for (TplLine *t : linhas)
                if (!l->text().isEmpty() && l->geometry().intersects(t->geometry()))
                    cruces << l->text();
        QVERIFY2(cruces.isEmpty(), qPrintable(cruces.join(QLatin1Char(' '))));
        for (const auto &[letra, camisa] : {std::pair{"LetraB", "Image18"}, {"LetraC", "Image19"}}) {
            const QRect l = b.w->control<QLabel>(QLatin1String(letra))->geometry();
            const QRect c = b.w->control<QWidget>(QLatin1String(camisa))->geometry();
            QVERIFY(l.top() > c.bottom());
            QVERIFY(l.left() >= c.left() && l.right() <= c.right());
        }
    }

    // Valve type: "B" shows the double-coil picture at rest with the minus coil's caption,
    // "M" the spring picture (V4 its own) at the minus place without it.
    void valveType_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("minusCaption");
        QTest::newRow("V1 B") << 1 << 0 << 0 << 35 << true;
        QTest::newRow("V1 M") << 1 << 1 << 1 << 20 << false;
        QTest::newRow("V3 M") << 3 << 1 << 1 << 360 << false;
        QTest::newRow("V4 B") << 4 << 0 << 0 << 545 << true;
        QTest::newRow("V4 M") << 4 << 1 << 2 << 560 << false;
    }
    void valveType()
    {
        QFETCH(int, k);
        QFETCH(int, tipo);
        QFETCH(int, picture);
        QFETCH(int, left);
        QFETCH(bool, minusCaption);
        Banco b({0}, {1 - tipo, 1 - tipo, 1 - tipo, 1 - tipo}, false);
        b.w->RG_V[k]->setItemIndex(tipo);
        QCOMPARE(b.w->Valvula[k]->picture(), picture);
        QCOMPARE(b.w->Valvula[k]->pos(), QPoint(left, 516));
        auto *rotulo = b.w->findChild<QLabel *>(QStringLiteral("RotMenos%1").arg(k));
        QVERIFY(rotulo);
        QCOMPARE(rotulo->isVisibleTo(b.w->Panel_Maqueta), minusCaption);
        // Locked while connected, as the other settings.
        b.w->MnuConectarClick();
        QVERIFY(!b.w->RG_V[k]->isEnabled());
        b.w->MnuDesconectarClick();
        QVERIFY(b.w->RG_V[k]->isEnabled());
    }

    // Lamps follow their outputs; the operator devices reach the second input byte.
    void lampsAndOperatorDevices()
    {
        Banco b;
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(b.w->LP[k]->state(), TAdvLed::lsDisabled);
        b.saidas(0x0500); // L1 and L3
        b.clock.advance(10);
        QCOMPARE(b.w->LP[1]->state(), TAdvLed::lsOn);
        QCOMPARE(b.w->LP[2]->state(), TAdvLed::lsOff);
        QCOMPARE(b.w->LP[3]->state(), TAdvLed::lsOn);
        QCOMPARE(b.w->LP[4]->state(), TAdvLed::lsOff);
        // All retracted: FcA- .. FcD- on items 5, 7, 9, 11; the mushroom released on item 2.
        QCOMPARE(b.io.EntradasDixitais[1], uint8_t(0x04 | 0x20 | 0x80));
        QCOMPARE(b.io.EntradasDixitais[2], uint8_t(0x02 | 0x08));
        b.w->Btn_AtrasClick();
        b.w->Selector->setItemIndex(2);
        b.w->SelectorChange();
        b.w->Img_setaClick();
        b.clock.advance(10);
        QCOMPARE(b.io.EntradasDixitais[1], uint8_t(0x02 | 0x10 | 0x20 | 0x80));
        b.clock.advance(500);
        QCOMPARE(b.io.EntradasDixitais[1] & 0x02, 0);
        // The unbound emergency handler pulses the emergency signal to 1.
        b.w->Btn_EmergenciaClick();
        QCOMPARE(b.s(T::sPE), 1);
    }

    // Items by family: the layout's fourteen and twelve, or sixteen relabelled; with Codesys
    // they name the start bytes.
    void relabelling_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<QStringList>("entradas"); // count, first, last of a Cmb_S
        QTest::addColumn<QStringList>("saidas");
        QTest::newRow("S7-1200") << int(drvS7_1200) << QStringList{"14", "0.0", "1.5"} << QStringList{"12", "0.0", "1.3"};
        QTest::newRow("LOGO!") << int(drvLogo) << QStringList{"14", "0.0", "1.5"} << QStringList{"12", "0.0", "1.3"};
        QTest::newRow("none") << int(drvNone) << QStringList{"14", "0.0", "1.5"} << QStringList{"12", "0.0", "1.3"};
        QTest::newRow("Omron") << int(drvOmron) << QStringList{"16", "00", "15"} << QStringList{"16", "00", "15"};
        QTest::newRow("M221") << int(drvSchneiderM221) << QStringList{"16", "00", "15"} << QStringList{"16", "00", "15"};
        QTest::newRow("Schneider") << int(drvSchneider) << QStringList{"16", "0.0", "1.7"} << QStringList{"16", "0.0", "1.7"};
        QTest::newRow("Codesys IB 4 QB 6") << int(drvCodesys) << QStringList{"16", "4.0", "5.7"}
                                           << QStringList{"16", "6.0", "7.7"};
    }
    void relabelling()
    {
        QFETCH(int, familia);
        QFETCH(QStringList, entradas);
        QFETCH(QStringList, saidas);
        QVERIFY(gardaBytes(4, 6));
        ImaxeES io;
        io.DriverPLC = uint8_t(familia);
        T w(nullptr, io);
        w.FormShow();
        for (int i = 1; i <= 13; ++i) {
            QCOMPARE(QString::number(w.Cmb_S(i)->count()), entradas[0]);
            QCOMPARE(w.Cmb_S(i)->itemText(0), entradas[1]);
            QCOMPARE(w.Cmb_S(i)->itemText(w.Cmb_S(i)->count() - 1), entradas[2]);
        }
        for (int i = 1; i <= 12; ++i) {
            QCOMPARE(QString::number(w.Cmb_E(i)->count()), saidas[0]);
            QCOMPARE(w.Cmb_E(i)->itemText(0), saidas[1]);
            QCOMPARE(w.Cmb_E(i)->itemText(w.Cmb_E(i)->count() - 1), saidas[2]);
        }
    }

    // A start byte typed into a spin as the user does, past the spin's range: held at the
    // range's end once the typing ends (Enter, or the focus leaving), and the items of the
    // combos, which name the start byte with Codesys, follow the value held.
    void typedStartByteClamps_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("first"); // first item of Cmb_S1 (IB) or Cmb_E1 (QB)
        QTest::newRow("IB 1100, Enter") << "SpinIB" << "1100" << true << 1024 << "1024.0";
        QTest::newRow("IB 1100, focus leaves") << "SpinIB" << "1100" << false << 1024 << "1024.0";
        QTest::newRow("IB -3") << "SpinIB" << "-3" << true << 0 << "0.0";
        QTest::newRow("QB 2500") << "SpinQB" << "2500" << true << 1024 << "1024.0";
        QTest::newRow("QB 12") << "SpinQB" << "12" << false << 12 << "12.0";
    }
    void typedStartByteClamps()
    {
        QFETCH(QString, spin);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(int, held);
        QFETCH(QString, first);
        QVERIFY(gardaBytes(5, 5));
        ImaxeES io;
        io.DriverPLC = drvCodesys;
        T w(nullptr, io);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.FormShow();
        QSpinBox *s = spin == QLatin1String("SpinIB") ? w.SpinIB : w.SpinQB;
        QCOMPARE(s->maximum(), 1024);
        qboxtest::teclea(s, typed, enter ? nullptr : w.Cmb_S(1));
        QCOMPARE(s->value(), held);
        QCOMPARE(s->text(), QString::number(held));
        QComboBox *c = s == w.SpinIB ? w.Cmb_S(1) : w.Cmb_E(1);
        QCOMPARE(c->itemText(0), first);
    }

    // The 31 keys in their order; with Codesys a change of either start byte relabels and
    // reads back, and the show relabels by the stored bytes, with no stored setting lost.
    void settingsSurviveRelabelling()
    {
        ImaxeES io;
        io.DriverPLC = drvCodesys;
        {
            T w(nullptr, io);
            QStringList orde;
            for (const auto &c : w.claves())
                orde << c.clave;
            QCOMPARE(orde.size(), 31);
            QCOMPARE(orde.first(), QStringLiteral("I0"));
            QCOMPARE(orde.mid(25), (QStringList{"V1", "V2", "V3", "V4", "IB", "QB"}));
            QVERIFY(w.clavesSenControl().isEmpty());
            w.FormShow();
            bitsDistintos(w);
            w.Cmb_E(12)->setCurrentIndex(15);
            w.RG_V[2]->setItemIndex(1);
            w.SpinQB->setValue(6);
            QCOMPARE(w.Cmb_E(1)->itemText(0), QStringLiteral("6.0"));
            w.SpinIB->setValue(2);
            QCOMPARE(w.Cmb_S(13)->itemText(15), QStringLiteral("3.7"));
            // Read back after the relabelling: the choices are kept.
            QCOMPARE(w.Cmb_E(12)->currentIndex(), 15);
            QCOMPARE(w.Cmb_S(13)->currentIndex(), 12);
        } // destroyed: written once more
        T w(nullptr, io);
        w.FormShow();
        QCOMPARE(w.SpinIB->value(), 2);
        QCOMPARE(w.SpinQB->value(), 6);
        QCOMPARE(w.Cmb_S(1)->itemText(0), QStringLiteral("2.0"));
        QCOMPARE(w.Cmb_E(1)->itemText(15), QStringLiteral("7.7"));
        QCOMPARE(w.Cmb_E(12)->currentIndex(), 15);
        QCOMPARE(w.Cmb_S(13)->currentIndex(), 12);
        QCOMPARE(w.RG_V[2]->itemIndex(), 1);
        QCOMPARE(w.RG_V[1]->itemIndex(), 0);
        QCOMPARE(w.Valvula[2]->picture(), 1);
    }

    // Connect: two bytes each way, the billet shown; with Codesys both start bytes must leave
    // room for the second byte in the register images.
    void connect_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("qb");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("S7 anywhere") << int(drvS7_1200) << 300 << 301 << true;
        QTest::newRow("Codesys 18 18") << int(drvCodesys) << 18 << 18 << true;
        QTest::newRow("Codesys IB 19") << int(drvCodesys) << 19 << 0 << false;
        QTest::newRow("Codesys QB 19") << int(drvCodesys) << 0 << 19 << false;
    }
    void connect()
    {
        QFETCH(int, familia);
        QFETCH(int, ib);
        QFETCH(int, qb);
        QFETCH(bool, accepted);
        Banco b({0}, {0, 0, 0, 0}, false);
        b.io.DriverPLC = uint8_t(familia);
        b.w->SpinIB->setValue(ib);
        b.w->SpinQB->setValue(qb);
        bitsDistintos(*b.w);
        b.w->MnuConectarClick();
        QCOMPARE(caixas().isEmpty(), accepted);
        QCOMPARE(b.w->Tocho->isVisibleTo(b.w->Panel_Maqueta), accepted);
        QCOMPARE(b.exchange.isOn(), accepted);
        if (!accepted)
            return;
        QCOMPARE(b.io.NumEntradas, 2);
        QCOMPARE(b.io.NumSaidas, 2);
        QCOMPARE(b.io.DirEntradas, ib);
        QCOMPARE(b.io.DirSaidas, qb);
        QVERIFY(!b.io.UsaAnaloxicas);
        QVERIFY(b.w->windowTitle().endsWith(QStringLiteral(" - Conectado con PLC en 10.0.0.4")));
        // No cylinder timer until a valve acts.
        for (int k = 1; k <= 4; ++k)
            QVERIFY(!b.w->Timer[k]->isActive());
    }

    // A stored valve type the radio group cannot take is an index error, told once per
    // opening (also where the Codesys relabelling reads the settings twice); the group keeps
    // what it had and the keys after it are still read.
    void storedValveTypeOutOfRange_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<QVector<int>>("tipos"); // stored V1..V4
        QTest::addColumn<QStringList>("avisos"); // the lines of the one message, none for no box
        QTest::newRow("V2 = 2") << int(drvS7_1200) << QVector<int>{0, 2, 1, 0}
                                << QStringList{QStringLiteral("V2: Índice de lista fuera de los límites (2)")};
        QTest::newRow("V1 = -2 and V4 = 7, Codesys") << int(drvCodesys) << QVector<int>{-2, 0, 1, 7}
                                                     << QStringList{QStringLiteral("V1: Índice de lista fuera de los límites (-2)"),
                                                                    QStringLiteral("V4: Índice de lista fuera de los límites (7)")};
        QTest::newRow("-1 is no item, not an error") << int(drvS7_1200) << QVector<int>{-1, 1, 0, 1} << QStringList{};
    }
    void storedValveTypeOutOfRange()
    {
        QFETCH(int, familia);
        QFETCH(QVector<int>, tipos);
        QFETCH(QStringList, avisos);
        {
            FicheiroIni ini;
            for (int k = 1; k <= 4; ++k)
                ini.WriteInteger(QStringLiteral("Neumatica"), QStringLiteral("V%1").arg(k), tipos[k - 1]);
            ini.WriteInteger(QStringLiteral("Neumatica"), QStringLiteral("IB"), 5); // read after V1..V4
            QVERIFY(ini.garda());
        }
        ImaxeES io;
        io.DriverPLC = uint8_t(familia);
        T w(nullptr, io);
        w.FormShow();
        QCOMPARE(caixas(), avisos.isEmpty() ? QStringList{} : QStringList{avisos.join(QLatin1Char('\n'))});
        for (int k = 1; k <= 4; ++k) {
            const int t = tipos[k - 1];
            QCOMPARE(w.RG_V[k]->itemIndex(), t >= -1 && t <= 1 ? t : 0); // else the layout's "B"
        }
        QCOMPARE(w.SpinIB->value(), 5);
    }
};

QBOX_TEST(tst_neumatica)
#include "tst_neumatica.moc"
