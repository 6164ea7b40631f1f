// The Schneider panel: its layout in %IX/%QX/%IW/%QW notation, labels and voltmeter captions
// following the spins (also after a language change), the address check on the frame
// positions, the status labels and LEDs, two input bytes, sixteen output bits with ten
// lamps, the free L/H range and its settings.
#include "qboxtest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "gauges.h"
#include "knobs.h"
#include "panelproba.h"
#include "simuladorschneider.h"

namespace {
using proba::text;
// Finds the label by name and asks the panel's static estadoAceso whether it is lit. The IN_ and
// OUT_ checks below go through this one call.
bool aceso(const Tfrm_simuladorschneider &p, const QString &name)
{
    return Tfrm_simuladorschneider::estadoAceso(p.control<QLabel>(name));
}
// Stores a Simuladorsch section with only the four start addresses and returns the settings path
// from proba::ini. addressCheck compares that file's bytes before and after a refused connect. The
// parameter order is ib, iw, qb, qw, while asignacionCorrecta takes ib, qb, iw, qw.
QString ini(int ib, int iw, int qb, int qw)
{
    return proba::ini(
        QStringLiteral("[Simuladorsch]\nIB=%1\nIW=%2\nQB=%3\nQW=%4\n").arg(ib).arg(iw).arg(qb).arg(qw).toLatin1());
}
} // namespace

// Each slot builds its own panel over a proba::Imaxe image, or over settings text it has just
// stored. Most slots drive the panel by calling its handlers and TimerDatosTimer directly, with no
// event loop.
class tst_simuladorschneider : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot. It calls proba::ini with no text and resets the shared family state,
    // so neither stored settings nor panel state carry from one slot into the next.
    void init()
    {
        proba::ini();
        Tfrm_simuladorschneider::estadoFamilia() = EstadoPanel();
    }
    // Runs once after the last slot. It drops the message presenter and resets the family state
    // again, so nothing carries past this test case.
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladorschneider::estadoFamilia() = EstadoPanel();
    }

    // Each row pairs a control name with its expected rectangle.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("PanelMaqueta") << "PanelMaqueta" << QRect(24, 16, 637, 711);
        QTest::newRow("PanelConfiguracion") << "PanelConfiguracion" << QRect(672, 17, 330, 711);
        QTest::newRow("ImagePul1") << "ImagePul1" << QRect(32, 31, 20, 70);
        QTest::newRow("ImagePul14") << "ImagePul14" << QRect(448, 31, 20, 70);
        QTest::newRow("Image1") << "Image1" << QRect(26, 236, 580, 315);
        QTest::newRow("Anal1") << "Anal1" << QRect(496, 10, 120, 112);
        QTest::newRow("Anal2") << "Anal2" << QRect(496, 120, 120, 112);
        QTest::newRow("IN_0") << "IN_0" << QRect(444, 324, -1, -1);
        QTest::newRow("IN_13") << "IN_13" << QRect(453, 366, -1, -1);
        QTest::newRow("OUT_3") << "OUT_3" << QRect(471, 419, -1, -1);
        QTest::newRow("OUT_9") << "OUT_9" << QRect(453, 447, -1, -1);
        QTest::newRow("LED_PWR") << "LED_PWR" << QRect(146, 324, 10, 5);
        QTest::newRow("LED_ETH") << "LED_ETH" << QRect(146, 424, 10, 5);
        QTest::newRow("LED_ANA") << "LED_ANA" << QRect(588, 253, 10, 10);
        QTest::newRow("SalidaQ0_0") << "SalidaQ0_0" << QRect(26, 598, 20, 20);
        QTest::newRow("SalidaQ0_9") << "SalidaQ0_9" << QRect(217, 598, 20, 20);
        QTest::newRow("Indicador0") << "Indicador0" << QRect(247, 565, 190, 138);
        QTest::newRow("Indicador1") << "Indicador1" << QRect(440, 565, 190, 138);
        QTest::newRow("SpinIB") << "SpinIB" << QRect(235, 27, 71, 23);
        QTest::newRow("BtnTodos") << "BtnTodos" << QRect(175, 67, 131, 26);
        QTest::newRow("Cmb_8") << "Cmb_8" << QRect(78, 328, 90, 24);
        QTest::newRow("Cmb_9") << "Cmb_9" << QRect(226, 111, 90, 24);
        QTest::newRow("Label12") << "Label12" << QRect(26, 332, -1, -1);
        QTest::newRow("Label11") << "Label11" << QRect(175, 115, -1, -1);
        QTest::newRow("SpinQB") << "SpinQB" << QRect(235, 506, 71, 23);
        QTest::newRow("SpinIW") << "SpinIW" << QRect(235, 559, 71, 23);
        QTest::newRow("SpinIWH") << "SpinIWH" << QRect(235, 592, 71, 23);
        QTest::newRow("SpinQW") << "SpinQW" << QRect(235, 633, 71, 23);
        QTest::newRow("SpinQWL") << "SpinQWL" << QRect(80, 667, 71, 23);
    }
    // No arguments are passed, so the helper reads the current row's name and place through the
    // data columns declared in layout_data.
    void layout() { proba::comprobaSitio<Tfrm_simuladorschneider>(); }

    void formAndRanges()
    {
        proba::Imaxe im;
        Tfrm_simuladorschneider p(nullptr, im.io);
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        // Before FormShow the button reads "I0.0 - I1.5". Once the spins drive the labels it reads
        // "%IX0.0-%IX1.5" (see inputLabels). The voltmeter captions change in the same way.
        QCOMPARE(p.BtnTodos->text(), QStringLiteral("I0.0 - I1.5"));
        QCOMPARE(p.Indicador(0)->caption(), QStringLiteral("AQ0 - Voltios"));
        QCOMPARE(p.Indicador(1)->caption(), QStringLiteral("AQ1 - Voltios"));
        // The six base and L spins span 0 to 65535. The two H spins start at 1 instead.
        for (QSpinBox *s : {p.SpinIB, p.SpinQB, p.SpinIW, p.SpinQW, p.SpinIWL, p.SpinQWL})
            QCOMPARE(std::pair(s->minimum(), s->maximum()), std::pair(0, 65535));
        for (QSpinBox *s : {p.SpinIWH, p.SpinQWH})
            QCOMPARE(std::pair(s->minimum(), s->maximum()), std::pair(1, 65535));
        QCOMPARE(text(p, "IN_13"), QStringLiteral("13"));
        QCOMPARE(text(p, "OUT_9"), QStringLiteral("9"));
        // There are fourteen switches, numbered 1 to 14, and ten lamps, numbered 0 to 9. control
        // returns null for the fifteenth switch and the eleventh lamp.
        QVERIFY(!p.control<QWidget>(QStringLiteral("ImagePul15")) && !p.control<QWidget>(QStringLiteral("SalidaQ0_10")));
        // Nothing stored: every spin reads 0, the H spins their minimum.
        p.FormShow();
        QCOMPARE(p.SpinIW->value(), 0);
        QCOMPARE(p.SpinQW->value(), 0);
        // SpinIWH cannot go below 1, so with no stored value it shows its minimum.
        QCOMPARE(p.SpinIWH->value(), 1);
    }

    // 2·IW − IB ≥ 2 and QW − QB ≥ 2, signed: the input term doubles the word address, the
    // output term does not. A setup that passes and puts a value where the exchange never
    // sends or reads it (frame bytes 0-12 are the header, 33 on are past the frame, the reply
    // holds bytes 9-16) is refused all the same.
    void addressCheck_data()
    {
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("qb");
        QTest::addColumn<int>("qw");
        // Worked through the rule: 18,10 gives 20−18 = 2 and 2−0 = 2, so it passes. 19,10 gives 1,
        // so it is refused. QB 1 gives 1, and QB 5 gives −3, so both are refused.
        QTest::addColumn<bool>("accepted"); // by the family's check
        // True only when MnuConectarClick starts the exchange timer.
        QTest::addColumn<bool>("connects");
        QTest::newRow("first opening, all 0") << 0 << 0 << 0 << 0 << false << false;
        QTest::newRow("IB 18, IW 10, QB 0, QW 2") << 18 << 10 << 0 << 2 << true << true;
        QTest::newRow("IB 19, IW 10") << 19 << 10 << 0 << 2 << false << false;
        QTest::newRow("QB 1, QW 2") << 18 << 10 << 1 << 2 << false << false;
        QTest::newRow("QB 5, QW 2") << 18 << 10 << 5 << 2 << false << false;
        // 2·17−32 = 2, the same margin as the accepted 18,10 row.
        QTest::newRow("IB 32, IW 17: the last registers") << 32 << 17 << 0 << 2 << true << true;
        // 2·1−0 = 2 passes the check, yet the panel still refuses to connect.
        QTest::newRow("IB 0, IW 1: every input in the header") << 0 << 1 << 0 << 2 << true << false;
        // 2·19−36 = 2 passes the check, but the panel does not connect.
        QTest::newRow("IB 36, IW 19: the words past the frame") << 36 << 19 << 0 << 2 << true << false;
        // 102−100 = 2 passes the check; only the connect tells this row apart.
        QTest::newRow("far outputs: past the reply") << 18 << 10 << 100 << 102 << true << false;
    }
    void addressCheck()
    {
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(int, qb);
        QFETCH(int, qw);
        QFETCH(bool, accepted);
        QFETCH(bool, connects);
        // The static check is called with ib, qb, iw, qw, which is not the order ini takes.
        QCOMPARE(Tfrm_simuladorschneider::asignacionCorrecta(ib, qb, iw, qw), accepted);

        const QString path = ib || iw || qb || qw ? ini(ib, iw, qb, qw) : proba::ini();
        proba::Imaxe im;
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.FormShow();
        // The file is read before the connect, so a refusal can be shown to leave it byte for byte
        // the same.
        const QByteArray before = proba::le(path);
        p.MnuConectarClick();
        // A successful connect does three things: it starts the timer, disables SpinIB and lights
        // LED_RUN. A refused connect leaves all three as they were.
        QCOMPARE(im.timer.isOn(), connects);
        QCOMPARE(p.SpinIB->isEnabled(), !connects);
        QCOMPARE(p.control<TindLed>(QStringLiteral("LED_RUN"))->ledValue(), connects);
        if (connects) {
            QVERIFY(proba::mensaxes().isEmpty());
            QCOMPARE(im.io.DirEntradas, ib);
            QCOMPARE(im.io.DirEntradasAna, iw);
            QCOMPARE(im.io.DirSaidas, qb);
            QCOMPARE(im.io.DirSaidasAna, qw);
            // These counts are the same in both connecting rows, whatever addresses the row uses.
            QCOMPARE(im.io.NumEntradas, 2);
            QCOMPARE(im.io.NumSaidas, 2);
            QCOMPARE(im.io.NumEntradasAna, 4);
            QVERIFY(im.io.UsaAnaloxicas);
            QCOMPARE(p.windowTitle(), QStringLiteral("Simulador - Conectado con PLC en 192.168.0.10"));
        } else {
            // A refusal posts exactly one message and nothing else.
            QCOMPARE(proba::mensaxes(), QStringList{QStringLiteral("Asignación incorrecta.\n\rRevise el direccionamiento de "
                                                                   "Entradas/Salidas")});
            QCOMPARE(proba::le(path), before); // nothing written
            QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        }
    }

    // Within the exchange's room for the outputs (QB 0 .. 6, QW 0 .. 2) only QB 0 with QW 2
    // passes the check.
    void onlyOneOutputPairFitsTheReply()
    {
        // IB 18 with IW 10 makes the input term exactly 2, so only the output pair decides the
        // result. qw−qb ≥ 2 with qw at most 2 forces qw = 2 and qb = 0. For example, (1,2) and
        // (0,1) each give only 1.
        QList<std::pair<int, int>> accepted;
        for (int qb = 0; qb <= 6; ++qb)
            for (int qw = 0; qw <= 2; ++qw)
                if (Tfrm_simuladorschneider::asignacionCorrecta(18, qb, 10, qw))
                    accepted << std::pair(qb, qw);
        QCOMPARE(accepted, (QList<std::pair<int, int>>{{0, 2}}));
    }

    // The four status LEDs are dark at opening, light at the connect and stay lit.
    void statusLeds()
    {
        // These are the accepted addresses from addressCheck, so this connect succeeds.
        ini(18, 10, 0, 2);
        proba::Imaxe im;
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.FormShow();
        const QStringList leds{"LED_ANA", "LED_PWR", "LED_RUN", "LED_ETH"};
        for (const QString &l : leds)
            QVERIFY(!p.control<TindLed>(l)->ledValue());
        p.MnuConectarClick();
        for (const QString &l : leds)
            QVERIFY(p.control<TindLed>(l)->ledValue());
        // Disconnecting unlocks the spins again, but the four LEDs stay lit.
        p.MnuDesconectarClick();
        QVERIFY(p.SpinIB->isEnabled());
        for (const QString &l : leds)
            QVERIFY(p.control<TindLed>(l)->ledValue());
    }

    void inputLabels_data()
    {
        QTest::addColumn<int>("ib");
        // For the given base IB, LB1 and LB2 name the two bytes IB and IB+1. Label1 and Label12
        // name bits 0 and 7 of byte IB. Label11 and Label14 name bits 0 and 5 of byte IB+1, since
        // fourteen inputs are 8 plus 6.
        QTest::addColumn<QStringList>("expected"); // LB1, LB2, Label1, Label12, Label11, Label14, BtnTodos
        QTest::newRow("IB 0") << 0 << QStringList{"%IX0", "%IX1", "%IX0.0", "%IX0.7", "%IX1.0", "%IX1.5", "%IX0.0-%IX1.5"};
        QTest::newRow("IB 7") << 7 << QStringList{"%IX7", "%IX8", "%IX7.0", "%IX7.7", "%IX8.0", "%IX8.5", "%IX7.0-%IX8.5"};
        // IB+1 is shown as 65536 even though the spin stops at 65535. The label adds one with no
        // wrap.
        QTest::newRow("IB 65535") << 65535
                                  << QStringList{"%IX65535", "%IX65536", "%IX65535.0", "%IX65535.7", "%IX65536.0",
                                                 "%IX65536.5", "%IX65535.0-%IX65536.5"};
    }
    void inputLabels()
    {
        QFETCH(int, ib);
        QFETCH(QStringList, expected);
        proba::Imaxe im;
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.FormShow();
        // Setting the spin after FormShow is enough to update every label. No other call is
        // needed.
        p.SpinIB->setValue(ib);
        const QStringList got{text(p, "LB1"),     text(p, "LB2"),     text(p, "Label1"),  text(p, "Label12"),
                              text(p, "Label11"), text(p, "Label14"), p.BtnTodos->text()};
        QCOMPARE(got, expected);
        // Inputs 2 .. 7 and 10 .. 13 in their columns.
        QCOMPARE(text(p, "Label7"), QStringLiteral("%IX%1.6").arg(ib));
        QCOMPARE(text(p, "Label13"), QStringLiteral("%IX%1.4").arg(ib + 1));
    }

    // QW 3: %QW3 and %QW4 on the voltmeters, also after the language changes.
    void outputAndAnalogLabels()
    {
        // With QB 4, IW 20 and QW 3, the output labels show byte numbers 4 and 5. The analog
        // labels show IW and IW+1, and the voltmeters show QW and QW+1.
        proba::ini("[Simuladorsch]\nQB=4\nIW=20\nQW=3\n");
        proba::Imaxe im;
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.FormShow();
        const QStringList got{text(p, "Label29"), text(p, "Label31"), text(p, "Label41"), text(p, "Label42"),
                              p.Indicador(0)->caption(), p.Indicador(1)->caption()};
        const QStringList expected{"%QX4", "%QX5", "%IW20", "%IW21", "%QW3 - Volt.", "%QW4 - Volt."};
        QCOMPARE(got, expected);
        // The language change is sent straight to the panel. The captions must keep their address
        // form rather than go back to the "AQ0 - Voltios" text.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&p, &change);
        QCOMPARE(p.Indicador(0)->caption(), QStringLiteral("%QW3 - Volt."));
        QCOMPARE(p.Indicador(1)->caption(), QStringLiteral("%QW4 - Volt."));
        // The second voltmeter follows QW+1, so 9 gives %QW10.
        p.SpinQW->setValue(9);
        QCOMPARE(p.Indicador(1)->caption(), QStringLiteral("%QW10 - Volt."));
        p.SpinIW->setValue(0);
        QCOMPARE(text(p, "Label42"), QStringLiteral("%IW1"));
        p.SpinQB->setValue(0);
        QCOMPARE(text(p, "Label31"), QStringLiteral("%QX1"));
    }

    void inputPacking_data()
    {
        // Input k sets bit k−1 of byte 1 for k up to 8, and bit k−9 of byte 2 otherwise. For
        // example, input 14 gives 1<<5 = 32. Inputs 1, 8 and 9 give 0x01|0x80 = 0x81 and 1. All
        // fourteen give 0xff and 0x3f.
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::newRow("input 14") << QList<int>{14} << 0 << 32;
        QTest::newRow("inputs 1, 8, 9") << QList<int>{1, 8, 9} << 0x81 << 1;
        QTest::newRow("all fourteen") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14} << 0xff << 0x3f;
    }
    void inputPacking()
    {
        QFETCH(QList<int>, on);
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        proba::Imaxe im;
        // Byte 2 starts as 0xc0, yet the rows expect bits 6 and 7 clear. The tick must therefore
        // overwrite the whole byte rather than OR into it.
        im.io.EntradasDixitais[2] = 0xc0;
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.FormShow();
        for (int k : on)
            p.ImagePulClick(k);
        p.TimerDatosTimer();
        QCOMPARE(int(im.io.EntradasDixitais[1]), byte1);
        QCOMPARE(int(im.io.EntradasDixitais[2]), byte2); // bits 6 and 7 never set
        // The IN_ labels count from zero, so input k lights IN_(k−1).
        for (int k = 1; k <= 14; ++k)
            QCOMPARE(aceso(p, QStringLiteral("IN_%1").arg(k - 1)), on.contains(k));
    }

    void outputLamps_data()
    {
        // Byte 1 bits 0 to 7 drive lamps 0 to 7, and byte 2 bits 0 and 1 drive lamps 8 and 9. In
        // the rows, 0x81 lights 0 and 7, 0x02 lights 9, and 255 in byte 2 lights only 8 and 9.
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("second byte 255") << 0 << 255 << QList<int>{8, 9};
        QTest::newRow("0x81, 0x02") << 0x81 << 2 << QList<int>{0, 7, 9};
        QTest::newRow("none") << 0 << 0 << QList<int>{};
    }
    void outputLamps()
    {
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        QFETCH(QList<int>, lit);
        proba::Imaxe im;
        // The output bytes sit at indices 1 and 2. TimerDatosTimer reads them here without
        // FormShow being called first.
        im.io.SaidasDixitais[1] = uint8_t(byte1);
        im.io.SaidasDixitais[2] = uint8_t(byte2);
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.TimerDatosTimer();
        for (int j = 0; j < 10; ++j) {
            QCOMPARE(aceso(p, QStringLiteral("OUT_%1").arg(j)), lit.contains(j));
            QCOMPARE(int(p.SalidaQ0(j)->state()), int(lit.contains(j) ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        // All sixteen bits are unpacked, ten shown.
        for (int j = 10; j < 16; ++j)
            QCOMPARE(p.estado().SalidaPLC[j] != 0, bool(byte2 & (1 << (j - 8))));
    }

    // Free range: knobs with IWL/IWH into EntradasAnaloxicas, words with QWL/QWH on the
    // voltmeters, a reading below L at 0 V.
    void analog_data()
    {
        // The knob maps 0 to 10 V onto L to H. 5 V over 0 to 1000 gives 500 = 0x01f4, and 2.5 V
        // over 0 to 27648 gives 6912 = 0x1b00. The output word 13824 over 0 to 27648 gives 5 V.
        // Word 500 is below QWL 1000 and reads 0 V. Word 3000 over 1000 to 2000 gives
        // (3000−1000)/1000·10 = 20 V, so the top is not clamped.
        QTest::addColumn<QList<int>>("spins"); // IWL, IWH, QWL, QWH
        QTest::addColumn<double>("anal1");
        QTest::addColumn<double>("anal2");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<double>("v0");
        QTest::addColumn<double>("v1");
        QTest::newRow("0..1000, knob at 5 V") << QList<int>{0, 1000, 0, 1000} << 5.0 << 10.0
                                              << QByteArray("\x01\xf4\x03\xe8", 4) << 500 << 1000 << 5.0 << 10.0;
        QTest::newRow("0..27648, word 13824") << QList<int>{0, 27648, 0, 27648} << 0.0 << 2.5
                                              << QByteArray("\x00\x00\x1b\x00", 4) << 13824 << 27648 << 5.0 << 10.0;
        QTest::newRow("word below L") << QList<int>{100, 200, 1000, 2000} << 0.0 << 10.0
                                      << QByteArray("\x00\x64\x00\xc8", 4) << 500 << 3000 << 0.0 << 20.0;
    }
    void analog()
    {
        QFETCH(QList<int>, spins);
        QFETCH(double, anal1);
        QFETCH(double, anal2);
        QFETCH(QByteArray, written);
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(double, v0);
        QFETCH(double, v1);
        proba::Imaxe im;
        // Each output word is stored high byte first at indices 1 to 4, the same order the written
        // column expects for the inputs.
        im.io.SaidasAnaloxicas[1] = uint8_t(w0 >> 8);
        im.io.SaidasAnaloxicas[2] = uint8_t(w0);
        im.io.SaidasAnaloxicas[3] = uint8_t(w1 >> 8);
        im.io.SaidasAnaloxicas[4] = uint8_t(w1);
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.SpinIWL->setValue(spins[0]);
        p.SpinIWH->setValue(spins[1]);
        p.SpinQWL->setValue(spins[2]);
        p.SpinQWH->setValue(spins[3]);
        p.Anal1->setPosition(anal1);
        p.Anal2->setPosition(anal2);
        p.TimerDatosTimer();
        QByteArray got;
        for (int i = 1; i <= 4; ++i)
            got += char(im.io.EntradasAnaloxicas[i]);
        QCOMPARE(got, written);
        QCOMPARE(p.Indicador(0)->position(), v0);
        QCOMPARE(p.Indicador(1)->position(), v1);
    }

    // Section "Simuladorsch": kinds under "I0" .. "I13", then the spins in their order.
    void settings()
    {
        // The keys come out of order and include bad values. IB=x is not a number and reads as 0.
        // QWH 0 is below its minimum, and IWL 70000 is above its maximum.
        proba::ini("[Simuladorsch]\nI13=2\nI0=7\nIB=x\nQWH=0\nIWL=70000\n");
        proba::Imaxe im;
        Tfrm_simuladorschneider p(nullptr, im.io);
        p.FormShow();
        // Key I13 lands at TipoEntrada[14]. The keys count from zero, while the kind and state
        // arrays count from one.
        QCOMPARE(p.estado().TipoEntrada[14], 2);
        QCOMPARE(p.estado().EstadoEntrada[14], 1); // NC at rest
        // Kind 2 rests at 1, so IN_13 is lit without any click.
        QVERIFY(aceso(p, QStringLiteral("IN_13")));
        QCOMPARE(p.SpinIB->value(), 0);
        QCOMPARE(p.SpinQWH->value(), 1);     // clamped to its minimum
        QCOMPARE(p.SpinIWL->value(), 65535); // and to its maximum
        // A fresh path is taken after loading, so the file compared below holds only what
        // EscribeINI writes.
        const QString path = proba::ini();
        p.SpinQB->setValue(4);
        QVERIFY(p.EscribeINI());
        QByteArray expected = "[Simuladorsch]\n";
        // The kinds are written back from the panel's own array as I0 to I13. The spins follow in
        // the fixed order QW, IW, IB, QB, IWL, IWH, QWL, QWH, carrying the clamped values 65535
        // and 1.
        for (int k = 0; k < 14; ++k)
            expected += "I" + QByteArray::number(k) + "=" + QByteArray::number(p.estado().TipoEntrada[k + 1]) + "\n";
        expected += "QW=0\nIW=0\nIB=0\nQB=4\nIWL=65535\nIWH=1\nQWL=0\nQWH=1\n";
        // The line endings are normalised first, so only the content is compared.
        QCOMPARE(proba::le(path).replace("\r\n", "\n"), expected);
    }
};

QBOX_TEST(tst_simuladorschneider)
#include "tst_simuladorschneider.moc"
