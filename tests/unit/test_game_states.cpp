// Game states and the side-button, panel and confirm handlers, driven through the real
// game form with clicks and keys.
#include <chrono>
#include <functional>
#include <thread>

#include <SDL_keycode.h>

#include "sudoku/Generator.h"
#include "sudoku/PuzzleMaker.h"
#include "test_game_fixture.h"

namespace {
// The values index the name table in PanelName, so the two lists must keep the same order. The
// game has a global enum of the same name, which code below reaches as ::PanelId.
enum PanelId { kNone, kDifficulty, kSaveLoad, kHelp, kConfirm };

// Takes 0 to 4 with no range check. The -1 that VisiblePanel can return must not be passed in,
// which is why callers hand over the expected panel rather than the one found.
const char* PanelName(int p) {
    static const char* names[] = {"none", "difficulty", "save/load", "help", "confirm"};
    return names[p];
}
}  // namespace

// Adds short ways to the panels' buttons and a single answer to which panel is showing. The
// buttons are found by their index in each panel, so reordering a panel's buttons changes what
// these tests press.
class GameStates : public GameFixture {
protected:
    // Looks at all four panels instead of stopping at the first visible one. With two open at once
    // it returns -1, which equals no PanelId, so a test expecting any single panel, or none,
    // fails.
    int VisiblePanel() const {
        int shown = kNone, count = 0;
        if (G->DifficultyPanel->Visible) shown = kDifficulty, ++count;
        if (G->SaveLoadPanel->Visible) shown = kSaveLoad, ++count;
        if (G->HelpPanel->Visible) shown = kHelp, ++count;
        if (G->ConfirmPanel->Visible) shown = kConfirm, ++count;
        return count > 1 ? -1 : shown;
    }
    TLumButton& DifficultyButton(int i) { return *G->DifficultyPanel->Buttons[i]; }
    // After the four levels' buttons.
    TLumButton& DifficultyClose() { return DifficultyButton(4); }
    // Index 0 is Yes and 1 is No.
    TLumButton& ConfirmButton(int i) { return *G->ConfirmPanel->Buttons[i]; }
};

// Opening and closing panels, pausing, the exit question: the resulting state, the one
// panel shown, the pause button and its caption.
TEST_F(GameStates, HandlersSetStateAndPanels) {
    // One row: start with or without a game, run Act, then compare the state, the panel shown and
    // the pause button with the remaining fields.
    struct Case {
        const char* Name;
        bool WithGame;
        std::function<void()> Act;
        std::uint8_t State;
        int Panel;
        bool PauseEnabled;
        const char* Caption;
    };
    // The idle screen counts as Playing too, so a panel opened there leaves the state at Playing,
    // while the same panel over a game gives Paused. The pause button is disabled while a panel is
    // open and enabled again once it closes, even when idle. Closing a panel resumes the game even
    // if the player had paused it before opening the panel. The lambdas read G only when they are
    // called, so they act on the form built for their own row.
    const Case cases[] = {
        {"New game, idle", false, [&] { ClickOn(*G->NewGameButton); }, TGame::Playing, kDifficulty, false, "Pause"},
        {"New game, in game", true, [&] { ClickOn(*G->NewGameButton); }, TGame::Paused, kDifficulty, false, "Pause"},
        {"Help, idle", false, [&] { ClickOn(*G->HelpButton); }, TGame::Playing, kHelp, false, "Pause"},
        {"Help, in game", true, [&] { ClickOn(*G->HelpButton); }, TGame::Paused, kHelp, false, "Pause"},
        {"Load, in game", true, [&] { ClickOn(*G->LoadButton); }, TGame::Paused, kSaveLoad, false, "Pause"},
        {"Save, in game", true, [&] { ClickOn(*G->SaveButton); }, TGame::Paused, kSaveLoad, false, "Pause"},
        {"Close button, idle", false, [&] { ClickOn(*G->CloseButton); }, TGame::Playing, kConfirm, false, "Pause"},
        {"Close button, in game", true, [&] { ClickOn(*G->CloseButton); }, TGame::Paused, kConfirm, false, "Pause"},
        {"Pause", true, [&] { ClickOn(*G->PauseButton); }, TGame::Paused, kNone, true, "Return"},
        {"Pause twice", true, [&] { ClickOn(*G->PauseButton); ClickOn(*G->PauseButton); },
         TGame::Playing, kNone, true, "Pause"},
        {"Difficulty closed, idle", false,
         [&] { ClickOn(*G->NewGameButton); ClickOn(DifficultyClose()); }, TGame::Playing, kNone, true, "Pause"},
        {"Difficulty closed, in game", true,
         [&] { ClickOn(*G->NewGameButton); ClickOn(DifficultyClose()); }, TGame::Playing, kNone, true, "Pause"},
        {"Help closed, in game", true,
         [&] { ClickOn(*G->HelpButton); ClickOn(*G->HelpPanel->Buttons[0]); }, TGame::Playing, kNone, true, "Pause"},
        {"Save/load closed, idle", false,
         [&] { ClickOn(*G->LoadButton); ClickOn(*G->SaveLoadPanel->Buttons[0]); }, TGame::Playing, kNone, true, "Pause"},
        {"Load replaces the difficulty panel", false,
         [&] { ClickOn(*G->NewGameButton); ClickOn(*G->LoadButton); }, TGame::Playing, kSaveLoad, false, "Pause"},
        {"No on the exit question after a pause", true,
         [&] { ClickOn(*G->PauseButton); ClickOn(*G->CloseButton); ClickOn(ConfirmButton(1)); },
         TGame::Playing, kNone, true, "Pause"},
        // "Return" must not survive on the running game's button.
        {"Help closed after a pause", true,
         [&] { ClickOn(*G->PauseButton); ClickOn(*G->HelpButton); ClickOn(*G->HelpPanel->Buttons[0]); },
         TGame::Playing, kNone, true, "Pause"},
        {"New game after a pause", true,
         [&] { ClickOn(*G->PauseButton); ClickOn(*G->NewGameButton); ClickOn(DifficultyButton(2)); },
         TGame::Playing, kNone, true, "Pause"},
        {"Esc asks, idle", false, [&] { PressKey(kCodeEsc); }, TGame::Playing, kConfirm, false, "Pause"},
        {"Esc asks, in game", true, [&] { PressKey(kCodeEsc); }, TGame::Paused, kConfirm, false, "Pause"},
        // The idle screen shows no pause button, so its place must not pause anything.
        {"Hidden pause button, idle", false,
         [&] { ClickOn(*G->NewGameButton); ClickOn(DifficultyClose()); ClickOn(*G->PauseButton); },
         TGame::Playing, kNone, true, "Pause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old form goes first, so a panel or pause left by one row cannot leak into the next.
        G.reset();
        if (c.WithGame)
            StartEasy();
        else
            StartToIdle();
        c.Act();
        EXPECT_EQ(G->GameState(), c.State);
        // On a mismatch the values print as numbers; the name added is that of the expected panel.
        EXPECT_EQ(VisiblePanel(), c.Panel) << PanelName(c.Panel);
        EXPECT_EQ(G->PauseButton->Enabled, c.PauseEnabled);
        EXPECT_EQ(G->PauseButton->Caption, c.Caption);
        // Several rows open the exit question, and asking alone must not close the form.
        EXPECT_FALSE(G->MainForm.IsClosed());
    }
}

TEST_F(GameStates, ExitQuestionEndsTheProgram) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
    };
    // Esc on the exit question counts as Yes, unlike on the other panels, where it only closes
    // them. So the first Esc asks and the second one leaves.
    const Case cases[] = {
        {"Yes", [&] { ClickOn(*G->CloseButton); ClickOn(ConfirmButton(0)); }},
        {"Esc twice", [&] { PressKey(kCodeEsc); PressKey(kCodeEsc); }},
        {"Esc on the question from the close button", [&] { ClickOn(*G->CloseButton); PressKey(kCodeEsc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        G.reset();
        StartEasy();
        c.Act();
        EXPECT_TRUE(G->MainForm.IsClosed());
    }
}

// Esc with a panel or the ring open closes it as its close button (or a click off the
// ring) would, over a game or over the idle screen; only the next Esc asks to leave.
TEST_F(GameStates, EscClosesAnOpenPanelBeforeItAsksToLeave) {
    struct Case {
        const char* Name;
        std::function<void()> Open;
        // False for the ring, which needs an empty cell of a running game to open on.
        bool IdleToo = true;
    };
    const Case cases[] = {
        {"help", [&] { ClickOn(*G->HelpButton); }},
        {"load", [&] { ClickOn(*G->LoadButton); }},
        {"level choice", [&] { ClickOn(*G->NewGameButton); }},
        {"the ring",
         [&] {
             int c = 0, r = 0;
             // A failed ASSERT returns only from this lambda, not from the test. The ASSERT_NE
             // after Open then stops the test, because the screen has not changed.
             ASSERT_TRUE(FindInnerEmptyCell(c, r));
             ClickCell(c, r);
             ASSERT_TRUE(G->ScreenState().Pad);
         },
         false},
    };
    for (const Case& c : cases) {
        for (const bool inGame : {true, false}) {
            if (!inGame && !c.IdleToo) continue;
            SCOPED_TRACE(std::string(c.Name) + (inGame ? " over a game" : " over the idle screen"));
            G.reset();
            if (inGame) StartEasy();
            else StartToIdle();
            // A copy taken before anything opens. Comparing whole screen states shows that Esc
            // restores all that the state holds, not merely that one panel has gone.
            const TScreenState before = G->ScreenState();
            c.Open();
            ASSERT_NE(G->ScreenState(), before);
            PressKey(kCodeEsc);
            EXPECT_EQ(G->ScreenState(), before) << "closed, and the game goes on";
            EXPECT_FALSE(G->MainForm.IsClosed());
            PressKey(kCodeEsc);
            // The leading :: picks the game's own enum, not the one in this file's unnamed
            // namespace.
            EXPECT_EQ(G->ScreenState().Panel, ::PanelId::Confirm);
            EXPECT_EQ(G->ConfirmKind, TGame::ConfirmExit);
        }
    }
}

TEST_F(GameStates, ExitQuestionTextAndSound) {
    StartToIdle();
    // Spoils the text first, so the check below passes only if the close button writes the
    // question itself.
    G->ConfirmPanel->Texts[0]->Text = "something else";
    ClickOn(*G->CloseButton);
    EXPECT_EQ(G->ConfirmKind, TGame::ConfirmExit);
    EXPECT_EQ(G->ConfirmPanel->Texts[0]->Text, "Exit the game?");
    EXPECT_EQ(Played(), std::vector<int>{TGame::SoundClick});
    // Forgets the click of the close button, so that an empty list afterwards speaks for No alone.
    Played().clear();
    ClickOn(ConfirmButton(1));  // No: no sound
    EXPECT_TRUE(Played().empty());
}

TEST_F(GameStates, SplashEndsByAnyKeyOrClickOrAfterTheLogo) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        bool Ends;
    };
    // Each input that ends the splash must be used up by it. Otherwise Esc would also open the
    // exit question, a click would press a button beneath, and the character sent along with E
    // would reach the board. Shift alone and pointer moves leave the splash running.
    const Case cases[] = {
        {"Esc", [&] { PressKey(kCodeEsc); }, true},
        {"Enter", [&] { PressKey(kCodeEnter); }, true},
        {"space", [&] { PressKey(' '); }, true},
        {"a letter", [&] { PressKey('q'); }, true},
        {"E, with its character", [&] { PressKey('e'); TypeChar('e'); }, true},
        {"an arrow", [&] { PressKey(kCodeLeft); }, true},
        {"a left click", [&] { Click(400, 300); }, true},
        {"a right click", [&] { RightClick(400, 300); }, true},
        {"Shift alone", [&] { PressKey(SDLK_LSHIFT); }, false},
        {"a pointer move", [&] { MoveTo(100, 100); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        G.reset();
        ASSERT_TRUE(Create());
        Step(10);
        EXPECT_EQ(G->GameState(), TGame::Splash);
        c.Act();
        EXPECT_EQ(G->GameState(), c.Ends ? TGame::Playing : TGame::Splash);
        EXPECT_FALSE(G->ConfirmPanel->Visible) << "the skip key must not also ask to exit";
        EXPECT_FALSE(G->DifficultyPanel->Visible) << "nor press what lies under it";
        EXPECT_FALSE(G->OwnPuzzle) << "nor type into the game";
    }
    G.reset();
    ASSERT_TRUE(Create());
    // This count holds only when the logo is the sole phase; a splash1 or splash2 picture would
    // add a phase of its own in front of it.
    Step(382);  // 2 per step: the logo phase lasts 383 steps
    EXPECT_EQ(G->GameState(), TGame::Splash);
    Step();
    EXPECT_EQ(G->GameState(), TGame::Playing);
}

TEST_F(GameStates, EscStillHeldAfterTheSplashDoesNotAsk) {
    ASSERT_TRUE(Create());
    // The events are posted one by one so that the key stays down over several steps. This first
    // key-down ends the splash.
    Post(InputEvent::Keyed(InputEvent::Kind::KeyDown, kCodeEsc));
    Step();
    for (int i = 0; i < 5; ++i) {  // the key repeats while held
        Post(InputEvent::Keyed(InputEvent::Kind::KeyDown, kCodeEsc, 0, true));
        Step();
    }
    EXPECT_EQ(G->GameState(), TGame::Playing);
    EXPECT_FALSE(G->ConfirmPanel->Visible);
    // Only after the release does a new press count as a fresh Esc, and that one asks.
    Post(InputEvent::Keyed(InputEvent::Kind::KeyUp, kCodeEsc));
    Step();
    PressKey(kCodeEsc);
    EXPECT_TRUE(G->ConfirmPanel->Visible);
}

// The congratulation screen: the exit question over it, and the solved board behind it.
TEST_F(GameStates, SolvedScreen) {
    StartEasy();
    WinGame();
    ASSERT_EQ(G->GameState(), TGame::Solved);
    // The close button asks without leaving the congratulation screen; No stays there.
    ClickOn(*G->CloseButton);
    EXPECT_EQ(G->GameState(), TGame::Solved);
    EXPECT_TRUE(G->ConfirmPanel->Visible);
    ClickOn(ConfirmButton(1));
    EXPECT_EQ(G->GameState(), TGame::Solved);
    EXPECT_FALSE(G->ConfirmPanel->Visible);

    // Esc shows the solved board, which takes no more entries.
    const TGrid solved = G->Puzzle.Digits();
    // On the congratulation screen Esc moves on to the board, so it does not open the exit
    // question here.
    PressKey(kCodeEsc);
    EXPECT_EQ(G->GameState(), TGame::Playing);
    EXPECT_TRUE(IsSolved(G->Puzzle.Digits()));
    // A digit, Delete and Shift+Ctrl+Z are tried in turn, and the digits must still equal the copy
    // taken before Esc.
    PressKey('1');
    PressKey(kCodeDelete);
    PressKey('z', kShiftCtrl);
    EXPECT_EQ(G->Puzzle.Digits(), solved);
    EXPECT_FALSE(G->ConfirmPanel->Visible);
}

TEST_F(GameStates, StartgameResetsTheGame) {
    StartEasy();
    // Gives the old game a time of 1:02:03, a wrong-board mark and an open ring, so that each
    // reset checked below has something to undo.
    SetGameTime({1, 2, 3});
    G->FullBoardWrong = true;
    int c, r;
    ASSERT_TRUE(FindInnerEmptyCell(c, r));
    ClickCell(c, r);
    ASSERT_TRUE(G->ScreenState().Pad);
    // Levels count from 1 here, while the panel's buttons count from 0: level 2 is button 1,
    // "medium".
    G->Startgame(2);
    EXPECT_EQ(G->GameState(), TGame::Playing);
    EXPECT_TRUE(G->GameInProgress());
    EXPECT_FALSE(G->FullBoardWrong);
    EXPECT_FALSE(G->ScreenState().Pad);
    EXPECT_TRUE(G->SaveButton->Enabled);
    EXPECT_TRUE(G->PauseButton->Enabled);
    EXPECT_EQ(G->Puzzle.Time(), TElapsedTime{});
    EXPECT_EQ(G->Puzzle.DifficultyName(), "medium");
    // Startgame plays one click of its own. Started through the panel, a game gives two, the other
    // being the button's.
    EXPECT_EQ(Played(), std::vector<int>{TGame::SoundClick});
}

TEST_F(GameStates, DifficultyButtonsGiveTheirGivens) {
    // Easy and medium have an exact number of givens, so both bounds are equal; hard and expert
    // may vary within a range.
    struct Case {
        int Button;
        int FewestGivens, MostGivens;
        const char* Name;
    };
    for (const Case& c : {Case{0, 42, 42, "easy"}, Case{1, 32, 32, "medium"}, Case{2, 25, 27, "hard"},
                          Case{3, 20, 28, "expert"}}) {
        SCOPED_TRACE(c.Name);
        G.reset();
        StartToIdle();
        ClickOn(*G->NewGameButton);
        ClickOn(DifficultyButton(c.Button));
        int fixed = 0;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                fixed += G->Puzzle.Fixed(col, row);
                // In a fresh puzzle a cell holds a digit exactly when it is fixed, so no given is
                // left editable and no entry is already made.
                EXPECT_EQ(G->Puzzle.Digit(col, row) != 0, G->Puzzle.Fixed(col, row));
            }
        EXPECT_GE(fixed, c.FewestGivens);
        EXPECT_LE(fixed, c.MostGivens);
        EXPECT_EQ(ConflictCount(), 0);
        EXPECT_EQ(G->Puzzle.DifficultyName(), c.Name);
        EXPECT_FALSE(G->DifficultyPanel->Visible);
        // The button's click and the game's start; no error sound for a fresh puzzle.
        EXPECT_EQ(Played(), (std::vector<int>{TGame::SoundClick, TGame::SoundClick}));
    }
}

// Without a pinned seed the game takes its puzzles from the maker's thread, or a stored
// one when the maker is behind; either way a whole puzzle of the level. Ending the game
// while the maker works stops it.
TEST_F(GameStates, PuzzlesMadeAheadAndTheMakerStopsWithTheGame) {
    ASSERT_TRUE(Create(Device::Mode::Offscreen, false));
    PressKey(kCodeEsc);
    ASSERT_NE(G->Maker, nullptr);
    // Waits in real time because the maker works on its own thread. It polls every 10 ms and gives
    // up after 12000 tries, about two minutes, leaving the ASSERT to report it. Level 4 is the
    // expert level that button 3 starts.
    for (int i = 0; i < 12000 && !G->Maker->Ready(4); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(G->Maker->Ready(4));
    // The first from the maker; the next straight after, perhaps before it has one.
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        ClickOn(*G->NewGameButton);
        ClickOn(DifficultyButton(3));
        EXPECT_FALSE(G->DifficultyPanel->Visible);
        EXPECT_EQ(G->Puzzle.DifficultyName(), "expert");
        const TGrid& givens = G->Puzzle.Givens();
        const TGrid& solution = G->Puzzle.Solution();
        EXPECT_TRUE(IsSolved(solution));
        // A given is either blank or agrees with the solution stored beside it, so the two grids
        // belong to the same puzzle.
        for (std::size_t i = 0; i < 81; ++i) EXPECT_TRUE(givens[i] == 0 || givens[i] == solution[i]) << i;
        EXPECT_EQ(CountSolutionsWithin(givens, 1000000, 2), 1);
        EXPECT_TRUE(FitsLevel(4, GradePuzzle(givens, kHardestTechnique, true)));
    }
    G->FormDestroy();
    EXPECT_EQ(G->Maker, nullptr);
    G.reset();

    // Gone before it made anything.
    ASSERT_TRUE(Create(Device::Mode::Offscreen, false));
    // Here the form is destroyed without FormDestroy and right after creation, so its destruction
    // alone must cope with a maker that may still be busy.
    G.reset();
}

TEST_F(GameStates, ClockRunsOnlyWhilePlaying) {
    StartEasy();
    struct Case {
        const char* Name;
        std::function<void()> Enter;
        bool Runs;
    };
    const Case cases[] = {
        {"playing", [] {}, true},
        {"paused", [&] { ClickOn(*G->PauseButton); }, false},
        {"panel open", [&] { ClickOn(*G->HelpButton); }, false},
        {"solved", [&] { WinGame(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting anew returns the state to Playing and the time to zero, so after a single tick
        // the seconds are 1 if the clock ran and 0 if not.
        G->Startgame(1);
        c.Enter();
        G->GameTimerTimer();
        EXPECT_EQ(G->Puzzle.Time().Seconds, c.Runs ? 1 : 0);
    }
}

TEST_F(GameStates, ClockText) {
    StartEasy();
    struct Case {
        TElapsedTime Before;
        const char* Text;
    };
    // Each time is hours, minutes, seconds, and one tick is added: 0:00:59 carries into the minute
    // and gives 0:01:00. The step from 255 to 256 hours shows that the hours do not wrap at the
    // size of a byte. At the limit the tick changes nothing.
    const Case cases[] = {
        {{0, 0, 6}, "0:00:07"},
        {{0, 0, 59}, "0:01:00"},
        {{0, 59, 59}, "1:00:00"},
        {{1, 5, 41}, "1:05:42"},
        {{11, 59, 59}, "12:00:00"},
        {{255, 59, 59}, "256:00:00"},
        {{kMaxHours, 59, 59}, "99999:59:59"},  // the clock stops
    };
    for (const Case& c : cases) {
        SetGameTime(c.Before);
        G->GameTimerTimer();
        EXPECT_EQ(G->ElapsedTimeText, c.Text);
    }
    // Resetting the counters leaves the text until the next tick.
    G->Startgame(1);
    // The last row left 99999:59:59 on display, so Startgame has rewritten the text without
    // waiting for a tick.
    EXPECT_EQ(G->ElapsedTimeText, "0:00:00");
    SetGameTime({0, 0, 41});
    G->Startgame(1);
    EXPECT_EQ(G->ElapsedTimeText, "0:00:00");
    // One second, not 42: Startgame cleared the counters as well as the text.
    G->GameTimerTimer();
    EXPECT_EQ(G->ElapsedTimeText, "0:00:01");
}

// The message loop's idle calls on a fake clock: the frame cap sleeps, 60 steps and one
// clock tick a second.
TEST_F(GameStates, IdleRunsSixtyStepsAndOneTickASecond) {
    StartEasy();
    G->Idle();  // the timer's first frame only sets its start
    const double start = Clk.T;
    int steps = 0;
    // Idle returns the number of steps it ran. A hundred calls take one second on the fake clock,
    // so the cap holds each to 10 ms on average, and some calls run no step at all.
    for (int i = 0; i < 100; ++i) steps += G->Idle();
    EXPECT_NEAR(Clk.T - start, 1.0, 1e-6);
    EXPECT_GT(Clk.Slept, 0.99);
    // One step either way is allowed, as the second need not begin and end exactly on a step.
    EXPECT_GE(steps, 59);
    EXPECT_LE(steps, 61);
    // Moves the clock a little past the full second, so rounding in the summed sleeps cannot hold
    // back the tick, yet stays far short of a second one.
    Clk.T += 0.02;
    G->Idle();
    EXPECT_EQ(G->Puzzle.Time().Seconds, 1);
}
