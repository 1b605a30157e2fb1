// Which parts of the target change between two frames' command lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Damage.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

namespace {

// Owns the pictures and the font that its frames draw with; the raw pointers are borrowed from the
// two lists. Frames to be compared must come from one Scene, so that they refer to the same
// pictures and font.
struct Scene {
    ImageList Images;
    FontList Fonts;
    PatternImage* Background;
    PatternImage* Cursor;
    PatternImage* Button;  // two patterns: plain, hovered
    BitmapFont* Digits;

    Scene() {
        Background = Images.Add("bg.image", 800, 600, 800, 600, "");
        Cursor = Images.Add("cur.image", 24, 24, 24, 24, "");
        Button = Images.Add("button.image", 200, 40, 100, 40, "");
        auto font = std::make_unique<BitmapFont>();
        // The glyphs share one set of metrics, so text boxes can be worked out by hand. Seven
        // characters at x = 430 have ink from 431 to 499; a pixel more on either side gives x 430
        // and width 70. Vertically, 555 + 2 - 1 = 556, with height 12 + 2 = 14.
        for (unsigned char c : std::string("0123456789:")) {
            Glyph& g = font->Glyphs[c];
            g.Present = true;
            g.W = 8, g.H = 12, g.OffX = 1, g.OffY = 2, g.Advance = 10;
        }
        // The plain pointer is taken before the move, which empties the unique_ptr but leaves the
        // font at the same address.
        Digits = font.get();
        Fonts.Items.push_back(std::move(font));
    }

    // The frame every case varies: background, a band, a button, a clock, the cursor.
    struct Look {
        int cursorX = 100, cursorY = 100;
        int hover = 0;
        std::string clock = "0:00:07";
        bool panel = false;
        bool swapped = false;  // the two overlapping marks drawn in the other order
        Color tint = kWhite;
    };
    DrawList Frame(const Look& look) {
        Canvas c;
        c.PictureOpaque(Background, 0, 0, look.tint);
        c.Rectangle(0, 0, 800, 60, RGBA(0, 0, 0, 180), RGBA(0, 0, 0, 180));
        c.PictureBlend(Button, look.hover, 200, 10, Color4All(kWhite));
        c.Text(Digits, look.clock, 430, 555, kWhite, kWhite);
        // The marks span x 300 to 350 and 330 to 380, so they share a strip 20 pixels wide and
        // their drawing order is part of the picture.
        const auto mark = [&](int x) { c.Rectangle(x, 300, 50, 50, RGBA(255, 0, 0, 128), kClear); };
        mark(look.swapped ? 330 : 300);
        mark(look.swapped ? 300 : 330);
        if (look.panel) {
            c.Rectangle(250, 150, 300, 200, RGBA(20, 20, 20, 230), kWhite);
            c.PictureBlend(Button, 0, 350, 300, Color4All(kWhite));
        }
        // The cursor is drawn last so that it lies above the panel and everything else.
        c.PictureBlend(Cursor, 0, look.cursorX, look.cursorY, Color4All(kWhite));
        DrawList out;
        MeasureCommands(c, Images, Fonts, out);
        return out;
    }
};

}  // namespace

// gtest finds this by argument-dependent lookup, which ignores using directives, so it has to
// stand outside the unnamed namespace. Without it a failure would not show readable rectangles.
void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "{" << r.X << ", " << r.Y << ", " << r.W << ", " << r.H << "}";
}

namespace {

// Orders by top edge, then left edge, because the tests fix which rectangles come back but not
// their order.
std::vector<PixelRect> Sorted(std::vector<PixelRect> v) {
    std::sort(v.begin(), v.end(), [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.Y, a.X, a.W, a.H) < std::tie(b.Y, b.X, b.W, b.H);
    });
    return v;
}

}  // namespace

TEST(Damage, OnlyWhatDrawsDifferentlyIsDamaged) {
    const PixelRect screen{0, 0, 800, 600};
    using Look = Scene::Look;
    // The 24x24 cursor at (100, 100) covers {99, 99, 26, 26} once widened. Moved to (103, 101) it
    // covers {102, 100, 26, 26}; the box around both is 128 - 99 = 29 wide and 126 - 99 = 27 high.
    // At (790, -10) the box starts at (789, -11), and clipping to the screen leaves 11 by 15.
    struct Case {
        const char* name;
        std::function<void(Look&)> change;
        std::vector<PixelRect> expected;  // pictures and texts are a pixel wider each side
    } cases[] = {
        {"nothing changed", [](Look&) {}, {}},
        {"the cursor moved far: its old and its new place",
         [](Look& l) { l.cursorX = 500, l.cursorY = 400; },
         {{99, 99, 26, 26}, {499, 399, 26, 26}}},
        {"the cursor moved a little: one box around both places",
         [](Look& l) { l.cursorX = 103, l.cursorY = 101; }, {{99, 99, 29, 27}}},
        {"a button's hover: the button", [](Look& l) { l.hover = 1; }, {{199, 9, 102, 42}}},
        {"the clock ticked: the text", [](Look& l) { l.clock = "0:00:08"; }, {{430, 556, 70, 14}}},
        {"a panel opened under the moving cursor: the panel and both cursor places",
         [](Look& l) { l.panel = true, l.cursorX = 600, l.cursorY = 500; },
         {{99, 99, 26, 26}, {250, 150, 300, 200}, {599, 499, 26, 26}}},
        {"two overlapping marks swapped order: the one that moved in the order, which covers "
         "the overlap",
         [](Look& l) { l.swapped = true; }, {{300, 300, 50, 50}}},
        {"the background changed: everything", [](Look& l) { l.tint = RGBA(200, 200, 200, 255); },
         {{0, 0, 800, 600}}},
        {"the cursor left the target: only what lies inside counts",
         [](Look& l) { l.cursorX = 790, l.cursorY = -10; }, {{99, 99, 26, 26}, {789, 0, 11, 15}}},
    };
    Scene scene;
    // The cases are compared with this one default frame, not with the case before, so their order
    // does not matter.
    const DrawList before = scene.Frame(Look{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look look;
        c.change(look);
        const DrawList after = scene.Frame(look);
        const std::vector<PixelRect> got = FindDamage(before, after, screen);
        EXPECT_EQ(Sorted(got), Sorted(c.expected));
        // The rectangles must also be disjoint, so that no pixel of the target is counted in two
        // of them.
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t j = i + 1; j < got.size(); ++j) EXPECT_FALSE(Overlap(got[i], got[j]));
    }
}

TEST(Damage, ATextMovedInTheCharacterBufferIsStillTheSameCommand) {
    // The clock's characters sit after a saying that got longer: same text, other offset.
    Scene scene;
    auto frame = [&](const std::string& saying) {
        Canvas c;
        c.Text(scene.Digits, saying, 10, 10, kWhite, kWhite);
        c.Text(scene.Digits, "1:23:45", 430, 555, kWhite, kWhite);
        DrawList out;
        MeasureCommands(c, scene.Images, scene.Fonts, out);
        return out;
    };
    const DrawList a = frame("12"), b = frame("1234");
    // Guards the premise: if the offsets were equal, the check below would prove nothing.
    ASSERT_NE(a.Cmds[1].TextOffset, b.Cmds[1].TextOffset);
    // Just the saying is damaged. It grows from 20 to 40 pixels wide, and the longer box covers
    // the shorter one; the clock at (430, 555) must not appear.
    EXPECT_EQ(FindDamage(a, b, {0, 0, 800, 600}), (std::vector<PixelRect>{{10, 11, 40, 14}}));
}
