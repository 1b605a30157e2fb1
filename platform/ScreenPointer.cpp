// Kept apart from the form: Xlib's headers define names (KeyPress, Window ...) that
// clash with ordinary code.
#include "platform/ScreenPointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef SUDOKU_HAVE_X11
#include <X11/Xlib.h>
#endif

bool PointerOnScreen(SDL_Window* window, int& x, int& y) {
#ifdef SUDOKU_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* d = info.info.x11.display;
        ::Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        return XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask) != 0;
    }
#else
    (void)window;
#endif
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}
