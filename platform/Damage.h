#pragma once
#include <string>
#include <vector>

#include "platform/Canvas.h"

class ImageList;
class FontList;

// A rectangle of target pixels; empty when W or H is not positive.
struct PixelRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Empty() const { return W <= 0 || H <= 0; }
    int Right() const { return X + W; }
    int Bottom() const { return Y + H; }
    bool operator==(const PixelRect&) const = default;
};
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
PixelRect Union(const PixelRect& a, const PixelRect& b);  // the box around both
bool Overlap(const PixelRect& a, const PixelRect& b);

// A frame's command list with the pixels each command may touch.
struct DrawList {
    std::vector<DrawCmd> Cmds;
    std::string Chars;
    std::vector<PixelRect> Bounds;
    std::string_view TextOf(const DrawCmd& c) const {
        return std::string_view(Chars).substr(c.TextOffset, static_cast<size_t>(c.Pattern));
    }
};

// Copies the canvas' list into `out` and finds each command's bounds: pictures by their
// pattern size, rectangles as given, lines by their end points, texts glyph by glyph.
// Bounds are generous by a pixel, so rounding of fractional positions stays inside.
void MeasureCommands(const Canvas& canvas, const ImageList& images, const FontList& fonts,
                     DrawList& out);

// The parts of the target where `after` may draw other pixels than `before`: the bounds
// of every command that is not part of a common ordered subsequence of the two lists
// (so a command drawn in the same order relative to its neighbours costs nothing).
// Rectangles are clipped to `target`, do not overlap, and are few: near ones are merged.
// Empty when the lists draw the same.
std::vector<PixelRect> FindDamage(const DrawList& before, const DrawList& after,
                                  const PixelRect& target);
