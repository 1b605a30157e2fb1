// libFuzzer target for the archive's font records: whatever a damaged data.asdb holds,
// parsing never reads out of range, and a font it accepts measures and records text
// without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Canvas.h"
#include "platform/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BitmapFont font;
    std::string error;
    if (!font.Parse(bytes, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    Canvas canvas;
    font.Target = &canvas;
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    const TextSize s = font.TextExtent(all);
    if (!(s.W >= 0) || !(s.H >= 0)) std::abort();
    font.TextOut(all, 0, 0, kWhite);
    return 0;
}
