#pragma once

struct SDL_Window;

enum class DisplayWait { Unsupported, Ready, TimedOut };

// Sleeps on the X connection until it has something to read or ms have passed.
// SDL's own wait asks the connection several times over for each event it brings;
// this asks once, and the caller pumps SDL's events after a Ready. Unsupported on
// other video drivers and without a window: the caller waits in SDL.
DisplayWait WaitOnDisplay(SDL_Window* window, int ms);
