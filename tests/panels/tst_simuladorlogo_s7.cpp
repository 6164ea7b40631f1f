// The LOGO! panel end to end: node-snap7's server stands in for a LOGO!, the real link
// connects to it as the connection dialog does for that family (inputs and analog words in
// the V memory, DB1; outputs Q1 .. Q4 in the output area; the analog output at VW1072 plus
// its address). A small program in the test plays the LOGO!'s: Q1 := I1 AND I2,
// Q4 := NOT I8, and AQ1 := AI2.
#include "qboxtest.h"
#include "conexions7.h"

#include "enlace.h"
#include "gauges.h"
#include "knobs.h"
#include "leds.h"
#include "panelproba.h"
#include "simuladorlogo.h"
#include "tests/peers/s7_server/s7peer.h"
#include "varvpud.h"

class tst_simuladorlogo_s7 : public QObject {
    Q_OBJECT
    S7Peer *peer = nullptr;

    void programa()
    {
        const uint8_t i = uint8_t(peer->get(QStringLiteral("DB1"), 0, 1).at(0));
        const uint8_t q = uint8_t(((i & 0x03) == 0x03 ? 0x01 : 0) | ((i & 0x80) ? 0 : 0x08));
        peer->set(QStringLiteral("PA"), 0, QByteArray(1, char(q)));
        peer->set(QStringLiteral("DB1"), 1072 + 6, peer->get(QStringLiteral("DB1"), 4 + 2, 2));
    }
    void ticks(Tfrm_simuladorlogo &panel, EnlacePLC &link)
    {
        for (int i = 0; i < 3; ++i) {
            panel.TimerDatosTimer();
            link.tickCompleto();
            programa();
        }
        link.tickCompleto();
        panel.TimerDatosTimer();
    }
    static QList<int> lit(Tfrm_simuladorlogo &panel)
    {
        QList<int> on;
        for (int j = 1; j <= 4; ++j)
            if (panel.control<TindLed>(QStringLiteral("L_Q%1").arg(j))->ledValue())
                on << j;
        return on;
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
        Tfrm_simuladorlogo::estadoFamilia() = EstadoPanel();
    }

    void inputsReachTheLogoAndOutputsLightTheLamps()
    {
        proba::ini("[Simuladorlogo]\nIW=4\nQW=6\n");
        Tfrm_simuladorlogo::estadoFamilia() = EstadoPanel();
        QVERIFY(peer->set(QStringLiteral("DB1"), 0, QByteArray(16, '\0')));
        QVERIFY(peer->set(QStringLiteral("DB1"), 1072, QByteArray(16, '\0')));
        QVERIFY(peer->set(QStringLiteral("PA"), 0, QByteArray(4, '\0')));

        ImaxeES io;
        ManualExchangeTimer exchange;
        io.TiempoLecturaEscritura = &exchange;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.IPPLC = QStringLiteral("127.0.0.1");
        io.DriverPLC = drvLogo;
        QVERIFY(qboxtest::conectaS7(link, io, peer->port()));

        Tfrm_simuladorlogo panel(nullptr, io);
        panel.show();
        panel.FormShow();
        panel.Mnu_ConectarClick();
        QVERIFY(proba::mensaxes().isEmpty());
        QVERIFY(exchange.isOn());

        // Nothing pressed: I8 is off, so Q4 lights.
        ticks(panel, link);
        QCOMPARE(lit(panel), QList<int>{4});

        // I1, I2 and I8 on: V0.0, V0.1, V0.7; the knobs into VW4 and VW6.
        for (int k : {1, 2, 8})
            QTest::mouseClick(panel.ImagePul(k), Qt::LeftButton);
        panel.Anal1->setPosition(5);
        panel.Anal2->setPosition(7.5);
        ticks(panel, link);
        QCOMPARE(peer->get(QStringLiteral("DB1"), 0, 2), QByteArray("\x83\x00", 2));
        QCOMPARE(peer->get(QStringLiteral("DB1"), 4, 4), QByteArray("\x01\xf4\x02\xee", 4));
        QCOMPARE(lit(panel), QList<int>{1});
        QCOMPARE(int(panel.control<TAdvLed>(QStringLiteral("Salida_1"))->state()), int(TAdvLed::lsOn));
        QCOMPARE(panel.Indicador(0)->position(), 7.5); // AQ1 = AI2 = 750

        panel.Mnu_SalirClick();
        QVERIFY(!exchange.isOn());
        link.pechaSocketS7();
    }
};

QBOX_TEST(tst_simuladorlogo_s7)
#include "tst_simuladorlogo_s7.moc"
