#include "qboxtest.h"

#include <algorithm>

#include "../peers/fins_responder/finsresponderprocess.h"
#include "clienteudp.h"
#include "fins.h"
#include "imaxees.h"

// The FINS requests against our FINS responder: what the writes leave in its memory, what
// the reads bring back into the image, and its error replies, which change nothing.
class tst_finsresponder : public QObject {
    Q_OBJECT

    FinsResponderProcess peer_;
    std::unique_ptr<ClienteUDP> client_;
    ImaxeES io_;

    struct Reply {
        QByteArray bytes;
        int sid() const { return bytes.size() > Fins::PosSid ? uint8_t(bytes[Fins::PosSid]) : -1; }
        int endCode() const { return bytes.size() >= 14 ? (uint8_t(bytes[12]) << 8 | uint8_t(bytes[13])) : -1; }
    };

    // Takes the reply to the request just sent, as the exchange does, and hands it to the image.
    Reply takeReply()
    {
        uint8_t buf[Fins::MaxResposta];
        const int n = client_->ReceiveBuffer(buf, Fins::MaxResposta, 3000);
        Reply r;
        if (n > 0) {
            r.bytes = QByteArray(reinterpret_cast<const char *>(buf), n);
            Fins::trataResposta(io_, buf, n);
        }
        return r;
    }

    void checkOutputs(const QByteArray &dig, const QByteArray &ana)
    {
        for (int i = 1; i <= 11; ++i) {
            QCOMPARE(io_.SaidasDixitais[i], i <= dig.size() ? uint8_t(dig[i - 1]) : uint8_t(0xEE));
            QCOMPARE(io_.SaidasAnaloxicas[i], i <= ana.size() ? uint8_t(ana[i - 1]) : uint8_t(0xEE));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(peer_.start(&error), qPrintable(error));
    }

    void init()
    {
        client_ = std::make_unique<ClienteUDP>();
        client_->setBoundIP(QStringLiteral("127.0.0.1"));
        io_ = ImaxeES{};
        io_.IPPLC = QStringLiteral("127.0.0.1");
        io_.PortoPLC = peer_.port();
        io_.DriverPLC = drvOmron;
        for (int i = 1; i <= 11; ++i) {
            io_.EntradasDixitais[i] = uint8_t(0x10 + i);
            io_.EntradasAnaloxicas[i] = uint8_t(0xA0 + i);
            io_.SaidasDixitais[i] = 0xEE;
            io_.SaidasAnaloxicas[i] = 0xEE;
        }
    }

    void writesLandInMemory_data()
    {
        QTest::addColumn<bool>("analog");
        QTest::addColumn<int>("dir");
        QTest::addColumn<QList<quint16>>("words");
        // Inputs: EntradasDixitais 11 12 13 ..., EntradasAnaloxicas A1 A2 A3 ...
        QTest::newRow("digital inputs at W513") << false << 513 << QList<quint16>{0x1211, 0x0013};
        QTest::newRow("digital inputs at W0") << false << 0 << QList<quint16>{0x1211, 0x0013};
        QTest::newRow("analog inputs at W20") << true << 20 << QList<quint16>{0xA1A2, 0xA3A4, 0xA5A6};
        QTest::newRow("analog inputs at W6141") << true << 6141 << QList<quint16>{0xA1A2, 0xA3A4, 0xA5A6};
    }
    void writesLandInMemory()
    {
        QFETCH(bool, analog);
        QFETCH(int, dir);
        QFETCH(QList<quint16>, words);
        const int first = std::max(dir - 1, 0);
        const int count = int(words.size()) + (dir > 0 ? 1 : 0) + (dir + words.size() < 6144 ? 1 : 0);
        QVERIFY(peer_.set(QStringLiteral("W"), first, QList<quint16>(count, 0xFFFF)));
        if (analog) {
            io_.DirEntradasAna = dir;
            Fins::OmronEscribeEntradasAnaloxicas(io_, *client_);
        } else {
            io_.DirEntradas = dir;
            Fins::OmronEscribeEntradasDixitais(io_, *client_);
        }
        const Reply r = takeReply();
        QCOMPARE(r.sid(), int(analog ? Fins::SidEscribeEntradasAnaloxicas : Fins::SidEscribeEntradasDixitais));
        QCOMPARE(r.endCode(), 0);
        checkOutputs({}, {}); // the acknowledgement changes no image byte

        QList<quint16> expected = words;
        if (dir > 0)
            expected.prepend(0xFFFF);
        if (dir + words.size() < 6144)
            expected.append(0xFFFF); // the neighbours are untouched
        QCOMPARE(peer_.get(QStringLiteral("W"), first, count), expected);
    }

    void readsReachTheImage_data()
    {
        QTest::addColumn<bool>("analog");
        QTest::addColumn<int>("dir");
        QTest::addColumn<int>("numSaidas");
        QTest::addColumn<int>("endCode");
        QTest::addColumn<QByteArray>("dig");
        QTest::addColumn<QByteArray>("ana");
        auto hex = [](const char *t) { return QByteArray::fromHex(t); };
        // Memory from the start address on: 1234 5678 9ABC DEF0.
        QTest::newRow("digital, 2 words") << false << 100 << 2 << 0 << hex("34 78") << QByteArray();
        QTest::newRow("digital, 4 words") << false << 100 << 4 << 0 << hex("34 78") << QByteArray();
        QTest::newRow("digital, 1 word") << false << 100 << 1 << 0 << hex("34") << QByteArray();
        QTest::newRow("digital, NumSaidas 256") << false << 100 << 256 << 0x1103 << QByteArray() << QByteArray();
        QTest::newRow("digital, past the CIO area") << false << 6142 << 4 << 0x1104 << QByteArray() << QByteArray();
        QTest::newRow("analog, 2 words") << true << 513 << 2 << 0 << QByteArray() << hex("12 34 56 78");
        QTest::newRow("analog, 4 words") << true << 513 << 4 << 0 << QByteArray() << hex("12 34 56 78");
        QTest::newRow("analog, 1 word") << true << 513 << 1 << 0 << QByteArray() << hex("12 34");
        QTest::newRow("analog, NumSaidas 256") << true << 513 << 256 << 0x1103 << QByteArray() << QByteArray();
    }
    void readsReachTheImage()
    {
        QFETCH(bool, analog);
        QFETCH(int, dir);
        QFETCH(int, numSaidas);
        QFETCH(int, endCode);
        QFETCH(QByteArray, dig);
        QFETCH(QByteArray, ana);
        const QList<quint16> memory{0x1234, 0x5678, 0x9ABC, 0xDEF0};
        QVERIFY(peer_.set(QStringLiteral("CIO"), dir, memory.mid(0, std::min<qsizetype>(4, 6144 - dir))));
        io_.NumSaidas = numSaidas;
        if (analog) {
            io_.DirSaidasAna = dir;
            Fins::OmronLeeSaidasAnaloxicas(io_, *client_);
        } else {
            io_.DirSaidas = dir;
            Fins::OmronLeeSaidasDixitais(io_, *client_);
        }
        const Reply r = takeReply();
        QCOMPARE(r.sid(), int(analog ? Fins::SidLeeSaidasAnaloxicas : Fins::SidLeeSaidasDixitais));
        QCOMPARE(r.endCode(), endCode);
        checkOutputs(dig, ana);
    }

    void probeIsAnswered()
    {
        QVERIFY(client_->bind());
        Fins::enviaSonda(*client_, QStringLiteral("127.0.0.1"), peer_.port());
        QCOMPARE(int(Fins::agardaSonda(*client_, 3000)), int(Fins::ResultadoSonda::Correcta));
    }

    // The responder's own error replies, so that the cases above can rely on them.
    void responderRefuses_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("endCode");
        auto cmd = [](const char *t) { return QByteArray::fromHex("80 00 02 00 00 00 00 01 00 42") + QByteArray::fromHex(t); };
        QTest::newRow("unknown command") << cmd("0401 FFFF") << 0x0401;
        QTest::newRow("DM area") << cmd("0101 82 0000 00 0001") << 0x1101;
        QTest::newRow("bit address") << cmd("0101 B0 0000 03 0001") << 0x1103;
        QTest::newRow("too many words") << cmd("0101 B1 0000 00 03E8") << 0x110B;
        QTest::newRow("too short") << cmd("0101 B0 00") << 0x1002;
        QTest::newRow("write data short") << cmd("0102 B1 0000 00 0002 1234") << 0x1003;
        QTest::newRow("write past the end") << cmd("0102 B1 17FF 00 0002 1234 5678") << 0x1104;
    }
    void responderRefuses()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, endCode);
        const QList<quint16> before = peer_.get(QStringLiteral("W"), 0, 6144);
        QCOMPARE(before.size(), 6144);
        client_->SendBuffer(QStringLiteral("127.0.0.1"), peer_.port(), command);
        const Reply r = takeReply();
        QCOMPARE(r.sid(), 0x42);
        QCOMPARE(r.bytes.mid(10, 2), command.mid(10, 2)); // command code echoed
        QCOMPARE(r.endCode(), endCode);
        QCOMPARE(r.bytes.size(), 14); // no data with an error
        QCOMPARE(peer_.get(QStringLiteral("W"), 0, 6144), before);
        checkOutputs({}, {});
    }
};

QBOX_TEST(tst_finsresponder)
#include "tst_finsresponder.moc"
