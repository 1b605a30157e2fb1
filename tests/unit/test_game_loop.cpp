// The game's message loop: input handed over through the form, frames and the process
// steps they run.
#include "tests/unit/test_game_fixture.h"

namespace {

class GameLoop : public GameFixture {
protected:
    // Turns the loop as the real one does, the clock running on by the frames' own
    // sleeps, until every queued event is handed over and a few frames more.
    void TurnUntilQuiet() {
        for (int i = 0; i < 1000 && G->MainForm.Queued() > 0; ++i) G->MainForm.Turn(*G);
        for (int i = 0; i < 4; ++i) G->MainForm.Turn(*G);
    }
};

}  // namespace

TEST_F(GameLoop, FastTypingReachesTheNameBoxWhole) {
    StartEasy();
    G->SaveClick(nullptr);
    TLumEditBox& box = *G->SaveLoadPanel->EditBoxes[0];
    ClickOn(box.Background);
    ASSERT_TRUE(box.Focused);
    // Typed far faster than the steps run: every key is polled in the same batch.
    const std::string typed = "abcdefghijklmnop";
    for (char c : typed) G->MainForm.Post(InputEvent::Typed(c));
    G->MainForm.Post(InputEvent::Keyed(InputEvent::Kind::KeyDown, 8));
    G->MainForm.Post(InputEvent::Typed('Q'));
    TurnUntilQuiet();
    EXPECT_EQ(box.Text, "abcdefghijklmnoQ");
}

namespace {

// The real loop without SDL: sleeps as long as the game allows, then turns.
class SleepingLoop : public GameFixture {
protected:
    int Wakes = 0;
    double LastWait = 0;

    void SleepAndTurn() {
        LastWait = G->WaitTime(G->MainForm.InputWaiting());
        ASSERT_GE(LastWait, 0.0);
        Clk.T += LastWait;
        ++Wakes;
        G->MainForm.Turn(*G);
    }
    void RunFor(double seconds) {
        const double end = Clk.T + seconds;
        while (Clk.T < end) SleepAndTurn();
    }
    // Every 1/60 s period since the timer started is a step run or one slept through.
    long long StepsAccounted() const { return G->ATimer.StepsRun + G->ATimer.StepsRested; }
};

}  // namespace

TEST_F(SleepingLoop, EachScreenWakesOnlyWhenSomethingOnItCanChange) {
    struct Case {
        const char* Name;
        std::function<void()> Setup;
        int MaxWakes;  // in 10 s
    };
    const std::vector<Case> cases = {
        {"idle screen", [] {}, 11},
        {"board with the clock ticking", [this] { G->Startgame(1); }, 11},
        {"pause screen", [this] { G->Startgame(1); G->PausedGame(nullptr); }, 11},
        // Two wakes a second: the clock and the caret, 100 frames a phase.
        {"save panel with its caret", [this] { G->Startgame(1); G->SaveClick(nullptr); }, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartToIdle();
        c.Setup();
        RunFor(0.5);  // whatever the setup left to draw
        const int frames = G->ADevice.FramesDrawn();
        const auto time = G->Puzzle.Time();
        const long long start = StepsAccounted();
        const double t0 = Clk.T;
        Wakes = 0;
        RunFor(10.0);
        EXPECT_LE(Wakes, c.MaxWakes);
        EXPECT_GE(Wakes, 10);  // the clock keeps its second in every state
        EXPECT_NEAR(static_cast<double>(StepsAccounted() - start), (Clk.T - t0) * 60, 1.0);
        const bool ticking = G->ScreenState().Up == ScreenId::Playing;
        EXPECT_EQ(G->Puzzle.Time().Seconds, ticking ? (time.Seconds + 10) % 60 : time.Seconds);
        // A screen without a clock or a caret draws nothing more.
        if (!ticking && !G->BlinkingCaret()) {
            EXPECT_EQ(G->ADevice.FramesDrawn(), frames);
        }
        G.reset();
    }
}

TEST_F(SleepingLoop, TheCaretBlinksEverySecondAsAtOneHundredFrames) {
    StartEasy();
    G->SaveClick(nullptr);
    const TLumEditBox& box = *G->SaveLoadPanel->EditBoxes[0];
    ASSERT_TRUE(box.Focused);
    RunFor(0.01);
    std::vector<double> flips;
    bool on = box.CaretOn;
    const double end = Clk.T + 6.0;
    while (Clk.T < end) {
        SleepAndTurn();
        if (box.CaretOn != on) flips.push_back(Clk.T), on = box.CaretOn;
    }
    ASSERT_GE(flips.size(), 5u);
    for (size_t i = 1; i < flips.size(); ++i) EXPECT_NEAR(flips[i] - flips[i - 1], 1.0, 0.011);
}

TEST_F(SleepingLoop, TheSplashRunsEveryStepAsThePolledLoopDoes) {
    ASSERT_TRUE(Create());
    const double t0 = Clk.T;
    while (G->GameState() == TGame::Splash && Clk.T - t0 < 60) {
        SleepAndTurn();
        EXPECT_LE(LastWait, 1.0 / 60 + 1e-9);
    }
    ASSERT_EQ(G->GameState(), TGame::Playing);
    EXPECT_EQ(G->ATimer.StepsRested, 0);
    // 383 steps a picture (a count of 765 in twos), none lost or doubled.
    const double steps = 383.0 * static_cast<double>(G->SplashPhases.size());
    EXPECT_NEAR(static_cast<double>(G->ATimer.StepsRun), steps, 1.0);
    EXPECT_NEAR(Clk.T - t0, steps / 60, 2.0 / 60);
}

TEST_F(SleepingLoop, APointerMovingAtSixtyASecondWakesOnceAMoveAndKeepsTheStepRate) {
    StartEasy();
    RunFor(2.0);
    const long long start = StepsAccounted();
    const double t0 = Clk.T;
    Wakes = 0;
    int drawnAtOnce = 0;
    for (int i = 0; i < 600; ++i) {
        const double at = t0 + (i + 1) / 60.0;
        while (Clk.T + G->WaitTime(G->MainForm.InputWaiting()) < at) SleepAndTurn();
        Clk.T = at;
        const int x = 200 + (i * 7) % 400, y = 100 + (i * 3) % 400;
        G->MainForm.Post(InputEvent::Mouse(InputEvent::Kind::MouseMove, x, y));
        const int frames = G->ADevice.FramesDrawn();
        G->MainForm.Turn(*G);
        ++Wakes;
        // Seen by a step and drawn in the same turn.
        drawnAtOnce += G->CursorSprite->X == x && G->ADevice.FramesDrawn() > frames;
    }
    EXPECT_EQ(drawnAtOnce, 600);
    EXPECT_LE(Wakes, 600 + 12);  // and the clock's seconds
    EXPECT_NEAR(static_cast<double>(StepsAccounted() - start), (Clk.T - t0) * 60, 2.0);
}

// A notice in the hint's strip goes on time (a hint itself stays until the player acts).
TEST_F(SleepingLoop, ANoticeEndsOnTime) {
    StartEasy();
    RunFor(0.5);
    G->ShowNotice("a notice");
    ASSERT_TRUE(G->HintShowing());
    const double until = G->HintShown.Until;
    while (Clk.T < until) SleepAndTurn();
    EXPECT_DOUBLE_EQ(Clk.T, until);  // woken for it, not at the next second after
    EXPECT_FALSE(G->HintShowing());
}
