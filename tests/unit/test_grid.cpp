/*
 * Tests the grid functions: the validity check, the choice of the next cell, the solver and the
 * solution counters. The namespace ref holds a slow second solver that follows the same rules step
 * by step, including what it leaves behind when it fails. Tables of small hand-made grids run
 * through both versions, and then thousands of randomly seeded grids must give the same result and
 * the same final cells. The counters have no such twin and are checked against known counts.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "sudoku/Generator.h"
#include "sudoku/Grid.h"

namespace {

// Reference solver, written the slow and plain way, to check the fast one against.
namespace ref {

// The 27 units as cell indexes: columns, rows, then boxes.
const std::array<std::array<int, 9>, 27> kUnitCells = [] {
    // Entries 0 to 8 are columns, 9 to 17 rows and 18 to 26 boxes. A cell index is 9 * column +
    // row.
    std::array<std::array<int, 9>, 27> units{};
    for (int u = 0; u < 9; ++u) {
        for (int k = 0; k < 9; ++k) {
            units[static_cast<std::size_t>(u)][static_cast<std::size_t>(k)] = 9 * u + k;
            units[static_cast<std::size_t>(9 + u)][static_cast<std::size_t>(k)] = u + 9 * k;
            // Boxes are numbered downwards first: u = 5 covers columns 3 to 5 and rows 6 to 8, so
            // its first cell is 9 * 3 + 6 = 33.
            units[static_cast<std::size_t>(18 + u)][static_cast<std::size_t>(k)] =
                9 * (u / 3 * 3 + k / 3) + u % 3 * 3 + k % 3;
        }
    }
    return units;
}();

// Empty cells never clash, and any other byte counts, even one above 9.
bool Valid(const TGrid& g) {
    for (const auto& unit : kUnitCells) {
        // A set of the 256 byte values, as four words so the literal test stays quick.
        std::uint64_t seen[4] = {0, 0, 0, 0};
        for (int i : unit) {
            const std::uint8_t v = g[static_cast<std::size_t>(i)];
            if (v == 0) continue;
            // The top two bits of v pick the word and the low six the bit: 200 goes to word 3, bit
            // 8, while 8 goes to word 0, bit 8, so the two are not confused.
            const std::uint64_t bit = std::uint64_t{1} << (v & 63);
            if (seen[v >> 6] & bit) return false;
            seen[v >> 6] |= bit;
        }
    }
    return true;
}

// Candidates of an empty cell the described way: write each digit and test the whole grid.
int CountCandidates(TGrid& g, int i) {
    // Cell i must be empty on entry, since it is left at 0. As the whole grid is tested, a repeat
    // anywhere in it gives every cell a count of 0.
    int count = 0;
    auto& slot = g[static_cast<std::size_t>(i)];
    for (int v = 1; v <= 9; ++v) {
        slot = static_cast<std::uint8_t>(v);
        if (Valid(g)) ++count;
    }
    slot = 0;
    return count;
}

// Returns 1 with cell set, 0 when no cell is empty, or -1 when there are empty cells but none has
// a candidate. cell is written only in the first case.
int Find(TGrid& g, int& cell) {
    // One more than the highest possible count, so the first cell with a candidate always replaces
    // it.
    int best = 10;
    bool sawEmpty = false;
    for (int i = 0; i < 81; ++i) {
        if (g[static_cast<std::size_t>(i)] != 0) continue;
        sawEmpty = true;
        const int count = CountCandidates(g, i);
        // The strict comparison keeps the lowest index on a tie. A cell with no candidate is
        // skipped rather than reported, so a dead end shows only once all the empty cells are
        // dead.
        if (count != 0 && count < best) {
            best = count;
            cell = i;
        }
    }
    if (sawEmpty && best < 10) return 1;
    return sawEmpty ? -1 : 0;
}

// Returns 1 when the grid is full, -1 when Find gives up before anything is written, and 0 when no
// digit in the chosen cell led to a full grid. After a 0 the grid may hold leftovers, and
// SolveGrid is expected to leave the same ones.
int Solve(TGrid& g) {
    int cell = 0;
    const int found = Find(g, cell);
    // A full grid is accepted without a validity test, so a result of 1 does not prove that a grid
    // which came in full has no repeats.
    if (found == 0) return 1;
    if (found == -1) return -1;
    const TGrid saved = g;
    for (int v = 1; v <= 9; ++v) {
        g[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(v);
        if (!Valid(g)) continue;  // the failed digit stays until the next one
        // After a 0 the digits placed deeper down stay, and the next digit here is tested against
        // them. Clearing them would change both results and final cells.
        const int result = Solve(g);
        if (result == 1) return 1;
        if (result == -1) g = saved;  // a result of 0 is not undone
    }
    return 0;
}

}  // namespace ref

// Grids written as nine rows of the screen, '.' for an empty cell.
TGrid FromRows(const std::vector<std::string>& rows) {
    TGrid g{};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // The text is read row by row but stored by column: the 9 at row 7, column 3 of
            // kSolution lands at index 9 * 3 + 7 = 34.
            g[static_cast<std::size_t>(9 * c + r)] =
                ch == '.' ? 0 : static_cast<std::uint8_t>(ch - '0');
        }
    }
    return g;
}

// Column first, then row: {4, 8, 7} puts a 7 at index 44. v is an int so that a case can also
// place bytes that are not digits.
struct Placement {
    int c, r, v;
};
TGrid With(std::initializer_list<Placement> placements) {
    TGrid g{};
    for (const auto& p : placements) g[static_cast<std::size_t>(9 * p.c + p.r)] =
        static_cast<std::uint8_t>(p.v);
    return g;
}

const std::vector<std::string> kSolution = {
    "123456789", "456789123", "789123456", "234567891", "567891234",
    "891234567", "345678912", "678912345", "912345678",
};

// Valid, six empty cells, none of which has a candidate.
const std::vector<std::string> kDeadEnd = {
    "2798654.1", ".63714825", "4182.9637", "637921584", "841573296",
    "952648173", "324197.58", ".95436712", "186.52349",
};

// The gaps, indexes 34 and 56, share no column, row or box, so each has exactly one candidate, a 9
// and a 4. The tie goes to 34.
TGrid SolutionWithTwoGaps() {
    TGrid g = FromRows(kSolution);
    g[9 * 3 + 7] = 0;
    g[9 * 6 + 2] = 0;
    return g;
}

bool IsFull(const TGrid& g) {
    for (auto v : g)
        if (v == 0) return false;
    return true;
}

}  // namespace

TEST(IsGridValid, FindsRepeatsInEachKindOfUnit) {
    struct Case {
        const char* name;
        TGrid grid;
        bool valid;
    };
    // Each pair of repeats shares just one kind of unit: the two 5s at (6, 6) and (8, 8) meet only
    // in their box. A validity check that skipped one kind of unit would therefore fail here.
    const Case cases[] = {
        {"empty", TGrid{}, true},
        {"solution", FromRows(kSolution), true},
        {"column", With({{4, 0, 7}, {4, 8, 7}}), false},
        {"row", With({{0, 6, 3}, {8, 6, 3}}), false},
        {"box", With({{6, 6, 5}, {8, 8, 5}}), false},
        {"different units", With({{0, 0, 5}, {4, 4, 5}, {8, 8, 5}, {1, 3, 5}}), true},
        {"other bytes repeat too", With({{2, 0, 200}, {2, 5, 200}}), false},
        {"other bytes are not digits", With({{2, 0, 200}, {2, 5, 8}, {2, 7, 9}}), true},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(IsGridValid(tc.grid), tc.valid) << tc.name;
        // The reference is held to the same table, so later comparisons do not rest on an untested
        // solver.
        EXPECT_EQ(ref::Valid(tc.grid), tc.valid) << tc.name;
    }
}

TEST(FindMostConstrainedCell, ChoosesLikeTheDescribedScan) {
    struct Case {
        const char* name;
        TGrid grid;
        int result, col, row;
    };
    // A col and row of -1 are fillers, as positions are compared only for a result of 1. In the
    // dead cell case (1, 3) wins with the five candidates 1, 2, 6, 7 and 8: its box holds 3, 4 and
    // 5, and its column the 9.
    const Case cases[] = {
        {"empty grid: first cell", TGrid{}, 1, 0, 0},
        // Cells 5 and 40 both have five candidates, every other cell more.
        {"tie goes to the lower index",
         With({{0, 0, 9}, {0, 8, 5}, {2, 4, 1}, {3, 4, 9}, {3, 5, 2}, {4, 2, 5}}), 1, 0, 5},
        // (0, 0) sees every digit and is passed over.
        {"dead cell passed over",
         With({{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 4}, {0, 5, 5}, {0, 6, 6}, {0, 7, 7},
               {0, 8, 8}, {1, 0, 9}}),
         1, 1, 3},
        {"two gaps in a solution", SolutionWithTwoGaps(), 1, 3, 7},
        {"all empty cells dead", FromRows(kDeadEnd), -1, -1, -1},
        {"invalid grid", With({{0, 0, 1}, {0, 1, 1}}), -1, -1, -1},
        {"full grid", FromRows(kSolution), 0, -1, -1},
    };
    for (const auto& tc : cases) {
        int col = -1, row = -1;
        const TGrid before = tc.grid;
        EXPECT_EQ(FindMostConstrainedCell(tc.grid, col, row), tc.result) << tc.name;
        if (tc.result == 1) {
            EXPECT_EQ(col, tc.col) << tc.name;
            EXPECT_EQ(row, tc.row) << tc.name;
        }
        // ref::Find writes trial digits into its grid, so it needs a copy of its own.
        TGrid copy = tc.grid;
        int cell = -1;
        EXPECT_EQ(ref::Find(copy, cell), tc.result) << tc.name;
        if (tc.result == 1) {
            EXPECT_EQ(cell, 9 * tc.col + tc.row) << tc.name;
        }
        EXPECT_EQ(tc.grid, before) << tc.name;
    }
}

TEST(SolveGrid, ResultsAndWhatIsLeftInTheGrid) {
    TGrid repeatFull = FromRows(kSolution);
    // Cells 0 and 1 are both in column 0, so the grid stays full but now has two 4s there.
    repeatFull[0] = repeatFull[1];
    struct Case {
        const char* name;
        TGrid grid;
        int result;
        bool unchanged;
    };
    const Case cases[] = {
        {"full grid accepted as it is", FromRows(kSolution), 1, true},
        {"full grid is not tested", repeatFull, 1, true},
        {"no candidate anywhere", FromRows(kDeadEnd), -1, true},
        {"invalid with gaps", With({{0, 0, 1}, {0, 1, 1}}), -1, true},
        {"empty grid", TGrid{}, 1, false},
        {"two gaps", SolutionWithTwoGaps(), 1, false},
    };
    for (const auto& tc : cases) {
        TGrid fast = tc.grid, slow = tc.grid;
        EXPECT_EQ(SolveGrid(fast), tc.result) << tc.name;
        EXPECT_EQ(ref::Solve(slow), tc.result) << tc.name;
        // The cells must match for failed results too, not just the return values.
        EXPECT_EQ(fast, slow) << tc.name;
        if (tc.unchanged) {
            EXPECT_EQ(fast, tc.grid) << tc.name;
        }
    }
    TGrid empty{};
    ASSERT_EQ(SolveGrid(empty), 1);
    // In an empty grid all cells tie at nine candidates, so cell 0 is filled first, and 1 is the
    // first digit tried.
    EXPECT_EQ(empty[0], 1);
    EXPECT_TRUE(IsGridValid(empty));
    EXPECT_TRUE(IsFull(empty));
}

namespace {

// Solves `count` grids of the generator's seeding step both ways and returns how many
// gave each result (index result + 1).
std::array<int, 3> CompareOnSeededGrids(std::uint64_t seed, int count) {
    std::mt19937_64 rng(seed);
    std::array<int, 3> results{};
    for (int n = 0; n < count; ++n) {
        // Left uninitialised on purpose of the call below, which clears whatever the grid held.
        TGrid seeded;
        SeedGrid(rng, seeded);
        TGrid fast = seeded, slow = seeded;
        const int fastResult = SolveGrid(fast);
        const int slowResult = ref::Solve(slow);
        EXPECT_EQ(fastResult, slowResult) << "grid " << n;
        EXPECT_EQ(fast, slow) << "grid " << n;
        // EXPECT does not stop the loop, so this does. The counts returned then cover only the
        // grids before the mismatch.
        if (fastResult != slowResult || fast != slow) break;
        if (fastResult == 1) {
            EXPECT_TRUE(IsFull(fast) && IsGridValid(fast)) << "grid " << n;
            for (std::size_t i = 0; i < 81; ++i) {
                if (seeded[i] != 0) {
                    EXPECT_EQ(fast[i], seeded[i]) << "grid " << n;
                }
            }
        }
        // Shifts the results -1, 0 and 1 to the indexes 0, 1 and 2.
        ++results[static_cast<std::size_t>(fastResult + 1)];
    }
    return results;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLiteralGrids = 2000;  // the sanitizers make the literal search slow
#else
constexpr int kLiteralGrids = 10000;
#endif

TEST(SolveGridDifferential, MatchesLiteralReferenceOnTenThousandGrids) {
    // results[1] counts the zeros and results[2] the solved grids. Each must exceed a tenth of the
    // run, 1000 of 10000, or the comparison would hardly have tested that path.
    const auto results = CompareOnSeededGrids(20240611, kLiteralGrids);
    // Both the give-up path (nothing undone) and the solved path were exercised.
    EXPECT_GT(results[1], kLiteralGrids / 10);
    EXPECT_GT(results[2], kLiteralGrids / 10);
}


TEST(CountSolutions, StopsAtTheLimitAndFindsTheOtherSolution) {
    // Every 1 and 2 emptied: swapping them gives the second solution.
    TGrid swap = FromRows(kSolution);
    for (auto& v : swap) {
        if (v == 1 || v == 2) v = 0;
    }
    struct Case {
        const char* name;
        TGrid grid;
        int limit, count;
    };
    const Case cases[] = {
        {"full grid", FromRows(kSolution), 2, 1},
        {"two gaps, one way to fill", SolutionWithTwoGaps(), 2, 1},
        {"1s and 2s that swap", swap, 2, 2},
        {"limit one", swap, 1, 1},
        {"empty grid stops at the limit", TGrid{}, 3, 3},
        {"repeat", With({{0, 0, 1}, {0, 1, 1}}), 2, 0},
        {"dead cells", FromRows(kDeadEnd), 2, 0},
        {"byte above 9", With({{0, 0, 10}}), 2, 0},
    };
    for (const auto& tc : cases) {
        const TGrid before = tc.grid;
        EXPECT_EQ(CountSolutions(tc.grid, tc.limit), tc.count) << tc.name;
        EXPECT_EQ(tc.grid, before) << tc.name;
        // With room enough the bounded count agrees; with almost none it gives up,
        // unless the grid is settled before any search.
        EXPECT_EQ(CountSolutionsWithin(tc.grid, 1000000, tc.limit), tc.count) << tc.name;
        // A budget this small may end in -1, but it must never produce a wrong count.
        const int cut = CountSolutionsWithin(tc.grid, 2, tc.limit);
        EXPECT_TRUE(cut == -1 || cut == tc.count) << tc.name;
    }
    EXPECT_EQ(CountSolutionsWithin(TGrid{}, 5), -1);
    TGrid first{};
    ASSERT_EQ(CountSolutions(SolutionWithTwoGaps(), 2, &first), 1);
    EXPECT_EQ(first, FromRows(kSolution));

    // Emptying one cell of a full grid keeps it unique; the swap pair does not.
    EXPECT_FALSE(HasOtherSolution(FromRows(kSolution), 40, FromRows(kSolution)[40]));
    // Putting the single 1 of cell 0 back settles every other 1 and 2, so the count drops from two
    // to one. Without that digit the swapped solution is possible again, which is what
    // HasOtherSolution has to report.
    TGrid oneBack = swap;
    oneBack[0] = FromRows(kSolution)[0];
    EXPECT_EQ(CountSolutions(oneBack), 1);
    EXPECT_TRUE(HasOtherSolution(oneBack, 0, oneBack[0]));
}
