#include "platform/Font.h"

#include <cstdint>
#include <cstring>

#include "platform/Canvas.h"
#include "platform/ImageHeader.h"

TextSize BitmapFont::TextExtent(std::string_view text) const {
    TextSize s;
    for (unsigned char ch : text) {
        const Glyph& g = Glyphs[ch];
        if (!g.Present) continue;
        s.W += g.Advance + Interleave;
        s.H = LineHeight;
    }
    return s;
}

void BitmapFont::TextOut(std::string_view text, double x, double y, Color top, Color bottom) const {
    if (Target) Target->Text(this, text, x, y, top, bottom);
}

namespace {
template <class T>
bool ReadLe(std::string_view data, size_t& pos, T& out) {
    if (pos + sizeof(T) > data.size()) return false;
    std::memcpy(&out, data.data() + pos, sizeof(T));  // the machines are little-endian
    pos += sizeof(T);
    return true;
}
}  // namespace

bool BitmapFont::Parse(std::string_view data, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    size_t pos = 0;
    if (data.size() < 4 || data.substr(0, 4) != "LFN1") return fail("not a font record");
    pos = 4;
    float lineHeight = 0;
    std::uint32_t count = 0;
    if (!ReadLe(data, pos, lineHeight) || !ReadLe(data, pos, count)) return fail("font header cut short");
    if (!(lineHeight > 0 && lineHeight < 1000) || count > 256) return fail("font header out of range");
    std::array<Glyph, 256> glyphs{};
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t code = 0, pad = 0;
        std::int16_t v[6];
        float advance = 0;
        if (!ReadLe(data, pos, code) || !ReadLe(data, pos, pad)) return fail("glyph table cut short");
        for (auto& x : v)
            if (!ReadLe(data, pos, x)) return fail("glyph table cut short");
        if (!ReadLe(data, pos, advance)) return fail("glyph table cut short");
        if (v[2] < 0 || v[3] < 0 || !(advance >= 0 && advance < 1000)) return fail("glyph out of range");
        Glyph& g = glyphs[code];
        g.Present = true;
        g.AtlasX = v[0];
        g.AtlasY = v[1];
        g.W = v[2];
        g.H = v[3];
        g.OffX = v[4];
        g.OffY = v[5];
        g.Advance = advance;
    }
    std::uint32_t pngSize = 0;
    if (!ReadLe(data, pos, pngSize) || pngSize > data.size() - pos) return fail("font atlas cut short");
    const std::string_view atlas = data.substr(pos, pngSize);
    // Every glyph is cut from the atlas: the atlas must be a sane picture and hold
    // every glyph's rectangle, or text would draw blank or read outside it.
    ImageHeader h;
    if (!ReadImageHeader(atlas, &h) || h.Kind != ImageHeader::Format::Png) return fail("font atlas is not a PNG");
    if (!SaneImageSize(h.Width, h.Height)) return fail("font atlas size out of range");
    for (const Glyph& g : glyphs)
        if (g.Present && (g.AtlasX < 0 || g.AtlasY < 0 || g.AtlasX + g.W > h.Width || g.AtlasY + g.H > h.Height))
            return fail("glyph outside the atlas");
    AtlasEncoded.assign(atlas);
    LineHeight = lineHeight;
    Glyphs = glyphs;
    return true;
}
