#pragma once
// The window-system side of the platform calls: starting a sibling program with a parent
// window, and asking a sibling's window to close. The rest of the platform layer, which
// needs no window system, is in link/platform.
#include <QString>

class QWidget;

namespace Plataforma {

// Starts the program at `path` with no parameters and no working folder, in a normal
// window, elevated where the system has elevation (the "runas" verb on Windows), with
// `parent` as the parent window. The result is not examined.
void ExecutaElevado(const QString &path, QWidget *parent);

// Asks the top-level window titled `title`, when there is one, to close (WM_CLOSE on
// Windows; the window manager's close request on X11). Returns whether one was found.
bool PechaVentana(const QString &title);

} // namespace Plataforma
