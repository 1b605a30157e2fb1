// The player's moves on the puzzle, and undo/redo to exact boards.
#include "sudoku/Moves.h"

#include <utility>

#include "sudoku/Puzzle.h"

namespace {

bool OnBoardIndex(int c, int r) { return c >= 0 && c < 9 && r >= 0 && r < 9; }

bool Peers(int c1, int r1, int c2, int r2) {
    return c1 == c2 || r1 == r2 || (c1 / 3 == c2 / 3 && r1 / 3 == r2 / 3);
}

}  // namespace

bool TMove::ChangesDigits() const {
    for (const TCellChange& ch : Changes)
        if (ch.OldValue != ch.NewValue) return true;
    return false;
}

void TMoveHistory::Record(TMove move) {
    if (move.Empty()) return;
    Done.push_back(std::move(move));
    Undone.clear();
}

void TPuzzle::Change(TMove& move, int col, int row, int digit, TMarks marks) {
    // A cell with a digit holds no marks, whatever the caller asks.
    if (digit != 0) marks = 0;
    const std::size_t i = At(col, row);
    if (DigitGrid[i] == digit && MarkGrid[i] == marks) return;
    move.Changes.push_back({col, row, DigitGrid[i], digit, MarkGrid[i], marks});
    DigitGrid[i] = static_cast<std::uint8_t>(digit);
    MarkGrid[i] = marks;
}

TMove TPuzzle::Record(TMove move) {
    Moves.Record(move);
    return move;
}

TMove TPuzzle::EnterDigit(int col, int row, int digit) {
    TMove move;
    if (!OnBoardIndex(col, row) || digit < 1 || digit > 9 || Fixed(col, row)) return move;
    Change(move, col, row, digit, 0);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const TMarks marks = Marks(c, r);
            if ((c != col || r != row) && Peers(c, r, col, row) && (marks & MarkBit(digit)))
                Change(move, c, r, Digit(c, r), static_cast<TMarks>(marks & ~MarkBit(digit)));
        }
    return Record(std::move(move));
}

TMove TPuzzle::ClearCell(int col, int row) {
    TMove move;
    if (!OnBoardIndex(col, row) || Fixed(col, row)) return move;
    // A digit goes first; the marks of an empty cell go when there is no digit. A cell
    // with a digit has no marks, so either way the cell ends empty.
    Change(move, col, row, 0, 0);
    return Record(std::move(move));
}

TMove TPuzzle::ToggleMark(int col, int row, int digit) {
    TMove move;
    if (!OnBoardIndex(col, row) || digit < 1 || digit > 9 || Fixed(col, row) || Digit(col, row) != 0)
        return move;
    Change(move, col, row, 0, static_cast<TMarks>(Marks(col, row) ^ MarkBit(digit)));
    return Record(std::move(move));
}

TMove TPuzzle::ClearMarks(int col, int row) {
    TMove move;
    if (!OnBoardIndex(col, row) || Fixed(col, row)) return move;
    Change(move, col, row, Digit(col, row), 0);
    return Record(std::move(move));
}

TMove TPuzzle::SetMarks(const TMarkGrid& marks) {
    TMove move;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (!Fixed(c, r) && Digit(c, r) == 0)
                Change(move, c, r, 0, static_cast<TMarks>(marks[At(c, r)] & kAllMarks));
    return Record(std::move(move));
}

void TPuzzle::Apply(const TMove& move, bool forward) {
    for (const TCellChange& ch : move.Changes) {
        const std::size_t i = At(ch.Col, ch.Row);
        DigitGrid[i] = static_cast<std::uint8_t>(forward ? ch.NewValue : ch.OldValue);
        MarkGrid[i] = forward ? ch.NewMarks : ch.OldMarks;
    }
}

const TMove* TPuzzle::Undo() {
    if (Moves.Done.empty()) return nullptr;
    Moves.Undone.push_back(std::move(Moves.Done.back()));
    Moves.Done.pop_back();
    Apply(Moves.Undone.back(), false);
    return &Moves.Undone.back();
}

const TMove* TPuzzle::Redo() {
    if (Moves.Undone.empty()) return nullptr;
    Moves.Done.push_back(std::move(Moves.Undone.back()));
    Moves.Undone.pop_back();
    Apply(Moves.Done.back(), true);
    return &Moves.Done.back();
}
