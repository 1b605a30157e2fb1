/*
 * Draws frames on a device without a window and checks the resulting pixels, then checks how
 * opening a window fails. Pictures are encoded to PNG in memory, so the tests need no image files.
 * A frame starts the canvas afresh, records its commands and presents them together with the image
 * and font lists; pixels are read back after that and show the last frame drawn. The window tests
 * depend on the process environment, which has to be set before the device is initialized.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Device.h"
#include "platform/Font.h"
#include "platform/ImageList.h"

namespace {

// The PNG bytes of a surface, which is freed.
std::string EncodePng(SDL_Surface* s) {
    // The memory stream cannot grow, so the encoded picture must fit in these 64 KiB.
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 keeps the stream open after saving, because its position is still needed to learn how
    // many bytes were written.
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A PNG in memory: w x h, top half red, bottom half blue, alpha as given.
std::string MakePng(int w, int h, Uint8 alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pitch is the length of a row in bytes and may exceed w * 4, so rows are stepped
            // by it. RGBA32 puts red, green, blue and alpha in that byte order on either
            // endianness.
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            // The halves differ so that a vertical flip shows. With h = 20, rows 0 to 9 are red
            // and rows 10 to 19 blue.
            const bool top = y < h / 2;
            p[0] = top ? 255 : 0;
            p[1] = 0;
            p[2] = top ? 0 : 255;
            p[3] = alpha;
        }
    return EncodePng(s);
}

// Gives a test its own 800x600 device and empty lists. A failed ASSERT in SetUp keeps the test
// body from running on a device that did not start.
struct Offscreen : ::testing::Test {
    Device dev;
    ImageList images;
    FontList fonts;
    Canvas canvas;
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(dev.Initialize(Device::Mode::Offscreen, 800, 600, "t", &err)) << err;
    }
    // Passes on what Present returns: true when the frame was drawn, false when it matched the
    // previous one and was skipped.
    bool Frame(const std::function<void()>& draw) {
        canvas.BeginFrame();
        draw();
        return dev.Present(canvas, images, fonts);
    }
};

}  // namespace

TEST_F(Offscreen, FlippedPatternCoversTheSameRectangleUpsideDown) {
    // The 40x20 sheet holds two 20x20 patterns side by side. Pattern 1 drawn at (100, 100) fills
    // pixels 100 to 119 both ways, so 99 and 120 must stay black.
    PatternImage* img = images.Add("p.image", 40, 20, 20, 20, MakePng(40, 20, 255));
    Frame([&] { canvas.PictureBlend(img, 1, 100, 100, Color4All(kWhite), false); });
    EXPECT_EQ(dev.PixelAt(100, 100), RGBA(255, 0, 0, 255));
    EXPECT_EQ(dev.PixelAt(119, 119), RGBA(0, 0, 255, 255));
    EXPECT_EQ(dev.PixelAt(120, 100), RGBA(0, 0, 0, 255));
    Frame([&] { canvas.PictureBlend(img, 1, 100, 100, Color4All(kWhite), true); });
    EXPECT_EQ(dev.PixelAt(100, 100), RGBA(0, 0, 255, 255));
    EXPECT_EQ(dev.PixelAt(119, 119), RGBA(255, 0, 0, 255));
    EXPECT_EQ(dev.PixelAt(99, 100), RGBA(0, 0, 0, 255));
    EXPECT_EQ(dev.PixelAt(100, 120), RGBA(0, 0, 0, 255));
}

// 20x20 pattern, clear but for one opaque white pixel at (px, py).
std::string DotPng(int px, int py) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    // A new surface is cleared to zero bytes here so that the one dot is the sole pixel with any
    // alpha.
    SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch * s->h));
    Uint8* p = static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 4;
    p[0] = p[1] = p[2] = p[3] = 255;
    return EncodePng(s);
}

TEST_F(Offscreen, MostlyClearPatternsLandWhereTheWholePatternWould) {
    PatternImage* dot = images.Add("dot.image", 20, 20, 20, 20, DotPng(3, 5));
    struct Case {
        // The dot sits at (3, 5) in a pattern drawn at (100, 200), hence (103, 205). Flipping
        // turns row 5 into 19 - 5 = 14, hence y = 214, and leaves x alone.
        bool flipped;
        int x, y;
    } cases[] = {{false, 103, 205}, {true, 103, 214}};
    for (const auto& c : cases) {
        Frame([&] { canvas.PictureBlend(dot, 0, 100, 200, Color4All(kWhite), c.flipped); });
        // Counts over the pattern's area and five pixels around it, so a dot that is doubled,
        // smeared or slightly misplaced is caught too.
        int lit = 0;
        for (int y = 195; y < 225; ++y)
            for (int x = 95; x < 125; ++x) lit += dev.PixelAt(x, y) != RGBA(0, 0, 0, 255);
        EXPECT_EQ(lit, 1);
        EXPECT_EQ(dev.PixelAt(c.x, c.y), RGBA(255, 255, 255, 255)) << "flipped " << c.flipped;
    }
}

TEST_F(Offscreen, OpaqueIgnoresAlphaBlendedDoesNot) {
    // Alpha is 0 throughout: the opaque draw still shows red, while the blended one leaves the
    // black background.
    PatternImage* img = images.Add("half.image", 10, 10, 10, 10, MakePng(10, 10, 0));
    Frame([&] {
        canvas.PictureOpaque(img, 0, 0, RGBA(255, 255, 255, 255));
        canvas.PictureBlend(img, 0, 20, 0, Color4All(kWhite));
    });
    EXPECT_EQ(dev.PixelAt(1, 1), RGBA(255, 0, 0, 255));
    EXPECT_EQ(dev.PixelAt(21, 1), RGBA(0, 0, 0, 255));
}

TEST_F(Offscreen, TintMultipliesAndRectanglesBlend) {
    PatternImage* img = images.Add("t.image", 10, 10, 10, 10, MakePng(10, 10, 255));
    Frame([&] {
        // Red becomes 255 * 128 / 255 = 128. White at alpha 128 over black comes to the same
        // value, and the checks allow 1 for rounding.
        canvas.PictureBlend(img, 0, 0, 0, Color4All(RGBA(128, 255, 255, 255)));
        canvas.Rectangle(50, 50, 10, 10, RGBA(255, 255, 255, 128), RGBA(255, 255, 255, 128));
        canvas.Line(100, 0, 100, 20, RGBA(0, 255, 0, 0), RGBA(0, 255, 0, 0));
    });
    EXPECT_NEAR(static_cast<int>(ColorR(dev.PixelAt(1, 1))), 128, 1);
    EXPECT_NEAR(static_cast<int>(ColorR(dev.PixelAt(55, 55))), 128, 1);
    EXPECT_EQ(dev.PixelAt(100, 10), RGBA(0, 255, 0, 255));  // alpha ignored on lines
}

TEST_F(Offscreen, StillFramesAreNotDrawnAgainAndOutputIsDeterministic) {
    PatternImage* img = images.Add("p.image", 40, 20, 20, 20, MakePng(40, 20, 200));
    // The fractional position, the tint with alpha and the flip bring rounding and blending into
    // play, where two devices would most easily differ.
    auto draw = [&] { canvas.PictureBlend(img, 0, 10.5, 10.25, Color4All(RGBA(200, 100, 50, 180)), true); };
    EXPECT_TRUE(Frame(draw));
    const int drawn = dev.FramesDrawn();
    EXPECT_FALSE(Frame(draw));
    EXPECT_EQ(dev.FramesDrawn(), drawn);
    // The commands are unchanged, so without this call the next frame would be skipped as well.
    dev.Invalidate();
    EXPECT_TRUE(Frame(draw));
    std::vector<unsigned> first;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) first.push_back(dev.PixelAt(x, y));
    // A second device presents the same commands and lists. The 40x40 corner compared holds the
    // whole picture, which ends near x = 30.5.
    Device other;
    std::string err;
    ASSERT_TRUE(other.Initialize(Device::Mode::Offscreen, 800, 600, "t", &err));
    canvas.BeginFrame();
    draw();
    other.Present(canvas, images, fonts);
    std::vector<unsigned> second;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) second.push_back(other.PixelAt(x, y));
    EXPECT_EQ(first, second);
}

TEST_F(Offscreen, BrokenPicturesDrawNothingAndDoNotCrash) {
    PatternImage* bad = images.Add("bad.image", 10, 10, 10, 10, "not a png");
    PatternImage* none = images.Add("none.image", 10, 10, 10, 10, "");
    Frame([&] {
        canvas.PictureOpaque(bad, 0, 0);
        // Pattern 3 also lies beyond the single 10x10 pattern this picture is declared with.
        canvas.PictureBlend(none, 3, 0, 0, Color4All(kWhite));
    });
    EXPECT_EQ(dev.PixelAt(5, 5), RGBA(0, 0, 0, 255));
}

// Sets environment variables for one scope (null: unset) and puts them back after.
class EnvFor {
public:
    // Saves the old value before changing it, copied into a string because setenv may invalidate
    // the pointer getenv returned. Name a variable once per list: a second entry would save the
    // changed value and restore that last.
    EnvFor(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) setenv(name, value, 1); else unsetenv(name);
        }
    }
    ~EnvFor() {
        for (const auto& [name, value] : Saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was unset, which differs from being set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

// An X display no server answers on, and no Wayland session: the reason given is the
// X display's, not what the drivers SDL would have gone on to say.
TEST(Device, AnXDisplayThatCannotBeOpenedIsNamedWithItsReason) {
    // SDL_VIDEODRIVER is cleared so that a driver chosen by the test runner does not decide the
    // outcome. Declared before the device, this outlives it.
    EnvFor env{{"SDL_VIDEODRIVER", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"DISPLAY", ":65000"}};
    Device dev;
    std::string err;
    EXPECT_FALSE(dev.Initialize(Device::Mode::Window, 800, 600, "t", &err));
    EXPECT_EQ(err, "the X display \":65000\" cannot be opened: no X server listens there");
    EXPECT_FALSE(dev.Initialized());
}

TEST(Device, WindowModeWithoutADisplayFails) {
    // CTest runs this with the dummy video driver: that is no device for a window.
    Device dev;
    std::string err;
    // Here just a non-empty reason is required, not its wording, and the device must report itself
    // as not initialized.
    EXPECT_FALSE(dev.Initialize(Device::Mode::Window, 800, 600, "t", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(dev.Initialized());
}
