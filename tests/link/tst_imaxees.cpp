#include "qboxtest.h"

#include "exchangetimer.h"
#include "imaxees.h"
#include "mensaxes.h"

class tst_imaxees : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startValues()
    {
        ImaxeES io;
        QCOMPARE(io.DriverPLC, uint8_t(drvNone));
        QCOMPARE(io.DirEntradas, 0);
        QVERIFY(io.RespostaSchneider.isEmpty());
        QCOMPARE(io.InterfaceS7, nullptr);
        QCOMPARE(io.SocketS7.rfd, 0);
        for (int i = 1; i <= 11; ++i) {
            QCOMPARE(io.EntradasDixitais[i], uint8_t(0));
            QCOMPARE(io.SaidasAnaloxicas[i], uint8_t(0));
        }
        for (int i = 0; i <= 32; ++i)
            QCOMPARE(io.TramaSchneider[i], uint8_t(0));
        QVERIFY(!io.PLCConectado);
    }

    void valuesWhenShown()
    {
        ImaxeES io;
        io.NumSaidas = 3;
        io.NumEntradas = 2;
        io.DirSaidas = 7;
        io.DirEntradas = 9;
        io.FaseOmron = 2;
        io.UsaAnaloxicas = true;
        io.PLCConectado = true;
        io.NumEntradasAna = 6;
        io.DirEntradasAna = 12;
        io.EntradasDixitais[4] = 0x5a;
        io.ponValoresInicio();
        QCOMPARE(io.NumSaidas, 0);
        QCOMPARE(io.NumEntradas, 0);
        QCOMPARE(io.DirSaidas, 0);
        QCOMPARE(io.DirEntradas, 100);
        QCOMPARE(io.FaseOmron, uint8_t(0));
        QVERIFY(!io.UsaAnaloxicas);
        QVERIFY(!io.PLCConectado);
        // The other counts, addresses and the arrays keep their values.
        QCOMPARE(io.NumEntradasAna, 6);
        QCOMPARE(io.DirEntradasAna, 12);
        QCOMPARE(io.EntradasDixitais[4], uint8_t(0x5a));
    }

    void checkedAccessNeverLeavesTheArray_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("inside");
        QTest::newRow("below") << 0 << false;
        QTest::newRow("first") << 1 << true;
        QTest::newRow("last") << 11 << true;
        QTest::newRow("past") << 12 << false;
        QTest::newRow("far") << -1000 << false;
    }
    void checkedAccessNeverLeavesTheArray()
    {
        QFETCH(int, index);
        QFETCH(bool, inside);
        ImaxeES io;
        QCOMPARE(io.SaidasDixitais.set(index, 0xff), inside);
        QCOMPARE(io.SaidasDixitais.get(index), uint8_t(inside ? 0xff : 0));
        int lit = 0;
        for (int i = 1; i <= 11; ++i)
            lit += io.SaidasDixitais[i] != 0;
        QCOMPARE(lit, inside ? 1 : 0);
        // Neighbouring arrays are untouched.
        for (int i = 1; i <= 11; ++i) {
            QCOMPARE(io.EntradasDixitais[i], uint8_t(0));
            QCOMPARE(io.EntradasAnaloxicas[i], uint8_t(0));
        }
    }

    void familyNames()
    {
        QCOMPARE(nomeDriverPLC(drvSchneider), QStringLiteral("Schneider ")); // trailing blank kept
        QCOMPARE(nomeDriverPLC(drvVisualPLC), QStringLiteral("VisualPLC"));
        QCOMPARE(nomeDriverPLC(8), QString());
        QCOMPARE(nomeDriverPLC(255), QString());
    }

    void refusalPairs()
    {
        QCOMPARE(Mensaxes::par(Mensaxes::rscadena3(), Mensaxes::rscadena4()),
                 QStringLiteral("No está conectado a ningún PLC\n\rEstablezca la comunicación antes de conectarse a la "
                                "maqueta en Menu.Configuración"));
        QCOMPARE(Mensaxes::par(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire()),
                 QStringLiteral("Asignación incorrecta.\n\rRevise el direccionamiento de Entradas/Salidas"));
    }

    void manualTimerSwitch()
    {
        ManualExchangeTimer t;
        t.switchOn();
        t.switchOn();
        QVERIFY(t.isOn());
        t.setEnabled(false);
        QVERIFY(!t.isOn());
        QCOMPARE(t.ons, 2);
        QCOMPARE(t.offs, 1);
    }

    void realTimerIsNotRestartedBySwitchingOnAgain()
    {
        int ticks = 0;
        QtExchangeTimer t([&] { ++ticks; });
        QCOMPARE(t.interval(), 50);
        QVERIFY(!t.isOn());
        QElapsedTimer clock;
        clock.start();
        t.switchOn();
        // Switching on again every 10 ms must not push the first tick further away.
        while (ticks == 0 && clock.elapsed() < 1000) {
            QTest::qWait(10);
            t.switchOn();
        }
        // A timer started again at each switch-on would never reach its 50 ms period here.
        QCOMPARE(ticks > 0, true);
        t.switchOff();
        QVERIFY(!t.isOn());
    }
};

QBOX_TEST(tst_imaxees)
#include "tst_imaxees.moc"
