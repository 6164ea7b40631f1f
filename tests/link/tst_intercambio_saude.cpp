// The health of a standing link, as the user is told of it: a PLC that answers nothing, or
// refuses every request, is reported once per fault about 3 s after its last good answer
// (whatever the exchange still waits on, and whether it ever answered), a refusal never
// reaches the image as data, and a link whose connection is closed, of a family that does
// not reconnect by itself, says how to connect again. The health belongs to one link: a new
// connect or another family starts it afresh. A PLC that answers, however slowly, is told
// once, as slow. The ticks run on a driven clock: the time of the reports is the exchange
// timer's, not the machine's.
#include "qboxtest.h"

#include <QHostAddress>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <optional>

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

// Adds the Modbus functions of the requests that came to the peer since the last look.
QSet<int> &engadeFuncions(QSet<int> &vistas, ModbusPeer &peer)
{
    for (const QByteArray &f : peer.rexistro())
        if (f.size() > 7)
            vistas.insert(uint8_t(f[7]));
    return vistas;
}

// Ticks without waiting until a second report or the limit.
void ataInforme2(Banco &b)
{
    for (int t = 0; t < kTicksAtaInforme + 20 && b.informes.size() < 2; ++t)
        b.tickSenEspera();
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

// How an Omron stand-in answers one request.
enum RespostaOmron { Boa, Fin0401, Fin1101, Fin1103, Eco, OutroComando, Nada };
// The reply to request `d` (empty: none). A reply to a read carries two words of 5A.
QByteArray respostaOmron(const QByteArray &d, RespostaOmron como)
{
    const bool lectura = d.mid(Fins::PosComando, 2) == QByteArray::fromHex("0101");
    const QByteArray datos = QByteArray::fromHex(lectura ? "5A5A 5A5A" : "");
    const QByteArray cabeceira = QByteArray::fromHex("C0 00 02 00 01 00 00 00 00") + d.mid(Fins::PosSid, 1);
    const QByteArray comando = d.mid(Fins::PosComando, 2);
    switch (como) {
    case Boa: return cabeceira + comando + QByteArray::fromHex("0000") + datos;
    case Fin0401: return cabeceira + comando + QByteArray::fromHex("0401") + datos;
    case Fin1101: return cabeceira + comando + QByteArray::fromHex("1101") + datos;
    case Fin1103: return cabeceira + comando + QByteArray::fromHex("1103") + datos;
    case Eco: return d;
    case OutroComando: return cabeceira + QByteArray::fromHex("0501 0000") + datos;
    case Nada: break;
    }
    return {};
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
    // link comes back by itself (Codesys, M221, Omron, and any family whose connection
    // stood while its PLC was silent) or only after a new connect through the dialog's steps
    // (Schneider, S7, LOGO! switched off: their connection closed), whose message says so.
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
        QCOMPARE(b.informes[0].contains(kReconecta), agarda && !b.planta->retomaSo());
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

    // An S7 CPU that refuses: every job with an error class in the header, every read or
    // every write with an item code. Told once as a refusal with its code and what to look
    // at for it: an address the CPU does not have (item codes 05, 0A, 06, 07), on every S7
    // family, the addressing; an access the CPU does not allow (item code 03, header 8104),
    // the PUT/GET setting, which only the S7-1200/1500 has (the others get no hint). A
    // refused read leaves the image as it was; once the CPU answers, the link goes on
    // without a new connect.
    void s7Refusals_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("codigoCpu");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("pista");
        const struct {
            const char *nome;
            int familia;
        } familias[] = {{"S7-1200/1500", drvS7_1200}, {"S7-300", drvS7_300}, {"LOGO!", drvLogo}};
        const QString putGet = QStringLiteral("PUT/GET");
        const QString enderezos = QStringLiteral("direccionamiento");
        for (const auto &f : familias) {
            const QString acceso = f.familia == drvS7_1200 ? putGet : QString();
            const auto fila = [&](const char *caso, S7Hostil::Modo modo, int codigoCpu, const char *codigo, const QString &pista) {
                QTest::addRow("%s, %s", f.nome, caso) << f.familia << int(modo) << codigoCpu << codigo << pista;
            };
            fila("error class 0x8104", S7Hostil::Modo::ErroCabeceira, 0x8104, "8104", acceso);
            fila("every write, item code 0x03", S7Hostil::Modo::RexeitaEscrituras, 0x03, "03", acceso);
            fila("every read, item code 0x0A", S7Hostil::Modo::RexeitaLecturas, 0x0A, "0A", enderezos);
            fila("every read, item code 0x05", S7Hostil::Modo::RexeitaLecturas, 0x05, "05", enderezos);
            fila("every write, item code 0x07", S7Hostil::Modo::RexeitaEscrituras, 0x07, "07", enderezos);
        }
    }
    void s7Refusals()
    {
        QFETCH(int, familia);
        QFETCH(int, modo);
        QFETCH(int, codigoCpu);
        QFETCH(QString, codigo);
        QFETCH(QString, pista);
        S7Hostil cpu;
        QVERIFY(cpu.arranca());
        Banco b(familia);
        b.arrancaConSubstituto(cpu.porto());
        b.conduceSaude();
        QVERIFY(conectaS7(*b.link, kLocal, cpu.porto(), familia));
        b.tick();
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
        const qint64 desde = ultimaBoa(b);

        cpu.codigo = codigoCpu;
        cpu.ponModo(S7Hostil::Modo(modo));
        cpu.dato = 0xA5;
        const QByteArray antes = arrays(b.io);
        ataInforme(b, true);
        toldOnce(b, desde, true);
        if (QTest::currentTestFailed())
            return;
        const QString &texto = b.informes[0];
        QVERIFY2(texto.contains(kRexeita) && texto.contains(QStringLiteral("(código %1)").arg(codigo)), qPrintable(texto));
        QCOMPARE(texto.contains(QStringLiteral("PUT/GET")), pista == QStringLiteral("PUT/GET"));
        QCOMPARE(texto.contains(Mensaxes::rsreviseeldire()), pista == QStringLiteral("direccionamiento"));
        QCOMPARE(texto.contains(QStringLiteral("\n\r")), !pista.isEmpty());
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

    // An Omron stand-in that answers each request as the row says, reads and the two writes
    // each their own way. Only a response with normal completion is an answer and carries
    // data; the link is judged over the whole cycle of four requests, so a PLC that refuses,
    // ignores or forges the replies of only part of it (an error end code, with data after
    // it; our own command sent back; a reply with another command code) is told once, as a
    // refusal with its end code or as a silence, about 3 s after the first tick, and a read
    // it does not answer well leaves the image as it was.
    void omronReplies_data()
    {
        QTest::addColumn<int>("lecturas");
        QTest::addColumn<int>("escrituraDixital");
        QTest::addColumn<int>("escrituraAnaloxica");
        QTest::addColumn<bool>("informe");
        QTest::addColumn<QString>("texto");
        const int boa = RespostaOmron::Boa, fin0401 = RespostaOmron::Fin0401, fin1101 = RespostaOmron::Fin1101,
                  fin1103 = RespostaOmron::Fin1103, eco = RespostaOmron::Eco, outroComando = RespostaOmron::OutroComando,
                  nada = RespostaOmron::Nada;
        const QString calado = QStringLiteral("no responde");
        QTest::newRow("normal completion") << boa << boa << boa << false << QString();
        QTest::newRow("end code 0401, data after it") << fin0401 << fin0401 << fin0401 << true << QStringLiteral("(código 0401)");
        QTest::newRow("our command sent back") << eco << eco << eco << true << calado;
        QTest::newRow("no answer") << nada << nada << nada << true << calado;
        QTest::newRow("reads refused (1101), writes answered") << fin1101 << boa << boa << true << QStringLiteral("(código 1101)");
        QTest::newRow("writes refused (1101), reads answered") << boa << fin1101 << fin1101 << true << QStringLiteral("(código 1101)");
        QTest::newRow("only the analog write refused (1103)") << boa << boa << fin1103 << true << QStringLiteral("(código 1103)");
        QTest::newRow("read replies with another command") << outroComando << boa << boa << true << calado;
        QTest::newRow("read replies are our command sent back") << eco << boa << boa << true << calado;
        QTest::newRow("only the analog write unanswered") << boa << boa << nada << true << calado;
    }
    void omronReplies()
    {
        QFETCH(int, lecturas);
        QFETCH(int, escrituraDixital);
        QFETCH(int, escrituraAnaloxica);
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
            const uint8_t sid = uint8_t(d[Fins::PosSid]);
            const int como = sid == Fins::SidEscribeEntradasDixitais     ? escrituraDixital
                             : sid == Fins::SidEscribeEntradasAnaloxicas ? escrituraAnaloxica
                                                                         : lecturas;
            const QByteArray r = respostaOmron(d, RespostaOmron(como));
            if (!r.isEmpty())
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
        if (lecturas == RespostaOmron::Boa) {
            QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
            QCOMPARE(b.io.SaidasAnaloxicas[1], uint8_t(0x5A));
        } else {
            QCOMPARE(arrays(b.io).toHex(), antes.toHex());
        }
    }

    // A fault told, then a new connect from the dialog's steps to a second PLC that accepts
    // the connection and never answers: of the same family, of another one, after an Omron
    // send error; or only another family, whose link has not been connected. The new link's
    // silence is told too, about 3 s after its first tick.
    void secondFaultAfterAFirstOneTold_data()
    {
        QTest::addColumn<int>("primeira");
        QTest::addColumn<int>("segunda");
        QTest::addColumn<bool>("conectada");
        QTest::newRow("silent Codesys, then another silent Codesys") << int(drvCodesys) << int(drvCodesys) << true;
        QTest::newRow("silent Codesys, then a silent S7-1200/1500") << int(drvCodesys) << int(drvS7_1200) << true;
        QTest::newRow("Omron send error, then a silent Codesys") << int(drvOmron) << int(drvCodesys) << true;
        QTest::newRow("Omron send error, then a silent Schneider") << int(drvOmron) << int(drvSchneider) << true;
        QTest::newRow("silent S7-1200/1500, then a silent Schneider") << int(drvS7_1200) << int(drvSchneider) << true;
        QTest::newRow("silent LOGO!, then another silent LOGO!") << int(drvLogo) << int(drvLogo) << true;
        QTest::newRow("Omron send error, then Codesys not connected") << int(drvOmron) << int(drvCodesys) << false;
    }
    void secondFaultAfterAFirstOneTold()
    {
        QFETCH(int, primeira);
        QFETCH(int, segunda);
        QFETCH(bool, conectada);
        const bool s7 = primeira == drvS7_1200 || primeira == drvLogo;
        S7Hostil cpu;
        QVERIFY(cpu.arranca());
        Banco b(primeira);
        QString why;
        if (s7) {
            b.arrancaConSubstituto(cpu.porto());
            QVERIFY(conectaS7(*b.link, kLocal, cpu.porto(), primeira));
            daveSetTimeout(b.io.InterfaceS7, 200000); // the next connect waits for its exchange
        } else {
            QVERIFY2(conecta(b, true, &why), qPrintable(why));
        }
        b.conduceSaude();
        b.tick();
        if (primeira == drvOmron)
            b.io.PortoPLC = 0; // no datagram can go there: a send error
        else if (s7)
            cpu.ponModo(S7Hostil::Modo::Calado);
        else
            QVERIFY(b.planta->cala());
        // A send error fails each exchange at once; a silent PLC keeps it waiting.
        ataInforme(b, primeira == drvOmron);
        QCOMPARE(b.informes.size(), 1);
        QVERIFY2(b.informes[0].contains(primeira == drvOmron ? QStringLiteral("Omron") : QStringLiteral("no responde")),
                 qPrintable(b.informes[0]));

        // The second PLC, connected as the dialog does; then the state the launcher's
        // settings read and the window leave.
        QTcpServer calado;
        S7Hostil outra;
        QVERIFY(calado.listen(QHostAddress::LocalHost, 0));
        QVERIFY(outra.arranca());
        outra.ponModo(S7Hostil::Modo::Calado);
        const bool s7Segunda = segunda == drvS7_1200 || segunda == drvLogo;
        const int porto = s7Segunda ? outra.porto() : calado.serverPort();
        if (conectada)
            QVERIFY(s7Segunda ? conectaS7(*b.link, kLocal, porto, segunda) : b.link->conectaModbus(kLocal, porto));
        creaPlanta(segunda)->tipicos().aplica(b.io);
        b.io.DriverPLC = uint8_t(segunda);
        b.io.IPPLC = kLocal;
        b.io.PortoPLC = porto;
        const qint64 desde = b.ms();
        ataInforme2(b);
        QVERIFY2(b.informes.size() == 2, qPrintable(b.informes.join(QLatin1Char('|'))));
        const qint64 tras = b.instantesInformes[1] - desde;
        QVERIFY2(tras >= kMinInformeMs && tras <= kMaxInformeMs, qPrintable(QString::number(tras)));
        QVERIFY2(b.informes[1].contains(QStringLiteral("no responde")), qPrintable(b.informes[1]));
    }

    // A PLC that answers every request, but each one late (the row's time, on the driven
    // clock), on its standing connection: told at most once however long it goes on, never
    // with a line about connecting again; where requests were answered since the last whole
    // exchange, as answering too slowly. The exchange goes on meanwhile.
    void slowPlcToldOnce_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("msPorResposta");
        QTest::addColumn<bool>("lento");
        // Told before the first answer came: the report becomes the slow PLC's once answers
        // have come and still no exchange is whole. Omron's requests carry one service id a
        // phase, so replies 4 s late fill every cycle as timely ones would: the link works,
        // late, and the report ends.
        QTest::addColumn<QString>("despois");
        const QString lentoDespois = QStringLiteral("demasiado despacio"), remata;
        QTest::newRow("S7-1200/1500, 1.5 s an answer") << int(drvS7_1200) << 1500 << true << QString();
        QTest::newRow("LOGO!, 1.2 s an answer") << int(drvLogo) << 1200 << true << QString();
        QTest::newRow("S7-300, 4 s an answer") << int(drvS7_300) << 4000 << false << lentoDespois;
        QTest::newRow("Codesys, 4 s an answer") << int(drvCodesys) << 4000 << false << lentoDespois;
        QTest::newRow("Schneider, 4 s an answer") << int(drvSchneider) << 4000 << false << lentoDespois;
        QTest::newRow("Omron, 4 s an answer") << int(drvOmron) << 4000 << false << remata;
    }
    void slowPlcToldOnce()
    {
        QFETCH(int, familia);
        QFETCH(int, msPorResposta);
        QFETCH(bool, lento);
        QFETCH(QString, despois);
        constexpr qint64 kDuracionMs = 13000;
        const int ticksPorResposta = msPorResposta / Banco::PeriodoTickMs;
        Banco b(familia);
        QString why;
        if (familia == drvOmron) {
            // A stand-in that answers each request well, 4 s after it came.
            QUdpSocket plc;
            QVERIFY(plc.bind(QHostAddress::LocalHost, 0));
            b.arrancaConSubstituto(plc.localPort());
            b.conduceSaude();
            struct Pendente {
                qint64 cando;
                QByteArray resposta;
            };
            QList<Pendente> pendentes;
            QHostAddress de;
            quint16 porto = 0;
            while (b.ms() < kDuracionMs) {
                b.tick();
                const QByteArray d = recibe(plc, &de, &porto);
                QVERIFY(d.size() >= 12);
                pendentes.push_back({b.ms() + msPorResposta, respostaOmron(d, RespostaOmron::Boa)});
                while (!pendentes.isEmpty() && pendentes.front().cando <= b.ms())
                    plc.writeDatagram(pendentes.takeFirst().resposta, de, porto);
            }
            QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
        } else if (familia == drvCodesys || familia == drvSchneider) {
            QVERIFY2(conecta(b, true, &why), qPrintable(why));
            auto &modbus = static_cast<PlantaModbus &>(*b.planta);
            const QByteArray saidas = patron(int(b.planta->saidas(b.io).size()), 41);
            QVERIFY(b.planta->poeSaidas(b.io, saidas));
            modbus.peer.rexistro(); // the requests of the exchanges before
            QVERIFY(modbus.peer.modo("late"));
            // The exchange's write and read wait: their answers go out the row's time later.
            const QSet<int> pedidos{16, familia == drvCodesys ? 4 : 1};
            while (b.ms() < kDuracionMs) {
                for (int t = 0; t < ticksPorResposta; ++t)
                    b.tickSenEspera();
                QSet<int> vistas; // the peer forgets what it has shown
                QTRY_VERIFY(engadeFuncions(vistas, modbus.peer).contains(pedidos));
                QVERIFY(modbus.peer.solta());
                QTRY_VERIFY(!b.link->emCurso()); // the answers taken, the exchange done
            }
            QVERIFY(modbus.peer.modo("normal"));
            QVERIFY(modbus.peer.solta());
            QTRY_VERIFY(!b.link->emCurso());
            QCOMPARE(valores(b.io, b.planta->saidas(b.io)).toHex(), saidas.toHex());
        } else {
            S7Hostil cpu;
            QVERIFY(cpu.arranca());
            b.arrancaConSubstituto(cpu.porto());
            b.conduceSaude();
            QVERIFY(conectaS7(*b.link, kLocal, cpu.porto(), familia));
            b.tick();
            cpu.dato = 0x6C;
            cpu.ponModo(S7Hostil::Modo::Retido);
            while (b.ms() < kDuracionMs) {
                for (int t = 0; t < ticksPorResposta; ++t)
                    b.tickSenEspera();
                QTRY_VERIFY(cpu.retidas() > 0);
                // Let go, and taken: the worker's next request came, or its exchange ended.
                const int pedidos = cpu.pedidos();
                cpu.soltaUnha();
                QTRY_VERIFY(cpu.pedidos() > pedidos || !b.link->emCurso());
            }
            cpu.ponModo(S7Hostil::Modo::Normal);
            cpu.soltaTodas(); // the answer still held goes too: no request is left to time out
            QTRY_VERIFY(!b.link->emCurso());
            QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x6C));
        }
        // One report. Where nothing had been answered yet when it came, it told of a PLC that
        // does not answer, and it says it answers too slowly since the first answer came.
        QVERIFY2(b.informes.size() == 1, qPrintable(b.informes.join(QLatin1Char('|'))));
        const QString &t = b.informes.front();
        QVERIFY2(!t.contains(kReconecta), qPrintable(t));
        QCOMPARE(t.contains(QStringLiteral("demasiado despacio")), lento);
        if (lento) {
            QVERIFY2(b.cambios.isEmpty(), qPrintable(b.cambios.join(QLatin1Char('|'))));
            return;
        }
        QVERIFY2(t.contains(QStringLiteral("no responde")), qPrintable(t));
        QVERIFY2(b.cambios.size() == 1, qPrintable(b.cambios.join(QLatin1Char('|'))));
        const QString &c = b.cambios.front();
        QVERIFY2(despois.isEmpty() ? c.isEmpty() : c.contains(despois), qPrintable(c));
        QVERIFY2(!c.contains(kReconecta), qPrintable(c));
    }

    // An S7 CPU that stalls for 8 s on its standing connection (the requests time out
    // meanwhile, or their answers are held back) and then goes on: told once as not
    // answering, without a line about connecting again, and the exchange comes back by
    // itself.
    void s7StallOnAStandingConnection_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<bool>("agardasVencen");
        QTest::newRow("S7-1200/1500, requests time out") << int(drvS7_1200) << true;
        QTest::newRow("S7-300, requests time out") << int(drvS7_300) << true;
        QTest::newRow("LOGO!, requests time out") << int(drvLogo) << true;
        QTest::newRow("S7-1200/1500, answers held back") << int(drvS7_1200) << false;
    }
    void s7StallOnAStandingConnection()
    {
        QFETCH(int, familia);
        QFETCH(bool, agardasVencen);
        S7Hostil cpu;
        QVERIFY(cpu.arranca());
        Banco b(familia);
        b.arrancaConSubstituto(cpu.porto());
        b.conduceSaude();
        QVERIFY(conectaS7(*b.link, kLocal, cpu.porto(), familia));
        if (agardasVencen)
            daveSetTimeout(b.io.InterfaceS7, 100000);
        b.tick();
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
        const qint64 desde = ultimaBoa(b);

        cpu.ponModo(agardasVencen ? S7Hostil::Modo::Calado : S7Hostil::Modo::Retido);
        for (int t = 1; t <= 8000 / Banco::PeriodoTickMs; ++t) {
            b.tickSenEspera();
            if (agardasVencen && t % 20 == 0)
                b.link->agardaIntercambio(); // a request's wait ends on the connection
        }
        QCOMPARE(b.informes.size(), 1);
        const qint64 tras = b.instantesInformes[0] - desde;
        QVERIFY2(tras >= kMinInformeMs && tras <= kMaxInformeMs, qPrintable(QString::number(tras)));
        QVERIFY2(b.informes[0].contains(QStringLiteral("no responde")), qPrintable(b.informes[0]));
        QVERIFY2(!b.informes[0].contains(kReconecta), qPrintable(b.informes[0]));

        cpu.dato = 0x6B;
        cpu.ponModo(S7Hostil::Modo::Normal);
        cpu.soltaTodas();
        QTRY_VERIFY(!b.link->emCurso());
        b.tick(2);
        QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x6B));
        b.tick(10);
        QCOMPARE(b.informes.size(), 1);
        // The link is back by itself: its report ends (the box closes), untouched before.
        QCOMPARE(b.cambios, QStringList{QString()});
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

    // Faults that follow one another in one episode, through the real exchange: the box's
    // text follows the link as it is now (refusals that turn into silence, a stall that turns
    // into a closed connection), a box the user closed opens again for a fault of another
    // kind, and a PLC that answered part of an exchange and then nothing is not answering at
    // the verdict, not answering too slowly.
    void faultsInOneEpisode_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("caso");
        enum { RexeitaECala, RexeitaPechadaECala, MorreAMetade, CalaEPecha };
        QTest::newRow("Codesys, refusals then silence") << int(drvCodesys) << int(RexeitaECala);
        QTest::newRow("Codesys, refusals, box closed by hand, then silence") << int(drvCodesys) << int(RexeitaPechadaECala);
        QTest::newRow("S7-1200/1500, part of an exchange answered, then nothing") << int(drvS7_1200) << int(MorreAMetade);
        QTest::newRow("LOGO!, part of an exchange answered, then nothing") << int(drvLogo) << int(MorreAMetade);
        QTest::newRow("S7-1200/1500, stall, then the connection closes") << int(drvS7_1200) << int(CalaEPecha);
        QTest::newRow("Schneider, stall, then the connection closes") << int(drvSchneider) << int(CalaEPecha);
    }
    void faultsInOneEpisode()
    {
        QFETCH(int, familia);
        QFETCH(int, caso);
        enum { RexeitaECala, RexeitaPechadaECala, MorreAMetade, CalaEPecha };
        const bool s7 = familia == drvS7_1200 || familia == drvLogo;
        if (caso == RexeitaPechadaECala)
            Mensaxes::ponPresentador(&caixa); // the user closes each box at once
        mostradas.clear();
        Banco b(familia);
        std::optional<S7Hostil> cpu;
        QString why;
        if (s7) {
            cpu.emplace();
            QVERIFY(cpu->arranca());
            b.arrancaConSubstituto(cpu->porto());
            b.conduceSaude();
            QVERIFY(conectaS7(*b.link, kLocal, cpu->porto(), familia));
            b.tick();
            QCOMPARE(b.io.SaidasDixitais[1], uint8_t(0x5A));
        } else {
            QVERIFY2(conecta(b, true, &why), qPrintable(why));
        }
        const qint64 desde = ultimaBoa(b);
        // Ticks that wait for their exchange (a PLC that answers at once), or do not.
        const auto ticks = [&b](int ms, bool agarda = false) {
            for (int t = 0; t < ms / Banco::PeriodoTickMs; ++t) {
                agarda ? b.tick() : b.tickSenEspera();
                QCoreApplication::processEvents(); // a box, once the tick has returned
            }
        };
        const QString pechada = QStringLiteral("Menu.Comunicación");

        switch (caso) {
        case RexeitaECala:
        case RexeitaPechadaECala: {
            auto &modbus = static_cast<PlantaModbus &>(*b.planta);
            QVERIFY(modbus.peer.modo("exception", 4));
            ticks(3500, true);
            QCOMPARE(b.informes.size(), 1);
            QVERIFY2(b.informes[0].contains(kRexeita), qPrintable(b.informes[0]));
            QVERIFY(modbus.peer.modo("silent"));
            ticks(4000);
            if (caso == RexeitaECala) {
                QCOMPARE(b.informes.size(), 1);
                QCOMPARE(b.cambios.size(), 1); // the same box, in place
                QVERIFY2(b.cambios[0].contains(QStringLiteral("no responde")), qPrintable(b.cambios[0]));
            } else {
                QCOMPARE(b.informes.size(), 2); // another fault: the box again
                QVERIFY2(b.informes[1].contains(QStringLiteral("no responde")), qPrintable(b.informes[1]));
                QCOMPARE(mostradas.size(), 2);
            }
            QVERIFY(modbus.peer.modo("normal"));
            break;
        }
        case MorreAMetade: {
            // The first request of the next exchange answered, then nothing.
            cpu->ponModo(S7Hostil::Modo::Retido);
            b.tickSenEspera();
            QTRY_VERIFY(cpu->retidas() > 0);
            const int pedidos = cpu->pedidos();
            cpu->soltaUnha();
            QTRY_VERIFY(cpu->pedidos() > pedidos); // answered: the worker asks the next one
            ticks(3500);
            QCOMPARE(b.informes.size(), 1);
            const qint64 tras = b.instantesInformes[0] - desde;
            QVERIFY2(tras >= kMinInformeMs && tras <= kMaxInformeMs, qPrintable(QString::number(tras)));
            QVERIFY2(b.informes[0].contains(QStringLiteral("no responde")), qPrintable(b.informes[0]));
            ticks(3000);
            QVERIFY2(b.cambios.isEmpty(), qPrintable(b.cambios.join(QLatin1Char('|'))));
            cpu->ponModo(S7Hostil::Modo::Normal);
            cpu->soltaTodas();
            break;
        }
        case CalaEPecha: {
            if (s7)
                cpu->ponModo(S7Hostil::Modo::Calado);
            else
                QVERIFY(b.planta->cala());
            ticks(3500);
            QCOMPARE(b.informes.size(), 1);
            QVERIFY2(!b.informes[0].contains(pechada), qPrintable(b.informes[0]));
            // Power-cycled: the PLC resets the connection it stalled on.
            if (s7)
                cpu.reset();
            else
                b.planta->para();
            QTRY_VERIFY(!b.link->emCurso());
            ticks(500);
            QCOMPARE(b.informes.size(), 1);
            QVERIFY2(!b.cambios.isEmpty() && b.cambios.back().contains(pechada), qPrintable(b.cambios.join(QLatin1Char('|'))));
            // The box that asks for a new connect stays while nothing is done.
            ticks(4000);
            QVERIFY(!b.cambios.back().isEmpty());
            break;
        }
        }
        Mensaxes::ponPresentador(nullptr);
    }

    // A second fault while the first message box is still open (the user away from the
    // computer) opens no second box over it; and once the user has closed it, the same fault
    // going on opens none either.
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
        dentroDaCaixa = nullptr;
        io.PortoPLC = calado.localPort();
        link.tickCompleto();
        io.PortoPLC = 0;
        link.tickCompleto();
        QTest::qWait(50);
        QCOMPARE(mostradas.size(), 1);
    }
};

QBOX_TEST(tst_intercambio_saude)
#include "tst_intercambio_saude.moc"
