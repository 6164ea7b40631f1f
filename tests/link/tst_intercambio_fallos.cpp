// The cyclic exchange when the PLC goes away or stops answering: the ticks stay short, a
// lasting fault is reported once, and the exchange takes the PLC up again by itself where
// the family reconnects (elsewhere after a new connect, as from the connection dialog).
// Also the connection dialog's Omron probe over a real UDP socket.
#include "qboxtest.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QUdpSocket>

#include "configuracion.h"
#include "ficheiroini.h"
#include "intercambio.h"
#include "mensaxes.h"

using namespace intercambio;

namespace {

// Whatever the PLC does, one tick lasts less than this.
constexpr qint64 kTickMaximoMs = 100;

QStringList mostradas;
void recolle(QWidget *, const QString &text) { mostradas << text; }

void filasDeFamilias()
{
    QTest::addColumn<int>("familia");
    QTest::newRow("Codesys") << int(drvCodesys);
    QTest::newRow("Omron") << int(drvOmron);
    QTest::newRow("Schneider") << int(drvSchneider);
    QTest::newRow("Schneider M221") << int(drvSchneiderM221);
    QTest::newRow("S7-1200/1500") << int(drvS7_1200);
    QTest::newRow("S7-300") << int(drvS7_300);
    QTest::newRow("LOGO!") << int(drvLogo);
    QTest::newRow("VisualPLC") << int(drvVisualPLC);
}

// Ticks a whole exchange may take once the PLC is back: a reconnect that is still in
// progress is taken up at the next tick, and an Omron cycle is four ticks.
constexpr int kTicksParaRetomar = 12;

} // namespace

class tst_intercambio_fallos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        mostradas.clear();
        Mensaxes::ponPresentador(&recolle);
    }
    void cleanup()
    {
        Mensaxes::ponPresentador(nullptr);
        FicheiroIni::ponRuta(QString());
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // The PLC is switched off in the middle of a run and on again. While it is gone every
    // tick is short, the image keeps its bytes and nothing floods the user; once it is back
    // the families that reconnect exchange again by themselves, the others after a new
    // connect from the dialog.
    void peerStoppedAndStartedAgain_data() { filasDeFamilias(); }
    void peerStoppedAndStartedAgain()
    {
        QFETCH(int, familia);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);

        QVERIFY(b.planta->para());
        ponEntradas(b.io, 2);
        const QByteArray antes = arrays(b.io);
        b.tickMaisLongoMs = 0;
        b.tick(20);
        QVERIFY2(b.tickMaisLongoMs < kTickMaximoMs, qPrintable(QString::number(b.tickMaisLongoMs)));
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());
        // Nothing is reported: the Modbus and S7 errors are swallowed, a datagram to a PLC
        // that is off is no send error, and the emulator's memory stays readable.
        QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));

        QVERIFY(b.planta->rearranca());
        if (b.planta->retomaSo()) {
            QVERIFY(b.intercambia(3, kTicksParaRetomar) > 0);
        } else {
            // The Schneider clients and the S7 connection stay down until a new connect.
            QCOMPARE(b.intercambia(3, kTicksParaRetomar), -1);
            QVERIFY(b.planta->conecta(*b.link, b.io));
            QVERIFY(b.intercambia(4, kTicksParaRetomar) > 0);
        }
        QVERIFY(b.tickMaisLongoMs < kTickMaximoMs);
        QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));
    }

    // The PLC takes the requests and never answers (a Modbus server that accepts and stays
    // silent, an Omron controller that hangs, an S7 server whose worker waits): no tick
    // lasts longer than the budget, the image keeps its bytes, and once the PLC answers
    // again the exchange goes on (where the family cannot reconnect, after a new connect).
    void silentPeerNeverHoldsATick_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("Codesys") << int(drvCodesys);
        QTest::newRow("Omron") << int(drvOmron);
        QTest::newRow("Schneider") << int(drvSchneider);
        QTest::newRow("Schneider M221") << int(drvSchneiderM221);
        QTest::newRow("S7-1200/1500") << int(drvS7_1200);
        QTest::newRow("S7-300") << int(drvS7_300);
        QTest::newRow("LOGO!") << int(drvLogo);
    }
    void silentPeerNeverHoldsATick()
    {
        QFETCH(int, familia);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);

        QVERIFY(b.planta->cala());
        ponEntradas(b.io, 2);
        const QByteArray antes = arrays(b.io);
        b.tickMaisLongoMs = 0;
        QElapsedTimer total;
        total.start();
        b.tick(20);
        const qint64 todo = total.elapsed();
        QVERIFY(b.planta->fala());
        qInfo("longest tick %lld ms, 20 ticks %lld ms", b.tickMaisLongoMs, todo);
        QVERIFY2(b.tickMaisLongoMs < kTickMaximoMs, qPrintable(QString::number(b.tickMaisLongoMs)));
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());

        int n = b.intercambia(3, kTicksParaRetomar);
        if (n < 0 && !b.planta->retomaSo()) {
            QVERIFY(b.planta->conecta(*b.link, b.io));
            n = b.intercambia(4, kTicksParaRetomar);
        }
        QVERIFY2(n > 0, "the exchange goes on once the PLC answers again");
        // And it is in step again: what the PLC answered late does not keep the image
        // behind; a whole exchange takes its usual ticks.
        n = b.intercambia(5, kTicksParaRetomar);
        QVERIFY2(n > 0 && n <= b.planta->ticks() + 1, qPrintable(QString::number(n)));
        QVERIFY(b.informes.isEmpty());
    }

    // An Omron link whose datagrams cannot be sent (here: port 0, which no datagram can be
    // sent to) is reported once for as long as the fault lasts, not once a tick; the cycle
    // goes on, and a new fault after the link has worked again is reported once more.
    void omronSendErrorReportedOncePerFault_data()
    {
        QTest::addColumn<bool>("usaAnaloxicas");
        QTest::newRow("with analog inputs") << true;
        QTest::newRow("without analog inputs: phase 2 sends nothing") << false;
    }
    void omronSendErrorReportedOncePerFault()
    {
        QFETCH(bool, usaAnaloxicas);
        Banco b(drvOmron);
        auto &omron = static_cast<PlantaOmron &>(*b.planta);
        Enderezos e = omron.tipicos();
        e.usaAnaloxicas = usaAnaloxicas;
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, e), qPrintable(why));
        // The fault is reported once, and the console is not flooded either.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QUdpSocket")));

        b.io.PortoPLC = 0;
        b.tick(12);
        QCOMPARE(b.informes.size(), 1);
        QVERIFY2(b.informes[0].contains(QStringLiteral("Omron")) && b.informes[0].contains(kLocal),
                 qPrintable(b.informes[0]));
        QCOMPARE(b.io.FaseOmron, uint8_t(0)); // 12 ticks: three whole cycles
        QVERIFY(b.tickMaisLongoMs < kTickMaximoMs);

        b.io.PortoPLC = omron.porto;
        QVERIFY(b.intercambia(2, kTicksParaRetomar) > 0);
        QCOMPARE(b.informes.size(), 1);

        b.io.IPPLC = QStringLiteral("127.0.0.256");
        b.tick(8);
        QCOMPARE(b.informes.size(), 2);
    }

    // Without a presenter of its own the link shows its report in a message box once the
    // tick has returned, not inside it.
    void reportShownAfterTheTick()
    {
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.DriverPLC = drvOmron;
        io.IPPLC = kLocal;
        io.PortoPLC = 0;
        link.TiempoLecturaEscrituraTimer();
        QVERIFY(mostradas.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(mostradas.size(), 1, 2000);
        for (int t = 0; t < 4; ++t)
            link.TiempoLecturaEscrituraTimer();
        QCoreApplication::processEvents();
        QCOMPARE(mostradas.size(), 1);
    }

    // The connection dialog's Omron case over a real UDP socket and the launcher's link:
    // the probe goes out as it is described, and after Timer1 the reply wait decides. A
    // peer that never answers gives "No puedo establecer conexión..." after the whole wait;
    // the FINS responder's answer connects; another datagram leaves the dialog waiting.
    void omronDialogOverRealSockets_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::newRow("never answers") << QStringLiteral("silent");
        QTest::newRow("FINS responder") << QStringLiteral("responder");
        QTest::newRow("another datagram") << QStringLiteral("other");
    }
    void omronDialogOverRealSockets()
    {
        QFETCH(QString, peer);
        const QString ini = qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini");
        FicheiroIni::ponRuta(ini);
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        int lecturas = 0;
        Tfrm_configuracion dlg(nullptr, io, link, [&lecturas] { ++lecturas; });
        dlg.FormShow();

        QUdpSocket mudo;
        FinsResponderProcess fins;
        quint16 porto = 0;
        if (peer == QLatin1String("responder")) {
            QString why;
            QVERIFY2(fins.start(&why), qPrintable(why));
            porto = fins.port();
        } else {
            QVERIFY(mudo.bind(QHostAddress::LocalHost, 0));
            porto = mudo.localPort();
        }

        dlg.findChild<QComboBox *>(QStringLiteral("RG_Fabricante"))->setCurrentIndex(drvOmron);
        const char *octetos[4] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i)
            dlg.findChild<QLineEdit *>(QStringLiteral("IP%1").arg(i + 1))->setText(QLatin1String(octetos[i]));
        dlg.findChild<QLineEdit *>(QStringLiteral("Ed_Porto"))->setText(QString::number(porto));
        dlg.Timer1->setInterval(20);
        dlg.esperaOmronMs = 300;

        dlg.Btn_AceptarClick();
        QVERIFY(dlg.Timer1->isActive());
        QCOMPARE(dlg.Timer1->interval(), 20);
        if (peer != QLatin1String("responder")) {
            QVERIFY(mudo.waitForReadyRead(2000));
            QByteArray sonda(int(mudo.pendingDatagramSize()), 0);
            QHostAddress de;
            quint16 dePorto = 0;
            mudo.readDatagram(sonda.data(), sonda.size(), &de, &dePorto);
            QCOMPARE(sonda.toHex(), (QByteArray::fromHex("800002000000000100ff0501") + QByteArray(7, 0)).toHex());
            if (peer == QLatin1String("other")) {
                const QByteArray outra = QByteArray::fromHex("c000020000010000000a01020000");
                QCOMPARE(mudo.writeDatagram(outra, de, dePorto), qint64(outra.size()));
            }
        }

        QElapsedTimer reloxo;
        reloxo.start();
        dlg.Timer1Timer(); // Timer1's tick, driven here
        const qint64 agardou = reloxo.elapsed();
        QVERIFY(!dlg.Timer1->isActive());

        if (peer == QLatin1String("silent")) {
            QVERIFY2(agardou >= 290, qPrintable(QString::number(agardou)));
            QVERIFY2(agardou < 300 + 1000, qPrintable(QString::number(agardou)));
            QCOMPARE(mostradas, QStringList{QStringLiteral("No puedo establecer conexión...")});
            QVERIFY(!io.PLCConectado);
            QVERIFY(!QFile::exists(ini));
            QCOMPARE(lecturas, 0);
        } else if (peer == QLatin1String("responder")) {
            QVERIFY(mostradas.isEmpty());
            QVERIFY(io.PLCConectado);
            QCOMPARE(lecturas, 1);
            QCOMPARE(FicheiroIni(ini).ReadInteger(QStringLiteral("Comunicacion"), QStringLiteral("PLC"), -1), int(drvOmron));
            QCOMPARE(FicheiroIni(ini).ReadInteger(QStringLiteral("Comunicacion"), QStringLiteral("Porto"), -1), int(porto));
        } else {
            QVERIFY(mostradas.isEmpty());
            QVERIFY(!io.PLCConectado);
            QVERIFY(!QFile::exists(ini));
            QVERIFY(agardou < 300); // the datagram was there: no waiting out the time
        }
    }
};

QBOX_TEST(tst_intercambio_fallos)
#include "tst_intercambio_fallos.moc"
