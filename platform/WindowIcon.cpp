#include "platform/WindowIcon.h"

#include <SDL.h>

#include "platform/ImageList.h"

bool SetWindowIcon(SDL_Window* window, const std::string& png) {
    if (!window || png.empty()) return false;
    SDL_Surface* s = ImageList::Decode(png);
    if (!s) return false;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
    return true;
}
