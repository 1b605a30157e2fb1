#include <gtest/gtest.h>

#include <cstddef>
#include <random>

#include "sudoku/Generator.h"
#include "sudoku/Rules.h"

namespace {

class GeneratorTest : public ::testing::Test {
protected:
    GeneratorTest() {
        images.Add("numbers2.image", 500, 50, 50, 50, "");
        BuildBoard(board, images);
    }

    TCell& At(int c, int r) { return *board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }

    ImageList images;
    TBoard board;
    TGrid solution{}, given{};
};

}  // namespace

TEST(RandomBelow9, StaysInRangeAndReachesEveryValue) {
    std::mt19937_64 rng(3);
    int seen[9] = {};
    for (int i = 0; i < 9000; ++i) {
        const int v = RandomBelow9(rng);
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

TEST_F(GeneratorTest, EachLevelRevealsItsCountOfASolution) {
    const Color4 themeFixed = Color4All(RGBA(1, 2, 3, 255));
    const Color4 themePlayer = Color4All(RGBA(4, 5, 6, 255));
    for (auto& column : board)
        for (auto& cell : column) cell->SetColors(themeFixed, themePlayer);

    struct Level {
        int level, fixed;
        const char* name;
    };
    for (const Level lv : {Level{1, 42, "easy"}, Level{2, 32, "medium"}, Level{3, 25, "hard"}}) {
        EXPECT_STREQ(DifficultyName(lv.level), lv.name);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            At(0, 0).Value = 9;  // a player's digit from an earlier game must go
            std::mt19937_64 rng(seed);
            GeneratePuzzle(lv.level, rng, solution, given, board);

            ASSERT_TRUE(IsGridValid(solution));
            int fixed = 0;
            for (int c = 0; c < 9; ++c)
                for (int r = 0; r < 9; ++r) {
                    const auto i = static_cast<std::size_t>(9 * c + r);
                    const TCell& cell = At(c, r);
                    ASSERT_TRUE(solution[i] >= 1 && solution[i] <= 9);
                    EXPECT_TRUE(given[i] == 0 || given[i] == solution[i]);
                    EXPECT_EQ(cell.Value, given[i]);
                    EXPECT_EQ(cell.Sprite.Pattern, cell.Value);
                    EXPECT_EQ(cell.Fixed, given[i] != 0);
                    EXPECT_EQ(cell.Sprite.Tint, cell.Fixed ? themeFixed : themePlayer);
                    fixed += cell.Fixed;
                }
            EXPECT_EQ(fixed, lv.fixed) << lv.name << " seed " << seed;
            EXPECT_FALSE(MarkConflicts(board)) << lv.name << " seed " << seed;
        }
    }
}

TEST_F(GeneratorTest, EqualSeedsGiveEqualPuzzles) {
    for (int level = 1; level <= 3; ++level) {
        TGrid solution2{}, given2{};
        std::mt19937_64 a(42), b(42), c(43);
        MakePuzzleGrids(level, a, solution, given);
        MakePuzzleGrids(level, b, solution2, given2);
        EXPECT_EQ(solution, solution2);
        EXPECT_EQ(given, given2);
        MakePuzzleGrids(level, c, solution2, given2);
        EXPECT_NE(given, given2);
    }
}

TEST(DifficultyName, UnknownLevelHasNoName) {
    EXPECT_STREQ(DifficultyName(0), "");
    EXPECT_STREQ(DifficultyName(4), "");
    EXPECT_EQ(RevealedCells(0), 42);
    EXPECT_EQ(RevealedCells(99), 25);
}
