/*
 * Lends a pixel buffer to SDL as a temporary surface and passes it to the PictureCodec encoders.
 * An empty result string is the sign of failure, and only then is error set.
 */
#include "Encode.h"

#include <SDL.h>

#include <vector>

#include "platform/PictureCodec.h"

bool EncodePng(const Pixels& px, std::string* out, std::string* error) {
    // The surface borrows the pixels of px instead of copying them. SDL asks for a non-const
    // pointer, hence the cast. RGBA32 means R, G, B, A in memory order on any byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.Rgba.data()), px.W, px.H, 32,
                                                        px.W * 4, SDL_PIXELFORMAT_RGBA32);
    *out = PictureCodec::EncodePng(s);
    if (s) SDL_FreeSurface(s);
    if (out->empty()) *error = "PNG: the picture could not be encoded";
    return !out->empty();
}

bool EncodeJpeg(const Pixels& px, int quality, std::string* out, std::string* error) {
    // Three bytes per pixel with no row padding: pixel 2 moves from bytes 8..10 of the RGBA data
    // to bytes 6..8 here. The surface points into this vector, so it must outlive the surface.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(px.W) * px.H * 3);
    for (size_t i = 0, n = static_cast<size_t>(px.W) * px.H; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = px.Rgba[i * 4 + c];
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), px.W, px.H, 24, px.W * 3, SDL_PIXELFORMAT_RGB24);
    *out = PictureCodec::EncodeJpeg(s, quality);
    if (s) SDL_FreeSurface(s);
    if (out->empty()) *error = "JPEG: the picture could not be encoded";
    return !out->empty();
}
