/*
 * Holds the game's pictures in encoded form, each with its pattern grid, and checks sizes and
 * headers before anything is decoded. Add takes encoded bytes after CheckSizes and doesn't look
 * into them; CheckImage is the test that compares them with the declared size. AddPictureFile goes
 * the whole way for a file: read, decode, stretch if needed, then Add. Decode returns a surface
 * that its caller must free.
 */
#include "platform/ImageList.h"

#include <SDL.h>
#include <strings.h>

#include <climits>

#include "platform/Files.h"
#include "platform/ImageHeader.h"
#include "platform/PictureCodec.h"

namespace {
// A picture file bigger than this is not a picture the game would show.
constexpr std::size_t kMaxPictureFileBytes = 32u << 20;
constexpr int kScaledJpegQuality = 95;

// The picture stretched to width x height, encoded again; empty on failure.
std::string Scaled(SDL_Surface* picture, int width, int height) {
    // The linear stretch needs both surfaces in the same 32-bit format, so the picture is
    // converted first. This format carries no alpha, and neither does the JPEG made from it.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGB888, 0);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    std::string out;
    if (src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0) out = PictureCodec::EncodeJpeg(dst, kScaledJpegQuality);
    // SDL_FreeSurface accepts null, so one clean-up serves every outcome, including a failed
    // conversion or allocation.
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return out;
}
}  // namespace

bool ImageList::CheckSizes(long long width, long long height, long long patternWidth,
                           long long patternHeight, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!SaneImageSize(width, height))
        return fail("its size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    // A pattern side of 0 stands for the whole image side. Negative values are kept and fail the
    // next test.
    const long long pw = patternWidth == 0 ? width : patternWidth;
    const long long ph = patternHeight == 0 ? height : patternHeight;
    if (pw < 1 || ph < 1 || pw > width || ph > height)
        return fail("its pattern size " + std::to_string(patternWidth) + "x" + std::to_string(patternHeight) +
                    " does not fit the image");
    // Only whole patterns count: 100x50 with patterns of 30x25 gives 3 * 2 = 6, and the last 10
    // columns belong to none. The test above rules out a division by zero.
    if ((width / pw) * (height / ph) > kMaxPatterns) return fail("it has too many patterns");
    return true;
}

bool ImageList::CheckImage(long long width, long long height, long long patternWidth,
                           long long patternHeight, std::string_view encoded, std::string* why) {
    if (!CheckSizes(width, height, patternWidth, patternHeight, why)) return false;
    // CheckSizes lets 0 through as the whole side, but here both pattern sides must be given.
    if (patternWidth < 1 || patternHeight < 1) {
        if (why) *why = "its pattern size is not set";
        return false;
    }
    ImageHeader h;
    if (!ReadImageHeader(encoded, &h)) {
        if (why) *why = "its data is not a PNG or JPEG picture";
        return false;
    }
    if (h.Width != width || h.Height != height) {
        if (why)
            *why = "its picture is " + std::to_string(h.Width) + "x" + std::to_string(h.Height) + ", not " +
                   std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

// The header's size is tested before a decoder runs, because decoders allocate what the file
// claims. The decoded surface must then have that same size. Returns null on failure; otherwise
// the caller owns the surface.
SDL_Surface* ImageList::Decode(std::string_view bytes) {
    ImageHeader h;
    if (!ReadImageHeader(bytes, &h) || !SaneImageSize(h.Width, h.Height) || bytes.size() > INT_MAX)
        return nullptr;
    SDL_Surface* s =
        h.Kind == ImageHeader::Format::Png ? PictureCodec::DecodePng(bytes) : PictureCodec::DecodeJpeg(bytes);
    if (s && (s->w != h.Width || s->h != h.Height)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

PatternImage* ImageList::Find(std::string_view key) const {
    // Comparing lengths first keeps a key from matching a longer one it begins, and the counted
    // compare needs no terminating zero in the view. Of equal keys, the one added first is found.
    for (const auto& img : Items)
        if (img->Key.size() == key.size() &&
            strncasecmp(img->Key.data(), key.data(), key.size()) == 0)
            return img.get();
    return nullptr;
}

PatternImage* ImageList::Add(std::string key, int width, int height, int patternWidth,
                             int patternHeight, std::string encoded) {
    if (!CheckSizes(width, height, patternWidth, patternHeight, nullptr)) return nullptr;
    auto img = std::make_unique<PatternImage>();
    img->Key = std::move(key);
    img->Index = Count();
    img->Width = width;
    img->Height = height;
    img->PatternWidth = patternWidth > 0 ? patternWidth : width;
    img->PatternHeight = patternHeight > 0 ? patternHeight : height;
    img->PatternCount = (width / img->PatternWidth) * (height / img->PatternHeight);
    img->Encoded = std::move(encoded);
    Items.push_back(std::move(img));
    // The image lives on the heap and the list owns it, so this pointer stays good when Items
    // grows.
    return Items.back().get();
}

bool ImageList::AddPictureFile(const std::string& key, const std::string& path, int width, int height) {
    std::string bytes;
    if (!Files::ReadFile(path, bytes, nullptr, kMaxPictureFileBytes)) return false;
    // Decode once to prove the picture is sound; the device decodes it again when it
    // is first drawn, so nothing stays in memory twice.
    SDL_Surface* s = Decode(bytes);
    if (!s) return false;
    // A picture of the right size keeps the file's own bytes. Otherwise they are replaced by the
    // stretched JPEG, so that the stored data matches the size given to Add; a failed stretch
    // leaves them empty and is caught below.
    if (s->w != width || s->h != height) bytes = Scaled(s, width, height);
    SDL_FreeSurface(s);
    if (bytes.empty()) return false;
    return Add(key, width, height, width, height, std::move(bytes)) != nullptr;
}
