#include "enlace.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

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
// The S7 interface's time-out, from the connect on.
constexpr int EsperaS7Us = 5000000;
// A tick after a pause this long starts a new run: the silence of the link is counted anew.
constexpr auto PausaDoIntercambio = std::chrono::seconds(1);

using Reloxo = std::chrono::steady_clock;

// A count from the open window, kept within the image's 11 bytes.
int dentroDaImaxe(int32_t count) { return std::clamp<int32_t>(count, 0, ImaxeES::MaxBytes); }

// The lost link, told of the PLC at that address (or of the emulator).
QString textoPerdida(const QString &onde)
{
    return QCoreApplication::translate("EnlacePLC", "El PLC en %1 no responde: se ha perdido la comunicación.").arg(onde);
}

// A PLC that answers, but whose exchanges take longer than the link can wait for.
QString textoLento(const QString &onde)
{
    return QCoreApplication::translate("EnlacePLC", "El PLC en %1 responde demasiado despacio.").arg(onde);
}

// The families whose link the exchange brings back by itself; after a loss of any other,
// only a new connect in the connection dialog revives it.
bool reconectaSo(int familia) { return familia == drvCodesys || familia == drvSchneiderM221 || familia == drvOmron; }

bool familiaS7(int familia) { return familia == drvS7_1200 || familia == drvS7_300 || familia == drvLogo; }

// What the student can look at for a refusal, by the PLC's code; empty when there is nothing
// to point at. An S7 CPU refuses an address it does not have (item codes 05 and 0A, a type or
// size it does not take, 06 and 07; header 8701) and an access it does not allow (item code
// 03; header 8104, a service the CPU does not offer remote partners, 8504 and 8703): only the
// S7-1200/1500 has the PUT/GET setting that allows that access. The Modbus exceptions and
// FINS end codes are told with the addressing hint.
QString pistaRexeitamento(int familia, int codigo)
{
    if (!familiaS7(familia))
        return Mensaxes::rsreviseeldire();
    switch (codigo) {
    case daveResAddressOutOfRange:
    case daveResTypeNotSupported:
    case daveResInconsistent:
    case daveResObjectMissing:
    case 0x8701: return Mensaxes::rsreviseeldire();
    case daveResAccessDenied:
    case 0x8104:
    case 0x8504:
    case 0x8703:
        if (familia == drvS7_1200)
            return QCoreApplication::translate("EnlacePLC", "Permita en la CPU el acceso PUT/GET de interlocutores remotos.");
        break;
    default: break;
    }
    return QString();
}

// The Omron requests of a cycle, one bit each by service identifier.
unsigned bitSid(unsigned sid)
{
    const unsigned primeiro = Fins::SidEscribeEntradasDixitais;
    return sid >= primeiro && sid <= Fins::SidLeeSaidasAnaloxicas ? 1u << (sid - primeiro) : 0u;
}
} // namespace

// One exchange as the worker runs it: the copy of the image it works on, and what the
// interface thread learns from it.
struct EnlacePLC::Intercambio {
    ImaxeES io;
    bool respondeu = false;  // the PLC answered every request of the exchange, and well
    bool xulgado = true;     // it ends a whole exchange (an Omron tick ends one with its cycle)
    int rexeitamento = -1;   // the PLC's code of a request it refused, or -1
    bool pechada = false;    // the connection is closed and only a new connect opens it
    unsigned ligazon = 0;    // the link it ran on (connect steps that had succeeded)
    bool enviada = false;    // Omron: a datagram went out
    QString erroEnvio;       // Omron: the send error, when there was one
    bool aplicado = false;   // interface thread only

    // Made ready for the next tick. The image is assigned in place: its texts and arrays
    // share the image's own, so a steady tick allocates nothing here.
    void prepara(const ImaxeES &imaxe, unsigned ligazonVista)
    {
        io = imaxe;
        respondeu = false;
        xulgado = true;
        rexeitamento = -1;
        pechada = false;
        ligazon = ligazonVista;
        enviada = false;
        erroEnvio.clear();
        aplicado = false;
    }
};

EnlacePLC::EnlacePLC(ImaxeES &io, VarVpuD &vpu) : io_(io), vpu_(vpu), intercambio_(std::make_shared<Intercambio>())
{
    traballador_.ponIntercambio(
        [this] {
            const Cancelacion::Ambito ambito(peche_);
            intercambia(*intercambio_);
        },
        [this] {
            // A result that agardaIntercambio applied already has nothing left to do here.
            if (enCurso_ && traballador_.intercambioRematado())
                aplica(intercambio_);
        });
}

EnlacePLC::~EnlacePLC()
{
    // The link's box goes with it (one not shown yet is not shown at all).
    if (aviso_) {
        aviso_->rematado = true;
        aviso_->pechada = nullptr;
        if (aviso_->cambiou)
            aviso_->cambiou();
    }
    peche_.pide();
    if (intento_)
        intento_->pide();
    traballador_.para();
    liberaNovoS7();
    liberaS7();
}

bool EnlacePLC::conectaModbus(const QString &host, int port)
{
    // Both clients connect afresh beside the standing ones, which they replace only when
    // both have connected: a failed attempt leaves the working link as it was.
    bool ok = false;
    traballador_.executa([&] {
        ClienteTCP novos[2];
        for (ClienteTCP &c : novos) {
            c.ponHost(host);
            c.ponPorto(port);
            if (c.conecta(EsperaConexionModbusMs) != ClienteTCP::Conexion::Feita)
                return;
        }
        ClienteTCP1.troca(novos[0]);
        ClienteTCP2.troca(novos[1]);
        ok = true;
        ligazonNova();
    });
    return ok;
}

bool EnlacePLC::enviaSondaOmron(const QString &host, int port)
{
    bool ok = false;
    traballador_.executa([&] {
        try {
            cicloOmron_ = {}; // a cycle of the link before says nothing of this one
            Fins::enviaSonda(ClienteUDP, host, uint16_t(port));
            ok = true;
        } catch (const ErroClienteUDP &) {
        }
    });
    return ok;
}

QByteArray EnlacePLC::recibeOmron(int waitMs)
{
    QByteArray r;
    traballador_.executa([&] {
        uint8_t buffer[Fins::MaxResposta];
        const int n = ClienteUDP.ReceiveBuffer(buffer, Fins::MaxResposta, waitMs);
        if (n > 0)
            r = QByteArray(reinterpret_cast<const char *>(buffer), n);
        // The probe's answer, as the dialog recognises it: the link is connected.
        if (n > Fins::PosSid && buffer[Fins::PosSid] == Fins::SidSonda)
            ligazonNova();
    });
    return r;
}

void EnlacePLC::liberaS7()
{
    daveFreeConnection(io_.ConexionS7);
    io_.ConexionS7 = nullptr;
    daveFreeInterface(io_.InterfaceS7);
    io_.InterfaceS7 = nullptr;
}

void EnlacePLC::liberaNovoS7()
{
    daveFreeConnection(novaConexion_);
    novaConexion_ = nullptr;
    daveFreeInterface(novaInterface_);
    novaInterface_ = nullptr;
    if (novoSocket_ > 0)
        closeSocket(novoSocket_);
    novoSocket_ = 0;
}

int EnlacePLC::abreSocketS7(int port, const QString &host)
{
    // A new connect opens its socket beside the standing one (an attempt left half done
    // before is dropped first).
    int fd = 0;
    traballador_.executa([&] {
        liberaNovoS7();
        fd = openSocket(port, host.toLatin1().constData());
        novoSocket_ = fd > 0 ? fd : 0;
    });
    return fd;
}

void EnlacePLC::creaInterfaceS7(int family)
{
    traballador_.executa([&] {
        daveFreeInterface(novaInterface_);
        daveOSserialType fds;
        fds.rfd = fds.wfd = novoSocket_;
        novaInterface_ = daveNewInterface(fds, "IF1", family == drvLogo ? 2 : 0, daveProtoISOTCP, daveSpeed187k);
        if (novaInterface_)
            novaInterface_->timeout = EsperaS7Us;
    });
}

void EnlacePLC::creaConexionS7(int family)
{
    struct Enderezo {
        int mpi, rack, slot;
    };
    const Enderezo e = family == drvS7_300 ? Enderezo{0, 0, 2} : family == drvLogo ? Enderezo{2, 1, 0} : Enderezo{0, 0, 0};
    traballador_.executa([&] {
        daveFreeConnection(novaConexion_);
        novaConexion_ = novaInterface_ ? daveNewConnection(novaInterface_, e.mpi, e.rack, e.slot) : nullptr;
    });
}

int EnlacePLC::conectaS7()
{
    int r = -1;
    traballador_.executa([&] {
        if (novaConexion_)
            r = daveConnectPLC(novaConexion_);
        if (r != 0) {
            liberaNovoS7(); // the standing link stays as it was
            return;
        }
        // Connected: the new handles take the place of the old ones, which go.
        liberaS7();
        if (io_.SocketS7.rfd != novoSocket_)
            pechaSocketS7Agora();
        io_.SocketS7.rfd = io_.SocketS7.wfd = novoSocket_;
        io_.InterfaceS7 = novaInterface_;
        io_.ConexionS7 = novaConexion_;
        novoSocket_ = 0;
        novaInterface_ = nullptr;
        novaConexion_ = nullptr;
        ligazonNova();
    });
    return r;
}

bool EnlacePLC::visualPLCInstalado()
{
    const bool instalado = !vpu_.VpuNomeValor().isEmpty();
    if (instalado)
        ligazonNova();
    return instalado;
}

void EnlacePLC::enSegundoPlano(std::function<void()> paso, std::function<void()> despois)
{
    auto c = std::make_shared<Cancelacion>();
    intento_ = c;
    traballador_.envia([this, c, paso = std::move(paso), despois = std::move(despois)] {
        {
            const Cancelacion::Ambito ambito(*c);
            paso();
        }
        QMetaObject::invokeMethod(
            &receptor_,
            [this, c, despois] {
                if (c->pedida())
                    return; // cancelled: its result goes nowhere
                if (intento_ == c)
                    intento_.reset();
                despois();
            },
            Qt::QueuedConnection);
    });
}

void EnlacePLC::cancelaIntento()
{
    if (!intento_)
        return;
    intento_->pide();
    intento_.reset();
    // After the step has given up: what the attempt opened goes, the standing link stays.
    traballador_.envia([this] { liberaNovoS7(); });
}

void EnlacePLC::pechaSocketS7Agora() { closeSocket(io_.SocketS7.rfd); }

void EnlacePLC::pechaSocketS7()
{
    peche_.pide(); // the exchange in progress stops waiting
    traballador_.executa([this] { pechaSocketS7Agora(); });
    peche_.retira();
}

std::chrono::steady_clock::time_point EnlacePLC::agora() const { return fonteTempo_ ? fonteTempo_() : Reloxo::now(); }

QString EnlacePLC::textoInforme(const SaudeEnlace::Informe &informe) const
{
    using Fallo = SaudeEnlace::Fallo;
    const QString ip = io_.DriverPLC == drvVisualPLC ? QStringLiteral("VisualPLC") : io_.IPPLC;
    switch (informe.fallo) {
    case Fallo::ErroEnvio:
        return QCoreApplication::translate("EnlacePLC", "Error de comunicación con el PLC Omron en %1:\n%2").arg(ip, informe.detalle);
    case Fallo::Rexeitamento: {
        const int c = informe.codigo;
        const QString codigo = QString::number(c, 16).toUpper().rightJustified(c > 0xFF ? 4 : 2, QLatin1Char('0'));
        const QString rexeita =
            QCoreApplication::translate("EnlacePLC", "El PLC en %1 rechaza las lecturas o escrituras (código %2).").arg(ip, codigo);
        const QString pista = pistaRexeitamento(io_.DriverPLC, c);
        return pista.isEmpty() ? rexeita : Mensaxes::par(rexeita, pista);
    }
    case Fallo::Lento: return textoLento(ip);
    case Fallo::Pechada:
        return Mensaxes::par(textoPerdida(ip), QCoreApplication::translate("EnlacePLC", "Conecte de nuevo desde Menu.Comunicación."));
    case Fallo::Silencio:
    case Fallo::Ningun: break;
    }
    return textoPerdida(ip);
}

void EnlacePLC::executaOrde(const SaudeEnlace::Orde &orde)
{
    using Accion = SaudeEnlace::Accion;
    switch (orde.accion) {
    case Accion::Nada: return;
    case Accion::Abre: {
        if (aviso_)
            aviso_->pechada = nullptr; // a box the user closed: nothing more of it
        auto aviso = std::make_shared<Mensaxes::Aviso>();
        aviso->texto = textoInforme(orde.informe);
        aviso_ = aviso;
        Mensaxes::Aviso *a = aviso.get();
        // The box is the link's only while it is the one on screen.
        aviso->pechada = [this, a] {
            if (aviso_.get() != a)
                return;
            aviso_.reset();
            saude_.caixaPechada();
        };
        if (informe_)
            informe_(aviso->texto);
        // Shown once the tick has returned, so the box's own loop never runs inside a tick.
        QWidget *parent = pai_;
        QTimer::singleShot(0, [parent, aviso] { Mensaxes::mostraAviso(parent, aviso); });
        return;
    }
    case Accion::Cambia:
        if (!aviso_)
            return;
        aviso_->texto = textoInforme(orde.informe);
        if (cambioInforme_)
            cambioInforme_(aviso_->texto);
        if (aviso_->cambiou)
            aviso_->cambiou();
        return;
    case Accion::Pecha: {
        const std::shared_ptr<Mensaxes::Aviso> aviso = std::exchange(aviso_, nullptr);
        if (!aviso)
            return;
        aviso->rematado = true;
        aviso->pechada = nullptr;
        if (cambioInforme_)
            cambioInforme_(QString());
        if (aviso->cambiou)
            aviso->cambiou();
        return;
    }
    }
}

void EnlacePLC::comprobaIdentidade(std::chrono::steady_clock::time_point agora)
{
    // Another link (a connect step succeeded) or another family: nothing told of the one
    // before holds for it.
    const unsigned ligazon = ligazons_.load(std::memory_order_acquire);
    if (ligazon == ligazonVista_ && familiaSaude_ == io_.DriverPLC)
        return;
    ligazonVista_ = ligazon;
    familiaSaude_ = io_.DriverPLC;
    contestadosVistos_ = contestados_.load(std::memory_order_relaxed);
    senRespostaVistos_ = senResposta_.load(std::memory_order_relaxed);
    saude_.comeza(agora, !reconectaSo(io_.DriverPLC) && io_.DriverPLC != drvVisualPLC);
}

void EnlacePLC::vePedidosContestados(std::chrono::steady_clock::time_point agora)
{
    const auto ve = [](const std::atomic<unsigned> &conta, unsigned &vistos) {
        const unsigned n = conta.load(std::memory_order_relaxed);
        return std::exchange(vistos, n) != n;
    };
    if (ve(contestados_, contestadosVistos_))
        saude_.contestado(agora);
    if (ve(senResposta_, senRespostaVistos_))
        saude_.senResposta(agora);
}

void EnlacePLC::xulgaSaude(std::chrono::steady_clock::time_point agora)
{
    vePedidosContestados(agora);
    executaOrde(saude_.xulga(agora));
}

void EnlacePLC::TiempoLecturaEscrituraTimer()
{
    switch (io_.DriverPLC) {
    case drvCodesys:
    case drvOmron:
    case drvSchneider:
    case drvSchneiderM221:
    case drvS7_1200:
    case drvS7_300:
    case drvLogo:
    case drvVisualPLC: break;
    default: return; // no family configured: nothing to exchange
    }
    const auto tempo = agora();
    comprobaIdentidade(tempo);
    // Every tick counts for the run, also one that is skipped: only a pause of the timer
    // starts a new run. The link is judged at every tick, whatever the worker waits on.
    if (tempo - ultimoTick_ > PausaDoIntercambio)
        saude_.retoma(tempo); // a new run: the link has had no time to answer yet
    ultimoTick_ = tempo;
    if (io_.DriverPLC == drvVisualPLC) {
        tickVisualPLC(tempo); // shared memory: nothing to wait for
        xulgaSaude(tempo);
        return;
    }
    xulgaSaude(tempo);
    if (enCurso_) {
        ++saltados_;
        return;
    }
    intercambio_->prepara(io_, ligazonVista_);
    enCurso_ = intercambio_;
    traballador_.lanzaIntercambio();
}

void EnlacePLC::agardaIntercambio()
{
    if (!enCurso_)
        return;
    traballador_.agardaIntercambio();
    aplica(intercambio_);
}

void EnlacePLC::tickCompleto()
{
    TiempoLecturaEscrituraTimer();
    agardaIntercambio();
}

void EnlacePLC::intercambia(Intercambio &x)
{
    switch (x.io.DriverPLC) {
    case drvCodesys: tickCodesys(x); break;
    case drvOmron: tickOmron(x); break;
    case drvSchneider: tickSchneider(x); break;
    case drvSchneiderM221: tickM221(x); break;
    case drvS7_1200:
    case drvS7_300: tickS7(x); break;
    case drvLogo: tickLogo(x); break;
    default: break;
    }
}

void EnlacePLC::aplica(const std::shared_ptr<Intercambio> &x)
{
    if (x->aplicado)
        return;
    x->aplicado = true;
    ++aplicados_;
    if (enCurso_ == x)
        enCurso_.reset();
    const auto tempo = agora();
    comprobaIdentidade(tempo);
    if (x->ligazon != ligazonVista_ || x->io.DriverPLC != familiaSaude_)
        return; // an exchange of the link before changes nothing of this one

    // What the exchange read, and the state its family keeps between ticks. The inputs the
    // windows set meanwhile stay as they are.
    io_.SaidasDixitais = x->io.SaidasDixitais;
    io_.SaidasAnaloxicas = x->io.SaidasAnaloxicas;
    io_.SaidasCodesys = x->io.SaidasCodesys;
    io_.RespostaSchneider = x->io.RespostaSchneider;
    if (x->io.ConexionsFiestra == io_.ConexionsFiestra)
        io_.TramaSchneider = x->io.TramaSchneider; // not a frame of the window before
    io_.FaseOmron = x->io.FaseOmron;

    if (!x->erroEnvio.isEmpty())
        saude_.erroEnvio(tempo, x->erroEnvio);
    else if (x->enviada)
        saude_.envioFeito();
    vePedidosContestados(tempo);
    if (x->rexeitamento >= 0)
        saude_.rexeitado(tempo, x->rexeitamento);
    saude_.conexion(x->pechada);
    if (x->xulgado)
        saude_.intercambio(tempo, x->respondeu);
    executaOrde(saude_.xulga(tempo));
}

bool EnlacePLC::enviaModbus(bool enviada)
{
    if (!enviada)
        quedaSenResposta(); // a write that could not go out gets no answer either
    return enviada;
}

template <class Pedido>
bool EnlacePLC::pideModbus(Intercambio &x, Pedido pedido)
{
    // A request that takes an answer: the answer, good or an exception, shows the PLC at
    // work; the exception's code is the exchange's refusal.
    int excepcion = -1;
    const bool ok = pedido(&excepcion);
    if (excepcion >= 0)
        x.rexeitamento = excepcion;
    if (ok || excepcion >= 0)
        contesta();
    else
        quedaSenResposta();
    return ok;
}

void EnlacePLC::tickCodesys(Intercambio &x)
{
    // A failed write skips the read of this tick; every error is swallowed. The write's
    // reply is taken once the read is answered: a refusal of either is no answer.
    using ModbusTCP::Escritura;
    x.respondeu = enviaModbus(ModbusTCP::EscribeEntradasCode(x.io, ClienteTCP2))
                  && pideModbus(x, [&](int *e) { return ModbusTCP::LeeSalidasCode(x.io, ClienteTCP1, e); })
                  && pideModbus(x, [&](int *e) { return ModbusTCP::ConfirmaEscritura(x.io, ClienteTCP2, Escritura::Code, e); });
}

void EnlacePLC::tickOmron(Intercambio &x)
{
    const uint8_t fase = x.io.FaseOmron;
    bool enviada = true;
    unsigned sid = 0;
    try {
        switch (fase) {
        case 0:
            Fins::OmronEscribeEntradasDixitais(x.io, ClienteUDP);
            sid = Fins::SidEscribeEntradasDixitais;
            break;
        case 1:
            Fins::OmronLeeSaidasDixitais(x.io, ClienteUDP);
            sid = Fins::SidLeeSaidasDixitais;
            break;
        case 2:
            enviada = x.io.UsaAnaloxicas;
            if (enviada)
                Fins::OmronEscribeEntradasAnaloxicas(x.io, ClienteUDP);
            sid = Fins::SidEscribeEntradasAnaloxicas;
            break;
        default:
            Fins::OmronLeeSaidasAnaloxicas(x.io, ClienteUDP);
            sid = Fins::SidLeeSaidasAnaloxicas;
            break;
        }
        // Only a datagram that went out shows the link works again; a phase that sends
        // nothing (no analog inputs) must not end a lasting fault, or it would be reported
        // again at every cycle.
        x.enviada = enviada;
        if (enviada)
            cicloOmron_.enviados |= bitSid(sid);
    } catch (const ErroClienteUDP &e) {
        x.erroEnvio = e.mensaxe();
    }
    x.io.FaseOmron = uint8_t((fase + 1) % 4);
    // One reply is waited for, at most 10 ms, when a request went out; a phase that sent
    // nothing only takes what has already arrived. Replies already waiting besides it
    // (late ones, after the PLC hung for a while and then answered everything at once) are
    // taken too, in arrival order: taking one a tick would keep the image that many ticks
    // behind the PLC for good. The count is bounded, so that a flood cannot hold the tick.
    // A reply with normal completion answers its request; one with another end code is a
    // refusal; a datagram that is no reply (our own command sent back, a forged one) answers
    // nothing and spoils the cycle.
    const int espera = enviada && x.erroEnvio.isEmpty() ? Fins::EsperaRespostaMs : 0;
    const auto toma = [&](int esperaMs) {
        int fin = -1;
        uint8_t de = 0;
        const int n = Fins::recibeResposta(x.io, ClienteUDP, esperaMs, &fin, &de);
        if (n <= 0)
            return false;
        if (fin >= 0) {
            contesta();
            cicloOmron_.contestados |= bitSid(de);
        }
        if (fin == 0)
            cicloOmron_.boas |= bitSid(de);
        else if (fin > 0) {
            cicloOmron_.rexeitado = true;
            x.rexeitamento = fin;
        } else
            cicloOmron_.forxado = true;
        return true;
    };
    // Looked for only while some request sent is still unanswered: a tick whose one reply
    // was the last one due makes no further call.
    if (toma(espera)) {
        for (int i = 0; i < MaxRespostasAtrasadas && ClienteUDP.respostasDebidas() > 0; ++i)
            if (!toma(0))
                break;
    }
    // The exchange is the whole cycle, judged with its fourth request: answered when every
    // request it sent got normal completion (a late reply counts in the cycle it comes in)
    // and nothing was refused or forged, so a PLC that refuses or ignores only part of the
    // cycle is a failing link.
    x.xulgado = fase == 3;
    if (fase == 3) {
        const CicloOmron c = std::exchange(cicloOmron_, CicloOmron{});
        const bool todas = (c.boas & c.enviados) == c.enviados;
        x.respondeu = c.enviados != 0 && todas && !c.rexeitado && !c.forxado;
        if ((c.contestados & c.enviados) != c.enviados || c.forxado)
            quedaSenResposta(); // a request of the cycle got no reply of its own
    }
}

void EnlacePLC::tickSchneider(Intercambio &x)
{
    ImaxeES &io = x.io;
    // Inputs into the frame; positions outside the 33 bytes are skipped. Positions are
    // computed wide, since an address may be any integer a settings file held.
    const auto trama = [&io](int64_t pos, uint8_t v) {
        if (pos >= 0 && pos <= 32)
            io.TramaSchneider.set(int(pos), v);
    };
    trama(int64_t(io.DirEntradas) - 4, io.EntradasDixitais[1]);
    trama(int64_t(io.DirEntradas) - 5, io.EntradasDixitais[2]);
    // Analog inputs only from a window that has them: the addresses an earlier window left
    // could fall on this window's digital inputs.
    for (int i = 0; io.UsaAnaloxicas && i < 4; ++i)
        trama(2 * int64_t(io.DirEntradasAna) - 5 + i, io.EntradasAnaloxicas[1 + i]);

    using ModbusTCP::Escritura;
    x.respondeu = enviaModbus(ModbusTCP::EscribeEntradasSchneider(io, ClienteTCP1))
                  && pideModbus(x, [&](int *e) { return ModbusTCP::LeeSalidasSchneider(io, ClienteTCP2, e); })
                  && pideModbus(x, [&](int *e) { return ModbusTCP::ConfirmaEscritura(io, ClienteTCP1, Escritura::Schneider, e); });
    // The Schneider clients never reconnect: a connection that went stays gone.
    x.pechada = !ClienteTCP1.aberto() || !ClienteTCP2.aberto();

    // The last reply held (also an earlier one when this tick's read failed); positions
    // outside the reply are skipped.
    const QByteArray &r = io.RespostaSchneider;
    if (r.isEmpty())
        return;
    const auto at = [&r](int64_t pos, uint8_t &dest) {
        if (pos >= 0 && pos < r.size())
            dest = uint8_t(r[qsizetype(pos)]);
    };
    const int64_t ds = io.DirSaidas;
    const int64_t dsa = io.DirSaidasAna;
    at(ds + 9, io.SaidasDixitais[1]);
    at(ds + 10, io.SaidasDixitais[2]);
    at(dsa + 12, io.SaidasAnaloxicas[1]);
    at(dsa + 11, io.SaidasAnaloxicas[2]);
    at(dsa + 14, io.SaidasAnaloxicas[3]);
    at(dsa + 13, io.SaidasAnaloxicas[4]);
}

void EnlacePLC::tickM221(Intercambio &x)
{
    ImaxeES &io = x.io;
    // An error (a refusal too) skips the remaining requests of the tick. The analog input
    // registers only from a window that has them (as in the S7 tick): the address an earlier
    // window left would get this window's zeros.
    using ModbusTCP::Escritura;
    const bool ana = io.UsaAnaloxicas;
    x.respondeu = enviaModbus(ModbusTCP::EscribeEntradasM221(io, ClienteTCP2))
                  && pideModbus(x, [&](int *e) { return ModbusTCP::LeeSalidasM221(io, ClienteTCP1, e); })
                  && pideModbus(x, [&](int *e) { return ModbusTCP::ConfirmaEscritura(io, ClienteTCP2, Escritura::M221, e); })
                  && (!ana || enviaModbus(ModbusTCP::EscribeEntradasAnaM221(io, ClienteTCP2)))
                  && pideModbus(x, [&](int *e) { return ModbusTCP::LeeSalidasAnaM221(io, ClienteTCP1, e); })
                  && (!ana || pideModbus(x, [&](int *e) { return ModbusTCP::ConfirmaEscritura(io, ClienteTCP2, Escritura::AnaM221, e); }));
}

namespace {
// The S7 requests of one tick, run in order while the PLC answers. A request that gets no
// answer (time-out, broken connection) ends the tick: a PLC that froze costs one time-out,
// not one a request. A refusal is noted and the next request goes on; the bytes of a read
// it refused stay as they were. Each answer, good or a refusal, is counted as it comes.
class PedidosS7 {
public:
    PedidosS7(int &rexeitamento, std::atomic<unsigned> &contestados, std::atomic<unsigned> &senResposta)
        : rexeitamento_(rexeitamento), contestados_(contestados), senResposta_(senResposta)
    {
    }
    template <class Pedido> void pide(const Pedido &pedido)
    {
        if (parado_)
            return;
        const int r = pedido();
        if (r == daveErrArgument)
            return; // nothing was sent: it says nothing of the PLC
        (r >= 0 ? contestados_ : senResposta_).fetch_add(1, std::memory_order_relaxed);
        if (r > 0)
            rexeitamento_ = r;
        if (r != daveResOK)
            todos_ = false;
        if (r < 0)
            parado_ = true;
    }
    // Every request was answered, and well.
    bool respondeu() const { return todos_; }

private:
    int &rexeitamento_;
    std::atomic<unsigned> &contestados_;
    std::atomic<unsigned> &senResposta_;
    bool todos_ = true;
    bool parado_ = false;
};

// An S7 connection that only a new connect brings back: none, or one a socket error or a
// reply out of step broke. One that timed out stands.
bool pechadaS7(const daveConnection *dc) { return !dc || !dc->connected || dc->broken; }
} // namespace

void EnlacePLC::tickS7(Intercambio &x)
{
    ImaxeES &io = x.io;
    daveConnection *dc = io.ConexionS7;
    x.pechada = pechadaS7(dc);
    if (!dc)
        return;
    PedidosS7 p(x.rexeitamento, contestados_, senResposta_);
    p.pide([&] { return daveReadBytes(dc, AreaSaidas, 0, io.DirSaidas, dentroDaImaxe(io.NumSaidas), io.SaidasDixitais.data()); });
    p.pide([&] { return daveWriteBytes(dc, AreaEntradas, 0, io.DirEntradas, dentroDaImaxe(io.NumEntradas), io.EntradasDixitais.data()); });
    p.pide([&] { return daveReadBytes(dc, AreaSaidas, 0, io.DirSaidasAna, io.DriverPLC == drvS7_1200 ? 2 : 4, io.SaidasAnaloxicas.data()); });
    // Analog inputs only from a window that has them (as with Omron): the count and start an
    // earlier window left would write stale bytes, possibly over this window's inputs.
    if (io.UsaAnaloxicas)
        p.pide([&] { return daveWriteBytes(dc, AreaEntradas, 0, io.DirEntradasAna, dentroDaImaxe(io.NumEntradasAna), io.EntradasAnaloxicas.data()); });
    x.respondeu = p.respondeu();
    x.pechada = pechadaS7(dc);
}

void EnlacePLC::tickLogo(Intercambio &x)
{
    ImaxeES &io = x.io;
    daveConnection *dc = io.ConexionS7;
    x.pechada = pechadaS7(dc);
    if (!dc)
        return;
    PedidosS7 p(x.rexeitamento, contestados_, senResposta_);
    p.pide([&] { return daveWriteBytes(dc, AreaDB, 0, io.DirEntradas, dentroDaImaxe(io.NumEntradas), io.EntradasDixitais.data()); });
    if (io.UsaAnaloxicas) // as in the S7 tick
        p.pide([&] { return daveWriteBytes(dc, AreaDB, 0, io.DirEntradasAna, dentroDaImaxe(io.NumEntradasAna), io.EntradasAnaloxicas.data()); });
    p.pide([&] { return daveReadBytes(dc, AreaSaidas, 0, io.DirSaidas, dentroDaImaxe(io.NumSaidas), io.SaidasDixitais.data()); });
    // A start beyond any address there can be is not asked for.
    const int64_t inicio = int64_t(InicioSaidasAnaLogo) + io.DirSaidasAna;
    if (inicio <= std::numeric_limits<int>::max())
        p.pide([&] { return daveReadBytes(dc, AreaDB, 0, int(inicio), 4, io.SaidasAnaloxicas.data()); });
    x.respondeu = p.respondeu();
    x.pechada = pechadaS7(dc);
}

void EnlacePLC::tickVisualPLC(std::chrono::steady_clock::time_point tempo)
{
    // Names are a prefix and a decimal number. Every access is checked by the link: a name
    // that does not exist, or an emulator that is not there, reads 0 and takes no write.
    // The numbers are computed wide: an address may be any integer.
    const auto n = [](const char *prefix, int64_t number) { return QLatin1String(prefix) + QString::number(number); };
    const int64_t ds = io_.DirSaidas;
    const int64_t de = io_.DirEntradas;
    const VarVpuD::Lote lote(vpu_); // the memory looked at once for the tick's accesses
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
    // An exchange is good when the emulator's memory was there for every access of the tick;
    // one that found it absent, removed or shrunk is a request left without an answer.
    const bool bo = !vpu_.tomaPerda() && vpu_.mapeada();
    if (bo)
        saude_.contestado(tempo);
    else
        saude_.senResposta(tempo);
    saude_.intercambio(tempo, bo);
}
