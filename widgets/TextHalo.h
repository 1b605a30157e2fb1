#pragma once
#include <string_view>

#include "platform/Color.h"
#include "platform/Font.h"

// A text laid straight on a picture that may be as light or as dark as the text stands
// out by a halo: the text is first written in the halo colour at every whole offset
// within `radius` pixels of (shiftX, shiftY), then itself on top. A shift makes the
// halo partly a drop shadow and keeps it from reaching past the text on the other side.
void TextOutHaloed(const BitmapFont& font, std::string_view text, double x, double y, Color top,
                   Color bottom, Color halo, int radius = 2, int shiftX = 0, int shiftY = 0);
