// What the plant frame offers the plants beyond the cart, on a small test plant that uses
// each piece: read signals bound to one output byte, address spins with their own ranges and
// captions, a setting that stays changeable while connected, push buttons with release
// timers of their own that latch in a group, a one-hot selector, combos of fourteen layout
// items, an inner plant panel, a menu item of its own, a window it feeds, Escape.
#include "modelstest.h"

#include "widgets/leds.h"
#include "widgets/panels.h"
#include "widgets/selector.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

using namespace modelstest;

namespace {
enum { sMarcha = 1, sParo, sB3, sB4, sB5, sM1, sM2, sM3 };

PlantDefinition definicionLista()
{
    PlantDefinition d;
    d.contexto = "Tfrm_lista";
    d.caption = "Lista";
    d.seccion = QStringLiteral("Lista");
    // Eight lamps on the first output byte, three on the second, as the traffic lights have.
    static const char *const nomesE[11] = {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11"};
    for (int i = 0; i < 11; ++i)
        d.lidas.append({nomesE[i], nullptr, i < 8 ? 1 : 2});
    d.producidas = {{"Marcha"}, {"Paro"}, {"B3"}, {"B4"}, {"B5"}, {"M1"}, {"M2"}, {"M3"}};
    using T = PlantDefinition::Tipo;
    d.grupos = {{T::lidas, 1, 8}, {T::lidas, 9, 11}, {T::producidas, 1, 8}};
    d.remarcados = {{T::lidas, 1, 11}};
    d.itemsProducidas = 14;
    d.bytesSaidas = d.NumSaidas = 2;
    d.bytesEntradas = d.NumEntradas = 2;
    d.palabrasEntrada = 1;
    d.palabrasSaida = 1;
    d.rangoIB = {0, 65535, 0};
    d.rangoQB = {0, 1024, 0};
    d.rangoIW = {0, 100, 2}; // the analog word clear of the two input bytes
    d.rangoQW = {0, 65535, 80};
    d.tituloIB = "Byte de entradas digitales";
    d.tituloIW = "Entradas analógicas   IW";
    return d;
}

class Tfrm_lista : public PlantWindow {
public:
    explicit Tfrm_lista(ImaxeES &io, QWidget *owner = nullptr, const PlantDefinition &d = definicion_())
        : PlantWindow(owner, io, d, estadoModulo())
    {
        construeConfiguracion();
        pulsador(Panel_Mando, "Btn_Adiante", QStringLiteral(":/pictures/common/pulsador_verde.svg"),
                 QRect(10, 30, 40, 40), sMarcha);
        pulsador(Panel_Mando, "Btn_Emergencia", QStringLiteral(":/pictures/common/pulsador_vermello.svg"),
                 QRect(10, 80, 40, 40), sParo, 1);
        for (int b = 0; b < 3; ++b) {
            auto *boton = new QToolButton(Panel_Mando);
            boton->setObjectName(QStringLiteral("SPB%1").arg(b + 1));
            lamps[b] = false;
            botonPropio(boton, sB3 + b, b == 0 ? "TimerB3" : b == 1 ? "TimerB4" : "TimerB5", 1,
                        [this, b](bool on) { lamps[b] = on; });
        }
        selector(Panel_Mando, QRect(130, 30, 158, 153), {sM1, sM2, sM3},
                 {QStringLiteral("M1=20"), QStringLiteral("M2=80"), QStringLiteral("M3=140")});

        RG_Alto = new TRadioGroup(Panel_Configuracion);
        RG_Alto->setObjectName(QStringLiteral("RG_Alto"));
        RG_Alto->setItems({QStringLiteral("NO"), QStringLiteral("NC")});
        rexistraClave(QStringLiteral("Alto"), RG_Alto, false); // changeable while connected
        Cmb_Caudal = new QComboBox(Panel_Configuracion);
        Cmb_Caudal->setObjectName(QStringLiteral("Cmb_Caudal"));
        Cmb_Caudal->addItems({QStringLiteral("1"), QStringLiteral("2")});
        rexistraClave(QStringLiteral("Caudal"), Cmb_Caudal);

        // The live plant lies over the layout's one, in a panel of its own.
        Panel_Maqueta1 = panel(cliente(), "Panel_Maqueta1", Panel_Maqueta->geometry());
        Panel_Maqueta1->setEnabled(false);
        ponPanelConectado(Panel_Maqueta1);
        MnuGrafica = engadeMenu("MnuGrafica", "&Gráfica");
        retranslateUi();
    }
    static EstadoMaqueta &estadoModulo()
    {
        static EstadoMaqueta e(definicion_());
        return e;
    }
    static const PlantDefinition &definicion_()
    {
        static const PlantDefinition d = definicionLista();
        return d;
    }
    using PlantWindow::fiestraIrma;
    TRadioGroup *RG_Alto = nullptr;
    QComboBox *Cmb_Caudal = nullptr;
    TBGRAPanel *Panel_Maqueta1 = nullptr;
    QAction *MnuGrafica = nullptr;
    bool lamps[3] = {};
};

// The traffic lights' assignment: lamp i on item i - 1 (items 8..10 for the second byte).
void bitsSemaforo(PlantWindow &w)
{
    w.PonMarcaPLC(); // sixteen items, as the window shows them
    for (int i = 1; i <= 11; ++i)
        w.Cmb_E(i)->setCurrentIndex(i - 1);
    for (int i = 1; i <= w.definicion().producidas.size(); ++i)
        w.Cmb_S(i)->setCurrentIndex(i - 1);
}

QStringList textos(const QWidget &w)
{
    QStringList out;
    for (const QLabel *l : w.findChildren<QLabel *>())
        out << l->text();
    return out;
}
} // namespace

class tst_plantframe : public QObject {
    Q_OBJECT
    std::unique_ptr<Contorno> contorno;

private Q_SLOTS:
    void init()
    {
        contorno = std::make_unique<Contorno>();
        Tfrm_lista::estadoModulo().reinicia();
    }
    void cleanup() { contorno.reset(); }

    // A read signal bound to one byte is masked against that byte alone, its items counted
    // from the byte's first bit; an item of the other byte never switches it.
    void signalsBoundToAByte_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<QString>("lit"); // signals on, as a string of 11 digits
        QTest::newRow("0x05 / 0x04") << int(drvS7_1200) << 0x05 << 0x04 << "10100000001";
        QTest::newRow("first byte full") << int(drvS7_1200) << 0xff << 0x00 << "11111111000";
        QTest::newRow("second byte full") << int(drvS7_1200) << 0x00 << 0xff << "00000000111";
        QTest::newRow("Codesys, QB 4") << int(drvCodesys) << 0x81 << 0x02 << "10000001010";
    }
    void signalsBoundToAByte()
    {
        QFETCH(int, driver);
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        QFETCH(QString, lit);
        Conexion c{uint8_t(driver)};
        Tfrm_lista w(c.io);
        bitsSemaforo(w);
        if (driver == drvCodesys) {
            w.SpinQB->setValue(4);
            c.io.SaidasCodesys[5] = uint8_t(byte1); // PLC byte 4 at 4 xor 1
            c.io.SaidasCodesys[4] = uint8_t(byte2);
        } else {
            c.io.SaidasDixitais[1] = uint8_t(byte1);
            c.io.SaidasDixitais[2] = uint8_t(byte2);
        }
        w.TimerDatosTimer();
        QString seen;
        for (int i = 1; i <= 11; ++i)
            seen += w.estado().SinalE[i] ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(seen, lit);
    }

    // Items of the wrong byte: lamp 9 on an item of the first byte, lamp 1 on an item of the
    // second, a lamp without an item.
    void itemsOfTheOtherByte_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("item");
        QTest::newRow("lamp 9 on item 0") << 9 << 0;
        QTest::newRow("lamp 9 on item 7") << 9 << 7;
        QTest::newRow("lamp 1 on item 8") << 1 << 8;
        QTest::newRow("lamp 1 on item 15") << 1 << 15;
        QTest::newRow("no item") << 1 << -1;
    }
    void itemsOfTheOtherByte()
    {
        QFETCH(int, signal);
        QFETCH(int, item);
        Conexion c;
        Tfrm_lista w(c.io);
        w.PonMarcaPLC();
        w.Cmb_E(signal)->setCurrentIndex(item);
        c.io.SaidasDixitais[1] = 0xff;
        c.io.SaidasDixitais[2] = 0xff;
        w.TimerDatosTimer();
        QCOMPARE(w.estado().SinalE[signal], 0);
    }

    // Each address spin has the range its window gives, and the analog blocks carry the
    // window's captions with "Dir:", "L:" and "H:".
    void addressSpinsAndCaptions()
    {
        ImaxeES io;
        Tfrm_lista w(io);
        QCOMPARE(w.SpinIB->maximum(), 65535);
        QCOMPARE(w.SpinQB->maximum(), 1024);
        QCOMPARE(w.SpinIW->maximum(), 100);
        QCOMPARE(w.SpinQW->maximum(), 65535);
        QCOMPARE(w.SpinQW->value(), 80);
        QCOMPARE(w.SpinIWH->minimum(), 1);
        const QStringList t = textos(w);
        for (const char *s : {"Byte de entradas digitales", "Byte de salidas", "Entradas analógicas   IW",
                              "Salida analógica     QW", "Dir:", "L:", "H:"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
    }

    // A setting may stay changeable while connected; it is stored like the others.
    void settingChangeableWhileConnected()
    {
        Conexion c;
        Tfrm_lista w(c.io);
        bitsSemaforo(w);
        w.RG_Alto->setItemIndex(1);
        w.MnuConectarClick();
        QVERIFY(caixas().isEmpty());
        QVERIFY(w.RG_Alto->isEnabled());
        QVERIFY(!w.Cmb_Caudal->isEnabled());
        QVERIFY(!w.Cmb_E(1)->isEnabled());
        QVERIFY(!w.SpinQW->isEnabled());
        QCOMPARE(FicheiroIni().ReadInteger(QStringLiteral("Lista"), QStringLiteral("Alto"), -1), 1);
        w.MnuDesconectarClick();
        QVERIFY(w.RG_Alto->isEnabled());
        QVERIFY(w.Cmb_Caudal->isEnabled());
        QVERIFY(w.Cmb_E(1)->isEnabled());
    }

    // The keys follow the signal tables; an order naming a key no control answers is found.
    void keysResolve()
    {
        ImaxeES io;
        {
            Tfrm_lista w(io);
            QVERIFY(w.clavesSenControl().isEmpty());
            QStringList keys;
            for (const auto &k : w.claves())
                keys << k.clave;
            QCOMPARE(keys.first(), QStringLiteral("L1"));
            QCOMPARE(keys.mid(11, 3), (QStringList{"Marcha", "Paro", "B3"}));
            QCOMPARE(keys.mid(19, 3), (QStringList{"IB", "QB", "IW"}));
            QCOMPARE(keys.last(), QStringLiteral("Caudal"));
        }
        PlantDefinition d = definicionLista();
        d.ordeClaves = {QStringLiteral("Caudal"), QStringLiteral("Cuadal"), QStringLiteral("L1")};
        Tfrm_lista w(io, nullptr, d);
        const QStringList missing = w.clavesSenControl();
        QVERIFY(missing.contains(QStringLiteral("Cuadal")));
        QVERIFY(missing.contains(QStringLiteral("Alto"))); // declared but left out of the order
        QVERIFY(!missing.contains(QStringLiteral("Caudal")));
    }

    // Push mode: a pulse of 500 ms from the first click, its lamp lit meanwhile.
    void ownButtonPulses()
    {
        TestClock clock;
        ImaxeES io;
        Tfrm_lista w(io);
        w.BotonPropioClick(0);
        QCOMPARE(w.estado().SinalS[sB3], 1);
        QVERIFY(w.lamps[0]);
        clock.advance(300);
        w.BotonPropioClick(0); // does not restart the period
        w.BotonPropioClick(1);
        clock.advance(200);
        QCOMPARE(w.estado().SinalS[sB3], 0);
        QVERIFY(!w.lamps[0]);
        QCOMPARE(w.estado().SinalS[sB4], 1); // its own timer, started 300 ms later
        clock.advance(300);
        QCOMPARE(w.estado().SinalS[sB4], 0);
        QVERIFY(!w.botonPropio(0).timer->isActive());
        QVERIFY(w.botonPropio(0).boton->isEnabled());
    }

    // Switch mode: a click toggles; a latched button pressed down releases the others of its
    // group, which keep their signal until clicked; leaving switch mode clears the signal.
    void ownButtonsLatchInAGroup()
    {
        TestClock clock;
        ImaxeES io;
        Tfrm_lista w(io);
        for (int b = 0; b < 3; ++b)
            w.BotonPropioInterruptor(b, true);
        w.BotonPropioClick(0);
        QVERIFY(w.botonPropio(0).abaixo);
        QCOMPARE(w.estado().SinalS[sB3], 1);
        clock.advance(1000);
        QCOMPARE(w.estado().SinalS[sB3], 1); // no release timer in switch mode
        w.BotonPropioClick(1);
        QVERIFY(w.botonPropio(1).abaixo);
        QVERIFY(!w.botonPropio(0).abaixo);
        QCOMPARE(w.estado().SinalS[sB3], 1); // released, its signal kept
        QVERIFY(w.lamps[0]);
        QCOMPARE(w.estado().SinalS[sB4], 1);
        w.BotonPropioClick(1);
        QCOMPARE(w.estado().SinalS[sB4], 0);
        QVERIFY(!w.lamps[1]);
        w.BotonPropioInterruptor(0, false);
        QCOMPARE(w.estado().SinalS[sB3], 0);
        QVERIFY(!w.lamps[0]);
        w.BotonPropioClick(0); // push mode again
        clock.advance(500);
        QCOMPARE(w.estado().SinalS[sB3], 0);
    }

    // The one-hot selector; a position it does not have changes nothing.
    void oneHotSelector_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("M1") << 0 << "100";
        QTest::newRow("M2") << 1 << "010";
        QTest::newRow("M3") << 2 << "001";
        QTest::newRow("none") << -1 << "777";
    }
    void oneHotSelector()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        ImaxeES io;
        Tfrm_lista w(io);
        for (int s = sM1; s <= sM3; ++s)
            w.estado().SinalS[s] = 7;
        w.Selector->setItemIndex(index);
        w.SelectorChange();
        QString seen;
        for (int s = sM1; s <= sM3; ++s)
            seen += QString::number(w.estado().SinalS[s]);
        QCOMPARE(seen, expected);
    }

    // Combos keep the layout's fourteen items; relabelled ones get the family's sixteen.
    void layoutAndRelabelledItems_data()
    {
        QTest::addColumn<int>("driver");
        QTest::addColumn<QString>("item15");
        QTest::newRow("S7") << int(drvS7_1200) << "1.7";
        QTest::newRow("Omron") << int(drvOmron) << "15";
        QTest::newRow("none") << int(drvNone) << "1.7";
    }
    void layoutAndRelabelledItems()
    {
        QFETCH(int, driver);
        QFETCH(QString, item15);
        ImaxeES io;
        io.DriverPLC = uint8_t(driver);
        Tfrm_lista w(io);
        QCOMPARE(w.Cmb_S(1)->count(), 14);
        QCOMPARE(w.Cmb_S(1)->itemText(13), QStringLiteral("1.5"));
        QCOMPARE(w.Cmb_E(1)->count(), 14 - 6); // eight in the layout
        w.FormShow();
        QCOMPARE(w.Cmb_E(11)->count(), 16);
        QCOMPARE(w.Cmb_E(11)->itemText(15), item15);
        QCOMPARE(w.Cmb_S(1)->count(), 14);
    }

    // The connect enables the inner plant panel, the outer one stays disabled.
    void innerPlantPanel()
    {
        Conexion c;
        Tfrm_lista w(c.io);
        bitsSemaforo(w);
        w.MnuConectarClick();
        QVERIFY(w.Panel_Maqueta1->isEnabled());
        QVERIFY(!w.Panel_Maqueta->isEnabled());
        w.MnuDesconectarClick();
        QVERIFY(!w.Panel_Maqueta1->isEnabled());
        QVERIFY(!w.Panel_Maqueta->isEnabled());
    }

    // A menu item of the window's own stands between "&Desconectar" and "&Salir".
    void menuItemOfItsOwn()
    {
        ImaxeES io;
        Tfrm_lista w(io);
        QCOMPARE(w.menu()->actions(),
                 (QList<QAction *>{w.MnuConectar, w.MnuDesconectar, w.MnuGrafica, w.MnuSalir}));
        QCOMPARE(w.MnuGrafica->text(), QStringLiteral("&Gráfica"));
    }

    // A window the plant feeds is found among its owner's windows by instance name.
    void windowItFeeds()
    {
        ImaxeES io;
        QWidget owner;
        auto *grafica = new QDialog(&owner);
        grafica->setObjectName(QStringLiteral("frm_grafica"));
        Tfrm_lista w(io, &owner);
        QCOMPARE(w.fiestraIrma("frm_grafica"), grafica);
        QCOMPARE(w.fiestraIrma("frm_outra"), nullptr);
        Tfrm_lista alone(io);
        QCOMPARE(alone.fiestraIrma("frm_grafica"), nullptr);
    }

    // Escape leaves a plant window open, connected or not; the exchange goes on.
    void escapeDoesNotClose()
    {
        Conexion c;
        Tfrm_lista w(c.io);
        w.show();
        bitsSemaforo(w);
        w.SpinIW->setValue(2); // the settings read by the showing put it at 0, on the input bytes
        w.MnuConectarClick();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &esc);
        QVERIFY(w.isVisible());
        QVERIFY(c.exchange.isOn());
        QVERIFY(w.TimerDatos->isActive());
        w.MnuDesconectarClick();
        QCoreApplication::sendEvent(&w, &esc);
        QVERIFY(w.isVisible());
    }

    // The close box by its system command: the timers stop and the window closes; another
    // command changes nothing.
    void systemCommands()
    {
        Conexion c;
        Tfrm_lista w(c.io);
        w.show();
        bitsSemaforo(w);
        w.SpinIW->setValue(2); // the settings read by the showing put it at 0, on the input bytes
        w.MnuConectarClick();
        w.WMSysCommand(0xF020); // minimise
        QVERIFY(c.exchange.isOn());
        w.WMSysCommand(FiestraConectada::SC_CLOSE);
        QVERIFY(!w.isVisible());
        QVERIFY(!c.exchange.isOn());
        QVERIFY(!w.TimerDatos->isActive());
    }
};

QBOX_TEST(tst_plantframe)
#include "tst_plantframe.moc"
