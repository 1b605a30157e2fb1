#pragma once
#include "sudoku/Cell.h"

// Sets Conflict on exactly the cells whose digit occurs again in their row, column or
// box, and clears it on all others. Returns whether any conflict exists.
bool MarkConflicts(TBoard& board);

// Every cell holds a digit.
bool IsBoardFull(const TBoard& board);

// Every row, column and box holds each digit 1..9 exactly once.
bool IsSolved(const TBoard& board);
