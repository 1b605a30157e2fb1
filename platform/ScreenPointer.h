#pragma once

struct SDL_Window;

// The pointer's position on the screen, asked of the display server now (X11), else
// SDL's global mouse state. SDL's is a cache that X11 does not always refresh while
// the pointer moves inside the window. False when it cannot be known.
bool PointerOnScreen(SDL_Window* window, int& x, int& y);
