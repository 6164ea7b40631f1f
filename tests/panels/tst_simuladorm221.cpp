// The Schneider M221 panel: its layout, the memory-bit labels following SpinIB, the distance
// check in either direction, the indicator shapes (inputs from 1, outputs from 0), three
// input bytes and two output bytes with the analog words after them in the digital arrays,
// the free L/H range, the connect writing only the four start addresses, and its settings.
#include "qboxtest.h"

#include <QLabel>
#include <QPushButton>

#include "gauges.h"
#include "knobs.h"
#include "panelproba.h"
#include "shapes.h"
#include "simuladorm221.h"

namespace {
using proba::text;
// Returns the fill of the named rectangle shape. An unknown name gives an invalid QColor, so a
// wrong name fails the comparison instead of dereferencing null.
QColor cor(const Tfrm_simuladorm221 &p, const QString &name)
{
    auto *s = p.control<TplRectShape>(name);
    return s ? s->brushColor() : QColor();
}
// The fill of a lit input or output indicator.
const QColor Lime(0x00, 0xff, 0x00);
} // namespace

// Each slot drives a Tfrm_simuladorm221 on a proba::Imaxe image, covering geometry, texts, the
// address checks, the packing of the exchange bytes and the settings file.
class tst_simuladorm221 : public QObject {
    Q_OBJECT

private slots:
    // Empties the settings file and resets the static family state before every slot, so input
    // kinds set by one slot do not carry into the next.
    void init()
    {
        proba::ini();
        Tfrm_simuladorm221::estadoFamilia() = EstadoPanel();
    }
    // Leaves no presenter and default family state behind for later test classes.
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladorm221::estadoFamilia() = EstadoPanel();
    }

    // One row per child: its object name and its expected rectangle, read by layout() through
    // proba::comprobaSitio.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("PanelMaqueta") << "PanelMaqueta" << QRect(24, 16, 637, 711);
        QTest::newRow("PanelConfiguracion") << "PanelConfiguracion" << QRect(669, 16, 347, 711);
        QTest::newRow("ImagePul1") << "ImagePul1" << QRect(18, 31, 20, 70);
        QTest::newRow("ImagePul24") << "ImagePul24" << QRect(524, 31, 20, 70);
        QTest::newRow("Image1") << "Image1" << QRect(26, 236, 580, 315);
        QTest::newRow("IN_1") << "IN_1" << QRect(439, 374, 5, 9);
        QTest::newRow("IN_24") << "IN_24" << QRect(585, 374, 5, 9);
        QTest::newRow("OUT_1") << "OUT_1" << QRect(490, 387, 5, 9);
        QTest::newRow("OUT_16") << "OUT_16" << QRect(585, 387, 5, 9);
        QTest::newRow("SalidaQ0_0") << "SalidaQ0_0" << QRect(26, 598, 20, 20);
        QTest::newRow("SalidaQ0_7") << "SalidaQ0_7" << QRect(173, 598, 20, 20);
        QTest::newRow("SalidaQ0_9") << "SalidaQ0_9" << QRect(48, 652, 20, 20);
        QTest::newRow("SalidaQ0_15") << "SalidaQ0_15" << QRect(173, 652, 20, 20);
        QTest::newRow("Anal1") << "Anal1" << QRect(363, 122, 120, 112);
        QTest::newRow("Anal2") << "Anal2" << QRect(486, 122, 120, 112);
        QTest::newRow("Indicador0") << "Indicador0" << QRect(247, 565, 190, 138);
        QTest::newRow("Indicador1") << "Indicador1" << QRect(440, 565, 190, 138);
        QTest::newRow("BtnTodos") << "BtnTodos" << QRect(192, 66, 131, 25);
        QTest::newRow("Cmb_12") << "Cmb_12" << QRect(78, 447, 90, 24);
        QTest::newRow("Cmb_13") << "Cmb_13" << QRect(233, 106, 90, 24);
        QTest::newRow("LB12") << "LB12" << QRect(32, 451, -1, -1);
        QTest::newRow("LB13") << "LB13" << QRect(182, 110, -1, -1);
        QTest::newRow("SpinIB") << "SpinIB" << QRect(252, 33, 71, 23);
        QTest::newRow("SpinQB") << "SpinQB" << QRect(252, 497, 71, 23);
        QTest::newRow("SpinIW") << "SpinIW" << QRect(252, 544, 71, 23);
        QTest::newRow("SpinIWL") << "SpinIWL" << QRect(97, 577, 71, 23);
        QTest::newRow("SpinQW") << "SpinQW" << QRect(252, 618, 71, 23);
        QTest::newRow("SpinQWH") << "SpinQWH" << QRect(252, 652, 71, 23);
    }
    void layout() { proba::comprobaSitio<Tfrm_simuladorm221>(); }

    // The knobs stand clear of the input wires, of each other and of every other control.
    void knobsApart_data()
    {
        // Each knob is checked on its own, so a failure names the knob that overlaps.
        QTest::addColumn<QString>("name");
        QTest::newRow("Anal1") << "Anal1";
        QTest::newRow("Anal2") << "Anal2";
    }
    void knobsApart()
    {
        QFETCH(QString, name);
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        // An empty list means the knob's rectangle meets no other control.
        QCOMPARE(proba::solapan(p.control<QWidget>(name), true), QStringList());
    }

    // Going round the knobs, no wire crosses another.
    void wiresDoNotCross()
    {
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        // proba::cruces lists the crossing wires; joined into an empty string, no crossing was
        // found.
        QCOMPARE(proba::cruces(p.PanelMaqueta).join(QLatin1Char(' ')), QString());
    }

    // The inputs' numbers keep out of the plant panel's caption.
    void numbersClearOfCaption()
    {
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        // A non-empty caption is needed, or the intersection check below could never fail.
        const QRect caption = p.PanelMaqueta->captionRect();
        QVERIFY(!caption.isEmpty());
        int numbers = 0;
        for (const QLabel *l : p.PanelMaqueta->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!l->geometry().intersects(caption), qPrintable(l->text()));
            // The input numbers are the only unnamed direct child labels; there must be one per
            // input, 24 in all.
            numbers += l->objectName().isEmpty();
        }
        QCOMPARE(numbers, 24);
    }

    void formTexts()
    {
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.FormShow();
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        // With IB at its default 0, label LB k reads %M(k−1).
        QCOMPARE(text(p, "LB1"), QStringLiteral("%M0"));
        QCOMPARE(text(p, "LB24"), QStringLiteral("%M23"));
        // Before the first data tick both indicator kinds are white; an off output turns
        // transparent only once a tick has run.
        QCOMPARE(cor(p, "IN_1"), QColor(Qt::white));
        QCOMPARE(cor(p, "OUT_16"), QColor(Qt::white));
        // Neither the button nor the voltmeters follow the addresses, also after a language change.
        p.SpinQW->setValue(30);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&p, &change);
        QCOMPARE(p.BtnTodos->text(), QStringLiteral("Todos"));
        QCOMPARE(p.Indicador(0)->caption(), QStringLiteral("AQ0 - Voltios"));
        QCOMPARE(p.Indicador(1)->caption(), QStringLiteral("AQ1 - Voltios"));
        // The panel has 24 inputs and 16 outputs, so nothing exists past those numbers.
        QVERIFY(!p.control<QWidget>(QStringLiteral("ImagePul25")) && !p.control<QWidget>(QStringLiteral("OUT_17")));
    }

    // |QB − IB| ≥ 24 and |QW − IW| ≥ 2: the distance counts in either direction. The
    // exchange writes three registers from IW, so a QW of IW + 2 passes that check and is
    // refused all the same: the third register would be written over the first analog output.
    void addressCheck_data()
    {
        // Worked cases. IB 30 with QB 7 is only 23 apart and is refused, while QB 6 is 24 apart
        // and passes. IW 10 with QW 12 passes the distance of 2, but the exchange writes registers
        // 10, 11 and 12, so the connect is refused. QW 13 clears all three. The first row has
        // every address at 0, a distance of 0.
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("qb");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("qw");
        QTest::addColumn<bool>("accepted"); // by CompruebaMarcas
        QTest::addColumn<bool>("connects");
        QTest::newRow("first opening, all 0") << 0 << 0 << 0 << 0 << false << false;
        QTest::newRow("IB 0, QB 24, IW 0, QW 3") << 0 << 24 << 0 << 3 << true << true;
        QTest::newRow("IB 30, QB 6 (24 below)") << 30 << 6 << 0 << 3 << true << true;
        QTest::newRow("IB 30, QB 7 (23 below)") << 30 << 7 << 0 << 3 << false << false;
        QTest::newRow("IB 0, QB 23") << 0 << 23 << 0 << 3 << false << false;
        QTest::newRow("IW 10, QW 11") << 0 << 24 << 10 << 11 << false << false;
        QTest::newRow("IW 0, QW 2: the third register on QW") << 0 << 24 << 0 << 2 << true << false;
        QTest::newRow("IW 10, QW 12: the third register on QW") << 0 << 24 << 10 << 12 << true << false;
        QTest::newRow("IW 10, QW 13") << 0 << 24 << 10 << 13 << true << true;
        QTest::newRow("IW 12, QW 10") << 0 << 24 << 12 << 10 << true << true;
    }
    void addressCheck()
    {
        QFETCH(int, ib);
        QFETCH(int, qb);
        QFETCH(int, iw);
        QFETCH(int, qw);
        QFETCH(bool, accepted);
        QFETCH(bool, connects);
        // The static check looks only at the four numbers, with no panel or file.
        QCOMPARE(Tfrm_simuladorm221::marcasCorrectas(ib, qb, iw, qw), accepted);

        // The all-zero case uses an empty file, so the zeros are the panel's own defaults rather
        // than values read in.
        const QString path = ib || qb || iw || qw
                                 ? proba::ini(QStringLiteral("[Simuladorm221]\nIB=%1\nQB=%2\nIW=%3\nQW=%4\n")
                                                  .arg(ib).arg(qb).arg(iw).arg(qw).toLatin1())
                                 : proba::ini();
        proba::Imaxe im;
        // Counts an earlier window left stay as they are; the panel says it has analog inputs.
        im.io.NumEntradas = 7;
        im.io.NumSaidas = 5;
        im.io.NumEntradasAna = 3;
        im.io.UsaAnaloxicas = false;
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.FormShow();
        QCOMPARE(p.CompruebaMarcas(), accepted);
        // A snapshot of the file, to prove that a refused connect writes nothing to it.
        const QByteArray before = proba::le(path);
        p.MnuConectarClick();
        // The exchange timer runs only after a connect that passed every check.
        QCOMPARE(im.timer.isOn(), connects);
        QCOMPARE(p.SpinIB->isEnabled(), !connects);
        if (connects) {
            QVERIFY(proba::mensaxes().isEmpty());
            const QList<int> got{im.io.DirEntradas, im.io.DirSaidas, im.io.DirEntradasAna, im.io.DirSaidasAna,
                                 im.io.NumEntradas, im.io.NumSaidas, im.io.NumEntradasAna};
            // Only the four start addresses change; the counts keep the values set above.
            QCOMPARE(got, (QList<int>{ib, qb, iw, qw, 7, 5, 3}));
            QVERIFY(im.io.UsaAnaloxicas);
            QCOMPARE(p.windowTitle(), QStringLiteral("Simulador - Conectado con PLC en 192.168.0.10"));
        } else {
            // A refusal shows exactly this one message and leaves the controls enabled.
            QCOMPARE(proba::mensaxes(), QStringList{QStringLiteral("Asignación incorrecta.\n\rRevise el direccionamiento de "
                                                                   "Entradas/Salidas")});
            QCOMPARE(proba::le(path), before);
        }
    }

    void labels_data()
    {
        QTest::addColumn<int>("ib");
        QTest::addColumn<QStringList>("expected"); // LB1, LB12, LB13, LB24
        // Label LB k reads %M(IB + k − 1): with IB 100, LB12 reads %M111. The sum does not wrap at
        // 16 bits, so IB 65535 gives %M65558.
        QTest::newRow("IB 0") << 0 << QStringList{"%M0", "%M11", "%M12", "%M23"};
        QTest::newRow("IB 100") << 100 << QStringList{"%M100", "%M111", "%M112", "%M123"};
        QTest::newRow("IB 65535") << 65535 << QStringList{"%M65535", "%M65546", "%M65547", "%M65558"};
    }
    void labels()
    {
        QFETCH(int, ib);
        QFETCH(QStringList, expected);
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.FormShow();
        // The labels follow the spin at once, without reopening the form.
        p.SpinIB->setValue(ib);
        QCOMPARE((QStringList{text(p, "LB1"), text(p, "LB12"), text(p, "LB13"), text(p, "LB24")}), expected);
    }

    void inputPacking_data()
    {
        // Input k goes to byte (k−1) / 8 + 1, bit (k−1) % 8. Inputs 17 and 24 give 0x81 in the
        // third byte. Inputs 1, 9 and 16 give 0x01 in the first byte and 0x81 in the second.
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<QByteArray>("bytes"); // EntradasDixitais[1..3]
        QTest::newRow("inputs 17 and 24") << QList<int>{17, 24} << QByteArray("\x00\x00\x81", 3);
        QTest::newRow("inputs 1, 9, 16") << QList<int>{1, 9, 16} << QByteArray("\x01\x81\x00", 3);
        QTest::newRow("none") << QList<int>{} << QByteArray("\x00\x00\x00", 3);
    }
    void inputPacking()
    {
        QFETCH(QList<int>, on);
        QFETCH(QByteArray, bytes);
        proba::Imaxe im;
        // Preset so the test can show that the input tick leaves these bytes alone.
        im.io.EntradasDixitais[8] = 0x5a;
        im.io.EntradasDixitais[9] = 0xa5;
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.FormShow();
        for (int k : on)
            p.ImagePulClick(k);
        p.TimerDatosTimer();
        QByteArray got;
        for (int i = 1; i <= 3; ++i)
            got += char(im.io.EntradasDixitais[i]);
        QCOMPARE(got, bytes);
        // The third analog register's bytes are not the panel's.
        QCOMPARE(int(im.io.EntradasDixitais[8]), 0x5a);
        QCOMPARE(int(im.io.EntradasDixitais[9]), 0xa5);
        for (int k = 1; k <= 24; ++k)
            QCOMPARE(cor(p, QStringLiteral("IN_%1").arg(k)), on.contains(k) ? Lime : QColor(Qt::white));
    }

    // A normally closed push button: green at rest, white while pressed, green again 500 ms later.
    void normallyClosedPushButton()
    {
        // Keys count from I0, so I4 sets input 5, and kind 2 makes it normally closed.
        proba::ini("[Simuladorm221]\nI4=2\n");
        // The clock is created before the panel, so the button's release timer runs on it.
        TestClock clock;
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.FormShow();
        QCOMPARE(cor(p, "IN_5"), Lime);
        p.ImagePulClick(5);
        QCOMPARE(cor(p, "IN_5"), QColor(Qt::white));
        // At 499 ms the button is still held; the release comes at exactly 500 ms.
        clock.advance(499);
        QCOMPARE(cor(p, "IN_5"), QColor(Qt::white));
        clock.advance(1);
        QCOMPARE(cor(p, "IN_5"), Lime);
    }

    void outputs_data()
    {
        // Output j is bit j % 8 of byte j / 8 + 1. 0x81 lights Q0 and Q7, and 0x80 in the second
        // byte lights Q15 (8 + 7).
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("0x81, 0x80") << 0x81 << 0x80 << QList<int>{0, 7, 15};
        QTest::newRow("second byte 1") << 0 << 1 << QList<int>{8};
        QTest::newRow("none") << 0 << 0 << QList<int>{};
    }
    void outputs()
    {
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        QFETCH(QList<int>, lit);
        proba::Imaxe im;
        im.io.SaidasDixitais[1] = uint8_t(byte1);
        im.io.SaidasDixitais[2] = uint8_t(byte2);
        // The indicators read the words after the digital bytes, so a full byte here must leave
        // them at 0.
        im.io.SaidasAnaloxicas[1] = 0xff; // not this panel's
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.TimerDatosTimer();
        for (int j = 0; j < 16; ++j) {
            // After a tick an off output is transparent, not the white shown before the first
            // tick.
            QCOMPARE(cor(p, QStringLiteral("OUT_%1").arg(j + 1)), lit.contains(j) ? Lime : QColor(Qt::transparent));
            QCOMPARE(int(p.SalidaQ0(j)->state()), int(lit.contains(j) ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(p.Indicador(0)->position(), 0.0);
    }

    // Analog words after the digital bytes: outputs from SaidasDixitais[3..6], knobs into
    // EntradasDixitais[4..7], both high byte first, on the L/H range.
    void analog_data()
    {
        // Knob volts map linearly onto IWL..IWH, and words onto 0..10 V over QWL..QWH. In the
        // first row 5 V over 0..1000 gives 500 (0x01F4) and 10 V gives 1000 (0x03E8), while words
        // 32768 and 16384 over 0..32768 give 10 V and 5 V. In the second row, over 100..200, 0 V
        // gives 100 (0x0064) and 10 V gives 200 (0x00C8). Over 1000..2000 the word 500, below L,
        // reads 0 V and 1500 reads 5 V.
        QTest::addColumn<QList<int>>("spins"); // IWL, IWH, QWL, QWH
        QTest::addColumn<double>("anal1");
        QTest::addColumn<double>("anal2");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<double>("v0");
        QTest::addColumn<double>("v1");
        QTest::newRow("32768 full scale") << QList<int>{0, 1000, 0, 32768} << 5.0 << 10.0
                                          << QByteArray("\x01\xf4\x03\xe8", 4) << 32768 << 16384 << 10.0 << 5.0;
        QTest::newRow("word below L") << QList<int>{100, 200, 1000, 2000} << 0.0 << 10.0
                                      << QByteArray("\x00\x64\x00\xc8", 4) << 500 << 1500 << 0.0 << 5.0;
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
        // The two output words sit high byte first in SaidasDixitais[3..6], after the two output
        // bytes.
        im.io.SaidasDixitais[3] = uint8_t(w0 >> 8);
        im.io.SaidasDixitais[4] = uint8_t(w0);
        im.io.SaidasDixitais[5] = uint8_t(w1 >> 8);
        im.io.SaidasDixitais[6] = uint8_t(w1);
        Tfrm_simuladorm221 p(nullptr, im.io);
        // The spins take effect on the next tick without FormShow.
        p.SpinIWL->setValue(spins[0]);
        p.SpinIWH->setValue(spins[1]);
        p.SpinQWL->setValue(spins[2]);
        p.SpinQWH->setValue(spins[3]);
        p.Anal1->setPosition(anal1);
        p.Anal2->setPosition(anal2);
        p.TimerDatosTimer();
        QByteArray got;
        for (int i = 4; i <= 7; ++i)
            got += char(im.io.EntradasDixitais[i]);
        QCOMPARE(got, written);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(int(im.io.EntradasAnaloxicas[i]), 0);
        QCOMPARE(p.Indicador(0)->position(), v0);
        QCOMPARE(p.Indicador(1)->position(), v1);
    }

    // Section "Simuladorm221": kinds under "I0" .. "I23", then the spins in their order.
    void settings()
    {
        // The file holds keys I23, IB and QWH only; every other setting keeps the panel's default.
        proba::ini("[Simuladorm221]\nI23=1\nIB=100\nQWH=0\n");
        proba::Imaxe im;
        Tfrm_simuladorm221 p(nullptr, im.io);
        p.FormShow();
        // Key I23 is input 24, so it lands in TipoEntrada[24].
        QCOMPARE(p.estado().TipoEntrada[24], 1);
        QCOMPARE(text(p, "LB24"), QStringLiteral("%M123"));
        // The stored QWH of 0 comes back as 1, so the spin does not keep 0.
        QCOMPARE(p.SpinQWH->value(), 1);
        // Switches to an empty file, so the file's whole contents after EscribeIni can be
        // compared.
        const QString path = proba::ini();
        p.SpinQB->setValue(200);
        // EscribeIni reports success with true.
        QVERIFY(p.EscribeIni());
        QByteArray expected = "[Simuladorm221]\n";
        for (int k = 0; k < 24; ++k)
            expected += "I" + QByteArray::number(k) + "=" + (k == 23 ? "1" : "0") + "\n";
        // After the kinds I0..I23 come QW, IW, IB, QB, IWL, IWH, QWL, QWH. Unset values stay 0,
        // except the two H spins, which read 1.
        expected += "QW=0\nIW=0\nIB=100\nQB=200\nIWL=0\nIWH=1\nQWL=0\nQWH=1\n";
        QCOMPARE(proba::le(path).replace("\r\n", "\n"), expected);
    }
};

// Registers the class with the project's test runner.
QBOX_TEST(tst_simuladorm221)
#include "tst_simuladorm221.moc"
