#include "qboxtest.h"

#include <QProcess>
#include <QSignalSpy>
#include <QUuid>

#include "ficheiroini.h"
#include "instanciaunica.h"
#include "prinicipal.h"
#include "varvpud.h"

class tst_instanciaunica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartRestoresTheFirst()
    {
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        const QString name = QStringLiteral("qbox-test-") + QUuid::createUuid().toString(QUuid::Id128);
        InstanciaUnica first(name);
        QVERIFY(!first.entregaAOutra(200)); // nobody else: this one listens
        VarVpuD vpu; // never probed: no emulator
        Tfrm_prinicipal w(vpu);
        connect(&first, &InstanciaUnica::outraInstancia, &w, &Tfrm_prinicipal::UniqueInstance1OtherInstance);
        w.showMinimized();
        QVERIFY(w.windowState() & Qt::WindowMinimized);
        QSignalSpy spy(&first, &InstanciaUnica::outraInstancia);

        // The real program, started a second time, hands over and ends at once.
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QBOX_INSTANCE_NAME"), name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(QBOX_BINARY_DIR) + QStringLiteral("/bin/QuarnelboxTCP"), {});
        QVERIFY(second.waitForStarted());
        QVERIFY(spy.wait(10000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!(w.windowState() & Qt::WindowMinimized));
        QVERIFY(w.isVisible());
        FicheiroIni::ponRuta(QString());
    }

    void aStaleServerIsTakenOver()
    {
        const QString name = QStringLiteral("qbox-test-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            InstanciaUnica gone(name);
            QVERIFY(!gone.entregaAOutra(200));
        }
        InstanciaUnica next(name);
        QVERIFY(!next.entregaAOutra(200));
        InstanciaUnica third(name);
        QSignalSpy spy(&next, &InstanciaUnica::outraInstancia);
        QVERIFY(third.entregaAOutra(2000));
        QVERIFY(spy.wait(5000));
    }
};

QBOX_TEST(tst_instanciaunica)
#include "tst_instanciaunica.moc"
