// Kept apart from the form: Xlib's headers define names (KeyPress, Window ...) that
// clash with ordinary code.
#include "platform/DisplayWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef SUDOKU_HAVE_X11
#include <X11/Xlib.h>
#include <poll.h>
#endif

DisplayWait WaitOnDisplay(SDL_Window* window, int ms) {
#ifdef SUDOKU_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return DisplayWait::Unsupported;
    Display* d = info.info.x11.display;
    // Events already read from the socket (a reply waited for reads the events before
    // it) or already in SDL's queue would not wake the socket again.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return DisplayWait::Ready;
    XFlush(d);
    if (XEventsQueued(d, QueuedAlready) > 0) return DisplayWait::Ready;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    // A signal ends the wait too: SDL turns an interrupt into a quit event when pumped.
    return poll(&fd, 1, ms < 0 ? -1 : ms) == 0 ? DisplayWait::TimedOut : DisplayWait::Ready;
#else
    (void)window;
    (void)ms;
    return DisplayWait::Unsupported;
#endif
}
