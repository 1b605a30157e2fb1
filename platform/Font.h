#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Color.h"

class Canvas;

// A glyph of a baked bitmap font. Every glyph cell is LineHeight tall; the bitmap
// (W x H at AtlasX, AtlasY in the atlas) is drawn at pen + (OffX, OffY), pen y being
// the top of the cell.
struct Glyph {
    bool Present = false;
    short AtlasX = 0, AtlasY = 0, W = 0, H = 0, OffX = 0, OffY = 0;
    float Advance = 0;
};

struct TextSize {
    float W = 0, H = 0;
};

// Strings are Latin-1: one byte, one character.
class BitmapFont {
public:
    std::string Key;
    int Index = 0;
    float LineHeight = 0;
    float Interleave = 0;  // extra space after each character, pixels
    std::array<Glyph, 256> Glyphs{};
    std::string AtlasEncoded;  // PNG, white glyphs with alpha
    Canvas* Target = nullptr;  // the canvas TextOut writes on

    // Width: the advances plus Interleave per character; height: LineHeight
    // (0 for an empty string). Codes without a glyph measure and draw nothing.
    TextSize TextExtent(std::string_view text) const;
    void TextOut(std::string_view text, double x, double y, Color top, Color bottom) const;
    void TextOut(std::string_view text, double x, double y, Color color) const {
        TextOut(text, x, y, color, color);
    }

    // Parses an archive font record; false when it is malformed.
    bool Parse(std::string_view data, std::string* error);
};

// The face a baked font was made from, for drawing its text at sizes it was not baked
// at: the engine's face, the baked pixel size, and the page of a font beyond Latin-1
// (its bytes stand for the characters U+NN00 to U+NNFF).
struct EngineFont {
    int Face = -1;  // none: the baked glyphs are enlarged
    float Size = 0;
    int Page = 0;
};

class FontList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    BitmapFont* operator[](int i) const {
        return i >= 0 && i < Count() ? Items[static_cast<size_t>(i)].get() : nullptr;
    }
    std::vector<std::unique_ptr<BitmapFont>> Items;
};
