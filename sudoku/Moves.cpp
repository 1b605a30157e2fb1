#include "sudoku/Moves.h"

#include <cstddef>
#include <utility>

namespace {

TCell& At(TBoard& board, int c, int r) {
    return *board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
}

bool OnBoardIndex(int c, int r) { return c >= 0 && c < 9 && r >= 0 && r < 9; }

// Sets a cell and notes the change when there is one.
void Change(TBoard& board, TMove& move, int c, int r, int value, TMarks marks) {
    TCell& cell = At(board, c, r);
    if (cell.Value == value && cell.Marks == marks) return;
    move.Changes.push_back({c, r, cell.Value, value, cell.Marks, marks});
    cell.Value = value;
    cell.Marks = marks;
    cell.ShowValue();
}

bool Peers(int c1, int r1, int c2, int r2) {
    return c1 == c2 || r1 == r2 || (c1 / 3 == c2 / 3 && r1 / 3 == r2 / 3);
}

}  // namespace

bool TMove::ChangesDigits() const {
    for (const TCellChange& ch : Changes)
        if (ch.OldValue != ch.NewValue) return true;
    return false;
}

TMove EnterDigit(TBoard& board, int col, int row, int digit) {
    TMove move;
    if (!OnBoardIndex(col, row) || digit < 1 || digit > 9 || At(board, col, row).Fixed) return move;
    Change(board, move, col, row, digit, 0);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const TCell& cell = At(board, c, r);
            if ((c != col || r != row) && Peers(c, r, col, row) && (cell.Marks & MarkBit(digit)))
                Change(board, move, c, r, cell.Value, static_cast<TMarks>(cell.Marks & ~MarkBit(digit)));
        }
    return move;
}

TMove ClearCell(TBoard& board, int col, int row) {
    TMove move;
    if (!OnBoardIndex(col, row) || At(board, col, row).Fixed) return move;
    const TCell& cell = At(board, col, row);
    if (cell.Value != 0)
        Change(board, move, col, row, 0, cell.Marks);
    else
        Change(board, move, col, row, 0, 0);
    return move;
}

TMove ToggleMark(TBoard& board, int col, int row, int digit) {
    TMove move;
    if (!OnBoardIndex(col, row) || digit < 1 || digit > 9) return move;
    const TCell& cell = At(board, col, row);
    if (cell.Fixed || cell.Value != 0) return move;
    Change(board, move, col, row, 0, static_cast<TMarks>(cell.Marks ^ MarkBit(digit)));
    return move;
}

TMove ClearMarks(TBoard& board, int col, int row) {
    TMove move;
    if (!OnBoardIndex(col, row) || At(board, col, row).Fixed) return move;
    Change(board, move, col, row, At(board, col, row).Value, 0);
    return move;
}

void ClearAllMarks(TBoard& board) {
    for (auto& column : board)
        for (auto& cell : column) cell->Marks = 0;
}

void ApplyMove(TBoard& board, const TMove& move, bool forward) {
    for (const TCellChange& ch : move.Changes) {
        TCell& cell = At(board, ch.Col, ch.Row);
        cell.Value = forward ? ch.NewValue : ch.OldValue;
        cell.Marks = forward ? ch.NewMarks : ch.OldMarks;
        cell.ShowValue();
    }
}

void TMoveHistory::Record(TMove move) {
    if (move.Empty()) return;
    Done.push_back(std::move(move));
    Undone.clear();
}

const TMove* TMoveHistory::Undo(TBoard& board) {
    if (Done.empty()) return nullptr;
    Undone.push_back(std::move(Done.back()));
    Done.pop_back();
    ApplyMove(board, Undone.back(), false);
    return &Undone.back();
}

const TMove* TMoveHistory::Redo(TBoard& board) {
    if (Undone.empty()) return nullptr;
    Done.push_back(std::move(Undone.back()));
    Undone.pop_back();
    ApplyMove(board, Done.back(), true);
    return &Done.back();
}

void TMoveHistory::Clear() {
    Done.clear();
    Undone.clear();
}
