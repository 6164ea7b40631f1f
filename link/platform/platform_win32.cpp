// Win32 side of the platform layer.
#include "platform.h"

#include <QFileInfo>
#include <QWidget>

#include <windows.h>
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

void ExecutaElevado(const QString &path, QWidget *parent)
{
    HWND owner = parent ? reinterpret_cast<HWND>(parent->winId()) : nullptr;
    ShellExecuteW(owner, L"runas", reinterpret_cast<LPCWSTR>(path.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
}

bool PechaVentana(const QString &title)
{
    HWND w = FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(title.utf16()));
    if (!w)
        return false;
    SendMessageW(w, WM_CLOSE, 0, 0);
    return true;
}

// ---------------------------------------------------------------------------------------
// VisualPLC emulator: its registry entry and its named shared memory
// ---------------------------------------------------------------------------------------

// (the VisualPLC link's calls go here)


} // namespace Plataforma
