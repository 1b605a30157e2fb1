// libFuzzer target for the saved-game reader and writer.
// The input is read twice. As a file: besides not crashing, whatever the reader accepts
// must come back unchanged through the writer and the reader again. As a script of what
// a game can do to a puzzle (givens, moves, undo, redo, loaded cells, time, names): the
// puzzle that results must be written as a file the reader takes, and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sudoku/Puzzle.h"
#include "sudoku/SaveFormat.h"
#include "FuzzScript.h"

namespace {

void CheckReader(std::string_view text) {
    TSavedGame game;
    std::string error;
    if (!ParseSavedGame(text, game, error)) {
        if (error.empty()) std::abort();
        return;
    }
    for (const auto& column : game.Value)
        for (int v : column)
            if (v < 0 || v > 9) std::abort();
    TSavedGame again;
    if (!ParseSavedGame(FormatSavedGame(game), again, error) || !(again == game)) std::abort();
}

void CheckModel(const std::uint8_t* data, std::size_t size) {
    Script s{data, size};
    TPuzzle puzzle = ScriptedPuzzle(s);
    for (int steps = 0; s.More() && steps < 200; ++steps) {
        const int op = s.Next(), c = s.Next() % 10, r = s.Next() % 10, v = s.Next();
        switch (op % 10) {
            case 0: puzzle.EnterDigit(c, r, v % 11); break;
            case 1: puzzle.ClearCell(c, r); break;
            case 2: puzzle.ToggleMark(c, r, v % 11); break;
            case 3: puzzle.ClearMarks(c, r); break;
            case 4: puzzle.Undo(); break;
            case 5: puzzle.Redo(); break;
            case 6: puzzle.Place(c, r, v % 12 - 1, static_cast<TMarks>(v * 257 + s.Next())); break;
            case 7: puzzle.SetTime({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(s.Next()),
                                    static_cast<std::uint8_t>(s.Next())}); break;
            case 8: puzzle.Tick(); break;
            default: {
                std::string name;
                for (int n = v % 24; n > 0; --n) name += static_cast<char>(s.Next());
                puzzle.SetDifficultyName(name);
            }
        }
    }
    const TSavedGame saved = SavedGameOf(puzzle);
    TSavedGame back;
    std::string error;
    if (!ParseSavedGame(FormatSavedGame(saved), back, error) || !(back == saved)) std::abort();
    const TPuzzle loaded = LoadedPuzzle(back);
    if (loaded.Digits() != puzzle.Digits() || loaded.Givens() != puzzle.Givens() ||
        loaded.AllMarks() != puzzle.AllMarks() || !(loaded.Time() == puzzle.Time()) ||
        loaded.DifficultyName() != puzzle.DifficultyName())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckReader(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckModel(data, size);
    return 0;
}
