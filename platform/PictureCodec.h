#pragma once
#include <functional>
#include <string>
#include <string_view>

struct SDL_Surface;

// PNG and JPEG straight through libpng and libjpeg: the game reads its pictures with
// these two alone, so it does not load a general image library and the decoders of
// formats it never sees. Every function refuses what it cannot handle; none aborts.
namespace PictureCodec {
// A surface of the picture: BGRA32 when it has any transparency, BGR24 when it is
// opaque, RGB24 for a JPEG; nullptr when the data is not a sound picture of its kind.
// The caller frees it.
SDL_Surface* DecodePng(std::string_view bytes);
SDL_Surface* DecodeJpeg(std::string_view bytes);
// Where DecodeInto puts a picture once its size is known: pixels of width x height in
// SDL's ARGB8888 (alpha true) or RGB888, `pitch` bytes a row; nullptr refuses.
using Destination = std::function<void*(int width, int height, bool alpha, int* pitch)>;
// Decodes a PNG or JPEG straight into the destination's pixels, so that a software
// texture needs no picture-sized copy on the way. False when the data is damaged or
// the destination refuses; the pixels may then be partly written.
bool DecodeInto(std::string_view bytes, const Destination& into);
// The surface's colours as a baseline JPEG of the quality (1-100); empty on failure.
std::string EncodeJpeg(const SDL_Surface* surface, int quality);
// The surface's colours (and alpha, when its format has any) as a PNG in memory (empty
// on failure), or as a PNG file.
std::string EncodePng(const SDL_Surface* surface);
bool SavePng(const SDL_Surface* surface, const std::string& path);
}  // namespace PictureCodec
