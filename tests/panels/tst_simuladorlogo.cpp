// The LOGO! panel: counted from 1 (keys, toggle flags, states, indicators L_I<k>, L_Q<j>,
// lamps Salida_<j>), fixed labels, 8 inputs in the first byte and 0 in the second, 4 outputs
// from bits 0-3, the fixed full scale 1000, and settings saved only on connect.
#include "qboxtest.h"

#include <QLabel>
#include <QPushButton>

#include "gauges.h"
#include "knobs.h"
#include "panelproba.h"
#include "simuladorlogo.h"

// Each slot builds its own Tfrm_simuladorlogo on a proba::Imaxe image and drives it through its
// handlers and its data tick, with no PLC link behind it.
class tst_simuladorlogo : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot. It empties the settings file and resets the static family state, so
    // input kinds and toggles set by one slot never reach the next panel.
    void init()
    {
        proba::ini();
        Tfrm_simuladorlogo::estadoFamilia() = EstadoPanel();
    }
    // Drops the message presenter and resets the family state after the last slot, so later test
    // classes in the same process start from defaults.
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladorlogo::estadoFamilia() = EstadoPanel();
    }

    // One row per child: its object name and its expected geometry, checked by layout() through
    // proba::comprobaSitio.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("PanelMaqueta") << "PanelMaqueta" << QRect(24, 16, 632, 711);
        QTest::newRow("ImagePul1") << "ImagePul1" << QRect(120, 31, 20, 70);
        QTest::newRow("ImagePul8") << "ImagePul8" << QRect(344, 31, 20, 70);
        QTest::newRow("Image1") << "Image1" << QRect(120, 180, 258, 315);
        QTest::newRow("L_I1") << "L_I1" << QRect(128, 296, 15, 15);
        QTest::newRow("L_I8") << "L_I8" << QRect(247, 296, 15, 15);
        QTest::newRow("L_Q4") << "L_Q4" << QRect(179, 352, 15, 15);
        QTest::newRow("Salida_1") << "Salida_1" << QRect(164, 512, 25, 25);
        QTest::newRow("Salida_4") << "Salida_4" << QRect(329, 512, 25, 25);
        QTest::newRow("Indicador") << "Indicador" << QRect(145, 554, 217, 154);
        QTest::newRow("Anal1") << "Anal1" << QRect(492, 180, 120, 112);
        QTest::newRow("Anal2") << "Anal2" << QRect(492, 308, 120, 112);
        QTest::newRow("Cmb_Todos") << "Cmb_Todos" << QRect(89, 61, 120, 24);
        QTest::newRow("BtnTodos") << "BtnTodos" << QRect(212, 60, 94, 26);
        QTest::newRow("Cmb_8") << "Cmb_8" << QRect(89, 317, 120, 23);
        QTest::newRow("SpinIW") << "SpinIW" << QRect(235, 594, 71, 23);
        QTest::newRow("SpinQW") << "SpinQW" << QRect(235, 637, 71, 23);
    }
    void layout() { proba::comprobaSitio<Tfrm_simuladorlogo>(); }

    // Fixed texts whatever the settings hold; no digital address spins, no output byte lamps
    // beyond Q4, menu items under this panel's names.
    void fixedLabelsAndNames()
    {
        // The file holds analog addresses only; the panel has no digital address keys.
        proba::ini("[Simuladorlogo]\nIW=30\nQW=40\n");
        proba::Imaxe im;
        Tfrm_simuladorlogo p(nullptr, im.io);
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador LOGO!"));
        // The constructor keeps the form's value; the file is read only by FormShow.
        QCOMPARE(p.SpinIW->value(), 2); // the form's own until opened
        p.FormShow();
        QCOMPARE(p.SpinIW->value(), 30);
        // The LOGO! panel has no byte spins and no analog range spins, so these pointers are null.
        QVERIFY(!p.SpinIB && !p.SpinQB && !p.SpinIWL);
        QCOMPARE(p.BtnTodos->text(), QStringLiteral("I1 - I8"));
        QCOMPARE(p.control<QLabel>(QStringLiteral("LB10"))->text(), QStringLiteral("I1"));
        QCOMPARE(p.control<QLabel>(QStringLiteral("LB17"))->text(), QStringLiteral("I8"));
        QCOMPARE(p.control<QLabel>(QStringLiteral("LB1"))->text(), QStringLiteral("Byte entradas"));
        QCOMPARE(p.control<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Byte de entradas digitales"));
        QCOMPARE(p.control<QLabel>(QStringLiteral("Label40"))->text(), QStringLiteral("AQ1"));
        // Both analog address spins stop at 100.
        QCOMPARE(p.SpinIW->maximum(), 100);
        QCOMPARE(p.SpinQW->maximum(), 100);
        for (const char *n : {"Mnu_Conectar", "Mnu_Desconectar", "Mnu_Salir"})
            QVERIFY2(p.findChild<QAction *>(QLatin1String(n)), n);
        // Only four output lamps exist, counted from 1, and there is no SalidaQ0 row.
        QVERIFY(!p.control<QWidget>(QStringLiteral("Salida_5")));
        QVERIFY(!p.control<QWidget>(QStringLiteral("SalidaQ0_0")));
    }

    // Positions from 1: clicking input k flips Pulsado[k], sets EstadoEntrada[k], lights L_I<k>.
    void inputPacking_data()
    {
        // Input k sets bit k−1 of the first byte: inputs 1 and 8 give 1 + 128 = 129, input 5 gives
        // 16, and all eight give 255.
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<int>("byte1");
        QTest::newRow("inputs 1 and 8") << QList<int>{1, 8} << 129;
        QTest::newRow("input 5") << QList<int>{5} << 16;
        QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << 255;
    }
    void inputPacking()
    {
        QFETCH(QList<int>, on);
        QFETCH(int, byte1);
        proba::Imaxe im;
        // Filled beforehand to show that the tick writes the second input byte as 0.
        im.io.EntradasDixitais[2] = 0x77;
        Tfrm_simuladorlogo p(nullptr, im.io);
        p.FormShow();
        for (int k : on)
            p.ImagePulClick(k);
        p.TimerDatosTimer();
        QCOMPARE(int(im.io.EntradasDixitais[1]), byte1);
        QCOMPARE(int(im.io.EntradasDixitais[2]), 0);
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(p.estado().Pulsado[k], on.contains(k));
            QCOMPARE(p.estado().EstadoEntrada[k], on.contains(k) ? 1 : 0);
            QCOMPARE(p.control<TindLed>(QStringLiteral("L_I%1").arg(k))->ledValue(), on.contains(k));
        }
        // Counting starts at 1, so slot 0 of Pulsado is never touched.
        QVERIFY(!p.estado().Pulsado[0]);
    }

    void outputLamps_data()
    {
        // Only bits 0-3 drive Q1..Q4: 240 (0xF0) sets only bits 4-7 and lights nothing, and 0x09
        // sets bits 0 and 3, lighting Q1 and Q4.
        QTest::addColumn<int>("byte1");
        QTest::addColumn<QList<int>>("lit"); // Q1 .. Q4
        QTest::newRow("240") << 240 << QList<int>{};
        QTest::newRow("15") << 15 << QList<int>{1, 2, 3, 4};
        QTest::newRow("0x09") << 0x09 << QList<int>{1, 4};
    }
    void outputLamps()
    {
        QFETCH(int, byte1);
        QFETCH(QList<int>, lit);
        proba::Imaxe im;
        im.io.SaidasDixitais[1] = uint8_t(byte1);
        // All bits set, to show the panel never reads the second output byte.
        im.io.SaidasDixitais[2] = 0xff; // not shown
        Tfrm_simuladorlogo p(nullptr, im.io);
        // The output side of the tick needs no FormShow.
        p.TimerDatosTimer();
        for (int j = 1; j <= 4; ++j) {
            QCOMPARE(p.control<TindLed>(QStringLiteral("L_Q%1").arg(j))->ledValue(), lit.contains(j));
            QCOMPARE(int(p.control<TAdvLed>(QStringLiteral("Salida_%1").arg(j))->state()),
                     int(lit.contains(j) ? TAdvLed::lsOn : TAdvLed::lsOff));
            QCOMPARE(p.estado().SalidaPLC[j] != 0, lit.contains(j));
        }
    }

    // Full scale 1000: 5 V is 500 (1, 244), 10 V is 1000 (3, 232); the word 500 is 5 V.
    void analog_data()
    {
        // Knob volts map to words at 100 per volt, high byte first. 5 V gives 500 (0x01F4), 2.5 V
        // gives 250 (0x00FA) and 10 V gives 1000 (0x03E8). The output word is shown as word / 100
        // volts with no clamp, so 1500 reads 15 V.
        QTest::addColumn<double>("anal1");
        QTest::addColumn<double>("anal2");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("word");
        QTest::addColumn<double>("volts");
        QTest::newRow("5 V, word 500") << 5.0 << 0.0 << QByteArray("\x01\xf4\x00\x00", 4) << 500 << 5.0;
        QTest::newRow("10 V, word 1000") << 10.0 << 2.5 << QByteArray("\x03\xe8\x00\xfa", 4) << 1000 << 10.0;
        QTest::newRow("word past the scale") << 0.0 << 10.0 << QByteArray("\x00\x00\x03\xe8", 4) << 1500 << 15.0;
    }
    void analog()
    {
        QFETCH(double, anal1);
        QFETCH(double, anal2);
        QFETCH(QByteArray, written);
        QFETCH(int, word);
        QFETCH(double, volts);
        proba::Imaxe im;
        // The analog output word sits high byte first in SaidasAnaloxicas[1..2].
        im.io.SaidasAnaloxicas[1] = uint8_t(word >> 8);
        im.io.SaidasAnaloxicas[2] = uint8_t(word);
        Tfrm_simuladorlogo p(nullptr, im.io);
        p.Anal1->setPosition(anal1);
        p.Anal2->setPosition(anal2);
        p.TimerDatosTimer();
        QByteArray got;
        // The two knob words fill EntradasAnaloxicas[1..4], Anal1's word first.
        for (int i = 1; i <= 4; ++i)
            got += char(im.io.EntradasAnaloxicas[i]);
        QCOMPARE(got, written);
        QCOMPARE(p.Indicador(0)->position(), volts);
    }

    // Connect writes "Simuladorlogo" (kind of input k under "I" + k, then "QW", "IW") and the
    // fixed digital addresses 0; closing writes nothing, so a change made without connecting
    // is lost.
    void settingsOnlyOnConnect()
    {
        QString path = proba::ini("[Simuladorlogo]\nI1=2\nI8=1\nIW=4\nQW=6\n");
        proba::Imaxe im;
        {
            Tfrm_simuladorlogo p(nullptr, im.io);
            p.FormShow();
            QCOMPARE(p.estado().TipoEntrada[1], 2);
            QCOMPARE(p.estado().TipoEntrada[8], 1);
            // Kind 2 is normally closed, so input 1 reads 1 while nothing is pressed.
            QCOMPARE(p.estado().EstadoEntrada[1], 1); // NC at rest
            // Changes input 1's kind and the QW spin without connecting; neither change may reach
            // the file.
            proba::escolle(p, 1, 0);
            p.SpinQW->setValue(9);
        }
        // The file is byte for byte as written, so neither the changes nor the panel's closing
        // wrote anything.
        QCOMPARE(proba::le(path), QByteArray("[Simuladorlogo]\nI1=2\nI8=1\nIW=4\nQW=6\n"));

        Tfrm_simuladorlogo p(nullptr, im.io);
        p.FormShow();
        // A fresh panel reloads input 1's kind 2 from the file.
        QCOMPARE(p.Cmb(1)->currentIndex(), 2); // the old kind is back
        QCOMPARE(p.estado().TipoEntrada[1], 2);
        // Sets input 2 to kind 1, which the saved file must show as I2=1.
        proba::escolle(p, 2, 1);
        path = proba::ini(); // an empty file: the connect writes every key, in the panel's order
        // Non-zero beforehand, to prove that connecting sets the fixed digital addresses to 0.
        im.io.DirEntradas = 7;
        im.io.DirSaidas = 7;
        p.Mnu_ConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QCOMPARE(im.io.DirEntradas, 0);
        QCOMPARE(im.io.DirSaidas, 0);
        QCOMPARE(im.io.DirEntradasAna, 4);
        QCOMPARE(im.io.DirSaidasAna, 6);
        // Connecting sets these counts as well, unlike the M221 panel, which leaves them as they
        // were.
        QCOMPARE(im.io.NumEntradas, 2);
        QCOMPARE(im.io.NumSaidas, 2);
        QCOMPARE(im.io.NumEntradasAna, 4);
        QVERIFY(im.io.UsaAnaloxicas);
        QVERIFY(im.timer.isOn());
        // The address shown comes from the image's io.
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador LOGO! - Conectado con PLC en 192.168.0.10"));
        // While connected, the address spin, the kind combos and the all-inputs button are locked.
        QVERIFY(!p.SpinIW->isEnabled() && !p.Cmb(8)->isEnabled() && !p.BtnTodos->isEnabled());
        // Line endings are normalised before comparing. The writer puts every input kind I1..I8
        // first, then QW before IW.
        QCOMPARE(proba::le(path).replace("\r\n", "\n"),
                 QByteArray("[Simuladorlogo]\nI1=2\nI2=1\nI3=0\nI4=0\nI5=0\nI6=0\nI7=0\nI8=1\nQW=6\nIW=4\n"));
        // Disconnecting restores the plain title and unlocks the controls.
        p.Mnu_DesconectarClick();
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador LOGO!"));
        QVERIFY(p.SpinIW->isEnabled() && p.Cmb(8)->isEnabled());
    }
};

// Registers the class with the project's test runner.
QBOX_TEST(tst_simuladorlogo)
#include "tst_simuladorlogo.moc"
