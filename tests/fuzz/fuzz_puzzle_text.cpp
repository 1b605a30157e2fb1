// libFuzzer target for puzzles pasted into the game: whatever the clipboard holds, the
// reader answers with a grid or a reason; a grid it reads comes back the same through
// its one-line form; and the check of the grid ends within its bound of search steps,
// with a level for a puzzle of one solution.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sudoku/PuzzleCheck.h"
#include "sudoku/PuzzleText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TGrid grid{};
    std::string why;
    if (!ReadPuzzleText(text, grid, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::string line = PuzzleLine(grid);
    TGrid again{}, pasted{};
    if (!ReadPuzzleLine(line, again, why) || again != grid) std::abort();
    if (!ReadPuzzleText(line, pasted, why) || pasted != grid) std::abort();
    // As many steps as the game allows a pasted puzzle.
    const TPuzzleCheck check = CheckPuzzle(grid, 200000);
    if (check.What == TPuzzleCheck::Unique && (check.Level < 1 || check.Level > 4)) std::abort();
    return 0;
}
