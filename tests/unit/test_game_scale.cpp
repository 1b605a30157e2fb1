// Drawing at twice the size: the choice of scale, the archive's 2x pictures and fonts,
// and the 2x frame against the 1x one. Game coordinates never change with the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/AssetArchive.h"
#include "platform/DesktopDpi.h"
#include "platform/HiRes.h"
#include "test_game_fixture.h"

namespace {

TEST(Scale, PickedFromTheOptionThenTheDesktop) {
    struct Case {
        int Requested;
        const char* GdkScale;
        float Dpi;
        int Want;
    };
    const Case cases[] = {
        {1, "2", 300, 1},     {2, nullptr, 96, 2},  // the option wins
        {0, "2", 96, 2},      {0, "1", 300, 1},     {0, "3", 96, 2},  // GDK_SCALE, at most 2
        {0, "1.5", 192, 2},   {0, "x", 96, 1},      {0, "0", 200, 2},  // not a whole number: the DPI
        {0, "", 191.9f, 1},   {0, nullptr, 192, 2}, {0, nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Requested) + " " + (c.GdkScale ? c.GdkScale : "(unset)") + " " +
                     std::to_string(c.Dpi));
        EXPECT_EQ(PickScale(c.Requested, c.GdkScale, c.Dpi), c.Want);
    }
}

// Full screen draws at 2x where the 2x frame fits whole, and shows the frame enlarged by
// whole numbers only, centred; only a frame larger than the screen shrinks.
TEST(Scale, FullScreenKeepsPixelsWhole) {
    struct Case {
        int SW, SH, FW, FH;
        int Scale;  // for an 800x600 scene on that screen
        ScreenBox Box;
    };
    const Case cases[] = {
        {1920, 1080, 800, 600, 1, {560, 240, 800, 600}},      // too low for 2x: 1x, as it is
        {1600, 1200, 1600, 1200, 2, {0, 0, 1600, 1200}},      // exactly 2x
        {1920, 1200, 1600, 1200, 2, {160, 0, 1600, 1200}},
        {3840, 2160, 1600, 1200, 2, {1120, 480, 1600, 1200}}, // 2.4x would stretch: bars
        {3200, 2400, 1600, 1200, 2, {0, 0, 3200, 2400}},      // twice the 2x frame
        {1024, 768, 800, 600, 1, {112, 84, 800, 600}},
        {640, 480, 800, 600, 1, {0, 0, 640, 480}},            // smaller than the frame
        {0, 0, 800, 600, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.SW) + "x" + std::to_string(c.SH));
        EXPECT_EQ(FullScreenScale(c.SW, c.SH, 800, 600), c.Scale);
        EXPECT_EQ(WholeFit(c.SW, c.SH, c.FW, c.FH), c.Box);
    }
}

// A window starts centred in the screen's usable area, whole where it fits; where it
// does not, its top-left corner (and the strip it is dragged by) is on the screen.
TEST(Scale, TheWindowStartsOnTheScreen) {
    struct Case {
        ScreenBox Usable;
        int W, H;
        int X, Y;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, 800, 600, 112, 84},
        {{0, 0, 800, 600}, 800, 600, 0, 0},
        {{0, 0, 640, 480}, 800, 600, 0, 0},          // smaller both ways
        {{0, 0, 700, 900}, 800, 600, 0, 150},        // narrower only
        {{0, 28, 1920, 1052}, 800, 600, 560, 254},   // a panel along the top
        {{0, 28, 1024, 560}, 800, 600, 112, 28},     // the panel's space is not used
        {{1920, 0, 1280, 1024}, 1600, 1200, 1920, 0}, // a second screen, too small
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Usable.W) + "x" + std::to_string(c.Usable.H) + "+" + std::to_string(c.Usable.X) +
                     "+" + std::to_string(c.Usable.Y));
        EXPECT_EQ(PlaceWindow(c.Usable, c.W, c.H), (ScreenBox{c.X, c.Y, c.W, c.H}));
    }
}

TEST(Scale, XftDpiReadFromTheResourceDatabase) {
    struct Case {
        const char* Resources;
        float Want;
    };
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", 144.5f},
        {"Xft.dpi: 96", 96},  // last line without its end
        {"Xft.dpi:\tmany\n", 0},
        {"Xft.dpix:\t192\n*Xft.dpi:\t192\n", 0},  // other names
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Resources ? c.Resources : "(none)");
        EXPECT_EQ(XftDpiFromResources(c.Resources), c.Want);
    }
}

TEST(Scale, EveryPictureAndFontHasItsTwiceAsLargeForm) {
    AssetArchive archive;
    std::string error;
    ASSERT_TRUE(archive.Open(std::string(RUN_DIR) + "/data.asdb", &error)) << error;
    HiResSet hi;
    hi.Load(archive);
    int images = 0, fonts = 0;
    for (const AssetRecord& r : archive.Records()) {
        SCOPED_TRACE(r.Key);
        if (r.Kind == "image") {
            ++images;
            const HiResSet::Picture* p = hi.PictureOf(r.Key);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->PatternWidth, 2 * r.PatternWidth);
            EXPECT_EQ(p->PatternHeight, 2 * r.PatternHeight);
        } else if (r.Kind == "font") {
            ++fonts;
            BitmapFont one;
            ASSERT_TRUE(one.Parse(r.Data, &error)) << error;
            const BitmapFont* two = hi.FontOf(r.Key);
            ASSERT_NE(two, nullptr);
            // Baked at twice the size: advances about twice as wide, within hinting.
            // A page beyond Latin-1 is measured on characters of its own.
            std::string text = "Sudoku 0:12:05";
            if (r.Key.find(".p") != std::string::npos) {
                text.clear();
                for (int c = 0x91; c < 256 && text.size() < 14; ++c)  // letters in every page
                    if (one.Glyphs[static_cast<size_t>(c)].Present) text += static_cast<char>(c);
            }
            const float w1 = one.TextExtent(text).W, w2 = two->TextExtent(text).W;
            EXPECT_NEAR(w2 / w1, 2.0f, 0.12f);
        }
    }
    EXPECT_GT(images, 0);
    EXPECT_GT(fonts, 0);
    EXPECT_EQ(hi.PictureOf("no-such.image"), nullptr);
}

// The same game drawn at scale 1 and 2 on the offscreen device.
class ScaledScene : public ::testing::Test {
protected:
    std::unique_ptr<TGame> Make(int scale) {
        TGameOptions o;
        o.DeviceMode = Device::Mode::Offscreen;
        o.Scale = scale;
        o.GameClock = &Clk;
        o.GameShell = &ShellRec;
        o.PinSeed = true;
        o.Seed = 4242;
        auto g = std::make_unique<TGame>(o);
        if (!g->FormCreate()) return nullptr;
        return g;
    }
    // The screens compared: idle, then a board with the pad open under the pointer.
    static void Idle(TGame& g) {
        g.EnterPlaying();
        Point(g, 700, 330);
    }
    static void BoardWithPad(TGame& g) {
        g.Startgame(1);
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (!g.Puzzle.Fixed(c, r)) {
                    const int x = 170 + 50 * c + 25, y = 75 + 50 * r + 25;
                    Point(g, x, y);
                    Send(g, InputEvent::Mouse(InputEvent::Kind::MouseDown, x, y, kButtonLeft));
                    g.ATimerTimer(1);
                    Send(g, InputEvent::Mouse(InputEvent::Kind::MouseUp, x, y, kButtonLeft));
                    Point(g, x + 30, y - 30);
                    return;
                }
    }
    static void Send(TGame& g, const InputEvent& e) {
        g.MainForm.Post(e);
        g.MainForm.Deliver(g);
    }
    static void Point(TGame& g, int x, int y) {
        Send(g, InputEvent::Mouse(InputEvent::Kind::MouseMove, x, y));
        g.ATimerTimer(1);
        g.ADevice.Invalidate();
        g.ATimerTimer(0);
    }
    // Mean colour of each 8x8 block of the 800x600 frame, read at the device's scale.
    static std::vector<double> Blocks(const TGame& g) {
        const int s = g.ADevice.Scale();
        std::vector<double> out;
        for (int by = 0; by < 600; by += 8)
            for (int bx = 0; bx < 800; bx += 8)
                for (int ch = 0; ch < 3; ++ch) {
                    double sum = 0;
                    for (int y = by * s; y < (by + 8) * s; ++y)
                        for (int x = bx * s; x < (bx + 8) * s; ++x)
                            sum += (g.ADevice.PixelAt(x, y) >> (8 * ch)) & 0xFF;
                    out.push_back(sum / (64.0 * s * s));
                }
        return out;
    }
    FakeClock Clk;
    RecordingShell ShellRec;
    ScratchFolder Folder;
};

TEST_F(ScaledScene, TwiceAsLargeFrameShowsTheSameScreen) {
    auto one = Make(1), two = Make(2);
    ASSERT_TRUE(one && two) << (ShellRec.Messages.empty() ? "" : ShellRec.Messages[0]);
    EXPECT_EQ(one->ADevice.Scale(), 1);
    ASSERT_EQ(two->ADevice.Scale(), 2);
    struct Screen {
        const char* Name;
        void (*Show)(TGame&);
    };
    for (const Screen& screen : {Screen{"idle", &ScaledScene::Idle}, Screen{"pad", &ScaledScene::BoardWithPad}}) {
        SCOPED_TRACE(screen.Name);
        screen.Show(*one);
        screen.Show(*two);
        const std::vector<double> a = Blocks(*one), b = Blocks(*two);
        // Sharper edges and other glyph hinting change a block's mean a little; a missing
        // or misplaced element changes it a lot.
        double worst = 0, total = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            worst = std::max(worst, std::abs(a[i] - b[i]));
            total += std::abs(a[i] - b[i]);
        }
        EXPECT_LT(total / static_cast<double>(a.size()), 2.0);
        EXPECT_LT(worst, 40.0);
        if (HasFailure()) {
            one->ADevice.SaveScreenshot((Folder.OldDir / "scale-1x.png").string());
            two->ADevice.SaveScreenshot((Folder.OldDir / "scale-2x.png").string());
        }
    }
}

}  // namespace
