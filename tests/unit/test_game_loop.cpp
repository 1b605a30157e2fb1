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
