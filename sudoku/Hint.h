#pragma once
#include <array>
#include <string>

#include "sudoku/Grid.h"
#include "sudoku/Logic.h"
#include "sudoku/Puzzle.h"

// What a hint shows: the cells to light up and one sentence.
struct THint {
    enum Kind {
        Step,       // the next step of logic
        WrongDigit, // a digit on the board is not the solution's
        NoStep,     // nothing the solver knows leads on
        NoSolution, // the givens (or the board) allow no solution at all
        Ambiguous,  // the givens allow more than one solution
    };
    Kind What = NoStep;
    TStep Found;                // for Step
    int WrongCell = -1;         // for WrongDigit
    std::array<bool, 81> Lit{}; // index 9*c + r
    std::string Text;
};

// What earlier hints have ruled out, so that asking again moves on rather than
// repeating a step that only removed candidates. It belongs to one set of givens and
// starts afresh when they change.
struct THintMemory {
    TGrid Givens{};
    std::array<TMask, 81> RuledOut{};
};

// The hint for a board: `givens` holds the fixed digits, `digits` everything on the
// board. A wrong digit comes first; otherwise the easiest step of logic from the
// board, its removals kept in `memory`. The board itself is never touched.
THint MakeHint(const TGrid& givens, const TGrid& digits, THintMemory& memory);
// The hint for the puzzle's board and givens.
inline THint MakeHint(const TPuzzle& puzzle, THintMemory& memory) {
    return MakeHint(puzzle.Givens(), puzzle.Digits(), memory);
}

// "column 3", "row 5", "the top left box", "the centre box".
std::string UnitName(int unit);
