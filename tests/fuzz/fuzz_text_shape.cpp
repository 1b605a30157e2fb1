// libFuzzer target for text coming into the text engine: whatever the bytes, decoding
// reads only them, every character it finds re-encodes to the very bytes it came from
// and every ill-formed part becomes one U+FFFD of at most three bytes; shaping keeps
// every cluster inside the text and every number finite, and the glyphs rasterise.
// The first byte picks the size and the letter spacing; the rest is the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/TextEngine.h"

namespace {

std::string Encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0x10000 && c <= 0x10FFFF) {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;  // empty: not a character
}

TextEngine& Engine(FaceId* face) {
    static FaceId sans = -1;
    static TextEngine* engine = [] {
        auto* e = new TextEngine(TextEngine::Limits{64, 1u << 20});
        std::ifstream in(FONT_FILE, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        if (!e->LoadFace("sans.ttf", bytes.str(), &sans, &error)) std::abort();
        return e;
    }();
    *face = sans;
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const float sizes[] = {0, 7.5f, 13, 23.4f, 64, -1, 2000, NAN};
    const float px = sizes[data[0] & 7];
    const float interleave = static_cast<float>(data[0] >> 3) / 13.0f;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<Utf8Char> chars = DecodeUtf8(text);
    std::size_t at = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].Offset != at) std::abort();  // the characters tile the text
        const std::size_t end = i + 1 < chars.size() ? chars[i + 1].Offset : text.size();
        if (end <= at || end > text.size()) std::abort();
        const std::string_view bytes = text.substr(at, end - at);
        if (chars[i].Code == kReplacementChar ? bytes.size() > 3 : Encode(chars[i].Code) != bytes) std::abort();
        at = end;
    }
    if (at != text.size()) std::abort();

    FaceId face = -1;
    TextEngine& engine = Engine(&face);
    const auto run = engine.Shape(text, {{face, 3}, px, interleave});
    if (!std::isfinite(run->Width) || !std::isfinite(run->LineHeight)) std::abort();
    for (const ShapedGlyph& g : run->Glyphs) {
        if (g.Cluster >= text.size() || !std::isfinite(g.X) || !std::isfinite(g.Y) || !std::isfinite(g.Advance))
            std::abort();
    }
    std::vector<PlacedGlyph> placed;
    TextEngine::Place(*run, 10.5f, 20.25f, data[0] & 8, &placed);
    for (std::size_t i = 0; i < placed.size() && i < 4; ++i) {
        const auto b = engine.Rasterize(placed[i].Key);
        if (b->Coverage.size() != static_cast<std::size_t>(b->W) * static_cast<std::size_t>(b->H)) std::abort();
    }
    return 0;
}
