// The form's hand-over of input events: everything queued goes to the game in order in
// one turn, what the game receives, and the modifiers of a key taken from the key event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Form.h"
#include "platform/Keyboard.h"

namespace {

using K = InputEvent::Kind;

// Writes every event as a short word; Idle runs the steps it is told.
class Recorder : public FormEvents {
public:
    std::vector<std::string> Log;
    // Idle returns this as its step count and writes it into the log, so at the default of 1 a
    // frame reads "step1".
    int StepsPerFrame = 1;
    void Input(const InputEvent& e) override {
        switch (e.Type) {
        case K::MouseDown: Log.push_back("down" + std::to_string(e.Button) + Held(e.Mods) + At(e)); break;
        case K::MouseUp: Log.push_back("up" + std::to_string(e.Button) + Held(e.Mods) + At(e)); break;
        case K::MouseMove: Log.push_back("move" + Held(e.Mods) + At(e)); break;
        case K::Char: Log.push_back(std::string("char:") + Printable(e.Ch)); break;
        // Alt is the only modifier written out, so a key with any other modifier logs the same
        // word as the plain key.
        case K::KeyDown: Log.push_back("key" + std::to_string(e.Key) + ((e.Mods & kShiftAlt) ? "+alt" : "")); break;
        case K::KeyUp: Log.push_back("keyup" + std::to_string(e.Key)); break;
        case K::Wheel: Log.push_back("wheel" + std::to_string(e.Delta)); break;
        case K::FocusLost: Log.push_back("focus lost"); break;
        // A kind without a word of its own still leaves a mark, so an unexpected hand-over breaks
        // the list or count a test compares.
        default: Log.push_back("?"); break;
        }
    }
    // Logging here puts the frame in the same sequence as the input, which lets a test see that
    // input comes before the step and that a turn runs one frame.
    int Idle() override {
        Log.push_back("step" + std::to_string(StepsPerFrame));
        return StepsPerFrame;
    }

private:
    // Reports the left button alone, read from the event's modifiers rather than from its Button:
    // a right button held down adds nothing.
    static std::string Held(int shift) { return (shift & kShiftLeft) ? "[L]" : ""; }
    static std::string At(const InputEvent& e) { return "@" + std::to_string(e.X) + "," + std::to_string(e.Y); }
    // Carriage return (13) and backspace (8) get names so that expected lists stay readable; any
    // other character stands for itself.
    static std::string Printable(char c) {
        return c == 13 ? "CR" : c == 8 ? "BS" : std::string(1, c);
    }
};

// F is constructed from Dev, so Dev has to stay declared before it.
struct FormFixture : ::testing::Test {
    Device Dev;
    Form F{Dev};
    Recorder Game;
};

}  // namespace

// Some expected words come from the form, not from the posted event. A move posted without a
// button reads "move[L]" between press and release, the release itself no longer counts as held,
// and key 8 or 13 without Alt is followed by its character.
TEST_F(FormFixture, EverythingQueuedGoesOverInOrderInOneTurn) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        std::vector<std::string> expected;
    } cases[] = {
        {"a quick click: move, press and release, the button held between them",
         {InputEvent::Mouse(K::MouseMove, 5, 6), InputEvent::Mouse(K::MouseDown, 5, 6, kButtonLeft),
          InputEvent::Mouse(K::MouseUp, 5, 6, kButtonLeft)},
         {"move@5,6", "down1[L]@5,6", "up1@5,6", "step1"}},
        {"typed characters, none lost",
         {InputEvent::Typed('a'), InputEvent::Typed('b'), InputEvent::Typed('c')},
         {"char:a", "char:b", "char:c", "step1"}},
        {"Enter and Backspace type too, after the key itself",
         {InputEvent::Typed('x'), InputEvent::Keyed(K::KeyDown, 8), InputEvent::Keyed(K::KeyDown, 13)},
         {"char:x", "key8", "char:BS", "key13", "char:CR", "step1"}},
        {"Alt+Enter switches the display only",
         {InputEvent::Typed('x'), InputEvent::Keyed(K::KeyDown, 13, kShiftAlt), InputEvent::Typed('y')},
         {"char:x", "key13+alt", "char:y", "step1"}},
        {"a move while the button is held says so",
         {InputEvent::Mouse(K::MouseDown, 1, 1, kButtonLeft), InputEvent::Mouse(K::MouseMove, 2, 2),
          InputEvent::Mouse(K::MouseUp, 2, 2, kButtonLeft), InputEvent::Mouse(K::MouseMove, 3, 3)},
         {"down1[L]@1,1", "move[L]@2,2", "up1@2,2", "move@3,3", "step1"}},
        {"a held button is let go when the focus goes",
         {InputEvent::Mouse(K::MouseDown, 1, 1, kButtonLeft), InputEvent{.Type = K::FocusLost},
          InputEvent::Mouse(K::MouseMove, 2, 2)},
         {"down1[L]@1,1", "focus lost", "move@2,2", "step1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form and recorder for each case keep a held button or old log words from leaking
        // into the next one.
        Form form(Dev);
        Recorder game;
        for (const InputEvent& e : c.events) form.Post(e);
        form.Turn(game);
        EXPECT_EQ(game.Log, c.expected);
        EXPECT_EQ(form.Queued(), 0u);
    }
}

// Even i presses and odd i releases the same digit key. The first is '1' (49); the last, i = 2999,
// gives 1499 % 9 = 5, so '6' (54) is released.
TEST_F(FormFixture, ABurstIsTakenWholeAndAQuitBehindItEndsTheSameTurn) {
    for (int i = 0; i < 3000; ++i) F.Post(InputEvent::Keyed(i % 2 ? K::KeyUp : K::KeyDown, '1' + (i / 2) % 9));
    F.Post(InputEvent{.Type = K::Quit});
    F.Post(InputEvent::Typed('z'));  // after the quit: never handed over
    F.Turn(Game);
    EXPECT_TRUE(F.IsClosed());
    // An assertion that stops the test, because front() and back() below need a log that isn't
    // empty. Exactly 3000 also shows that neither the quit nor the typed 'z' reached the game.
    ASSERT_EQ(Game.Log.size(), 3000u);  // no frame once closed
    EXPECT_EQ(Game.Log.front(), "key49");
    EXPECT_EQ(Game.Log.back(), "keyup54");
}

// Here the quit arrives through SDL's own queue, behind a hundred key presses. PollSdl alone must
// close the form, as no Turn is run to hand the keys over.
TEST_F(FormFixture, AQuitFromTheWindowClosesAtOnceWhateverIsQueued) {
    // SDL's event queue has to be running before SDL_PushEvent can add to it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (int i = 0; i < 100; ++i) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_1;
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative number on error. It copies the event, so the local may go out of scope.
        ASSERT_EQ(SDL_PushEvent(&key), 1);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    F.PollSdl();
    EXPECT_TRUE(F.IsClosed());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// SDL sends Alt with the key event; by the time the form handles it, the release of
// Alt can already have been polled, so SDL's current modifier state says no Alt.
TEST_F(FormFixture, ModifiersOfAKeyComeFromItsOwnEvent) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // With the global state holding no modifier, Alt can only come from the event's own mod field;
    // a form asking SDL for the current state would fail the first two cases.
    SDL_SetModState(KMOD_NONE);
    struct Case {
        Uint16 mod;
        // Either Alt key counts, also with Num Lock on, and suppresses the character. Num Lock
        // alone isn't Alt, so Enter still types CR.
        std::vector<std::string> expected;
    } cases[] = {
        {KMOD_LALT, {"key13+alt", "step1"}},
        {KMOD_RALT | KMOD_NUM, {"key13+alt", "step1"}},
        {KMOD_NUM, {"key13", "char:CR", "step1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mod);
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.scancode = SDL_SCANCODE_RETURN;
        ev.key.keysym.sym = SDLK_RETURN;
        ev.key.keysym.mod = c.mod;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
        Form form(Dev);
        Recorder game;
        // PollSdl takes the pushed event from SDL into the form, and Turn then hands it to the
        // recorder and runs the frame.
        form.PollSdl();
        form.Turn(game);
        EXPECT_EQ(game.Log, c.expected);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
