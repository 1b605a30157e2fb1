#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "sudoku/Cell.h"
#include "sudoku/Rules.h"

namespace {

constexpr Color4 kGrey = Color4All(RGBA(50, 50, 50, 255));
constexpr Color4 kWhite4 = Color4All(RGBA(255, 255, 255, 255));

class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        images.Add("numbers2.image", 500, 50, 50, 50, "");
        BuildBoard(board, images);
    }

    TCell& At(int c, int r) { return *board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }

    void Put(int c, int r, int v, bool fixed = false) {
        At(c, r).Value = v;
        At(c, r).ShowValue();
        At(c, r).SetFixed(fixed);
    }

    // Rows of the screen, '.' for an empty cell.
    void Fill(const std::vector<const char*>& rows) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const char ch = rows[static_cast<std::size_t>(r)][c];
                Put(c, r, ch == '.' ? 0 : ch - '0');
            }
    }

    std::set<std::pair<int, int>> Marked() {
        std::set<std::pair<int, int>> marked;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (At(c, r).Conflict) marked.insert({c, r});
        return marked;
    }

    ImageList images;
    TBoard board;
};

const std::vector<const char*> kSolution = {
    "123456789", "456789123", "789123456", "234567891", "567891234",
    "891234567", "345678912", "678912345", "912345678",
};

}  // namespace

TEST(ScreenToCell, CornersAndEdges) {
    struct Case {
        int x, y, col, row;
    };
    const Case cases[] = {
        {170, 75, 0, 0}, {219, 124, 0, 0}, {220, 75, 1, 0}, {619, 524, 8, 8}, {570, 475, 8, 8},
    };
    for (const auto& tc : cases) {
        int col = -1, row = -1;
        ScreenToCell(tc.x, tc.y, col, row);
        EXPECT_EQ(col, tc.col) << tc.x << "," << tc.y;
        EXPECT_EQ(row, tc.row) << tc.x << "," << tc.y;
        EXPECT_TRUE(OnBoard(tc.x, tc.y)) << tc.x << "," << tc.y;
    }
    for (auto [x, y] : {std::pair{169, 75}, {170, 74}, {620, 300}, {300, 525}, {-5, 9000}}) {
        EXPECT_FALSE(OnBoard(x, y)) << x << "," << y;
        int col = -1, row = -1;
        ScreenToCell(x, y, col, row);  // a stray point still names a cell of the board
        EXPECT_TRUE(col >= 0 && col <= 8 && row >= 0 && row <= 8) << x << "," << y;
    }
}

TEST_F(BoardTest, NewBoardIsEmptyAndPlaced) {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const TCell& cell = At(c, r);
            EXPECT_EQ(cell.X, 170 + 50 * c);
            EXPECT_EQ(cell.Y, 75 + 50 * r);
            EXPECT_EQ(cell.Sprite.X, cell.X);
            EXPECT_EQ(cell.Sprite.Y, cell.Y);
            EXPECT_EQ(cell.Value, 0);
            EXPECT_EQ(cell.Sprite.Pattern, 0);
            EXPECT_EQ(cell.Sprite.Tint, kWhite4);
            EXPECT_FALSE(cell.Fixed || cell.Conflict);
            EXPECT_EQ(cell.FixedColor, kGrey);
            EXPECT_EQ(cell.PlayerColor, kWhite4);
        }
}

TEST_F(BoardTest, TintFollowsFixedFlag) {
    const Color4 themeFixed = Color4All(RGBA(10, 20, 30, 255));
    const Color4 themePlayer = Color4All(RGBA(200, 100, 0, 255));
    TCell& given = At(2, 3);
    TCell& player = At(4, 4);
    given.SetFixed(true);
    EXPECT_EQ(given.Sprite.Tint, kGrey);

    given.SetColors(themeFixed, themePlayer);
    player.SetColors(themeFixed, themePlayer);
    EXPECT_EQ(given.Sprite.Tint, themeFixed);
    EXPECT_EQ(player.Sprite.Tint, themePlayer);

    // A filled cell made a player cell again takes the stored player colour.
    given.Value = 7;
    given.ShowValue();
    given.SetFixed(false);
    EXPECT_EQ(given.Sprite.Tint, themePlayer);
    EXPECT_EQ(given.Sprite.Pattern, 7);
}

TEST_F(BoardTest, PictureChangesOnlyWithShowValue) {
    TCell& cell = At(0, 0);
    cell.Value = 5;
    EXPECT_EQ(cell.Sprite.Pattern, 0);
    cell.ShowValue();
    EXPECT_EQ(cell.Sprite.Pattern, 5);
    for (int bad : {-1, 10, 1000}) {
        cell.Value = bad;
        cell.ShowValue();
        EXPECT_EQ(cell.Sprite.Pattern, 0) << bad;
    }
}

TEST_F(BoardTest, ConflictsInEachKindOfUnit) {
    struct Placed {
        int c, r, v;
        bool fixed;
    };
    struct Case {
        const char* name;
        std::vector<Placed> cells;
        std::set<std::pair<int, int>> marked;
    };
    const std::vector<Case> cases = {
        {"row", {{1, 4, 6, false}, {7, 4, 6, false}}, {{1, 4}, {7, 4}}},
        {"column", {{5, 0, 2, false}, {5, 8, 2, false}}, {{5, 0}, {5, 8}}},
        {"box only", {{3, 3, 9, false}, {5, 5, 9, false}}, {{3, 3}, {5, 5}}},
        {"fixed against player", {{0, 0, 4, true}, {8, 0, 4, false}}, {{0, 0}, {8, 0}}},
        {"three in a row", {{0, 2, 1, false}, {4, 2, 1, false}, {8, 2, 1, false}},
         {{0, 2}, {4, 2}, {8, 2}}},
        {"equal digits apart", {{0, 0, 3, false}, {4, 4, 3, false}, {8, 8, 3, false}}, {}},
        {"different digits together", {{0, 0, 1, false}, {1, 1, 2, false}, {0, 1, 3, true}},
         {}},
    };
    for (const auto& tc : cases) {
        BuildBoard(board, images);
        for (const auto& p : tc.cells) Put(p.c, p.r, p.v, p.fixed);
        EXPECT_EQ(MarkConflicts(board), !tc.marked.empty()) << tc.name;
        EXPECT_EQ(Marked(), tc.marked) << tc.name;
    }
}

TEST_F(BoardTest, ClearingTheSecondDigitClearsBothMarks) {
    Put(2, 2, 8);
    Put(2, 6, 8);
    Put(7, 7, 5);
    Put(7, 1, 5);
    ASSERT_TRUE(MarkConflicts(board));
    Put(2, 6, 0);
    EXPECT_TRUE(MarkConflicts(board));  // the other pair still conflicts
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{7, 7}, {7, 1}}));
    Put(7, 1, 0);
    EXPECT_FALSE(MarkConflicts(board));
    EXPECT_TRUE(Marked().empty());
}

TEST_F(BoardTest, SolvedMeansEveryDigitOncePerUnit) {
    Fill(kSolution);
    EXPECT_TRUE(IsBoardFull(board));
    EXPECT_TRUE(IsSolved(board));
    EXPECT_FALSE(MarkConflicts(board));

    Put(4, 4, 0);
    EXPECT_FALSE(IsBoardFull(board));
    EXPECT_FALSE(IsSolved(board));
}

TEST_F(BoardTest, FullBoardWithARepeatIsNotSolvedEvenWhenEverySumIs45) {
    // +1/-1 on a rectangle whose top pair shares a box keeps all 27 sums at 45 but
    // repeats digits.
    Fill(kSolution);
    At(0, 0).Value += 1;
    At(1, 0).Value -= 1;
    At(0, 1).Value -= 1;
    At(1, 1).Value += 1;
    auto sum = [&](auto cellOf) {
        int s = 0;
        for (int k = 0; k < 9; ++k) s += cellOf(k).Value;
        return s;
    };
    for (int u = 0; u < 9; ++u) {
        ASSERT_EQ(sum([&](int k) -> TCell& { return At(u, k); }), 45);
        ASSERT_EQ(sum([&](int k) -> TCell& { return At(k, u); }), 45);
        ASSERT_EQ(sum([&](int k) -> TCell& { return At(u / 3 * 3 + k / 3, u % 3 * 3 + k % 3); }),
                  45);
    }
    EXPECT_TRUE(IsBoardFull(board));
    EXPECT_FALSE(IsSolved(board));
    EXPECT_TRUE(MarkConflicts(board));
}
