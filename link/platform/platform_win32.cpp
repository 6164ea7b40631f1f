// Win32 side of the platform layer.
#include "platform.h"
#include "platform_comun.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstring>

// winsock2.h before windows.h, which would bring the old winsock.h otherwise.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <io.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cerrno>

#ifdef _MSC_VER
#pragma comment(lib, "ws2_32")
#endif

namespace Plataforma {

bool ProcesoEnEjecucion(const QString &exeName)
{
    const QString wanted = exeName.toUpper();
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry)) {
        const QString reported = QString::fromWCharArray(entry.szExeFile);
        if (reported.toUpper() == wanted || QFileInfo(reported).fileName().toUpper() == wanted)
            found = true;
    }
    CloseHandle(snap);
    return found;
}


// ---------------------------------------------------------------------------------------
// VisualPLC emulator: its registry entry and its named shared memory
// ---------------------------------------------------------------------------------------

QString chaveVisualPLCPorDefecto() { return QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\ARSOFT\\MLCONTACT"); }

bool LeChaveVisualPLC(QList<ValorChave> &valores)
{
    valores.clear();
    // Opening a registry path read-write creates the key when it is absent.
    QSettings chave(ChaveVisualPLC(), QSettings::NativeFormat);
    if (chave.status() != QSettings::NoError)
        return false;
    listaChave(chave, valores);
    return true;
}

bool MemoriaNomeada::mapea(const QString &nome, std::size_t tamano, bool podeAbrir, bool podeCrear)
{
    pecha();
    const auto n = reinterpret_cast<LPCWSTR>(nome.utf16());
    HANDLE h = podeAbrir ? OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, n) : nullptr;
    bool creada = false;
    if (!h && podeCrear && tamano > 0) {
        const auto t = static_cast<unsigned long long>(tamano);
        h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, DWORD(t >> 32), DWORD(t & 0xffffffffu), n);
        if (h && GetLastError() == ERROR_ALREADY_EXISTS) {
            if (!podeAbrir) {
                CloseHandle(h);
                return false;
            }
        } else if (h) {
            creada = true;
        }
    }
    if (!h)
        return false;
    void *p = MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!p) {
        CloseHandle(h);
        return false;
    }
    std::size_t lonxitude = tamano;
    if (!creada) {
        // The view of a mapping someone else made: its size, whole pages.
        MEMORY_BASIC_INFORMATION mbi{};
        if (VirtualQuery(p, &mbi, sizeof(mbi)) == 0 || mbi.RegionSize == 0) {
            UnmapViewOfFile(p);
            CloseHandle(h);
            return false;
        }
        lonxitude = mbi.RegionSize;
    }
    base_ = static_cast<uint8_t *>(p);
    tamano_ = lonxitude;
    creada_ = creada;
    nome_ = nome;
    manexo_ = h;
    return true;
}

bool MemoriaNomeada::intacta() const { return base_ != nullptr; }

void MemoriaNomeada::solta() { pecha(); } // the system removes the name with its last handle

void MemoriaNomeada::pecha()
{
    if (base_)
        UnmapViewOfFile(base_);
    if (manexo_)
        CloseHandle(static_cast<HANDLE>(manexo_));
    base_ = nullptr;
    tamano_ = 0;
    creada_ = false;
    nome_.clear();
    manexo_ = nullptr;
}

// A view keeps its memory as long as it is mapped, whatever the mapping's creator does.
bool MemoriaNomeada::le(std::size_t desprazamento, void *dest, std::size_t n) const
{
    if (!base_ || desprazamento > tamano_ || n > tamano_ - desprazamento)
        return false;
    std::memcpy(dest, base_ + desprazamento, n);
    return true;
}

bool MemoriaNomeada::escribe(std::size_t desprazamento, const void *orixe, std::size_t n)
{
    if (!base_ || desprazamento > tamano_ || n > tamano_ - desprazamento)
        return false;
    std::memcpy(base_ + desprazamento, orixe, n);
    return true;
}

void EliminaMemoriaNomeada(const QString &nome) { Q_UNUSED(nome); }

uint IdUsuario() { return uint(-2); } // what QFileInfo::ownerId() gives on Windows


namespace {
HANDLE manexoNativo(int manexo) { return reinterpret_cast<HANDLE>(_get_osfhandle(manexo)); }
// Empty when the call went well, else the system's reason.
QString motivo(BOOL feito) { return feito ? QString() : qt_error_string(int(GetLastError())); }
} // namespace

QString EscribeFicheiro(int manexo, qint64 desde, const QByteArray &datos)
{
    const EscrituraProba proba = escrituraProba();
    const HANDLE h = manexoNativo(manexo);
    for (qint64 feito = 0; feito < datos.size();) {
        const char *de = datos.constData() + feito;
        const qint64 onde = desde + feito;
        const DWORD n = DWORD(qMin<qint64>(datos.size() - feito, qint64(1) << 30));
        DWORD tomados = 0;
        if (proba) {
            const long r = proba(manexo, de, n, onde);
            if (r < 0)
                return qt_error_string(errno);
            tomados = DWORD(r);
        } else {
            // A write at a given place, whatever the file's pointer.
            OVERLAPPED en{};
            en.Offset = DWORD(quint64(onde) & 0xffffffffu);
            en.OffsetHigh = DWORD(quint64(onde) >> 32);
            const QString por = motivo(WriteFile(h, de, n, &tomados, &en));
            if (!por.isEmpty())
                return por;
        }
        if (tomados == 0)
            return qt_error_string(ERROR_WRITE_FAULT);
        feito += tomados;
    }
    return QString();
}

QString CortaFicheiro(int manexo, qint64 tamano)
{
    FILE_END_OF_FILE_INFO info{};
    info.EndOfFile.QuadPart = tamano;
    return motivo(SetFileInformationByHandle(manexoNativo(manexo), FileEndOfFileInfo, &info, sizeof(info)));
}

QString SincronizaFicheiro(int manexo) { return motivo(FlushFileBuffers(manexoNativo(manexo))); }

QString ReservaFicheiro(int manexo, qint64 tamano)
{
    FILE_ALLOCATION_INFO info{};
    info.AllocationSize.QuadPart = tamano;
    return motivo(SetFileInformationByHandle(manexoNativo(manexo), FileAllocationInfo, &info, sizeof(info)));
}

QString SubstitueFicheiro(const QString &novo, const QString &destino)
{
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(novo).utf16()),
                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(destino).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return qt_error_string(int(GetLastError()));
    return QString();
}

// ---------------------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------------------

// Windows has no such class of thread; a lower priority would let a busy machine starve the
// exchange, so the worker stays as it is.
void FioSenPrioridadeAoEspertar() {}

// The worker's wake-ups: platform_comun.cpp.


// ---------------------------------------------------------------------------------------
// Sockets of the link
// ---------------------------------------------------------------------------------------

namespace {
struct IniciaWinsock {
    IniciaWinsock()
    {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
    }
    ~IniciaWinsock() { WSACleanup(); }
} iniciaWinsock;

sockaddr_in enderezoSocket(uint32_t enderezo, uint16_t porto)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(porto);
    sa.sin_addr.s_addr = htonl(enderezo);
    return sa;
}

SOCKET manexo(int fd) { return SOCKET(fd); }
} // namespace

int abreSocket(TipoSocket tipo)
{
    const bool fluxo = tipo == TipoSocket::Fluxo;
    const SOCKET s = ::socket(AF_INET, fluxo ? SOCK_STREAM : SOCK_DGRAM, fluxo ? IPPROTO_TCP : IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return -1;
    const int fd = int(s);
    if (!ponNonBloqueante(fd)) {
        closesocket(s);
        return -1;
    }
    BOOL un = TRUE;
    if (fluxo)
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&un), sizeof un);
    else
        ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&un), sizeof un);
    return fd;
}

void pechaSocket(int fd) { closesocket(manexo(fd)); }

bool ponNonBloqueante(int fd)
{
    u_long on = 1;
    return ioctlsocket(manexo(fd), FIONBIO, &on) == 0;
}

bool ligaSocket(int fd, uint32_t enderezo, uint16_t porto)
{
    const sockaddr_in sa = enderezoSocket(enderezo, porto);
    return ::bind(manexo(fd), reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0;
}

ConexionSocket conectaSocket(int fd, uint32_t enderezo, uint16_t porto)
{
    // Port 0 is no destination (a datagram socket "connected" there would send into nothing).
    if (porto == 0) {
        WSASetLastError(WSAEADDRNOTAVAIL);
        return ConexionSocket::Fallada;
    }
    const sockaddr_in sa = enderezoSocket(enderezo, porto);
    if (::connect(manexo(fd), reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0)
        return ConexionSocket::Feita;
    return erroEnCurso(WSAGetLastError()) ? ConexionSocket::EnCurso : ConexionSocket::Fallada;
}

int erroPendente(int fd)
{
    int erro = 0;
    int len = sizeof erro;
    return ::getsockopt(manexo(fd), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&erro), &len) == 0 ? erro : -1;
}

uint16_t portoLocal(int fd)
{
    sockaddr_in sa{};
    int len = sizeof sa;
    if (::getsockname(manexo(fd), reinterpret_cast<sockaddr *>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return 0;
    return ntohs(sa.sin_port);
}

long enviaSocket(int fd, const void *datos, std::size_t n)
{
    return long(::send(manexo(fd), static_cast<const char *>(datos), int(n), 0));
}

long recibeSocket(int fd, void *dest, std::size_t max, bool espia)
{
    const int r = ::recv(manexo(fd), static_cast<char *>(dest), int(max), espia ? MSG_PEEK : 0);
    // A datagram longer than the buffer fills it and the rest is dropped, as elsewhere.
    if (r == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE)
        return long(max);
    return long(r);
}

// Stream sockets stay non-blocking here: recibeAgardando waits with a poll.
bool ponEsperaNaRecepcion(int) { return true; }

long recibeAgardando(int fd, void *dest, std::size_t max, int ms, int &tempoPosto)
{
    // The socket is non-blocking here: the wait is the system's poll.
    Q_UNUSED(tempoPosto);
    const int ev = sondaSocket(fd, Lectura, ms);
    if (ev == 0) {
        WSASetLastError(WSAEWOULDBLOCK);
        return -1;
    }
    if (ev < 0)
        return -1;
    return recibeSocket(fd, dest, max);
}

int ultimoErroSocket() { return WSAGetLastError(); }
bool erroEnCurso(int erro) { return erro == WSAEWOULDBLOCK || erro == WSAEINPROGRESS; }
bool erroTenteDeNovo(int erro) { return erro == WSAEWOULDBLOCK || erro == WSAEINTR; }
// Winsock tells a datagram refused by an unreachable port as a reset of the connection.
bool erroRexeitado(int erro) { return erro == WSAECONNRESET || erro == WSAECONNREFUSED; }

int sondaSocket(int fd, int eventos, int ms)
{
    WSAPOLLFD p{};
    p.fd = manexo(fd);
    p.events = short(((eventos & Lectura) ? POLLRDNORM : 0) | ((eventos & Escritura) ? POLLWRNORM : 0));
    const int r = WSAPoll(&p, 1, ms);
    if (r == SOCKET_ERROR)
        return WSAGetLastError() == WSAEINTR ? 0 : -1;
    if (r == 0)
        return 0;
    return ((p.revents & (POLLRDNORM | POLLRDBAND)) ? Lectura : 0) | ((p.revents & POLLWRNORM) ? Escritura : 0)
           | ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) ? Fallo : 0);
}

} // namespace Plataforma
