/*
 * Checks a sprite's hit box, its recorded draw commands and its behaviour when its image is
 * missing, using a fresh list with one small image for each test.
 */
#include <gtest/gtest.h>

#include "widgets/LumSprite.h"

namespace {
struct SpriteTest : ::testing::Test {
    ImageList images;
    // A 48 by 24 image cut into 24 by 24 patterns gives two, so 0 and 1 can both be drawn.
    void SetUp() override { images.Add("cur.image", 48, 24, 24, 24, ""); }
};
}  // namespace

TEST_F(SpriteTest, HitTestIncludesAllFourEdges) {
    TLumSprite s("CUR.image", 10, 20, images);  // keys ignore case
    ASSERT_NE(s.Image, nullptr);
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true},  {34, 20, true},  {10, 44, true},  {34, 44, true},  {22, 32, true},
        {9, 20, false},  {35, 20, false}, {10, 19, false}, {10, 45, false}, {35, 45, false},
    };
    // Both edges count: from x = 10 with width 24, 34 is inside and 35 is not. Hovered follows the
    // latest test, so a miss clears it.
    for (const auto& c : cases) {
        EXPECT_EQ(s.HitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(s.Hovered, c.inside);
    }
    s.SetPosition(100, 100);
    EXPECT_TRUE(s.HitTest(124, 124));
    EXPECT_FALSE(s.HitTest(10, 20));
    EXPECT_EQ(s.Width, 24);
    EXPECT_DOUBLE_EQ(s.HalfHeight, 12.0);
}

TEST_F(SpriteTest, DrawsItsPatternTintedAndFlippedInPlace) {
    TLumSprite s("cur.image", 5, 6, images);
    Canvas canvas;
    s.Draw(canvas);
    s.Pattern = 1;
    s.Flipped = true;
    s.Tint = Color4All(RGBA(1, 2, 3, 4));
    s.Draw(canvas);
    // Checked after both draws, so the first command must have kept the pattern, flip and tint
    // from its own Draw.
    ASSERT_EQ(canvas.Commands().size(), 2u);
    const DrawCmd& a = canvas.Commands()[0];
    const DrawCmd& b = canvas.Commands()[1];
    EXPECT_EQ(a.Pattern, 0);
    EXPECT_FALSE(a.Flipped);
    EXPECT_EQ(a.Colors, Color4All(kWhite));
    EXPECT_EQ(b.Pattern, 1);
    EXPECT_TRUE(b.Flipped);
    EXPECT_EQ(b.Colors, Color4All(RGBA(1, 2, 3, 4)));
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
}

TEST_F(SpriteTest, UnknownImageHasNoSizeAndDrawsNothing) {
    TLumSprite s("missing.image", 5, 6, images);
    Canvas canvas;
    s.Draw(canvas);
    EXPECT_TRUE(canvas.Commands().empty());
    EXPECT_TRUE(s.HitTest(5, 6));  // a zero-sized sprite still has its corner
    EXPECT_FALSE(s.HitTest(6, 6));
}
