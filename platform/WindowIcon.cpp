#include "platform/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>

bool SetWindowIcon(SDL_Window* window, const std::string& png) {
    if (!window || png.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) return false;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
    return true;
}
