// The test peers' control channels: a command waits for its answer while the peer runs; a
// peer that is killed, or stopped past the wait's cap, while a command waits is told as ended
// or frozen, with the command it missed, in the channel's reason and in the test's output.
#include "qboxtest.h"

#include <QRegularExpression>
#include <functional>

#include "intercambio.h"

#include <signal.h>

using namespace intercambio;

namespace {
// A peer's control channel, and one command of its own on it: whether it was answered.
struct Canle {
    CanalPeer &canal;
    std::function<bool()> pide;
    QString orde;
};
Canle canle(Planta &p)
{
    switch (p.familia()) {
    case drvOmron: {
        FinsResponderProcess &fins = static_cast<PlantaOmron &>(p).fins;
        return {fins.canal(), [&fins] { return fins.served() >= 0; }, QStringLiteral("served")};
    }
    case drvS7_1200: {
        S7Peer &peer = static_cast<PlantaS7 &>(p).peer;
        return {peer.canal(), [&peer] { return !peer.get(QStringLiteral("PE"), 0, 1).isEmpty(); },
                QStringLiteral("get PE 0 1")};
    }
    default: {
        ModbusPeer &peer = static_cast<PlantaModbus &>(p).peer;
        return {peer.canal(), [&peer] { return peer.aceptadas() >= 0; }, QStringLiteral("stats")};
    }
    }
}
} // namespace

class tst_canalpeer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPeerThatEndsOrFreezesIsToldWithTheCommand_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<bool>("mata");
        for (const auto &[familia, nome] : {std::pair{drvCodesys, "Modbus server"}, std::pair{drvOmron, "FINS responder"},
                                             std::pair{drvS7_1200, "S7 server"}}) {
            QTest::newRow(qPrintable(QLatin1String(nome) + QLatin1String(" killed"))) << int(familia) << true;
            QTest::newRow(qPrintable(QLatin1String(nome) + QLatin1String(" stopped"))) << int(familia) << false;
        }
    }
    void aPeerThatEndsOrFreezesIsToldWithTheCommand()
    {
        QFETCH(int, familia);
        QFETCH(bool, mata);
        const std::unique_ptr<Planta> planta = creaPlanta(familia);
        QString why;
        QVERIFY2(planta->arranca(&why), qPrintable(why));
        const Canle c = canle(*planta);
        QVERIFY2(c.pide(), qPrintable(c.canal.motivo()));
        QVERIFY(c.canal.motivo().isEmpty());

        // From now on the peer answers nothing; killed at the first look of the wait, or left
        // stopped past a short cap.
        const pid_t pid = pid_t(c.canal.pid());
        QVERIFY(::kill(pid, SIGSTOP) == 0);
        if (mata)
            c.canal.ponVixia([pid] { ::kill(pid, SIGKILL); });
        else
            c.canal.ponLimite(2000);
        const QString esperado = mata ? QStringLiteral("ended (killed by signal %1) before answering \"%2\"").arg(SIGKILL).arg(c.orde)
                                      : QStringLiteral("froze: no answer to \"%1\" in 2 s (process state T)").arg(c.orde);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(esperado)));
        const bool respondeu = c.pide();
        const QString motivo = c.canal.motivo();
        c.canal.ponVixia({});
        c.canal.ponLimite(CanalPeer::LimiteMs);
        if (!mata)
            ::kill(pid, SIGCONT);
        QVERIFY(!respondeu);
        QVERIFY2(motivo.contains(esperado), qPrintable(motivo));
    }
};

QBOX_TEST(tst_canalpeer)
#include "tst_canalpeer.moc"
