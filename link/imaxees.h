#pragma once
// The I/O image and link state: the one meeting point between the PLC link and the plant
// windows and trainer panels. One instance, owned by the launcher, handed to every window.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "checkedbytes.h"
#include "s7types.h"

class ExchangeTimer;

// PLC family, in the order of the connection dialog's driver list.
enum TDriverPLC : uint8_t {
    drvCodesys = 0,
    drvOmron = 1,
    drvSchneider = 2,
    drvSchneiderM221 = 3,
    drvS7_1200 = 4,
    drvS7_300 = 5,
    drvLogo = 6,
    drvVisualPLC = 7,
    drvNone = 255,
};

// Digital and analog byte arrays, indexed 1..11.
using ImageBytes = CheckedBytes<1, 11>;
// Ten Modbus registers, high byte first: register k in bytes 2k and 2k+1.
using CodesysRegisters = CheckedBytes<0, 19>;
// The Schneider family's 33-byte write frame.
using SchneiderFrame = CheckedBytes<0, 32>;

struct ImaxeES {
    // Counts and start addresses, written by the open window on connect.
    int32_t NumEntradas = 0;
    int32_t NumSaidas = 0;
    int32_t NumEntradasAna = 0;
    int32_t DirSaidas = 0;
    int32_t DirEntradas = 0;
    int32_t DirSaidasAna = 0;
    int32_t DirEntradasAna = 0;

    ImageBytes EntradasDixitais;
    ImageBytes SaidasDixitais;
    ImageBytes EntradasAnaloxicas;
    ImageBytes SaidasAnaloxicas;

    SchneiderFrame TramaSchneider;
    QByteArray RespostaSchneider; // last 17-byte coil-read reply; empty until one succeeds

    CodesysRegisters EntradasCodesys;
    CodesysRegisters SaidasCodesys;

    daveInterface *InterfaceS7 = nullptr;
    daveConnection *ConexionS7 = nullptr;
    daveOSserialType SocketS7;

    // ConfigComunicacion: reaches the image only through the settings file (LeeIni).
    QString IPPLC;
    int32_t PortoPLC = 0;
    int32_t IDPLC = 0;
    uint8_t DriverPLC = drvNone;

    uint8_t FaseOmron = 0;
    bool UsaAnaloxicas = false;
    bool PLCConectado = false;
    // Windows connected so far: an exchange handed out before the last connect carries the
    // input side of the window before, which must not come back into the image.
    uint32_t ConexionsFiestra = 0;

    // The exchange switch; set by the launcher (or a test) before any window opens.
    ExchangeTimer *TiempoLecturaEscritura = nullptr;

    // The values set each time the launcher is shown, after reading the settings.
    void ponValoresInicio();
    // A window connects: the input side starts clear (the digital and analog inputs, the
    // Codesys registers and the data bytes of the Schneider frame), so that no family sends
    // what the window before left in bytes this one does not fill.
    void comezaConexionFiestra();

    // Limits the windows must respect so that the exchange never reads or writes outside
    // the arrays, the Schneider frame or its reply.
    static constexpr int MaxBytes = 11;
    static constexpr int CodesysBytes = 20;
    static constexpr int SchneiderFrameDataFirst = 13;
    static constexpr int SchneiderReplyDataFirst = 9;
    static constexpr int SchneiderReplyDataLast = 16;
};

// Names of the families as the driver list shows them, by code (empty for any other code).
QString nomeDriverPLC(int code);
