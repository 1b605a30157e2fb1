// The floor for the benchmarks: a borderless 800x600 SDL window that waits for events
// and draws nothing after its first frame. With --cursor it also moves a 24x24 square
// with the pointer, updating only the two rectangles it touches, as a game's own cursor
// costs at the least. With --display-wait it sleeps on the X connection as the game
// does, instead of in SDL_WaitEvent.
#include <SDL.h>

#include <cstring>

#include "platform/DisplayWait.h"

int main(int argc, char** argv) {
    bool cursor = false, ownWait = false;
    for (int i = 1; i < argc; ++i) {
        cursor = cursor || std::strcmp(argv[i], "--cursor") == 0;
        ownWait = ownWait || std::strcmp(argv[i], "--display-wait") == 0;
    }
    // The window's own pixels, pushed with the X server's shared memory, as the game's
    // software path does; otherwise SDL backs the surface with an OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     800, 600, SDL_WINDOW_BORDERLESS);
    if (!w) return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (!s) return 1;
    const Uint32 back = SDL_MapRGB(s->format, 40, 60, 90);
    const Uint32 mark = SDL_MapRGB(s->format, 250, 250, 250);
    SDL_FillRect(s, nullptr, back);
    SDL_UpdateWindowSurface(w);
    if (cursor) SDL_ShowCursor(SDL_DISABLE);
    SDL_Rect last{0, 0, 0, 0};
    auto next = [&](SDL_Event* e) {
        if (!ownWait) return SDL_WaitEvent(e) == 1;
        while (SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) < 1) {
            if (WaitOnDisplay(w, -1) == DisplayWait::Unsupported) return SDL_WaitEvent(e) == 1;
            SDL_PumpEvents();
        }
        return true;
    };
    for (SDL_Event e; next(&e);) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            s = SDL_GetWindowSurface(w);
            SDL_FillRect(s, nullptr, back);
            SDL_UpdateWindowSurface(w);
        }
        if (cursor && e.type == SDL_MOUSEMOTION) {
            const SDL_Rect now{e.motion.x, e.motion.y, 24, 24};
            SDL_FillRect(s, &last, back);
            SDL_FillRect(s, &now, mark);
            const SDL_Rect both[2] = {last, now};
            SDL_UpdateWindowSurfaceRects(w, both, 2);
            last = now;
        }
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
