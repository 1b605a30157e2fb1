/*
 * Checks the puzzle generator with fixed random seeds, so the draws repeat from run to run. It
 * covers the small random draw, the seeding of a grid, the making of solved grids, the carving of
 * givens out of them and the finished puzzle object. The tests of MakePuzzleGrids, FallbackPuzzle
 * and CarvePuzzle hand their grids to one helper, ExpectSoundPuzzle, which holds them against the
 * cell counts, the solver and the grading for their level. PlainCount recounts some puzzles
 * without calling the engine, so a mistake shared by the engine's generator and solver would still
 * show.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <random>
#include <stop_token>
#include <string>

#include "sudoku/Generator.h"
#include "sudoku/Logic.h"
#include "sudoku/Rules.h"

namespace {

// googletest builds a new fixture object for each test, so a test starts with both grids empty.
class GeneratorTest : public ::testing::Test {
protected:
    TGrid solution{}, given{};
};

}  // namespace

// Each value is expected 1000 times with a standard deviation of about 30, so a floor of 800
// leaves ample room for chance and still catches a value that is drawn too rarely.
TEST(RandomBelow9, StaysInRangeAndReachesEveryValue) {
    std::mt19937_64 rng(3);
    int seen[9] = {};
    for (int i = 0; i < 9000; ++i) {
        const int v = RandomBelow9(rng);
        // This has to be fatal: a value outside 0 to 8 would index beyond seen on the next line.
        ASSERT_TRUE(v >= 0 && v <= 8) << v;
        ++seen[v];
    }
    for (int v = 0; v < 9; ++v) EXPECT_GT(seen[v], 800) << v;  // 1000 expected
}

TEST(SeedGrid, PlacesAtMost21DigitsWithoutARepeat) {
    std::mt19937_64 rng(11);
    for (int n = 0; n < 500; ++n) {
        TGrid g;
        g.fill(9);  // whatever was there before is cleared
        SeedGrid(rng, g);
        int placed = 0;
        for (auto v : g) {
            ASSERT_LE(v, 9);
            placed += v != 0;
        }
        EXPECT_LE(placed, 21);
        EXPECT_GT(placed, 0);
        EXPECT_TRUE(IsGridValid(g));
    }
}

TEST(GeneratePuzzle, EachLevelRevealsItsCountOfASolution) {
    // fewest and most are inclusive bounds on the number of givens; they are equal where a level
    // has one exact count.
    struct Level {
        int level, fewest, most;
        const char* name;
    };
    for (const Level lv : {Level{1, 42, 42, "easy"}, Level{2, 32, 32, "medium"}, Level{3, 25, 27, "hard"},
                           Level{4, 20, 28, "expert"}}) {
        EXPECT_STREQ(DifficultyName(lv.level), lv.name);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            std::mt19937_64 rng(seed);
            const TPuzzle puzzle = GeneratePuzzle(lv.level, rng);
            const TGrid& solution = puzzle.Solution();
            const TGrid& given = puzzle.Givens();

            ASSERT_TRUE(IsGridValid(solution));
            int fixed = 0;
            for (int c = 0; c < 9; ++c)
                for (int r = 0; r < 9; ++r) {
                    // Cells are stored column by column: column 3, row 7 is index 9 * 3 + 7 = 34.
                    const auto i = static_cast<std::size_t>(9 * c + r);
                    ASSERT_TRUE(solution[i] >= 1 && solution[i] <= 9);
                    EXPECT_TRUE(given[i] == 0 || given[i] == solution[i]);
                    EXPECT_EQ(puzzle.Digit(c, r), given[i]);
                    EXPECT_EQ(puzzle.Marks(c, r), 0);
                    fixed += puzzle.Fixed(c, r);
                }
            EXPECT_GE(fixed, lv.fewest) << lv.name << " seed " << seed;
            EXPECT_LE(fixed, lv.most) << lv.name << " seed " << seed;
            EXPECT_FALSE(AnyConflict(puzzle.Digits())) << lv.name << " seed " << seed;
            EXPECT_EQ(puzzle.DifficultyName(), lv.name);
            EXPECT_EQ(puzzle.Level(), lv.level);
            EXPECT_TRUE(puzzle.Time() == TElapsedTime{});
            EXPECT_FALSE(puzzle.History().CanUndo());
        }
    }
}

TEST_F(GeneratorTest, EqualSeedsGiveEqualPuzzles) {
    for (int level = 1; level <= 4; ++level) {
        TGrid solution2{}, given2{};
        std::mt19937_64 a(42), b(42), c(43);
        // From the second level on, the fixture's grids still hold the previous puzzle while
        // solution2 and given2 start empty, so equality also shows that old contents do not affect
        // the result.
        MakePuzzleGrids(level, a, solution, given);
        MakePuzzleGrids(level, b, solution2, given2);
        EXPECT_EQ(solution, solution2);
        EXPECT_EQ(given, given2);
        MakePuzzleGrids(level, c, solution2, given2);
        EXPECT_NE(given, given2);
    }
}

namespace {

// Plain search that shares nothing with the engine: every digit in every empty cell,
// first cell first, counting completions up to two.
int PlainCount(TGrid& g, int from = 0) {
    while (from < 81 && g[static_cast<std::size_t>(from)] != 0) ++from;
    // No empty cell is left from here on, and each digit was tested before it was placed, so this
    // is one completion. Repeats among the givens themselves are not looked for.
    if (from == 81) return 1;
    const int c = from / 9, r = from % 9;
    int found = 0;
    // The search ends once two are found. A nested call can add 2 to a found of 1, so read the
    // result as none, exactly one, or more than one.
    for (int v = 1; v <= 9 && found < 2; ++v) {
        bool fits = true;
        for (int k = 0; k < 9 && fits; ++k) {
            // One k walks the column, the row and the box together. For c = 4, r = 7 the box
            // starts at column 3, row 6, and k = 5 gives column 4, row 8, index 44.
            fits = g[static_cast<std::size_t>(9 * c + k)] != v && g[static_cast<std::size_t>(9 * k + r)] != v &&
                   g[static_cast<std::size_t>(9 * (c / 3 * 3 + k / 3) + r / 3 * 3 + k % 3)] != v;
        }
        if (!fits) continue;
        g[static_cast<std::size_t>(from)] = static_cast<std::uint8_t>(v);
        found += PlainCount(g, from + 1);
        // Emptying the cell again lets the next digit be tried and hands the grid back to the
        // caller as it came.
        g[static_cast<std::size_t>(from)] = 0;
    }
    return found;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kPuzzlesPerLevel = 40;
constexpr int kBiasGrids = 450;
#else
constexpr int kPuzzlesPerLevel = 200;
constexpr int kBiasGrids = 1800;
#endif

// The ASSERT lines leave only this helper, not the test that called it, so a caller that wants to
// stop must check HasFailure itself.
void ExpectSoundPuzzle(int level, const TGrid& solution, const TGrid& given, const std::string& what) {
    int givens = 0;
    for (std::size_t i = 0; i < 81; ++i) {
        ASSERT_TRUE(solution[i] >= 1 && solution[i] <= 9) << what;
        ASSERT_TRUE(given[i] == 0 || given[i] == solution[i]) << what;
        givens += given[i] != 0;
    }
    EXPECT_TRUE(IsGridValid(solution)) << what;
    EXPECT_GE(givens, FewestRevealedCells(level)) << what;
    EXPECT_LE(givens, RevealedCells(level)) << what;
    TGrid found{};
    // A limit of 2 is enough to tell a unique solution from several; found must then be the very
    // grid the puzzle was carved from.
    EXPECT_EQ(CountSolutions(given, 2, &found), 1) << what;
    EXPECT_EQ(found, solution) << what;
    const TGrade grade = GradePuzzle(given, HardestAllowed(level), true);
    EXPECT_TRUE(FitsLevel(level, grade)) << what << ": " << TechniqueName(grade.Hardest);
    // Singles alone solve Easy and only Easy.
    EXPECT_EQ(GradePuzzle(given, Technique::HiddenSingle).Solved, level == 1) << what;
}

}  // namespace

TEST(MakePuzzleGrids, OneSolutionTheLevelsCountAndTheLevelsLogic) {
    for (int level = 1; level <= 4; ++level) {
        // Each level has its own seed, 701 to 704, so its puzzles do not depend on how many
        // numbers another level drew.
        std::mt19937_64 rng(static_cast<std::uint64_t>(700 + level));
        for (int n = 0; n < kPuzzlesPerLevel; ++n) {
            TGrid solution{}, given{};
            MakePuzzleGrids(level, rng, solution, given);
            const std::string what = std::string(DifficultyName(level)) + " #" + std::to_string(n);
            ExpectSoundPuzzle(level, solution, given, what);
            // The plain search is slow, so only every twentieth puzzle gets it: 10 of 200, or 2 of
            // 40.
            if (n % 20 == 0) {
                TGrid copy = given;
                EXPECT_EQ(PlainCount(copy), 1) << what;
            }
            // Stops at the first bad puzzle instead of repeating similar failures for the rest.
            if (HasFailure()) return;
        }
    }
}

TEST(FallbackPuzzle, EveryRedrawIsSoundForItsLevel) {
    std::mt19937_64 rng(31);
    for (int level = 1; level <= 4; ++level) {
        TGrid first{};
        for (int n = 0; n < 10; ++n) {
            TGrid solution{}, given{};
            FallbackPuzzle(level, rng, solution, given);
            ExpectSoundPuzzle(level, solution, given, "fallback " + std::to_string(level));
            if (n == 0) first = given;
            else EXPECT_NE(given, first);  // redrawn, not the same board each time
        }
    }
}

TEST(CarvePuzzle, GivesUpRatherThanReturnAPuzzleThatDoesNotFit) {
    // A carve may fail on an unlucky grid; whatever it returns true for must fit.
    std::mt19937_64 rng(8);
    int fits = 0;
    for (int n = 0; n < 60; ++n) {
        // Levels 2, 3 and 4 take turns, 20 grids each.
        const int level = 2 + n % 3;
        TGrid solution{}, puzzle{};
        MakeSolvedGrid(rng, solution);
        if (!CarvePuzzle(level, rng, solution, puzzle)) continue;
        ++fits;
        ExpectSoundPuzzle(level, solution, puzzle, "carve " + std::to_string(n));
    }
    // Without this the test would pass even if every carve gave up.
    EXPECT_GT(fits, 0);
}

// A stop asked for ends a carve at the next cell it tries, at every level (one Expert
// grid can take long to carve, and the game's exit waits for it); a stop never asked
// for changes nothing the carve makes or draws.
TEST(CarvePuzzle, LooksForTheStopWhileCarving) {
    std::stop_source asked;
    asked.request_stop();
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        std::mt19937_64 rng(21);
        TGrid solution{};
        MakeSolvedGrid(rng, solution);
        // Three copies in the same state, so any difference between the carves below comes from
        // the stop token alone.
        std::mt19937_64 plain = rng, watched = rng, stopped = rng;
        TGrid a{}, b{}, c{};
        const bool made = CarvePuzzle(level, plain, solution, a);
        EXPECT_EQ(CarvePuzzle(level, watched, solution, b, std::stop_source{}.get_token()), made);
        EXPECT_EQ(b, a);
        // Equal next draws show that both carves took the same amount from their generators, even
        // when both gave up.
        EXPECT_EQ(watched(), plain());
        EXPECT_FALSE(CarvePuzzle(level, stopped, solution, c, asked.get_token()));
    }
}

TEST(DifficultyName, UnknownLevelHasNoName) {
    EXPECT_STREQ(DifficultyName(0), "");
    EXPECT_STREQ(DifficultyName(5), "");
    // Levels out of range are clamped: 0 gets the count of level 1, and 99 gets that of level 4.
    EXPECT_EQ(RevealedCells(0), 42);
    EXPECT_EQ(RevealedCells(99), RevealedCells(4));
    EXPECT_EQ(FewestRevealedCells(99), FewestRevealedCells(4));
}

// Every digit is as likely in every cell: the chi-square of the digit-by-cell counts
// (648 degrees of freedom) stays near 648. The plain search put a 9 in the first
// cell less than half as often as it should and scored about ten times that.
TEST(MakeSolvedGrid, DigitsSpreadEvenlyOverTheCells) {
    std::mt19937_64 rng(2024);
    // Indexed by cell, then by digit; slot 0 of each cell goes unread because digits start at 1.
    std::array<std::array<int, 10>, 81> count{};
    for (int n = 0; n < kBiasGrids; ++n) {
        TGrid g{};
        MakeSolvedGrid(rng, g);
        for (int i = 0; i < 81; ++i) ++count[static_cast<std::size_t>(i)][g[static_cast<std::size_t>(i)]];
    }
    const double expected = kBiasGrids / 9.0;
    double chi2 = 0;
    for (const auto& cell : count)
        for (int d = 1; d <= 9; ++d) chi2 += (cell[static_cast<std::size_t>(d)] - expected) * (cell[static_cast<std::size_t>(d)] - expected) / expected;
    // A chi-square with 648 degrees of freedom has a standard deviation of 36, the root of 2 *
    // 648, so 800 lies about four of them above the mean.
    EXPECT_LT(chi2, 800) << "chi-square over " << kBiasGrids << " grids";
}
