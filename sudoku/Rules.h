#pragma once
#include <cstddef>

#include "sudoku/Cell.h"
#include "sudoku/Grid.h"

// Reads the digit of cell 9*c + r from a board or from a grid, without copying either,
// so that the rules below serve the game's board and the engine's grids alike.
class DigitView {
public:
    DigitView(const TBoard& board) : Board(&board) {}  // NOLINT: a view converts implicitly
    DigitView(const TGrid& grid) : Grid(&grid) {}      // NOLINT

    int operator[](int i) const {
        if (Grid) return (*Grid)[static_cast<std::size_t>(i)];
        return (*Board)[static_cast<std::size_t>(i / 9)][static_cast<std::size_t>(i % 9)]->Value;
    }

private:
    const TBoard* Board = nullptr;
    const TGrid* Grid = nullptr;
};

// Sets Conflict on exactly the cells whose digit occurs again in their row, column or
// box, and clears it on all others. Returns whether any conflict exists.
bool MarkConflicts(TBoard& board);

// Entry 9*c + r is set for each cell whose digit occurs again in one of its units.
std::array<bool, 81> ConflictCells(DigitView digits);

// Every cell holds a digit.
bool IsBoardFull(DigitView digits);

// Every row, column and box holds each digit 1..9 exactly once.
bool IsSolved(DigitView digits);
