#include "ventanassistema.h"

#ifdef _WIN32
#include <QWidget>

#include <windows.h>
#include <shellapi.h>
#else
#include <QGuiApplication>
#include <QProcess>

#include <functional>
#ifdef QBOX_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
#endif

namespace Plataforma {

#ifdef _WIN32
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
#else
void ExecutaElevado(const QString &path, QWidget *parent)
{
    Q_UNUSED(parent);
    // No elevation here: the sibling starts as a plain detached process. Only the path is
    // passed, never through a shell, so no name can change what runs.
    QProcess::startDetached(path, {});
}

bool PechaVentana(const QString &title)
{
#ifdef QBOX_HAVE_X11
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom deleteWin = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    const QByteArray wanted = title.toUtf8();

    auto titleOf = [&](Window w) -> QByteArray {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        QByteArray t;
        if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
            t = QByteArray(reinterpret_cast<char *>(data), int(n));
            XFree(data);
            return t;
        }
        char *name = nullptr;
        if (XFetchName(dpy, w, &name) && name) {
            t = name;
            XFree(name);
        }
        return t;
    };

    // Top-level windows are children of the root; under a reparenting window manager the
    // client sits one level below its frame.
    bool found = false;
    std::function<void(Window, int)> walk = [&](Window w, int depth) {
        Window root, parentW, *kids = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy, w, &root, &parentW, &kids, &n))
            return;
        for (unsigned int i = 0; i < n && !found; ++i) {
            if (titleOf(kids[i]) == wanted) {
                XEvent ev{};
                ev.xclient.type = ClientMessage;
                ev.xclient.window = kids[i];
                ev.xclient.message_type = protocols;
                ev.xclient.format = 32;
                ev.xclient.data.l[0] = long(deleteWin);
                ev.xclient.data.l[1] = CurrentTime;
                XSendEvent(dpy, kids[i], False, NoEventMask, &ev);
                found = true;
            } else if (depth < 1) {
                walk(kids[i], depth + 1);
            }
        }
        if (kids)
            XFree(kids);
    };
    walk(DefaultRootWindow(dpy), 0);
    XFlush(dpy);
    XCloseDisplay(dpy);
    return found;
#else
    Q_UNUSED(title);
    return false;
#endif
}
#endif

} // namespace Plataforma
