// Kept apart from the form: Xlib's headers define names (KeyPress, Window ...) that
// clash with ordinary code.
#include "platform/DisplayWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef SUDOKU_HAVE_X11
#include <X11/Xlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#endif

#include "platform/QuitSignals.h"

DisplayWait WaitOnDisplay(SDL_Window* window, int ms) {
#ifdef SUDOKU_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return DisplayWait::Unsupported;
    Display* d = info.info.x11.display;
    // Events already read from the socket (a reply waited for reads the events before
    // it) or already in SDL's queue would not wake the socket again.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || QuitSignals::Requested()) return DisplayWait::Ready;
    XFlush(d);
    if (XEventsQueued(d, QueuedAlready) > 0) return DisplayWait::Ready;
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {QuitSignals::WakeFd(), POLLIN, 0}};
    const int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, ms < 0 ? -1 : ms);
    if (n < 0) {
        // Interrupted by a signal: the caller looks at the quit request. Any other
        // error would come back at once: sleep out the time rather than spin.
        if (errno == EINTR) return DisplayWait::Ready;
        SDL_Delay(static_cast<Uint32>(ms < 0 ? 100 : ms));
        return DisplayWait::TimedOut;
    }
    if (n == 0) return DisplayWait::TimedOut;
    if (fds[1].revents & POLLIN) QuitSignals::Drain();
    return DisplayWait::Ready;
#else
    (void)window;
    (void)ms;
    return DisplayWait::Unsupported;
#endif
}
