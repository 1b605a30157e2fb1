// Kept apart: Xlib's headers define names (None, Bool ...) that clash with ordinary code.
#include "platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef SUDOKU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#ifdef SUDOKU_HAVE_X11
namespace {
bool AskedAGoneWindow = false;
int NoteError(Display*, XErrorEvent*) {
    AskedAGoneWindow = true;
    return 0;
}

// The window a property of `of` names (type WINDOW), or 0.
::Window WindowIn(Display* d, ::Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(d, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return found;
}
}  // namespace
#endif

#ifdef SUDOKU_HAVE_X11
namespace {
// The window's X display, or nullptr off X11.
Display* XDisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

bool Runs(Display* d) {
    const ::Window root = DefaultRootWindow(d);
    // Atoms that were never made were never set by anyone.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    const ::Window wm = WindowIn(d, root, check);
    if (!wm) return false;
    // A window manager that has gone leaves its property behind: its check window,
    // which names itself, goes with it. Asking a window that is gone is an error.
    XSync(d, False);
    AskedAGoneWindow = false;
    const auto previous = XSetErrorHandler(NoteError);
    const bool alive = WindowIn(d, wm, check) == wm;
    XSync(d, False);
    XSetErrorHandler(previous);
    return alive && !AskedAGoneWindow;
}
}  // namespace
#endif

bool WindowManagerRuns(SDL_Window* window) {
#ifdef SUDOKU_HAVE_X11
    Display* d = XDisplayOf(window);
    return !d || Runs(d);
#else
    (void)window;
    return true;
#endif
}

bool WindowManagerDoesFullScreen(SDL_Window* window) {
#ifdef SUDOKU_HAVE_X11
    Display* d = XDisplayOf(window);
    if (!d) return true;
    const ::Window root = DefaultRootWindow(d);
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == 0 || fullscreen == 0 || !Runs(d)) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    if (XGetWindowProperty(d, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !listed; ++i) listed = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return listed;
#else
    (void)window;
    return true;
#endif
}
