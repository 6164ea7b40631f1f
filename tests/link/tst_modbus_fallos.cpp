// The Modbus requests against a server that misbehaves: silent, exception, short, closing,
// misnumbered and late replies, and a server that is killed and started again.
#include "qboxtest.h"

#include <chrono>
#include "imaxetest.h"

#include "../peers/modbus_server/modbuspeer.h"

#include <QElapsedTimer>

namespace {
using qboxtest::imaxe;
QString servidor() { return qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"); }


void encheImaxe(ImaxeES &io)
{
    qboxtest::encheImaxe(io);
    io.IDPLC = 1;
    io.DirEntradas = 24;
    io.DirSaidas = 48;
    io.DirEntradasAna = 10;
    io.DirSaidasAna = 20;
}

// Where each read's data sit in the server, and where they land in the image.
struct Zona {
    const char *taboa;
    int enderezo;
    int bytes;
};
Zona zonaLida(const ImaxeES &io, int rutina)
{
    switch (rutina) {
    case 1: return {"ir", 0, 20};
    case 3: return {"coils", 0, 8};
    case 5: return {"coils", io.DirSaidas, 2};
    default: return {"hr", io.DirSaidasAna, 4};
    }
}
QByteArray areaLida(const ImaxeES &io, int rutina)
{
    QByteArray b;
    switch (rutina) {
    case 1:
        for (int i = 0; i < 20; ++i)
            b += char(io.SaidasCodesys[i]);
        return b;
    case 3: return io.RespostaSchneider.mid(9);
    case 5:
        for (int i = 1; i <= 2; ++i)
            b += char(io.SaidasDixitais[i]);
        return b;
    default:
        for (int i = 3; i <= 6; ++i)
            b += char(io.SaidasDixitais[i]);
        return b;
    }
}
QByteArray patron(int n, int semente)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(semente + 13 * i);
    return b;
}
} // namespace

class tst_modbus_fallos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A read that gets no good reply fails within the wait, leaves the image as it was and
    // leaves the client in step: the next request on it gets its own, fresh answer. A reply
    // that is late, short or missing fails the read alone: the connection is kept and what
    // comes late is thrown away before the next request.
    void readMisbehaviours_data()
    {
        QTest::addColumn<int>("rutina");
        QTest::addColumn<QByteArray>("modo");
        QTest::addColumn<bool>("mantenConexion");
        const int lecturas[] = {1, 3, 5, 7};
        const struct {
            const char *modo;
            bool manten;
        } modos[] = {{"silent", true}, {"exception", true}, {"short", true},
                     {"close", false},  {"wrongtid", false}, {"late", true}};
        for (int r : lecturas)
            for (const auto &m : modos)
                QTest::addRow("%s, %s", rutinasModbus[r].nome, m.modo) << r << QByteArray(m.modo) << m.manten;
    }
    void readMisbehaviours()
    {
        QFETCH(int, rutina);
        QFETCH(QByteArray, modo);
        QFETCH(bool, mantenConexion);
        const RutinaModbus &r = rutinasModbus[rutina];
        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        ImaxeES io;
        encheImaxe(io);
        ClienteTCP &cliente = e.cliente(r.cliente);
        const Zona z = zonaLida(io, rutina);
        QVERIFY(e.peer.pon(z.taboa, z.enderezo, patron(z.bytes, 1)));

        QVERIFY(e.peer.modo(modo, r.funcion));
        const QByteArray antes = imaxe(io);
        // No answer the routine could take comes (a late one is held until released below): it
        // can only come back by giving up.
        QVERIFY(!r.fn(io, cliente));
        QCOMPARE(imaxe(io), antes);
        QCOMPARE(cliente.aberto(), mantenConexion);
        if (modo == "late") {
            QVERIFY(e.peer.solta()); // the old answer comes after all
            QVERIFY(cliente.agardaLectura(5000));
        }

        // The PLC answers again, with new data.
        QVERIFY(e.peer.modo("normal"));
        const QByteArray novos = patron(z.bytes, 77);
        QVERIFY(e.peer.pon(z.taboa, z.enderezo, novos));
        const bool volve = mantenConexion || r.reconecta;
        QCOMPARE(r.fn(io, cliente), volve);
        if (volve) {
            QCOMPARE(areaLida(io, rutina), novos);
            QCOMPARE(e.peer.aceptadas(), mantenConexion ? 2 : 3);
        } else {
            QCOMPARE(imaxe(io), antes);
            QCOMPARE(e.peer.aceptadas(), 2);
            // Only a new connect (the dialog's) brings a Schneider client back.
            QCOMPARE(cliente.conecta(2000), ClienteTCP::Conexion::Feita);
            QVERIFY(r.fn(io, cliente));
            QCOMPARE(areaLida(io, rutina), novos);
        }
        QCOMPARE(cliente.descartaPendentes(), size_t(0));
    }

    // A write is done once its frame is sent; whatever the server answers to it is thrown
    // away before the client's next request, whose own answer is then the only one there.
    // A server that closes the connection on it is noticed at that next request, which
    // reconnects or, for Schneider, fails.
    void writeMisbehaviours_data()
    {
        QTest::addColumn<int>("rutina");
        QTest::addColumn<QByteArray>("modo");
        for (int r : {0, 2, 4, 6})
            for (const char *m : {"close", "silent", "exception", "short", "wrongtid"})
                QTest::addRow("%s, %s", rutinasModbus[r].nome, m) << r << QByteArray(m);
    }
    void writeMisbehaviours()
    {
        QFETCH(int, rutina);
        QFETCH(QByteArray, modo);
        const RutinaModbus &r = rutinasModbus[rutina];
        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        ImaxeES io;
        encheImaxe(io);
        ClienteTCP &cliente = e.cliente(r.cliente);
        const bool pecha = modo == "close";

        QVERIFY(e.peer.modo(modo, r.funcion));
        QVERIFY(r.fn(io, cliente));
        QCOMPARE(e.peer.rexistro().size(), 1);
        if (modo != "silent")
            QVERIFY(cliente.agardaLectura(2000)); // the odd answer, or the server's close
        QVERIFY(e.peer.modo("normal"));

        io.EntradasDixitais[1] = 0x3c;
        io.EntradasDixitais[4] = 0x7e;
        io.EntradasCodesys[0] = 0x5d;
        io.TramaSchneider[13] = 0x5d;
        const bool volve = !pecha || r.reconecta;
        QCOMPARE(r.fn(io, cliente), volve);
        QCOMPARE(e.peer.aceptadas(), pecha && r.reconecta ? 3 : 2);
        if (!volve) {
            QVERIFY(!cliente.aberto());
            QVERIFY(e.peer.rexistro().isEmpty());
            return;
        }
        const QList<QByteArray> frames = e.peer.rexistro();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(uint8_t(frames[0][13]), rutina == 4 ? uint8_t(0x3c) : rutina == 6 ? uint8_t(0x7e) : uint8_t(0x5d));
        // The one answer on the client now is the normal answer to this write: its transaction
        // and protocol, length 6, then unit, function, start and quantity echoed.
        QByteArray normal = frames[0].left(12);
        normal[4] = 0;
        normal[5] = 6;
        uint8_t resposta[12];
        QVERIFY(cliente.le(resposta, sizeof resposta, 2000));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(resposta), 12), normal);
        QVERIFY(!cliente.agardaLectura(20));
    }

    // A server killed and started again on the same port: while it is gone every request
    // fails at once and changes nothing; once it is back the routines that reconnect work
    // again at their next call, and the Schneider ones stay down.
    void serverKilledAndRestarted_data()
    {
        QTest::addColumn<int>("rutina");
        for (int r = 0; r < 8; ++r)
            QTest::newRow(rutinasModbus[r].nome) << r;
    }
    void serverKilledAndRestarted()
    {
        QFETCH(int, rutina);
        const RutinaModbus &r = rutinasModbus[rutina];
        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        ImaxeES io;
        encheImaxe(io);
        ClienteTCP &cliente = e.cliente(r.cliente);
        QVERIFY(r.fn(io, cliente));

        // The client's time passes by the exchange timer's period at each call.
        auto tempo = std::chrono::steady_clock::now();
        cliente.ponFonteTempo([&tempo] { return tempo; });
        e.peer.para();
        const QByteArray antes = imaxe(io);
        for (int tick = 0; tick < 3; ++tick) {
            QElapsedTimer reloxo;
            reloxo.start();
            QVERIFY(!r.fn(io, cliente));
            QVERIFY2(reloxo.elapsed() < ModbusTCP::EsperaRespostaMs / 2,
                     "a refused reconnect does not wait as for an answer");
            tempo += std::chrono::milliseconds(50);
        }
        QCOMPARE(imaxe(io), antes);

        QVERIFY(e.peer.rearranca());
        tempo += std::chrono::milliseconds(ClienteTCP::EspacioReintentoMs); // the next attempt is due
        const QByteArray novos = r.le ? patron(zonaLida(io, rutina).bytes, 9) : QByteArray();
        if (r.le)
            QVERIFY(e.peer.pon(zonaLida(io, rutina).taboa, zonaLida(io, rutina).enderezo, novos));
        QCOMPARE(r.fn(io, cliente), r.reconecta);
        QCOMPARE(e.peer.aceptadas(), r.reconecta ? 1 : 0);
        if (!r.reconecta)
            QCOMPARE(cliente.conecta(2000), ClienteTCP::Conexion::Feita); // the dialog again
        QVERIFY(r.fn(io, cliente));
        if (r.le)
            QCOMPARE(areaLida(io, rutina), novos);
        else
            QVERIFY(cliente.agardaLectura(2000)); // the write was served
    }
};

QBOX_TEST(tst_modbus_fallos)
#include "tst_modbus_fallos.moc"
