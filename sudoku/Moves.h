#pragma once
// The player's changes to the board as plain data: entering and clearing digits,
// toggling pencil marks, and the undo/redo history. No sound, no screen: the game
// plays the sounds and marks conflicts after a move that changed digits.
#include <vector>

#include "sudoku/Cell.h"

// What one cell held before and after a move.
struct TCellChange {
    int Col = 0, Row = 0;
    int OldValue = 0, NewValue = 0;
    TMarks OldMarks = 0, NewMarks = 0;

    bool operator==(const TCellChange&) const = default;
};

// One step of the player: every cell it changed. Empty when it changed nothing.
struct TMove {
    std::vector<TCellChange> Changes;

    bool Empty() const { return Changes.empty(); }
    bool ChangesDigits() const;
};

// Each operation changes player cells only (a fixed cell gives an empty move) and
// returns what it changed. Coordinates are (column, row), 0..8.

// Writes digit 1..9 into the cell, drops the cell's own marks, and removes the digit
// from the marks of every cell in its row, column and box.
TMove EnterDigit(TBoard& board, int col, int row, int digit);
// Empties the cell: its digit if it holds one, otherwise its marks.
TMove ClearCell(TBoard& board, int col, int row);
// Notes or un-notes digit 1..9 in an empty cell; a cell with a digit takes no marks.
TMove ToggleMark(TBoard& board, int col, int row, int digit);
TMove ClearMarks(TBoard& board, int col, int row);
// Sets every cell's marks to none (a new puzzle).
void ClearAllMarks(TBoard& board);

// Puts the cells of a move to their new (forward) or old state, pictures included.
void ApplyMove(TBoard& board, const TMove& move, bool forward);

// Moves done and undone. Recording a move forgets what was undone.
class TMoveHistory {
public:
    void Record(TMove move);
    // The move undone or redone; nullptr when there was none.
    const TMove* Undo(TBoard& board);
    const TMove* Redo(TBoard& board);
    void Clear();
    bool CanUndo() const { return !Done.empty(); }
    bool CanRedo() const { return !Undone.empty(); }

    std::vector<TMove> Done, Undone;
};
