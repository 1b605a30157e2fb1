#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What a picture file says about itself, read before a single pixel is decoded: a
// damaged or hostile file can claim any size, and decoders allocate what it claims.
struct ImageHeader {
    enum class Format { Png, Jpeg };
    Format Kind = Format::Png;
    std::int64_t Width = 0, Height = 0;
};

// The largest side of any picture the game takes, from the archive or from a file.
// The game's own art is at most 800x600 (1600x1200 at double scale); bigger is damage.
inline constexpr int kMaxImageSide = 4096;

// Reads the size a PNG (IHDR) or JPEG (frame header) declares. False for any other
// format and for a header that is cut short or malformed.
bool ReadImageHeader(std::string_view bytes, ImageHeader* out);

// Proves a PNG or JPEG decodes whole without decoding its pixels, so damage behind a
// good checksum is found at start-up rather than as a missing picture later. A PNG's
// chunks must lie within the bytes and match their CRCs, and its compressed stream must
// inflate (through a small window, nothing kept) to exactly the rows its header
// declares, each with a known filter. A JPEG's segments must lie within the bytes and
// its scans run to the end-of-image marker; the entropy-coded data itself is not
// decoded. False with the reason otherwise.
bool CheckImageData(std::string_view bytes, std::string* why);

// Both sides between 1 and kMaxImageSide.
bool SaneImageSize(std::int64_t width, std::int64_t height);
