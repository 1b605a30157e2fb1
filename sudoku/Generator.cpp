#include "sudoku/Generator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "sudoku/Logic.h"
#include "sudoku/Units.h"

namespace {

constexpr int kSeedingAttempts = 21;
constexpr int kMaxRounds = 400;

// Whether v may go into the empty cell (c, r) of a valid grid without a repeat.
bool FitsCell(const TGrid& grid, int c, int r, std::uint8_t v) {
    for (int k = 0; k < 9; ++k) {
        if (grid[static_cast<std::size_t>(9 * c + k)] == v) return false;
        if (grid[static_cast<std::size_t>(9 * k + r)] == v) return false;
    }
    const int c0 = c / 3 * 3, r0 = r / 3 * 3;
    for (int dc = 0; dc < 3; ++dc) {
        for (int dr = 0; dr < 3; ++dr) {
            if (grid[static_cast<std::size_t>(9 * (c0 + dc) + r0 + dr)] == v) return false;
        }
    }
    return true;
}

}  // namespace

int RandomBelow9(std::mt19937_64& rng) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Largest multiple of 9 that fits: draws at or above it would favour low values.
    constexpr std::uint64_t kLimit = kMax - kMax % 9;
    static_assert(std::mt19937_64::min() == 0 && std::mt19937_64::max() == kMax);
    std::uint64_t x;
    do {
        x = rng();
    } while (x >= kLimit);
    return static_cast<int>(x % 9);
}

void SeedGrid(std::mt19937_64& rng, TGrid& grid) {
    grid.fill(0);
    for (int attempt = 0; attempt < kSeedingAttempts; ++attempt) {
        const int c = RandomBelow9(rng);
        const int r = RandomBelow9(rng);
        std::uint8_t& cell = grid[static_cast<std::size_t>(9 * c + r)];
        if (cell != 0) continue;
        const auto v = static_cast<std::uint8_t>(1 + RandomBelow9(rng));
        // Same outcome as writing v and testing the whole grid: the grid was valid.
        if (FitsCell(grid, c, r, v)) cell = v;
    }
}

int RevealedCells(int level) {
    switch (std::clamp(level, 1, 3)) {
        case 1: return 42;
        case 2: return 32;
        default: return 25;
    }
}

int RandomBelow(std::mt19937_64& rng, int n) {
    const auto span = static_cast<std::uint64_t>(n);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kMax - kMax % span;
    std::uint64_t x;
    do {
        x = rng();
    } while (x >= limit);
    return static_cast<int>(x % span);
}

Technique HardestAllowed(int level) {
    switch (std::clamp(level, 1, 3)) {
        case 1: return Technique::HiddenSingle;
        case 2: return Technique::HiddenTriple;
        default: return Technique::XYWing;
    }
}

bool FitsLevel(int level, const TGrade& grade) {
    if (!grade.Solved || grade.Hardest > HardestAllowed(level)) return false;
    // Medium and Hard must ask for more than singles, or they would play like Easy.
    return level <= 1 || grade.Hardest > Technique::HiddenSingle;
}

void MakeSolvedGrid(std::mt19937_64& rng, TGrid& solution) {
    do {
        SeedGrid(rng, solution);
    } while (SolveGrid(solution) != 1);
}

namespace {

bool SolvedBySingles(const TGrid& puzzle) {
    TCandidates s = TCandidates::FromGrid(puzzle);
    bool hidden = false;
    return FillSingles(s, hidden) && s.Solved();
}

// Digits the givens of each unit hold, kept up to date while cells are emptied.
struct UnitDigits {
    explicit UnitDigits(const TGrid& grid) {
        for (int i = 0; i < 81; ++i) {
            for (std::uint8_t u : kUnits.Of[static_cast<std::size_t>(i)]) {
                Mask[u] |= 1u << grid[static_cast<std::size_t>(i)];
            }
        }
    }

    unsigned Seen(int cell) const {
        const auto& u = kUnits.Of[static_cast<std::size_t>(cell)];
        return Mask[u[0]] | Mask[u[1]] | Mask[u[2]];
    }

    void Take(int cell, int digit) {
        for (std::uint8_t u : kUnits.Of[static_cast<std::size_t>(cell)]) Mask[u] &= ~(1u << digit);
    }

    void Put(int cell, int digit) {
        for (std::uint8_t u : kUnits.Of[static_cast<std::size_t>(cell)]) Mask[u] |= 1u << digit;
    }

    std::array<unsigned, 27> Mask{};
};

// The just emptied cell follows from the givens alone: they leave it one digit, or
// leave its digit one place in one of its units. Then the puzzle's solutions and the
// logic it needs are the same as before the cell was emptied.
bool FollowsAtOnce(const TGrid& puzzle, const UnitDigits& units, int cell, int digit) {
    const unsigned bit = 1u << digit;
    if ((units.Seen(cell) | bit | 1u) == 0x3FFu) return true;
    for (std::uint8_t u : kUnits.Of[static_cast<std::size_t>(cell)]) {
        bool alone = true;
        for (std::uint8_t other : kUnits.Cells[u]) {
            if (other != cell && puzzle[other] == 0 && !(units.Seen(other) & bit)) {
                alone = false;
                break;
            }
        }
        if (alone) return true;
    }
    return false;
}

}  // namespace

bool CarvePuzzle(int level, std::mt19937_64& rng, const TGrid& solution, TGrid& puzzle) {
    const int wanted = RevealedCells(level);
    const Technique allowed = HardestAllowed(level);
    std::array<std::uint8_t, 81> order;
    for (int i = 0; i < 81; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 80; i > 0; --i) {
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(RandomBelow(rng, i + 1))]);
    }
    // Every removal keeps the puzzle solvable by the level's logic, which also keeps
    // its solution unique: singles are tried first since they are cheap. Easy stops
    // at its count. The others go on until singles no longer suffice (once that is so,
    // removing more never makes singles suffice again) and then give back cells that
    // singles fill anyway, which changes neither the logic needed nor the solution.
    puzzle = solution;
    int left = 81;
    bool beyondSingles = false;
    UnitDigits units(puzzle);
    for (std::uint8_t cell : order) {
        if (left <= wanted && (level == 1 || beyondSingles)) break;
        const std::uint8_t v = puzzle[cell];
        puzzle[cell] = 0;
        units.Take(cell, v);
        if (FollowsAtOnce(puzzle, units, cell, v)) {
            --left;
            continue;
        }
        bool keep = !beyondSingles && SolvedBySingles(puzzle);
        if (!keep && level > 1) {
            // Most of these removals lose the uniqueness; a search says so quicker.
            keep = !HasOtherSolution(puzzle, cell, v) && GradePuzzle(puzzle, allowed).Solved;
            beyondSingles = beyondSingles || keep;
        }
        if (keep) {
            --left;
        } else {
            puzzle[cell] = v;
            units.Put(cell, v);
        }
    }
    if (left > wanted || (level > 1 && !beyondSingles)) return false;
    if (left < wanted) {
        TCandidates s = TCandidates::FromGrid(puzzle);
        bool hidden = false;
        FillSingles(s, hidden);
        std::array<std::uint8_t, 81> filled;
        int n = 0;
        for (int i = 0; i < 81; ++i) {
            if (puzzle[static_cast<std::size_t>(i)] == 0 && s.Digits[static_cast<std::size_t>(i)] != 0) {
                filled[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(i);
            }
        }
        if (n < wanted - left) return false;
        for (; left < wanted; ++left) {
            const int k = RandomBelow(rng, n);
            const std::uint8_t cell = filled[static_cast<std::size_t>(k)];
            puzzle[cell] = solution[cell];
            filled[static_cast<std::size_t>(k)] = filled[static_cast<std::size_t>(--n)];
        }
    }
    return FitsLevel(level, GradePuzzle(puzzle, allowed));
}

void MakePuzzleGrids(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given) {
    for (int round = 0; round < kMaxRounds; ++round) {
        MakeSolvedGrid(rng, solution);
        if (CarvePuzzle(level, rng, solution, given)) return;
    }
    FallbackPuzzle(level, rng, solution, given);
}

namespace {

struct StoredPuzzle {
    const char* Given;     // 81 characters, index 9*c + r, '.' for an empty cell
    const char* Solution;
};

// One per level, made by this generator and checked by the tests.
constexpr StoredPuzzle kStored[3] = {
    {"..81..26.3.9...5.41.5.9...78.2.643.5.36875...4.7312698.........29...7153.7.541.8.",
     "748153269369728514125496837812964375936875421457312698581239746294687153673541982"},
    {".7.1...5...92.......6..9.3.5.4.9.3.17...148.....367.4....97.....2...8.949.74..6.3",
     "278143956319256487456789132564892371732514869891367245643971528125638794987425613"},
    {"......9..8.319.4...1.4.....567.....29...17.5......2.....486........2..6...2..9..8",
     "456238971873195426219476583567943812928617354341582697794861235185324769632759148"},
};

}  // namespace

void FallbackPuzzle(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given) {
    const StoredPuzzle& stored = kStored[std::clamp(level, 1, 3) - 1];
    // New names for the digits, then where each column and row goes.
    std::array<std::uint8_t, 10> digit{};
    for (int d = 0; d <= 9; ++d) digit[static_cast<std::size_t>(d)] = static_cast<std::uint8_t>(d);
    for (int d = 9; d > 1; --d) {
        std::swap(digit[static_cast<std::size_t>(d)],
                  digit[static_cast<std::size_t>(1 + RandomBelow(rng, d))]);
    }
    auto lineOrder = [&rng] {
        std::array<int, 3> bands{0, 1, 2};
        std::array<int, 9> lines{};
        for (int k = 2; k > 0; --k) std::swap(bands[static_cast<std::size_t>(k)], bands[static_cast<std::size_t>(RandomBelow(rng, k + 1))]);
        for (int b = 0; b < 3; ++b) {
            std::array<int, 3> inner{0, 1, 2};
            for (int k = 2; k > 0; --k) std::swap(inner[static_cast<std::size_t>(k)], inner[static_cast<std::size_t>(RandomBelow(rng, k + 1))]);
            for (int k = 0; k < 3; ++k) {
                lines[static_cast<std::size_t>(3 * b + k)] = 3 * bands[static_cast<std::size_t>(b)] + inner[static_cast<std::size_t>(k)];
            }
        }
        return lines;
    };
    const std::array<int, 9> column = lineOrder();
    const std::array<int, 9> row = lineOrder();
    const bool mirror = RandomBelow(rng, 2) == 1;
    auto fromText = [](char ch) { return ch >= '1' && ch <= '9' ? ch - '0' : 0; };
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            int sc = column[static_cast<std::size_t>(c)], sr = row[static_cast<std::size_t>(r)];
            if (mirror) std::swap(sc, sr);
            const auto from = static_cast<std::size_t>(9 * sc + sr);
            const auto to = static_cast<std::size_t>(9 * c + r);
            given[to] = digit[static_cast<std::size_t>(fromText(stored.Given[from]))];
            solution[to] = digit[static_cast<std::size_t>(fromText(stored.Solution[from]))];
        }
    }
}

TPuzzle GeneratePuzzle(int level, std::mt19937_64& rng) {
    TGrid solution{}, given{};
    MakePuzzleGrids(level, rng, solution, given);
    return TPuzzle(given, solution, level);
}
