#pragma once
// The operating-system calls the program needs, behind one header. platform_posix.cpp and
// platform_win32.cpp implement it; nothing else in the program includes a system header
// for these.
#include <QList>
#include <QString>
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
    int fd_ = -1;            // the shared-memory object on POSIX, kept for intacta()
};

// Removes the name `nome` of a shared memory left behind (POSIX); nothing on Windows, where
// the system removes it with its last handle.
void EliminaMemoriaNomeada(const QString &nome);

// The user this process runs as (the owner its files get); what QFileInfo::ownerId()
// compares with.
uint IdUsuario();


// ---------------------------------------------------------------------------------------
// Files written whole or not at all (the settings file)
// ---------------------------------------------------------------------------------------
// Each returns an empty text on success, else the system's own reason. `manexo` is the
// descriptor of an open file (QFile::handle()).

// Forces what was written to the file onto the disk.
QString SincronizaFicheiro(int manexo);
// Sets aside room on the disk for the first `tamano` bytes of the file, so that writing them
// cannot run out of space. The file may grow to that size.
QString ReservaFicheiro(int manexo, qint64 tamano);
// Puts the file `novo` in the place of `destino` in one step, replacing it.
QString SubstitueFicheiro(const QString &novo, const QString &destino);
} // namespace Plataforma
