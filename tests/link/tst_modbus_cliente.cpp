// The TCP client of the Modbus link: connect outcomes, exact reads with a bounded wait,
// noticing a peer that is gone, and a reconnect that never blocks for long.
#include "qboxtest.h"

#include "../peers/modbus_server/modbuspeer.h"

#include <QElapsedTimer>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString servidor() { return qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"); }

// A connected pair: one end for the client, the other played by the test.
struct Par {
    ClienteTCP cliente;
    int outro = -1;
    Par()
    {
        int sp[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sp) == 0) {
            cliente.adopta(sp[0]);
            outro = sp[1];
        }
    }
    ~Par() { pechaOutro(); }
    void envia(const QByteArray &b) { QCOMPARE(::write(outro, b.constData(), size_t(b.size())), ssize_t(b.size())); }
    void pechaOutro()
    {
        if (outro >= 0)
            ::close(outro);
        outro = -1;
    }
};

// A listening socket that accepts nothing and whose queue is full: connects to it stay in
// progress, as to a PLC that is switched off behind a router.
struct PortoSurdo {
    int fd = -1;
    int porto = 0;
    std::vector<std::unique_ptr<ClienteTCP>> enchido;
    PortoSurdo()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sa;
        ::bind(fd, reinterpret_cast<sockaddr *>(&sa), len);
        ::listen(fd, 0);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len);
        porto = ntohs(sa.sin_port);
    }
    ~PortoSurdo() { ::close(fd); }
    // Fills the queue until a connect no longer completes.
    bool enche()
    {
        for (int i = 0; i < 16; ++i) {
            auto c = std::make_unique<ClienteTCP>();
            c->ponHost(QStringLiteral("127.0.0.1"));
            c->ponPorto(porto);
            if (c->conecta(100) != ClienteTCP::Conexion::Feita)
                return true;
            enchido.push_back(std::move(c));
        }
        return false;
    }
};
} // namespace

class tst_modbus_cliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void connectOutcomes_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("porto"); // -1: the server's port; -2: a port nobody listens on
        QTest::addColumn<bool>("feita");
        QTest::newRow("server") << "127.0.0.1" << -1 << true;
        QTest::newRow("blanks around the address") << " 127.0.0.1 " << -1 << true;
        QTest::newRow("nobody listens") << "127.0.0.1" << -2 << false;
        QTest::newRow("port 0") << "127.0.0.1" << 0 << false;
        QTest::newRow("port 70000") << "127.0.0.1" << 70000 << false;
        QTest::newRow("address out of range") << "300.1.1.1" << -1 << false;
        QTest::newRow("empty address") << "" << -1 << false;
        QTest::newRow("not a dotted address") << "127.0.0.1; rm -rf /" << -1 << false;
    }
    void connectOutcomes()
    {
        QFETCH(QString, host);
        QFETCH(int, porto);
        QFETCH(bool, feita);
        ModbusPeer morto(servidor());
        QVERIFY(morto.arranca());
        const int portoMorto = morto.porto();
        morto.para();
        ModbusPeer peer(servidor());
        QVERIFY(peer.arranca());

        ClienteTCP c;
        c.ponHost(host);
        c.ponPorto(porto == -1 ? peer.porto() : porto == -2 ? portoMorto : porto);
        QCOMPARE(c.conecta(2000), feita ? ClienteTCP::Conexion::Feita : ClienteTCP::Conexion::Fallada);
        QCOMPARE(c.conectado(), feita);
        QCOMPARE(c.reconecta(), feita);
        if (feita) {
            // A second connect leaves the connection as it was.
            QCOMPARE(c.conecta(2000), ClienteTCP::Conexion::XaConectado);
            QCOMPARE(peer.aceptadas(), 1);
            ImaxeES io;
            QVERIFY(ModbusTCP::LeeSalidasAnaM221(io, c));
        }
    }

    // le() takes exactly what was asked for within its wait, or fails saying how much came.
    void exactReadWithinTheWait_data()
    {
        QTest::addColumn<int>("enviados");
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<bool>("pechaDespois");
        QTest::addColumn<bool>("ok");
        QTest::newRow("all of it") << 12 << 12 << false << true;
        QTest::newRow("more than asked: the rest stays") << 20 << 12 << false << true;
        QTest::newRow("part, then silence") << 5 << 12 << false << false;
        QTest::newRow("nothing") << 0 << 12 << false << false;
        QTest::newRow("part, then the peer closes") << 5 << 12 << true << false;
    }
    void exactReadWithinTheWait()
    {
        QFETCH(int, enviados);
        QFETCH(int, pedidos);
        QFETCH(bool, pechaDespois);
        QFETCH(bool, ok);
        Par p;
        QByteArray b;
        for (int i = 0; i < enviados; ++i)
            b += char(i + 1);
        p.envia(b);
        if (pechaDespois)
            p.pechaOutro();
        uint8_t dest[64] = {};
        // A peer that closed is given a quarter of an hour, longer than the test may run: only
        // the close can end that read in time.
        const int espera = pechaDespois ? 15 * 60 * 1000 : 60;
        QElapsedTimer reloxo;
        reloxo.start();
        QCOMPARE(p.cliente.le(dest, size_t(pedidos), espera), ok);
        const qint64 ms = reloxo.elapsed();
        QCOMPARE(p.cliente.recibidos(), size_t(qMin(enviados, pedidos)));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(dest), int(p.cliente.recibidos())), b.left(pedidos));
        // A silent peer costs the whole wait.
        if (!ok && !pechaDespois)
            QVERIFY2(ms >= 55, qPrintable(QString::number(ms)));
        // The connection is dropped only when the peer closed it.
        QCOMPARE(p.cliente.aberto(), !pechaDespois);
        QCOMPARE(p.cliente.descartaPendentes(), size_t(qMax(0, enviados - pedidos)));
    }

    // Bytes nobody asked for are thrown away; a peer that closed is noticed by the connected
    // test and by the discard, and a write to it fails without ending the program.
    void goneOrChattyPeer()
    {
        Par p;
        p.envia(QByteArray(700, 'x'));
        QCOMPARE(p.cliente.descartaPendentes(), size_t(700));
        QVERIFY(p.cliente.conectado());
        QVERIFY(!p.cliente.agardaLectura(0));

        p.pechaOutro();
        QVERIFY(!p.cliente.conectado());
        QVERIFY(!p.cliente.aberto());
        const uint8_t frame[12] = {};
        QVERIFY(!p.cliente.escribe(frame, sizeof frame));

        Par q;
        q.pechaOutro();
        QVERIFY(q.cliente.aberto()); // not yet seen
        QVERIFY(!q.cliente.escribe(frame, sizeof frame));
        QVERIFY(!q.cliente.aberto());

        Par r;
        r.envia("abc");
        r.pechaOutro();
        QCOMPARE(r.cliente.descartaPendentes(), size_t(3));
        QVERIFY(!r.cliente.aberto());
    }

    // A peer that swallows the connect: each reconnect comes back with the connect still under
    // way and the same attempt goes on at the next call; the dialog's connect gives up after
    // the wait it is given, while the system still holds a connect begun before it.
    void reconnectToASilentPeerNeverBlocks()
    {
        PortoSurdo surdo;
        if (!surdo.enche())
            QSKIP("this system accepts every connect on a full queue");
        ClienteTCP c;
        c.ponHost(QStringLiteral("127.0.0.1"));
        c.ponPorto(surdo.porto);
        // The client's own clock stands still, so its attempt is never given up for age.
        auto tempo = std::chrono::steady_clock::now();
        c.ponFonteTempo([&tempo] { return tempo; });
        ImaxeES io;
        for (int tick = 0; tick < 5; ++tick)
            QVERIFY(!ModbusTCP::LeeSalidasM221(io, c));
        // One attempt for the five calls: each came back with it still under way (a call that
        // waited for the connect to end would have left it failed, and the next call would
        // have started another).
        QCOMPARE(c.intentosConexion(), 1);

        QElapsedTimer reloxo;
        reloxo.start();
        ClienteTCP d;
        d.ponHost(QStringLiteral("127.0.0.1"));
        d.ponPorto(surdo.porto);
        QCOMPARE(d.conecta(150), ClienteTCP::Conexion::Fallada);
        QVERIFY(reloxo.elapsed() >= 140); // it waited what it was given
        QVERIFY(!d.aberto());
        // ... and no more: c's older connect is still under way, so the system had not given
        // up on this peer when d did. Past the spacing of failed connects a failed one would
        // be started again.
        tempo += std::chrono::milliseconds(ClienteTCP::EspacioReintentoMs + 100);
        QVERIFY(!c.reconecta());
        QCOMPARE(c.intentosConexion(), 1);
    }
};

QBOX_TEST(tst_modbus_cliente)
#include "tst_modbus_cliente.moc"
