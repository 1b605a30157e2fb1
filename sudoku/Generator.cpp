#include "sudoku/Generator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr int kSeedingAttempts = 21;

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

void MakePuzzleGrids(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given) {
    do {
        given.fill(0);
        SeedGrid(rng, solution);
    } while (SolveGrid(solution) != 1);

    const int wanted = RevealedCells(level);
    for (int revealed = 0; revealed < wanted;) {
        const int c = RandomBelow9(rng);
        const int r = RandomBelow9(rng);
        const auto i = static_cast<std::size_t>(9 * c + r);
        if (given[i] != 0) continue;
        given[i] = solution[i];
        ++revealed;
    }
}

void GeneratePuzzle(int level, std::mt19937_64& rng, TGrid& solution, TGrid& given,
                    TBoard& board) {
    MakePuzzleGrids(level, rng, solution, given);
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            TCell& cell = *board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            cell.Value = given[static_cast<std::size_t>(9 * c + r)];
            cell.ShowValue();
            cell.SetFixed(cell.Value > 0);
        }
    }
}

const char* DifficultyName(int level) {
    switch (level) {
        case 1: return "easy";
        case 2: return "medium";
        case 3: return "hard";
        default: return "";
    }
}
