// The glyph atlas on SDL's software renderer: glyphs packed into pages draw exactly
// their coverage, and the pages start over cleanly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/GlyphAtlas.h"
#include "platform/TextEngine.h"

namespace {

// A software renderer on its own surface.
struct Target {
    SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* Ren = Surface ? SDL_CreateSoftwareRenderer(Surface) : nullptr;
    ~Target() {
        if (Ren) SDL_DestroyRenderer(Ren);
        if (Surface) SDL_FreeSurface(Surface);
    }
};

class Atlas : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::string(FONT_DIR) + "/DejaVuSans.ttf", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        ASSERT_TRUE(Engine.LoadFace("sans.ttf", bytes.str(), &Sans, &error)) << error;
        ASSERT_NE(First.Ren, nullptr) << SDL_GetError();
    }
    GlyphKey Key(char c, float size) {
        const auto run = Engine.Shape(std::string(1, c), {{Sans}, size});
        return {Sans, run->Glyphs.at(0).Glyph, run->Size64, 0};
    }
    // Draws the slot white on black at the target's corner and compares every pixel
    // with the engine's coverage.
    void ExpectDrawsItsCoverage(const Target& t, const GlyphAtlas::Slot& slot, const GlyphKey& key) {
        const auto b = Engine.Rasterize(key);
        ASSERT_EQ(slot.Source.w, b->W);
        ASSERT_EQ(slot.Source.h, b->H);
        EXPECT_EQ(slot.Left, b->Left);
        EXPECT_EQ(slot.Top, b->Top);
        int tw = 0, th = 0;
        ASSERT_EQ(SDL_QueryTexture(slot.Texture, nullptr, nullptr, &tw, &th), 0) << SDL_GetError();
        ASSERT_GE(slot.Source.x, 0);
        ASSERT_GE(slot.Source.y, 0);
        ASSERT_LE(slot.Source.x + slot.Source.w, tw);
        ASSERT_LE(slot.Source.y + slot.Source.h, th);
        ASSERT_LE(b->W, t.Surface->w);
        ASSERT_LE(b->H, t.Surface->h);
        SDL_SetRenderDrawColor(t.Ren, 0, 0, 0, 255);
        SDL_RenderClear(t.Ren);
        const SDL_Rect to{0, 0, b->W, b->H};
        ASSERT_EQ(SDL_RenderCopy(t.Ren, slot.Texture, &slot.Source, &to), 0) << SDL_GetError();
        SDL_RenderFlush(t.Ren);
        int off = 0;
        for (int y = 0; y < b->H; ++y)
            for (int x = 0; x < b->W; ++x) {
                const Uint32 px = static_cast<const Uint32*>(t.Surface->pixels)[y * t.Surface->pitch / 4 + x];
                off += std::abs(static_cast<int>(px & 0xFF) - b->Coverage[static_cast<std::size_t>(y * b->W + x)]) > 2;
            }
        EXPECT_EQ(off, 0) << "pixels unlike the coverage";
    }

    TextEngine Engine;
    FaceId Sans = -1;
    Target First;
};

TEST_F(Atlas, ManyGlyphsAtSeveralSizesDrawTheirCoverage) {
    GlyphAtlas atlas(Engine, First.Ren, 256, 8);
    std::vector<std::pair<GlyphKey, GlyphAtlas::Slot>> all;
    for (float size : {10.0f, 13.0f, 23.4f, 40.0f})
        for (char c = '!'; c <= '~'; ++c) {
            GlyphAtlas::Slot slot;
            const GlyphKey key = Key(c, size);
            ASSERT_TRUE(atlas.Find(key, &slot)) << c << " at " << size;
            all.emplace_back(key, slot);
        }
    EXPECT_EQ(atlas.Generation(), 0u) << "started over";
    EXPECT_GT(atlas.Pages(), 1);
    // Checked once all are in, so a glyph written over another shows.
    for (const auto& [key, slot] : all) {
        SCOPED_TRACE(std::to_string(key.Glyph) + " at " + std::to_string(key.Size64 / 64.0));
        ExpectDrawsItsCoverage(First, slot, key);
    }
    GlyphAtlas::Slot space;
    EXPECT_FALSE(atlas.Find(Key(' ', 13), &space)) << "a blank glyph draws nothing";
}

TEST_F(Atlas, ANewRendererGetsValidPlacesAgain) {
    GlyphAtlas atlas(Engine, First.Ren);
    GlyphAtlas::Slot slot;
    const GlyphKey key = Key('g', 30);
    ASSERT_TRUE(atlas.Find(key, &slot));
    const unsigned gen = atlas.Generation();
    Target second;
    ASSERT_NE(second.Ren, nullptr);
    atlas.SetRenderer(second.Ren);
    EXPECT_EQ(atlas.Pages(), 0);
    EXPECT_NE(atlas.Generation(), gen);
    ASSERT_TRUE(atlas.Find(key, &slot));
    ExpectDrawsItsCoverage(second, slot, key);
    atlas.Drop();
    ASSERT_TRUE(atlas.Find(Key('W', 30), &slot));
    ExpectDrawsItsCoverage(second, slot, Key('W', 30));
}

TEST_F(Atlas, FullPagesStartOverEmpty) {
    GlyphAtlas atlas(Engine, First.Ren, 64, 2);
    GlyphAtlas::Slot slot;
    for (char c = 'A'; c <= 'Z'; ++c) {
        ASSERT_TRUE(atlas.Find(Key(c, 24), &slot)) << c;
        EXPECT_LE(atlas.Pages(), 2);
        ExpectDrawsItsCoverage(First, slot, Key(c, 24));
    }
    EXPECT_GT(atlas.Generation(), 0u);
}

TEST_F(Atlas, AGlyphLargerThanAPageGetsAPageOfItsOwn) {
    GlyphAtlas atlas(Engine, First.Ren, 64, 4);
    GlyphAtlas::Slot slot;
    ASSERT_TRUE(atlas.Find(Key('a', 12), &slot));
    const GlyphKey big = Key('W', 150);
    ASSERT_TRUE(atlas.Find(big, &slot));
    EXPECT_GT(slot.Source.w, 64);
    EXPECT_EQ(atlas.Pages(), 2);
    ExpectDrawsItsCoverage(First, slot, big);
    ASSERT_TRUE(atlas.Find(Key('b', 12), &slot));
    EXPECT_EQ(atlas.Pages(), 2) << "a small glyph goes on the first page";
}

}  // namespace
