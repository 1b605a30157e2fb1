// The player's moves as plain data: digits, clears and pencil marks on the board, the
// marks a digit removes from its row, column and box, and undo/redo to exact boards.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "sudoku/Moves.h"

namespace {

using Snapshot = std::vector<std::pair<int, TMarks>>;

TMarks Marks(std::initializer_list<int> digits) {
    TMarks m = 0;
    for (int d : digits) m = static_cast<TMarks>(m | MarkBit(d));
    return m;
}

class Moves : public ::testing::Test {
protected:
    Moves() {
        images.Add("numbers2.image", 500, 50, 50, 50, "");
        BuildBoard(board, images);
        // A given 5 at (0, 0).
        At(0, 0).Value = 5;
        At(0, 0).SetFixed(true);
        At(0, 0).ShowValue();
    }
    TCell& At(int c, int r) { return *board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]; }
    Snapshot Take() {
        Snapshot s;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) s.emplace_back(At(c, r).Value, At(c, r).Marks);
        return s;
    }

    ImageList images;
    TBoard board;
};

TEST_F(Moves, DigitDropsItsMarksFromRowColumnAndBoxInOneStep) {
    // Marks holding 4 in the same row, column and box as (4, 4), and one elsewhere.
    const std::pair<int, int> peers[] = {{0, 4}, {4, 8}, {3, 5}, {5, 3}};
    for (auto [c, r] : peers) At(c, r).Marks = Marks({4, 7});
    At(0, 0 + 1).Marks = Marks({4});  // column 0, row 1: no peer of (4, 4)
    At(4, 4).Marks = Marks({2, 4});
    const Snapshot before = Take();

    const TMove move = EnterDigit(board, 4, 4, 4);
    EXPECT_EQ(At(4, 4).Value, 4);
    EXPECT_EQ(At(4, 4).Marks, 0) << "a cell with a digit keeps no marks";
    EXPECT_EQ(At(4, 4).Sprite.Pattern, 4);
    for (auto [c, r] : peers) EXPECT_EQ(At(c, r).Marks, Marks({7})) << c << "," << r;
    EXPECT_EQ(At(0, 1).Marks, Marks({4}));
    EXPECT_EQ(move.Changes.size(), 5u);
    EXPECT_TRUE(move.ChangesDigits());

    TMoveHistory history;
    history.Record(move);
    const Snapshot after = Take();
    ASSERT_NE(history.Undo(board), nullptr);
    EXPECT_EQ(Take(), before) << "one undo brings the digit and every mark back";
    EXPECT_EQ(At(4, 4).Sprite.Pattern, 0);
    ASSERT_NE(history.Redo(board), nullptr);
    EXPECT_EQ(Take(), after);
}

// What each operation may change: player cells only, marks only in empty cells.
TEST_F(Moves, OperationsOnGivenFilledAndEmptyCells) {
    At(1, 1).Value = 3;  // a player digit
    At(2, 2).Marks = Marks({1, 9});
    struct Case {
        const char* Name;
        std::function<TMove()> Do;
        int Col, Row;
        int Value;
        TMarks CellMarks;
    };
    const Case cases[] = {
        {"digit on a given cell", [&] { return EnterDigit(board, 0, 0, 7); }, 0, 0, 5, 0},
        {"clear on a given cell", [&] { return ClearCell(board, 0, 0); }, 0, 0, 5, 0},
        {"mark on a given cell", [&] { return ToggleMark(board, 0, 0, 2); }, 0, 0, 5, 0},
        {"mark on a player digit", [&] { return ToggleMark(board, 1, 1, 2); }, 1, 1, 3, 0},
        {"digit 0 is no digit", [&] { return EnterDigit(board, 3, 3, 0); }, 3, 3, 0, 0},
        {"digit 10 is no digit", [&] { return EnterDigit(board, 3, 3, 10); }, 3, 3, 0, 0},
        {"mark 0 is no mark", [&] { return ToggleMark(board, 3, 3, 0); }, 3, 3, 0, 0},
        {"outside the board", [&] { return EnterDigit(board, 9, 0, 1); }, 8, 0, 0, 0},
        {"clear an empty cell", [&] { return ClearCell(board, 3, 3); }, 3, 3, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        const Snapshot before = Take();
        EXPECT_TRUE(k.Do().Empty());
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(At(k.Col, k.Row).Value, k.Value);
    }

    const Case changes[] = {
        {"clear a player digit", [&] { return ClearCell(board, 1, 1); }, 1, 1, 0, 0},
        {"clear empties marks when there is no digit", [&] { return ClearCell(board, 2, 2); }, 2, 2, 0, 0},
        {"mark on", [&] { return ToggleMark(board, 2, 2, 5); }, 2, 2, 0, Marks({5})},
        {"mark off", [&] { return ToggleMark(board, 2, 2, 5); }, 2, 2, 0, 0},
        {"marks cleared", [&] { ToggleMark(board, 2, 2, 8); return ClearMarks(board, 2, 2); }, 2, 2, 0, 0},
    };
    for (const Case& k : changes) {
        SCOPED_TRACE(k.Name);
        EXPECT_FALSE(k.Do().Empty());
        EXPECT_EQ(At(k.Col, k.Row).Value, k.Value);
        EXPECT_EQ(At(k.Col, k.Row).Marks, k.CellMarks);
    }
}

// A sequence of digits, clears and marks undone step by step to the start and redone
// to the end, each step giving back the exact board it followed.
TEST_F(Moves, UndoAndRedoWalkTheSequence) {
    const std::function<TMove()> steps[] = {
        [&] { return ToggleMark(board, 1, 0, 3); },
        [&] { return ToggleMark(board, 1, 0, 6); },
        [&] { return EnterDigit(board, 2, 0, 3); },  // takes the 3 off (1, 0)
        [&] { return EnterDigit(board, 2, 0, 9); },  // overwrites its own digit
        [&] { return ClearCell(board, 2, 0); },
        [&] { return ToggleMark(board, 8, 8, 1); },
        [&] { return ClearMarks(board, 1, 0); },
    };
    TMoveHistory history;
    std::vector<Snapshot> boards{Take()};
    for (const auto& step : steps) {
        history.Record(step());
        boards.push_back(Take());
    }
    EXPECT_EQ(history.Done.size(), std::size(steps));
    for (std::size_t i = boards.size() - 1; i > 0; --i) {
        ASSERT_NE(history.Undo(board), nullptr);
        EXPECT_EQ(Take(), boards[i - 1]) << "after undoing step " << i;
    }
    EXPECT_EQ(history.Undo(board), nullptr) << "nothing left to undo";
    for (std::size_t i = 1; i < boards.size(); ++i) {
        ASSERT_NE(history.Redo(board), nullptr);
        EXPECT_EQ(Take(), boards[i]) << "after redoing step " << i;
    }
    EXPECT_EQ(history.Redo(board), nullptr);

    // A new move after an undo forgets what was undone; an empty one is not recorded.
    history.Undo(board);
    history.Record(ToggleMark(board, 7, 7, 2));
    EXPECT_FALSE(history.CanRedo());
    history.Record(EnterDigit(board, 0, 0, 1));
    EXPECT_EQ(history.Done.size(), std::size(steps));
}

}  // namespace
