// The continuing game and the settings through the real game: kept on the way out and
// after every move, offered and continued on the next start, a damaged file set aside.
#include <filesystem>

#include "platform/Files.h"
#include "sudoku/KeptGame.h"
#include "test_game_fixture.h"

namespace fs = std::filesystem;

class KeptGameRun : public GameFixture {
protected:
    fs::path KeptPath() const { return Folder.Dir / "continue.game"; }
    fs::path SettingsPath() const { return Folder.Dir / "settings.ini"; }
    // The program ends through its one exit path, and starts again in the same folder.
    void Restart() {
        G->FormDestroy();
        G.reset();
        StartToIdle();
    }
    // A few moves: two digits, a mark, all candidates filled and that undone.
    void PlaySome() {
        int c, r;
        ASSERT_TRUE(FindInnerEmptyCell(c, r));
        SelectCell(c, r);
        PressKey('0' + Solution(c, r));
        ASSERT_TRUE(FindEmptyCell(c, r));
        SelectCell(c, r);
        PressKey('0' + Solution(c, r));
        ASSERT_TRUE(FindEmptyCell(c, r));
        SelectCell(c, r);
        PressKey('4', kShiftShift);
        PressKey('c');
        PressKey('z', kShiftCtrl);
    }
    bool ReadKept(TKeptGame& game) const {
        std::string text, error;
        return Files::ReadFile(KeptPath().string(), text, &error) && ParseKeptGame(text, game, error);
    }
};

TEST_F(KeptGameRun, LeftInTheMiddleComesBackWithBoardMarksTimeAndHistory) {
    StartEasy();
    PlaySome();
    SetGameTime({0, 12, 34});
    // Written after each move already: a kill now loses nothing of the board.
    TKeptGame onDisk;
    ASSERT_TRUE(ReadKept(onDisk));
    EXPECT_EQ(onDisk.Puzzle.Digits(), G->Puzzle.Digits());
    EXPECT_EQ(onDisk.Puzzle.AllMarks(), G->Puzzle.AllMarks());

    const TPuzzle before = G->Puzzle;
    Restart();
    EXPECT_TRUE(G->ContinueOffered());
    PressKey(kCodeEnter);
    ASSERT_EQ(G->ScreenState().Up, ScreenId::Playing);
    EXPECT_EQ(G->Puzzle.Digits(), before.Digits());
    EXPECT_EQ(G->Puzzle.AllMarks(), before.AllMarks());
    EXPECT_EQ(G->Puzzle.Solution(), before.Solution());
    EXPECT_EQ(G->Puzzle.Time(), (TElapsedTime{0, 12, 34}));
    EXPECT_EQ(G->Puzzle.DifficultyName(), "easy");
    // The history came along: the undone fill of candidates is redone.
    PressKey('y', kShiftCtrl);
    PressKey('z', kShiftCtrl);
    EXPECT_EQ(G->Puzzle.AllMarks(), before.AllMarks());
    EXPECT_TRUE(G->Puzzle.History().CanRedo());
}

TEST_F(KeptGameRun, NotOfferedWhenSolvedOrNeverStarted) {
    StartToIdle();
    Restart();
    EXPECT_FALSE(G->ContinueOffered()) << "no game was on";
    G->Startgame(1);
    Step();
    WinGame();
    ASSERT_EQ(G->GameState(), TGame::Solved);
    Step();
    EXPECT_FALSE(fs::exists(KeptPath())) << "a solved game is removed";
    Restart();
    EXPECT_FALSE(G->ContinueOffered());
    EXPECT_FALSE(G->ContinueButton->Visible && G->ContinueOffered());
}

TEST_F(KeptGameRun, DamagedKeptGameIsSetAsideWithOneMessage) {
    Folder.Write("continue.game", "sudoku-kept 1\nlevel easy\ntime 0 0 x\n");
    ASSERT_TRUE(Create());
    PressKey(kCodeEsc);  // the splash ends; the message tells what happened
    EXPECT_TRUE(G->ScreenState().Message);
    EXPECT_NE(G->MessageText.find("set aside"), std::string::npos) << G->MessageText;
    EXPECT_FALSE(G->ContinueOffered());
    EXPECT_FALSE(fs::exists(KeptPath()));
    EXPECT_TRUE(fs::exists(Folder.Dir / "continue.game.damaged"));
    PressKey(kCodeEnter);  // closes the message
    EXPECT_FALSE(G->ScreenState().Message);
    G->Startgame(1);
    Step();
    EXPECT_TRUE(fs::exists(KeptPath())) << "play goes on, and is kept";
}

TEST_F(KeptGameRun, ThemeIsRememberedAndAWinKeepsIt) {
    StartEasy();
    G->ApplyTheme(5);
    Step();
    WinGame();
    EXPECT_EQ(G->BackgroundKey, "bg6.image");
    Restart();
    EXPECT_EQ(G->BackgroundKey, "bg6.image");
    // A damaged settings file gives the defaults.
    G->FormDestroy();
    G.reset();
    Folder.Write("settings.ini", std::string("\x01\x02theme=9\nkeep-marks=maybe\n\xff", 30));
    StartToIdle();
    EXPECT_EQ(G->BackgroundKey, "bg1.image");
    EXPECT_FALSE(G->Settings.KeepMarks);
}
