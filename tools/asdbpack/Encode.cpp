#include "Encode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace {

// An SDL stream that appends everything written to a string.
SDL_RWops* StringWriter(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)
            ->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool EncodePng(const Pixels& px, std::string* out, std::string* error) {
    out->clear();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(px.Rgba.data()), px.W, px.H, 32, px.W * 4,
        SDL_PIXELFORMAT_RGBA32);
    SDL_RWops* rw = StringWriter(out);
    bool ok = s && rw && IMG_SavePNG_RW(s, rw, 1) == 0;
    if (!ok) *error = std::string("PNG: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

bool EncodeJpeg(const Pixels& px, int quality, std::string* out, std::string* error) {
    out->clear();
    std::vector<std::uint8_t> rgb(static_cast<size_t>(px.W) * px.H * 3);
    for (size_t i = 0, n = static_cast<size_t>(px.W) * px.H; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = px.Rgba[i * 4 + c];
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), px.W, px.H, 24, px.W * 3,
                                                        SDL_PIXELFORMAT_RGB24);
    SDL_RWops* rw = StringWriter(out);
    bool ok = s && rw && IMG_SaveJPG_RW(s, rw, 1, quality) == 0;
    if (!ok) *error = std::string("JPEG: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}
