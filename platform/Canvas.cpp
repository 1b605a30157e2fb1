/*
 * Turns drawing calls into a list of plain commands, with the characters of all texts gathered in
 * one shared buffer. Nothing is drawn here. BeginFrame sets the finished list aside and the calls
 * after it fill a new one, so SameAsPrevious is meaningful once the whole frame is recorded and
 * before the next BeginFrame.
 */
#include "platform/Canvas.h"

#include "platform/Font.h"
#include "platform/ImageList.h"

namespace {
// Zeroing every field matters because commands are compared whole: a field the kind does not use
// must be equal in both frames.
DrawCmd MakeCmd(DrawKind kind) {
    DrawCmd c{};
    c.Kind = kind;
    return c;
}
}  // namespace

void Canvas::PictureOpaque(const PatternImage* image, double x, double y, Color tint) {
    if (!image) return;
    DrawCmd c = MakeCmd(DrawKind::PictureOpaque);
    c.Source = static_cast<std::uint16_t>(image->Index);
    c.X = static_cast<float>(x);
    c.Y = static_cast<float>(y);
    c.Colors = Color4All(tint);
    Cmds.push_back(c);
}

void Canvas::PictureBlend(const PatternImage* image, int pattern, double x, double y,
                          const Color4& colors, bool flipped) {
    if (!image) return;
    DrawCmd c = MakeCmd(DrawKind::PictureBlend);
    c.Source = static_cast<std::uint16_t>(image->Index);
    // Out-of-range patterns draw the nearest one that exists.
    if (pattern < 0) pattern = 0;
    // With 4 patterns, 9 becomes 3 and -1 has already become 0; an image without patterns gets 0.
    if (pattern >= image->PatternCount) pattern = image->PatternCount > 0 ? image->PatternCount - 1 : 0;
    c.Pattern = pattern;
    c.Flipped = flipped;
    c.X = static_cast<float>(x);
    c.Y = static_cast<float>(y);
    c.Colors = colors;
    Cmds.push_back(c);
}

void Canvas::Rectangle(int x, int y, int w, int h, Color fill, Color outline) {
    DrawCmd c = MakeCmd(DrawKind::Rect);
    c.X = static_cast<float>(x);
    c.Y = static_cast<float>(y);
    c.X2 = static_cast<float>(w);
    c.Y2 = static_cast<float>(h);
    c.Colors = Color4{{fill, outline, 0, 0}};
    Cmds.push_back(c);
}

void Canvas::Line(double x1, double y1, double x2, double y2, Color c1, Color c2) {
    DrawCmd c = MakeCmd(DrawKind::Line);
    c.X = static_cast<float>(x1);
    c.Y = static_cast<float>(y1);
    c.X2 = static_cast<float>(x2);
    c.Y2 = static_cast<float>(y2);
    c.Colors = Color4{{c1, c2, 0, 0}};
    Cmds.push_back(c);
}

void Canvas::Text(const BitmapFont* font, std::string_view text, double x, double y, Color top,
                  Color bottom) {
    if (!font || text.empty()) return;
    DrawCmd c = MakeCmd(DrawKind::Text);
    c.Source = static_cast<std::uint16_t>(font->Index);
    c.Pattern = static_cast<std::int32_t>(text.size());
    // Taken before the append below, so it marks where this text starts: "AB" then "123" get
    // offsets 0 and 2.
    c.TextOffset = static_cast<std::uint32_t>(Chars.size());
    c.X = static_cast<float>(x);
    c.Y = static_cast<float>(y);
    c.Colors = Color4{{top, bottom, 0, 0}};
    // Interleave changes the layout, so it is part of the command.
    c.X2 = font->Interleave;
    Chars.append(text);
    Cmds.push_back(c);
}

void Canvas::BeginFrame() {
    // Swapping rather than copying lets the two pairs of buffers trade places and keep their
    // capacity from frame to frame.
    std::swap(Cmds, PrevCmds);
    std::swap(Chars, PrevChars);
    Cmds.clear();
    Chars.clear();
}

// The characters need their own comparison: "12" changed to "13" leaves the command's length and
// offset as they were.
bool Canvas::SameAsPrevious() const { return Cmds == PrevCmds && Chars == PrevChars; }
