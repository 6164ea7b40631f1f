#pragma once
// What the connection dialog asks of the link when it connects.
#include <QByteArray>
#include <QString>
#include <functional>

// What the dialog asks of the link when it connects; the launcher's link implements it.
class ConectorPLC {
public:
    virtual ~ConectorPLC() = default;
    // Modbus families: (re)connects ClienteTCP1 and then ClienteTCP2 to host:port.
    virtual bool conectaModbus(const QString &host, int port) = 0;
    // Omron: sends the probe datagram; false when it could not be sent.
    virtual bool enviaSondaOmron(const QString &host, int port) = 0;
    // Omron: waits up to waitMs for one datagram of at most 100 bytes.
    virtual QByteArray recibeOmron(int waitMs) = 0;
    // S7 families, step by step as the dialog reports them. abreSocketS7 gives the socket
    // (0 or below: failure); the others work on the handles of the I/O image.
    virtual int abreSocketS7(int port, const QString &host) = 0;
    virtual void creaInterfaceS7(int family) = 0;
    virtual void creaConexionS7(int family) = 0;
    virtual int conectaS7() = 0;
    // VisualPLC: whether the emulator was found at start.
    virtual bool visualPLCInstalado() = 0;

    // One step of the dialog's attempt, off the interface thread: `paso` (which calls the
    // routines above) runs where the link waits, and `despois` on the interface thread once
    // it has run, unless the attempt was cancelled meanwhile. A link without a thread of its
    // own runs both at once.
    virtual void enSegundoPlano(std::function<void()> paso, std::function<void()> despois)
    {
        paso();
        despois();
    }
    // Ends the pending step at once: its waits end, what the attempt opened is freed (the
    // link that worked before stays as it was) and its `despois` never runs.
    virtual void cancelaIntento() {}
    // Whether a step handed to enSegundoPlano has not come back yet.
    virtual bool intentoPendente() const { return false; }
};
