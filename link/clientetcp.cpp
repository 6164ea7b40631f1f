#include "clientetcp.h"

#include "cancelacion.h"
#include "enderezoip.h"

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#ifdef _MSC_VER
#pragma comment(lib, "ws2_32")
#endif
namespace {
using socklen_type = int;
int ultimoErro() { return WSAGetLastError(); }
bool enCurso(int e) { return e == WSAEWOULDBLOCK || e == WSAEINPROGRESS; }
bool tenteDeNovo(int e) { return e == WSAEWOULDBLOCK || e == WSAEINTR; }
int pollSocket(pollfd *p, int ms) { return WSAPoll(p, 1, ms); }
void pechaSocket(int fd) { closesocket(SOCKET(fd)); }
bool ponNonBloqueante(int fd)
{
    u_long on = 1;
    return ioctlsocket(SOCKET(fd), FIONBIO, &on) == 0;
}
int enviaSinal() { return 0; }
struct IniciaWinsock {
    IniciaWinsock()
    {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
    }
} iniciaWinsock;
} // namespace
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
namespace {
int ultimoErro() { return errno; }
bool enCurso(int e) { return e == EINPROGRESS || e == EAGAIN; }
bool tenteDeNovo(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }
int pollSocket(pollfd *p, int ms) { return ::poll(p, 1, ms); }
void pechaSocket(int fd) { ::close(fd); }
bool ponNonBloqueante(int fd)
{
    const int fl = ::fcntl(fd, F_GETFL, 0);
    return fl >= 0 && ::fcntl(fd, F_SETFL, fl | O_NONBLOCK) == 0;
}
// A peer that is gone must give an error, not a SIGPIPE that ends the program.
#ifdef MSG_NOSIGNAL
int enviaSinal() { return MSG_NOSIGNAL; }
#else
int enviaSinal() { return 0; }
#endif
} // namespace
#endif

namespace {
using Reloxo = std::chrono::steady_clock;

int msRestantes(Reloxo::time_point limite)
{
    const auto r = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Reloxo::now()).count();
    return r > 0 ? int(r) : 0;
}

// Waits at most ms for the events asked for; the events that came, 0 on time-out, -1 on
// a poll error or when the thread's cancellation token was requested (then the wait goes
// in slices, so that the request is seen soon).
int espera(int fd, short eventos, int ms)
{
    const Cancelacion *c = Cancelacion::actual();
    const auto limite = Reloxo::now() + std::chrono::milliseconds(ms);
    pollfd p{};
    p.fd = fd;
    p.events = eventos;
    for (;;) {
        if (c && c->pedida())
            return -1;
        const int resto = msRestantes(limite);
        const int r = pollSocket(&p, c ? std::min(resto, Cancelacion::FatiaMs) : resto);
        if (r > 0)
            return p.revents;
        if (r == 0 && (!c || msRestantes(limite) <= 0))
            return 0;
        if (r < 0 && ultimoErro() != EINTR)
            return -1;
    }
}
} // namespace

ClienteTCP::~ClienteTCP() { pecha(); }

void ClienteTCP::pecha()
{
    if (fd_ >= 0)
        pechaSocket(fd_);
    fd_ = -1;
    estado_ = Estado::Desconectado;
}

void ClienteTCP::desconecta() { pecha(); }

std::chrono::steady_clock::time_point ClienteTCP::agora() const { return fonteTempo_ ? fonteTempo_() : Reloxo::now(); }

void ClienteTCP::troca(ClienteTCP &outro) noexcept
{
    std::swap(host_, outro.host_);
    std::swap(porto_, outro.porto_);
    std::swap(fd_, outro.fd_);
    std::swap(estado_, outro.estado_);
    std::swap(fallouConexion_, outro.fallouConexion_);
    // The start of the last connect stays with the clock it was read from.
    std::swap(recibidos_, outro.recibidos_);
}

void ClienteTCP::adopta(int fd)
{
    pecha();
    if (fd < 0)
        return;
    ponNonBloqueante(fd);
    fd_ = fd;
    estado_ = Estado::Conectado;
}

bool ClienteTCP::iniciaConexion()
{
    pecha();
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(uint16_t(porto_));
    uint32_t enderezo = 0;
    if (porto_ <= 0 || porto_ > 65535 || !EnderezoIP::le(host_.trimmed(), enderezo))
        return false;
    sa.sin_addr.s_addr = htonl(enderezo);
    const int fd = int(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (fd < 0)
        return false;
    if (!ponNonBloqueante(fd)) {
        pechaSocket(fd);
        return false;
    }
    // Modbus frames are small and each one is wanted now.
    int un = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&un), sizeof un);
    fd_ = fd;
    inicioIntento_ = agora();
    ++intentos_;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0) {
        estado_ = Estado::Conectado;
        fallouConexion_ = false;
        return true;
    }
    if (!enCurso(ultimoErro())) {
        pecha();
        fallouConexion_ = true;
        return false;
    }
    estado_ = Estado::Conectando;
    return true;
}

// Waits at most esperaMs for a connect in progress. True once connected; false while it is
// still in progress (state Conectando) or after it failed (state Desconectado).
bool ClienteTCP::rematarConexion(int esperaMs)
{
    if (estado_ != Estado::Conectando)
        return estado_ == Estado::Conectado;
    const int ev = espera(fd_, POLLOUT, esperaMs);
    if (ev == 0)
        return false;
    int erro = 0;
#ifdef _WIN32
    int len = sizeof erro;
#else
    socklen_t len = sizeof erro;
#endif
    if (ev < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&erro), &len) != 0 || erro != 0) {
        pecha();
        fallouConexion_ = true;
        return false;
    }
    estado_ = Estado::Conectado;
    fallouConexion_ = false;
    return true;
}

ClienteTCP::Conexion ClienteTCP::conecta(int esperaMs)
{
    if (conectado())
        return Conexion::XaConectado;
    if (!iniciaConexion())
        return Conexion::Fallada;
    if (rematarConexion(esperaMs))
        return Conexion::Feita;
    pecha();
    return Conexion::Fallada;
}

bool ClienteTCP::reconecta()
{
    if (estado_ == Estado::Conectado)
        return true;
    const auto tempo = agora();
    if (estado_ == Estado::Conectando && tempo - inicioIntento_ > std::chrono::milliseconds(LimiteIntentoMs))
        pecha();
    if (estado_ == Estado::Desconectado) {
        // A PLC that refuses is asked again a few times a second, not at every tick.
        if (fallouConexion_ && tempo - inicioIntento_ < std::chrono::milliseconds(EspacioReintentoMs))
            return false;
        if (!iniciaConexion())
            return false;
    }
    return rematarConexion(EsperaReconexionMs);
}

bool ClienteTCP::conectado()
{
    if (estado_ != Estado::Conectado)
        return false;
    const int ev = espera(fd_, POLLIN, 0);
    if (ev == 0)
        return true;
    if (ev > 0 && (ev & POLLIN)) {
        char c;
        const auto r = ::recv(fd_, &c, 1, MSG_PEEK);
        if (r > 0 || (r < 0 && tenteDeNovo(ultimoErro())))
            return true;
    }
    pecha(); // closed by the peer, or the socket failed
    return false;
}

bool ClienteTCP::escribe(const uint8_t *datos, size_t n, int esperaMs)
{
    if (estado_ != Estado::Conectado)
        return false;
    const auto limite = Reloxo::now() + std::chrono::milliseconds(esperaMs);
    size_t enviados = 0;
    while (enviados < n) {
        const auto r = ::send(fd_, reinterpret_cast<const char *>(datos + enviados), int(n - enviados), enviaSinal());
        if (r > 0) {
            enviados += size_t(r);
            continue;
        }
        if (r < 0 && tenteDeNovo(ultimoErro()) && espera(fd_, POLLOUT, msRestantes(limite)) > 0)
            continue;
        pecha();
        return false;
    }
    return true;
}

bool ClienteTCP::le(uint8_t *dest, size_t n, int esperaMs)
{
    recibidos_ = 0;
    if (estado_ != Estado::Conectado)
        return false;
    const auto limite = Reloxo::now() + std::chrono::milliseconds(esperaMs);
    while (recibidos_ < n) {
        const auto r = ::recv(fd_, reinterpret_cast<char *>(dest + recibidos_), int(n - recibidos_), 0);
        if (r > 0) {
            recibidos_ += size_t(r);
            continue;
        }
        if (r == 0 || !tenteDeNovo(ultimoErro())) {
            pecha();
            return false;
        }
        const int ms = msRestantes(limite);
        const int ev = ms > 0 ? espera(fd_, POLLIN, ms) : 0;
        if (ev == 0)
            return false; // time-out: the caller decides what the half reply means
        if (ev < 0) {
            pecha();
            return false;
        }
    }
    return true;
}

long ClienteTCP::recibe(uint8_t *dest, size_t max, int esperaMs)
{
    if (estado_ != Estado::Conectado)
        return -1;
    if (max == 0)
        return 0;
    const auto limite = Reloxo::now() + std::chrono::milliseconds(esperaMs);
    for (;;) {
        const int ev = espera(fd_, POLLIN, msRestantes(limite));
        if (ev == 0)
            return 0;
        if (ev < 0)
            break;
        const auto r = ::recv(fd_, reinterpret_cast<char *>(dest), int(max), 0);
        if (r > 0)
            return long(r);
        if (r == 0 || !tenteDeNovo(ultimoErro()))
            break;
    }
    pecha();
    return -1;
}

bool ClienteTCP::agardaLectura(int esperaMs)
{
    return estado_ == Estado::Conectado && espera(fd_, POLLIN, esperaMs) > 0;
}

size_t ClienteTCP::descartaPendentes()
{
    if (estado_ != Estado::Conectado)
        return 0;
    size_t total = 0;
    char lixo[512];
    for (;;) {
        const auto r = ::recv(fd_, lixo, int(sizeof lixo), 0);
        if (r > 0) {
            total += size_t(r);
            continue;
        }
        if (r < 0 && tenteDeNovo(ultimoErro()))
            return total;
        pecha(); // the peer closed its end, or the socket failed
        return total;
    }
}
