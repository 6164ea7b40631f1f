#pragma once
// The launcher's link to the PLC: its clients (ClienteTCP1, ClienteTCP2, ClienteUDP), the
// S7 handles kept in the I/O image, the VisualPLC link, the connect steps the connection
// dialog asks for, and the cyclic exchange tick.
#include <QString>
#include <functional>

#include "clientetcp.h"
#include "clienteudp.h"
#include "configuracion.h"
#include "imaxees.h"
#include "varvpud.h"

class QWidget;

using ClienteFins = ClienteUDP;

class EnlacePLC : public ConectorPLC {
public:
    // How long the dialog's Modbus connect may wait for each client.
    static constexpr int EsperaConexionModbusMs = 3000;
    // How long one S7 request of the exchange may wait, once connected: as long as a Modbus
    // read, so that a tick with a PLC that stops answering stays within 100 ms as a whole.
    static constexpr int EsperaPeticionS7Us = 80000;

    EnlacePLC(ImaxeES &io, VarVpuD &vpu);
    ~EnlacePLC() override;

    ClienteTCP ClienteTCP1;
    ClienteTCP ClienteTCP2;
    ClienteFins ClienteUDP;

    // ConectorPLC
    bool conectaModbus(const QString &host, int port) override;
    bool enviaSondaOmron(const QString &host, int port) override;
    QByteArray recibeOmron(int waitMs) override;
    int abreSocketS7(int port, const QString &host) override;
    void creaInterfaceS7(int family) override;
    void creaConexionS7(int family) override;
    int conectaS7() override;
    bool visualPLCInstalado() override;

    // One tick of the exchange, by DriverPLC.
    void TiempoLecturaEscrituraTimer();

    // Closes the S7 socket (the launcher's close).
    void pechaSocketS7();

    // Lasting faults (an Omron send error) are reported once, until the link works again.
    // The report is shown after the tick has returned; tests collect it instead.
    using Informe = std::function<void(const QString &text)>;
    void ponInforme(Informe informe) { informe_ = std::move(informe); }
    void ponPai(QWidget *parent) { pai_ = parent; }

private:
    void tickCodesys();
    void tickOmron();
    void tickSchneider();
    void tickM221();
    void tickS7(int family);
    void tickLogo();
    void tickVisualPLC();
    void falloDuradeiro(const QString &text);
    void ligazonBoa() { avisado_ = false; }
    void liberaS7();

    ImaxeES &io_;
    VarVpuD &vpu_;
    bool avisado_ = false;
    Informe informe_;
    QWidget *pai_ = nullptr;
};
