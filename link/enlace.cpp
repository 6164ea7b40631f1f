#include "enlace.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "fins.h"
#include "mensaxes.h"
#include "modbustcp.h"
#include "nodave.h"

namespace {
// S7 areas of the exchange.
constexpr int AreaEntradas = 0x81;  // 129
constexpr int AreaSaidas = 0x82;    // 130
constexpr int AreaDB = 0x84;        // 132, the LOGO!'s V memory
constexpr int InicioSaidasAnaLogo = 1072;
// Late Omron replies taken in one tick besides the one waited for.
constexpr int MaxRespostasAtrasadas = 64;

// A count from the open window, kept within the image's 11 bytes.
int dentroDaImaxe(int32_t count) { return std::clamp<int32_t>(count, 0, ImaxeES::MaxBytes); }
} // namespace

EnlacePLC::EnlacePLC(ImaxeES &io, VarVpuD &vpu) : io_(io), vpu_(vpu) {}

EnlacePLC::~EnlacePLC() { liberaS7(); }

bool EnlacePLC::conectaModbus(const QString &host, int port)
{
    // An earlier connect is closed first, so a second "Aceptar" connects afresh (to the same
    // or another PLC) instead of failing on clients that are still connected.
    for (ClienteTCP *c : {&ClienteTCP1, &ClienteTCP2}) {
        c->desconecta();
        c->ponHost(host);
        c->ponPorto(port);
        if (c->conecta(EsperaConexionModbusMs) != ClienteTCP::Conexion::Feita) {
            ClienteTCP1.desconecta();
            ClienteTCP2.desconecta();
            return false;
        }
    }
    return true;
}

bool EnlacePLC::enviaSondaOmron(const QString &host, int port)
{
    try {
        Fins::enviaSonda(ClienteUDP, host, uint16_t(port));
        return true;
    } catch (const ErroClienteUDP &) {
        return false;
    }
}

QByteArray EnlacePLC::recibeOmron(int waitMs)
{
    uint8_t buffer[Fins::MaxResposta];
    const int n = ClienteUDP.ReceiveBuffer(buffer, Fins::MaxResposta, waitMs);
    return n > 0 ? QByteArray(reinterpret_cast<const char *>(buffer), n) : QByteArray();
}

void EnlacePLC::liberaS7()
{
    daveFreeConnection(io_.ConexionS7);
    io_.ConexionS7 = nullptr;
    daveFreeInterface(io_.InterfaceS7);
    io_.InterfaceS7 = nullptr;
}

int EnlacePLC::abreSocketS7(int port, const QString &host)
{
    // A new connect releases the old connection and its socket before opening new ones.
    liberaS7();
    pechaSocketS7();
    return openSocket(port, host.toLatin1().constData());
}

void EnlacePLC::creaInterfaceS7(int family)
{
    io_.InterfaceS7 = daveNewInterface(io_.SocketS7, "IF1", family == drvLogo ? 2 : 0, daveProtoISOTCP, daveSpeed187k);
    if (io_.InterfaceS7)
        io_.InterfaceS7->timeout = 5000000;
}

void EnlacePLC::creaConexionS7(int family)
{
    struct Enderezo {
        int mpi, rack, slot;
    };
    const Enderezo e = family == drvS7_300 ? Enderezo{0, 0, 2} : family == drvLogo ? Enderezo{2, 1, 0} : Enderezo{0, 0, 0};
    io_.ConexionS7 = io_.InterfaceS7 ? daveNewConnection(io_.InterfaceS7, e.mpi, e.rack, e.slot) : nullptr;
}

int EnlacePLC::conectaS7()
{
    if (!io_.ConexionS7)
        return -1;
    const int r = daveConnectPLC(io_.ConexionS7);
    // Connecting may take the dialog's 5 s; each request of the exchange then waits at most
    // 80 ms, so a PLC that stops answering never holds the interface longer than 100 ms in
    // one tick (after a failure the connection is marked broken and later calls fail at once).
    if (r == 0)
        daveSetTimeout(io_.InterfaceS7, EsperaPeticionS7Us);
    return r;
}

bool EnlacePLC::visualPLCInstalado() { return !vpu_.VpuNomeValor().isEmpty(); }

void EnlacePLC::pechaSocketS7()
{
    closeSocket(io_.SocketS7.rfd);
}

void EnlacePLC::falloDuradeiro(const QString &text)
{
    if (avisado_)
        return;
    avisado_ = true;
    if (informe_) {
        informe_(text);
        return;
    }
    // Shown once the tick has returned, so the box's own loop never runs inside a tick.
    QWidget *parent = pai_;
    QTimer::singleShot(0, [parent, text] { Mensaxes::mostra(parent, text); });
}

void EnlacePLC::TiempoLecturaEscrituraTimer()
{
    switch (io_.DriverPLC) {
    case drvCodesys: tickCodesys(); break;
    case drvOmron: tickOmron(); break;
    case drvSchneider: tickSchneider(); break;
    case drvSchneiderM221: tickM221(); break;
    case drvS7_1200:
    case drvS7_300: tickS7(io_.DriverPLC); break;
    case drvLogo: tickLogo(); break;
    case drvVisualPLC: tickVisualPLC(); break;
    default: break; // no family configured: nothing to exchange
    }
}

void EnlacePLC::tickCodesys()
{
    // A failed write skips the read of this tick; every error is swallowed.
    if (ModbusTCP::EscribeEntradasCode(io_, ClienteTCP2))
        ModbusTCP::LeeSalidasCode(io_, ClienteTCP1);
}

void EnlacePLC::tickOmron()
{
    try {
        bool enviada = true;
        switch (io_.FaseOmron) {
        case 0: Fins::OmronEscribeEntradasDixitais(io_, ClienteUDP); break;
        case 1: Fins::OmronLeeSaidasDixitais(io_, ClienteUDP); break;
        case 2:
            enviada = io_.UsaAnaloxicas;
            if (enviada)
                Fins::OmronEscribeEntradasAnaloxicas(io_, ClienteUDP);
            break;
        default: Fins::OmronLeeSaidasAnaloxicas(io_, ClienteUDP); break;
        }
        io_.FaseOmron = uint8_t((io_.FaseOmron + 1) % 4);
        // Only a datagram that went out shows the link works again; a phase that sends
        // nothing (no analog inputs) must not end a lasting fault, or it would be reported
        // again at every cycle.
        if (enviada)
            ligazonBoa();
    } catch (const ErroClienteUDP &e) {
        io_.FaseOmron = uint8_t((io_.FaseOmron + 1) % 4);
        falloDuradeiro(QCoreApplication::translate("EnlacePLC", "Error de comunicación con el PLC Omron en %1:\n%2")
                           .arg(io_.IPPLC, e.mensaxe()));
    }
    // One reply is waited for, at most 10 ms. Replies already waiting besides it (late
    // ones, after the PLC hung for a while and then answered everything at once) are taken
    // too, in arrival order: taking one a tick would keep the image that many ticks behind
    // the PLC for good. The count is bounded, so that a flood cannot hold the tick.
    if (Fins::recibeResposta(io_, ClienteUDP, Fins::EsperaRespostaMs) <= 0)
        return;
    for (int i = 0; i < MaxRespostasAtrasadas; ++i)
        if (Fins::recibeResposta(io_, ClienteUDP, 0) <= 0)
            break;
}

void EnlacePLC::tickSchneider()
{
    // Inputs into the frame; positions outside the 33 bytes are skipped. Positions are
    // computed wide, since an address may be any integer a settings file held.
    const auto trama = [this](int64_t pos, uint8_t v) {
        if (pos >= 0 && pos <= 32)
            io_.TramaSchneider.set(int(pos), v);
    };
    trama(int64_t(io_.DirEntradas) - 4, io_.EntradasDixitais[1]);
    trama(int64_t(io_.DirEntradas) - 5, io_.EntradasDixitais[2]);
    // Analog inputs only from a window that has them: the addresses an earlier window left
    // could fall on this window's digital inputs.
    for (int i = 0; io_.UsaAnaloxicas && i < 4; ++i)
        trama(2 * int64_t(io_.DirEntradasAna) - 5 + i, io_.EntradasAnaloxicas[1 + i]);

    if (ModbusTCP::EscribeEntradasSchneider(io_, ClienteTCP1))
        ModbusTCP::LeeSalidasSchneider(io_, ClienteTCP2);

    // The last reply held (also an earlier one when this tick's read failed); positions
    // outside the reply are skipped.
    const QByteArray &r = io_.RespostaSchneider;
    if (r.isEmpty())
        return;
    const auto at = [&r](int64_t pos, uint8_t &dest) {
        if (pos >= 0 && pos < r.size())
            dest = uint8_t(r[qsizetype(pos)]);
    };
    const int64_t ds = io_.DirSaidas;
    const int64_t dsa = io_.DirSaidasAna;
    at(ds + 9, io_.SaidasDixitais[1]);
    at(ds + 10, io_.SaidasDixitais[2]);
    at(dsa + 12, io_.SaidasAnaloxicas[1]);
    at(dsa + 11, io_.SaidasAnaloxicas[2]);
    at(dsa + 14, io_.SaidasAnaloxicas[3]);
    at(dsa + 13, io_.SaidasAnaloxicas[4]);
}

void EnlacePLC::tickM221()
{
    // An error skips the remaining requests of the tick.
    ModbusTCP::EscribeEntradasM221(io_, ClienteTCP2) && ModbusTCP::LeeSalidasM221(io_, ClienteTCP1)
        && ModbusTCP::EscribeEntradasAnaM221(io_, ClienteTCP2) && ModbusTCP::LeeSalidasAnaM221(io_, ClienteTCP1);
}

void EnlacePLC::tickS7(int family)
{
    daveConnection *dc = io_.ConexionS7;
    if (!dc)
        return;
    daveReadBytes(dc, AreaSaidas, 0, io_.DirSaidas, dentroDaImaxe(io_.NumSaidas), io_.SaidasDixitais.data());
    daveWriteBytes(dc, AreaEntradas, 0, io_.DirEntradas, dentroDaImaxe(io_.NumEntradas), io_.EntradasDixitais.data());
    daveReadBytes(dc, AreaSaidas, 0, io_.DirSaidasAna, family == drvS7_1200 ? 2 : 4, io_.SaidasAnaloxicas.data());
    // Analog inputs only from a window that has them (as with Omron): the count and start an
    // earlier window left would write stale bytes, possibly over this window's inputs.
    if (io_.UsaAnaloxicas)
        daveWriteBytes(dc, AreaEntradas, 0, io_.DirEntradasAna, dentroDaImaxe(io_.NumEntradasAna), io_.EntradasAnaloxicas.data());
}

void EnlacePLC::tickLogo()
{
    daveConnection *dc = io_.ConexionS7;
    if (!dc)
        return;
    daveWriteBytes(dc, AreaDB, 0, io_.DirEntradas, dentroDaImaxe(io_.NumEntradas), io_.EntradasDixitais.data());
    if (io_.UsaAnaloxicas) // as in the S7 tick
        daveWriteBytes(dc, AreaDB, 0, io_.DirEntradasAna, dentroDaImaxe(io_.NumEntradasAna), io_.EntradasAnaloxicas.data());
    daveReadBytes(dc, AreaSaidas, 0, io_.DirSaidas, dentroDaImaxe(io_.NumSaidas), io_.SaidasDixitais.data());
    // A start beyond any address there can be is not asked for.
    const int64_t inicio = int64_t(InicioSaidasAnaLogo) + io_.DirSaidasAna;
    if (inicio <= std::numeric_limits<int>::max())
        daveReadBytes(dc, AreaDB, 0, int(inicio), 4, io_.SaidasAnaloxicas.data());
}

void EnlacePLC::tickVisualPLC()
{
    // Names are a prefix and a decimal number. Every access is checked by the link: a name
    // that does not exist, or an emulator that is not there, reads 0 and takes no write.
    // The numbers are computed wide: an address may be any integer.
    const auto n = [](const char *prefix, int64_t number) { return QLatin1String(prefix) + QString::number(number); };
    const int64_t ds = io_.DirSaidas;
    const int64_t de = io_.DirEntradas;
    io_.SaidasDixitais[1] = vpu_.VpuLeeByte(n("Q", ds));
    io_.SaidasDixitais[2] = vpu_.VpuLeeByte(n("Q", ds + 1));
    vpu_.VpuEscribeByte(n("I", de), io_.EntradasDixitais[1]);
    vpu_.VpuEscribeByte(n("I", de + 1), io_.EntradasDixitais[2]);
    vpu_.VpuEscribeByte(n("I", de + 2), io_.EntradasDixitais[3]);
    io_.SaidasAnaloxicas[1] = uint8_t(vpu_.VpuLeeWord(n("QW", io_.DirSaidasAna)) >> 8);
    io_.SaidasAnaloxicas[2] = uint8_t(vpu_.VpuLeeWord(n("QW", io_.DirSaidasAna)) & 0xff);
    for (int k = 0; io_.UsaAnaloxicas && k < 3; ++k) // as in the S7 tick
        vpu_.VpuEscribeWord(n("IW", int64_t(io_.DirEntradasAna) + k),
                            uint16_t(io_.EntradasAnaloxicas[1 + 2 * k] * 256 + io_.EntradasAnaloxicas[2 + 2 * k]));
}
