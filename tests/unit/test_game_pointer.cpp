// Where the pointer goes when widgets touch or overlap: a press and its release act on
// the topmost widget under the pointer only, and the open pad lies over everything.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

#include "test_game_fixture.h"

namespace {
constexpr int kClick = TGame::SoundClick;
}

class GamePointer : public GameFixture {
protected:
    // Makes a cell an empty player cell whatever the puzzle put there.
    void FreeCell(int c, int r) {
        TGrid givens = G->Puzzle.Givens();
        givens[TPuzzle::Index(c, r)] = 0;
        G->StartPuzzle(TPuzzle(givens, G->Puzzle.Solution(), G->Puzzle.Level()));
    }
};

TEST_F(GamePointer, SharedEdgesActOnOneButton) {
    struct Case {
        const char* Name;
        std::function<void()> Open;
        int X, Y;  // a pixel two buttons share
        std::function<void()> Check;
    };
    const Case cases[] = {
        // "Easy" spans columns 195..290 and "Medium" 300..395: the gap between them is
        // the panel's and starts nothing.
        {"between Easy and Medium", [&] { ClickOn(*G->NewGameButton); }, 295, 125,
         [&] {
             EXPECT_FALSE(G->GameInProgress());
             EXPECT_TRUE(G->DifficultyPanel->Visible);
             EXPECT_EQ(Played(), std::vector<int>{});
         }},
        // The close button spans columns 779..799, the minimise button 759..779.
        {"close beside minimise", [] {}, 779, 10,
         [&] {
             EXPECT_FALSE(G->ConfirmPanel->Visible) << "minimise only, no exit question";
             EXPECT_EQ(Played(), std::vector<int>{kClick});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        G.reset();
        StartToIdle();
        k.Open();
        Played().clear();
        Click(k.X, k.Y);
        Step(3);
        k.Check();
    }
}

// The pad of a cell at the board's edge lies over none of the buttons around the board;
// a press on a digit enters the digit and nothing else.
TEST_F(GamePointer, PadDigitAtTheEdgeEntersTheDigitOnly) {
    Folder.Write("website.url", "[InternetShortcut]\r\nURL=https://example.org/\r\n");
    struct Case {
        const char* Name;
        int Col, Row;
        int Digit;
    };
    const Case cases[] = {
        {"top left", 1, 0, 1},
        {"top right", 7, 0, 3},
        {"bottom right", 7, 8, 8},
        {"bottom corner", 8, 8, 6},
    };
    const auto overlap = [](const TLumRect& a, const TLumRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        G.reset();
        StartEasy();
        FreeCell(k.Col, k.Row);
        ClickCell(k.Col, k.Row);
        ASSERT_TRUE(G->ScreenState().Pad);
        for (const auto& pad : G->NumberButtons)
            for (const TLumButton* other : {G->NewGameButton.get(), G->LoadButton.get(), G->SaveButton.get(),
                                            G->HelpButton.get(), G->MarkModeButton.get(), G->PauseButton.get(),
                                            G->PublisherButton.get()})
                EXPECT_FALSE(overlap(pad->Bounds, other->Bounds));
        Played().clear();
        ClickOn(*G->NumberButtons[k.Digit]);
        Step(3);
        EXPECT_EQ(G->Puzzle.Digit(k.Col, k.Row), k.Digit);
        EXPECT_EQ(G->GameState(), TGame::Playing);
        EXPECT_FALSE(G->DifficultyPanel->Visible || G->HelpPanel->Visible || G->ConfirmPanel->Visible);
        EXPECT_TRUE(ShellRec.Opened.empty());
        ASSERT_FALSE(Played().empty());
        EXPECT_EQ(Played().front(), kClick);
    }
}

// A handler that hides its panel ends that panel's step: the name box's Enter saves and
// closes the panel, and the action button released in the same step does not save again.
TEST_F(GamePointer, HiddenPanelStopsItsOtherButtons) {
    StartEasy();
    G->SaveClick(nullptr);
    TLumEditBox& edit = *G->SaveLoadPanel->EditBoxes[0];
    TLumButton& action = *G->SaveLoadPanel->Buttons[1];
    edit.SetText("one");
    PressAt(CenterX(action), CenterY(action));
    ASSERT_TRUE(action.Armed);
    // The name box has the keyboard and Enter arrives with the release.
    edit.Focus();
    PostChar(13);
    ReleaseAt(CenterX(action), CenterY(action));
    EXPECT_TRUE(std::filesystem::exists("Saves/one.sud"));
    EXPECT_FALSE(std::filesystem::exists("Saves/.sud")) << "a second save under the emptied name";
    EXPECT_FALSE(G->SaveLoadPanel->Visible);
    EXPECT_FALSE(G->ConfirmPanel->Visible);
}

// Where the display server draws the pointer, the scene holds no cursor and a move that
// changes no hover draws no frame; elsewhere the sprite follows the pointer.
TEST_F(GamePointer, ThePointerIsDrawnBySomeoneOnce) {
    for (const bool systemCursor : {true, false}) {
        SCOPED_TRACE(systemCursor ? "display server's pointer" : "drawn pointer");
        G.reset();
        StartEasy();
        if (systemCursor) G->ADevice.AssumeSystemCursor();
        // Over the board's frame, left of the cells: no hover changes there.
        MoveTo(30, 300);
        Step(2);
        const int frames = G->ADevice.FramesDrawn();
        MoveTo(32, 320);
        Step(2);
        const auto& cmds = G->ACanvas.Commands();
        const auto cursor = static_cast<std::uint16_t>(G->CursorSprite->Image->Index);
        const bool drawsCursor = std::any_of(cmds.begin(), cmds.end(), [&](const DrawCmd& c) {
            return c.Source == cursor && c.X == 32 && c.Y == 320;
        });
        EXPECT_EQ(drawsCursor, !systemCursor);
        EXPECT_EQ(G->ADevice.FramesDrawn() > frames, !systemCursor);
    }
}

// Undo, redo and hint with the mouse alone; each button works only when it can.
TEST_F(GamePointer, UndoRedoAndHintByButtons) {
    StartEasy();
    const auto enabled = [&] {
        return std::tuple{G->UndoButton->Enabled, G->RedoButton->Enabled, G->HintButton->Enabled};
    };
    EXPECT_EQ(enabled(), std::tuple(false, false, true));
    int c, r;
    ASSERT_TRUE(FindInnerEmptyCell(c, r));
    ClickCell(c, r);
    ASSERT_TRUE(G->ScreenState().Pad);
    ClickOn(*G->NumberButtons[4]);
    ASSERT_EQ(G->Puzzle.Digit(c, r), 4);
    EXPECT_EQ(enabled(), std::tuple(true, false, true));

    ClickOn(*G->UndoButton);
    EXPECT_EQ(G->Puzzle.Digit(c, r), 0);
    EXPECT_EQ(enabled(), std::tuple(false, true, true));
    ClickOn(*G->UndoButton);  // disabled: nothing
    ClickOn(*G->RedoButton);
    EXPECT_EQ(G->Puzzle.Digit(c, r), 4);
    EXPECT_EQ(enabled(), std::tuple(true, false, true));

    ClickOn(*G->HintButton);
    EXPECT_TRUE(G->HintShown.On);

    // Under the pause screen none of them works.
    ClickOn(*G->PauseButton);
    EXPECT_EQ(enabled(), std::tuple(false, false, false));
    ClickOn(*G->UndoButton);
    EXPECT_EQ(G->Puzzle.Digit(c, r), 4);
}

// Where the display server draws the pointer, moves outside the live areas never reach
// the game: so wherever the pointer is out there, the frame must be the one drawn with
// the pointer nowhere, even after a rest there. Checked on a grid and just outside every
// live area's edges, on every screen and panel.
TEST_F(GamePointer, OutsideTheLiveAreasThePointerChangesNothing) {
    struct Frame {
        std::vector<DrawCmd> Cmds;
        std::string Text;
        bool operator==(const Frame&) const = default;
    };
    // One process step with the pointer there, a rest long enough for a swatch to
    // take, then the scene.
    const auto frameWith = [&](int x, int y) {
        G->Pointer.X = x, G->Pointer.Y = y;
        G->ATimerProcess();
        Clk.T += TGame::kSwatchRest;
        G->SwatchRest();
        G->ACanvas.BeginFrame();
        G->ADeviceRender();
        return Frame{G->ACanvas.Commands(), G->ACanvas.TextBuffer()};
    };
    struct Case {
        const char* Name;
        std::function<void()> Open;
    };
    const Case cases[] = {
        {"idle screen", [&] { StartToIdle(); }},
        {"board", [&] { StartEasy(); }},
        {"pad open", [&] {
             StartEasy();
             int c, r;
             ASSERT_TRUE(FindInnerEmptyCell(c, r));
             ClickCell(c, r);
             ASSERT_TRUE(G->ScreenState().Pad);
         }},
        {"level choice", [&] { StartEasy(); ClickOn(*G->NewGameButton); }},
        {"save panel", [&] { StartEasy(); G->SaveClick(nullptr); Step(); }},
        {"load panel", [&] { StartEasy(); G->LoadClick(nullptr); Step(); }},
        {"help", [&] { StartEasy(); ClickOn(*G->HelpButton); }},
        {"statistics", [&] { StartEasy(); G->OpenStatistics(nullptr); Step(); }},
        {"exit question", [&] { StartEasy(); PressKey(kCodeEsc); }},
        {"paused", [&] { StartEasy(); ClickOn(*G->PauseButton); }},
        {"solved", [&] { StartEasy(); WinGame(); Step(3); }},
        {"message", [&] { StartEasy(); G->ShowMessage("Nothing to see."); Step(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        G.reset();
        k.Open();
        G->ADevice.AssumeSystemCursor();
        // The caret's blink follows the frames drawn, not the pointer.
        for (auto& box : G->SaveLoadPanel->EditBoxes) box->BlinkPeriod = 0;
        const std::vector<PixelRect> live = G->LiveAreas();
        ASSERT_FALSE(live.empty());
        const auto isLive = [&](int x, int y) {
            return std::any_of(live.begin(), live.end(), [&](const PixelRect& r) {
                return r.X <= x && x < r.Right() && r.Y <= y && y < r.Bottom();
            });
        };
        std::vector<std::pair<int, int>> points;
        for (int y = 0; y < 600; y += 9)
            for (int x = 0; x < 800; x += 9) points.emplace_back(x, y);
        for (const PixelRect& r : live)
            for (const auto& [x, y] : {std::pair{r.X - 1, r.Y - 1}, {r.Right(), r.Y + r.H / 2}, {r.X + r.W / 2, r.Bottom()},
                                       {r.X - 1, r.Y + r.H / 2}, {r.X + r.W / 2, r.Y - 1}, {r.Right(), r.Bottom()}})
                points.emplace_back(x, y);
        const Frame away = frameWith(kNowhere, kNowhere);
        int checked = 0;
        for (const auto& [x, y] : points) {
            if (x < 0 || y < 0 || x >= 800 || y >= 600 || isLive(x, y)) continue;
            ++checked;
            if (frameWith(x, y) != away) {
                ADD_FAILURE() << "the pointer at " << x << "," << y << " changes the frame";
                break;
            }
        }
        EXPECT_GT(checked, 50);
    }
}
