#pragma once
// Drives the Modbus test server (modbus_server.c) from a test or a benchmark: starts it on
// a free port (or the port of a predecessor), sends it commands, stops it. An answer is
// waited for while the server runs (canalpeer.h).
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

#include "link/clientetcp.h"
#include "link/imaxees.h"
#include "link/modbustcp.h"
#include "../canalpeer.h"

class ModbusPeer {
public:
    explicit ModbusPeer(QString programa) : programa_(std::move(programa)) {}
    ~ModbusPeer() { para(); }
    ModbusPeer(const ModbusPeer &) = delete;
    ModbusPeer &operator=(const ModbusPeer &) = delete;

    // Starts the server on `porto` (0: a free port it picks). True once it listens.
    bool arranca(int porto = 0)
    {
        para();
        proc_.setProgram(programa_);
        proc_.setArguments(porto ? QStringList{QStringLiteral("--port"), QString::number(porto)} : QStringList{});
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc_.start();
        if (!proc_.waitForStarted(5000))
            return false;
        const QByteArray l = canal_.linea("start");
        if (!l.startsWith("PORT "))
            return false;
        porto_ = l.mid(5).toInt();
        return porto_ > 0;
    }
    // Ends the server the hard way: its sockets close as when a PLC is switched off.
    void para()
    {
        if (proc_.state() == QProcess::NotRunning)
            return;
        proc_.kill();
        proc_.waitForFinished(5000);
    }
    // A new server on the same port.
    bool rearranca()
    {
        const int p = porto_;
        para();
        return arranca(p);
    }
    int porto() const { return porto_; }
    // The control channel: why the last command got no answer.
    CanalPeer &canal() { return canal_; }

    // One command; the answer after "OK" (trimmed), or a null array on any other answer.
    QByteArray orde(const QByteArray &textoOrde)
    {
        const QByteArray l = canal_.orde(textoOrde);
        if (l == "OK")
            return QByteArray("");
        if (!l.startsWith("OK "))
            return QByteArray();
        return l.mid(3);
    }
    // Table "coils", "hr" or "ir": bytes as the server packs them.
    QByteArray le(const char *taboa, int enderezo, int cantidade)
    {
        return QByteArray::fromHex(orde(QByteArray("get ") + taboa + ' ' + QByteArray::number(enderezo) + ' '
                                        + QByteArray::number(cantidade)));
    }
    bool pon(const char *taboa, int enderezo, const QByteArray &bytes)
    {
        return !orde(QByteArray("set ") + taboa + ' ' + QByteArray::number(enderezo) + ' ' + bytes.toHex()).isNull();
    }
    // How the server answers from now on (for function `funcion` only, when given).
    bool modo(const QByteArray &nome, int funcion = -1)
    {
        QByteArray o = "mode " + nome;
        if (funcion >= 0)
            o += ' ' + QByteArray::number(funcion);
        return !orde(o).isNull();
    }
    bool solta() { return !orde("flush").isNull(); }
    // The requests received since the last call, whole frames.
    QList<QByteArray> rexistro()
    {
        QList<QByteArray> r;
        for (const QByteArray &h : orde("log").split(' '))
            if (!h.isEmpty())
                r << QByteArray::fromHex(h);
        return r;
    }
    // Connections accepted since the server started.
    int aceptadas()
    {
        const QByteArray s = orde("stats");
        const int i = s.indexOf("accepts=");
        return i < 0 ? -1 : s.mid(i + 8, s.indexOf(' ', i) - i - 8).toInt();
    }

private:
    QString programa_;
    QProcess proc_;
    CanalPeer canal_{proc_, QStringLiteral("the Modbus server")};
    int porto_ = 0;
};

// The server and the launcher's two clients connected to it, as the connection dialog
// leaves them.
struct EnlaceModbus {
    ModbusPeer peer;
    ClienteTCP clienteTCP1;
    ClienteTCP clienteTCP2;

    explicit EnlaceModbus(const QString &programa) : peer(programa) {}
    bool arranca()
    {
        return peer.arranca() && conectaClientes();
    }
    // What the dialog does: host and port, then connect each client.
    bool conectaClientes()
    {
        for (ClienteTCP *c : {&clienteTCP1, &clienteTCP2}) {
            c->ponHost(QStringLiteral("127.0.0.1"));
            c->ponPorto(peer.porto());
            if (c->conecta(2000) != ClienteTCP::Conexion::Feita)
                return false;
        }
        return true;
    }
    ClienteTCP &cliente(int n) { return n == 1 ? clienteTCP1 : clienteTCP2; }
};

// The eight requests, with the client each one uses and whether it reconnects.
struct RutinaModbus {
    const char *nome;
    bool (*fn)(ImaxeES &, ClienteTCP &);
    int cliente;
    bool reconecta;
    bool le;
    int funcion;
};
inline const RutinaModbus rutinasModbus[] = {
    {"EscribeEntradasCode", ModbusTCP::EscribeEntradasCode, 2, true, false, 16},
    {"LeeSalidasCode", ModbusTCP::LeeSalidasCode, 1, true, true, 4},
    {"EscribeEntradasSchneider", ModbusTCP::EscribeEntradasSchneider, 1, false, false, 16},
    {"LeeSalidasSchneider", ModbusTCP::LeeSalidasSchneider, 2, false, true, 1},
    {"EscribeEntradasM221", ModbusTCP::EscribeEntradasM221, 2, true, false, 15},
    {"LeeSalidasM221", ModbusTCP::LeeSalidasM221, 1, true, true, 1},
    {"EscribeEntradasAnaM221", ModbusTCP::EscribeEntradasAnaM221, 2, true, false, 16},
    {"LeeSalidasAnaM221", ModbusTCP::LeeSalidasAnaM221, 1, true, true, 3},
};
