/*
 * Drives widgets with scripted pointer, key and wheel input, then checks their public state and
 * the drawing commands they leave on a canvas. A shared fixture builds images and a font of fixed
 * sizes by hand, so expected positions can be worked out on paper. Pointer input goes through
 * Step, which turns a plain held-or-not flag into press and release events. Output is read back by
 * filters over the recorded commands, which pile up until BeginFrame, so a test that compares one
 * drawing at a time starts a new frame before it. Derived fixtures add an edit box, a list box or
 * a filled panel once the base set-up has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/ImageList.h"
#include "widgets/LumInt.h"

namespace {

// The five colours differ from one another, so a colour found on a drawn command tells which state
// produced it.
constexpr Color kNormal = RGBA(0, 0, 0, 255);
constexpr Color kHover = RGBA(100, 100, 255, 255);
constexpr Color kDisabled = RGBA(9, 9, 9, 255);
constexpr Color kSelect = RGBA(0, 100, 100, 100);
constexpr Color kRowHover = RGBA(0, 100, 225, 100);

// Equality compares the floats exactly. That works because the sizes and positions used in these
// tests are whole numbers.
struct Written {
    std::string Text;
    float X, Y;
    bool operator==(const Written&) const = default;
};

// gtest finds this operator through the argument's namespace and uses it to print the values when
// a comparison fails.
std::ostream& operator<<(std::ostream& os, const Written& w) {
    return os << '"' << w.Text << "\" at (" << w.X << ", " << w.Y << ")";
}

// Images added by hand (never decoded) and a font whose every glyph is 10 pixels wide
// and 12 high.
class Widgets : public ::testing::Test {
protected:
    // Widgets look their images up by key when they are built, so derived fixtures must run this
    // before constructing one. The sizes are what the expected numbers below rest on.
    void SetUp() override {
        images.Add("button.image", 100, 160, 100, 40, "");  // four 100x40 states
        images.Add("up.image", 16, 16, 16, 16, "");
        images.Add("editbox.image", 200, 60, 200, 30, "");
        images.Add("caret.image", 4, 20, 4, 20, "");
        images.Add("listbox.image", 200, 160, 200, 160, "");
        images.Add("textbox.image", 100, 100, 100, 100, "");
        images.Add("panel.image", 400, 300, 400, 300, "");
        // Glyphs start at code 32, so control characters have none, though an edit box may still
        // hold them as text.
        for (int c = 32; c < 256; ++c) {
            font.Glyphs[static_cast<size_t>(c)].Present = true;
            font.Glyphs[static_cast<size_t>(c)].Advance = 10;
        }
        font.LineHeight = 12;
        // Widgets that draw without being handed a canvas write here, which puts their text among
        // the same recorded commands.
        font.Target = &canvas;
    }

    // Lists texts in the order they were drawn. The strings are copies, so a result stays valid
    // after the next BeginFrame.
    std::vector<Written> TextsWritten() const {
        std::vector<Written> out;
        for (const DrawCmd& c : canvas.Commands())
            if (c.Kind == DrawKind::Text) out.push_back({std::string(canvas.TextOf(c)), c.X, c.Y});
        return out;
    }

    // The pointers refer to the canvas's own command list, so use them before anything more is
    // drawn or a new frame begins.
    std::vector<const DrawCmd*> Of(DrawKind kind) const {
        std::vector<const DrawCmd*> out;
        for (const DrawCmd& c : canvas.Commands())
            if (c.Kind == kind) out.push_back(&c);
        return out;
    }

    // Rows of the list's bands drawn in one colour.
    std::vector<int> BandRows(const TLumListBox& box, Color color) const {
        // Turns a band's top back into a row number relative to the list's text origin: with TextY
        // 0 and rows of 20, a band at y 40 is row 2. Only the first corner's colour is compared.
        std::vector<int> rows;
        for (const DrawCmd* c : Of(DrawKind::Rect))
            if (c->Colors.c[0] == color)
                rows.push_back((static_cast<int>(c->Y) - static_cast<int>(box.TextY)) /
                               box.RowHeight);
        return rows;
    }

    // The pointer at (x, y) with the left button held or not; a change of the button
    // since the last update is a press or a release.
    template <class W>
    void Step(W& widget, int x, int y, bool down) {
        // Pressed and Released are true just for the update in which the button changed. Repeating
        // a step with the same down value therefore means holding or hovering, not another press.
        TPointer p{x, y, down};
        p.Pressed = down && !Held;
        p.Released = !down && Held;
        Held = down;
        widget.Update(p);
    }

    template <class W>
    void Click(W& widget, int x, int y) {
        // Two updates at one spot. Handlers are expected to run during the second one, since a
        // click counts on release.
        Step(widget, x, y, true);
        Step(widget, x, y, false);
    }

    // Drops the result that tells whether the character was taken; tests that need it call the box
    // directly.
    static void Type(TLumEditBox& box, char c) { box.Type(c); }

    // Shared by every widget a test steps, and not reset between the rows of a table. A sequence
    // that ended with the button down would rob the next one of its press.
    bool Held = false;

    Canvas canvas;
    ImageList images;
    BitmapFont font;
};

// ---- Button ----

struct ButtonStep {
    // One pointer update and the state expected right after it.
    int X, Y;
    bool Down;
    int SetEnabled;  // -1 leaves Enabled alone
    // Index of the face within the image: in the table below 0 is the plain face, 1 hovered, 2
    // held down and 3 disabled.
    int Pattern;
    Color Caption;
    // Running total since the button was built, not the clicks of this step alone.
    int Clicks;
};

struct ButtonCase {
    const char* Name;
    bool Hidden;
    std::vector<ButtonStep> Steps;
};

// A click needs a press that began inside and a release whose preceding update also had the
// pointer held inside. Going (50,40) down, (200,40) down, (50,40) up gives no click, while coming
// back to (50,40) still held before letting go gives one.
TEST_F(Widgets, ButtonPressReleaseSequences) {
    // The button covers (10, 20) to (110, 60), edges included.
    const std::vector<ButtonCase> cases = {
        {"press and release inside", false,
         {{50, 40, false, -1, 1, kHover, 0},
          {50, 40, true, -1, 2, kNormal, 0},
          {50, 40, false, -1, 1, kHover, 1},
          {50, 40, false, -1, 1, kHover, 1}}},
        {"press inside, leave, release back inside", false,
         {{50, 40, true, -1, 2, kNormal, 0},
          {200, 40, true, -1, 0, kNormal, 0},
          {50, 40, false, -1, 1, kHover, 0}}},
        {"press inside, leave, come back held, release", false,
         {{50, 40, true, -1, 2, kNormal, 0},
          {200, 40, true, -1, 0, kNormal, 0},
          {50, 40, true, -1, 2, kNormal, 0},
          {50, 40, false, -1, 1, kHover, 1}}},
        {"press outside, move in, release: a press that began elsewhere never clicks", false,
         {{0, 0, true, -1, 0, kNormal, 0},
          {50, 40, true, -1, 0, kNormal, 0},
          {50, 40, false, -1, 1, kHover, 0}}},
        {"bottom-right corner is inside", false,
         {{110, 60, true, -1, 2, kNormal, 0}, {110, 60, false, -1, 1, kHover, 1}}},
        {"top-left corner is inside", false,
         {{10, 20, true, -1, 2, kNormal, 0}, {10, 20, false, -1, 1, kHover, 1}}},
        {"one past the right and bottom edges is outside", false,
         {{111, 40, true, -1, 0, kNormal, 0},
          {50, 61, true, -1, 0, kNormal, 0},
          {50, 61, false, -1, 0, kNormal, 0}}},
        {"disabled while armed, enabled again", false,
         {{50, 40, true, -1, 2, kNormal, 0},
          {50, 40, false, 0, 3, kDisabled, 0},
          {50, 40, true, -1, 3, kDisabled, 0},
          {50, 40, false, 1, 1, kHover, 1}}},
        {"hidden button does not change", true,
         {{50, 40, true, -1, 0, kNormal, 0}, {50, 40, false, -1, 0, kNormal, 0}}},
    };
    // A new button is built per row, but the fixture's Held carries over. The rows work on their
    // own because each one ends with the button up.
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLumButton button("button.image", "OK", 10, 20, images, &font);
        button.SetColors(kNormal, kHover, kDisabled);
        button.Visible = !c.Hidden;
        int clicks = 0;
        button.OnClick = [&](TLumObject* sender) {
            EXPECT_EQ(sender, &button);
            ++clicks;
        };
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            const ButtonStep& s = c.Steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Applied before the pointer update, so the expected face and colour of this same step
            // already reflect it.
            if (s.SetEnabled >= 0) button.Enabled = s.SetEnabled == 1;
            Step(button, s.X, s.Y, s.Down);
            EXPECT_EQ(button.Pattern, s.Pattern);
            EXPECT_EQ(button.CaptionColor, s.Caption);
            EXPECT_EQ(clicks, s.Clicks);
        }
    }
}

// The handler changes the very button that is still in the middle of its Update, so Update must
// cope with Visible and Caption changing under it.
TEST_F(Widgets, ButtonHandlerMayHideItsButton) {
    TLumButton button("button.image", "OK", 10, 20, images, &font);
    button.OnClick = [&](TLumObject* sender) {
        auto* b = static_cast<TLumButton*>(sender);
        b->Visible = false;
        b->SetCaption("Gone");
    };
    Click(button, 50, 40);
    EXPECT_FALSE(button.Visible);
    EXPECT_EQ(button.Caption, "Gone");
    Click(button, 50, 40);  // hidden: nothing happens, nothing crashes
}

TEST_F(Widgets, ButtonCaptionIsCentredAndDrawnInItsColour) {
    TLumButton button("button.image", "OK", 10, 20, images, &font);
    // Image centre (60, 40); "OK" is 20 x 12.
    EXPECT_DOUBLE_EQ(button.CaptionX, 50);
    // Half the text height above the centre: 40 - 12 / 2 = 34.
    EXPECT_DOUBLE_EQ(button.CaptionY, 34);
    button.SetCaption("Cancel");  // 60 wide: moves left by half the growth
    EXPECT_DOUBLE_EQ(button.CaptionX, 30);
    // Moving the button must carry the caption and the hit area along. The image centre becomes
    // (50, 20), so the 60-wide caption starts at 50 - 30 = 20 and 20 - 6 = 14.
    button.SetPosition(0, 0);
    EXPECT_DOUBLE_EQ(button.CaptionX, 20);
    EXPECT_DOUBLE_EQ(button.CaptionY, 14);
    EXPECT_EQ(button.Bounds.Right, 100);

    button.SetColors(kNormal, kHover, kDisabled);
    // Hovers without pressing, so both the face and the caption colour should differ from the
    // plain ones when drawn.
    Step(button, 50, 20, false);
    button.Draw(canvas);
    // An assertion that stops the test, because the next line indexes the first element.
    ASSERT_EQ(Of(DrawKind::PictureBlend).size(), 1u);
    EXPECT_EQ(Of(DrawKind::PictureBlend)[0]->Pattern, 1);
    ASSERT_EQ(Of(DrawKind::Text).size(), 1u);
    EXPECT_EQ(Of(DrawKind::Text)[0]->Colors.c[0], kHover);
    EXPECT_EQ(TextsWritten(), (std::vector<Written>{{"Cancel", 20, 14}}));
}

// The face and caption drawn follow the button as it is when drawn, not as the last
// pointer update left it: a button disabled before any update, a handler's new colours
// over a hovered face, a button enabled again.
TEST_F(Widgets, ButtonDrawsItsStateAsItIsNow) {
    struct Case {
        const char* Name;
        // Brings the button into the state to be drawn. Nothing updates it between this and Draw,
        // so stale colours or faces would show.
        std::function<void(TLumButton&)> Change;
        int Pattern;
        Color Caption;
    };
    const Case cases[] = {
        {"disabled before any update", [](TLumButton& b) { b.Enabled = false; }, 3, kDisabled},
        {"new colours while hovered",
         [&](TLumButton& b) {
             // The hover comes first and the colours change after it. The normal and disabled
             // colours are swapped while the hover colour stays, so a caption redrawn in the
             // normal colour would be caught.
             Step(b, 50, 40, false);
             b.SetColors(kDisabled, kHover, kNormal);
         },
         1, kHover},
        {"enabled again without an update",
         [&](TLumButton& b) {
             // An update while disabled lets the disabled face settle before the button is enabled
             // again. Drawing must then show face 0, although no later update has run.
             b.Enabled = false;
             Step(b, 0, 0, false);
             b.Enabled = true;
         },
         0, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drops what the previous row drew; otherwise the counts of one below would fail from the
        // second row on.
        canvas.BeginFrame();
        TLumButton button("button.image", "OK", 10, 20, images, &font);
        button.SetColors(kNormal, kHover, kDisabled);
        c.Change(button);
        button.Draw(canvas);
        ASSERT_EQ(Of(DrawKind::PictureBlend).size(), 1u);
        EXPECT_EQ(Of(DrawKind::PictureBlend)[0]->Pattern, c.Pattern);
        ASSERT_EQ(Of(DrawKind::Text).size(), 1u);
        EXPECT_EQ(Of(DrawKind::Text)[0]->Colors.c[0], c.Caption);
    }
}

TEST_F(Widgets, ImageOnlyButtonStartsHiddenAndEmptyCaptionDrawsOnlyTheImage) {
    // Built without a caption or font. It starts invisible, so the first Draw must leave no
    // commands.
    TLumButton arrow("up.image", 5, 5, images);
    EXPECT_DOUBLE_EQ(arrow.CaptionX, 13);  // centre of the 16x16 image
    arrow.Draw(canvas);
    EXPECT_TRUE(canvas.Commands().empty());
    arrow.Visible = true;
    arrow.Draw(canvas);
    TLumButton close("button.image", "", 0, 0, images, &font);
    close.Draw(canvas);
    // One image from the arrow's second Draw and one from the captionless button, both in the same
    // frame.
    EXPECT_EQ(Of(DrawKind::PictureBlend).size(), 2u);
    EXPECT_TRUE(Of(DrawKind::Text).empty());
}

// ---- Text label and text box ----

TEST_F(Widgets, TextBoxWrapsWords) {
    struct Case {
        const char* Text;
        std::vector<Written> Expected;
    };
    // The box is 100 wide at (0, 0); every character is 10 wide; a line advances 14.
    const std::vector<Case> cases = {
        {"", {{" ", 0, 0}}},
        {"abcdefghijkl", {{"abcdefghijkl ", 0, 14}}},
        {"abcd abc", {{"abcd ", 0, 0}, {"abc ", 50, 0}}},
        {"abcd abcd", {{"abcd ", 0, 0}, {"abcd ", 0, 14}}},
        {"abcd efghi jk", {{"abcd ", 0, 0}, {"efghi ", 0, 14}, {"jk ", 60, 14}}},
        {"ab #13 cd", {{"ab ", 0, 0}, {"cd ", 0, 14}}},
        {"#13", {}},
        {"abcd abcd #13 x", {{"abcd ", 0, 0}, {"abcd ", 0, 14}, {"x ", 0, 28}}},
        {"a.#13 cd", {{"a.#13 ", 0, 0}, {"cd ", 60, 0}}},
        {"ab  cd", {{"ab ", 0, 0}, {" ", 30, 0}, {"cd ", 40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        canvas.BeginFrame();
        TLumTextBox box("textbox.image", c.Text, 0, 0, images, &font);
        box.Draw(canvas);
        EXPECT_EQ(TextsWritten(), c.Expected);
    }
}

TEST_F(Widgets, TextBoxOffsetsMoveTheTextAndNarrowTheLine) {
    TLumTextBox box("textbox.image", "abcd abc", 20, 30, images, &font);
    box.Color = kHover;
    box.SetOffset(3, 3);  // wraps at 100 - 3 - 3 = 94
    // The offset is kept across the move: the text starts at 40 + 3, 50 + 3. The second word
    // follows at 43 + 50 = 93, since 50 + 40 = 90 is still under 94.
    box.SetPosition(40, 50);
    box.Draw(canvas);
    EXPECT_EQ(TextsWritten(), (std::vector<Written>{{"abcd ", 43, 53}, {"abc ", 93, 53}}));
    EXPECT_EQ(Of(DrawKind::Text)[0]->Colors.c[0], kHover);
    canvas.BeginFrame();
    // The second word now moves down one line of 14, from y 53 to 67.
    box.SetText("abcd abcd");  // 100 >= 94
    box.Draw(canvas);
    EXPECT_EQ(TextsWritten(), (std::vector<Written>{{"abcd ", 43, 53}, {"abcd ", 43, 67}}));
}

TEST_F(Widgets, TextLabelWritesOnItsFontsCanvas) {
    TLumText label("Difficulty:", 5, 6, kHover, &font);
    // Draw takes no canvas here; the text arrives through the font's Target, set in the fixture.
    label.Draw();
    // Text is assigned directly, with no setter, so the label has to read it at the time it draws.
    label.Text = "Load Sudoku:";
    label.SetPosition(7, 8);
    label.Draw();
    EXPECT_EQ(TextsWritten(),
              (std::vector<Written>{{"Difficulty:", 5, 6}, {"Load Sudoku:", 7, 8}}));
}

// ---- Edit box ----

class EditBox : public Widgets {
protected:
    // The base must run first, as the constructor needs the images and the font. The offset puts
    // the text origin at (105, 208).
    void SetUp() override {
        Widgets::SetUp();
        box = std::make_unique<TLumEditBox>("editbox.image", "caret.image", 100, 200, images,
                                            &font);
        box->SetOffset(5, 8);
    }
    // Gives the box focus by a click inside its frame and leaves the button up, so a later Step
    // with down set counts as a new press.
    void Focus() {
        Step(*box, 110, 210, true);
        Step(*box, 110, 210, false);
    }
    // Declared in the derived fixture, so it is destroyed before the images and the font it was
    // built with.
    std::unique_ptr<TLumEditBox> box;
};

TEST_F(EditBox, TypingRespectsTheLimitAndBackspace) {
    box->CharLimit = 3;
    Focus();
    // The fourth letter is over the limit of 3 and is dropped, not swapped for an earlier one.
    for (char c : std::string("abcd")) Type(*box, c);
    EXPECT_EQ(box->Text, "abc");
    Type(*box, 8);
    EXPECT_EQ(box->Text, "ab");
    Type(*box, 'e');
    EXPECT_EQ(box->Text, "abe");
    // Five backspaces on three characters: the extra two meet empty text and must change nothing.
    for (int i = 0; i < 5; ++i) Type(*box, 8);
    EXPECT_EQ(box->Text, "");
    Type(*box, 1);  // other control characters are text like any letter
    EXPECT_EQ(box->Text, std::string(1, '\1'));
}

TEST_F(EditBox, TextStopsAtTheFramesRightEdge) {
    // 200 wide at x 100, text from 105, inset 5 on the right, a 4-pixel caret 2 after
    // the text: 184 pixels, 18 characters of this font.
    box->CharLimit = 38;
    Focus();
    // 25 is below the character limit of 38, so it is the frame's width that stops the typing.
    for (int i = 0; i < 25; ++i) Type(*box, 'w');
    EXPECT_EQ(box->Text, std::string(18, 'w'));
    // The caret's right edge is at 105 + 180 + 2 + 4 = 291, within the limit of 295. A nineteenth
    // character would push it to 301.
    EXPECT_LE(box->Caret.X + box->Caret.Width, box->Background.X + box->Background.Width - 5);
    Type(*box, 8);
    Type(*box, 'x');
    EXPECT_EQ(box->Text, std::string(17, 'w') + "x");

    box->SetText(std::string(30, 'n'));  // a longer name from the list is kept whole
    EXPECT_EQ(box->Text.size(), 30u);
    box->Draw(canvas);
    // Text set from code may be longer than fits. It is drawn cut to the 18 characters that typing
    // would allow, and the caret follows the drawn part.
    EXPECT_EQ(TextsWritten(), (std::vector<Written>{{std::string(18, 'n'), 105, 208}}));
    EXPECT_DOUBLE_EQ(box->Caret.X, 105 + 180 + 2);
}

TEST_F(EditBox, CaretStandsAfterTheShownText) {
    // Caret 4x20 on a 30-high frame: top at 200 + 15 - 10.
    EXPECT_DOUBLE_EQ(box->Caret.Y, 205);
    EXPECT_DOUBLE_EQ(box->Caret.X, 105 + 2);
    box->SetText("ab");
    EXPECT_DOUBLE_EQ(box->Caret.X, 105 + 20 + 2);
    // The frame's width would allow 18 characters, so the cut to ten comes from a character count
    // and not from the width.
    box->SetText("abcdefghijklmn");  // 14 characters, 10 shown
    EXPECT_DOUBLE_EQ(box->Caret.X, 105 + 100 + 2);
    box->Draw(canvas);
    EXPECT_EQ(TextsWritten(), (std::vector<Written>{{"abcdefghij", 105, 208}}));
    // Text and caret move with the frame, and the caret keeps its distance after the ten shown
    // characters: 115 + 100 + 2.
    box->SetPosition(110, 210);
    EXPECT_DOUBLE_EQ(box->TextX, 115);
    EXPECT_DOUBLE_EQ(box->Caret.X, 115 + 100 + 2);
    EXPECT_DOUBLE_EQ(box->Caret.Y, 215);
}

TEST_F(EditBox, EnterReportsTheTextThenClearsIt) {
    Focus();
    for (char c : std::string("game1")) Type(*box, c);
    std::string seen;
    // The handler must run before the text is cleared, because it reads the box itself; cleared
    // earlier, seen would be empty.
    box->OnEnter = [&](TLumObject* sender) {
        EXPECT_EQ(sender, box.get());
        seen = box->Text;
    };
    Type(*box, 13);
    EXPECT_EQ(seen, "game1");
    EXPECT_EQ(box->Text, "");
    // With no text the caret returns to the text origin plus half its own width, 105 + 2.
    EXPECT_DOUBLE_EQ(box->Caret.X, box->TextX + box->Caret.HalfWidth);
}

TEST_F(EditBox, FocusComesAndGoesWithClicks) {
    // The result tells the caller whether the box used the character, so an unfocused box must
    // refuse it as well as leave the text alone.
    EXPECT_FALSE(box->Type('x'));  // unfocused: not taken
    Focus();
    EXPECT_TRUE(box->Focused);
    EXPECT_EQ(box->Background.Pattern, 1);
    EXPECT_EQ(box->Text, "");

    // The point lies below the frame, which ends at y 230. The press alone takes the focus away;
    // no release is needed.
    Step(*box, 300, 300, true);  // a press anywhere else takes the focus away
    EXPECT_FALSE(box->Focused);
    EXPECT_EQ(box->Background.Pattern, 0);
    EXPECT_FALSE(box->Type('y'));
    EXPECT_EQ(box->Text, "");
}

TEST_F(EditBox, CaretBlinksByDrawnFrames) {
    int caretDraws = 0;
    // Caret and frame are both picture commands, so the caret is told apart by its image's index.
    // The count adds up over frames, which is why each frame is begun anew before drawing.
    auto countCaret = [&] {
        for (const DrawCmd* c : Of(DrawKind::PictureBlend))
            if (c->Source == images.Find("caret.image")->Index) ++caretDraws;
    };
    for (int i = 0; i < 150; ++i) {  // unfocused: never shown, phase stands still
        canvas.BeginFrame();
        box->Draw(canvas);
        countCaret();
    }
    EXPECT_EQ(caretDraws, 0);
    EXPECT_EQ(box->BlinkCount, 0);
    // Focusing draws nothing and the earlier unfocused frames left the phase at 0, so frame i of
    // the next loop is also blink step i.
    Focus();
    for (int i = 1; i <= 250; ++i) {  // hidden 1-99, shown 100-199, hidden again
        canvas.BeginFrame();
        box->Draw(canvas);
        countCaret();
        if (i == 99) {
            EXPECT_EQ(caretDraws, 0);
        }
        if (i == 100) {
            EXPECT_EQ(caretDraws, 1);
        }
    }
    // The shown half of the cycle, frames 100 to 199, gives 100 draws. Frames 200 to 250 are
    // hidden and add nothing.
    EXPECT_EQ(caretDraws, 100);
}

// ---- List box and scroll ----

class ListBox : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        // 160 high, rows of 20: items shown in rows 0..7.
        box = std::make_unique<TLumListBox>("listbox.image", 0, 0, 5, 20, images, &font);
        box->SetColors(kSelect, kRowHover);
        // Records the selection as seen from inside the handler, so the box must have stored the
        // new choice before calling it.
        box->OnSelect = [&](TLumObject* sender) {
            EXPECT_EQ(sender, box.get());
            selections.push_back(box->GetSelected());
        };
    }
    void Fill(int n) {
        // A new box already holds one empty item. Clearing it first makes item i sit at index i.
        box->Clear();
        for (int i = 0; i < n; ++i) box->AddItem("item" + std::to_string(i));
    }
    // Starts a new frame so that bands and texts read afterwards belong to this drawing alone.
    void Redraw() {
        canvas.BeginFrame();
        box->Draw(canvas);
    }
    std::unique_ptr<TLumListBox> box;
    std::vector<std::string> selections;
};

TEST_F(ListBox, NewBoxShowsOneEmptyRowAndNoSelection) {
    // The last visible row, 160 / 20 - 1 = 7, even though there is only one item.
    EXPECT_EQ(box->BottomIndex, 7);
    // Count is the index of the last item, not the number of items, so one item gives 0.
    EXPECT_EQ(box->Count, 0);
    EXPECT_EQ(box->ChosenRow(), -1);
    EXPECT_EQ(box->GetSelected(), "");
    Step(*box, 10, 10, false);
    EXPECT_EQ(box->RowFill, kRowHover);  // the empty item's row
    Redraw();
    EXPECT_EQ(BandRows(*box, kSelect), std::vector<int>{});
}

TEST_F(ListBox, ScrollingThenClickingSelectsTheShownItem) {
    Fill(20);
    // Rows 0 to 7 now show items 7 to 14. The last is "item14", six characters against a limit of
    // five, and it is drawn at 7 * 20 = 140.
    for (int i = 0; i < 7; ++i) box->ScrollDown();
    EXPECT_EQ(box->TopIndex, 7);
    Redraw();
    std::vector<Written> texts = TextsWritten();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts.front(), (Written{"item7", 0, 0}));  // exactly ShownChars: whole
    EXPECT_EQ(texts.back(), (Written{"item1...", 0, 140}));  // one more: cut
    // Row 0 is under the pointer, and the selected item must be found by adding TopIndex: 7 + 0.
    Click(*box, 10, 5);
    EXPECT_EQ(selections, std::vector<std::string>{"item7"});
    EXPECT_TRUE(box->Clicked);
    // The pointer still rests on the row, and the selection colour wins over the hover colour.
    EXPECT_EQ(box->RowFill, kSelect);
}

TEST_F(ListBox, ScrollStopsAtBothEnds) {
    Fill(20);
    box->ScrollUp();
    EXPECT_EQ(box->TopIndex, 0);
    for (int i = 0; i < 30; ++i) box->ScrollDown();
    // The view stops when the last item reaches the last row: 20 items less 8 rows leaves 12 as
    // the highest top index.
    EXPECT_EQ(box->TopIndex, 12);
    EXPECT_EQ(box->BottomIndex, 19);
}

TEST_F(ListBox, ArrowsScrollByOneItem) {
    Fill(20);
    // Arrows stand right of the box: up at (200, 0), down at (200, 144), flipped.
    EXPECT_DOUBLE_EQ(box->Scroll.DownArrow.Y, 144);
    EXPECT_TRUE(box->Scroll.DownArrow.Flipped);
    Click(*box, 208, 150);
    Click(*box, 208, 150);
    EXPECT_EQ(box->TopIndex, 2);
    Click(*box, 208, 8);
    EXPECT_EQ(box->TopIndex, 1);
    // The arrows stand outside the box, so clicking them must not choose a row.
    EXPECT_TRUE(selections.empty());
}

TEST_F(ListBox, HighlightFollowsTheSelectedItem) {
    Fill(20);
    Click(*box, 10, 45);  // row 2
    // Takes the pointer off the list, so the hover colour cannot cover the selected row's band.
    Step(*box, 500, 500, false);
    Redraw();
    EXPECT_EQ(BandRows(*box, kSelect), std::vector<int>{2});
    // The selection belongs to the item, not the row: with TopIndex 1, item2 is drawn in row 1.
    box->ScrollDown();
    Redraw();
    EXPECT_EQ(BandRows(*box, kSelect), std::vector<int>{1});
    box->ScrollDown();
    box->ScrollDown();
    Redraw();
    EXPECT_EQ(BandRows(*box, kSelect), std::vector<int>{});  // item above the view
    // Undoes the three steps down. The selection was kept while out of view, so its band comes
    // back in row 2.
    for (int i = 0; i < 3; ++i) box->ScrollUp();
    Redraw();
    EXPECT_EQ(BandRows(*box, kSelect), std::vector<int>{2});
    EXPECT_EQ(box->GetSelected(), "item2");
}

TEST_F(ListBox, ScrollingWithoutSelectionHighlightsNothing) {
    Fill(20);
    box->ScrollDown();
    box->ScrollUp();
    // One step more than was scrolled down, to hit the top end as well. Having no selection must
    // stay -1 and not drift into a real row.
    box->ScrollUp();
    Redraw();
    EXPECT_EQ(BandRows(*box, kSelect), std::vector<int>{});
    EXPECT_EQ(box->ChosenRow(), -1);
}

TEST_F(ListBox, RowsPastTheLastItemNeitherHighlightNorClick) {
    Fill(3);
    Step(*box, 10, 25, false);  // row 1
    Redraw();
    EXPECT_EQ(BandRows(*box, kRowHover), std::vector<int>{1});
    // Below the three items there is no row to hover, so the fill goes back to clear and the click
    // reports nothing.
    Click(*box, 10, 105);  // row 5: empty
    EXPECT_EQ(box->RowFill, kClear);
    Redraw();
    EXPECT_EQ(BandRows(*box, kRowHover), std::vector<int>{});
    // The box's edges count as inside, so this point passes the bounds test, and 160 / 20 = 8 has
    // to be refused separately.
    Click(*box, 10, 160);  // bottom edge: row 8, past the last row that fits
    EXPECT_TRUE(selections.empty());
}

TEST_F(ListBox, RowsAreHitWhereTheyAreDrawn) {
    Fill(3);
    box->SetOffset(5, 5);  // rows drawn from y 5: row 0 covers 5..24, row 1 25..44
    // The offset leaves room for seven whole rows of 20, so the last visible index drops from 7 to
    // 6.
    EXPECT_EQ(box->BottomIndex, 6);
    const struct {
        int Y;
        const char* Selected;  // empty: no row there
    } cases[] = {{2, ""}, {4, ""}, {5, "item0"}, {24, "item0"}, {25, "item1"}, {44, "item1"}, {45, "item2"}};
    // The points above the text matter because (4 - 5) / 20 is 0 in integer division: a row worked
    // out without a check for y < 5 would wrongly be row 0. The pairs 24/25 and 44/45 sit on
    // either side of a row border.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Y);
        selections.clear();
        Click(*box, 10, c.Y);
        EXPECT_EQ(selections, c.Selected[0] ? std::vector<std::string>{c.Selected} : std::vector<std::string>{});
        Redraw();
        // The hover band lies under the pointer.
        for (const DrawCmd* band : Of(DrawKind::Rect))
            if (band->Colors.c[0] == kRowHover || band->Colors.c[0] == kSelect) {
                // Y2 is a height here, so the band spans Y up to but not including Y + Y2.
                EXPECT_LE(band->Y, c.Y);
                EXPECT_GT(band->Y + band->Y2, c.Y);
            }
    }
    Click(*box, 10, 5);
    Redraw();
    // Bands start 2 pixels left of the text and are the inner width wide.
    const DrawCmd* band = Of(DrawKind::Rect).back();
    // The text origin 5 less 2 gives 3, and the width is 200 - 5 - 5 = 190.
    EXPECT_EQ(band->X, 3);
    EXPECT_EQ(band->Y, 5);
    EXPECT_EQ(band->X2, 190);
    EXPECT_EQ(band->Y2, 20);
    EXPECT_EQ(band->Colors.c[1], kSelect);
}

TEST_F(ListBox, RowsEndInDotsByCountAndByWidth) {
    // 200 wide with insets of 5: 190 pixels, 19 characters of this font.
    box->SetOffset(5, 5);
    // High enough that the 19- and 20-character items are judged by width alone.
    box->ShownChars = 50;
    const struct {
        std::string Item, Caption, Shown;
    } cases[] = {
        {std::string(19, 'a'), "", std::string(19, 'a')},
        {std::string(20, 'b'), "", std::string(16, 'b') + "..."},
        {std::string(200, 'c'), "", std::string(16, 'c') + "..."},
        {"", "(no name)", "(no name)"},
    };
    // Removes the box's initial empty item so that drawn rows and table rows line up by index.
    box->Clear();
    for (const auto& c : cases) box->AddItem(c.Item, c.Caption);
    Redraw();
    const std::vector<Written> texts = TextsWritten();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].Text, cases[i].Shown);
        // Sixteen letters and three dots make 19 characters, exactly 190 pixels, so the dots have
        // to be counted in the width.
        EXPECT_LE(font.TextExtent(texts[i].Text).W, 190);
    }
    // A caption is only what is drawn: choosing the row gives the item itself.
    Click(*box, 10, 70);
    // The pointer at y 70 is in row (70 - 5) / 20 = 3, the captioned one, whose item is empty.
    EXPECT_EQ(selections, std::vector<std::string>{""});
    box->ShownChars = 5;  // the count still cuts first
    EXPECT_EQ(box->RowText(0), "aaaaa...");
}

// Positive steps scroll up and negative ones down, one item each. The rows share one box, so Top
// carries on from row to row: 3, 2, 3, then unchanged outside the box, then held at the ends 12
// and 0.
TEST_F(ListBox, WheelScrollsOverTheBoxAndItsArrowsOnly) {
    Fill(20);
    const struct {
        int Steps, X, Y;
        bool Taken;
        int Top;
    } cases[] = {
        {-3, 10, 10, true, 3}, {1, 208, 8, true, 2}, {-1, 208, 150, true, 3},
        {-1, 500, 500, false, 3}, {-30, 100, 100, true, 12}, {40, 100, 100, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(box->Wheel(c.Steps, c.X, c.Y), c.Taken);
        EXPECT_EQ(box->TopIndex, c.Top);
    }
}

TEST_F(ListBox, HeldArrowRepeatsAndItsReleaseAddsNoStep) {
    Fill(20);
    // Read from the widget, so the expected counts hold whatever delay and period it is set to.
    const int delay = box->Scroll.RepeatDelay, period = box->Scroll.RepeatPeriod;
    for (int held = 1; held <= delay + 2 * period; ++held) {
        Step(*box, 208, 150, true);
        // Nothing moves before the delay is over; the first step comes at held = delay and another
        // after each full period, which makes 3 at delay + 2 * period.
        const int expected = held < delay ? 0 : 1 + (held - delay) / period;
        ASSERT_EQ(box->TopIndex, expected) << held;
    }
    // The repeat has already scrolled, so this release must not count as a click too, or the top
    // would be 4.
    Step(*box, 208, 150, false);
    EXPECT_EQ(box->TopIndex, 3);
    Click(*box, 208, 150);  // a plain click still steps once
    EXPECT_EQ(box->TopIndex, 4);
    // Held, dragged off the arrow: the repeat stops.
    for (int i = 0; i < delay - 1; ++i) Step(*box, 208, 150, true);
    for (int i = 0; i < 2 * delay; ++i) Step(*box, 300, 150, true);
    Step(*box, 300, 150, false);
    EXPECT_EQ(box->TopIndex, 4);
}

TEST_F(ListBox, DeleteAndGetSelectedStayInsideItems) {
    box->AddItem("a");
    box->AddItem("b");
    // Three items are held, counting the initial empty one, so Count is 2 and names "b".
    box->DeleteItem(box->Count);  // at the last item: removes "b", the empty one stays
    EXPECT_EQ(box->Items, (std::vector<std::string>{"", "a"}));
    // An index past the end removes the last item, whereas the negative one below removes nothing.
    box->DeleteItem(99);
    EXPECT_EQ(box->Items, (std::vector<std::string>{""}));
    box->DeleteItem(-1);
    EXPECT_EQ(box->Items, (std::vector<std::string>{""}));
    box->Clear();
    box->DeleteItem(0);
    EXPECT_TRUE(box->Items.empty());
    // Count is 0 both for an empty list and for a list of one, so test Items to tell them apart.
    EXPECT_EQ(box->Count, 0);
    EXPECT_EQ(box->GetSelected(), "");

    Fill(5);
    Click(*box, 10, 65);  // item3
    // Removing an item above the selected one shifts item3 from index 3 to 2, and the selection
    // must shift with it. Deleting index 2 then removes item3 itself and clears the selection.
    box->DeleteItem(1);
    EXPECT_EQ(box->GetSelected(), "item3");
    box->DeleteItem(2);
    EXPECT_EQ(box->GetSelected(), "");
    box->SelectedIndex = 42;  // nonsense from outside still reads nothing
    EXPECT_EQ(box->GetSelected(), "");
}

// ---- Panel ----

class Panel : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        // The panel stands at (100, 100), and the child positions passed below are relative to it.
        panel = std::make_unique<TLumForm>("panel.image", 100, 100, images);
        edit = panel->AddEditBox("editbox.image", "caret.image", 10, 20, images, &font);
        edit->SetOffset(5, 8);
        edit->SetText("abc");
        textBox = panel->AddTextBox("textbox.image", "hello there", 10, 60, images, &font);
        textBox->SetOffset(3, 3);
        button = panel->AddButton("button.image", "Yes", 10, 240, images, &font);
        label = panel->AddText("Title", 20, 5, kNormal, &font);
        list = panel->AddListBox("listbox.image", 180, 60, 50, 20, images, &font);
        list->SetOffset(5, 5);
    }
    std::unique_ptr<TLumForm> panel;
    // Plain pointers handed out by the panel's Add calls; the tests use them while the panel lives
    // and do not delete them.
    TLumEditBox* edit;
    TLumTextBox* textBox;
    TLumButton* button;
    TLumText* label;
    TLumListBox* list;
};

TEST_F(Panel, ChildrenArePlacedAtOffsetsAndMoveWithThePanel) {
    EXPECT_DOUBLE_EQ(button->X, 110);
    EXPECT_DOUBLE_EQ(button->Y, 340);
    EXPECT_EQ(label->X, 120);
    // Values are listed as x, y, x, y, so an even index is horizontal and an odd one vertical. The
    // check after the move relies on this order; add new entries in pairs.
    auto where = [&] {
        return std::vector<double>{
            edit->Background.X, edit->Background.Y, edit->TextX, edit->TextY, edit->Caret.X,
            edit->Caret.Y, textBox->Background.X, textBox->Background.Y, textBox->TextX,
            textBox->TextY, button->X, button->Y, button->CaptionX, button->CaptionY,
            double(button->Bounds.Left), double(button->Bounds.Bottom), double(label->X),
            double(label->Y), list->Background.X, list->Background.Y, list->TextX, list->TextY,
            list->Scroll.UpArrow.X, list->Scroll.UpArrow.Y, list->Scroll.DownArrow.X,
            list->Scroll.DownArrow.Y, panel->Background.X, panel->Background.Y};
    };
    const std::vector<double> before = where();
    panel->MoveTo(110, 105);
    const std::vector<double> after = where();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(after[i] - before[i], i % 2 == 0 ? 10 : 5);
    }
    // A child added after the move is placed from the panel's present position, not the one it was
    // built with.
    TLumButton* late = panel->AddButton("button.image", "No", 0, 0, images, &font);
    EXPECT_DOUBLE_EQ(late->X, 110);
    EXPECT_DOUBLE_EQ(late->Y, 105);
}

TEST_F(Panel, HiddenPanelNeitherDrawsNorPassesClicks) {
    int clicks = 0;
    button->OnClick = [&](TLumObject*) { ++clicks; };
    panel->Visible = false;
    // The point is inside the button, which covers (110, 340) to (210, 380), so only the panel's
    // being hidden can stop the click.
    Click(*panel, 150, 350);
    panel->Draw(canvas);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(canvas.Commands().empty());
    panel->Visible = true;
    Click(*panel, 150, 350);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Panel, UpdatesReachEditBoxesButtonsAndListBoxes) {
    std::vector<std::string> picked;
    list->OnSelect = [&](TLumObject*) { picked.push_back(list->GetSelected()); };
    Click(*panel, 120, 130);  // inside the edit box
    EXPECT_TRUE(edit->Focused);
    // The list's text starts at (285, 165), so this is the first pixel line of row 0. The point is
    // also outside the edit box, and the same press must take its focus away.
    Click(*panel, 290, 165);  // list row 0: the empty item
    EXPECT_EQ(picked, std::vector<std::string>{""});
    EXPECT_FALSE(edit->Focused);
}

TEST_F(Panel, DrawsInLayerOrder) {
    panel->SetTint(Color4All(RGBA(255, 255, 255, 220)));
    panel->Draw(canvas);
    // Names each command by its image key or its text, so the whole drawing can be compared as one
    // list. The up-arrow key comes twice because the down arrow is the same image flipped.
    auto key = [&](const DrawCmd& c) -> std::string {
        switch (c.Kind) {
            case DrawKind::PictureBlend: return images[c.Source]->Key;
            case DrawKind::Text: return "text:" + std::string(canvas.TextOf(c));
            default: return "rect";
        }
    };
    std::vector<std::string> order;
    for (const DrawCmd& c : canvas.Commands()) order.push_back(key(c));
    // The list's one empty item writes nothing; the unfocused edit box shows no caret.
    const std::vector<std::string> expected = {
        "panel.image", "editbox.image", "text:abc", "textbox.image", "text:hello ",
        "text:there ", "button.image",  "text:Yes", "text:Title",    "listbox.image",
        "up.image",    "up.image"};
    EXPECT_EQ(order, expected);
    // The tint is checked on the first command, which is the panel's own image.
    EXPECT_EQ(canvas.Commands()[0].Colors, Color4All(RGBA(255, 255, 255, 220)));
}

}  // namespace

// Tab walks the children that can take the focus, passing over a hidden or disabled
// button; the ring is drawn only once the keyboard is used, around the focused child.
TEST_F(Panel, TabSkipsUnusableButtonsAndTheRingShowsOnlyOnceKeysAreUsed) {
    TLumButton* off = panel->AddButton("button.image", "Off", 120, 240, images, &font);
    TLumButton* last = panel->AddButton("button.image", "Last", 230, 240, images, &font);
    off->Enabled = false;
    // Set directly and not through a key, so the panel still counts as unused by the keyboard and
    // the ring check below finds nothing.
    panel->FocusIndex = 0;  // the edit box
    const auto rings = [&] {
        canvas.BeginFrame();
        panel->Draw(canvas);
        // A ring is recognised as a rectangle whose first colour is fully transparent and whose
        // second is the focus colour, which sets it apart from the list's filled bands.
        int n = 0;
        for (const DrawCmd& c : canvas.Commands())
            n += c.Kind == DrawKind::Rect && ColorA(c.Colors.c[0]) == 0 && c.Colors.c[1] == panel->FocusColor;
        return n;
    };
    EXPECT_EQ(rings(), 0);
    // Four steps forward and two back. Going forward from the list passes over the disabled button
    // to the last one, then wraps to the edit box. Going back wraps the other way and passes over
    // it again. The label and the text box take no focus.
    const std::vector<const TLumObject*> order = {button, list, last, edit, last, list};
    for (size_t i = 0; i < order.size(); ++i) {
        panel->Key(i < 4 ? TLumKey::Next : TLumKey::Previous);
        EXPECT_EQ(panel->FocusedChild(), order[i]) << i;
    }
    EXPECT_EQ(rings(), 2);  // two pixels wide
    int clicks = 0;
    last->OnClick = [&](TLumObject*) { ++clicks; };
    // Tabbing ended on the list, so the focus is moved to the button before it is activated.
    panel->SetFocus(last);
    panel->Key(TLumKey::Activate);
    EXPECT_EQ(clicks, 1);
    last->Enabled = false;
    panel->Key(TLumKey::Activate);  // a button disabled meanwhile does nothing
    EXPECT_EQ(clicks, 1);
}
