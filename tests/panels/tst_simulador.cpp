// The S7-1200/1500 panel: its layout and names, labels in I/Q/IW/QW notation following the
// spins, the packing of its 14 inputs and 10 outputs, the fixed full scale, its settings
// and the AQ0 indicator.
#include "qboxtest.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTranslator>
#include <QPushButton>

#include "gauges.h"
#include "imaxetest.h"
#include "knobs.h"
#include "panelproba.h"
#include "panels.h"
#include "simulador.h"

namespace {
// The family state is one object reached by reference through estadoFamilia(), so it outlives
// every panel; assigning a default EstadoPanel puts it back at rest so one test's clicks and kinds
// do not reach the next.
void resetFamily() { Tfrm_simulador::estadoFamilia() = EstadoPanel(); }

using proba::text;
} // namespace

// Qt Test runs these private slots in order of declaration; each slot named x_data fills the rows
// that the slot x reads with QFETCH, and init runs before every test function.
class tst_simulador : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts from fresh settings; a row that stores nothing, as in settings below,
        // reads back zeros.
        proba::ini();
        // The family state is shared, so it is reset here as well as in cleanupTestCase.
        resetFamily();
    }
    void cleanupTestCase()
    {
        // The message presenter is dropped and the family state reset once the last test has run,
        // so neither lasts past this test case.
        Mensaxes::ponPresentador(nullptr);
        resetFamily();
    }

    // Every control where the layout puts it, under its own name (relative to its panel).
    void layout_data()
    {
        // Places are relative to each control's own panel, not to the window.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("PanelMaqueta") << "PanelMaqueta" << QRect(24, 17, 632, 711);
        QTest::newRow("PanelConfiguracion") << "PanelConfiguracion" << QRect(672, 17, 330, 711);
        QTest::newRow("ImagePul1") << "ImagePul1" << QRect(72, 31, 20, 70);
        QTest::newRow("ImagePul6") << "ImagePul6" << QRect(233, 31, 20, 70);
        QTest::newRow("ImagePul14") << "ImagePul14" << QRect(488, 31, 20, 70);
        QTest::newRow("Image1") << "Image1" << QRect(120, 180, 347, 315);
        QTest::newRow("I0") << "I0" << QRect(306, 293, 8, 8);
        QTest::newRow("I7") << "I7" << QRect(375, 293, 8, 8);
        QTest::newRow("I13") << "I13" << QRect(441, 293, 8, 8);
        QTest::newRow("Q0") << "Q0" << QRect(306, 375, 8, 8);
        QTest::newRow("Q9") << "Q9" << QRect(402, 375, 8, 8);
        QTest::newRow("AQ0") << "AQ0" << QRect(242, 375, 8, 8);
        QTest::newRow("SalidaQ0_0") << "SalidaQ0_0" << QRect(245, 588, 25, 25);
        // SalidaQ0_0 is at left 245 and SalidaQ0_9 at left 470: 225 / 9 = 25, the width of one
        // lamp, so the ten lamps stand side by side.
        QTest::newRow("SalidaQ0_9") << "SalidaQ0_9" << QRect(470, 588, 25, 25);
        QTest::newRow("Anal1") << "Anal1" << QRect(492, 180, 120, 112);
        QTest::newRow("Anal2") << "Anal2" << QRect(492, 308, 120, 112);
        QTest::newRow("Indicador") << "Indicador" << QRect(10, 543, 217, 154);
        QTest::newRow("SpinIB") << "SpinIB" << QRect(235, 27, 71, 23);
        QTest::newRow("Cmb_Todos") << "Cmb_Todos" << QRect(89, 61, 120, 24);
        QTest::newRow("BtnTodos") << "BtnTodos" << QRect(212, 60, 94, 26);
        QTest::newRow("Cmb_1") << "Cmb_1" << QRect(89, 93, 120, 24);
        // Cmb_1 is at top 93 and Cmb_14 at top 509, so the fourteen kind combos sit 416 / 13 = 32
        // pixels apart.
        QTest::newRow("Cmb_14") << "Cmb_14" << QRect(89, 509, 120, 24);
        QTest::newRow("SpinQB") << "SpinQB" << QRect(235, 560, 71, 23);
        QTest::newRow("SpinIW") << "SpinIW" << QRect(235, 612, 71, 23);
        QTest::newRow("SpinQW") << "SpinQW" << QRect(235, 655, 71, 23);
    }
    // The rows above are checked through proba::comprobaSitio for this panel class.
    void layout() { proba::comprobaSitio<Tfrm_simulador>(); }

    // The captions where the layout puts them; a left of -1 is free.
    void labelPlaces_data()
    {
        // A -1 in either column skips that comparison, as labelPlaces only checks values of zero
        // or more; LB10 and LB23 are checked only for their left edge.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("LB1") << "LB1" << 184 << 7;
        QTest::newRow("LB2") << "LB2" << 408 << 7;
        QTest::newRow("LB3") << "LB3" << 329 << 635;
        QTest::newRow("LB4") << "LB4" << 453 << 635;
        QTest::newRow("Label40") << "Label40" << 48 << 519;
        QTest::newRow("Label41") << "Label41" << -1 << 160;
        QTest::newRow("Label42") << "Label42" << -1 << 423;
        QTest::newRow("Label1") << "Label1" << 16 << 31;
        QTest::newRow("Label2") << "Label2" << 34 << 563;
        QTest::newRow("Label3") << "Label3" << 34 << 616;
        QTest::newRow("Label4") << "Label4" << 34 << 659;
        QTest::newRow("LB10") << "LB10" << 34 << -1;
        QTest::newRow("LB23") << "LB23" << 34 << -1;
    }
    void labelPlaces()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, top);
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        // control may return null when no child has that name or it is not a QLabel; QVERIFY2
        // stops the row before it is dereferenced and names the missing label.
        QLabel *l = p.control<QLabel>(name);
        QVERIFY2(l, qPrintable(name));
        if (left >= 0)
            QCOMPARE(l->x(), left);
        if (top >= 0)
            QCOMPARE(l->y(), top);
    }

    void namedControls()
    {
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        QStringList names{"LB1", "LB2", "LB3", "LB4", "Label40", "Label41", "Label42", "Image2", "MnuPrincipal"};
        // k runs over the fourteen inputs: k = 1 adds ImagePul1, Cmb_1, LB10 and I0, and k = 14
        // adds ImagePul14, Cmb_14, LB23 and I13.
        for (int k = 1; k <= 14; ++k)
            names << QStringLiteral("ImagePul%1").arg(k) << QStringLiteral("Cmb_%1").arg(k)
                  << QStringLiteral("LB%1").arg(9 + k) << QStringLiteral("I%1").arg(k - 1);
        for (int j = 0; j < 10; ++j)
            names << QStringLiteral("Q%1").arg(j) << QStringLiteral("SalidaQ0_%1").arg(j);
        for (const QString &n : names)
            QVERIFY2(p.control<QWidget>(n), qPrintable(n));
        // The two absent names just past each range pin the counts at exactly 14 inputs and 10
        // outputs.
        QVERIFY(!p.control<QWidget>(QStringLiteral("ImagePul15")));
        QVERIFY(!p.control<QWidget>(QStringLiteral("SalidaQ0_10")));
        // This family leaves these two spin pointers null.
        QVERIFY(!p.SpinIWL && !p.SpinQWH);
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        QCOMPARE(p.SpinIB->maximum(), 1024);
        QCOMPARE(p.SpinQB->maximum(), 65535);
        QCOMPARE(p.SpinIW->maximum(), 100);
        QCOMPARE(p.SpinQW->maximum(), 100);
        QCOMPARE(p.control<TindLed>(QStringLiteral("I3"))->ledColorOn(), QColor(0, 255, 0));
        QCOMPARE(p.control<TindLed>(QStringLiteral("I3"))->ledColorOff(), QColor(0, 128, 0));
        QCOMPARE(text(p, QStringLiteral("Label1")), QStringLiteral("Palabra de entradas digitales"));
        QCOMPARE(text(p, QStringLiteral("Label3")), QStringLiteral("Entradas analógicas   IW"));
        QCOMPARE(text(p, QStringLiteral("Label4")), QStringLiteral("Salida analógica   QW"));
    }

    void labelsFollowTheSpins_data()
    {
        QTest::addColumn<int>("ib");
        QTest::addColumn<QStringList>("expected"); // LB1, LB2, LB10, LB17, LB18, LB23, BtnTodos
        QTest::newRow("IB 0") << 0
                              << QStringList{"Byte 0", "Byte 1", "I0.0", "I0.7", "I1.0", "I1.5", "I0.0-I1.5"};
        QTest::newRow("IB 3") << 3
                              << QStringList{"Byte 3", "Byte 4", "I3.0", "I3.7", "I4.0", "I4.5", "I3.0-I4.5"};
        QTest::newRow("IB 1024") << 1024
                                 << QStringList{"Byte 1024", "Byte 1025", "I1024.0", "I1024.7", "I1025.0", "I1025.5",
                                                "I1024.0-I1025.5"};
    }
    void labelsFollowTheSpins()
    {
        QFETCH(int, ib);
        QFETCH(QStringList, expected);
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        // FormShow comes first, so the value set below is the last one written and the labels
        // cannot be overwritten by what FormShow reads.
        p.FormShow();
        p.SpinIB->setValue(ib); // the spin's change handler relabels
        const QStringList got{text(p, "LB1"), text(p, "LB2"), text(p, "LB10"), text(p, "LB17"),
                              text(p, "LB18"), text(p, "LB23"), p.BtnTodos->text()};
        QCOMPARE(got, expected);
        // LB12 is input 3, bit 2 of byte IB; LB20 is input 11, bit 2 of byte IB+1.
        QCOMPARE(text(p, "LB12"), QStringLiteral("I%1.2").arg(ib));
        QCOMPARE(text(p, "LB20"), QStringLiteral("I%1.2").arg(ib + 1));
    }

    void otherLabels()
    {
        // QB=7 captions the output bytes as Byte 7 and Byte 8; IW=20 captions the two knob words
        // IW20 and IW22, two bytes apart.
        proba::ini("[Simulador]\nQB=7\nIW=20\nQW=30\n");
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        QCOMPARE(p.BtnTodos->text(), QStringLiteral("I0.0 - I1.5")); // the form's own, before opening
        p.FormShow();
        QCOMPARE(text(p, "LB3"), QStringLiteral("Byte 7"));
        QCOMPARE(text(p, "LB4"), QStringLiteral("Byte 8"));
        QCOMPARE(text(p, "Label41"), QStringLiteral("IW20"));
        QCOMPARE(text(p, "Label42"), QStringLiteral("IW22"));
        QCOMPARE(text(p, "Label40"), QStringLiteral("QW30"));
        p.SpinQW->setValue(2);
        QCOMPARE(text(p, "Label40"), QStringLiteral("QW2"));
        p.SpinQB->setValue(0);
        // LB4 always shows the byte after QB: QB 0 gives Byte 1.
        QCOMPARE(text(p, "LB4"), QStringLiteral("Byte 1"));
        p.SpinIW->setValue(100);
        // Label42 is the second knob word, IW + 2: 100 gives IW102.
        QCOMPARE(text(p, "Label42"), QStringLiteral("IW102"));
    }

    // Inputs 1-8 in the first byte, 9-14 in bits 0-5 of the second; bits 6 and 7 never on.
    void inputPacking_data()
    {
        // Each row lists the inputs to switch on, numbered 1 to 14, and the two bytes expected:
        // input 14 is bit 5 of the second byte, 32; inputs 1 and 8 are bits 0 and 7 of the first,
        // 0x81.
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::newRow("input 14") << QList<int>{14} << 0 << 32;
        QTest::newRow("input 1 and 8") << QList<int>{1, 8} << 0x81 << 0;
        QTest::newRow("input 9") << QList<int>{9} << 0 << 1;
        QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << 255 << 63;
    }
    void inputPacking()
    {
        QFETCH(QList<int>, on);
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        proba::Imaxe im;
        // Byte 2 starts at 0xff, so rows expecting 0 or 63 there show the tick writes the whole
        // byte and clears bits 6 and 7 rather than only setting bits.
        im.io.EntradasDixitais[2] = 0xff;
        Tfrm_simulador p(nullptr, im.io);
        // With nothing stored every input is a switch, so one click turns each listed input on.
        p.FormShow(); // all switches
        for (int k : on)
            p.ImagePulClick(k);
        p.TimerDatosTimer();
        QCOMPARE(int(im.io.EntradasDixitais[1]), byte1);
        QCOMPARE(int(im.io.EntradasDixitais[2]), byte2);
        // LED I(k-1) must follow input k; every LED of an input left off must be dark.
        for (int k = 1; k <= 14; ++k)
            QCOMPARE(p.control<TindLed>(QStringLiteral("I%1").arg(k - 1))->ledValue(), on.contains(k));
    }

    // Outputs 0-7 from the first byte, 8 and 9 from bits 0 and 1 of the second.
    void outputLamps_data()
    {
        // Only bits 0 and 1 of the second output byte are read: 255 lights outputs 8 and 9, while
        // 0xfc, with bits 2 to 7 set, lights nothing.
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("second byte 255") << 0 << 255 << QList<int>{8, 9};
        QTest::newRow("second byte, bits 2-7 only") << 0 << 0xfc << QList<int>{};
        QTest::newRow("first byte 0x81") << 0x81 << 0 << QList<int>{0, 7};
        QTest::newRow("all") << 255 << 3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void outputLamps()
    {
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        QFETCH(QList<int>, lit);
        proba::Imaxe im;
        im.io.SaidasDixitais[1] = uint8_t(byte1);
        im.io.SaidasDixitais[2] = uint8_t(byte2);
        Tfrm_simulador p(nullptr, im.io);
        // No FormShow is needed: the data tick alone reads the output bytes onto the lamps.
        p.TimerDatosTimer();
        for (int j = 0; j < 10; ++j) {
            QCOMPARE(p.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit.contains(j));
            // Each output drives two indicators, the Q LED on the plant and the SalidaQ0 lamp, and
            // both must follow the same bit.
            QCOMPARE(int(p.SalidaQ0(j)->state()), int(lit.contains(j) ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
    }

    // Fixed full scale 27648: knobs into IW, the word of QW onto the voltmeter.
    void analog_data()
    {
        // The knob words go out high byte first at 27648 per 10 V: 10 V gives 27648, bytes 6c 00;
        // 5 V gives 13824, bytes 36 00; 2.5 V gives 6912, bytes 1b 00; 7.5 V gives 20736, bytes 51
        // 00. An output word of 13824 reads as 5 V.
        QTest::addColumn<double>("anal1");
        QTest::addColumn<double>("anal2");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("word");
        QTest::addColumn<double>("volts");
        QTest::newRow("10 V and 0 V") << 10.0 << 0.0 << QByteArray("\x6c\x00\x00\x00", 4) << 27648 << 10.0;
        QTest::newRow("0 V and 5 V") << 0.0 << 5.0 << QByteArray("\x00\x00\x36\x00", 4) << 13824 << 5.0;
        QTest::newRow("2.5 V and 7.5 V") << 2.5 << 7.5 << QByteArray("\x1b\x00\x51\x00", 4) << 0 << 0.0;
        // 65535 is past full scale and reads as 655350 / 27648, about 23.7 V, with no clamp at 10
        // V.
        QTest::newRow("word 65535") << 0.0 << 0.0 << QByteArray(4, '\0') << 65535 << 655350.0 / 27648;
    }
    void analog()
    {
        QFETCH(double, anal1);
        QFETCH(double, anal2);
        QFETCH(QByteArray, written);
        QFETCH(int, word);
        QFETCH(double, volts);
        proba::Imaxe im;
        // The QW word is stored high byte first in output bytes 1 and 2.
        im.io.SaidasAnaloxicas[1] = uint8_t(word >> 8);
        im.io.SaidasAnaloxicas[2] = uint8_t(word & 0xff);
        im.io.SaidasAnaloxicas[3] = 0x6c; // not shown by this panel
        // Byte 5 lies past the two knob words; it must still hold 0x5a after the tick, so the
        // panel writes only bytes 1 to 4.
        im.io.EntradasAnaloxicas[5] = 0x5a;
        Tfrm_simulador p(nullptr, im.io);
        p.Anal1->setPosition(anal1);
        p.Anal2->setPosition(anal2);
        p.TimerDatosTimer();
        QByteArray got;
        for (int i = 1; i <= 4; ++i)
            got += char(im.io.EntradasAnaloxicas[i]);
        QCOMPARE(got, written);
        QCOMPARE(int(im.io.EntradasAnaloxicas[5]), 0x5a);
        // The expected volts go through float before the comparison, so it holds at float
        // precision and not the full double.
        QCOMPARE(p.Indicador(0)->position(), double(float(volts)));
        // The needle shows what the word says: past the scale's end above full scale.
        TplA3nalogGauge fullScale;
        fullScale.setScale(10);
        fullScale.setPosition(10.0);
        if (word > Tfrm_simulador::FondoEscala)
            QVERIFY(p.Indicador(0)->needleAngle() > fullScale.needleAngle());
        else
            QVERIFY(p.Indicador(0)->needleAngle() <= fullScale.needleAngle());
    }

    void connectAndDisconnect()
    {
        // IB 3 with IW 64 passes the address check: the knob bytes 64 to 67 do not touch input
        // bytes 3 and 4.
        const QString path = proba::ini("[Simulador]\nIB=3\nQB=5\nIW=64\nQW=80\n");
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        p.FormShow();
        TindLed *aq0 = p.control<TindLed>(QStringLiteral("AQ0"));
        QVERIFY(!aq0->ledValue());
        p.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(aq0->ledValue());
        // The counts are in bytes: two input bytes, two output bytes and two knob words of two
        // bytes each.
        QCOMPARE(im.io.NumEntradas, 2);
        QCOMPARE(im.io.NumSaidas, 2);
        QCOMPARE(im.io.NumEntradasAna, 4);
        QCOMPARE(im.io.DirEntradas, 3);
        QCOMPARE(im.io.DirSaidas, 5);
        QCOMPARE(im.io.DirEntradasAna, 64);
        QCOMPARE(im.io.DirSaidasAna, 80);
        QVERIFY(im.io.UsaAnaloxicas);
        QVERIFY(im.timer.isOn());
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador - Conectado con PLC en 192.168.0.10"));
        // While connected the kind combos and spins are disabled; disconnecting must enable every
        // one of them again.
        QVERIFY(!p.Cmb(14)->isEnabled());
        QVERIFY(!p.SpinQW->isEnabled());

        p.MnuDesconectarClick();
        QVERIFY(!aq0->ledValue());
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        for (int k = 1; k <= 14; ++k)
            QVERIFY(p.Cmb(k)->isEnabled());
        for (QWidget *w : QList<QWidget *>{p.SpinIB, p.SpinQB, p.SpinIW, p.SpinQW, p.Cmb_Todos, p.BtnTodos})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!im.timer.isOn());
    }

    // The family has no address check of its own; a setup whose knob words (IW .. IW+3)
    // would be written over the input bytes (IB, IB+1) is refused with the S7-300 panel's
    // message, and nothing changes. Every other setup connects.
    void addressCheck_data()
    {
        // Rule checked: the knob bytes IW to IW+3 must not meet the input bytes IB and IB+1. IB 0
        // with IW 1 meets at byte 1; IB 3 with IW 0 meets at byte 3; IB 0 with IW 2 and IB 4 with
        // IW 0 leave a gap. Output addresses are not checked.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("connects");
        QTest::newRow("nothing stored: every address 0") << QByteArray() << false;
        QTest::newRow("IB 0 IW 1") << QByteArray("[Simulador]\nIB=0\nIW=1\n") << false;
        QTest::newRow("IB 0 IW 2: the words after the inputs") << QByteArray("[Simulador]\nIB=0\nIW=2\n") << true;
        QTest::newRow("IB 3 IW 0: input byte 1 on the second word") << QByteArray("[Simulador]\nIB=3\nIW=0\n") << false;
        QTest::newRow("IB 4 IW 0: the inputs after the words") << QByteArray("[Simulador]\nIB=4\nIW=0\n") << true;
        QTest::newRow("IB 1024, outputs on the knobs' addresses")
            << QByteArray("[Simulador]\nIB=1024\nQB=0\nIW=0\nQW=0\n") << true;
    }
    void addressCheck()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, connects);
        const QString path = proba::ini(ini);
        proba::Imaxe im;
        // These values differ from every row's settings, so a refused connection can be seen to
        // leave the image as it was.
        im.io.DirEntradas = 7;
        im.io.DirEntradasAna = 9;
        im.io.NumEntradasAna = 6;
        Tfrm_simulador p(nullptr, im.io);
        p.FormShow();
        const QByteArray before = proba::le(path);
        p.MnuConectarClick();
        QCOMPARE(im.timer.isOn(), connects);
        // Both the image's timer and the panel's own data timer start only when the check passes.
        QCOMPARE(p.TimerDatos->isActive(), connects);
        QCOMPARE(p.SpinIB->isEnabled(), !connects);
        if (connects) {
            QVERIFY(proba::mensaxes().isEmpty());
            QCOMPARE(im.io.DirEntradas, p.SpinIB->value());
            QCOMPARE(im.io.DirEntradasAna, p.SpinIW->value());
        } else {
            QCOMPARE(proba::mensaxes(), QStringList{QStringLiteral("Asignación incorrecta.\n\rRevise el direccionamiento de "
                                                                   "Entradas/Salidas")});
            QCOMPARE(proba::le(path), before);
            QCOMPARE(im.io.DirEntradas, 7);
            QCOMPARE(im.io.DirEntradasAna, 9);
            QCOMPARE(im.io.NumEntradasAna, 6);
            QVERIFY(!p.control<TindLed>(QStringLiteral("AQ0"))->ledValue());
            QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        }
    }

    // Settings: section "Simulador", kinds under "I0" .. "I13", then "QW", "QB", "IW", "IB".
    void settings()
    {
        // IB=x does not read as a number and comes out 0; IW=200 is past the spin's 100; key I13
        // is input 14, as keys count from 0 and TipoEntrada from 1.
        proba::ini("[Simulador]\nI13=2\nIW=200\nIB=x\n");
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        QCOMPARE(p.SpinIW->value(), 64); // the form's own value until the settings are read
        QCOMPARE(p.SpinQW->value(), 80);
        p.FormShow();
        QCOMPARE(p.SpinIW->value(), 100); // clamped
        QCOMPARE(p.SpinQW->value(), 0);   // nothing stored
        QCOMPARE(p.SpinIB->value(), 0);
        QCOMPARE(p.estado().TipoEntrada[14], 2);

        // Written into a file of its own: every key, in the panel's order.
        const QString path = proba::ini();
        p.SpinQB->setValue(9);
        p.EscribeIni();
        QByteArray expected = "[Simulador]\n";
        for (int k = 0; k < 14; ++k)
            expected += "I" + QByteArray::number(k) + "=" + (k == 13 ? "2" : "0") + "\n";
        expected += "QW=0\nQB=9\nIW=100\nIB=0\n";
        // Line endings are made plain first, so the comparison holds whatever line ending the
        // writer used.
        QCOMPARE(proba::le(path).replace("\r\n", "\n"), expected);
    }

    // A language chosen while the panel is open and connected: every text in the new
    // language at once, the caption keeping its suffix; and back.
    void languageChange()
    {
        proba::ini("[Simulador]\nIB=2\nIW=4\n");
        proba::Imaxe im;
        Tfrm_simulador p(nullptr, im.io);
        p.FormShow();
        p.MnuConectarClick();
        QTranslator english;
        // Two translators are needed: one for the panel's own texts and one for the texts the
        // windows share.
        QVERIFY(english.load(QStringLiteral(QBOX_BINARY_DIR "/bin/languages/quarnelbox_panels_en.qm")));
        QCoreApplication::installTranslator(&english);
        QTranslator englishLink; // the texts every window shares
        QVERIFY(englishLink.load(QStringLiteral(QBOX_BINARY_DIR "/bin/languages/quarnelbox_link_en.qm")));
        QCoreApplication::installTranslator(&englishLink);
        QCoreApplication::sendPostedEvents(); // the change reaches the windows as an event
        QCOMPARE(p.windowTitle(), QStringLiteral("Trainer panel - Connected to PLC at 192.168.0.10"));
        QCOMPARE(p.MnuConectar->text(), QStringLiteral("&Connect"));
        QCOMPARE(p.MnuSalir->text(), QStringLiteral("E&xit"));
        QCOMPARE(p.PanelMaqueta->caption(), QStringLiteral("Plant"));
        QCOMPARE(text(p, "Label1"), QStringLiteral("Digital input word"));
        // Numbers computed from the spins survive the change: IB 2 still gives Byte 3 and I2.0.
        QCOMPARE(text(p, "LB2"), QStringLiteral("Byte 3"));
        QCOMPARE(text(p, "LB10"), QStringLiteral("I2.0"));
        QCOMPARE(p.Cmb(1)->itemText(0), QStringLiteral("Sw."));
        // The combo's item texts change language while its chosen index stays.
        QCOMPARE(p.Cmb(1)->currentIndex(), 0);
        QCOMPARE(p.Indicador(0)->caption(), QStringLiteral("Volts"));
        // Disconnecting while in English drops the connected suffix from the English caption.
        p.MnuDesconectarClick();
        QCOMPARE(p.windowTitle(), QStringLiteral("Trainer panel"));
        // Only the panel translator is removed, so the panel's texts go back to Spanish.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        QCOMPARE(text(p, "Label1"), QStringLiteral("Palabra de entradas digitales"));
        QCOMPARE(p.Cmb(1)->itemText(0), QStringLiteral("Int."));
    }

    // Reopened, the panel keeps the kinds of its family and puts every input at rest: a switch
    // left closed is open again, and its first click closes it.
    void stateOfTheFamilyStays()
    {
        proba::Imaxe im;
        {
            Tfrm_simulador p(nullptr, im.io);
            p.FormShow();
            p.ImagePulClick(5);
        }
        // Pulsado counts from 0, so input 5 is index 4; it is still set after the panel is gone,
        // which the reopened panel must not show.
        QVERIFY(Tfrm_simulador::estadoFamilia().Pulsado[4]);
        Tfrm_simulador p(nullptr, im.io);
        p.FormShow();
        QCOMPARE(p.estado().EstadoEntrada[5], 0);
        QCOMPARE(p.ImagePul(5)->picture(), 0); // switch open
        // The panel's estado() is the very object held by its family, not a copy.
        QVERIFY(&p.estado() == &Tfrm_simulador::estadoFamilia());
        p.ImagePulClick(5);
        QCOMPARE(p.estado().EstadoEntrada[5], 1);
        QCOMPARE(p.ImagePul(5)->picture(), 2);
    }
};

QBOX_TEST(tst_simulador)
#include "tst_simulador.moc"
