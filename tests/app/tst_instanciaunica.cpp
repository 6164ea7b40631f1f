#include "qboxtest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

#include "ficheiroini.h"
#include "instanciaunica.h"
#include "platform/platform.h"
#include "prinicipal.h"
#include "varvpud.h"

namespace {
// Short: a socket's whole path must stay within what the system takes (about 100 bytes).
QString nomeNovo() { return QStringLiteral("qbt-") + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// Sets an environment variable for the test's lifetime (unset when `valor` is null).
struct Entorno {
    QByteArray nome, antes;
    bool habia;
    Entorno(const char *n, const QString &valor) : nome(n), antes(qgetenv(n)), habia(qEnvironmentVariableIsSet(n))
    {
        valor.isNull() ? qunsetenv(n) : qputenv(n, valor.toLocal8Bit());
    }
    ~Entorno() { habia ? qputenv(nome.constData(), antes) : qunsetenv(nome.constData()); }
};

// The real program, started with its single-instance name, runtime folder and settings
// kept inside the test.
std::unique_ptr<QProcess> arrancaPrograma(const QString &nome, const QString &runtime, const QString &tmp)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QBOX_INSTANCE_NAME"), nome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("QBOX_VISUALPLC_CHAVE"), tmp + QStringLiteral("/MLCONTACT.conf"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(QBOX_BINARY_DIR) + QStringLiteral("/bin/QuarnelboxTCP"), {});
    return p;
}
} // namespace

class tst_instanciaunica : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartRestoresTheFirst()
    {
        FicheiroIni::ponRuta(qboxtest::tempDir() + QStringLiteral("/quarnelbox.ini"));
        QTemporaryDir runtime; // private, as a runtime folder is
        const QString name = nomeNovo();
        const Entorno xdg("XDG_RUNTIME_DIR", runtime.path());
        InstanciaUnica first(name);
        QVERIFY(!first.entregaAOutra(200)); // nobody else: this one listens
        QVERIFY(first.nomeServidor().startsWith(runtime.path() + QLatin1Char('/')));
        VarVpuD vpu; // never probed: no emulator
        Tfrm_prinicipal w(vpu);
        connect(&first, &InstanciaUnica::outraInstancia, &w, &Tfrm_prinicipal::UniqueInstance1OtherInstance);
        w.showMinimized();
        QVERIFY(w.windowState() & Qt::WindowMinimized);
        QSignalSpy spy(&first, &InstanciaUnica::outraInstancia);

        // The real program, started a second time, hands over and ends at once.
        auto second = arrancaPrograma(name, runtime.path(), qboxtest::tempDir());
        QVERIFY(second->waitForStarted());
        QVERIFY(spy.wait(10000));
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!(w.windowState() & Qt::WindowMinimized));
        QVERIFY(w.isVisible());
        FicheiroIni::ponRuta(QString());
    }

    void aStaleServerIsTakenOver()
    {
        QTemporaryDir runtime;
        const QString name = nomeNovo();
        {
            InstanciaUnica gone(name, runtime.path());
            QVERIFY(!gone.entregaAOutra(200));
        }
        // A socket file left behind as by a program that crashed.
        QVERIFY(QFile(runtime.path() + QLatin1Char('/') + name + QStringLiteral(".sock")).open(QIODevice::WriteOnly));
        InstanciaUnica next(name, runtime.path());
        QVERIFY(!next.entregaAOutra(200));
        QVERIFY(next.escoita());
        InstanciaUnica third(name, runtime.path());
        QSignalSpy spy(&next, &InstanciaUnica::outraInstancia);
        QVERIFY(third.entregaAOutra(2000));
        QVERIFY(spy.wait(5000));
    }

    // A socket of that name that another user could have made is never used: the folder of
    // the socket must be this user's alone, and the shared temporary folder is never used.
    // A start that finds such a place listening does not hand over (it would end at once,
    // showing nothing): it runs, in a private folder of its own or, with none, on its own.
    void anotherUsersPlaceIsNeverUsed_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::newRow("runtime folder open to all") << "open";
        QTest::newRow("runtime folder of another user") << "owner";
        QTest::newRow("runtime folder through a link") << "link";
        QTest::newRow("private folder of another user") << "private";
        QTest::newRow("the shared temporary folder") << "shared";
    }
    void anotherUsersPlaceIsNeverUsed()
    {
        QFETCH(QString, onde);
#ifdef Q_OS_WIN
        QSKIP("folders and their owners as POSIX has them");
#endif
        const QString name = nomeNovo();
        QTemporaryDir tmp, hostil, propio;
        const Entorno tmpdir("TMPDIR", tmp.path());
        const QString propia = tmp.path() + QStringLiteral("/quarnelbox-") + QString::number(Plataforma::IdUsuario());
        QString runtime = hostil.path(), socket = hostil.path() + QLatin1Char('/') + name + QStringLiteral(".sock");
        if (onde == QLatin1String("shared")) {
            // Where and how the program used to name its socket.
            QString user = qEnvironmentVariable("USER");
            const QByteArray h = QCryptographicHash::hash((name + QLatin1Char('|') + user).toUtf8(), QCryptographicHash::Sha1);
            socket = name + QLatin1Char('-') + QString::fromLatin1(h.toHex().left(12));
            runtime = QString();
        } else if (onde == QLatin1String("private")) {
            QVERIFY(QDir().mkdir(propia));
            socket = propia + QLatin1Char('/') + name + QStringLiteral(".sock");
            runtime = QString();
        }
        QLocalServer outro;
        outro.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(outro.listen(socket));
        if (onde == QLatin1String("open"))
            QVERIFY(QFile::setPermissions(hostil.path(), QFileDevice::Permissions(0x7777)));
        if (onde == QLatin1String("owner") || onde == QLatin1String("private")) {
            const QString dir = onde == QLatin1String("owner") ? hostil.path() : propia;
            if (QProcess::execute(QStringLiteral("chown"), {QStringLiteral("65534"), dir}) != 0)
                QSKIP("only the superuser can give a folder to another user");
        }
        if (onde == QLatin1String("link")) {
            // A link to a folder of another's naming: the link itself is refused.
            runtime = propio.path() + QStringLiteral("/enlace");
            QVERIFY(QFile::link(hostil.path(), runtime));
        }

        const Entorno xdg("XDG_RUNTIME_DIR", runtime);
        QVERIFY(!InstanciaUnica::cartafolSeguro(runtime));
        InstanciaUnica unica(name);
        QVERIFY(!unica.entregaAOutra(300)); // this start runs
        QVERIFY(!outro.waitForNewConnection(0) && !outro.hasPendingConnections());
        if (onde == QLatin1String("private")) {
            QVERIFY(!unica.escoita()); // no place of its own: alone, without hand-over
            return;
        }
        // It listens in its own private folder, made for it.
        QCOMPARE(unica.nomeServidor(), propia + QLatin1Char('/') + name + QStringLiteral(".sock"));
        QVERIFY(unica.escoita());
        QVERIFY(InstanciaUnica::cartafolSeguro(propia));
    }

    // A lock held by a running instance that does not listen yet (it has just started)
    // never lets a start become a second instance.
    void aHeldLockNeverMakesASecond()
    {
        QTemporaryDir runtime;
        const QString name = nomeNovo();
        QLockFile primeira(runtime.path() + QLatin1Char('/') + name + QStringLiteral(".lock"));
        QVERIFY(primeira.tryLock(0));
        InstanciaUnica segunda(name, runtime.path());
        QVERIFY(segunda.entregaAOutra(300)); // this start ends
        QVERIFY(!segunda.escoita());
    }

    // Four starts of the real program at the same moment, several rounds: exactly one runs
    // on, the other three hand over to it and end.
    void fourSimultaneousStartsLeaveOne()
    {
        for (int round = 0; round < 4; ++round) {
            QTemporaryDir runtime;
            const QString name = nomeNovo();
            std::vector<std::unique_ptr<QProcess>> starts;
            for (int k = 0; k < 4; ++k)
                starts.push_back(arrancaPrograma(name, runtime.path(), qboxtest::tempDir()));
            for (auto &p : starts)
                QVERIFY(p->waitForStarted());
            const auto ended = [&starts] {
                int n = 0;
                for (auto &p : starts)
                    n += p->state() == QProcess::NotRunning ? 1 : 0;
                return n;
            };
            QTRY_COMPARE_WITH_TIMEOUT(ended(), 3, 30000);
            int running = 0;
            for (auto &p : starts) {
                if (p->state() != QProcess::NotRunning) {
                    ++running;
                    continue;
                }
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
            }
            QCOMPARE(running, 1);
            // The one left listens for later starts.
            QLocalSocket s;
            s.connectToServer(runtime.path() + QLatin1Char('/') + name + QStringLiteral(".sock"));
            QVERIFY(s.waitForConnected(5000));
            for (auto &p : starts) {
                if (p->state() != QProcess::NotRunning) {
                    p->kill();
                    QVERIFY(p->waitForFinished(10000));
                }
            }
        }
    }
};

QBOX_TEST(tst_instanciaunica)
#include "tst_instanciaunica.moc"
