#include "platform/PictureCodec.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// libjpeg's header needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/ImageHeader.h"

namespace PictureCodec {
namespace {
// SDL's 32-bit formats are words: blue is the lowest byte on a little-endian machine.
constexpr bool kLittle = SDL_BYTEORDER == SDL_LIL_ENDIAN;

// libjpeg reports a fault by calling error_exit, which must not return: it jumps back.
struct JpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Back;
};
[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->Back, 1); }
// Warnings on damaged data would go to stderr; the result is judged by its size instead.
void Quiet(j_common_ptr) {}

void Errors(jpeg_error_mgr* manager) {
    manager->error_exit = JumpBack;
    manager->output_message = Quiet;
}

// Where decoded rows go: a surface made here to the picture's size, or given pixels
// of a size the picture must have.
struct JpegTarget {
    J_COLOR_SPACE Space = JCS_RGB;
    SDL_Surface* Made = nullptr;
    const Destination* Into = nullptr;
    Uint8* Pixels = nullptr;
    int Pitch = 0;
};

// Decoding lives here alone so that no C++ object is in scope across the jump.
bool ReadJpeg(jpeg_decompress_struct* info, std::string_view bytes, JpegTarget* to) {
    JpegError error;
    info->err = jpeg_std_error(&error.Manager);
    Errors(&error.Manager);
    if (setjmp(error.Back)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    info->out_color_space = to->Space;
    jpeg_start_decompress(info);
    const int w = static_cast<int>(info->output_width), h = static_cast<int>(info->output_height);
    if (to->Into) {
        to->Pixels = static_cast<Uint8*>((*to->Into)(w, h, false, &to->Pitch));
        if (!to->Pixels || to->Pitch < w * 4) {
            jpeg_destroy_decompress(info);
            return false;
        }
    } else {
        to->Made = info->output_components == 3
                       ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24)
                       : nullptr;
        if (!to->Made) {
            jpeg_destroy_decompress(info);
            return false;
        }
        to->Pixels = static_cast<Uint8*>(to->Made->pixels);
        to->Pitch = to->Made->pitch;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = to->Pixels + static_cast<std::size_t>(info->output_scanline) * static_cast<std::size_t>(to->Pitch);
        if (jpeg_read_scanlines(info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

bool WriteJpeg(jpeg_compress_struct* info, const SDL_Surface* rgb, int quality, unsigned char** buffer,
               unsigned long* size) {
    JpegError error;
    info->err = jpeg_std_error(&error.Manager);
    Errors(&error.Manager);
    if (setjmp(error.Back)) {
        jpeg_destroy_compress(info);
        return false;
    }
    jpeg_create_compress(info);
    jpeg_mem_dest(info, buffer, size);
    info->image_width = static_cast<JDIMENSION>(rgb->w);
    info->image_height = static_cast<JDIMENSION>(rgb->h);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        JSAMPROW row = static_cast<Uint8*>(rgb->pixels) +
                       static_cast<std::size_t>(info->next_scanline) * static_cast<std::size_t>(rgb->pitch);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    jpeg_destroy_compress(info);
    return true;
}

// Reads a PNG into the pixels `into` gives once its size is known, laid out as
// `alphaLayout` when the picture has any transparency and as `opaqueLayout` when not.
bool ReadPng(std::string_view bytes, const Destination& into, png_uint_32 alphaLayout, png_uint_32 opaqueLayout) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? alphaLayout : opaqueLayout;
    int pitch = 0;
    void* pixels = into(static_cast<int>(image.width), static_cast<int>(image.height), alpha, &pitch);
    // The stride counts components, which are bytes at 8 bits each.
    const bool ok = pixels && pitch >= static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)) &&
                    png_image_finish_read(&image, nullptr, pixels, pitch, nullptr);
    png_image_free(&image);
    return ok;
}
}  // namespace

SDL_Surface* DecodePng(std::string_view bytes) {
    SDL_Surface* s = nullptr;
    // Opaque pictures stay without alpha, so drawing them is a copy rather than a blend.
    const bool ok = ReadPng(
        bytes,
        [&](int width, int height, bool alpha, int* pitch) -> void* {
            s = SDL_CreateRGBSurfaceWithFormat(0, width, height, alpha ? 32 : 24,
                                               alpha ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24);
            if (!s) return nullptr;
            *pitch = s->pitch;
            return s->pixels;
        },
        PNG_FORMAT_BGRA, PNG_FORMAT_BGR);
    if (ok) return s;
    SDL_FreeSurface(s);
    return nullptr;
}

SDL_Surface* DecodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct info{};
    JpegTarget to;
    if (ReadJpeg(&info, bytes, &to)) return to.Made;
    SDL_FreeSurface(to.Made);
    return nullptr;
}

bool DecodeInto(std::string_view bytes, const Destination& into) {
    ImageHeader h;
    if (!ReadImageHeader(bytes, &h) || !SaneImageSize(h.Width, h.Height)) return false;
    if (h.Kind == ImageHeader::Format::Jpeg) {
        jpeg_decompress_struct info{};
        JpegTarget to;
        to.Space = kLittle ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        to.Into = &into;
        return ReadJpeg(&info, bytes, &to);
    }
    // Opaque pictures get 255 in the byte RGB888 leaves unused.
    const png_uint_32 word = kLittle ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    return ReadPng(bytes, into, word, word);
}

std::string EncodeJpeg(const SDL_Surface* surface, int quality) {
    if (!surface) return {};
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return {};
    jpeg_compress_struct info{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string out;
    if (WriteJpeg(&info, rgb, quality, &buffer, &size) && buffer && size > 0)
        out.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    SDL_FreeSurface(rgb);
    return out;
}

std::string EncodePng(const SDL_Surface* surface) {
    if (!surface) return {};
    const bool alpha = surface->format->Amask != 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface),
                                              alpha ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24, 0);
    if (!s) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s->w);
    image.height = static_cast<png_uint_32>(s->h);
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    std::string out;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, s->pixels, s->pitch, nullptr) && size > 0) {
        out.resize(size);
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, s->pixels, s->pitch, nullptr)) out.clear();
        else out.resize(size);
    }
    png_image_free(&image);
    SDL_FreeSurface(s);
    return out;
}

bool SavePng(const SDL_Surface* surface, const std::string& path) {
    const std::string png = EncodePng(surface);
    if (png.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written;
}
}  // namespace PictureCodec
