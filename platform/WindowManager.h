#pragma once

struct SDL_Window;

// Whether a window manager that makes windows full screen when asked runs on the
// window's X display (its check window is there, and it lists the full-screen state).
// On a bare X server nobody would act on SDL's request, while SDL takes the window as
// full screen all the same. True off X11, where asking is the only way.
bool WindowManagerDoesFullScreen(SDL_Window* window);
// Whether a window manager runs on the window's X display at all (it moves and resizes
// windows when asked). True off X11.
bool WindowManagerRuns(SDL_Window* window);
