// The eight Modbus requests against a real Modbus server: the frames as they arrive, what
// lands in the server's coils and registers, what the reads copy into the image.
#include "qboxtest.h"
#include "imaxetest.h"

#include "../peers/modbus_server/modbuspeer.h"

namespace {
using qboxtest::encheImaxe;
using qboxtest::imaxe;
QString servidor() { return qboxtest::peersBinDir() + QStringLiteral("/modbus_server/modbus_server"); }

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }


QByteArray bytes(int n, int primeiro)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(primeiro + 7 * i);
    return b;
}
} // namespace

class tst_modbus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each write's frame reaches the server byte for byte and its data lands in the
    // server's coils or registers; the reply waits unread on the routine's own client.
    void writesLandAsFramed_data()
    {
        QTest::addColumn<int>("rutina");
        QTest::addColumn<int>("idplc");
        QTest::addColumn<int>("dir");
        QTest::addColumn<QByteArray>("trama");
        QTest::addColumn<QByteArray>("taboa");

        const QByteArray d20 = bytes(20, 0x11);
        const QByteArray d3 = hex("a1a2a3"); // EntradasDixitais 1-3 of the filled image
        const QByteArray d6 = hex("a4a5a6a7a8a9"); // EntradasDixitais 4-9
        QTest::newRow("Code, ID 1") << 0 << 1 << 0 << hex("0000000000 1b 01 10 0000 000a 14") + d20 << QByteArray("hr");
        QTest::newRow("Code, ID 257 sends unit 01")
            << 0 << 257 << 0 << hex("0000000000 1b 01 10 0000 000a 14") + d20 << QByteArray("hr");
        QTest::newRow("Code, ID 0") << 0 << 0 << 0 << hex("0000000000 1b 00 10 0000 000a 14") + d20 << QByteArray("hr");
        QTest::newRow("Schneider, ID 257 sends unit 01")
            << 2 << 257 << 0 << hex("0000000000 1b 01 10 0000 000a 14") + d20 << QByteArray("hr");
        QTest::newRow("Schneider, ID 5") << 2 << 5 << 0 << hex("0000000000 1b 05 10 0000 000a 14") + d20 << QByteArray("hr");
        QTest::newRow("M221 coils at 513: address 02 01")
            << 4 << 9 << 513 << hex("0001 0000 000a 01 0f 0201 0018 03") + d3 << QByteArray("coils");
        QTest::newRow("M221 coils at 0") << 4 << 9 << 0 << hex("0001 0000 000a 01 0f 0000 0018 03") + d3 << QByteArray("coils");
        QTest::newRow("M221 coils at 2047")
            << 4 << 9 << 2047 << hex("0001 0000 000a 01 0f 07ff 0018 03") + d3 << QByteArray("coils");
        QTest::newRow("M221 registers at 300")
            << 6 << 9 << 300 << hex("0003 0000 000d 01 10 012c 0003 06") + d6 << QByteArray("hr");
        QTest::newRow("M221 registers at 0") << 6 << 9 << 0 << hex("0003 0000 000d 01 10 0000 0003 06") + d6 << QByteArray("hr");
    }
    void writesLandAsFramed()
    {
        QFETCH(int, rutina);
        QFETCH(int, idplc);
        QFETCH(int, dir);
        QFETCH(QByteArray, trama);
        QFETCH(QByteArray, taboa);
        const RutinaModbus &r = rutinasModbus[rutina];

        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        ImaxeES io;
        encheImaxe(io);
        io.IDPLC = idplc;
        io.DirEntradas = dir;
        io.DirEntradasAna = dir;
        const QByteArray d20 = bytes(20, 0x11);
        for (int i = 0; i < 20; ++i) {
            io.EntradasCodesys[i] = uint8_t(d20[i]);
            io.TramaSchneider[13 + i] = uint8_t(d20[i]); // as the tick places the inputs
        }
        QByteArray esperada = imaxe(io);

        QVERIFY(r.fn(io, e.cliente(r.cliente)));

        uint8_t resposta[12];
        QVERIFY2(e.cliente(r.cliente).le(resposta, sizeof resposta, 2000), "the server's reply on the routine's client");
        QCOMPARE(int(resposta[7]), r.funcion); // no exception
        QCOMPARE(e.cliente(3 - r.cliente).descartaPendentes(), size_t(0));
        QCOMPARE(e.peer.rexistro(), QList<QByteArray>{trama});

        const QByteArray datos = trama.mid(13);
        const int cantidade = taboa == "coils" ? datos.size() * 8 : datos.size() / 2;
        QCOMPARE(e.peer.le(taboa, dir, cantidade), datos);

        // Only the Schneider write touches the image: the header into frame bytes 0-12.
        if (rutina == 2)
            for (int i = 0; i <= 12; ++i)
                esperada[4 * 11 + 2 * 20 + i] = trama[i];
        QCOMPARE(imaxe(io), esperada);
    }

    // Each read sends its frame, takes the reply and copies exactly its data bytes.
    void readsCopyTheDataBytes_data()
    {
        QTest::addColumn<int>("rutina");
        QTest::addColumn<int>("idplc");
        QTest::addColumn<int>("dir");
        QTest::addColumn<QByteArray>("trama");
        QTest::addColumn<QByteArray>("taboa");
        QTest::addColumn<QByteArray>("datos");

        QTest::newRow("Code: register 0 high byte into byte 0")
            << 1 << 3 << 0 << hex("0000 0000 0006 03 04 0000 000a") << QByteArray("ir") << bytes(20, 0x21);
        QTest::newRow("Code, ID 257 sends unit 01")
            << 1 << 257 << 0 << hex("0000 0000 0006 01 04 0000 000a") << QByteArray("ir") << bytes(20, 0x05);
        QTest::newRow("Schneider: 64 coils, unit FF")
            << 3 << 7 << 0 << hex("0000 0000 0006 ff 01 0000 0040") << QByteArray("coils") << hex("0180ff005aa5c33c");
        QTest::newRow("M221 coils at 513")
            << 5 << 7 << 513 << hex("0002 0000 0006 01 01 0201 0010") << QByteArray("coils") << hex("5a81");
        QTest::newRow("M221 coils at 0") << 5 << 7 << 0 << hex("0002 0000 0006 01 01 0000 0010") << QByteArray("coils")
                                         << hex("ff01");
        QTest::newRow("M221 registers at 7")
            << 7 << 7 << 7 << hex("0004 0000 0006 01 03 0007 0002") << QByteArray("hr") << hex("12345678");
        QTest::newRow("M221 registers at 1000")
            << 7 << 7 << 1000 << hex("0004 0000 0006 01 03 03e8 0002") << QByteArray("hr") << hex("ff000080");
    }
    void readsCopyTheDataBytes()
    {
        QFETCH(int, rutina);
        QFETCH(int, idplc);
        QFETCH(int, dir);
        QFETCH(QByteArray, trama);
        QFETCH(QByteArray, taboa);
        QFETCH(QByteArray, datos);
        const RutinaModbus &r = rutinasModbus[rutina];

        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        QVERIFY(e.peer.pon(taboa, dir, datos));
        ImaxeES io;
        encheImaxe(io);
        io.IDPLC = idplc;
        io.DirSaidas = dir;
        io.DirSaidasAna = dir;

        // What the read may change, and nothing else.
        ImaxeES esperada = io;
        switch (rutina) {
        case 1:
            for (int i = 0; i < 20; ++i)
                esperada.SaidasCodesys[i] = uint8_t(datos[i]);
            break;
        case 3:
            esperada.RespostaSchneider = hex("0000 0000 000b ff 01 08") + datos;
            break;
        case 5:
            esperada.SaidasDixitais[1] = uint8_t(datos[0]);
            esperada.SaidasDixitais[2] = uint8_t(datos[1]);
            break;
        case 7:
            for (int i = 0; i < 4; ++i)
                esperada.SaidasDixitais[3 + i] = uint8_t(datos[i]);
            break;
        }

        QVERIFY(r.fn(io, e.cliente(r.cliente)));
        QCOMPARE(imaxe(io), imaxe(esperada));
        QCOMPARE(e.peer.rexistro(), QList<QByteArray>{trama});
        // The reply was taken whole: nothing is left on either client.
        QCOMPARE(e.clienteTCP1.descartaPendentes(), size_t(0));
        QCOMPARE(e.clienteTCP2.descartaPendentes(), size_t(0));
    }

    // The replies to the writes are never read; whatever of them has arrived is thrown away
    // before the client's next request, so the next reply on it is the one to that request.
    void writeRepliesDoNotPileUp()
    {
        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        ImaxeES io;
        encheImaxe(io);
        io.DirEntradas = 16;
        io.DirEntradasAna = 40;

        // Five coil writes whose replies the server holds back, then sends all at once.
        QVERIFY(e.peer.modo("late"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(ModbusTCP::EscribeEntradasM221(io, e.clienteTCP2));
        QCOMPARE(e.peer.rexistro().size(), 5);
        QVERIFY(e.peer.modo("normal"));
        QVERIFY(e.peer.solta());
        QVERIFY(e.clienteTCP2.agardaLectura(2000));

        QVERIFY(ModbusTCP::EscribeEntradasAnaM221(io, e.clienteTCP2));
        uint8_t r[12];
        QVERIFY(e.clienteTCP2.le(r, sizeof r, 2000));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(r), 12), hex("0003 0000 0006 01 10 0028 0003"));
        QVERIFY(!e.clienteTCP2.agardaLectura(20));
        QCOMPARE(e.peer.aceptadas(), 2); // all on the same two connections
        QCOMPARE(e.peer.le("hr", 40, 3), hex("a4a5a6a7a8a9"));
        QCOMPARE(e.peer.le("coils", 16, 24), hex("a1a2a3"));
    }

    // A start address a Modbus frame cannot carry sends nothing and fails.
    void addressOutsideTheFieldSendsNothing_data()
    {
        QTest::addColumn<int>("rutina");
        QTest::addColumn<int>("dir");
        QTest::newRow("M221 coil write, -1") << 4 << -1;
        QTest::newRow("M221 coil read, 65536") << 5 << 65536;
        QTest::newRow("M221 register write, 70000") << 6 << 70000;
        QTest::newRow("M221 register read, -300") << 7 << -300;
    }
    void addressOutsideTheFieldSendsNothing()
    {
        QFETCH(int, rutina);
        QFETCH(int, dir);
        const RutinaModbus &r = rutinasModbus[rutina];
        EnlaceModbus e(servidor());
        QVERIFY(e.arranca());
        ImaxeES io;
        encheImaxe(io);
        io.DirEntradas = io.DirSaidas = io.DirEntradasAna = io.DirSaidasAna = dir;
        const QByteArray antes = imaxe(io);
        QVERIFY(!r.fn(io, e.cliente(r.cliente)));
        QCOMPARE(imaxe(io), antes);
        QVERIFY(e.peer.rexistro().isEmpty());
        // The address 65535 itself is carried.
        io.DirEntradas = io.DirSaidas = io.DirEntradasAna = io.DirSaidasAna = 65535;
        r.fn(io, e.cliente(r.cliente));
        if (!r.le)
            QVERIFY(e.cliente(r.cliente).agardaLectura(2000)); // served
        const QList<QByteArray> frames = e.peer.rexistro();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames[0].mid(8, 2), hex("ffff"));
    }
};

QBOX_TEST(tst_modbus)
#include "tst_modbus.moc"
