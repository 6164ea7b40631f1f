// The Codesys ControlWin panel: the address check, where its inputs and analog words land in
// the holding-register image and where its outputs come from in the input-register image
// (PLC byte n at n xor 1), the image cleared on connect, the %IX/%QX/%IW/%QW labels and
// the voltmeter captions that survive a language change.
#include "qboxtest.h"

#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "gauges.h"
#include "knobs.h"
#include "panelproba.h"
#include "simuladorcode.h"

namespace {
using proba::text;

// Builds a settings section with the four addresses and a fixed scale: IWL 0 to IWH 10000 for the
// knobs, and QWL 0 to QWH 1000 for the voltmeters. extra is appended as given.
QByteArray seccion(int ib, int iw, int qb, int qw, const char *extra = "")
{
    return QStringLiteral("[Simuladorcode]\nIB=%1\nIW=%2\nQB=%3\nQW=%4\nIWL=0\nIWH=10000\nQWL=0\nQWH=1000\n%5")
        .arg(ib)
        .arg(iw)
        .arg(qb)
        .arg(qw)
        .arg(QLatin1String(extra))
        .toLatin1();
}

// Copies the first twenty bytes of the register image, registers 0 to 9 at two bytes each, so
// whole images can be compared.
QByteArray registros(const CodesysRegisters &r) { return QByteArray(reinterpret_cast<const char *>(r.data()), 20); }
} // namespace

// Tests for the Codesys panel. Inputs and knob words go into EntradasCodesys, and outputs and
// voltmeter words come from SaidasCodesys, not from the digital and analog arrays the S7-300 panel
// uses.
class tst_simuladorcode : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a new settings file and an empty family state, since that state is
    // shared by every panel of this kind.
    void init()
    {
        proba::ini();
        Tfrm_simuladorcode::estadoFamilia() = EstadoPanel();
    }
    // Clears the presenter and the shared state once every test has run.
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simuladorcode::estadoFamilia() = EstadoPanel();
    }

    // The shared widgets sit where the S7-300 panel has them, with a few positions moved by some
    // pixels, such as the input LEDs; the configuration panel lies to the right.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("PanelMaqueta") << "PanelMaqueta" << QRect(24, 17, 632, 711);
        QTest::newRow("PanelConfiguracion") << "PanelConfiguracion" << QRect(672, 17, 330, 711);
        QTest::newRow("ImagePul1") << "ImagePul1" << QRect(36, 31, 20, 70);
        QTest::newRow("ImagePul16") << "ImagePul16" << QRect(516, 31, 20, 70);
        QTest::newRow("Image1") << "Image1" << QRect(120, 170, 302, 315);
        QTest::newRow("I0") << "I0" << QRect(335, 200, 8, 8);
        QTest::newRow("I15") << "I15" << QRect(407, 313, 8, 8);
        QTest::newRow("Q7") << "Q7" << QRect(335, 460, 8, 8);
        QTest::newRow("Q8") << "Q8" << QRect(407, 346, 8, 8);
        QTest::newRow("SalidaQ0_0") << "SalidaQ0_0" << QRect(483, 184, 25, 25);
        QTest::newRow("SalidaQ0_7") << "SalidaQ0_7" << QRect(484, 415, 25, 25);
        QTest::newRow("SalidaQ0_15") << "SalidaQ0_15" << QRect(578, 415, 25, 25);
        QTest::newRow("Anal1") << "Anal1" << QRect(0, 206, 120, 112);
        QTest::newRow("Anal2") << "Anal2" << QRect(0, 334, 120, 112);
        QTest::newRow("Indicador1") << "Indicador1" << QRect(10, 546, 217, 154);
        QTest::newRow("Indicador2") << "Indicador2" << QRect(401, 546, 217, 154);
        QTest::newRow("BtnTodos") << "BtnTodos" << QRect(194, 75, 133, 24);
        QTest::newRow("Cmb_8") << "Cmb_8" << QRect(71, 345, 90, 24);
        QTest::newRow("Cmb_9") << "Cmb_9" << QRect(217, 121, 90, 24);
    }
    void layout() { proba::comprobaSitio<Tfrm_simuladorcode>(); }

    // |2 IW - IB| >= 2 and |2 QW - QB| >= 2, or the connect is refused and nothing changes.
    // A setup that passes is refused all the same when the analog words would share the
    // digital input bytes (IB = 2 IW + 2 or + 3) or a word lies past register 9.
    void addressCheck_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("accepted");
        // With every address 0, |2 * 0 - 0| = 0 is below 2, so this setup is refused.
        QTest::newRow("first opening, every address 0") << QByteArray() << false;
        // |2 - 0| = 2 for both pairs, the smallest accepted distance.
        QTest::newRow("IB 0 IW 1 QB 0 QW 1") << seccion(0, 1, 0, 1) << true;
        // Words 1 and 2 fill bytes 2 to 5, so input bytes 4 and 5 collide with the second word
        // even though |2 - 4| = 2.
        QTest::newRow("IB 4 IW 1: the second word on both input bytes") << seccion(4, 1, 0, 1) << false;
        // The input bytes are 5 and 6, and byte 5 is the second word's low byte.
        QTest::newRow("IB 5 IW 1: the second word on input byte 1") << seccion(5, 1, 0, 1) << false;
        QTest::newRow("IB 6 IW 1: the input bytes after the words") << seccion(6, 1, 0, 1) << true;
        // Words 8 and 9 use bytes 16 to 19, the end of the checked range.
        QTest::newRow("IW 8 QW 8: the last registers") << seccion(0, 8, 0, 8) << true;
        QTest::newRow("IW 9: the second word past register 9") << seccion(0, 9, 0, 1) << false;
        QTest::newRow("QW 9: the second word past register 9") << seccion(0, 1, 0, 9) << false;
        // |2 - 3| = 1, so the distance rule refuses bytes 3 and 4, which would overlap the first
        // word.
        QTest::newRow("IB 3 IW 1: distance 1") << seccion(3, 1, 0, 1) << false;
        QTest::newRow("QB 2 QW 1: distance 0") << seccion(0, 1, 2, 1) << false;
        // |4 - 5| = 1: the distance is taken in absolute value, so an output word just below the
        // bytes is refused too.
        QTest::newRow("QB 5 QW 2: distance 1 below") << seccion(0, 1, 5, 2) << false;
    }
    void addressCheck()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, accepted);
        proba::ini(ini);
        proba::Imaxe im;
        // The image is filled with 0x5a so a successful connect shows as a cleared image and a
        // refusal as an untouched one.
        im.io.EntradasCodesys.fill(0x5a);
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.MnuConectarClick();
        // Both the panel's data timer and the exchange timer follow the outcome.
        QCOMPARE(p.TimerDatos->isActive(), accepted);
        QCOMPARE(im.timer.isOn(), accepted);
        if (accepted) {
            QVERIFY(proba::mensaxes().isEmpty());
            QCOMPARE(registros(im.io.EntradasCodesys), QByteArray(20, '\0')); // cleared on connect
        } else {
            QCOMPARE(proba::mensaxes(), QStringList{QStringLiteral(
                                            "Asignación incorrecta.\n\rRevise el direccionamiento de Entradas/Salidas")});
            QCOMPARE(registros(im.io.EntradasCodesys), QByteArray(20, '\x5a'));
            QVERIFY(p.SpinIB->isEnabled());
        }
    }

    // Input k switched on: the register image byte and bit it lands in.
    void inputPlacement_data()
    {
        // PLC byte IB + (k - 1) / 8 is stored at image index byte xor 1. With IB 0, inputs 1-8
        // land in [1] and 9-16 in [0]; IB 3 gives 3 xor 1 = 2 and 4 xor 1 = 5; IB 18 gives 19 and
        // 18.
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::newRow("IB 0: input 1 to [1] bit 0") << 0 << 1 << 1 << 1 << 0x01;
        QTest::newRow("IB 0: input 8 to [1] bit 7") << 0 << 1 << 8 << 1 << 0x80;
        QTest::newRow("IB 0: input 9 to [0] bit 0") << 0 << 1 << 9 << 0 << 0x01;
        QTest::newRow("IB 0: input 16 to [0] bit 7") << 0 << 1 << 16 << 0 << 0x80;
        // IW 8 is used instead of 1 because IB 3 with IW 1 has distance 1 and would be refused.
        QTest::newRow("IB 3: input 1 to [2]") << 3 << 8 << 1 << 2 << 0x01;
        QTest::newRow("IB 3: input 9 to [5]") << 3 << 8 << 9 << 5 << 0x01;
        QTest::newRow("IB 18: input 1 to [19]") << 18 << 1 << 1 << 19 << 0x01;
        QTest::newRow("IB 18: input 16 to [18]") << 18 << 1 << 16 << 18 << 0x80;
    }
    void inputPlacement()
    {
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(int, input);
        QFETCH(int, index);
        QFETCH(int, value);
        proba::ini(seccion(ib, iw, 0, 1));
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        p.ImagePulClick(input);
        p.TimerDatosTimer();
        QByteArray expected(20, '\0');
        expected[index] = char(value);
        // Only that one byte and bit change; every other byte of the twenty stays 0.
        QCOMPARE(registros(im.io.EntradasCodesys), expected);
        // The matching input LED, numbered from 0, lights as well.
        QVERIFY(p.control<TindLed>(QStringLiteral("I%1").arg(input - 1))->ledValue());
        // The digital and analog arrays of the image are not this panel's.
        QCOMPARE(im.io.EntradasDixitais[1] | im.io.EntradasDixitais[2], 0);
    }

    // The knobs: word IW in bytes 2 IW (high) and 2 IW + 1, apart from the digital bytes.
    void analogInputs_data()
    {
        // Each knob is written on the IWL to IWH scale, 0 to 10000 here, so position 5 gives 5000
        // and 10 gives 10000. Words get no xor swap, while the digital bytes still do.
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<QByteArray>("expected");
        QByteArray w1(20, '\0');
        w1[1] = char(0xff); // inputs 1-8 all on
        w1[0] = char(0xff);
        w1[2] = char(0x13), w1[3] = char(0x88); // 5000
        w1[4] = char(0x27), w1[5] = char(0x10); // 10000
        QTest::newRow("IB 0 IW 1: registers 1 and 2") << 0 << 1 << w1;
        QByteArray after(20, '\0');
        // IB 6 gives PLC bytes 6 and 7, stored at indexes 7 and 6. With all sixteen switches on
        // both bytes are 0xff, so the swap does not show in the values.
        after[7] = char(0xff), after[6] = char(0xff); // IB 6: PLC bytes 6 and 7
        after[2] = char(0x13), after[3] = char(0x88);
        after[4] = char(0x27), after[5] = char(0x10);
        QTest::newRow("IB 6 IW 1: the digital bytes after the words") << 6 << 1 << after;
        QByteArray last(20, '\0');
        last[1] = char(0xff), last[0] = char(0xff);
        // With IW 8 the first knob goes to register 8, bytes 16 and 17, and the second to register
        // 9.
        last[16] = char(0x13), last[17] = char(0x88);
        last[18] = char(0x27), last[19] = char(0x10);
        QTest::newRow("IW 8: the last two registers") << 0 << 8 << last;
    }
    void analogInputs()
    {
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(QByteArray, expected);
        proba::ini(seccion(ib, iw, 0, 1));
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        // Every switch is on, so both digital bytes read 0xff.
        for (int k = 1; k <= 16; ++k)
            p.ImagePulClick(k);
        p.Anal1->setPosition(5);
        p.Anal2->setPosition(10);
        p.TimerDatosTimer();
        QCOMPARE(registros(im.io.EntradasCodesys), expected);
        // The panel leaves the S7 analog input image untouched.
        QCOMPARE(im.io.EntradasAnaloxicas[1] | im.io.EntradasAnaloxicas[2], 0);
    }

    // Output byte A (outputs 0-7) and B (8-15) from the input-register image.
    void outputPlacement_data()
    {
        // Byte A is PLC byte QB, stored at index QB xor 1, and byte B is QB + 1 xor 1: QB 3 reads
        // [2] and [5], and QB 18 reads [19] and [18].
        QTest::addColumn<int>("qb");
        QTest::addColumn<int>("indexA");
        QTest::addColumn<int>("indexB");
        QTest::newRow("QB 0: [1] and [0]") << 0 << 1 << 0;
        QTest::newRow("QB 2: [3] and [2]") << 2 << 3 << 2;
        QTest::newRow("QB 3: [2] and [5]") << 3 << 2 << 5;
        QTest::newRow("QB 18: [19] and [18]") << 18 << 19 << 18;
    }
    void outputPlacement()
    {
        QFETCH(int, qb);
        QFETCH(int, indexA);
        QFETCH(int, indexB);
        // QB 2 and 3 need QW 5, because with QW 1 the distances |2 - 2| = 0 and |2 - 3| = 1 are
        // refused, while QW 5 gives 8 and 7.
        proba::ini(seccion(0, 1, qb, qb == 2 || qb == 3 ? 5 : 1));
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        im.io.SaidasCodesys[indexA] = 0x81; // outputs 0 and 7
        im.io.SaidasCodesys[indexB] = 0x02; // output 9
        p.TimerDatosTimer();
        for (int j = 0; j < 16; ++j) {
            const bool lit = j == 0 || j == 7 || j == 9;
            QCOMPARE(p.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit);
            QCOMPARE(int(p.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
    }

    // Output words QW, QW + 1 on the free range QWL 0 .. QWH 1000.
    void analogOutputs()
    {
        // QW 3 reads registers 3 and 4 at bytes 6 to 9, high byte first. On the QWL 0 to QWH 1000
        // scale, 500 shows 5 V and 1000 shows 10 V.
        proba::ini(seccion(0, 1, 0, 3));
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.MnuConectarClick();
        im.io.SaidasCodesys[6] = 0x01; // register 3 = 500
        im.io.SaidasCodesys[7] = 0xf4;
        im.io.SaidasCodesys[8] = 0x03; // register 4 = 1000
        im.io.SaidasCodesys[9] = 0xe8;
        p.TimerDatosTimer();
        QCOMPARE(p.Indicador(0)->position(), 5.0);
        QCOMPARE(p.Indicador(1)->position(), 10.0);
    }

    void labels_data()
    {
        // IB 7 names the input bytes %IX7 and %IX8 and the bits %IX7.0 to %IX8.7. With IW 1, QB 4
        // and QW 3 from the section, the second word is %IW2, the second output byte %QX5 and the
        // second output word %QW4: words are counted by register, one apart, not two bytes apart.
        QTest::addColumn<int>("ib");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("LB1") << 7 << "LB1" << "%IX7";
        QTest::newRow("LB2") << 7 << "LB2" << "%IX8";
        QTest::newRow("input 1") << 7 << "Label1" << "%IX7.0";
        QTest::newRow("input 8") << 7 << "Label12" << "%IX7.7";
        QTest::newRow("input 9") << 7 << "Label11" << "%IX8.0";
        QTest::newRow("input 16") << 7 << "Label57" << "%IX8.7";
        QTest::newRow("IW") << 7 << "Label42" << "%IW2";
        QTest::newRow("QB") << 7 << "Label58" << "%QX5";
        QTest::newRow("QW") << 7 << "Label53" << "%QW4";
        // 25 is past the spin's maximum of 18, so IB is clamped and the second byte reads %IX19.
        QTest::newRow("typed past 18") << 25 << "LB2" << "%IX19";
    }
    void labels()
    {
        QFETCH(int, ib);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        proba::ini(seccion(0, 1, 4, 3));
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.SpinIB->setValue(ib);
        // The spin clamps to 18, so any larger value comes back as 18.
        QCOMPARE(p.SpinIB->value(), std::min(ib, 18));
        QCOMPARE(text(p, name), caption);
        QCOMPARE(p.BtnTodos->text(), QStringLiteral("%IX%1.0-%IX%2.7").arg(std::min(ib, 18)).arg(std::min(ib, 18) + 1));
    }

    // Section "Simuladorcode": I0 .. I15, then QW, IW, IB, QB, IWL, IWH, QWL, QWH.
    void settingsKeysInOrder()
    {
        // Checks only the order of the keys, through rising indexOf positions. IWH=1 and QWH=1
        // match by prefix, so only the first digit of those values is checked.
        const QString path = proba::ini();
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        p.SpinIB->setValue(2);
        p.SpinIW->setValue(5);
        p.SpinQB->setValue(4);
        p.SpinQW->setValue(7);
        // This panel's writer reports success as a bool, which must be true.
        QVERIFY(p.EscribeINI());
        const QByteArray file = proba::le(path);
        QVERIFY(file.contains("[Simuladorcode]"));
        int last = -1;
        for (const char *key : {"I0=0", "I15=0", "QW=7", "IW=5", "IB=2", "QB=4", "IWL=0", "IWH=1", "QWL=0", "QWH=1"}) {
            const int at = int(file.indexOf(key));
            QVERIFY2(at > last, key);
            last = at;
        }
    }

    // The frame names every voltmeter again on a language change; the addresses stay.
    void captionsSurviveALanguageChange()
    {
        // QW 3 captions the first voltmeter %QW3 and the second %QW4.
        proba::ini(seccion(0, 1, 0, 3));
        proba::Imaxe im;
        Tfrm_simuladorcode p(nullptr, im.io);
        p.FormShow();
        QCOMPARE(p.Indicador(0)->caption(), QStringLiteral("%QW3 - Volt."));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(QBOX_BINARY_DIR "/bin/languages/quarnelbox_panels_en.qm")));
        QCoreApplication::installTranslator(&english);
        // Installing a translator posts a LanguageChange event; sending posted events delivers it
        // now, so the panel retranslates before the checks.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(p.Indicador(0)->caption(), QStringLiteral("%QW3 - Volt."));
        QCOMPARE(p.Indicador(1)->caption(), QStringLiteral("%QW4 - Volt."));
        // LabelIB changing language shows the retranslation ran, so the captions above kept their
        // addresses through it rather than missing the event.
        QCOMPARE(text(p, "LabelIB"), QStringLiteral("Digital input word"));
        // Removing the translator and delivering the event again brings back the Spanish texts.
        QCoreApplication::removeTranslator(&english);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(text(p, "LabelIB"), QStringLiteral("Palabra de entradas digitales"));
    }
};

QBOX_TEST(tst_simuladorcode)
#include "tst_simuladorcode.moc"
