// The run-time text engine: UTF-8 in, shaping, faces from bytes, hinted glyphs, caches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/TextEngine.h"

namespace {

std::string ReadFont(const char* name) {
    std::ifstream in(std::string(FONT_DIR) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine = new TextEngine;
        std::string error;
        loaded = engine->LoadFace("sans.ttf", ReadFont("DejaVuSans.ttf"), &sans, &error) &&
                 engine->LoadFace("serif.ttf", ReadFont("DejaVuSerif.ttf"), &serif, &error);
        loadError = error;
    }
    static void TearDownTestSuite() { delete engine; }
    void SetUp() override { ASSERT_TRUE(loaded) << loadError; }

    static TextStyle Sans(float size, float interleave = 0) { return {{sans}, size, interleave}; }
    static float Width(std::string_view text, const TextStyle& style) { return engine->Shape(text, style)->Width; }
    static std::uint32_t GlyphOf(const char* utf8, FaceId face) {
        const auto run = engine->Shape(utf8, {{face}, 20});
        return run->Glyphs.empty() ? 0 : run->Glyphs[0].Glyph;
    }

    static inline TextEngine* engine = nullptr;
    static inline FaceId sans = -1, serif = -1;
    static inline bool loaded = false;
    static inline std::string loadError;
};

TEST_F(Text, WidthGrowsInProportionToTheSize) {
    const struct {
        float Size, Factor;
        float Interleave;
    } cases[] = {{8, 2, 0}, {13, 2, 0}, {30, 2, 0}, {13, 1.8f, 0}, {10.4f, 1.25f, 0}, {13, 1.8f, 2.0f / 13}};
    for (const char* text : {"Illumination 1917", "Level: Medium, 0:12:41"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(c.Size) + " x" + std::to_string(c.Factor));
            const float one = Width(text, Sans(c.Size, c.Interleave));
            const float more = Width(text, Sans(c.Size * c.Factor, c.Interleave));
            ASSERT_GT(one, c.Size);
            EXPECT_NEAR(more, one * c.Factor, 1.5f);
        }
}

TEST_F(Text, KernedPairsAreNarrowerThanTheirLetters) {
    for (const char* pair : {"AV", "To", "LT", "Yo"}) {
        SCOPED_TRACE(pair);
        const float apart = Width(std::string(1, pair[0]), Sans(30)) + Width(std::string(1, pair[1]), Sans(30));
        EXPECT_LT(Width(pair, Sans(30)), apart - 0.5f);
    }
}

TEST_F(Text, ClustersAreTheBytesOfTheirCharacters) {
    const struct {
        const char* Text;
        std::vector<std::uint32_t> Clusters;  // in visual order
    } cases[] = {
        {"\xC7\x84\xC3\xA9\xE2\x82\xAC", {0, 2, 4}},              // Ǆé€
        {"a\xF0\x9F\x98\x80" "b", {0, 1, 5}},                      // a, an emoji the face lacks, b
        {"x\xCC\x81y", {0, 0, 3}},                                 // x, a combining acute on it, y
        {"\xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8", {6, 4, 2, 0}},        // Arabic: right to left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto run = engine->Shape(c.Text, Sans(20));
        std::vector<std::uint32_t> clusters;
        for (const ShapedGlyph& g : run->Glyphs) clusters.push_back(g.Cluster);
        EXPECT_EQ(clusters, c.Clusters);
    }
}

TEST_F(Text, ACharacterTheFirstFaceLacksComesFromTheNext) {
    const char* text = "A \xD9\x83\xD8\xAA\xD8\xA7\xD8\xA8";  // Latin, then Arabic, which the serif face lacks
    const auto alone = engine->Shape(text, {{serif}, 20});
    const auto chained = engine->Shape(text, {{serif, sans}, 20});
    ASSERT_EQ(chained->Glyphs.size(), alone->Glyphs.size());
    int fromSans = 0;
    for (const ShapedGlyph& g : chained->Glyphs) {
        EXPECT_NE(g.Glyph, 0u) << "cluster " << g.Cluster;
        fromSans += g.Face == sans;
    }
    EXPECT_EQ(fromSans, 4);
    int missing = 0;
    for (const ShapedGlyph& g : alone->Glyphs) missing += g.Glyph == 0;
    EXPECT_EQ(missing, 4);
}

TEST_F(Text, InterleaveFollowsEveryCharacterAndScales) {
    const struct {
        const char* Text;
        int Chars;
    } cases[] = {{"Hello", 5}, {"\xC7\x84\xC3\xA9\xE2\x82\xAC", 3}, {"fit", 3}, {"x\xCC\x81", 2}};
    for (float size : {13.0f, 23.4f})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(size));
            const float spaced = Width(c.Text, Sans(size, 2.0f / 13)), plain = Width(c.Text, Sans(size));
            EXPECT_NEAR(spaced - plain, c.Chars * 2.0f * size / 13, 0.05f);
        }
}

// Text set character by character on another font's pens asks for no ligatures: every
// character keeps a glyph of its own (a "ffi" drawn as one glyph on the first f's pen
// left a gap where the other two were).
TEST_F(Text, LigaturesCanBeTurnedOff) {
    for (const char* text : {"Difficulty", "fit", "office"}) {
        SCOPED_TRACE(text);
        TextStyle apart = Sans(23.4f);
        apart.Ligatures = false;
        const auto run = engine->Shape(text, apart);
        EXPECT_EQ(run->Glyphs.size(), std::string_view(text).size());
        EXPECT_NE(engine->Shape(text, Sans(23.4f)).get(), run.get()) << "kept apart in the cache";
    }
    EXPECT_LT(engine->Shape("Difficulty", Sans(23.4f))->Glyphs.size(), 10u) << "the face joins ffi";
}

TEST_F(Text, NoFaceOrNoSizeShapesNothing) {
    const TextStyle styles[] = {{{}, 20, 0}, {{7}, 20, 0}, {{-1}, 20, 0}, {{sans}, 0, 0}, {{sans}, -3, 0},
                                {{sans}, NAN, 0}, {{sans}, 20, NAN}};
    for (const TextStyle& s : styles) {
        const auto run = engine->Shape("Sudoku", s);
        if (s.Size > 0 && !s.Faces.empty() && s.Faces[0] == sans) {
            EXPECT_FALSE(run->Glyphs.empty());  // a spacing that is not a number is none
            EXPECT_FLOAT_EQ(run->Width, Width("Sudoku", Sans(20)));
        } else {
            EXPECT_TRUE(run->Glyphs.empty());
            EXPECT_EQ(run->Width, 0);
        }
    }
    EXPECT_EQ(engine->Measure("", Sans(20)).H, 0);
    EXPECT_NEAR(engine->Measure("Sudoku", Sans(20)).H, 20 * 1.164f, 0.1f);
}

TEST(Utf8, IllFormedPartsBecomeOneReplacementEach) {
    const char32_t R = kReplacementChar;
    const struct {
        std::string Bytes;
        std::vector<char32_t> Codes;
        std::vector<std::uint32_t> Offsets;
    } cases[] = {
        {"a\xC3", {'a', R}, {0, 1}},                                   // cut short at the end
        {"\xE2\x82x", {R, 'x'}, {0, 2}},                               // cut short before a letter
        {"\xF0\x9F\x98", {R}, {0}},                                    // four bytes cut to three
        {"\xC0\xAF", {R, R}, {0, 1}},                                  // overlong slash
        {"\xE0\x80\xAF", {R, R, R}, {0, 1, 2}},                        // overlong in three bytes
        {"\x80x", {R, 'x'}, {0, 1}},                                   // lone continuation
        {"\xFF\xFE", {R, R}, {0, 1}},                                  // never in UTF-8
        {"\xED\xA0\x80", {R, R, R}, {0, 1, 2}},                        // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}, {0, 1, 2, 3}},              // beyond U+10FFFF
        {std::string("a\0b", 3), {'a', 0, 'b'}, {0, 1, 2}},            // a NUL is a character
        {"\xC7\x84\xF0\x9F\x98\x80", {0x1C4, 0x1F600}, {0, 2}},        // well formed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Bytes));
        const std::vector<Utf8Char> got = DecodeUtf8(c.Bytes);
        std::vector<char32_t> codes;
        std::vector<std::uint32_t> offsets;
        for (const Utf8Char& u : got) {
            codes.push_back(u.Code);
            offsets.push_back(u.Offset);
        }
        EXPECT_EQ(codes, c.Codes);
        EXPECT_EQ(offsets, c.Offsets);
    }
    // The view ends inside a sequence whose next byte lies just beyond it.
    const char both[] = "\xC3\xA9";
    EXPECT_EQ(DecodeUtf8(std::string_view(both, 1)).at(0).Code, R);
}

TEST_F(Text, IllFormedTextShapesToReplacementGlyphs) {
    const std::uint32_t replacement = GlyphOf("\xEF\xBF\xBD", sans);
    ASSERT_NE(replacement, 0u);
    const struct {
        const char* Bytes;
        int Replaced;
    } cases[] = {{"ok\xC3", 1}, {"\xC0\xAF!", 2}, {"\x80", 1}, {"a\xFF" "b", 1}, {"\xED\xA0\x80", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.Bytes)));
        const auto run = engine->Shape(c.Bytes, Sans(16));
        int replaced = 0;
        for (const ShapedGlyph& g : run->Glyphs) replaced += g.Glyph == replacement;
        EXPECT_EQ(replaced, c.Replaced);
    }
}

TEST(TextFaces, DamagedBytesAreRefusedWithAReason) {
    const std::string font = ReadFont("DejaVuSans.ttf");
    ASSERT_GT(font.size(), 100000u);
    std::string noise(4096, '\0');
    std::mt19937 rng(7);
    for (char& c : noise) c = static_cast<char>(rng());
    std::string directoryOnly = font.substr(0, 12);
    std::string zeroedTables = font;
    std::fill(zeroedTables.begin() + 1024, zeroedTables.end(), '\0');
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"empty", "", "too short"},
        {"noise", noise, "not a TrueType or OpenType font"},
        {"cut in half", font.substr(0, font.size() / 2), "cut short: its table"},
        {"header alone", directoryOnly, "cut short in its table directory"},
        {"tables zeroed", zeroedTables, "FreeType cannot read it: "},
    };
    TextEngine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FaceId id = 42;
        std::string error;
        EXPECT_FALSE(engine.LoadFace(c.Name, c.Bytes, &id, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
        EXPECT_EQ(id, 42);
    }
    EXPECT_EQ(engine.FaceCount(), 0);
    FaceId id = -1;
    std::string error;
    EXPECT_TRUE(engine.LoadFace("sans.ttf", font, &id, &error)) << error;
    EXPECT_EQ(id, 0);
    EXPECT_EQ(engine.Find("sans.ttf"), 0);
    EXPECT_EQ(engine.Find("serif.ttf"), -1);
}

TEST_F(Text, StemsLandOnWholePixels) {
    // In the middle rows of a plain upright letter, a hinted stem has no grey columns.
    for (const char* letter : {"l", "I", "1"}) {
        SCOPED_TRACE(letter);
        const auto run = engine->Shape(letter, Sans(30));
        ASSERT_EQ(run->Glyphs.size(), 1u);
        const auto b = engine->Rasterize({sans, run->Glyphs[0].Glyph, run->Size64, 0});
        ASSERT_GT(b->H, 15);
        int rows = 0, grey = 0;
        for (int y = b->H / 3; y < 2 * b->H / 3; ++y, ++rows)
            for (int x = 0; x < b->W; ++x) {
                const int c = b->Coverage[static_cast<std::size_t>(y * b->W + x)];
                grey += c > 48 && c < 208;
            }
        EXPECT_LE(grey, rows / 5) << "grey pixels in " << rows << " rows";
    }
}

TEST_F(Text, GlyphsGrowWithTheSize) {
    const std::uint32_t h = GlyphOf("H", sans);
    int last = 0;
    for (float size : {10.0f, 13.0f, 23.4f, 40.0f, 80.0f}) {
        const auto b = engine->Rasterize({sans, h, SizeTo64(size), 0});
        SCOPED_TRACE(size);
        EXPECT_GT(b->H, last);
        EXPECT_NEAR(b->H, 0.73f * size, 1.5f);  // the cap height
        EXPECT_NEAR(b->Top, b->H, 1);           // sitting on the baseline
        last = b->H;
    }
}

TEST_F(Text, PensLandOnWholeOrQuarterPixels) {
    ShapedRun run;
    run.Size64 = 20 * 64;
    run.Glyphs = {{5, sans, 0, 0, 2.5f, 0}, {6, sans, 0.25f, -3.0f, 1, 1}};
    const struct {
        float X;
        bool Subpixel;
        int Pen0, Phase0, Pen1, Phase1;
    } cases[] = {
        {10.3f, false, 10, 0, 13, 0},  {10.3f, true, 10, 1, 13, 0},
        {-0.3f, true, -1, 3, 2, 2},    {-0.3f, false, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + (c.Subpixel ? " subpixel" : ""));
        std::vector<PlacedGlyph> placed;
        TextEngine::Place(run, c.X, 50.4f, c.Subpixel, &placed);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0].PenX, c.Pen0);
        EXPECT_EQ(placed[0].Key.Phase, c.Phase0);
        EXPECT_EQ(placed[1].PenX, c.Pen1);
        EXPECT_EQ(placed[1].Key.Phase, c.Phase1);
        EXPECT_EQ(placed[0].PenY, 50);
        EXPECT_EQ(placed[1].PenY, 47);
    }
}

TEST_F(Text, InkCoversTheGlyphsWherePlaced) {
    const auto run = engine->Shape("Hg", Sans(20));
    const InkBox ink = engine->Ink(*run, 10.4f, 50, false);
    EXPECT_NEAR(ink.Y, 50 - 0.73f * 20, 1);       // the cap above the baseline
    EXPECT_NEAR(ink.Y + ink.H, 50 + 0.22f * 20, 1.5f);  // the descender below it
    EXPECT_GE(ink.X, 10);
    EXPECT_LE(ink.X, 13);
    EXPECT_NEAR(ink.X + ink.W, 10.4f + run->Width, 3);
    EXPECT_EQ(engine->Ink(*engine->Shape("  ", Sans(20)), 0, 0, false).W, 0);
}

TEST_F(Text, KeptAnswersComeBackWithoutGrowingTheCaches) {
    const auto run = engine->Shape("Kept answers", Sans(17));
    const std::size_t runs = engine->CachedRuns();
    EXPECT_EQ(engine->Shape("Kept answers", Sans(17)), run);
    EXPECT_EQ(engine->Measure("Kept answers", Sans(17)).W, run->Width);
    EXPECT_EQ(engine->CachedRuns(), runs);
    EXPECT_NE(engine->Shape("Kept answers", Sans(17, 0.1f)), run);  // another style is another run

    const GlyphKey key{sans, run->Glyphs[0].Glyph, run->Size64, 2};
    const auto glyph = engine->Rasterize(key);
    const std::size_t glyphs = engine->CachedGlyphs(), bytes = engine->CachedGlyphBytes();
    EXPECT_EQ(engine->Rasterize(key), glyph);
    EXPECT_EQ(engine->CachedGlyphs(), glyphs);
    EXPECT_EQ(engine->CachedGlyphBytes(), bytes);
}

TEST(TextCaches, TheBoundsEvictTheLeastRecentlyUsed) {
    TextEngine engine({.Runs = 4, .GlyphBytes = 8192});
    FaceId sans = -1;
    std::string error;
    ASSERT_TRUE(engine.LoadFace("sans.ttf", ReadFont("DejaVuSans.ttf"), &sans, &error)) << error;
    const TextStyle style{{sans}, 18, 0};
    const auto first = engine.Shape("first", style);
    for (const char* text : {"second", "third", "fourth"}) engine.Shape(text, style);
    EXPECT_EQ(engine.Shape("first", style), first);  // used again: now the most recent
    const auto second = engine.Shape("second", style);
    engine.Shape("fifth", style);
    engine.Shape("sixth", style);
    EXPECT_EQ(engine.CachedRuns(), 4u);
    EXPECT_EQ(engine.Shape("first", style), first);
    EXPECT_EQ(engine.Shape("second", style), second);
    EXPECT_EQ(engine.CachedRuns(), 4u);

    std::shared_ptr<const GlyphBitmap> a;
    for (std::uint32_t glyph = 36; glyph < 100; ++glyph) {
        const auto b = engine.Rasterize({sans, glyph, 40 * 64, 0});
        if (glyph == 36) a = b;
        EXPECT_LE(engine.CachedGlyphBytes(), 8192u + b->Coverage.size() + 128);
    }
    EXPECT_LT(engine.CachedGlyphs(), 64u);
    EXPECT_NE(engine.Rasterize({sans, 36, 40 * 64, 0}), a);  // evicted, drawn again
}

}  // namespace
