#include "platform/ImageHeader.h"

namespace {

std::uint32_t Be16(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<unsigned char>(b[at + 1]);
}

std::uint32_t Be32(std::string_view b, std::size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }

bool ReadPng(std::string_view b, ImageHeader* out) {
    // Signature, then the IHDR chunk: length 13, type, width, height.
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != kSignature) return false;
    if (Be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return false;
    out->Kind = ImageHeader::Format::Png;
    out->Width = Be32(b, 16);
    out->Height = Be32(b, 20);
    return true;
}

bool ReadJpeg(std::string_view b, ImageHeader* out) {
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8)
        return false;
    std::size_t pos = 2;
    while (pos < b.size()) {
        // A marker: one or more 0xFF, then its code. Stray bytes between segments are
        // skipped, as the decoder does.
        if (static_cast<unsigned char>(b[pos]) != 0xFF) {
            ++pos;
            continue;
        }
        while (pos < b.size() && static_cast<unsigned char>(b[pos]) == 0xFF) ++pos;
        if (pos >= b.size()) return false;
        const unsigned m = static_cast<unsigned char>(b[pos++]);
        if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (m == 0xD9 || m == 0xDA) return false;  // image data before any frame header
        if (pos + 2 > b.size()) return false;
        const std::uint32_t len = Be16(b, pos);
        if (len < 2) return false;
        const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            // Length, precision, height, width, components.
            if (len < 8 || pos + 8 > b.size()) return false;
            out->Kind = ImageHeader::Format::Jpeg;
            out->Height = Be16(b, pos + 3);
            out->Width = Be16(b, pos + 5);
            return true;
        }
        pos += len;
    }
    return false;
}

}  // namespace

bool ReadImageHeader(std::string_view bytes, ImageHeader* out) {
    ImageHeader h;
    if (!ReadPng(bytes, &h) && !ReadJpeg(bytes, &h)) return false;
    *out = h;
    return true;
}

bool SaneImageSize(std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide;
}
