#pragma once
// The operating-system calls the program needs, behind one header. platform_posix.cpp and
// platform_win32.cpp implement it; nothing else in the program includes a system header
// for these.
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Plataforma {

// ---------------------------------------------------------------------------------------
// Processes and windows of the PLCSim sibling programs
// ---------------------------------------------------------------------------------------

// True when a process runs whose executable is `exeName`: the upper-cased file-name part
// of its executable path, or the upper-cased full path as reported, equals the upper-cased
// name given. The whole process list is walked.
bool ProcesoEnEjecucion(const QString &exeName);

// Starting and closing the siblings' windows needs the window system: app/ventanassistema.h.


// ---------------------------------------------------------------------------------------
// VisualPLC emulator: its registry entry and its named shared memory
// ---------------------------------------------------------------------------------------

// One value of the emulator's registry key: its name (empty for the key's default value)
// and its data as text.
struct ValorChave {
    QString nome;
    QString dato;
};

// Lists the values of the current user's key "\SOFTWARE\ARSOFT\MLCONTACT", creating the
// key when it is absent. On Windows this is the registry key itself; elsewhere it is the
// same key in the per-user native settings store (an INI file, the key's default value
// under the name "."). Returns false when the key can be neither opened nor created.
bool LeChaveVisualPLC(QList<ValorChave> &valores);

// Where the key lives: a registry path on Windows, a settings file elsewhere. A test moves
// it with PonChaveVisualPLC (empty restores the default); the environment variable
// QBOX_VISUALPLC_CHAVE moves it for a whole process.
QString ChaveVisualPLC();
void PonChaveVisualPLC(const QString &onde);

// A named block of shared memory, seen by every process of the user under that name (a
// named file mapping on Windows, a POSIX shared-memory object elsewhere). Closed on
// destruction.
class MemoriaNomeada {
public:
    MemoriaNomeada() = default;
    ~MemoriaNomeada();
    MemoriaNomeada(const MemoriaNomeada &) = delete;
    MemoriaNomeada &operator=(const MemoriaNomeada &) = delete;

    // Opens the memory called `nome` with read and write access, or, when there is none,
    // creates it `tamano` bytes long (zero-filled); then maps the whole of it.
    bool abre(const QString &nome, std::size_t tamano);
    // Creates it only: fails when one of that name exists already.
    bool crea(const QString &nome, std::size_t tamano);
    // Opens one that exists only: never creates it.
    bool abreExistente(const QString &nome);
    // Unmaps and closes. Memory this object created is also removed from the names of the
    // system, as Windows does when its last handle closes.
    void pecha();

    // Whether what is mapped is still there whole: the name not removed, the memory not
    // shrunk below the mapped length (on POSIX, touching a page past the end of a shrunk
    // object kills the process). One system call; always true on Windows, where a mapped
    // view keeps its memory whatever its creator does.
    bool intacta() const;
    // Unmaps and closes, leaving the name to whoever holds it (a memory given up).
    void solta();

    // Reads, or writes, the n bytes at `desprazamento` of what is open: true when all of them
    // were moved. Never a fault, whatever another process does to the memory meanwhile: on
    // POSIX through the descriptor, not the mapping, so that bytes the memory no longer has
    // (it was shrunk after it was mapped) give false. A write is refused when the memory's
    // end, asked just before it, lies before its bytes: a write past the end would lengthen
    // the memory, which can then only happen if it is cut in that instant. On Windows on the
    // mapped view, which keeps its memory. Outside 0 .. tamano(): false.
    bool le(std::size_t desprazamento, void *dest, std::size_t n) const;
    bool escribe(std::size_t desprazamento, const void *orixe, std::size_t n);

    uint8_t *base() const { return base_; }
    std::size_t tamano() const { return tamano_; } // bytes that may be read and written
    bool creada() const { return creada_; }        // this object created it

private:
    bool mapea(const QString &nome, std::size_t tamano, bool podeAbrir, bool podeCrear);

    uint8_t *base_ = nullptr;
    std::size_t tamano_ = 0;
    bool creada_ = false;
    QString nome_;
    void *manexo_ = nullptr; // the mapping handle on Windows; unused elsewhere
    int fd_ = -1;            // the shared-memory object on POSIX: intacta(), le(), escribe()
};

// Removes the name `nome` of a shared memory left behind (POSIX); nothing on Windows, where
// the system removes it with its last handle.
void EliminaMemoriaNomeada(const QString &nome);

// The user this process runs as (the owner its files get); what QFileInfo::ownerId()
// compares with.
uint IdUsuario();

// ---------------------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------------------

// Makes the calling thread one whose wake-ups never take the processor from the thread that
// woke it: the interface thread that hands the worker an exchange goes on with its own
// work, and the worker runs when a processor is free (at the latest when the interface
// thread goes back to waiting for events). On Linux a batch thread; elsewhere nothing.
void FioSenPrioridadeAoEspertar();

// A wake-up that one thread gives another through the event loop: a descriptor (an eventfd
// on Linux) that becomes readable once signalled and stays so until it is collected, so that
// a Qt socket notifier watches it. Signals given before a collect are collected as one. -1
// where there is none (Windows, and other systems here): the caller then wakes the loop its
// own way.
int abreAviso();
void pechaAviso(int fd);
// Either one system call, no allocation; any thread.
void sinalaAviso(int fd);
void recolleAviso(int fd);

// A word that one thread sleeps on until another changes it, with nothing else between
// them: `agardaPalabra` sleeps while the word still holds `vista` (the value its caller saw
// before it looked for work; it may return early, never late), and `espertaPalabra`, called
// once the word has been changed, wakes one sleeper. Each one system call at most (a futex
// on Linux), no allocation; no lock is taken, so a woken thread never waits for one.
void agardaPalabra(const std::atomic<uint32_t> &palabra, uint32_t vista);
void espertaPalabra(std::atomic<uint32_t> &palabra);


// ---------------------------------------------------------------------------------------
// Sockets of the link: IPv4, every wait bounded
// ---------------------------------------------------------------------------------------

// A socket is known by its handle as an int; -1 is none. Addresses are IPv4 in host
// order (as EnderezoIP reads them), ports 16-bit.
enum class TipoSocket {
    Fluxo,     // TCP, small frames sent at once (no Nagle delay)
    Datagrama, // UDP, broadcast destinations allowed
};
// A new socket of that kind, or -1. No call on it ever blocks but recibeAgardando, whose
// wait is bounded (a stream socket until ponEsperaNaRecepcion, and every socket on Windows,
// are non-blocking; a datagram socket elsewhere, and a connected stream socket made ready
// for it, wait in their receive, with the system's time-out, so that a wait for a reply and
// the taking of it are one call).
int abreSocket(TipoSocket tipo);
void pechaSocket(int fd);
bool ponNonBloqueante(int fd);

// Binds the local end (address 0: any; port 0: one the system picks).
bool ligaSocket(int fd, uint32_t enderezo, uint16_t porto);
// Starts a connect (port 0 fails). A datagram socket is connected at once: from then on it sends to that
// destination only and the system drops every datagram from any other address or port.
enum class ConexionSocket { Feita, EnCurso, Fallada };
ConexionSocket conectaSocket(int fd, uint32_t enderezo, uint16_t porto);
// The error a connect in progress ended with (0: none), or -1 when it cannot be read.
int erroPendente(int fd);
// The local port of a bound socket; 0 when it has none.
uint16_t portoLocal(int fd);

// Sends to the connected destination without waiting: the bytes taken, or -1 (the reason
// in ultimoErroSocket). A peer that is gone gives an error, never a signal.
long enviaSocket(int fd, const void *datos, std::size_t n);
// Takes what has arrived without waiting, at most max bytes (a datagram is taken whole, the
// part past max dropped): the bytes taken, 0 when a stream's peer closed its end, or -1.
// With espia the bytes stay on the socket.
long recibeSocket(int fd, void *dest, std::size_t max, bool espia = false);

// Waits at most ms (above 0) for data and takes it as recibeSocket does: the bytes taken,
// or -1 with erroTenteDeNovo when nothing came in time. `tempoPosto` keeps the time-out the
// socket was last given (0 at first), so that an unchanged wait costs no further call.
long recibeAgardando(int fd, void *dest, std::size_t max, int ms, int &tempoPosto);

// What recibeAta gives besides the bytes taken and -1 (an error of the socket).
enum : long {
    RecepcionSenDatos = -2, // nothing came before the limit
    RecepcionCancelada = -3, // the thread's cancellation token was requested
};
// Waits at most ms for data and takes it as recibeSocket does: on a stream socket made ready
// with ponEsperaNaRecepcion, and on a datagram socket, the wait and the taking are one
// system call (on Windows a poll and a receive). The wait goes in slices of
// Cancelacion::FatiaMs (the socket's time-out, kept in `tempoPosto`, set once), so that the
// thread's cancellation token is seen within one slice; the wait as a whole lasts `ms` by the
// clock, however long each slice takes. A wait of 0 only looks. The bytes taken (0: a stream's peer closed its
// end), -1 with the reason in ultimoErroSocket, or one of the two values above.
long recibeAta(int fd, void *dest, std::size_t max, int ms, int &tempoPosto);

// A stream socket whose connect is done: from now on its receives may wait in the system
// (recibeAgardando, recibeAta); every other call on it still never waits. Nothing on
// Windows, where the wait is a poll.
bool ponEsperaNaRecepcion(int fd);

// The last socket error of the calling thread, and what it means.
int ultimoErroSocket();
bool erroEnCurso(int erro);      // a connect still in progress
bool erroTenteDeNovo(int erro);  // nothing to do yet, or interrupted: try again
bool erroRexeitado(int erro);    // the destination refused an earlier datagram (no one listens)
QString textoErroSocket(int erro);

// What agardaSocket waits for and what it saw.
enum EventoSocket : int { Lectura = 1, Escritura = 2, Fallo = 4 };
// Waits at most ms for the events asked for: the events that came (Fallo: the peer hung up
// or the socket failed), 0 on time-out, -1 on an error of the wait or when the thread's
// cancellation token was requested (then the wait goes in short slices, so that the request
// is seen soon).
int agardaSocket(int fd, int eventos, int ms);


// ---------------------------------------------------------------------------------------
// Files written whole or not at all (the settings file)
// ---------------------------------------------------------------------------------------
// Each returns an empty text on success, else the system's own reason. `manexo` is the
// descriptor of an open file (QFile::handle()).

// Writes all of `datos` into the file from byte `desde` on, straight to the system with no
// buffer in between. A write the system takes only in part goes on with the rest, so that a
// failure gives the system's reason for the part it refused.
QString EscribeFicheiro(int manexo, qint64 desde, const QByteArray &datos);
// Sets the length of the file to `tamano`: cuts it back, or grows it with zeros.
QString CortaFicheiro(int manexo, qint64 tamano);
// Forces what was written to the file onto the disk.
QString SincronizaFicheiro(int manexo);
// Sets aside room on the disk for the first `tamano` bytes of the file, so that writing them
// cannot run out of space. The file may grow to that size.
QString ReservaFicheiro(int manexo, qint64 tamano);
// Puts the file `novo` in the place of `destino` in one step, replacing it. `novo` must be
// closed: Windows moves no file that is still open.
QString SubstitueFicheiro(const QString &novo, const QString &destino);

// What a test puts in the place of the system's write in EscribeFicheiro, to play a disk
// that takes part of a write and then fails: given the bytes and where they go, it returns
// how many it took, or -1 with the reason in errno. Returns the previous stand-in; nullptr
// restores the system's write.
using EscrituraProba = long (*)(int manexo, const void *datos, std::size_t n, qint64 desde);
EscrituraProba PonEscrituraProba(EscrituraProba proba);
} // namespace Plataforma
