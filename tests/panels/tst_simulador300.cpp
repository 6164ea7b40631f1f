// The S7-300 panel: its layout in E/A/EW/AW notation, labels following the spins, the
// address check (analog words above the digital bytes), 16 inputs and 16 outputs in two
// bytes each, two voltmeters on the fixed full scale, and its settings.
#include "qboxtest.h"

#include <QLabel>
#include <QPushButton>

#include "gauges.h"
#include "knobs.h"
#include "panelproba.h"
#include "simulador300.h"

namespace {
using proba::text;
} // namespace

// Tests for the S7-300 panel; most slots build a fresh Tfrm_simulador300 on the io image of a
// proba::Imaxe, drive it through its public slots, then read back the image, the labels and the
// settings file.
class tst_simulador300 : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test. proba::ini() points the panel at a new settings file. The family
    // state is replaced because estadoFamilia() hands back one object shared by every panel of
    // this kind, so one test's state would otherwise carry into the next.
    void init()
    {
        proba::ini();
        Tfrm_simulador300::estadoFamilia() = EstadoPanel();
    }
    // Drops the message presenter and empties the shared family state once all tests have run, so
    // nothing set up here outlives the class.
    void cleanupTestCase()
    {
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simulador300::estadoFamilia() = EstadoPanel();
    }

    // Each row names a child widget and its expected geometry. The label rows give width and
    // height as -1, so they carry only a position.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("PanelMaqueta") << "PanelMaqueta" << QRect(24, 17, 632, 711);
        QTest::newRow("ImagePul1") << "ImagePul1" << QRect(36, 31, 20, 70);
        QTest::newRow("ImagePul16") << "ImagePul16" << QRect(516, 31, 20, 70);
        QTest::newRow("Image1") << "Image1" << QRect(120, 170, 302, 315);
        QTest::newRow("I0") << "I0" << QRect(323, 199, 8, 8);
        QTest::newRow("I15") << "I15" << QRect(323, 447, 8, 8);
        QTest::newRow("Q8") << "Q8" << QRect(411, 356, 8, 8);
        QTest::newRow("SalidaQ0_0") << "SalidaQ0_0" << QRect(483, 184, 25, 25);
        QTest::newRow("SalidaQ0_7") << "SalidaQ0_7" << QRect(483, 415, 25, 25);
        QTest::newRow("SalidaQ0_15") << "SalidaQ0_15" << QRect(578, 415, 25, 25);
        QTest::newRow("Anal1") << "Anal1" << QRect(0, 206, 120, 112);
        QTest::newRow("Anal2") << "Anal2" << QRect(0, 334, 120, 112);
        QTest::newRow("Indicador1") << "Indicador1" << QRect(10, 546, 217, 154);
        QTest::newRow("Indicador2") << "Indicador2" << QRect(401, 546, 217, 154);
        QTest::newRow("SpinIB") << "SpinIB" << QRect(235, 35, 62, 23);
        QTest::newRow("Cmb_Todos") << "Cmb_Todos" << QRect(57, 75, 96, 24);
        QTest::newRow("BtnTodos") << "BtnTodos" << QRect(164, 75, 133, 24);
        QTest::newRow("Cmb_8") << "Cmb_8" << QRect(57, 345, 96, 24);
        QTest::newRow("Cmb_9") << "Cmb_9" << QRect(201, 121, 96, 24);
        QTest::newRow("Label57") << "Label57" << QRect(164, 349, -1, -1);
        QTest::newRow("Label12") << "Label12" << QRect(19, 349, -1, -1);
        QTest::newRow("Label39") << "Label39" << QRect(483, 158, -1, -1);
        QTest::newRow("Label53") << "Label53" << QRect(514, 527, -1, -1);
    }
    // Runs once per row of layout_data; the template argument chooses which panel is built and
    // measured.
    void layout() { proba::comprobaSitio<Tfrm_simulador300>(); }

    void formAndRanges()
    {
        proba::Imaxe im;
        // A null parent makes the panel a top-level window; im.io is the image it reads and
        // writes.
        Tfrm_simulador300 p(nullptr, im.io);
        QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        QCOMPARE(p.BtnTodos->text(), QStringLiteral("E0.0 - E1.7"));
        // The spins have different ceilings: IB stops at 1024, QB at 65535, and IW and QW at 2048.
        QCOMPARE(p.SpinIB->maximum(), 1024);
        QCOMPARE(p.SpinQB->maximum(), 65535);
        QCOMPARE(p.SpinIW->maximum(), 2048);
        QCOMPARE(p.SpinQW->maximum(), 2048);
        // This panel has no SpinIWL member and no seventeenth switch, so it keeps exactly 16
        // inputs.
        QVERIFY(!p.SpinIWL && !p.control<QWidget>(QStringLiteral("ImagePul17")));
        QCOMPARE(text(p, "Label22"), QStringLiteral("Entradas analógicas   EW"));
        QCOMPARE(text(p, "Label23"), QStringLiteral("Salidas analógicas   AW"));
    }

    // Signed differences: the analog inputs three bytes above the digital ones, the analog
    // outputs two above theirs.
    void addressCheck_data()
    {
        QTest::addColumn<int>("ib");
        QTest::addColumn<int>("iw");
        QTest::addColumn<int>("qb");
        QTest::addColumn<int>("qw");
        QTest::addColumn<bool>("accepted");
        // IW - IB = 2 is one short of the three required, so this row is refused although the
        // outputs, with QW - QB = 2, would pass.
        QTest::newRow("inputs 2 apart") << 0 << 2 << 0 << 2 << false;
        QTest::newRow("inputs 3, outputs 2 apart") << 0 << 3 << 0 << 2 << true;
        // IW - IB = -6: the difference is signed, so analog inputs below the digital bytes fail
        // even though they are far apart.
        QTest::newRow("analog inputs below digital") << 10 << 4 << 0 << 10 << false;
        QTest::newRow("QB 4, QW 5") << 0 << 64 << 4 << 5 << false;
        // IW - IB = 1948 and QW - QB = 2: a large gap passes, and the outputs sit exactly on their
        // minimum.
        QTest::newRow("outputs 2 apart far up") << 100 << 2048 << 1000 << 1002 << true;
    }
    void addressCheck()
    {
        QFETCH(int, ib);
        QFETCH(int, iw);
        QFETCH(int, qb);
        QFETCH(int, qw);
        QFETCH(bool, accepted);
        // The static check takes its arguments as IB, QB, IW, QW, which is not the order of the
        // data columns.
        QCOMPARE(Tfrm_simulador300::asignacionCorrecta(ib, qb, iw, qw), accepted);

        // The same four addresses go into the settings file, so the panel loads them in FormShow
        // and the connect below checks the loaded values, not just the static call. The returned
        // path is kept so the file can be read back.
        const QString path = proba::ini(QStringLiteral("[Simulador300]\nIB=%1\nIW=%2\nQB=%3\nQW=%4\n")
                                            .arg(ib).arg(iw).arg(qb).arg(qw).toLatin1());
        proba::Imaxe im;
        Tfrm_simulador300 p(nullptr, im.io);
        p.FormShow();
        // Snapshot of the file before connecting, so a refused connect can be shown to write
        // nothing.
        const QByteArray before = proba::le(path);
        p.MnuConectarClick();
        // On success the exchange timer starts and the address spins are locked; on refusal the
        // timer stays off and the spins stay editable.
        QCOMPARE(im.timer.isOn(), accepted);
        QCOMPARE(p.SpinIB->isEnabled(), !accepted);
        if (accepted) {
            QVERIFY(proba::mensaxes().isEmpty());
            QCOMPARE(im.io.DirEntradas, ib);
            QCOMPARE(im.io.DirEntradasAna, iw);
            QCOMPARE(im.io.DirSaidas, qb);
            QCOMPARE(im.io.DirSaidasAna, qw);
            // Two output bytes, matching the 16 lamps held in bytes QB and QB + 1.
            QCOMPARE(im.io.NumSaidas, 2);
            QCOMPARE(p.windowTitle(), QStringLiteral("Simulador - Conectado con PLC en 192.168.0.10"));
        } else {
            QCOMPARE(proba::mensaxes(), QStringList{QStringLiteral("Asignación incorrecta.\n\rRevise el direccionamiento de "
                                                                   "Entradas/Salidas")});
            QCOMPARE(proba::le(path), before); // nothing written
            QCOMPARE(p.windowTitle(), QStringLiteral("Simulador"));
        }
    }

    // Rows set only IB. The expected texts show byte IB for inputs 1-8 and IB + 1 for inputs 9-16,
    // so IB 3 gives Byte 3 and Byte 4 and bits 3.0 to 4.7; at the spin's maximum of 1024 the
    // second byte reads 1025.
    void labelsFollowTheSpins_data()
    {
        QTest::addColumn<int>("ib");
        QTest::addColumn<QStringList>("expected"); // LB1, LB2, Label1, Label12, Label11, Label57, BtnTodos
        QTest::newRow("IB 0") << 0 << QStringList{"Byte 0", "Byte 1", "0.0", "0.7", "1.0", "1.7", "E0.0-E1.7"};
        QTest::newRow("IB 3") << 3 << QStringList{"Byte 3", "Byte 4", "3.0", "3.7", "4.0", "4.7", "E3.0-E4.7"};
        QTest::newRow("IB 1024") << 1024
                                 << QStringList{"Byte 1024", "Byte 1025", "1024.0", "1024.7", "1025.0", "1025.7",
                                                "E1024.0-E1025.7"};
    }
    void labelsFollowTheSpins()
    {
        QFETCH(int, ib);
        QFETCH(QStringList, expected);
        proba::Imaxe im;
        Tfrm_simulador300 p(nullptr, im.io);
        p.FormShow();
        // The labels are compared right after setValue, so the panel rewrites them synchronously
        // when the spin changes, without an event loop.
        p.SpinIB->setValue(ib);
        const QStringList got{text(p, "LB1"),     text(p, "LB2"),     text(p, "Label1"),     text(p, "Label12"),
                              text(p, "Label11"), text(p, "Label57"), p.BtnTodos->text()};
        QCOMPARE(got, expected);
        // Input 12 is bit (12 - 1) mod 8 = 3 of the second byte, so IB 3 makes it read 4.3.
        QCOMPARE(text(p, "Label10"), QStringLiteral("%1.3").arg(ib + 1)); // input 12
    }

    // QB 7 names the output bytes A7 and A8. IW 20 names the words EW20 and EW22, two bytes apart,
    // and QW 30 gives AW30 and AW32.
    void otherLabels()
    {
        proba::ini("[Simulador300]\nQB=7\nIW=20\nQW=30\n");
        proba::Imaxe im;
        Tfrm_simulador300 p(nullptr, im.io);
        p.FormShow();
        const QStringList got{text(p, "Label39"), text(p, "Label58"), text(p, "Label41"),
                              text(p, "Label42"), text(p, "Label40"), text(p, "Label53")};
        QCOMPARE(got, (QStringList{"A7", "A8", "EW20", "EW22", "AW30", "AW32"}));
        // QW 2 puts the second word at AW4, QB 0 puts the second byte at A1, and an odd IW of 9 is
        // shown as typed.
        p.SpinQW->setValue(2);
        QCOMPARE(text(p, "Label53"), QStringLiteral("AW4"));
        p.SpinQB->setValue(0);
        QCOMPARE(text(p, "Label58"), QStringLiteral("A1"));
        p.SpinIW->setValue(9);
        QCOMPARE(text(p, "Label41"), QStringLiteral("EW9"));
    }

    // Switch k lands in byte 1 + (k - 1) / 8, bit (k - 1) mod 8. Switch 16 is therefore bit 7 of
    // byte 2, which is 128, and switches 1, 8 and 9 give 0x81 and 0x01.
    void inputPacking_data()
    {
        QTest::addColumn<QList<int>>("on");
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::newRow("input 16") << QList<int>{16} << 0 << 128;
        QTest::newRow("inputs 1, 8, 9") << QList<int>{1, 8, 9} << 0x81 << 1;
        QTest::newRow("none") << QList<int>{} << 0 << 0;
    }
    void inputPacking()
    {
        QFETCH(QList<int>, on);
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        proba::Imaxe im;
        // Byte 2 starts at 0x5a, so the rows expecting 0 or 128 there show that the tick replaces
        // the byte rather than OR-ing into it.
        im.io.EntradasDixitais[2] = 0x5a;
        Tfrm_simulador300 p(nullptr, im.io);
        p.FormShow();
        // With every input kind left at 0 by init, one click turns switch k on.
        for (int k : on)
            p.ImagePulClick(k);
        // Nothing reaches the image until the data tick packs the switches into it.
        p.TimerDatosTimer();
        QCOMPARE(int(im.io.EntradasDixitais[1]), byte1);
        QCOMPARE(int(im.io.EntradasDixitais[2]), byte2);
        // Switches count from 1 but the LEDs from I0, hence k - 1.
        for (int k = 1; k <= 16; ++k)
            QCOMPARE(p.control<TindLed>(QStringLiteral("I%1").arg(k - 1))->ledValue(), on.contains(k));
    }

    // Output j reads bit j mod 8 of SaidasDixitais[1 + j / 8]: 0x81 and 0x01 light outputs 0, 7
    // and 8, and 128 in the second byte lights only 15.
    void outputLamps_data()
    {
        QTest::addColumn<int>("byte1");
        QTest::addColumn<int>("byte2");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("second byte 128") << 0 << 128 << QList<int>{15};
        QTest::newRow("0x81, 0x01") << 0x81 << 1 << QList<int>{0, 7, 8};
        QTest::newRow("none") << 0 << 0 << QList<int>{};
    }
    void outputLamps()
    {
        QFETCH(int, byte1);
        QFETCH(int, byte2);
        QFETCH(QList<int>, lit);
        proba::Imaxe im;
        im.io.SaidasDixitais[1] = uint8_t(byte1);
        im.io.SaidasDixitais[2] = uint8_t(byte2);
        Tfrm_simulador300 p(nullptr, im.io);
        // FormShow is not called here; the tick alone reads the outputs.
        p.TimerDatosTimer();
        for (int j = 0; j < 16; ++j) {
            QCOMPARE(p.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit.contains(j));
            // Each output has two indicators, the small LED Q<j> and the large TAdvLed, and both
            // must agree.
            QCOMPARE(int(p.SalidaQ0(j)->state()), int(lit.contains(j) ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
    }

    // Words AW<QW> and AW<QW+2> on the two voltmeters; knobs into EW<IW>, EW<IW+2>.
    void analog_data()
    {
        // A word w shows w * 10 / 27648 volts: 27648 gives 10 V, 13824 gives 5 V, and 65535 about
        // 23.7 V, with no clamp to the range. A knob at p volts is written as p * 2764.8, high
        // byte first: 10 gives 27648, 5 gives 13824 and 2.5 gives 6912.
        QTest::addColumn<int>("w0");
        QTest::addColumn<int>("w1");
        QTest::addColumn<double>("v0");
        QTest::addColumn<double>("v1");
        QTest::addColumn<double>("anal1");
        QTest::addColumn<double>("anal2");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("27648 and 13824") << 27648 << 13824 << 10.0 << 5.0 << 10.0 << 5.0
                                         << QByteArray("\x6c\x00\x36\x00", 4);
        QTest::newRow("0 and 65535") << 0 << 65535 << 0.0 << 655350.0 / 27648 << 0.0 << 2.5
                                     << QByteArray("\x00\x00\x1b\x00", 4);
    }
    void analog()
    {
        QFETCH(int, w0);
        QFETCH(int, w1);
        QFETCH(double, v0);
        QFETCH(double, v1);
        QFETCH(double, anal1);
        QFETCH(double, anal2);
        QFETCH(QByteArray, written);
        proba::Imaxe im;
        // High byte first: indexes 1 and 2 hold AW<QW>, and indexes 3 and 4 hold AW<QW+2>.
        im.io.SaidasAnaloxicas[1] = uint8_t(w0 >> 8);
        im.io.SaidasAnaloxicas[2] = uint8_t(w0);
        im.io.SaidasAnaloxicas[3] = uint8_t(w1 >> 8);
        im.io.SaidasAnaloxicas[4] = uint8_t(w1);
        Tfrm_simulador300 p(nullptr, im.io);
        p.Anal1->setPosition(anal1);
        p.Anal2->setPosition(anal2);
        p.TimerDatosTimer();
        // The expected volts are rounded through float, the precision the gauge position comes
        // back at; 655350 / 27648 is not exact in either type.
        QCOMPARE(p.Indicador(0)->position(), double(float(v0)));
        QCOMPARE(p.Indicador(1)->position(), double(float(v1)));
        QByteArray got;
        // Bytes 1 to 4 of the analog input image, in the order the knobs fill them.
        for (int i = 1; i <= 4; ++i)
            got += char(im.io.EntradasAnaloxicas[i]);
        QCOMPARE(got, written);
    }

    // Section "Simulador300": kinds under "I0" .. "I15", then "QW", "QB", "IW", "IB".
    void settings()
    {
        // I15=1 sets the kind of input 16. IB=5000 lies above the spin's maximum of 1024, and QW=x
        // is not a number.
        proba::ini("[Simulador300]\nI15=1\nIB=5000\nQW=x\n");
        proba::Imaxe im;
        Tfrm_simulador300 p(nullptr, im.io);
        p.FormShow();
        QCOMPARE(p.SpinIB->value(), 1024); // clamped
        // The unreadable QW falls back to 0, and IW, which is absent, also reads 0.
        QCOMPARE(p.SpinQW->value(), 0);
        QCOMPARE(p.SpinIW->value(), 0);
        // Keys count from I0 but TipoEntrada counts from 1, so I15 lands at [16].
        QCOMPARE(p.estado().TipoEntrada[16], 1);
        QCOMPARE(p.estado().TipoEntrada[1], 0); // nothing stored reads "0"
        // This is the file EscribeIni writes to, read back whole below.
        const QString path = proba::ini();
        p.SpinQB->setValue(4);
        p.EscribeIni();
        QByteArray expected = "[Simulador300]\n";
        // All 16 kinds are written, zeros included, followed by QW, QB, IW and IB in that order.
        // IB is written as the clamped 1024, not the 5000 that was read.
        for (int k = 0; k < 16; ++k)
            expected += "I" + QByteArray::number(k) + "=" + (k == 15 ? "1" : "0") + "\n";
        expected += "QW=0\nQB=4\nIW=0\nIB=1024\n";
        // Line endings are normalised so the comparison holds whether the writer uses \r\n or \n.
        QCOMPARE(proba::le(path).replace("\r\n", "\n"), expected);
    }
};

QBOX_TEST(tst_simulador300)
#include "tst_simulador300.moc"
