// The form's hand-over of input events: what waits for a process step, what the game
// receives, and the modifiers of a key taken from the key event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Form.h"
#include "platform/Keyboard.h"

namespace {

using K = InputEvent::Kind;

// Writes every call as a short word; Idle runs the steps it is told.
class Recorder : public FormEvents {
public:
    std::vector<std::string> Log;
    int StepsPerFrame = 1;
    void MouseDown(int button, int shift, int x, int y) override {
        Log.push_back("down" + std::to_string(button) + Held(shift) + At(x, y));
    }
    void MouseMove(int shift, int x, int y) override { Log.push_back("move" + Held(shift) + At(x, y)); }
    void KeyPress(char& key) override { Log.push_back(std::string("char:") + Printable(key)); }
    void KeyDown(int& key, int shift) override {
        Log.push_back("key" + std::to_string(key) + ((shift & kShiftAlt) ? "+alt" : ""));
    }
    int Idle() override {
        Log.push_back("step" + std::to_string(StepsPerFrame));
        return StepsPerFrame;
    }

private:
    static std::string Held(int shift) { return (shift & kShiftLeft) ? "[L]" : ""; }
    static std::string At(int x, int y) { return "@" + std::to_string(x) + "," + std::to_string(y); }
    static std::string Printable(char c) {
        return c == 13 ? "CR" : c == 8 ? "BS" : std::string(1, c);
    }
};

struct FormFixture : ::testing::Test {
    Device Dev;
    Keyboard Keys;
    Form F{Dev, Keys};
    Recorder Game;
};

}  // namespace

TEST_F(FormFixture, EventsThatNeedAStepWaitForOneInOrder) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        std::vector<std::string> expected;
    } cases[] = {
        {"a quick click: the press waits for the move, the release for the press",
         {InputEvent::Mouse(K::MouseMove, 5, 6), InputEvent::Mouse(K::MouseDown, 5, 6, kButtonLeft),
          InputEvent::Mouse(K::MouseUp, 5, 6, kButtonLeft)},
         {"move@5,6", "step1", "down1[L]@5,6", "step1", "move@5,6", "step1"}},
        {"typed characters reach the game one a step, none lost",
         {InputEvent::Typed('a'), InputEvent::Typed('b'), InputEvent::Typed('c')},
         {"char:a", "step1", "char:b", "step1", "char:c", "step1"}},
        {"Enter and Backspace type too, and wait their turn like any character",
         {InputEvent::Typed('x'), InputEvent::Keyed(K::KeyDown, 8), InputEvent::Keyed(K::KeyDown, 13)},
         {"char:x", "step1", "char:BS", "key8", "step1", "char:CR", "key13", "step1"}},
        {"Alt+Enter switches the display only and overtakes no waiting character",
         {InputEvent::Typed('x'), InputEvent::Keyed(K::KeyDown, 13, kShiftAlt), InputEvent::Typed('y')},
         {"char:x", "key13+alt", "step1", "char:y", "step1"}},
        {"moves and keys that type nothing never wait",
         {InputEvent::Mouse(K::MouseMove, 1, 1), InputEvent::Mouse(K::MouseMove, 2, 2),
          InputEvent::Keyed(K::KeyDown, 27, 0, kKeyEsc), InputEvent::Keyed(K::KeyUp, 27, 0, kKeyEsc)},
         {"move@1,1", "move@2,2", "key27", "step1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard keys;
        Form form(Dev, keys);
        Recorder game;
        for (const InputEvent& e : c.events) form.Post(e);
        for (int i = 0; i < 20 && form.Queued() > 0; ++i) form.Turn(game);
        EXPECT_EQ(game.Log, c.expected);
    }
}

TEST_F(FormFixture, NothingWaitsPastAFrameThatRanNoStep) {
    F.Post(InputEvent::Typed('a'));
    F.Post(InputEvent::Typed('b'));
    Game.StepsPerFrame = 0;
    F.Turn(Game);
    F.Turn(Game);
    EXPECT_EQ(Game.Log, (std::vector<std::string>{"char:a", "step0", "step0"}));
    Game.StepsPerFrame = 2;
    F.Turn(Game);
    F.Turn(Game);
    EXPECT_EQ(Game.Log.back(), "step2");
    EXPECT_EQ(Game.Log[Game.Log.size() - 2], "char:b");
}

// SDL sends Alt with the key event; by the time the form handles it, the release of
// Alt can already have been polled, so SDL's current modifier state says no Alt.
TEST_F(FormFixture, ModifiersOfAKeyComeFromItsOwnEvent) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_SetModState(KMOD_NONE);
    struct Case {
        Uint16 mod;
        std::vector<std::string> expected;
    } cases[] = {
        {KMOD_LALT, {"key13+alt", "step1"}},
        {KMOD_RALT | KMOD_NUM, {"key13+alt", "step1"}},
        {KMOD_NUM, {"char:CR", "key13", "step1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.scancode = SDL_SCANCODE_RETURN;
        ev.key.keysym.sym = SDLK_RETURN;
        ev.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
        Keyboard keys;
        Form form(Dev, keys);
        Recorder game;
        form.PollSdl();
        form.Turn(game);
        EXPECT_EQ(game.Log, c.expected);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
