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
#include <signal.h>
#include <unistd.h>
#endif

#ifdef SUDOKU_HAVE_X11
namespace {
// SDL turns SIGTERM and SIGINT into a quit event, but only when its events are pumped,
// and a sleep on the socket alone would not end for them. So each also writes a byte
// to a pipe the sleep watches, and then goes on to SDL's handler.
int WakePipe[2] = {-1, -1};
struct sigaction Before[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

void OnSignal(int sig) {
    const int saved = errno;
    const char byte = 0;
    if (write(WakePipe[1], &byte, 1) < 0) {
        // Full: a wake is pending already.
    }
    errno = saved;
    for (int i = 0; i < 2; ++i)
        if (kSignals[i] == sig) Before[i].sa_handler(sig);
}

// After SDL has put its handlers in, which is before any window exists. A signal SDL
// does not handle is left as it was.
bool WatchSignals() {
    static const bool ready = [] {
        if (pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
        for (int i = 0; i < 2; ++i) {
            struct sigaction now {};
            if (sigaction(kSignals[i], nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) ||
                now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN)
                continue;
            Before[i] = now;
            struct sigaction a {};
            a.sa_handler = OnSignal;
            sigemptyset(&a.sa_mask);
            a.sa_flags = SA_RESTART;
            sigaction(kSignals[i], &a, nullptr);
        }
        return true;
    }();
    return ready;
}
}  // namespace
#endif

DisplayWait WaitOnDisplay(SDL_Window* window, int ms) {
#ifdef SUDOKU_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !WatchSignals())
        return DisplayWait::Unsupported;
    Display* d = info.info.x11.display;
    // Events already read from the socket (a reply waited for reads the events before
    // it) or already in SDL's queue would not wake the socket again.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return DisplayWait::Ready;
    XFlush(d);
    if (XEventsQueued(d, QueuedAlready) > 0) return DisplayWait::Ready;
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    const int n = poll(fds, 2, ms < 0 ? -1 : ms);
    if (n == 0) return DisplayWait::TimedOut;
    if (fds[1].revents & POLLIN) {
        char drain[16];
        while (read(WakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    return DisplayWait::Ready;
#else
    (void)window;
    (void)ms;
    return DisplayWait::Unsupported;
#endif
}
