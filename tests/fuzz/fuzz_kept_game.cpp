// libFuzzer target for the continuing game's reader and writer. As a file: whatever the
// reader accepts comes back equal through the writer and the reader, and its history
// undoes and redoes without touching a given. As a script of moves on a puzzle: the
// result is written, read back equal, and undoes to the same boards as the original.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sudoku/KeptGame.h"
#include "FuzzScript.h"

namespace {

bool Same(const TPuzzle& a, const TPuzzle& b) {
    return a.Givens() == b.Givens() && a.Digits() == b.Digits() && a.AllMarks() == b.AllMarks() &&
           a.Solution() == b.Solution() && a.Time() == b.Time() && a.DifficultyName() == b.DifficultyName() &&
           a.History().Done.size() == b.History().Done.size() &&
           a.History().Undone.size() == b.History().Undone.size();
}

// Both walked back to the start and forward to the end, board by board.
void SameWalk(TPuzzle a, TPuzzle b) {
    while (a.Undo()) {
        if (!b.Undo() || a.Digits() != b.Digits() || a.AllMarks() != b.AllMarks()) std::abort();
        for (std::size_t i = 0; i < 81; ++i)
            if (a.Givens()[i] && a.Digits()[i] != a.Givens()[i]) std::abort();
    }
    if (b.Undo()) std::abort();
    while (a.Redo())
        if (!b.Redo() || a.Digits() != b.Digits() || a.AllMarks() != b.AllMarks()) std::abort();
}

void CheckRoundTrip(const TKeptGame& game) {
    TKeptGame back;
    std::string error;
    if (!ParseKeptGame(FormatKeptGame(game), back, error) || !Same(back.Puzzle, game.Puzzle) ||
        back.Record != game.Record || back.Hinted != game.Hinted)
        std::abort();
    SameWalk(game.Puzzle, back.Puzzle);
}

void CheckModel(const std::uint8_t* data, std::size_t size) {
    Script s{data, size};
    TKeptGame game;
    game.Puzzle = ScriptedPuzzle(s);
    TPuzzle& p = game.Puzzle;
    for (int steps = 0; s.More() && steps < 200; ++steps) {
        const int op = s.Next(), c = s.Next() % 10, r = s.Next() % 10, v = s.Next();
        switch (op % 12) {
            case 0: p.EnterDigit(c, r, v % 11); break;
            case 1: p.ClearCell(c, r); break;
            case 2: p.ToggleMark(c, r, v % 11); break;
            case 3: p.EnterDigitKeepingMarks(c, r, v % 11); break;
            case 4: p.Undo(); break;
            case 5: p.Redo(); break;
            case 6: p.ClearCellKeepingMarks(c, r); break;
            case 7: p.FillCandidates(); break;
            case 8: p.ClearAllMarks(); break;
            case 9: p.StartOver(); break;
            case 10: p.Place(c, r, v % 12 - 1, static_cast<TMarks>(v * 257 + s.Next())); break;
            default: p.SetTime({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(s.Next()),
                                static_cast<std::uint8_t>(s.Next())});
        }
    }
    game.Record = s.Next();
    game.Hinted = s.Next() % 2;
    CheckRoundTrip(game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TKeptGame game;
    std::string error;
    if (ParseKeptGame(std::string_view(reinterpret_cast<const char*>(data), size), game, error))
        CheckRoundTrip(game);
    else if (error.empty())
        std::abort();
    CheckModel(data, size);
    return 0;
}
