// libFuzzer target for the archive's font records and picture headers: whatever a
// damaged data.asdb holds, parsing never reads out of range, a font it accepts keeps
// every glyph inside its atlas and measures and records text without trouble, and a
// picture header is read without reading past its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImageHeader header;
    if (ReadImageHeader(bytes, &header) && (header.Width < 0 || header.Height < 0)) std::abort();

    BitmapFont font;
    std::string error;
    if (!font.Parse(bytes, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    ImageHeader atlas;
    if (!ReadImageHeader(font.AtlasEncoded, &atlas) || !SaneImageSize(atlas.Width, atlas.Height)) std::abort();
    for (const Glyph& g : font.Glyphs)
        if (g.Present && (g.AtlasX < 0 || g.AtlasY < 0 || g.AtlasX + g.W > atlas.Width || g.AtlasY + g.H > atlas.Height))
            std::abort();
    Canvas canvas;
    font.Target = &canvas;
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    const TextSize s = font.TextExtent(all);
    if (!(s.W >= 0) || !(s.H >= 0)) std::abort();
    font.TextOut(all, 0, 0, kWhite);
    return 0;
}
