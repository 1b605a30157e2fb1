// The rules on a board's digits: repeats in each kind of unit, a full board, a solved one.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "sudoku/Puzzle.h"
#include "sudoku/Rules.h"

namespace {

// The grid starts with 81 zeros, and gtest builds a fresh fixture for each test, so no digit
// carries over from one test to the next.
class BoardTest : public ::testing::Test {
protected:
    // Hands back a reference into the grid, so callers can write or add in place. The column comes
    // first, and neither argument is range-checked.
    std::uint8_t& At(int c, int r) { return digits[static_cast<std::size_t>(TPuzzle::Index(c, r))]; }

    void Put(int c, int r, int v) { At(c, r) = static_cast<std::uint8_t>(v); }

    // Rows of the screen, '.' for an empty cell.
    void Fill(const std::vector<const char*>& rows) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                // The row picks the string and the column picks the character, the reverse of the
                // argument order of Put. Nine strings of nine characters are needed; '7' - '0'
                // gives 7.
                const char ch = rows[static_cast<std::size_t>(r)][c];
                Put(c, r, ch == '.' ? 0 : ch - '0');
            }
    }

    // Collects the marked cells as (column, row) pairs in a set, so a comparison does not depend
    // on the order in which cells are visited.
    std::set<std::pair<int, int>> Marked() const {
        const std::array<bool, 81> conflict = ConflictCells(digits);
        std::set<std::pair<int, int>> marked;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (conflict[static_cast<std::size_t>(TPuzzle::Index(c, r))]) marked.insert({c, r});
        return marked;
    }

    TGrid digits{};
};

// Rows within a band shift the digits by three, and the next band starts one further on (1, then
// 2, then 3), so no row, column or box repeats a digit.
const std::vector<const char*> kSolution = {
    "123456789", "456789123", "789123456", "234567891", "567891234",
    "891234567", "345678912", "678912345", "912345678",
};

}  // namespace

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
    // In "box only" the cells (3, 3) and (5, 5) share neither row nor column, just the centre box.
    // "Equal digits apart" uses three boxes on the diagonal, so nothing is marked.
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
        // Givens from the puzzle, player digits entered: the board holds both.
        TGrid givens{};
        for (const auto& p : tc.cells)
            if (p.fixed) givens[static_cast<std::size_t>(TPuzzle::Index(p.c, p.r))] = static_cast<std::uint8_t>(p.v);
        // Givens go in through the constructor and player digits through EnterDigit afterwards, so
        // the rules run on the merged grid that Digits() returns.
        TPuzzle puzzle(givens, TGrid{}, 0);
        for (const auto& p : tc.cells)
            if (!p.fixed) puzzle.EnterDigit(p.c, p.r, p.v);
        digits = puzzle.Digits();
        // The yes/no answer must agree with the marks: true exactly when the expected set has a
        // cell in it.
        EXPECT_EQ(AnyConflict(digits), !tc.marked.empty()) << tc.name;
        EXPECT_EQ(Marked(), tc.marked) << tc.name;
    }
}

TEST_F(BoardTest, ClearingTheSecondDigitClearsBothMarks) {
    Put(2, 2, 8);
    Put(2, 6, 8);
    Put(7, 7, 5);
    Put(7, 1, 5);
    ASSERT_TRUE(AnyConflict(digits));
    Put(2, 6, 0);
    EXPECT_TRUE(AnyConflict(digits));  // the other pair still conflicts
    EXPECT_EQ(Marked(), (std::set<std::pair<int, int>>{{7, 7}, {7, 1}}));
    Put(7, 1, 0);
    EXPECT_FALSE(AnyConflict(digits));
    EXPECT_TRUE(Marked().empty());
}

TEST_F(BoardTest, SolvedMeansEveryDigitOncePerUnit) {
    Fill(kSolution);
    EXPECT_TRUE(IsBoardFull(digits));
    EXPECT_TRUE(IsSolved(digits));
    EXPECT_FALSE(AnyConflict(digits));

    Put(4, 4, 0);
    EXPECT_FALSE(IsBoardFull(digits));
    EXPECT_FALSE(IsSolved(digits));
}

TEST_F(BoardTest, FullBoardWithARepeatIsNotSolvedEvenWhenEverySumIs45) {
    // +1/-1 on a rectangle whose top pair shares a box keeps all 27 sums at 45 but
    // repeats digits.
    Fill(kSolution);
    // The corner becomes 2 1 over 3 6. Row 1 then reads 3 6 6 7 8 9 1 2 3, repeating 3 and 6,
    // while its sum stays 45.
    At(0, 0) += 1;
    At(1, 0) -= 1;
    At(0, 1) -= 1;
    At(1, 1) += 1;
    auto sum = [&](auto cellOf) {
        int s = 0;
        for (int k = 0; k < 9; ++k) s += cellOf(k);
        return s;
    };
    for (int u = 0; u < 9; ++u) {
        ASSERT_EQ(sum([&](int k) { return At(u, k); }), 45);
        ASSERT_EQ(sum([&](int k) { return At(k, u); }), 45);
        // Here u numbers the box and k the cell inside it. For u = 5 and k = 7 this gives column 3
        // + 2 = 5 and row 6 + 1 = 7.
        ASSERT_EQ(sum([&](int k) { return At(u / 3 * 3 + k / 3, u % 3 * 3 + k % 3); }), 45);
    }
    EXPECT_TRUE(IsBoardFull(digits));
    EXPECT_FALSE(IsSolved(digits));
    EXPECT_TRUE(AnyConflict(digits));
}
