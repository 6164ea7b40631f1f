#include "qboxtest.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <algorithm>

#include "clienteudp.h"
#include "fins.h"
#include "imaxees.h"

// The FINS requests and reply handling against a stand-in PLC: a UDP socket of the test that
// takes the datagrams the client sends and sends back whatever the case needs.
namespace {

enum Peticion { EscribeDixitais, LeDixitais, EscribeAnaloxicas, LeAnaloxicas };

void envia(Peticion p, ImaxeES &io, ClienteUDP &c)
{
    switch (p) {
    case EscribeDixitais: Fins::OmronEscribeEntradasDixitais(io, c); break;
    case LeDixitais: Fins::OmronLeeSaidasDixitais(io, c); break;
    case EscribeAnaloxicas: Fins::OmronEscribeEntradasAnaloxicas(io, c); break;
    case LeAnaloxicas: Fins::OmronLeeSaidasAnaloxicas(io, c); break;
    }
}

QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// The reply header of a controller at node 0 answering node 1.
const char *const cab = "C0 00 02 00 01 00 00 00 00";
QByteArray reply(const char *sidAndRest) { return hex(cab) + hex(sidAndRest); }

} // namespace

class tst_fins : public QObject {
    Q_OBJECT

    QUdpSocket plc_;
    ImaxeES io_;
    std::unique_ptr<ClienteUDP> client_;

    // One datagram at the stand-in PLC, or a null array when none came in time.
    QByteArray plcReceives(quint16 *fromPort = nullptr)
    {
        QElapsedTimer t;
        t.start();
        while (!plc_.hasPendingDatagrams() && t.elapsed() < 3000)
            plc_.waitForReadyRead(100);
        if (!plc_.hasPendingDatagrams())
            return {};
        QByteArray d(int(plc_.pendingDatagramSize()), 0);
        QHostAddress from;
        plc_.readDatagram(d.data(), d.size(), &from, fromPort);
        return d;
    }

    // Nothing else reached the stand-in PLC: a marker sent now is the next datagram there.
    bool plcGotNothingMore()
    {
        const QByteArray marker("marker");
        client_->SendBuffer(QStringLiteral("127.0.0.1"), plc_.localPort(), marker);
        return plcReceives() == marker;
    }

    void plcSends(const QByteArray &d)
    {
        QVERIFY(client_->conecta(QStringLiteral("127.0.0.1"), plc_.localPort()));
        QCOMPARE(plc_.writeDatagram(d, QHostAddress::LocalHost, client_->localPort()), qint64(d.size()));
    }

    void fillImage()
    {
        io_ = ImaxeES{};
        io_.IPPLC = QStringLiteral("127.0.0.1");
        io_.PortoPLC = plc_.localPort();
        io_.DriverPLC = drvOmron;
        for (int i = 1; i <= 11; ++i) {
            io_.EntradasDixitais[i] = uint8_t(0x10 + i);
            io_.EntradasAnaloxicas[i] = uint8_t(0xA0 + i);
            io_.SaidasDixitais[i] = 0xEE;
            io_.SaidasAnaloxicas[i] = 0xEE;
        }
    }

    // The output bytes must be `dig` (bytes 1-2) and `ana` (bytes 1-4) and all others untouched.
    void checkOutputs(const QByteArray &dig, const QByteArray &ana)
    {
        for (int i = 1; i <= 11; ++i) {
            QCOMPARE(io_.SaidasDixitais[i], i <= dig.size() ? uint8_t(dig[i - 1]) : uint8_t(0xEE));
            QCOMPARE(io_.SaidasAnaloxicas[i], i <= ana.size() ? uint8_t(ana[i - 1]) : uint8_t(0xEE));
            QCOMPARE(io_.EntradasDixitais[i], uint8_t(0x10 + i));
            QCOMPARE(io_.EntradasAnaloxicas[i], uint8_t(0xA0 + i));
        }
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(plc_.bind(QHostAddress::LocalHost, 0)); }

    void init()
    {
        client_ = std::make_unique<ClienteUDP>();
        client_->setBoundIP(QStringLiteral("127.0.0.1"));
        while (plc_.hasPendingDatagrams())
            plc_.receiveDatagram();
        fillImage();
    }

    void requestsGoOutByteForByte_data()
    {
        QTest::addColumn<int>("peticion");
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("numSaidas");
        QTest::addColumn<QByteArray>("expected");
        const char *h = "80 00 02 00 00 00 00 01 00";
        auto row = [&](const char *name, Peticion p, int dir, int num, const char *rest) {
            QTest::newRow(name) << int(p) << dir << num << (hex(h) + hex(rest));
        };
        // Inputs: EntradasDixitais 11 12 13 ..., EntradasAnaloxicas A1 A2 A3 ...
        row("digital write at W513", EscribeDixitais, 513, 2, "0A 0102 B1 0201 00 0002 12 11 00 13");
        row("digital write at W0", EscribeDixitais, 0, 2, "0A 0102 B1 0000 00 0002 12 11 00 13");
        row("digital write at 70000", EscribeDixitais, 70000, 2, "0A 0102 B1 1170 00 0002 12 11 00 13");
        row("digital read of 4 words", LeDixitais, 100, 4, "0B 0101 B0 0064 00 0004");
        row("digital read of 1 word", LeDixitais, 513, 1, "0B 0101 B0 0201 00 0001");
        row("digital read, NumSaidas 256", LeDixitais, 100, 256, "0B 0101 B0 0064 00 0000");
        row("digital read, NumSaidas 300", LeDixitais, 100, 300, "0B 0101 B0 0064 00 002C");
        row("analog write at W20", EscribeAnaloxicas, 20, 2, "0C 0102 B1 0014 00 0003 A1 A2 A3 A4 A5 A6");
        row("analog read at CIO6143", LeAnaloxicas, 6143, 2, "0D 0101 B0 17FF 00 0002");
        row("analog read, NumSaidas 256", LeAnaloxicas, 1, 256, "0D 0101 B0 0001 00 0000");
    }
    void requestsGoOutByteForByte()
    {
        QFETCH(int, peticion);
        QFETCH(int, dir);
        QFETCH(int, numSaidas);
        QFETCH(QByteArray, expected);
        io_.DirEntradas = io_.DirSaidas = io_.DirEntradasAna = io_.DirSaidasAna = 9999;
        switch (Peticion(peticion)) {
        case EscribeDixitais: io_.DirEntradas = dir; break;
        case LeDixitais: io_.DirSaidas = dir; break;
        case EscribeAnaloxicas: io_.DirEntradasAna = dir; break;
        case LeAnaloxicas: io_.DirSaidasAna = dir; break;
        }
        io_.NumSaidas = numSaidas;
        envia(Peticion(peticion), io_, *client_);
        quint16 from = 0;
        QCOMPARE(plcReceives(&from).toHex(' '), expected.toHex(' '));
        QCOMPARE(from, client_->localPort()); // replies come back to the client's own port
        QVERIFY(plcGotNothingMore()); // one datagram per request
        checkOutputs({}, {});
    }

    void probe_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("probe echoed") << reply("FF 0501 0000 434A324D") << int(Fins::ResultadoSonda::Correcta);
        QTest::newRow("probe echoed, error end code") << reply("FF 0501 0401") << int(Fins::ResultadoSonda::Correcta);
        QTest::newRow("the probe itself sent back (a command)")
            << hex("80 00 02 00 00 00 00 01 00 FF 0501 00 00 00 00 00 00 00") << int(Fins::ResultadoSonda::Outra);
        QTest::newRow("another SID") << reply("0B 0101 0000 1234") << int(Fins::ResultadoSonda::Outra);
        QTest::newRow("too short for a SID") << hex("C0 00 02 00 01") << int(Fins::ResultadoSonda::Outra);
        QTest::newRow("no answer") << QByteArray() << int(Fins::ResultadoSonda::Nada);
    }
    void probe()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, expected);
        QVERIFY(client_->bind());
        Fins::enviaSonda(*client_, QStringLiteral("127.0.0.1"), plc_.localPort());
        QCOMPARE(plcReceives().toHex(' '), hex("80 00 02 00 00 00 00 01 00 FF 0501 00 00 00 00 00 00 00").toHex(' '));
        if (!answer.isEmpty())
            plcSends(answer);
        QCOMPARE(int(Fins::agardaSonda(*client_, answer.isEmpty() ? 20 : 3000)), expected);
    }

    // Each datagram: the output bytes it sets, and what trataResposta makes of it (the end
    // code of a reply, -1 for a datagram that is no reply).
    void replies_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QByteArray>("dig");
        QTest::addColumn<QByteArray>("ana");
        QTest::addColumn<int>("fin");
        auto row = [](const char *name, const QByteArray &d, const char *dig, const char *ana, int fin) {
            QTest::newRow(name) << d << hex(dig) << hex(ana) << fin;
        };
        row("digital read, two words", reply("0B 0101 0000 1234 5678"), "34 78", "", 0);
        row("digital read, four words", reply("0B 0101 0000 1234 5678 9ABC DEF0"), "34 78", "", 0);
        row("digital read, one word", reply("0B 0101 0000 1234"), "34", "", 0);
        row("digital read cut before byte 15", reply("0B 0101 0000 12"), "", "", 0);
        row("digital read cut before byte 17", reply("0B 0101 0000 1234 56"), "34", "", 0);
        row("analog read, two words", reply("0D 0101 0000 1234 5678"), "", "12 34 56 78", 0);
        row("analog read, four words", reply("0D 0101 0000 1234 5678 9ABC DEF0"), "", "12 34 56 78", 0);
        row("analog read, one word", reply("0D 0101 0000 1234"), "", "12 34", 0);
        row("CPU error flag beside normal completion", reply("0D 0101 0040 1234 5678"), "", "12 34 56 78", 0);
        row("digital write ack, SID 10", reply("0A 0102 0000"), "", "", 0);
        row("analog write ack, SID 12", reply("0C 0102 0000"), "", "", 0);
        row("write ack refused", reply("0A 0102 2101"), "", "", 0x2101);
        row("SID 10 carrying words", reply("0A 0101 0000 1234 5678"), "", "", -1);
        row("SID 12 carrying words", reply("0C 0101 0000 1234 5678"), "", "", -1);
        row("probe SID carrying words", reply("FF 0101 0000 1234 5678"), "", "", -1);
        row("digital read with a write's command code", reply("0B 0102 0000 1234 5678"), "", "", -1);
        row("digital read error reply", reply("0B 0101 1104"), "", "", 0x1104);
        row("analog read error reply", reply("0D 0101 1103"), "", "", 0x1103);
        row("digital read, error end code with data", reply("0B 0101 0401 1234 5678"), "", "", 0x0401);
        row("analog read, error end code with data", reply("0D 0101 2102 1234 5678"), "", "", 0x2102);
        row("our digital read sent back (a command)", hex("80 00 02 00 00 00 00 01 00 0B 0101 B0 0000 00 0002 1234"),
            "", "", -1);
        row("our analog read sent back (a command)", hex("80 00 02 00 00 00 00 01 00 0D 0101 0000 1234 5678"), "", "", -1);
        row("cut before the end code", reply("0B 0101 00"), "", "", -1);
        row("cut after the SID", reply("0B"), "", "", -1);
        row("no SID", hex(cab), "", "", -1);
        row("one byte", hex("0B"), "", "", -1);
        row("empty datagram", QByteArray(), "", "", -1);
        row("longer than 100 bytes", reply("0D 0101 0000 1234 5678") + QByteArray(150, '\xFF'), "", "12 34 56 78", 0);
    }
    void replies()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QByteArray, dig);
        QFETCH(QByteArray, ana);
        QFETCH(int, fin);
        plcSends(datagram);
        int tomado = -2;
        const int n = Fins::recibeResposta(io_, *client_, 3000, &tomado);
        QCOMPARE(n, std::min(int(datagram.size()), Fins::MaxResposta));
        QCOMPARE(tomado, n > 0 ? fin : -1);
        checkOutputs(dig, ana);
        if (QTest::currentTestFailed())
            return;
        // The datagram was taken whole: nothing of it is left for the next tick.
        QCOMPARE(Fins::recibeResposta(io_, *client_, 0, &tomado), 0);
        QCOMPARE(tomado, -1);
        checkOutputs(dig, ana);
    }

    // The same handling on a buffer that ends exactly where the datagram ends (under the
    // address sanitizer a byte read past the end would fail the test).
    void repliesFromExactBuffers_data() { replies_data(); }
    void repliesFromExactBuffers()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QByteArray, dig);
        QFETCH(QByteArray, ana);
        QFETCH(int, fin);
        const int n = std::min(int(datagram.size()), Fins::MaxResposta);
        std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(std::max(n, 1))]);
        std::copy_n(reinterpret_cast<const uint8_t *>(datagram.constData()), n, exact.get());
        QCOMPARE(Fins::trataResposta(io_, exact.get(), n), fin);
        checkOutputs(dig, ana);
    }

    void oneDatagramPerTickInArrivalOrder()
    {
        plcSends(reply("0B 0101 0000 1234 5678"));
        plcSends(reply("0D 0101 0000 4142 4344"));
        plcSends(reply("0B 0101 0000 AABB CCDD"));
        QVERIFY(Fins::recibeResposta(io_, *client_, 3000) > 0);
        checkOutputs(hex("34 78"), {});
        QVERIFY(Fins::recibeResposta(io_, *client_, 3000) > 0);
        checkOutputs(hex("34 78"), hex("41 42 43 44"));
        QVERIFY(Fins::recibeResposta(io_, *client_, 3000) > 0);
        checkOutputs(hex("BB DD"), hex("41 42 43 44"));
        // Nothing more: a bounded wait, and the image keeps the last values.
        QCOMPARE(Fins::recibeResposta(io_, *client_, Fins::EsperaRespostaMs), 0);
        checkOutputs(hex("BB DD"), hex("41 42 43 44"));
    }

    void silentPeerLeavesTheClientWorking()
    {
        // A port nobody listens on: each tick's wait ends empty-handed, and the client still
        // takes the next reply that does come.
        QUdpSocket gone;
        QVERIFY(gone.bind(QHostAddress::LocalHost, 0));
        io_.PortoPLC = gone.localPort();
        gone.close();
        io_.NumSaidas = 2;
        for (Peticion p : {EscribeDixitais, LeDixitais, EscribeAnaloxicas, LeAnaloxicas}) {
            envia(p, io_, *client_);
            QCOMPARE(Fins::recibeResposta(io_, *client_, Fins::EsperaRespostaMs), 0);
        }
        checkOutputs({}, {});
        plcSends(reply("0B 0101 0000 1234 5678"));
        QVERIFY(Fins::recibeResposta(io_, *client_, 3000) > 0);
        checkOutputs(hex("34 78"), {});
    }

    void destinationAsTyped_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("portAbove");
        QTest::newRow("plain") << QStringLiteral("127.0.0.1") << 0;
        QTest::newRow("leading zeros are decimal") << QStringLiteral("127.000.000.001") << 0;
        QTest::newRow("port taken as 16 bits") << QStringLiteral("127.0.0.1") << 65536;
    }
    void destinationAsTyped()
    {
        QFETCH(QString, ip);
        QFETCH(int, portAbove);
        io_.IPPLC = ip;
        io_.PortoPLC = plc_.localPort() + portAbove;
        io_.NumSaidas = 2;
        Fins::OmronLeeSaidasDixitais(io_, *client_);
        QCOMPARE(plcReceives(), Fins::tramaLeeSaidasDixitais(io_));
    }

    void sendErrorsLeaveAsExceptions_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::newRow("empty") << QString();
        QTest::newRow("octet above 255") << QStringLiteral("300.0.0.1");
        QTest::newRow("three parts") << QStringLiteral("10.0.0");
        QTest::newRow("five parts") << QStringLiteral("1.2.3.4.5");
        QTest::newRow("empty part") << QStringLiteral("1..2.3");
        QTest::newRow("four digits") << QStringLiteral("0127.0.0.1");
        QTest::newRow("letters") << QStringLiteral("a.b.c.d");
        QTest::newRow("blank inside") << QStringLiteral("127.0. 0.1");
    }
    void sendErrorsLeaveAsExceptions()
    {
        QFETCH(QString, ip);
        io_.IPPLC = ip;
        for (Peticion p : {EscribeDixitais, LeDixitais, EscribeAnaloxicas, LeAnaloxicas}) {
            bool thrown = false;
            try {
                envia(p, io_, *client_);
            } catch (const ErroClienteUDP &e) {
                thrown = true;
                QVERIFY2(e.mensaxe().startsWith(ip + QLatin1Char(':')), qPrintable(e.mensaxe()));
            }
            QVERIFY2(thrown, qPrintable(QStringLiteral("request %1").arg(int(p))));
        }
        QVERIFY_THROWS_EXCEPTION(ErroClienteUDP, Fins::enviaSonda(*client_, ip, plc_.localPort()));
        QVERIFY(plcGotNothingMore());
        checkOutputs({}, {});
    }

    void receiveWithoutSocket()
    {
        // A local address that cannot be bound: the receive reports it, the image stays.
        client_->setBoundIP(QStringLiteral("203.0.113.7"));
        QCOMPARE(Fins::recibeResposta(io_, *client_, 0), -1);
        QVERIFY(!client_->lastError().isEmpty());
        QCOMPARE(int(Fins::agardaSonda(*client_, 0)), int(Fins::ResultadoSonda::Nada));
        checkOutputs({}, {});
    }
};

QBOX_TEST(tst_fins)
#include "tst_fins.moc"
