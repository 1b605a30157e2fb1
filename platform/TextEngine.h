#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Text laid out and rasterised at run time, at the real device pixel size: faces read
// from TrueType/OpenType bytes, UTF-8 in, HarfBuzz shapes, FreeType draws the glyphs.
// No SDL here: the screen (GlyphAtlas), the PDF and the tests share it. One thread.

// One character of a UTF-8 string and the byte it starts at.
struct Utf8Char {
    char32_t Code = 0;
    std::uint32_t Offset = 0;
};
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Every maximal ill-formed part (cut short, overlong, a surrogate, beyond U+10FFFF, a
// stray continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF) becomes one U+FFFD; nothing past
// the end is read.
std::vector<Utf8Char> DecodeUtf8(std::string_view text);

using FaceId = int;

struct TextStyle {
    // The first face first; a character it lacks is taken from the next that has it.
    std::vector<FaceId> Faces;
    float Size = 0;  // device pixels per em
    // Extra space after every character, in em so that it scales with the size: the
    // bitmap fonts' Interleave over their pixel size (2 px at 13 px is 2/13).
    float Interleave = 0;
    // Optional ligatures ("fi", "ffi") join characters; off where each character is
    // placed by itself (spaced text, or text set on another font's pens).
    bool Ligatures = true;
};

struct ShapedGlyph {
    std::uint32_t Glyph = 0;  // index in its face
    FaceId Face = 0;
    float X = 0, Y = 0;  // from the pen, pixels, y down
    float Advance = 0;   // the pen's move after it, Interleave included
    std::uint32_t Cluster = 0;  // byte offset of the first character it draws
};

// One line of text, glyphs in visual order from the left.
struct ShapedRun {
    std::vector<ShapedGlyph> Glyphs;
    float Width = 0;  // the advances' sum
    // Of the first face at this size, unrounded: ascent above the baseline, descent
    // below it (positive), line height = both plus the face's line gap.
    float Ascent = 0, Descent = 0, LineHeight = 0;
    int Size64 = 0;  // the size in 26.6 fixed point, as glyph keys take it
};

// A glyph drawn at one size and one quarter-pixel phase to the right of whole pixels.
struct GlyphKey {
    FaceId Face = 0;
    std::uint32_t Glyph = 0;
    int Size64 = 0;
    int Phase = 0;  // 0 to 3
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        std::uint64_t h = static_cast<std::uint32_t>(k.Face);
        h = h * 0x9E3779B97F4A7C15ull + k.Glyph;
        h = h * 0x9E3779B97F4A7C15ull + (static_cast<std::uint32_t>(k.Size64) << 2 ^ static_cast<std::uint32_t>(k.Phase));
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

struct GlyphBitmap {
    int W = 0, H = 0;
    // From the pen to the bitmap's left column; from the baseline up to its top row.
    int Left = 0, Top = 0;
    std::vector<std::uint8_t> Coverage;  // W * H, row by row: 0 clear, 255 covered
};

// Where a glyph of a run is drawn: its bitmap's top-left is (PenX + Left, PenY - Top).
struct PlacedGlyph {
    GlyphKey Key;
    int PenX = 0, PenY = 0;
};

struct InkBox {
    int X = 0, Y = 0, W = 0, H = 0;  // W == 0: nothing is drawn
};

struct TextMeasure {
    float W = 0, H = 0;  // H: the line height, 0 for empty text
};

class TextEngine {
public:
    struct Limits {
        std::size_t Runs = 512;                         // shaped runs kept
        std::size_t GlyphBytes = std::size_t{4} << 20;  // bytes of rasterised glyphs kept, about
    };
    explicit TextEngine(Limits limits);
    TextEngine() : TextEngine(Limits{}) {}
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Reads a face (the first of a collection) from its file's bytes, which the engine
    // keeps. False with the reason when they are not a usable scalable face with a
    // Unicode map; `id` is then untouched.
    bool LoadFace(std::string key, std::string bytes, FaceId* id, std::string* error);
    FaceId Find(std::string_view key) const;  // -1 when not loaded
    int FaceCount() const;

    // Shapes one line. Kept: the same text and style again return the same run. Faces
    // that are not loaded are passed over; with none, or a size that is not a number
    // above zero, the run is empty. Pieces of one script are shaped in its direction and
    // set in the order of the line's first script: enough for a word of one direction in
    // a line of the other, not the bidirectional algorithm (digits in right-to-left text
    // come out reversed).
    std::shared_ptr<const ShapedRun> Shape(std::string_view text, const TextStyle& style);
    TextMeasure Measure(std::string_view text, const TextStyle& style);

    // The glyph's coverage, hinted (FreeType's auto-hinter, normal mode: stems on whole
    // pixels both ways); kept. W == 0 for a blank glyph or one that cannot be drawn.
    std::shared_ptr<const GlyphBitmap> Rasterize(const GlyphKey& key);

    // Where the run's glyphs land with the left end of its baseline at (x, y): pens on
    // whole pixels, or with `subpixel` on quarter pixels through the keys' phase. The
    // screen and damage measuring both place through this, so they agree.
    static void Place(const ShapedRun& run, float x, float y, bool subpixel, std::vector<PlacedGlyph>* out);
    // The pixels the run's glyphs cover when placed so (rasterising what is not kept).
    InkBox Ink(const ShapedRun& run, float x, float y, bool subpixel);

    std::size_t CachedRuns() const;
    std::size_t CachedGlyphs() const;
    std::size_t CachedGlyphBytes() const;
    void ClearCaches();

private:
    struct Impl;
    std::unique_ptr<Impl> P;
};

// 26.6 fixed point of a pixel size, clamped to 1..1024 px; 0 for a size not above zero.
int SizeTo64(float size);
