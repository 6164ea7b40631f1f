// Win32 side of the platform layer.
#include "platform.h"
#include "platform_comun.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <windows.h>
#include <io.h>
#include <shellapi.h>
#include <tlhelp32.h>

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

void EliminaMemoriaNomeada(const QString &nome) { Q_UNUSED(nome); }

uint IdUsuario() { return uint(-2); } // what QFileInfo::ownerId() gives on Windows


namespace {
HANDLE manexoNativo(int manexo) { return reinterpret_cast<HANDLE>(_get_osfhandle(manexo)); }
} // namespace

QString SincronizaFicheiro(int manexo)
{
    if (!FlushFileBuffers(manexoNativo(manexo)))
        return qt_error_string(int(GetLastError()));
    return QString();
}

QString ReservaFicheiro(int manexo, qint64 tamano)
{
    FILE_ALLOCATION_INFO info{};
    info.AllocationSize.QuadPart = tamano;
    if (!SetFileInformationByHandle(manexoNativo(manexo), FileAllocationInfo, &info, sizeof(info)))
        return qt_error_string(int(GetLastError()));
    return QString();
}

QString SubstitueFicheiro(const QString &novo, const QString &destino)
{
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(novo).utf16()),
                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(destino).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return qt_error_string(int(GetLastError()));
    return QString();
}

} // namespace Plataforma
