// The health of a standing link, as the user is told of it: a PLC that answers nothing, or
// refuses every request, is reported once per fault about 3 s after its last good answer
// (whatever the exchange still waits on, and whether it ever answered), a refusal never
// reaches the image as data, and the families that do not reconnect by themselves say how
// to connect again. The ticks run on a driven clock: the time of the reports is the
// exchange timer's, not the machine's.
#include "qboxtest.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

#include "fins.h"
#include "intercambio.h"
#include "mensaxes.h"
#include "modbustcp.h"
#include "nodave.h"
#include "s7hostil.h"

using namespace intercambio;

namespace {

// Ticks a whole exchange may take once the PLC is back (a reconnect in progress is taken up
// at the next tick, an Omron cycle is four ticks).
constexpr int kTicksParaRetomar = 12;
// Ticks of the driven clock in which a fault must be told: 4 s.
constexpr int kTicksAtaInforme = 4000 / Banco::PeriodoTickMs;
// The report comes about 3 s after the last good answer: not before, and within a second.
constexpr qint64 kMinInformeMs = EnlacePLC::LimiteSilencioMs;
constexpr qint64 kMaxInformeMs = EnlacePLC::LimiteSilencioMs + 1000;

const QString kReconecta = QStringLiteral("Menu.Comunicación");
const QString kRexeita = QStringLiteral("rechaza");

// Ticks until the first report or the limit; each tick waits for its exchange or not.
void ataInforme(Banco &b, bool agarda, int maxTicks = kTicksAtaInforme + 20)
{
    for (int t = 0; t < maxTicks && b.informes.isEmpty(); ++t) {
        if (agarda)
            b.tick();
        else
            b.tickSenEspera();
    }
}

// The driven time of the last good answer: the tick before the bench's clock moved on.
qint64 ultimaBoa(const Banco &b) { return b.ms() - Banco::PeriodoTickMs; }

// Told once, about 3 s after `desde`, and never again over two more seconds of ticks.
void toldOnce(Banco &b, qint64 desde, bool agarda)
{
    QVERIFY2(b.informes.size() == 1, qPrintable(b.informes.join(QLatin1Char('|'))));
    const qint64 tras = b.instantesInformes[0] - desde;
    QVERIFY2(tras >= kMinInformeMs && tras <= kMaxInformeMs, qPrintable(QString::number(tras)));
    QVERIFY2(b.informes[0].contains(b.io.IPPLC), qPrintable(b.informes[0]));
    for (int t = 0; t < 2000 / Banco::PeriodoTickMs; ++t)
        agarda ? b.tick() : b.tickSenEspera();
    QCOMPARE(b.informes.size(), 1);
}

// The plant started, connected as the dialog does, the link judged by the driven clock; and,
// when `intercambia`, one whole exchange done.
bool conecta(Banco &b, bool intercambia, QString *why)
{
    if (!b.arrancaEConecta(why, b.planta->tipicos()))
        return false;
    b.conduceSaude();
    *why = QStringLiteral("the first exchange did not cross");
    return !intercambia || b.intercambia(1, kTicksParaRetomar) > 0;
}

// One datagram at an Omron stand-in, with its sender; empty when none came within 3 s.
QByteArray recibe(QUdpSocket &plc, QHostAddress *de, quint16 *porto)
{
    if (!plc.hasPendingDatagrams() && !plc.waitForReadyRead(3000))
        return {};
    QByteArray d(int(plc.pendingDatagramSize()), 0);
    plc.readDatagram(d.data(), d.size(), de, porto);
    return d;
}

QStringList mostradas;
int abertas = 0;
std::function<void()> dentroDaCaixa;
// A modal box: while it is open, the event loop goes on (the ticks, the link's reports).
void caixa(QWidget *, const QString &text)
{
    mostradas << text;
    ++abertas;
    if (dentroDaCaixa)
        dentroDaCaixa();
    --abertas;
}

} // namespace

class tst_intercambio_saude : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Mensaxes::ponPresentador(nullptr);
        dentroDaCaixa = nullptr;
    }

    // Every family on its real peer: silent from the connect on, silent after answering,
    // switched off and on again (the S7 server's process also killed and started again on
    // the same port). Told once, about 3 s after the last good answer (or the first tick),
    // while the exchange may still wait for its reply; the image keeps its bytes; then the
    // link comes back by itself (Codesys, M221, Omron) or only after a new connect through
    // the dialog's steps (Schneider, S7, LOGO!), whose message says so.
    void silentOrGone_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("caso");
        const struct {
            const char *nome;
            int familia;
        } familias[] = {{"Codesys", drvCodesys},       {"Omron", drvOmron},         {"Schneider", drvSchneider},
                        {"M221", drvSchneiderM221}, {"S7-1200/1500", drvS7_1200}, {"S7-300", drvS7_300},
                        {"LOGO!", drvLogo}};
        const char *casos[] = {"silent from the connect", "silent after answering", "switched off and on",
                               "process killed and started again"};
        for (const auto &f : familias)
            for (int c = 0; c < 4; ++c)
                if (c < 3 || f.familia == drvS7_1200 || f.familia == drvLogo)
                    QTest::addRow("%s, %s", f.nome, casos[c]) << f.familia << c;
    }
    void silentOrGone()
    {
        QFETCH(int, familia);
        QFETCH(int, caso);
        enum { MudoDendeOComezo, MudoTrasResponder, Apagado, Morto };
        Banco b(familia);
        QString why;
        QVERIFY2(conecta(b, caso != MudoDendeOComezo, &why), qPrintable(why));
        const qint64 desde = caso == MudoDendeOComezo ? b.ms() : ultimaBoa(b);
        const auto s7 = [&b] { return static_cast<PlantaS7 *>(b.planta.get()); };
        QVERIFY(caso == Morto ? s7()->mata() : caso == Apagado ? b.planta->para() : b.planta->cala());
        ponEntradas(b.io, 2);
        const QByteArray antes = arrays(b.io);

        // A silent PLC keeps the exchange waiting: the ticks are skipped and judge the link
        // all the same. A PLC that is off fails each exchange at once.
        const bool agarda = caso >= Apagado;
        ataInforme(b, agarda);
        if (!agarda && familia != drvOmron)
            QVERIFY2(b.link->emCurso(), "told while the exchange still waits");
        toldOnce(b, desde, agarda);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(b.informes[0].contains(kReconecta), !b.planta->retomaSo());
        QVERIFY(!b.informes[0].contains(kRexeita));
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());

        QVERIFY(caso == Morto ? s7()->resucita() : caso == Apagado ? b.planta->rearranca() : b.planta->fala());
        if (agarda && !b.planta->retomaSo()) {
            QCOMPARE(b.intercambia(3, kTicksParaRetomar), -1);
            QVERIFY(b.planta->conecta(*b.link, b.io));
        }
        QVERIFY(b.intercambia(4, kTicksParaRetomar) > 0);
        QCOMPARE(b.informes.size(), 1);
    }

    // A Modbus PLC that answers every write, or every read, with an exception: told once
    // as a refusal with its code, about 3 s after the last good answer, while the reads
    // that are refused leave the image as it was; once the PLC takes the requests again the
    // exchange goes on by itself (a refusal ends no connection).
    void modbusRefusals_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<bool>("lectura");
        QTest::newRow("Codesys, every write") << int(drvCodesys) << 16 << false;
        QTest::newRow("Codesys, every read") << int(drvCodesys) << 4 << true;
        QTest::newRow("Schneider, every write") << int(drvSchneider) << 16 << false;
        QTest::newRow("Schneider, every read") << int(drvSchneider) << 1 << true;
        QTest::newRow("M221, every coil write") << int(drvSchneiderM221) << 15 << false;
        QTest::newRow("M221, every register write") << int(drvSchneiderM221) << 16 << false;
        QTest::newRow("M221, every coil read") << int(drvSchneiderM221) << 1 << true;
        QTest::newRow("M221, every register read") << int(drvSchneiderM221) << 3 << true;
    }
    void modbusRefusals()
    {
        QFETCH(int, familia);
        QFETCH(int, funcion);
        QFETCH(bool, lectura);
        Banco b(familia);
        QString why;
        QVERIFY2(conecta(b, true, &why), qPrintable(why));
        const qint64 desde = ultimaBoa(b);
        auto &modbus = static_cast<PlantaModbus &>(*b.planta);
        QVERIFY(modbus.peer.modo("exception", funcion));
        // New outputs in the PLC: a read that is refused must not bring them, nor anything else.
        QVERIFY(b.planta->poeSaidas(b.io, patron(int(b.planta->saidas(b.io).size()), 77)));
        const QByteArray saidas = valores(b.io, b.planta->saidas(b.io));

        ataInforme(b, true);
        toldOnce(b, desde, true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(b.informes[0].contains(kRexeita) && b.informes[0].contains(QStringLiteral("02")),
                 qPrintable(b.informes[0]));
        QVERIFY(!b.informes[0].contains(kReconecta));
        if (lectura && funcion != 3) // the M221's register read comes after its coil read
            QCOMPARE(valores(b.io, b.planta->saidas(b.io)).toHex(), saidas.toHex());

        QVERIFY(modbus.peer.modo("normal"));
        QVERIFY(b.intercambia(2, kTicksParaRetomar) > 0);
        QCOMPARE(b.informes.size(), 1);
    }

    // An S7 CPU that refuses: every job with an error class in the header (no PUT/GET
    // access), every read or every write with an item code. Told once as a refusal with its
    // code (and, on the S7 CPUs, the PUT/GET access as the likely cause); a refused read
    // leaves the image as it was; once the CPU answers, the link goes on without a new connect.
    void s7Refusals_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("codigo");
        const struct {
            const char *nome;
            int familia;
        } familias[] = {{"S7-1200/1500", drvS7_1200}, {"S7-300", drvS7_300}, {"LOGO!", drvLogo}};
        for (const auto &f : familias) {
            QTest::addRow("%s, error class 0x8104", f.nome) << f.familia << int(S7Hostil::Modo::ErroCabeceira) << "8104";
            QTest::addRow("%s, every read, item code 0x0A", f.nome) << f.familia << int(S7Hostil::Modo::RexeitaLecturas) << "0A";
            QTest::addRow("%s, every write, item code 0x03", f.nome)
                << f.familia << int(S7Hostil::Modo::RexeitaEscrituras) << "03";
        }
    }
    void s7Refusals()
    {
        QFETCH(int, familia);
        QFETCH(int, modo);
        QFETCH(QString, codigo);
        S7Hostil cpu;
        QVERIFY(cpu.arranca());
        Banco b(familia);
        b.arrancaConSubstituto(cpu.porto());
        b.conduceSaude();
        QVERIFY(conectaS7(*b.link, kLocal, cpu.porto(), familia));
        b.tick();
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
        const qint64 desde = ultimaBoa(b);

        cpu.ponModo(S7Hostil::Modo(modo));
        cpu.dato = 0xA5;
        const QByteArray antes = arrays(b.io);
        ataInforme(b, true);
        toldOnce(b, desde, true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(b.informes[0].contains(kRexeita) && b.informes[0].contains(codigo), qPrintable(b.informes[0]));
        QCOMPARE(b.informes[0].contains(QStringLiteral("PUT/GET")), familia != drvLogo);
        if (S7Hostil::Modo(modo) != S7Hostil::Modo::RexeitaEscrituras)
            QCOMPARE(arrays(b.io).toHex(), antes.toHex());

        cpu.ponModo(S7Hostil::Modo::Normal);
        b.tick();
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0xA5));
        b.tick(10);
        QCOMPARE(b.informes.size(), 1);
    }

    // An S7 CPU that froze: the exchange gives up at the first request that gets no answer,
    // so each exchange costs one time-out, not one a request, and a CPU that comes back is
    // seen at the next exchange.
    void s7FrozenCpuCostsOneTimeOutAnExchange_data()
    {
        QTest::addColumn<int>("familia");
        QTest::newRow("S7-1200/1500") << int(drvS7_1200);
        QTest::newRow("S7-300") << int(drvS7_300);
        QTest::newRow("LOGO!") << int(drvLogo);
    }
    void s7FrozenCpuCostsOneTimeOutAnExchange()
    {
        QFETCH(int, familia);
        S7Hostil cpu;
        QVERIFY(cpu.arranca());
        Banco b(familia);
        b.arrancaConSubstituto(cpu.porto());
        QVERIFY(conectaS7(*b.link, kLocal, cpu.porto(), familia));
        daveSetTimeout(b.io.InterfaceS7, 100000);
        b.tick();
        const int unha = cpu.pedidos(); // the requests of one exchange
        QVERIFY(unha >= 3);
        cpu.ponModo(S7Hostil::Modo::Calado);
        b.tick(2);
        QCOMPARE(cpu.pedidos(), unha + 2);
        cpu.ponModo(S7Hostil::Modo::Normal);
        cpu.dato = 0x6B;
        b.tick();
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x6B));
    }

    // An Omron stand-in that answers each request as the row says. Only a response with
    // normal completion is an answer and carries data: an error end code (with data after
    // it), or our own command sent back, leaves the image as it was and is told once (as a
    // refusal with its end code, or as a silence).
    void omronReplies_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("informe");
        QTest::addColumn<QString>("texto");
        QTest::newRow("normal completion") << 0 << false << QString();
        QTest::newRow("end code 0401, data after it") << 1 << true << QStringLiteral("(código 0401)");
        QTest::newRow("our command sent back") << 2 << true << QStringLiteral("no responde");
        QTest::newRow("no answer") << 3 << true << QStringLiteral("no responde");
    }
    void omronReplies()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, informe);
        QFETCH(QString, texto);
        QUdpSocket plc;
        QVERIFY(plc.bind(QHostAddress::LocalHost, 0));
        Banco b(drvOmron);
        b.arrancaConSubstituto(plc.localPort());
        b.conduceSaude();
        const QByteArray antes = arrays(b.io);
        const qint64 desde = b.ms();
        // The datagrams are answered after each exchange: every reply is a late one, taken
        // at the next tick.
        for (int t = 0; t < kTicksAtaInforme + 20 && b.informes.isEmpty(); ++t) {
            b.tick();
            QHostAddress de;
            quint16 porto = 0;
            const QByteArray d = recibe(plc, &de, &porto);
            QVERIFY(d.size() >= 12);
            QByteArray r = QByteArray::fromHex("C0 00 02 00 01 00 00 00 00") + d.mid(9, 3);
            const bool lectura = d.mid(10, 2) == QByteArray::fromHex("0101");
            switch (respuesta) {
            case 0: r += QByteArray::fromHex(lectura ? "0000 5A5A 5A5A" : "0000"); break;
            case 1: r += QByteArray::fromHex("0401 5A5A 5A5A"); break;
            case 2: r = d; break;
            default: continue;
            }
            plc.writeDatagram(r, de, porto);
        }
        if (!informe) {
            QVERIFY2(b.informes.isEmpty(), qPrintable(b.informes.join(QLatin1Char('|'))));
            QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
            QCOMPARE(b.io.SaidasAnaloxicas[1], uint8_t(0x5A));
            return;
        }
        QCOMPARE(b.informes.size(), 1);
        const qint64 tras = b.instantesInformes[0] - desde;
        QVERIFY2(tras >= kMinInformeMs && tras <= kMaxInformeMs, qPrintable(QString::number(tras)));
        QVERIFY2(b.informes[0].contains(texto), qPrintable(b.informes[0]));
        QCOMPARE(arrays(b.io).toHex(), antes.toHex());
    }

    // A reply that comes after its tick's wait is taken at the next tick.
    void omronLateReplyTakenAtTheNextTick()
    {
        QUdpSocket plc;
        QVERIFY(plc.bind(QHostAddress::LocalHost, 0));
        Banco b(drvOmron);
        b.arrancaConSubstituto(plc.localPort());
        b.io.FaseOmron = 1; // the digital read
        b.tick();
        QHostAddress de;
        quint16 porto = 0;
        const QByteArray d = recibe(plc, &de, &porto);
        QVERIFY(d.size() > Fins::PosSid);
        QCOMPARE(uint8_t(d[Fins::PosSid]), Fins::SidLeeSaidasDixitais);
        const uint8_t antes = b.io.SaidasDixitais[1];
        plc.writeDatagram(QByteArray::fromHex("C0 00 02 00 01 00 00 00 00 0B 0101 0000 0137 0248"), de, porto);
        QTRY_VERIFY(!plc.hasPendingDatagrams());
        QCOMPARE(b.io.SaidasDixitais[1], antes);
        b.tick();
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x37));
        QCOMPARE(b.io.SaidasDixitais[2], uint8_t(0x48));
    }

    // A second fault while the first message box is still open (the user away from the
    // computer) opens no second box over it.
    void oneLostLinkBoxAtATime()
    {
        mostradas.clear();
        abertas = 0;
        Mensaxes::ponPresentador(&caixa);
        ImaxeES io;
        VarVpuD vpu;
        EnlacePLC link(io, vpu);
        io.DriverPLC = drvOmron;
        io.IPPLC = kLocal;
        io.PortoPLC = 0; // no datagram can go there: a send error
        io.UsaAnaloxicas = true; // every phase sends
        QUdpSocket calado;
        QVERIFY(calado.bind(QHostAddress::LocalHost, 0));
        int maxAbertas = 0;
        dentroDaCaixa = [&] {
            maxAbertas = std::max(maxAbertas, abertas);
            if (abertas > 1)
                return;
            // The fault ends (the datagrams go out) and comes back, while the box is open.
            io.PortoPLC = calado.localPort();
            link.tickCompleto();
            io.PortoPLC = 0;
            link.tickCompleto();
            QTest::qWait(50);
            maxAbertas = std::max(maxAbertas, abertas);
        };
        link.tickCompleto();
        QTRY_COMPARE(mostradas.size(), 1);
        QTest::qWait(50);
        QCOMPARE(maxAbertas, 1);
        QCOMPARE(mostradas.size(), 1);
        // Once the box is closed, a new fault opens a box again.
        dentroDaCaixa = nullptr;
        io.PortoPLC = calado.localPort();
        link.tickCompleto();
        io.PortoPLC = 0;
        link.tickCompleto();
        QTRY_COMPARE(mostradas.size(), 2);
    }
};

QBOX_TEST(tst_intercambio_saude)
#include "tst_intercambio_saude.moc"
