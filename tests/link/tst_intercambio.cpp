// The cyclic exchange end to end, one family after another: the launcher's link connects
// with the connection dialog's steps to the family's real peer, the window's bytes go out
// through the ticks the family needs and land at the PLC addresses the windows are
// described with, and what the PLC holds at its output addresses comes back into the image.
#include "qboxtest.h"

#include "intercambio.h"

using namespace intercambio;

namespace {

// A reply later than the tick's 10 ms wait is taken at a later tick: an Omron exchange
// may need some ticks of the next cycle on a busy machine.
int folga(int familia) { return familia == drvOmron ? 4 : 0; }

} // namespace

class tst_intercambio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachFamilyBothWays_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("ne");
        QTest::addColumn<int>("ds");
        QTest::addColumn<int>("ns");
        QTest::addColumn<int>("dea");
        QTest::addColumn<int>("nea");
        QTest::addColumn<int>("dsa");
        //                                                  DirEnt NumEnt DirSai NumSai DirEntAna NumEntAna DirSaiAna
        QTest::newRow("Codesys") << int(drvCodesys) << 0 << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("Schneider") << int(drvSchneider) << 24 << 0 << 0 << 0 << 10 << 0 << 0;
        QTest::newRow("Schneider, frame ends") << int(drvSchneider) << 18 << 0 << 6 << 0 << 17 << 0 << 0;
        QTest::newRow("Schneider, other ends") << int(drvSchneider) << 36 << 0 << 0 << 0 << 9 << 0 << 2;
        QTest::newRow("Schneider M221") << int(drvSchneiderM221) << 16 << 0 << 48 << 0 << 100 << 0 << 200;
        QTest::newRow("Schneider M221, odd") << int(drvSchneiderM221) << 513 << 0 << 7 << 0 << 1000 << 0 << 3;
        QTest::newRow("Omron") << int(drvOmron) << 100 << 0 << 0 << 2 << 200 << 0 << 10;
        QTest::newRow("Omron, four words from 513") << int(drvOmron) << 513 << 0 << 40 << 4 << 1000 << 0 << 60;
        QTest::newRow("Omron, one word") << int(drvOmron) << 7 << 0 << 3 << 1 << 20 << 0 << 30;
        QTest::newRow("Omron, NumSaidas 258") << int(drvOmron) << 0 << 0 << 5 << 258 << 2 << 0 << 9;
        QTest::newRow("S7-1200/1500") << int(drvS7_1200) << 0 << 2 << 0 << 2 << 64 << 4 << 64;
        QTest::newRow("S7-1200/1500, odd") << int(drvS7_1200) << 3 << 3 << 5 << 1 << 100 << 6 << 120;
        QTest::newRow("S7-300") << int(drvS7_300) << 124 << 2 << 124 << 2 << 128 << 6 << 128;
        QTest::newRow("S7-300, whole image") << int(drvS7_300) << 10 << 11 << 20 << 11 << 40 << 11 << 60;
        QTest::newRow("LOGO!") << int(drvLogo) << 0 << 2 << 0 << 2 << 16 << 4 << 0;
        QTest::newRow("LOGO!, high") << int(drvLogo) << 100 << 3 << 7 << 2 << 200 << 8 << 30;
        QTest::newRow("VisualPLC") << int(drvVisualPLC) << 4 << 0 << 2 << 0 << 1 << 0 << 6;
        QTest::newRow("VisualPLC, last names") << int(drvVisualPLC) << 13 << 0 << 14 << 0 << 13 << 0 << 15;
    }
    void eachFamilyBothWays()
    {
        QFETCH(int, familia);
        Enderezos e;
        QFETCH(int, de);
        QFETCH(int, ne);
        QFETCH(int, ds);
        QFETCH(int, ns);
        QFETCH(int, dea);
        QFETCH(int, nea);
        QFETCH(int, dsa);
        e = {de, ne, ds, ns, dea, nea, dsa, true};

        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, e), qPrintable(why));

        ponEntradas(b.io, 7);
        const QList<Ref> saidas = b.planta->saidas(b.io);
        const QByteArray v = patron(int(saidas.size()), 507);
        QVERIFY(b.planta->poeSaidas(b.io, v));
        // Nothing but the output bytes of the family may change in the image.
        ImaxeES esperada = b.io;
        for (int k = 0; k < saidas.size(); ++k)
            byteDe(esperada, saidas[k]) = uint8_t(v[k]);

        b.tick(b.planta->ticks());
        for (int extra = 0; extra < folga(familia) && !b.cruzado(v); ++extra)
            b.tick();

        QCOMPARE(b.planta->entradasNoPLC(b.io).toHex(), valores(b.io, b.planta->entradas(b.io)).toHex());
        QCOMPARE(valores(b.io, saidas).toHex(), v.toHex());
        QCOMPARE(arrays(b.io).toHex(), arrays(esperada).toHex());
        QVERIFY(b.informes.isEmpty());
    }

    // A window without analog inputs (UsaAnaloxicas false) after one with them: the analog
    // count and start the earlier window left send nothing, so they neither overwrite this
    // window's digital inputs nor touch the analog inputs of the PLC.
    void staleAnalogInputsStayOut_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("ne");
        QTest::addColumn<int>("dea");
        QTest::addColumn<int>("nea");
        QTest::addColumn<int>("digitais"); // leading bytes of the PLC's inputs that are digital
        QTest::addColumn<bool>("aparte");  // the analog inputs lie apart from the digital ones
        QTest::newRow("S7-1200/1500, over the digital inputs") << int(drvS7_1200) << 0 << 2 << 0 << 4 << 2 << false;
        QTest::newRow("S7-1200/1500, apart") << int(drvS7_1200) << 0 << 2 << 64 << 4 << 2 << true;
        QTest::newRow("S7-300, over the digital inputs") << int(drvS7_300) << 10 << 2 << 10 << 6 << 2 << false;
        QTest::newRow("LOGO!, over the digital inputs") << int(drvLogo) << 0 << 2 << 0 << 4 << 2 << false;
        QTest::newRow("Schneider, over the first input byte") << int(drvSchneider) << 23 << 0 << 12 << 0 << 2 << false;
        QTest::newRow("VisualPLC, apart") << int(drvVisualPLC) << 4 << 0 << 1 << 0 << 3 << true;
    }
    void staleAnalogInputsStayOut()
    {
        QFETCH(int, familia);
        QFETCH(int, de);
        QFETCH(int, ne);
        QFETCH(int, dea);
        QFETCH(int, nea);
        QFETCH(int, digitais);
        QFETCH(bool, aparte);
        Banco b(familia);
        QString why;
        const Enderezos e{de, ne, 0, 2, dea, nea, 200, false};
        QVERIFY2(b.arrancaEConecta(&why, e), qPrintable(why));
        const QByteArray antes = b.planta->entradasNoPLC(b.io);

        ponEntradas(b.io, 11); // analog input bytes included, none zero
        b.tick(b.planta->ticks());
        const QByteArray despois = b.planta->entradasNoPLC(b.io);
        QCOMPARE(despois.left(digitais).toHex(), valores(b.io, b.planta->entradas(b.io)).left(digitais).toHex());
        if (aparte)
            QCOMPARE(despois.mid(digitais).toHex(), antes.mid(digitais).toHex());
        QVERIFY(b.informes.isEmpty());
    }

    // The four phases of the Omron cycle, one request a tick: the write acknowledgements
    // change nothing, a window without analog inputs sends nothing in phase 2 (which still
    // takes its tick) and the analog read of phase 3 still goes out; a one-word read fills
    // only the bytes its word carries.
    void omronCycle_data()
    {
        QTest::addColumn<bool>("usaAnaloxicas");
        QTest::addColumn<int>("numSaidas");
        QTest::newRow("with analog inputs") << true << 2;
        QTest::newRow("without analog inputs") << false << 2;
        QTest::newRow("one word read") << true << 1;
    }
    void omronCycle()
    {
        QFETCH(bool, usaAnaloxicas);
        QFETCH(int, numSaidas);
        Banco b(drvOmron);
        auto &omron = static_cast<PlantaOmron &>(*b.planta);
        Enderezos e = omron.tipicos();
        e.numSaidas = numSaidas;
        e.usaAnaloxicas = usaAnaloxicas;
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, e), qPrintable(why));
        const QList<quint16> marca{0x1111, 0x2222, 0x3333};
        QVERIFY(omron.fins.set(QStringLiteral("W"), e.dirEntradasAna, marca));
        const int servidas = omron.fins.served(); // the probe

        ponEntradas(b.io, 3);
        const QByteArray v = patron(int(omron.saidas(b.io).size()), 33);
        QVERIFY(omron.poeSaidas(b.io, v));
        const QByteArray antes = arrays(b.io);

        b.tick(); // phase 0: digital inputs written, their acknowledgement taken
        QCOMPARE(b.io.FaseOmron, uint8_t(1));
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());
        b.tick(); // phase 1: digital outputs read
        b.tick(); // phase 2: analog inputs written, or nothing
        QCOMPARE(b.io.FaseOmron, uint8_t(3));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(b.io.SaidasAnaloxicas[i], uint8_t(0xd0 + i)); // no analog read yet
        QCOMPARE(omron.fins.served() - servidas, usaAnaloxicas ? 3 : 2);
        b.tick(); // phase 3: analog outputs read, also without analog inputs
        QCOMPARE(b.io.FaseOmron, uint8_t(0));
        QCOMPARE(omron.fins.served() - servidas, usaAnaloxicas ? 4 : 3);
        for (int extra = 0; extra < folga(drvOmron) && !b.cruzado(v); ++extra)
            b.tick();

        // Word DirEntradas: byte 2 high, byte 1 low; word DirEntradas+1: 0 high, byte 3 low.
        const QList<quint16> w = omron.fins.get(QStringLiteral("W"), e.dirEntradas, 2);
        QCOMPARE(w, (QList<quint16>{quint16(b.io.EntradasDixitais[2] << 8 | b.io.EntradasDixitais[1]),
                                    quint16(b.io.EntradasDixitais[3])}));
        const QList<quint16> ana = omron.fins.get(QStringLiteral("W"), e.dirEntradasAna, 3);
        if (usaAnaloxicas)
            QCOMPARE(ana, (QList<quint16>{quint16(b.io.EntradasAnaloxicas[1] << 8 | b.io.EntradasAnaloxicas[2]),
                                          quint16(b.io.EntradasAnaloxicas[3] << 8 | b.io.EntradasAnaloxicas[4]),
                                          quint16(b.io.EntradasAnaloxicas[5] << 8 | b.io.EntradasAnaloxicas[6])}));
        else
            QCOMPARE(ana, marca);

        QCOMPARE(valores(b.io, omron.saidas(b.io)).toHex(), v.toHex());
        if (numSaidas == 1) { // the second word is not read: its bytes keep their values
            QCOMPARE(b.io.SaidasDixitais[2], uint8_t(0xb2));
            QCOMPARE(b.io.SaidasAnaloxicas[3], uint8_t(0xd3));
            QCOMPARE(b.io.SaidasAnaloxicas[4], uint8_t(0xd4));
        }
        QVERIFY(b.informes.isEmpty());
    }

    // Until a coil read has succeeded the Schneider tick distributes nothing, and says
    // nothing; the writes go out all the same. Once a reply is held, a tick whose read fails
    // distributes that reply again.
    void schneiderWithoutReplyYet()
    {
        Banco b(drvSchneider);
        auto &s = static_cast<PlantaModbus &>(*b.planta);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, s.tipicos()), qPrintable(why));
        QVERIFY(s.peer.modo("exception", 1)); // the coil read is refused
        ponEntradas(b.io, 5);
        const QByteArray v = patron(6, 55);
        QVERIFY(s.poeSaidas(b.io, v));
        const QByteArray antes = arrays(b.io);

        b.tick(3);
        QVERIFY(b.io.RespostaSchneider.isEmpty());
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());
        QCOMPARE(s.entradasNoPLC(b.io).toHex(), valores(b.io, s.entradas(b.io)).toHex());
        QVERIFY(b.informes.isEmpty());

        QVERIFY(s.peer.modo("normal"));
        b.tick();
        QCOMPARE(b.io.RespostaSchneider.size(), 17);
        QCOMPARE(valores(b.io, s.saidas(b.io)).toHex(), v.toHex());

        // The read fails again; the PLC's coils change and the window moves its addresses:
        // the bytes come from the reply held, at the new addresses.
        const QByteArray tida = b.io.RespostaSchneider;
        QVERIFY(s.peer.modo("exception", 1));
        QVERIFY(s.peer.pon("coils", 0, patron(8, 77)));
        b.io.DirSaidas = 4;
        b.io.DirSaidasAna = 2;
        b.tick();
        QCOMPARE(b.io.RespostaSchneider, tida);
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(tida[4 + 9]));
        QCOMPARE(b.io.SaidasDixitais[2], uint8_t(tida[4 + 10]));
        QCOMPARE(b.io.SaidasAnaloxicas[1], uint8_t(tida[2 + 12]));
        QCOMPARE(b.io.SaidasAnaloxicas[2], uint8_t(tida[2 + 11]));
        QCOMPARE(b.io.SaidasAnaloxicas[3], uint8_t(tida[2 + 14]));
        QCOMPARE(b.io.SaidasAnaloxicas[4], uint8_t(tida[2 + 13]));
        QVERIFY(b.informes.isEmpty());
    }

    // The emulator is not installed (no registry entry), though its memory and variable
    // file are there: every read gives 0, so the outputs read as 0, nothing is written, and
    // nothing is reported.
    void visualPLCNotInstalled()
    {
        qboxtest::EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.escribeVarGlob(qboxtest::VarGlobVpu().escalar("I0", 1).escalar("Q0", 1).escalar("QW0", 2).escalar("IW0", 2).bytes());
        emu.escribe8(2, 0x5a);       // Q0
        emu.escribe16(3, 0x1234);    // QW0
        const QByteArray memoria = emu.copia();
        VarVpuD::Opcions o;
        o.memoria = emu.nomeMemoria();
        o.cartafolActual = emu.cartafolActual();
        VarVpuD vpu(o);
        vpu.inicia();
        ImaxeES io;
        qboxtest::encheImaxe(io);
        EnlacePLC link(io, vpu);
        QStringList informes;
        link.ponInforme([&informes](const QString &t) { informes << t; });
        QVERIFY(!link.visualPLCInstalado());
        io.DriverPLC = drvVisualPLC;
        io.DirEntradas = io.DirSaidas = io.DirEntradasAna = io.DirSaidasAna = 0;

        ImaxeES esperada = io;
        esperada.SaidasDixitais[1] = esperada.SaidasDixitais[2] = 0;
        esperada.SaidasAnaloxicas[1] = esperada.SaidasAnaloxicas[2] = 0;
        link.tickCompleto();
        link.tickCompleto();
        QCOMPARE(arrays(io).toHex(), arrays(esperada).toHex());
        QVERIFY(emu.copia() == memoria);
        QVERIFY(informes.isEmpty());
    }

    // Addresses at the ends of the integer range (a settings file can hold any number): the
    // tick computes every position without overflow, reaches nothing outside the image,
    // the frame or the reply, and the outputs it cannot find keep their bytes (VisualPLC:
    // a name that does not exist reads as 0).
    void addressesAtTheEndsOfTheRange_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("dir");
        for (int dir : {INT32_MAX, INT32_MIN}) {
            const QByteArray n = dir > 0 ? " max" : " min";
            QTest::newRow("Schneider" + n) << int(drvSchneider) << dir;
            QTest::newRow("LOGO!" + n) << int(drvLogo) << dir;
            QTest::newRow("S7-300" + n) << int(drvS7_300) << dir;
            QTest::newRow("Schneider M221" + n) << int(drvSchneiderM221) << dir;
            QTest::newRow("VisualPLC" + n) << int(drvVisualPLC) << dir;
        }
    }
    void addressesAtTheEndsOfTheRange()
    {
        QFETCH(int, familia);
        QFETCH(int, dir);
        Banco b(familia);
        QString why;
        Enderezos e{dir, 2, dir, 2, dir, 2, dir, true};
        QVERIFY2(b.arrancaEConecta(&why, e), qPrintable(why));
        // A reply held from an earlier read, so that the Schneider tick distributes.
        b.io.RespostaSchneider = patron(17, 3);
        ImaxeES esperada = b.io;
        if (familia == drvVisualPLC) {
            esperada.SaidasDixitais[1] = esperada.SaidasDixitais[2] = 0;
            esperada.SaidasAnaloxicas[1] = esperada.SaidasAnaloxicas[2] = 0;
        }
        b.tick(b.planta->ticks());
        QCOMPARE(arrays(b.io).toHex(), arrays(esperada).toHex());
        for (int i = 13; i <= 32; ++i)
            QCOMPARE(b.io.TramaSchneider[i], esperada.TramaSchneider[i]);
        QVERIFY(b.informes.isEmpty());
    }

    // No family configured, or a code above 7, with the timer on: the ticks send nothing
    // to any of the peers that are there, read nothing, and change nothing.
    void noFamilyDoesNothing_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::newRow("255, none") << 255;
        QTest::newRow("8") << 8;
        QTest::newRow("200") << 200;
    }
    void noFamilyDoesNothing()
    {
        QFETCH(int, codigo);
        ModbusPeer modbus(PlantaModbus::programa());
        QVERIFY(modbus.arranca());
        FinsResponderProcess fins;
        QString why;
        QVERIFY2(fins.start(&why), qPrintable(why));
        qboxtest::EmuladorVpu emu;
        QVERIFY(emu.creaMemoria());
        emu.rexistra();
        emu.escribeVarGlob(qboxtest::VarGlobVpu().escalar("I0", 1).escalar("Q0", 1).escalar("QW0", 2).escalar("IW0", 2).bytes());
        emu.escribe8(2, 0x5a);
        VarVpuD::Opcions o;
        o.memoria = emu.nomeMemoria();
        o.cartafolActual = emu.cartafolActual();
        VarVpuD vpu(o);
        vpu.inicia();
        const QByteArray memoria = emu.copia();

        ImaxeES io;
        qboxtest::encheImaxe(io);
        EnlacePLC link(io, vpu);
        QStringList informes;
        link.ponInforme([&informes](const QString &t) { informes << t; });
        QVERIFY(link.conectaModbus(kLocal, modbus.porto()));
        QVERIFY(link.visualPLCInstalado());
        io.IPPLC = kLocal;
        io.PortoPLC = fins.port();
        io.DriverPLC = uint8_t(codigo);
        io.FaseOmron = 2;
        io.NumEntradas = io.NumSaidas = io.NumEntradasAna = 2;
        modbus.rexistro();
        const QByteArray antes = qboxtest::imaxe(io);

        for (int t = 0; t < 5; ++t)
            link.tickCompleto();
        QCOMPARE(qboxtest::imaxe(io).toHex(), antes.toHex());
        QCOMPARE(io.FaseOmron, uint8_t(2));
        QVERIFY(modbus.rexistro().isEmpty());
        QCOMPARE(fins.served(), 0);
        QVERIFY(emu.copia() == memoria);
        QVERIFY(informes.isEmpty());
    }
};

QBOX_TEST(tst_intercambio)
#include "tst_intercambio.moc"
