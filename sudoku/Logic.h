#pragma once
#include <array>
#include <cstdint>

#include "sudoku/Grid.h"

// Candidate digits of a cell: bit d for digit d, 1..9.
using TMask = std::uint16_t;

// Techniques of the logical solver, easiest first: the solver always takes the first
// one that makes progress.
enum class Technique : std::uint8_t {
    NakedSingle,
    HiddenSingle,
    Pointing,      // in a box, a digit's places lie in one line: the rest of the line loses it
    Claiming,      // in a line, a digit's places lie in one box: the rest of the box loses it
    NakedPair,
    HiddenPair,
    NakedTriple,
    HiddenTriple,
    XWing,
    Swordfish,
    XYWing,
};
constexpr int kTechniqueCount = 11;

// "naked single", "hidden single", "pointing", ... for reports.
const char* TechniqueName(Technique t);

int BitCount(unsigned mask);

// One step of reasoning, as the hint shows it and the grader applies it.
struct TStep {
    struct Removal {
        std::uint8_t Cell;
        TMask Digits;
    };

    Technique Tech = Technique::NakedSingle;
    int Digit = 0;    // the digit placed or the digit the pattern is about; 0 for subsets
    TMask Digits = 0; // a subset's digits; for an XY-wing the pivot's two
    int Cell = -1;    // singles: the cell that takes Digit
    // The unit the pattern is read in (hidden single, subset, pointing's box, claiming's
    // line) and the unit it clears (pointing's line, claiming's box); -1 when none.
    int Unit = -1, Unit2 = -1;
    // Fish: the lines the digit is confined to, and the crossing lines that lose it.
    std::array<std::int8_t, 3> BaseLines{-1, -1, -1}, CoverLines{-1, -1, -1};
    // The cells that prove the step (for an XY-wing: pivot, then the two pincers).
    std::array<std::uint8_t, 9> Proof{};
    int ProofCount = 0;
    std::array<Removal, 81> Removed{};
    int RemovedCount = 0;

    bool Places() const { return Cell >= 0; }
};

// Digits placed and the candidates of every empty cell.
struct TCandidates {
    TGrid Digits{};
    std::array<TMask, 81> Mask{};

    // Candidates are the digits no peer holds. Bytes above 9 count as empty cells.
    static TCandidates FromGrid(const TGrid& grid);
    void Place(int cell, int digit);
    void Apply(const TStep& step);
    bool Solved() const;
};

// The first step the techniques up to `upTo` find, easiest technique first; false when
// none makes progress (the step is then left as it was).
bool FindStep(const TCandidates& state, TStep& step, Technique upTo = Technique::XYWing);

struct TGrade {
    bool Solved = false;           // the techniques up to the limit solve the puzzle
    Technique Hardest = Technique::NakedSingle;  // the hardest one the solver needed
};

// Solves a puzzle by logic alone with the techniques up to `upTo`, easiest first.
// A solved puzzle has exactly one solution.
TGrade GradePuzzle(const TGrid& puzzle, Technique upTo = Technique::XYWing);

// Naked and hidden singles until neither finds anything; false when a cell or a digit
// of a unit has no place left. Fills at once every single a scan finds.
bool FillSingles(TCandidates& state, bool& usedHidden);
