// The form's input events: the pad on the board, right-click clear, board edges, presses
// on a hidden board, the drag strip, Alt+Enter, typed characters and the theme swatches.
#include <algorithm>

#include "app/Layout.h"
#include "test_game_fixture.h"

class GameInput : public GameFixture {
protected:
    // The real loop without SDL for `seconds`: it sleeps as long as the game allows.
    void SleepFor(double seconds) {
        const double end = Clk.T + seconds;
        while (Clk.T < end && !G->MainForm.IsClosed()) {
            Clk.T = std::min(end, Clk.T + G->WaitTime(G->MainForm.InputWaiting()));
            G->MainForm.Turn(*G);
        }
    }
    // A press and release straight through the events, no frame in between.
    void Press(int button, int x, int y) {
        Mouse(InputEvent::Kind::MouseMove, x, y);
        Mouse(InputEvent::Kind::MouseDown, x, y, button);
        Mouse(InputEvent::Kind::MouseUp, x, y, button);
    }
    bool FindFixedCell(int& c, int& r) const {
        for (c = 1; c < 8; ++c)
            for (r = 1; r < 8; ++r)
                if (G->Puzzle.Fixed(c, r)) return true;
        return false;
    }
    // Puts a player digit into an inner empty cell.
    void FillInnerCell(int& c, int& r, int value) {
        ASSERT_TRUE(FindInnerEmptyCell(c, r));
        SelectCell(c, r);
        G->SetNumber(value);
    }
};

TEST_F(GameInput, PadOpensAsARingAroundAPlayerCell) {
    StartEasy();
    int c, r;
    ASSERT_TRUE(FindInnerEmptyCell(c, r));
    ClickCell(c, r);
    ASSERT_TRUE(G->ScreenState().Pad);
    EXPECT_EQ(G->SelectedCol, c);
    EXPECT_EQ(G->SelectedRow, r);
    const int X = Layout::Cell(c, r).X, Y = Layout::Cell(c, r).Y;
    const int ring[10][2] = {{X - 45, Y + 9}, {X - 45, Y - 30}, {X - 8, Y - 30}, {X + 28, Y - 30},
                             {X + 65, Y - 30}, {X + 65, Y + 9},  {X + 65, Y + 48}, {X + 28, Y + 48},
                             {X - 8, Y + 48},  {X - 45, Y + 48}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(G->NumberButtons[i]->X, ring[i][0]) << i;
        EXPECT_EQ(G->NumberButtons[i]->Y, ring[i][1]) << i;
    }

    // A press on the pad's own cell closes it; one on another cell moves there in the
    // same click: a player cell opens the pad, a given only takes the selection.
    ClickCell(c, r);
    EXPECT_FALSE(G->ScreenState().Pad);
    ClickCell(c, r);
    ASSERT_TRUE(G->ScreenState().Pad);
    // Cells clear of the ring, which covers the edges of the eight neighbours.
    const auto far = [&](bool fixed, int& fc, int& fr) {
        for (fc = 0; fc < 9; ++fc)
            for (fr = 0; fr < 9; ++fr)
                if ((fixed ? G->Puzzle.Fixed(fc, fr) : G->Puzzle.Digit(fc, fr) == 0) &&
                    std::max(std::abs(fc - c), std::abs(fr - r)) >= 2)
                    return true;
        return false;
    };
    int c2, r2, e, f;
    ASSERT_TRUE(far(true, c2, r2));
    ClickCell(c2, r2);
    EXPECT_FALSE(G->ScreenState().Pad);
    EXPECT_EQ(G->SelectedCol, c2);
    EXPECT_EQ(G->SelectedRow, r2);
    ClickCell(c, r);
    ASSERT_TRUE(G->ScreenState().Pad);
    const TPuzzle before = G->Puzzle;
    ASSERT_TRUE(far(false, e, f));
    ClickCell(e, f);
    EXPECT_TRUE(G->ScreenState().Pad);
    EXPECT_EQ(G->SelectedCol, e);
    EXPECT_EQ(G->SelectedRow, f);
    EXPECT_EQ(G->Puzzle.Digits(), before.Digits()) << "moving the pad enters nothing";
}

// In the top and bottom rows the pad stays off the top bar and the clock, and off the
// cell it serves; everywhere it stays in the window.
TEST_F(GameInput, PadStaysOnTheBoardsSideOfTheBarsAndOffItsCell) {
    StartEasy();
    TGrid givens = G->Puzzle.Givens();
    const int cells[][2] = {{0, 0}, {4, 0}, {8, 0}, {0, 8}, {4, 8}, {8, 8}, {0, 4}, {8, 4}, {4, 4}};
    for (const auto& at : cells) givens[TPuzzle::Index(at[0], at[1])] = 0;
    G->StartPuzzle(TPuzzle(givens, G->Puzzle.Solution(), 1));
    for (const auto& at : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << at[0] << "," << at[1]);
        ClickCell(at[0], at[1]);
        ASSERT_TRUE(G->ScreenState().Pad);
        const int cx = 170 + 50 * at[0], cy = 75 + 50 * at[1];
        for (const auto& b : G->NumberButtons) {
            const TLumRect& r = b->Bounds;
            EXPECT_GE(r.Top, 62) << "over the top bar";
            EXPECT_LE(r.Bottom, 540) << "over the clock's strip";
            EXPECT_GE(r.Left, 0);
            EXPECT_LE(r.Right, 800);
            if (at[1] == 0 || at[1] == 8) {
                EXPECT_FALSE(r.Left < cx + 50 && cx < r.Right && r.Top < cy + 50 && cy < r.Bottom)
                    << "over its own cell";
            }
        }
        ClickCell(at[0], at[1]);
        ASSERT_FALSE(G->ScreenState().Pad);
    }
}

// The ring overlaps the cell's top and bottom edges: the press that opens the pad there
// is not a press on the button under it. A second press at the same point is.
TEST_F(GameInput, PressThatOpensThePadEntersNoDigit) {
    StartEasy();
    int c, r;
    ASSERT_TRUE(FindInnerEmptyCell(c, r));
    const int X = Layout::Cell(c, r).X, Y = Layout::Cell(c, r).Y;
    struct Case {
        const char* Name;
        int Dx, Dy;
        int Under;  // pad button over that point of the cell, 0 for none
    };
    const Case cases[] = {
        {"centre", 25, 25, 0},          {"top edge, left", 10, 0, 2},    {"top strip, right", 40, 5, 3},
        {"below the top strip", 40, 6, 0}, {"bottom edge, left", 10, 49, 8}, {"bottom strip, right", 40, 48, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Played().clear();
        Click(X + k.Dx, Y + k.Dy);
        EXPECT_TRUE(G->ScreenState().Pad);
        EXPECT_EQ(G->Puzzle.Digit(c, r), 0);
        EXPECT_TRUE(Played().empty());

        Click(X + k.Dx, Y + k.Dy);
        EXPECT_FALSE(G->ScreenState().Pad);
        EXPECT_EQ(G->Puzzle.Digit(c, r), k.Under);
        TPuzzle emptied = G->Puzzle;
        emptied.Place(c, r, 0, 0);
        G->StartPuzzle(emptied);
    }
}

TEST_F(GameInput, RightPressClearsOnlyPlayerCells) {
    StartEasy();
    int c, r, fc, fr;
    FillInnerCell(c, r, 5);
    ASSERT_TRUE(FindFixedCell(fc, fr));
    const int given = G->Puzzle.Digit(fc, fr);

    // With the pad open a right press changes nothing.
    int e, f;
    ASSERT_TRUE(FindInnerEmptyCell(e, f));
    ClickCell(e, f);
    ASSERT_TRUE(G->ScreenState().Pad);
    RightClick(Layout::Cell(c, r).CentreX(), Layout::Cell(c, r).CentreY());
    EXPECT_EQ(G->Puzzle.Digit(c, r), 5);
    EXPECT_TRUE(G->ScreenState().Pad);
    PressKey(' ');  // closes the pad

    RightClick(Layout::Cell(fc, fr).CentreX(), Layout::Cell(fc, fr).CentreY());
    EXPECT_EQ(G->Puzzle.Digit(fc, fr), given);
    RightClick(Layout::Cell(c, r).CentreX(), Layout::Cell(c, r).CentreY());
    EXPECT_EQ(G->Puzzle.Digit(c, r), 0);
}

TEST_F(GameInput, BoardEdges) {
    StartEasy();
    struct Case {
        int X, Y;
        bool OnBoard;
        int Col, Row;
    };
    const Case cases[] = {
        {170, 75, true, 0, 0},   {219, 124, true, 0, 0}, {220, 75, true, 1, 0}, {619, 524, true, 8, 8},
        {620, 524, false, 0, 0}, {619, 525, false, 0, 0}, {169, 300, false, 0, 0}, {300, 74, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.X << "," << k.Y);
        if (G->ScreenState().Pad) PressKey(' ');
        SelectCell(4, 4);
        Press(kButtonLeft, k.X, k.Y);
        EXPECT_EQ(G->SelectedCol, k.OnBoard ? k.Col : 4);
        EXPECT_EQ(G->SelectedRow, k.OnBoard ? k.Row : 4);
        EXPECT_EQ(G->ScreenState().Pad, k.OnBoard && !G->Puzzle.Fixed(k.Col, k.Row));
    }
}

// Presses act on the board only while it is shown.
TEST_F(GameInput, HiddenBoardIgnoresPresses) {
    struct Case {
        const char* Name;
        std::function<void()> Hide;
    };
    const Case cases[] = {
        {"pause screen", [&] { ClickOn(*G->PauseButton); }},
        {"help panel", [&] { ClickOn(*G->HelpButton); }},
        {"exit question", [&] { PressKey(kCodeEsc); }},
        {"after a win", [&] { WinGame(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        G.reset();
        StartEasy();
        int c, r, e, f;
        FillInnerCell(c, r, 7);
        ASSERT_TRUE(FindInnerEmptyCell(e, f));
        k.Hide();
        Press(kButtonLeft, Layout::Cell(e, f).CentreX(), Layout::Cell(e, f).CentreY());
        Press(kButtonRight, Layout::Cell(c, r).CentreX(), Layout::Cell(c, r).CentreY());
        Step();
        EXPECT_FALSE(G->ScreenState().Pad);
        if (G->GameInProgress()) {
            EXPECT_EQ(G->Puzzle.Digit(c, r), 7);
        }
        // The pointer state is kept all the same.
        EXPECT_EQ(G->DragStartX, 170 + 50 * c + 25);
    }
    G.reset();
    StartToIdle();  // before the first game
    Press(kButtonLeft, 400, 300);
    EXPECT_FALSE(G->ScreenState().Pad);
}

TEST_F(GameInput, DragStripAndPointerState) {
    StartToIdle();
    for (auto [y, drag] : {std::pair{0, false}, {1, true}, {21, true}, {22, false}}) {
        Mouse(InputEvent::Kind::MouseDown, 300, y, kButtonLeft);
        EXPECT_EQ(G->WindowDragActive, drag) << y;
        EXPECT_TRUE(G->Pointer.Down);
        Mouse(InputEvent::Kind::MouseMove, 320, y + 5);
        EXPECT_EQ(G->Pointer.X, 320);
        EXPECT_TRUE(G->Pointer.Down);
        Mouse(InputEvent::Kind::MouseUp, 320, y + 5, kButtonLeft);
        EXPECT_FALSE(G->Pointer.Down);
        EXPECT_EQ(G->WindowDragActive, drag) << "kept until the next press";
    }
    Key(13, kShiftAlt);
    ASSERT_FALSE(G->ADevice.Windowed());
    Mouse(InputEvent::Kind::MouseDown, 300, 5, kButtonLeft);
    EXPECT_FALSE(G->WindowDragActive) << "no drag in full-screen";
}

TEST_F(GameInput, AltEnterTogglesFullScreen) {
    StartToIdle();
    Key(13);
    EXPECT_TRUE(G->ADevice.Windowed());
    Key(13, kShiftAlt);
    EXPECT_FALSE(G->ADevice.Windowed());
    Key(13, kShiftAlt);
    EXPECT_TRUE(G->ADevice.Windowed());
    Key('a', kShiftAlt);
    EXPECT_TRUE(G->ADevice.Windowed());
}

TEST_F(GameInput, TypedCharacters) {
    StartEasy();
    ClickOn(*G->SaveButton);
    TLumEditBox& box = *G->SaveLoadPanel->EditBoxes[0];
    ASSERT_TRUE(box.Focused);
    Char('/');  // the one character a file name cannot hold
    EXPECT_EQ(box.Text, "");
    for (char kept : {'a', 'Z', ':', ' ', '\xE9', '?', '.', '\\', '-'}) Char(kept);
    EXPECT_EQ(box.Text, "aZ: \xE9?.\\-");
    Char('\b');
    EXPECT_EQ(box.Text, "aZ: \xE9?.\\");
}

TEST_F(GameInput, HoveringEverySwatchKeepsOneBackgroundInMemory) {
    StartEasy();
    Step();
    const std::size_t held = G->ADevice.TexturesHeld();
    // Neither the pixels nor the file bytes of the other eight are held.
    auto bytesHeld = [&] {
        std::vector<std::string> keys;
        for (const auto& image : G->AImages.Items)
            if (TGame::ThemeBackground(image->Key) && !image->Encoded.empty()) keys.push_back(image->Key);
        return keys;
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& swatch : G->StyleSwatches) {
            MoveTo(CenterX(*swatch), CenterY(*swatch));
            SleepFor(0.5);
            EXPECT_LE(G->ADevice.TexturesHeld(), held) << G->BackgroundKey;
            EXPECT_EQ(bytesHeld(), std::vector<std::string>{G->BackgroundKey});
        }
    EXPECT_EQ(G->BackgroundKey, "bg9.image");
}

// A swatch takes effect on a click or after the pointer rests on it; crossing the strip,
// or leaving the window across it, changes nothing.
TEST_F(GameInput, SwatchTakesAClickOrARestNotAPass) {
    StartEasy();
    int c, r, fc, fr;
    FillInnerCell(c, r, 3);
    ASSERT_TRUE(FindFixedCell(fc, fr));
    const auto at = [&](int i) { return std::pair{CenterX(*G->StyleSwatches[i]), CenterY(*G->StyleSwatches[i])}; };

    // The strip crossed from end to end in 0.1 s, then off it: no change, however long after.
    for (int i = 0; i < 9; ++i) {
        Mouse(InputEvent::Kind::MouseMove, at(i).first, at(i).second);
        SleepFor(0.1 / 9);
    }
    MoveTo(400, 300);
    SleepFor(1.0);
    EXPECT_EQ(G->BackgroundKey, "bg1.image");

    // Out of the window from a swatch (downwards, say): nothing rests on it.
    MoveTo(at(4).first, at(4).second);
    Send(InputEvent::Mouse(InputEvent::Kind::PointerLeft, 0, 0));
    SleepFor(1.0);
    EXPECT_EQ(G->BackgroundKey, "bg1.image");

    // A rest of 0.3 s is not enough; 0.5 s is.
    MoveTo(at(8).first, at(8).second);
    SleepFor(0.3);
    EXPECT_EQ(G->BackgroundKey, "bg1.image");
    SleepFor(0.2);
    EXPECT_EQ(G->BackgroundKey, "bg9.image");
    EXPECT_EQ(G->Cells[c][r]->Tint(G->Puzzle.Fixed(c, r)), Color4All(RGBA(80, 110, 0, 255)));
    EXPECT_EQ(G->Cells[fc][fr]->Tint(G->Puzzle.Fixed(fc, fr)), Color4All(RGBA(50, 50, 50, 255)));
    EXPECT_EQ(G->SayingTextBox->Color, RGBA(250, 230, 50, 255));

    // A click takes effect at once.
    Click(at(5).first, at(5).second);
    EXPECT_EQ(G->BackgroundKey, "bg6.image");
    EXPECT_EQ(G->GridColor, RGBA(100, 0, 0, 0));
    EXPECT_EQ(G->HighlightColor, RGBA(0, 100, 200, 150));

    // The pause screen takes a rest too; the congratulation screen shows no swatches.
    MoveTo(400, 300);
    ClickOn(*G->PauseButton);
    MoveTo(at(2).first, at(2).second);
    SleepFor(0.5);
    EXPECT_EQ(G->BackgroundKey, "bg3.image");
    EXPECT_EQ(G->SayingTextBox->Color, RGBA(100, 100, 255, 255));
    MoveTo(400, 300);
    ClickOn(*G->PauseButton);
    WinGame();
    ASSERT_EQ(G->GameState(), TGame::Solved);
    const std::string won = G->BackgroundKey;
    MoveTo(at(4).first, at(4).second);
    SleepFor(0.5);
    EXPECT_EQ(G->BackgroundKey, won);
}

TEST_F(GameInput, ApplyThemeIgnoresBadIndexes) {
    StartToIdle();
    G->ApplyTheme(4);
    for (int bad : {-1, 9, 100}) {
        G->ApplyTheme(bad);
        EXPECT_EQ(G->BackgroundKey, "bg5.image");
    }
}
