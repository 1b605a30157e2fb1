// Number entry through the pad: conflict marks, the sounds and their order, "Wrong!"
// on a full wrong board, and a win played from the generator's solution.
#include "app/Layout.h"
#include "test_game_fixture.h"

namespace {
constexpr int kClick = TGame::SoundClick, kApplause = TGame::SoundApplause, kWrong = TGame::SoundWrong;
using Sounds = std::vector<int>;
}  // namespace

class GameEntry : public GameFixture {
protected:
    // Opens the pad on a cell and clicks one of its buttons; the sounds of the entry.
    Sounds Enter(int c, int r, int n) {
        Played().clear();
        ClickCell(c, r);
        EXPECT_TRUE(G->ScreenState().Pad) << "pad on " << c << "," << r;
        ClickOn(*G->NumberButtons[n]);
        EXPECT_FALSE(G->ScreenState().Pad);
        return Played();
    }
};

TEST_F(GameEntry, ConflictMarksAndSoundOrder) {
    StartEasy();
    int c, r, v, fc;
    ASSERT_TRUE(FindRowRepeat(c, r, v, fc));
    // Another empty cell that shares no row, column or box with (c, r).
    int c2 = -1, r2 = -1;
    for (int cc = 1; cc < 8 && c2 < 0; ++cc)
        for (int rr = 1; rr < 8 && c2 < 0; ++rr)
            if (cc != c && rr != r && (cc / 3 != c / 3 || rr / 3 != r / 3) && !G->Puzzle.Fixed(cc, rr) &&
                G->Puzzle.Digit(cc, rr) == 0)
                c2 = cc, r2 = rr;
    ASSERT_GE(c2, 0);

    // A digit repeating a given one marks both cells: the click, then the error.
    EXPECT_EQ(Enter(c, r, v), (Sounds{kClick, kWrong}));
    const auto conflict = ConflictCells(G->Puzzle.Digits());
    EXPECT_TRUE(conflict[TPuzzle::Index(c, r)]);
    EXPECT_TRUE(conflict[TPuzzle::Index(fc, r)]);
    EXPECT_GE(ConflictCount(), 2);  // the digit may repeat in the column or box too
    EXPECT_EQ(G->Puzzle.Digit(c, r), v);

    // The error sound reports the whole board: a blank entry elsewhere plays it again.
    EXPECT_EQ(Enter(c2, r2, 0), (Sounds{kClick, kWrong}));

    // Removing the repeat clears both marks and the error sound.
    EXPECT_EQ(Enter(c, r, 0), (Sounds{kClick}));
    EXPECT_EQ(ConflictCount(), 0);
    EXPECT_EQ(G->Puzzle.Digit(c, r), 0);

    // A right press clears a player cell without a click of its own.
    Enter(c, r, v);
    Played().clear();
    RightClick(Layout::Cell(c, r).CentreX(), Layout::Cell(c, r).CentreY());
    EXPECT_EQ(G->Puzzle.Digit(c, r), 0);
    EXPECT_EQ(ConflictCount(), 0);
    EXPECT_EQ(Played(), Sounds{});
}

TEST_F(GameEntry, BlankOnAnEmptyCellOnlyClicks) {
    StartEasy();
    int c, r;
    ASSERT_TRUE(FindInnerEmptyCell(c, r));
    EXPECT_EQ(Enter(c, r, 0), (Sounds{kClick}));
    EXPECT_EQ(G->Puzzle.Digit(c, r), 0);
    EXPECT_FALSE(G->FullBoardWrong);
}

TEST_F(GameEntry, FullWrongBoardThenWin) {
    StartEasy();
    int lc, lr;
    ASSERT_TRUE(FindInnerEmptyCell(lc, lr));
    // Every other empty cell gets its solution digit.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (!G->Puzzle.Fixed(c, r) && !(c == lc && r == lr)) {
                SelectCell(c, r);
                G->SetNumber(Solution(c, r));
            }
    EXPECT_FALSE(G->FullBoardWrong);
    EXPECT_EQ(ConflictCount(), 0);
    const int right = Solution(lc, lr);
    const int wrong = right % 9 + 1;

    EXPECT_EQ(Enter(lc, lr, wrong), (Sounds{kClick, kWrong}));
    EXPECT_TRUE(G->FullBoardWrong);
    EXPECT_EQ(G->GameState(), TGame::Playing);
    EXPECT_EQ(Enter(lc, lr, wrong), (Sounds{kClick, kWrong}));
    EXPECT_TRUE(G->FullBoardWrong) << "a second wrong full board keeps it";
    // A right press empties the cell and checks the board as the blank button does, with
    // no click of its own.
    Played().clear();
    RightClick(Layout::Cell(lc, lr).CentreX(), Layout::Cell(lc, lr).CentreY());
    EXPECT_EQ(G->Puzzle.Digit(lc, lr), 0);
    EXPECT_FALSE(G->FullBoardWrong) << "a right press clears it";
    EXPECT_EQ(Played(), Sounds{});
    EXPECT_EQ(Enter(lc, lr, wrong), (Sounds{kClick, kWrong}));
    EXPECT_TRUE(G->FullBoardWrong);
    Enter(lc, lr, 0);
    EXPECT_FALSE(G->FullBoardWrong) << "the blank button clears it";

    // The winning digit: the theme stays, the board stays solved behind the congratulation.
    G->ApplyTheme(6);
    SetGameTime({0, 3, 4});
    G->GameTimerTimer();
    EXPECT_EQ(Enter(lc, lr, right), (Sounds{kClick, kApplause}));
    EXPECT_EQ(G->GameState(), TGame::Solved);
    EXPECT_FALSE(G->FullBoardWrong);
    EXPECT_FALSE(G->GameInProgress());
    EXPECT_FALSE(G->SaveButton->Enabled);
    EXPECT_FALSE(G->PauseButton->Enabled);
    EXPECT_EQ(G->BackgroundKey, "bg7.image");
    EXPECT_EQ(G->ElapsedTimeText, "0:03:05");
    EXPECT_TRUE(IsSolved(G->Puzzle.Digits()));
    // The time stands still on the congratulation screen and on the solved board.
    G->GameTimerTimer();
    EXPECT_EQ(G->ElapsedTimeText, "0:03:05");
    PressKey(kCodeEsc);
    EXPECT_EQ(G->GameState(), TGame::Playing);
    G->GameTimerTimer();
    EXPECT_EQ(G->ElapsedTimeText, "0:03:05");
}
