// libFuzzer target for the saved-game reader. Besides not crashing, whatever it accepts
// must come back unchanged through the writer and the reader again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sudoku/SaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSavedGame game;
    std::string error;
    if (!ParseSavedGame(text, game, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& column : game.Value)
        for (int v : column)
            if (v < 0 || v > 9) std::abort();
    TSavedGame again;
    if (!ParseSavedGame(FormatSavedGame(game), again, error) || !(again == game)) std::abort();
    return 0;
}
