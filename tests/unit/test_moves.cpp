// The player's moves on the puzzle: digits, clears and pencil marks, the marks a digit
// removes from its row, column and box, and undo/redo to exact boards.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "sudoku/Puzzle.h"

namespace {

using Snapshot = std::vector<std::pair<int, TMarks>>;

TMarks Marks(std::initializer_list<int> digits) {
    TMarks m = 0;
    for (int d : digits) m = static_cast<TMarks>(m | MarkBit(d));
    return m;
}

// A given 5 at (0, 0).
TGrid OneGiven() {
    TGrid givens{};
    givens[0] = 5;
    return givens;
}

class Moves : public ::testing::Test {
protected:
    Snapshot Take() const {
        Snapshot s;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) s.emplace_back(puzzle.Digit(c, r), puzzle.Marks(c, r));
        return s;
    }
    std::size_t Recorded() const { return puzzle.History().Done.size(); }

    TPuzzle puzzle{OneGiven(), TGrid{}, 0};
};

TEST_F(Moves, DigitDropsItsMarksFromRowColumnAndBoxInOneStep) {
    // Marks holding 4 in the same row, column and box as (4, 4), and one elsewhere.
    const std::pair<int, int> peers[] = {{0, 4}, {4, 8}, {3, 5}, {5, 3}};
    for (auto [c, r] : peers) puzzle.Place(c, r, 0, Marks({4, 7}));
    puzzle.Place(0, 0 + 1, 0, Marks({4}));  // column 0, row 1: no peer of (4, 4)
    puzzle.Place(4, 4, 0, Marks({2, 4}));
    const Snapshot before = Take();

    const TMove move = puzzle.EnterDigit(4, 4, 4);
    EXPECT_EQ(puzzle.Digit(4, 4), 4);
    EXPECT_EQ(puzzle.Marks(4, 4), 0) << "a cell with a digit keeps no marks";
    for (auto [c, r] : peers) EXPECT_EQ(puzzle.Marks(c, r), Marks({7})) << c << "," << r;
    EXPECT_EQ(puzzle.Marks(0, 1), Marks({4}));
    EXPECT_EQ(move.Changes.size(), 5u);
    EXPECT_TRUE(move.ChangesDigits());
    EXPECT_EQ(Recorded(), 1u);

    const Snapshot after = Take();
    ASSERT_NE(puzzle.Undo(), nullptr);
    EXPECT_EQ(Take(), before) << "one undo brings the digit and every mark back";
    ASSERT_NE(puzzle.Redo(), nullptr);
    EXPECT_EQ(Take(), after);
}

// What each operation may change: player cells only, marks only in empty cells.
TEST_F(Moves, OperationsOnGivenFilledAndEmptyCells) {
    puzzle.Place(1, 1, 3, 0);  // a player digit
    puzzle.Place(2, 2, 0, Marks({1, 9}));
    struct Case {
        const char* Name;
        std::function<TMove()> Do;
        int Col, Row;
        int Value;
        TMarks CellMarks;
    };
    const Case cases[] = {
        {"digit on a given cell", [&] { return puzzle.EnterDigit(0, 0, 7); }, 0, 0, 5, 0},
        {"clear on a given cell", [&] { return puzzle.ClearCell(0, 0); }, 0, 0, 5, 0},
        {"mark on a given cell", [&] { return puzzle.ToggleMark(0, 0, 2); }, 0, 0, 5, 0},
        {"mark on a player digit", [&] { return puzzle.ToggleMark(1, 1, 2); }, 1, 1, 3, 0},
        {"digit 0 is no digit", [&] { return puzzle.EnterDigit(3, 3, 0); }, 3, 3, 0, 0},
        {"digit 10 is no digit", [&] { return puzzle.EnterDigit(3, 3, 10); }, 3, 3, 0, 0},
        {"mark 0 is no mark", [&] { return puzzle.ToggleMark(3, 3, 0); }, 3, 3, 0, 0},
        {"outside the board", [&] { return puzzle.EnterDigit(9, 0, 1); }, 8, 0, 0, 0},
        {"clear an empty cell", [&] { return puzzle.ClearCell(3, 3); }, 3, 3, 0, 0},
        {"marks for a given and a player digit", [&] {
             TMarkGrid m = puzzle.AllMarks();
             m[TPuzzle::Index(0, 0)] = Marks({1});
             m[TPuzzle::Index(1, 1)] = Marks({2});
             return puzzle.SetMarks(m);
         }, 1, 1, 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        const Snapshot before = Take();
        const std::size_t recorded = Recorded();
        EXPECT_TRUE(k.Do().Empty());
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(Recorded(), recorded) << "an empty move is not recorded";
        EXPECT_EQ(puzzle.Digit(k.Col, k.Row), k.Value);
    }

    const Case changes[] = {
        {"clear a player digit", [&] { return puzzle.ClearCell(1, 1); }, 1, 1, 0, 0},
        {"clear empties marks when there is no digit", [&] { return puzzle.ClearCell(2, 2); }, 2, 2, 0, 0},
        {"mark on", [&] { return puzzle.ToggleMark(2, 2, 5); }, 2, 2, 0, Marks({5})},
        {"mark off", [&] { return puzzle.ToggleMark(2, 2, 5); }, 2, 2, 0, 0},
        {"marks cleared", [&] { puzzle.ToggleMark(2, 2, 8); return puzzle.ClearMarks(2, 2); }, 2, 2, 0, 0},
        {"marks of the board set", [&] {
             TMarkGrid m = puzzle.AllMarks();
             m[TPuzzle::Index(2, 2)] = Marks({4, 6});
             return puzzle.SetMarks(m);
         }, 2, 2, 0, Marks({4, 6})},
    };
    for (const Case& k : changes) {
        SCOPED_TRACE(k.Name);
        EXPECT_FALSE(k.Do().Empty());
        EXPECT_EQ(puzzle.Digit(k.Col, k.Row), k.Value);
        EXPECT_EQ(puzzle.Marks(k.Col, k.Row), k.CellMarks);
    }
}

// A sequence of digits, clears and marks undone step by step to the start and redone
// to the end, each step giving back the exact board it followed.
TEST_F(Moves, UndoAndRedoWalkTheSequence) {
    const std::function<TMove()> steps[] = {
        [&] { return puzzle.ToggleMark(1, 0, 3); },
        [&] { return puzzle.ToggleMark(1, 0, 6); },
        [&] { return puzzle.EnterDigit(2, 0, 3); },  // takes the 3 off (1, 0)
        [&] { return puzzle.EnterDigit(2, 0, 9); },  // overwrites its own digit
        [&] { return puzzle.ClearCell(2, 0); },
        [&] { return puzzle.ToggleMark(8, 8, 1); },
        [&] { return puzzle.ClearMarks(1, 0); },
        [&] {  // several cells in one move
            TMarkGrid m{};
            m[TPuzzle::Index(1, 0)] = Marks({6});
            m[TPuzzle::Index(8, 8)] = Marks({1, 2});
            m[TPuzzle::Index(4, 5)] = Marks({9});
            return puzzle.SetMarks(m);
        },
        [&] { return puzzle.FillCandidates(); },
        [&] { return puzzle.EnterDigitKeepingMarks(3, 1, 4); },
        [&] { return puzzle.EnterDigitKeepingMarks(3, 1, 7); },  // the 4 comes back to its peers
        [&] { return puzzle.ClearCellKeepingMarks(3, 1); },      // one cell changed twice in a move
        [&] { return puzzle.ClearAllMarks(); },
        [&] { return puzzle.EnterDigit(6, 6, 2); },
        [&] { return puzzle.StartOver(); },
    };
    std::vector<Snapshot> boards{Take()};
    for (const auto& step : steps) {
        step();
        boards.push_back(Take());
    }
    EXPECT_EQ(Recorded(), std::size(steps));
    for (std::size_t i = boards.size() - 1; i > 0; --i) {
        ASSERT_NE(puzzle.Undo(), nullptr);
        EXPECT_EQ(Take(), boards[i - 1]) << "after undoing step " << i;
    }
    EXPECT_EQ(puzzle.Undo(), nullptr) << "nothing left to undo";
    for (std::size_t i = 1; i < boards.size(); ++i) {
        ASSERT_NE(puzzle.Redo(), nullptr);
        EXPECT_EQ(Take(), boards[i]) << "after redoing step " << i;
    }
    EXPECT_EQ(puzzle.Redo(), nullptr);

    // A new move after an undo forgets what was undone; an empty one is not recorded.
    puzzle.Undo();
    puzzle.ToggleMark(7, 7, 2);
    EXPECT_FALSE(puzzle.History().CanRedo());
    puzzle.EnterDigit(0, 0, 1);
    EXPECT_EQ(Recorded(), std::size(steps));
}

// Candidates come from the digits on the board; kept marks follow digits both ways.
TEST_F(Moves, CandidatesFilledClearedAndKeptUpToDate) {
    puzzle.EnterDigit(1, 1, 3);  // with the given 5 at (0, 0): box 0 lacks 3 and 5
    ASSERT_EQ(puzzle.FillCandidates().Changes.size(), 79u) << "every empty player cell, one move";
    EXPECT_EQ(puzzle.Marks(2, 2), kAllMarks & ~Marks({3, 5}));
    EXPECT_EQ(puzzle.Marks(1, 8), kAllMarks & ~Marks({3}));
    EXPECT_EQ(puzzle.Marks(8, 8), kAllMarks);
    EXPECT_EQ(puzzle.Marks(0, 0), 0) << "a given keeps no marks";

    puzzle.ToggleMark(1, 7, 9);                      // ruled out by the player
    puzzle.ToggleMark(7, 1, 8);                      // ruled out by the player
    puzzle.ClearMarks(1, 6);                         // a cell the player left unmarked
    puzzle.EnterDigitKeepingMarks(1, 1, 9);          // 3 leaves (1, 1), 9 comes in
    EXPECT_TRUE(puzzle.Marks(1, 8) & MarkBit(3)) << "the 3 is a candidate of its column again";
    EXPECT_FALSE(puzzle.Marks(1, 8) & MarkBit(9));
    EXPECT_EQ(puzzle.Marks(1, 6), 0) << "an unmarked cell stays unmarked";
    EXPECT_FALSE(puzzle.Marks(7, 1) & MarkBit(8)) << "the player's own ruling stands";

    puzzle.ClearCellKeepingMarks(1, 1);
    EXPECT_EQ(puzzle.Marks(1, 1), kAllMarks & ~Marks({5})) << "the emptied cell gets its candidates";
    EXPECT_TRUE(puzzle.Marks(1, 7) & MarkBit(3));
    EXPECT_TRUE(puzzle.Marks(1, 8) & MarkBit(9)) << "the 9 comes back too";

    const std::size_t before = Recorded();
    puzzle.ClearAllMarks();
    for (TMarks m : puzzle.AllMarks()) EXPECT_EQ(m, 0);
    EXPECT_EQ(Recorded(), before + 1);
}

TEST_F(Moves, StartOverEmptiesPlayerCellsInOneMove) {
    puzzle.EnterDigit(4, 4, 7);
    puzzle.ToggleMark(2, 2, 1);
    const TMove move = puzzle.StartOver();
    EXPECT_EQ(move.Changes.size(), 2u);
    EXPECT_EQ(puzzle.Digit(4, 4), 0);
    EXPECT_EQ(puzzle.Marks(2, 2), 0);
    EXPECT_EQ(puzzle.Digit(0, 0), 5) << "givens stay";
    puzzle.Undo();
    EXPECT_EQ(puzzle.Digit(4, 4), 7);
    EXPECT_EQ(puzzle.Marks(2, 2), MarkBit(1));
}

}  // namespace
