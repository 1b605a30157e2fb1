// Kept apart: Xlib's headers define names (None, Bool ...) that clash with ordinary code.
#include "platform/VideoStart.h"

#include <SDL.h>
#include <errno.h>

#include <cstdlib>
#include <cstring>
#ifdef SUDOKU_HAVE_X11
#include <X11/Xlib.h>
#endif

std::string XDisplayProblem(const char* name) {
#ifdef SUDOKU_HAVE_X11
    const std::string shown = std::string("the X display \"") + (name ? name : "") + "\"";
    errno = 0;
    Display* d = XOpenDisplay(name);
    const int err = errno;
    if (d) {
        XCloseDisplay(d);
        return {};
    }
    if (err == ENOENT || err == ECONNREFUSED) return shown + " cannot be opened: no X server listens there";
    if (err != 0) return shown + " cannot be opened: " + std::strerror(err);
    return shown + " cannot be opened: the X server refused the connection";
#else
    return std::string("there is no X11 support for the display \"") + (name ? name : "") + "\"";
#endif
}

bool StartVideo(std::string* why) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((asked && *asked) || !display || !*display) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        if (why) *why = SDL_GetError();
        return false;
    }
    // A Wayland session: natively first, where the window is drawn in the output's own
    // pixels (through XWayland a scaled output enlarges it, blurred); X11 after.
    if (wayland && *wayland) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
        const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!up && why) *why = SDL_GetError();
        return up;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::string reason;
    if (!up) {
        // SDL says no more than that the driver is not available; the display says why.
        // A display that answers now failed only in passing (a server resetting as its
        // last client left, say): once more.
        reason = XDisplayProblem(display);
        if (reason.empty()) {
            up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!up) reason = std::string("X11 on the display \"") + display + "\": " + SDL_GetError();
        }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!up && why) *why = reason;
    return up;
}
