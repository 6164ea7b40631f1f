#pragma once
// The operating-system calls the program needs, behind one header. platform_posix.cpp and
// platform_win32.cpp implement it; nothing else in the program includes a system header
// for these.
#include <QString>
#include <cstddef>
#include <cstdint>

class QWidget;

namespace Plataforma {

// ---------------------------------------------------------------------------------------
// Processes and windows of the PLCSim sibling programs
// ---------------------------------------------------------------------------------------

// True when a process runs whose executable is `exeName`: the upper-cased file-name part
// of its executable path, or the upper-cased full path as reported, equals the upper-cased
// name given. The whole process list is walked.
bool ProcesoEnEjecucion(const QString &exeName);

// Starts the program at `path` with no parameters and no working folder, in a normal
// window, elevated where the system has elevation (the "runas" verb on Windows), with
// `parent` as the parent window. The result is not examined.
void ExecutaElevado(const QString &path, QWidget *parent);

// Asks the top-level window titled `title`, when there is one, to close (WM_CLOSE on
// Windows; the window manager's close request on X11). Returns whether one was found.
bool PechaVentana(const QString &title);


// ---------------------------------------------------------------------------------------
// VisualPLC emulator: its registry entry and its named shared memory
// ---------------------------------------------------------------------------------------

// (declarations of the VisualPLC link go here)


} // namespace Plataforma
