#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Color.h"

class PatternImage;
class BitmapFont;

enum class DrawKind : std::uint8_t { PictureOpaque, PictureBlend, Rect, Line, Text };

// One recorded drawing command. Plain data so that a frame's list can be compared
// with the previous one byte for byte.
struct DrawCmd {
    DrawKind Kind;
    bool Flipped;
    std::uint16_t Source;  // image index or font index
    std::int32_t Pattern;  // pattern, or text length for Text
    float X, Y, X2, Y2;    // position; size (Rect), end point (Line); unused otherwise
    Color4 Colors;         // corner tint; Rect: fill, outline; Line: start, end; Text: top, bottom
    std::uint32_t TextOffset;
    bool operator==(const DrawCmd&) const = default;
};

// The 2D canvas: records one frame's commands; the device executes them.
class Canvas {
public:
    // Pattern 0 of an image at its own size, blending off, optionally tinted.
    void PictureOpaque(const PatternImage* image, double x, double y, Color tint = kWhite);
    // A pattern at its own size, four-corner colour, alpha-blended; Flipped turns the
    // texture upside down inside the same rectangle.
    void PictureBlend(const PatternImage* image, int pattern, double x, double y,
                      const Color4& colors, bool flipped = false);
    // Filled rectangle, then a one-pixel outline along its edges; both blended.
    void Rectangle(int x, int y, int w, int h, Color fill, Color outline);
    // One-pixel line, a colour at each end, blending off.
    void Line(double x1, double y1, double x2, double y2, Color c1, Color c2);
    // Text shaded top to bottom, blended. Normally reached through BitmapFont::TextOut.
    void Text(const BitmapFont* font, std::string_view text, double x, double y, Color top,
              Color bottom);

    // Starts a new frame: the current list becomes the previous one.
    void BeginFrame();
    // The list recorded since BeginFrame equals the previous frame's.
    bool SameAsPrevious() const;

    const std::vector<DrawCmd>& Commands() const { return Cmds; }
    // The characters of every Text command, each at its TextOffset.
    const std::string& TextBuffer() const { return Chars; }
    std::string_view TextOf(const DrawCmd& c) const {
        return std::string_view(Chars).substr(c.TextOffset, static_cast<size_t>(c.Pattern));
    }

private:
    std::vector<DrawCmd> Cmds, PrevCmds;
    std::string Chars, PrevChars;
};
