// The S7-1200/1500 panel end to end: node-snap7's server stands in for the PLC, the real
// link connects to it as the connection dialog does, and the exchange tick and the panel's
// data tick run in turns, as their timers would.
#include "qboxtest.h"
#include "conexions7.h"

#include "enlace.h"
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simulador.h"
#include "tests/peers/s7_server/s7peer.h"
#include "varvpud.h"

class tst_simulador_s7 : public QObject {
    Q_OBJECT
    S7Peer *peer = nullptr;

    // A few rounds of both ticks: enough for a value to go to the PLC and come back.
    static void ticks(Tfrm_simulador &panel, EnlacePLC &link)
    {
        for (int i = 0; i < 3; ++i) {
            panel.TimerDatosTimer();
            link.tickCompleto();
        }
        panel.TimerDatosTimer();
    }

private slots:
    void initTestCase()
    {
        peer = new S7Peer(qboxtest::sourceDir() + QStringLiteral("/tests/peers/s7_server"));
        QString why;
        QVERIFY2(peer->start(&why), qPrintable(why));
    }
    void cleanupTestCase()
    {
        delete peer;
        Mensaxes::ponPresentador(nullptr);
        Tfrm_simulador::estadoFamilia() = EstadoPanel();
    }

    void switchesReachThePlcAndOutputsLightTheLamps()
    {
        proba::ini("[Simulador]\nIB=3\nQB=5\nIW=64\nQW=80\nI1=1\n");
        Tfrm_simulador::estadoFamilia() = EstadoPanel();
        QVERIFY(peer->set(QStringLiteral("PE"), 0, QByteArray(100, '\0')));
        QVERIFY(peer->set(QStringLiteral("PA"), 0, QByteArray(100, '\0')));

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        // The connection dialog's steps for the S7-1200/1500.
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvS7_1200;
        QVERIFY(qboxtest::conectaS7(link, io, peer->port()));

        Tfrm_simulador panel(nullptr, io);
        panel.show();
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());
        QVERIFY(panel.TimerDatos->isActive());
        TestClock clock; // time passes only when the test says so

        // Switches 1, 9 and 14 clicked, input 2 a push button held down, the knobs turned.
        for (int k : {1, 9, 14, 2})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(10);
        ticks(panel, link);
        QCOMPARE(peer->get(QStringLiteral("PE"), 3, 2), QByteArray("\x03\x21", 2));
        QCOMPARE(peer->get(QStringLiteral("PE"), 64, 4), QByteArray("\x36\x00\x6c\x00", 4));
        QCOMPARE(peer->get(QStringLiteral("PE"), 2, 1), QByteArray(1, '\0'));
        QCOMPARE(peer->get(QStringLiteral("PE"), 5, 1), QByteArray(1, '\0'));

        // The push button comes back; switch 1 opened again.
        clock.advance(500);
        QTest::mouseClick(panel.ImagePul(1), Qt::LeftButton);
        ticks(panel, link);
        QCOMPARE(peer->get(QStringLiteral("PE"), 3, 2), QByteArray("\x00\x21", 2));

        // Outputs Q5.0, Q5.7 and Q6.1 and the word QW80 set in the PLC.
        QVERIFY(peer->set(QStringLiteral("PA"), 5, QByteArray("\x81\x02", 2)));
        QVERIFY(peer->set(QStringLiteral("PA"), 80, QByteArray("\x36\x00", 2)));
        ticks(panel, link);
        for (int j = 0; j < 10; ++j) {
            const bool lit = j == 0 || j == 7 || j == 9;
            QCOMPARE(panel.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit);
            QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(panel.Indicador(0)->position(), 5.0);
        QVERIFY(panel.control<TindLed>(QStringLiteral("AQ0"))->ledValue());

        // Leaving stops the exchange; the link stays.
        panel.MnuSalirClick();
        QVERIFY(!exchange.isOn());
        QVERIFY(io.PLCConectado);
        link.pechaSocketS7();
    }

    // Out of the box every address is 0, so the knobs' words would be written over the input
    // bytes: the connect is refused and the exchange stays off. With the knobs moved past the
    // inputs, each switch arrives alone at its own bit and the knobs at their own words.
    void nothingStoredIsRefusedThenEveryBitArrives()
    {
        proba::ini();
        Tfrm_simulador::estadoFamilia() = EstadoPanel();
        QVERIFY(peer->set(QStringLiteral("PE"), 0, QByteArray(8, '\0')));

        qboxtest::EnlaceS7 s7; // the connection dialog's steps for the S7-1200/1500
        QVERIFY(s7.conecta(drvS7_1200, peer->port()));

        Tfrm_simulador panel(nullptr, s7.io);
        panel.show();
        panel.FormShow();
        panel.MnuConectarClick();
        QCOMPARE(proba::mensaxes(), QStringList{Mensaxes::par(Mensaxes::rsasignacininc(), Mensaxes::rsreviseeldire())});
        QVERIFY(!s7.exchange.isOn());
        QVERIFY(!panel.TimerDatos->isActive());
        QVERIFY(panel.SpinIW->isEnabled());

        proba::mensaxes().clear();
        panel.SpinIW->setValue(2);
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(s7.exchange.isOn());
        panel.Anal1->setPosition(10);
        panel.Anal2->setPosition(5);
        for (int k = 1; k <= 14; ++k) {
            panel.ImagePulClick(k);
            ticks(panel, s7.link);
            QByteArray want(2, '\0');
            want[(k - 1) / 8] = char(1 << ((k - 1) % 8));
            QCOMPARE(peer->get(QStringLiteral("PE"), 0, 6).toHex(' '), (want + QByteArray("\x6c\x00\x36\x00", 4)).toHex(' '));
            panel.ImagePulClick(k);
        }
        panel.MnuSalirClick();
        s7.link.pechaSocketS7();
    }
};

QBOX_TEST(tst_simulador_s7)
#include "tst_simulador_s7.moc"
