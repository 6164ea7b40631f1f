#include "qboxtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "../peers/fins_responder/finsresponderprocess.h"

// Our FINS responder driven by a third-party client, the npm package omron-fins: the words
// it writes land in the responder's memory, the words it reads are the memory's, and an
// area the responder lacks gets an error end code.
class tst_finsomron : public QObject {
    Q_OBJECT

    static QJsonArray asJson(const QList<quint16> &words)
    {
        QJsonArray a;
        for (quint16 w : words)
            a.append(int(w));
        return a;
    }
    static QString asArg(const QList<quint16> &words)
    {
        QStringList parts;
        for (quint16 w : words)
            parts << QString::number(w, 16);
        return parts.join(QLatin1Char(','));
    }

private Q_SLOTS:
    void omronFinsClientReadsAndWrites()
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        QVERIFY2(!node.isEmpty(), "node is not installed");
        const QString dir = qboxtest::sourceDir() + QStringLiteral("/tests/peers/fins_client_check");
        QVERIFY2(QFileInfo::exists(dir + QStringLiteral("/node_modules/omron-fins/package.json")),
                 "omron-fins is not installed: run scripts/setup.sh");

        FinsResponderProcess peer;
        QString error;
        QVERIFY2(peer.start(&error), qPrintable(error));
        const QList<quint16> wWords{0x1234, 0xBEEF, 0x0007};
        const QList<quint16> cioWords{0x00FF, 0xA55A};
        const QList<quint16> preset{0xABCD, 0x0102, 0x8000};
        QVERIFY(peer.set(QStringLiteral("CIO"), 10, preset));

        QProcess client;
        client.setWorkingDirectory(dir);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(node, {QStringLiteral("check.js"), QString::number(peer.port()), asArg(wWords), asArg(cioWords),
                            QString::number(preset.size())});
        QVERIFY(client.waitForFinished(30000));
        QCOMPARE(client.exitCode(), 0);
        QJsonParseError parseError;
        const QJsonObject r = QJsonDocument::fromJson(client.readAllStandardOutput(), &parseError).object();
        QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));

        for (const char *name : {"writeW", "readW", "writeCIO", "readCIO", "readPreset", "cpu"}) {
            QCOMPARE(r[QLatin1String(name)][QLatin1String("timeout")].toBool(), false);
            QCOMPARE(r[QLatin1String(name)][QLatin1String("endCode")].toString(), QStringLiteral("0000"));
        }
        // What it wrote is in the responder's memory, and it reads the same back.
        QCOMPARE(peer.get(QStringLiteral("W"), 100, int(wWords.size())), wWords);
        QCOMPARE(r[QLatin1String("readW")][QLatin1String("values")].toArray(), asJson(wWords));
        QCOMPARE(peer.get(QStringLiteral("CIO"), 200, int(cioWords.size())), cioWords);
        QCOMPARE(r[QLatin1String("readCIO")][QLatin1String("values")].toArray(), asJson(cioWords));
        // It reads what the test put into memory.
        QCOMPARE(r[QLatin1String("readPreset")][QLatin1String("values")].toArray(), asJson(preset));
        // No DM area here: "no such area".
        QCOMPARE(r[QLatin1String("readD")][QLatin1String("endCode")].toString(), QStringLiteral("1101"));
        QVERIFY(!r[QLatin1String("cpu")][QLatin1String("model")].toString().isEmpty());
        QCOMPARE(peer.served(), 7);
    }
};

QBOX_TEST(tst_finsomron)
#include "tst_finsomron.moc"
