#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"

// Straight (not premultiplied) RGBA pixels, rows top to bottom.
struct Pixels {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Rgba;
};

// Replaces every ${name} by its value. False when a name has no value.
bool ExpandTemplate(const std::string& in, const Vars& vars, std::string* out, std::string* error);

// Replaces every <ftext ...>string</ftext> by a <path> of the string's glyph outlines,
// so text never depends on the fonts the system happens to have. Attributes:
// font (file in fontDir), size (px), x, y (baseline), anchor (start|middle|end),
// spacing (extra px between characters); all others are copied to the path.
bool ExpandFontText(const std::string& in, const std::string& fontDir, std::string* out,
                    std::string* error);

// Renders the SVG document into the cell (x, y, w, h) of a straight RGBA image.
bool RenderSvgInto(const std::string& svg, Pixels* target, int x, int y, int w, int h,
                   std::string* error);
