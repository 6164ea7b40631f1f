// The S7-300 panel end to end: node-snap7's server stands in for an S7-300, the real link
// connects to it as the connection dialog does for that family, and the exchange tick and
// the panel's data tick run in turns. A small program in the test plays the PLC's: it
// copies the inputs E3.0 .. E4.7 onto the outputs A5.0 .. A6.7 and the analog input EW64
// onto AW82.
#include "qboxtest.h"
#include "conexions7.h"

#include <QLabel>

#include "enlace.h"
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simulador300.h"
#include "tests/peers/s7_server/s7peer.h"
#include "varvpud.h"

class tst_simulador300_s7 : public QObject {
    Q_OBJECT
    S7Peer *peer = nullptr;

    // One scan of the PLC's program.
    void programa()
    {
        peer->set(QStringLiteral("PA"), 5, peer->get(QStringLiteral("PE"), 3, 2));
        peer->set(QStringLiteral("PA"), 82, peer->get(QStringLiteral("PE"), 64, 2));
    }
    void ticks(Tfrm_simulador300 &panel, EnlacePLC &link)
    {
        for (int i = 0; i < 3; ++i) {
            panel.TimerDatosTimer();
            link.tickCompleto();
            programa();
        }
        link.tickCompleto();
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
        Tfrm_simulador300::estadoFamilia() = EstadoPanel();
    }

    void inputsReachThePlcAndOutputsLightTheLamps()
    {
        proba::ini("[Simulador300]\nIB=3\nQB=5\nIW=64\nQW=80\n");
        Tfrm_simulador300::estadoFamilia() = EstadoPanel();
        QVERIFY(peer->set(QStringLiteral("PE"), 0, QByteArray(100, '\0')));
        QVERIFY(peer->set(QStringLiteral("PA"), 0, QByteArray(100, '\0')));

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        // The connection dialog's steps for the S7-300.
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvS7_300;
        QVERIFY(qboxtest::conectaS7(link, io, peer->port()));

        Tfrm_simulador300 panel(nullptr, io);
        panel.show();
        panel.FormShow();
        panel.MnuConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());

        // Switches 1, 8 and 16 on: E3.0, E3.7, E4.7 as the labels name them.
        QCOMPARE(panel.control<QLabel>(QStringLiteral("Label57"))->text(), QStringLiteral("4.7"));
        for (int k : {1, 8, 16})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(10);
        ticks(panel, link);
        QCOMPARE(peer->get(QStringLiteral("PE"), 3, 2), QByteArray("\x81\x80", 2));
        QCOMPARE(peer->get(QStringLiteral("PE"), 64, 4), QByteArray("\x36\x00\x6c\x00", 4));

        // The program's copies light A5.0, A5.7, A6.7 and show EW64 on AW82.
        for (int j = 0; j < 16; ++j) {
            const bool lit = j == 0 || j == 7 || j == 15;
            QCOMPARE(panel.control<TindLed>(QStringLiteral("Q%1").arg(j))->ledValue(), lit);
            QCOMPARE(int(panel.SalidaQ0(j)->state()), int(lit ? TAdvLed::lsOn : TAdvLed::lsOff));
        }
        QCOMPARE(panel.Indicador(1)->position(), 5.0);
        // A word set in the PLC itself: AW80 = 27648.
        QVERIFY(peer->set(QStringLiteral("PA"), 80, QByteArray("\x6c\x00", 2)));
        ticks(panel, link);
        QCOMPARE(panel.Indicador(0)->position(), 10.0);

        panel.MnuSalirClick();
        QVERIFY(!exchange.isOn());
        link.pechaSocketS7();
    }
};

QBOX_TEST(tst_simulador300_s7)
#include "tst_simulador300_s7.moc"
