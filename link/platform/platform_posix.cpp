// POSIX (Linux) side of the platform layer.
#include "platform.h"
#include "platform_comun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#ifdef __linux__
#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#endif
#include <unistd.h>

#include <functional>



namespace Plataforma {

namespace {
bool coincide(const QString &reported, const QString &wanted)
{
    if (reported.isEmpty())
        return false;
    const QString up = reported.toUpper();
    return up == wanted || QFileInfo(reported).fileName().toUpper() == wanted;
}
} // namespace

bool ProcesoEnEjecucion(const QString &exeName)
{
    const QString wanted = exeName.toUpper();
    bool found = false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) { // walked to the end, as the process list is
        bool isPid = false;
        pid.toInt(&isPid);
        if (!isPid)
            continue;
        const QString base = QStringLiteral("/proc/") + pid;
        // The executable's path, and the program path the process was started with
        // (a script keeps its interpreter in exe but its own path in argv[0]).
        const QString exe = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
        QString argv0;
        QFile cmd(base + QStringLiteral("/cmdline"));
        if (cmd.open(QIODevice::ReadOnly)) {
            const QByteArray raw = cmd.read(4096);
            argv0 = QString::fromLocal8Bit(raw.left(raw.indexOf('\0') < 0 ? raw.size() : raw.indexOf('\0')));
        }
        if (coincide(exe, wanted) || coincide(argv0, wanted))
            found = true;
    }
    return found;
}


// ---------------------------------------------------------------------------------------
// VisualPLC emulator: its registry entry and its named shared memory
// ---------------------------------------------------------------------------------------

namespace {
// shm_open wants one leading slash and no other.
QByteArray nomeShm(const QString &nome) { return QByteArray("/") + QFile::encodeName(nome); }
} // namespace

QString chaveVisualPLCPorDefecto()
{
    // The per-user store of the same organisation and application names that the Windows
    // registry key carries (~/.config/ARSOFT/MLCONTACT.conf).
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ARSOFT"),
                     QStringLiteral("MLCONTACT"))
        .fileName();
}

bool LeChaveVisualPLC(QList<ValorChave> &valores)
{
    valores.clear();
    const QString ficheiro = ChaveVisualPLC();
    const QFileInfo info(ficheiro);
    if (!info.exists()) {
        // The key is created when absent, as the registry key is.
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        QFile novo(ficheiro);
        if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    QSettings chave(ficheiro, QSettings::NativeFormat);
    if (chave.status() != QSettings::NoError)
        return false;
    listaChave(chave, valores);
    return true;
}

bool MemoriaNomeada::mapea(const QString &nome, std::size_t tamano, bool podeAbrir, bool podeCrear)
{
    pecha();
    const QByteArray n = nomeShm(nome);
    int fd = -1;
    bool creada = false;
    if (podeAbrir) {
        fd = ::shm_open(n.constData(), O_RDWR, 0);
        if (fd < 0 && errno != ENOENT)
            return false;
    }
    if (fd < 0 && podeCrear && tamano > 0) {
        fd = ::shm_open(n.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            creada = true;
            if (::ftruncate(fd, off_t(tamano)) != 0) {
                ::close(fd);
                ::shm_unlink(n.constData());
                return false;
            }
        } else if (errno == EEXIST && podeAbrir) {
            fd = ::shm_open(n.constData(), O_RDWR, 0); // another process created it meanwhile
        }
    }
    if (fd < 0)
        return false;
    std::size_t lonxitude = tamano;
    if (!creada) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
            ::close(fd);
            return false;
        }
        lonxitude = std::size_t(st.st_size);
    }
    void *p = ::mmap(nullptr, lonxitude, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        ::close(fd);
        if (creada)
            ::shm_unlink(n.constData());
        return false;
    }
    fd_ = fd; // kept open: intacta() asks it for the object's size
    base_ = static_cast<uint8_t *>(p);
    tamano_ = lonxitude;
    creada_ = creada;
    nome_ = nome;
    return true;
}

void MemoriaNomeada::pecha()
{
    if (base_ && creada_)
        ::shm_unlink(nomeShm(nome_).constData());
    solta();
}

void MemoriaNomeada::solta()
{
    if (base_)
        ::munmap(base_, tamano_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    base_ = nullptr;
    tamano_ = 0;
    creada_ = false;
    nome_.clear();
}

bool MemoriaNomeada::intacta() const
{
    struct stat st {};
    // Removed (no name links to it any more) or shrunk below the mapped length.
    return base_ && ::fstat(fd_, &st) == 0 && st.st_nlink > 0 && st.st_size >= off_t(tamano_);
}

bool MemoriaNomeada::le(std::size_t desprazamento, void *dest, std::size_t n) const
{
    if (fd_ < 0 || desprazamento > tamano_ || n > tamano_ - desprazamento)
        return false;
    auto *p = static_cast<uint8_t *>(dest);
    while (n > 0) {
        const ssize_t r = ::pread(fd_, p, n, off_t(desprazamento));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false; // past the end of a memory shrunk meanwhile
        p += r;
        desprazamento += std::size_t(r);
        n -= std::size_t(r);
    }
    return true;
}

bool MemoriaNomeada::escribe(std::size_t desprazamento, const void *orixe, std::size_t n)
{
    if (fd_ < 0 || desprazamento > tamano_ || n > tamano_ - desprazamento)
        return false;
    // A write past the end would lengthen the memory: its end is asked first.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size < off_t(desprazamento + n))
        return false;
    auto *p = static_cast<const uint8_t *>(orixe);
    while (n > 0) {
        const ssize_t r = ::pwrite(fd_, p, n, off_t(desprazamento));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        desprazamento += std::size_t(r);
        n -= std::size_t(r);
    }
    return true;
}

void EliminaMemoriaNomeada(const QString &nome) { ::shm_unlink(nomeShm(nome).constData()); }

uint IdUsuario() { return uint(::geteuid()); }


QString EscribeFicheiro(int manexo, qint64 desde, const QByteArray &datos)
{
    const EscrituraProba proba = escrituraProba();
    for (qint64 feito = 0; feito < datos.size();) {
        const char *de = datos.constData() + feito;
        const std::size_t n = std::size_t(datos.size() - feito);
        const long r = proba ? proba(manexo, de, n, desde + feito) : long(::pwrite(manexo, de, n, off_t(desde + feito)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return qt_error_string(errno);
        if (r == 0)
            return qt_error_string(EIO); // a write that takes nothing of a file: the device fails
        feito += r;
    }
    return QString();
}

QString CortaFicheiro(int manexo, qint64 tamano)
{
    int r;
    do
        r = ::ftruncate(manexo, off_t(tamano));
    while (r != 0 && errno == EINTR);
    return r == 0 ? QString() : qt_error_string(errno);
}

QString SincronizaFicheiro(int manexo)
{
    int r;
    do
        r = ::fsync(manexo);
    while (r != 0 && errno == EINTR);
    return r == 0 ? QString() : qt_error_string(errno);
}

QString ReservaFicheiro(int manexo, qint64 tamano)
{
    int r;
    do
        r = ::posix_fallocate(manexo, 0, off_t(tamano));
    while (r == EINTR);
    return r == 0 ? QString() : qt_error_string(r);
}

QString SubstitueFicheiro(const QString &novo, const QString &destino)
{
    if (::rename(QFile::encodeName(novo).constData(), QFile::encodeName(destino).constData()) != 0)
        return qt_error_string(errno);
    return QString();
}

// ---------------------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------------------

void FioSenPrioridadeAoEspertar()
{
#ifdef SCHED_BATCH
    // A batch thread is never preferred on wake-up to the thread running (its share of the
    // processor stays the same). Applies to the calling thread only.
    sched_param p{};
    p.sched_priority = 0;
    ::sched_setscheduler(0, SCHED_BATCH, &p);
#endif
}

#ifdef __linux__
int abreAviso() { return ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void pechaAviso(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

void sinalaAviso(int fd)
{
    const uint64_t un = 1;
    // Fails only when the count is full, which leaves it readable all the same.
    (void)!::write(fd, &un, sizeof un);
}

void recolleAviso(int fd)
{
    uint64_t n = 0;
    (void)!::read(fd, &n, sizeof n); // nothing to take when it was collected already
}

// The word is a futex: std::atomic's own wait spins and yields the processor (system calls
// of their own) before it sleeps.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

void agardaPalabra(const std::atomic<uint32_t> &palabra, uint32_t vista)
{
    // Returns at once when the word changed already; a signal's early return is allowed.
    ::syscall(SYS_futex, reinterpret_cast<const uint32_t *>(&palabra), FUTEX_WAIT_PRIVATE, vista, nullptr, nullptr, 0);
}

void espertaPalabra(std::atomic<uint32_t> &palabra)
{
    ::syscall(SYS_futex, reinterpret_cast<uint32_t *>(&palabra), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
#endif // other systems: platform_comun.cpp

// ---------------------------------------------------------------------------------------
// Sockets of the link
// ---------------------------------------------------------------------------------------

namespace {
sockaddr_in enderezoSocket(uint32_t enderezo, uint16_t porto)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(porto);
    sa.sin_addr.s_addr = htonl(enderezo);
    return sa;
}
} // namespace

int abreSocket(TipoSocket tipo)
{
    const bool fluxo = tipo == TipoSocket::Fluxo;
    const int fd = ::socket(AF_INET, (fluxo ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, fluxo ? IPPROTO_TCP : IPPROTO_UDP);
    if (fd < 0)
        return -1;
    // A datagram socket stays blocking for recibeAgardando; every other call on it says
    // MSG_DONTWAIT.
    if (fluxo && !ponNonBloqueante(fd)) {
        ::close(fd);
        return -1;
    }
    int un = 1;
    if (fluxo)
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    else
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &un, sizeof un);
    return fd;
}

void pechaSocket(int fd) { ::close(fd); }

bool ponNonBloqueante(int fd)
{
    const int fl = ::fcntl(fd, F_GETFL, 0);
    return fl >= 0 && ::fcntl(fd, F_SETFL, fl | O_NONBLOCK) == 0;
}

bool ponEsperaNaRecepcion(int fd)
{
    // Every call but the waiting receive says MSG_DONTWAIT, as on a datagram socket.
    const int fl = ::fcntl(fd, F_GETFL, 0);
    return fl >= 0 && ((fl & O_NONBLOCK) == 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0);
}

bool ligaSocket(int fd, uint32_t enderezo, uint16_t porto)
{
    const sockaddr_in sa = enderezoSocket(enderezo, porto);
    return ::bind(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0;
}

ConexionSocket conectaSocket(int fd, uint32_t enderezo, uint16_t porto)
{
    // Port 0 is no destination (a datagram socket "connected" there would send into nothing).
    if (porto == 0) {
        errno = EINVAL;
        return ConexionSocket::Fallada;
    }
    const sockaddr_in sa = enderezoSocket(enderezo, porto);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0)
        return ConexionSocket::Feita;
    return erroEnCurso(errno) ? ConexionSocket::EnCurso : ConexionSocket::Fallada;
}

int erroPendente(int fd)
{
    int erro = 0;
    socklen_t len = sizeof erro;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &len) == 0 ? erro : -1;
}

uint16_t portoLocal(int fd)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return 0;
    return ntohs(sa.sin_port);
}

long enviaSocket(int fd, const void *datos, std::size_t n)
{
    return long(::send(fd, datos, n, MSG_NOSIGNAL | MSG_DONTWAIT));
}

long recibeSocket(int fd, void *dest, std::size_t max, bool espia)
{
    return long(::recv(fd, dest, max, MSG_DONTWAIT | (espia ? MSG_PEEK : 0)));
}

long recibeAgardando(int fd, void *dest, std::size_t max, int ms, int &tempoPosto)
{
    if (ms != tempoPosto) {
        timeval t{};
        t.tv_sec = ms / 1000;
        t.tv_usec = (ms % 1000) * 1000;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) != 0)
            return -1;
        tempoPosto = ms;
    }
    return long(::recv(fd, dest, max, 0));
}

int ultimoErroSocket() { return errno; }
bool erroEnCurso(int erro) { return erro == EINPROGRESS || erro == EAGAIN; }
bool erroTenteDeNovo(int erro) { return erro == EAGAIN || erro == EWOULDBLOCK || erro == EINTR; }
bool erroRexeitado(int erro) { return erro == ECONNREFUSED; }

int sondaSocket(int fd, int eventos, int ms)
{
    pollfd p{};
    p.fd = fd;
    p.events = short(((eventos & Lectura) ? POLLIN : 0) | ((eventos & Escritura) ? POLLOUT : 0));
    const int r = ::poll(&p, 1, ms);
    if (r < 0)
        return errno == EINTR ? 0 : -1;
    if (r == 0)
        return 0;
    return ((p.revents & POLLIN) ? Lectura : 0) | ((p.revents & POLLOUT) ? Escritura : 0)
           | ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) ? Fallo : 0);
}

} // namespace Plataforma
