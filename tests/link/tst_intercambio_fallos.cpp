// The cyclic exchange when the PLC goes away, answers late or stops answering: the interface
// thread is never held, one late reply ends no link, a lasting fault is reported once, a
// failed new connect leaves the working link alone, and the exchange takes the PLC up again
// by itself where the family reconnects (elsewhere after a new connect, as from the
// connection dialog).
#include "qboxtest.h"

#include <QTcpServer>
#include <QTimer>
#include <chrono>
#include <limits>

#include "exchangetimer.h"
#include "ficheiroini.h"
#include "intercambio.h"
#include "mensaxes.h"
#include "nodave.h"

using namespace intercambio;

namespace {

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
        b.tick(20);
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
        QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));
    }

    // The PLC takes the requests and never answers (a Modbus server that accepts and stays
    // silent, an Omron controller that hangs, an S7 server whose worker waits). The tick
    // hands the exchange over and returns: an event posted right after it is handled while
    // the exchange still waits for the PLC, and the ticks that come meanwhile are skipped.
    // The image keeps its bytes, and once the PLC answers again the exchange goes on by
    // itself and is in step at once.
    void silentPeerNeverHoldsTheInterface_data()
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
    void silentPeerNeverHoldsTheInterface()
    {
        QFETCH(int, familia);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);

        QVERIFY(b.planta->cala());
        ponEntradas(b.io, 2);
        const QByteArray antes = arrays(b.io);
        // Omron's wait is one request's: the phase that asks for the outputs.
        if (familia == drvOmron)
            b.io.FaseOmron = 1;
        QObject contexto;
        bool atendido = false, enCursoAoAtender = false;
        b.link->TiempoLecturaEscrituraTimer();
        QMetaObject::invokeMethod(&contexto, [&] {
            atendido = true;
            enCursoAoAtender = b.link->emCurso();
        }, Qt::QueuedConnection);
        QVERIFY(b.link->emCurso());
        const int saltados = b.link->ticksSaltados();
        b.link->TiempoLecturaEscrituraTimer();
        QCOMPARE(b.link->ticksSaltados(), saltados + 1);
        QTRY_VERIFY(atendido);
        QVERIFY2(enCursoAoAtender, "the event waited for the exchange");

        QVERIFY(b.planta->fala());
        QTRY_VERIFY_WITH_TIMEOUT(!b.link->emCurso(), 30000);
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());
        QVERIFY2(b.intercambia(3, kTicksParaRetomar) > 0, "the exchange goes on once the PLC answers again");
        // And it is in step again: what the PLC answered late does not keep the image
        // behind; a whole exchange takes its usual ticks.
        const int n = b.intercambia(5, kTicksParaRetomar);
        QVERIFY2(n > 0 && n <= b.planta->ticks() + 1, qPrintable(QString::number(n)));
        QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));
    }

    // A PLC that holds one reply back for a while (300 ms: busy with a download, a loaded
    // network) and then answers everything: the exchange waits, goes on by itself, reports
    // nothing, and later reads are correct.
    void lateReplyEndsNoLink_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("Codesys") << int(drvCodesys);
        QTest::newRow("Schneider") << int(drvSchneider);
        QTest::newRow("Schneider M221") << int(drvSchneiderM221);
        QTest::newRow("S7-1200/1500") << int(drvS7_1200);
        QTest::newRow("S7-300") << int(drvS7_300);
        QTest::newRow("LOGO!") << int(drvLogo);
    }
    void lateReplyEndsNoLink()
    {
        QFETCH(int, familia);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);

        QVERIFY(b.planta->retenRespostas());
        b.link->TiempoLecturaEscrituraTimer();
        QTest::qWait(300); // the PLC is busy; the interface goes on meanwhile
        QVERIFY(b.link->emCurso());
        QVERIFY(b.planta->soltaRespostas());
        QTRY_VERIFY_WITH_TIMEOUT(!b.link->emCurso(), 10000);
        for (int semente = 2; semente < 5; ++semente) {
            const int n = b.intercambia(semente, kTicksParaRetomar);
            QVERIFY2(n > 0 && n <= 2, qPrintable(QString::number(n)));
        }
        QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));
    }

    // A standing link that answers nothing (here: a PLC that accepts the connection and
    // never answers, or stops answering) is reported lost once, however many exchanges go
    // unanswered; the caption and outputs are the windows' and stay as the PLC last set
    // them. Once it answers again (exchange after exchange, as a working link does) a new
    // silence is a new fault, reported once more.
    void lostLinkReportedOncePerFault_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<bool>("mudoDendeOComezo");
        QTest::newRow("Codesys, silent from the connect on") << int(drvCodesys) << true;
        QTest::newRow("Schneider M221, goes silent") << int(drvSchneiderM221) << false;
        QTest::newRow("S7-1200/1500, goes silent") << int(drvS7_1200) << false;
        QTest::newRow("Omron, goes silent") << int(drvOmron) << false;
    }
    void lostLinkReportedOncePerFault()
    {
        QFETCH(int, familia);
        QFETCH(bool, mudoDendeOComezo);
        Banco b(familia);
        QString why;
        QVERIFY(b.arranca(&why));
        if (mudoDendeOComezo)
            QVERIFY(b.planta->cala());
        b.planta->tipicos().aplica(b.io);
        QVERIFY2(b.planta->conecta(*b.link, b.io), "the connect itself succeeds");
        b.io.PLCConectado = true;
        if (b.io.InterfaceS7)
            daveSetTimeout(b.io.InterfaceS7, 200000);
        // Longer than one unanswered exchange (a Modbus read waits 1 s): the silence spans
        // several of them, with the ticks skipped meanwhile.
        b.link->ponLimiteSilencio(1500);
        if (!mudoDendeOComezo) {
            QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);
            QVERIFY(b.planta->cala());
        }
        ponEntradas(b.io, 7);
        const QByteArray antes = arrays(b.io);

        QtExchangeTimer timer([&] { b.link->TiempoLecturaEscrituraTimer(); });
        timer.switchOn();
        QTRY_COMPARE_WITH_TIMEOUT(b.informes.size(), 1, 60000);
        QVERIFY2(b.informes[0].contains(b.io.IPPLC), qPrintable(b.informes[0]));
        // Three more unanswered exchanges: no second report.
        const int feitos = b.link->intercambiosAplicados();
        QTRY_VERIFY_WITH_TIMEOUT(b.link->intercambiosAplicados() >= feitos + 3, 30000);
        QCOMPARE(b.informes.size(), 1);
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());

        timer.switchOff();
        QTRY_VERIFY_WITH_TIMEOUT(!b.link->emCurso(), 10000);
        QVERIFY(b.planta->fala());
        QVERIFY(b.intercambia(2, kTicksParaRetomar) > 0);
        QVERIFY(b.intercambia(3, kTicksParaRetomar) > 0);
        QVERIFY(b.planta->cala());
        timer.switchOn();
        QTRY_COMPARE_WITH_TIMEOUT(b.informes.size(), 2, 60000);
        timer.switchOff();
        QTRY_VERIFY_WITH_TIMEOUT(!b.link->emCurso(), 10000);
        QVERIFY(b.planta->fala());
    }

    // A write's reply is judged by its frame: a whole reply with the request's transaction
    // and function and no exception is the PLC taking the write, whatever start address and
    // quantity it echoes (PLCs differ there). Such a PLC keeps its connection, both ways
    // cross at every exchange and nothing is reported, over longer than the silence limit.
    // An exception, another transaction or a malformed frame is no answer: told once.
    void writeReplyJudgedByItsFrame_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QByteArray>("modo");
        QTest::addColumn<QString>("informe"); // what the report says; empty: no report
        const QString perdido = QStringLiteral("no responde"), rexeitado = QStringLiteral("rechaza");
        QTest::newRow("Codesys, other start and quantity") << int(drvCodesys) << 16 << QByteArray("otherecho") << QString();
        QTest::newRow("Schneider, other start and quantity") << int(drvSchneider) << 16 << QByteArray("otherecho") << QString();
        QTest::newRow("M221 coils, other start and quantity") << int(drvSchneiderM221) << 15 << QByteArray("otherecho") << QString();
        QTest::newRow("M221 registers, other start and quantity") << int(drvSchneiderM221) << 16 << QByteArray("otherecho") << QString();
        QTest::newRow("Codesys, another transaction") << int(drvCodesys) << 16 << QByteArray("wrongtid") << perdido;
        QTest::newRow("Schneider, a wrong length") << int(drvSchneider) << 16 << QByteArray("badlength") << perdido;
        QTest::newRow("M221 coils, an exception") << int(drvSchneiderM221) << 15 << QByteArray("exception") << rexeitado;
        QTest::newRow("M221 registers, another transaction") << int(drvSchneiderM221) << 16 << QByteArray("wrongtid") << perdido;
    }
    void writeReplyJudgedByItsFrame()
    {
        QFETCH(int, familia);
        QFETCH(int, funcion);
        QFETCH(QByteArray, modo);
        QFETCH(QString, informe);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        b.conduceSaude();
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);
        auto &modbus = static_cast<PlantaModbus &>(*b.planta);
        const int aceptadas = modbus.peer.aceptadas();
        QVERIFY(modbus.peer.modo(modo, funcion));

        constexpr int TicksDeProba = 2 * EnlacePLC::LimiteSilencioMs / Banco::PeriodoTickMs;
        if (informe.isEmpty()) {
            for (int semente = 2; b.ticks < TicksDeProba; ++semente) {
                const int n = b.intercambia(semente, kTicksParaRetomar);
                QVERIFY2(n > 0 && n <= 2, qPrintable(QString::number(n)));
            }
            QCOMPARE(modbus.peer.aceptadas(), aceptadas); // never closed and opened again
            QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));
            return;
        }
        b.tick(TicksDeProba);
        QCOMPARE(b.informes.size(), 1);
        QVERIFY2(b.informes[0].contains(informe), qPrintable(b.informes[0]));
    }

    // "Aceptar" again, to a port where nothing listens, after a working link: the attempt
    // fails and the exchange with the first PLC goes on, its clients and handles as they were.
    void failedNewConnectKeepsTheWorkingLink_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("Codesys") << int(drvCodesys);
        QTest::newRow("Schneider") << int(drvSchneider);
        QTest::newRow("S7-1200/1500") << int(drvS7_1200);
        QTest::newRow("LOGO!") << int(drvLogo);
    }
    void failedNewConnectKeepsTheWorkingLink()
    {
        QFETCH(int, familia);
        Banco b(familia);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);
        quint16 pechado = 0;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            pechado = s.serverPort();
        }
        const daveConnection *conexion = b.io.ConexionS7;
        const int socket = b.io.SocketS7.rfd;
        if (familia == drvCodesys || familia == drvSchneider) {
            QVERIFY(!b.link->conectaModbus(kLocal, pechado));
        } else {
            QVERIFY(b.link->abreSocketS7(pechado, kLocal) <= 0);
            b.link->creaInterfaceS7(familia);
            b.link->creaConexionS7(familia);
            QVERIFY(b.link->conectaS7() != 0);
        }
        QCOMPARE(b.io.ConexionS7, conexion);
        QCOMPARE(b.io.SocketS7.rfd, socket);
        for (int semente = 2; semente < 4; ++semente)
            QVERIFY(b.intercambia(semente, kTicksParaRetomar) > 0);
    }

    // The launcher's close while an S7 exchange waits for a PLC that stopped answering: the
    // wait gives up at once. The interface's time-out is made longer than any run of the
    // suite, so the close can only return because it ended the wait; the link can then be
    // connected again and exchanges.
    void closeDoesNotWaitForASilentPlc()
    {
        Banco b(drvS7_1200);
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);
        daveSetTimeout(b.io.InterfaceS7, std::numeric_limits<int>::max());
        QVERIFY(b.planta->cala());
        b.link->TiempoLecturaEscrituraTimer();
        QVERIFY(b.link->emCurso());
        b.link->pechaSocketS7();
        b.link->agardaIntercambio();
        QVERIFY(!b.link->emCurso());
        QVERIFY(b.planta->fala());
        QVERIFY(b.planta->conecta(*b.link, b.io));
        QVERIFY(b.intercambia(2, kTicksParaRetomar) > 0);
    }

    // A Modbus PLC that refuses connections, for the families that reconnect by themselves:
    // over a run of ticks of the exchange timer each client asks a few times a second, not
    // at every tick, and keeps asking.
    void refusingPlcAskedAFewTimesASecond_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("Codesys") << int(drvCodesys);
        QTest::newRow("Schneider M221") << int(drvSchneiderM221);
    }
    void refusingPlcAskedAFewTimesASecond()
    {
        QFETCH(int, familia);
        quint16 pechado = 0;
        {
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            pechado = s.serverPort();
        }
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.DriverPLC = familia;
        io.IPPLC = kLocal;
        io.PortoPLC = pechado;
        io.PLCConectado = true;
        auto tempo = std::chrono::steady_clock::now();
        for (ClienteTCP *c : {&link.ClienteTCP1, &link.ClienteTCP2}) {
            c->ponHost(kLocal);
            c->ponPorto(pechado);
            c->ponFonteTempo([&tempo] { return tempo; });
        }
        constexpr int Ticks = 100; // five seconds of the 50 ms timer
        constexpr int Periodo = 50;
        for (int t = 0; t < Ticks; ++t) {
            link.tickCompleto();
            tempo += std::chrono::milliseconds(Periodo);
        }
        // The client written first is asked each time its attempt is due; the other one only
        // after a write that got through, so never here.
        ClienteTCP &escrito = link.ClienteTCP2;
        QCOMPARE(escrito.intentosConexion(), Ticks * Periodo / ClienteTCP::EspacioReintentoMs);
        QCOMPARE(link.ClienteTCP1.intentosConexion(), 0);
        QVERIFY(!escrito.aberto());
    }

    // An address typed with leading zeros connects every family.
    void leadingZerosConnect_data()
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
    void leadingZerosConnect()
    {
        QFETCH(int, familia);
        Banco b(familia);
        b.planta->enderezo = QStringLiteral("127.000.000.001");
        QString why;
        QVERIFY2(b.arrancaEConecta(&why, b.planta->tipicos()), qPrintable(why));
        QCOMPARE(b.io.IPPLC, QStringLiteral("127.000.000.001"));
        QVERIFY(b.intercambia(1, kTicksParaRetomar) > 0);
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

        // The link good again (two whole cycles in a row): the box closes by itself.
        b.io.PortoPLC = omron.porto;
        QVERIFY(b.intercambia(2, kTicksParaRetomar) > 0);
        QVERIFY(b.intercambia(3, kTicksParaRetomar) > 0);
        QCOMPARE(b.informes.size(), 1);
        QCOMPARE(b.cambios, QStringList{QString()});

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
        link.tickCompleto();
        QVERIFY(mostradas.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(mostradas.size(), 1, 2000);
        for (int t = 0; t < 4; ++t)
            link.tickCompleto();
        QCoreApplication::processEvents();
        QCOMPARE(mostradas.size(), 1);
    }

};

QBOX_TEST(tst_intercambio_fallos)
#include "tst_intercambio_fallos.moc"
