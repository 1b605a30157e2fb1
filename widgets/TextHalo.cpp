#include "widgets/TextHalo.h"

void TextOutHaloed(const BitmapFont& font, std::string_view text, double x, double y, Color top,
                   Color bottom, Color halo, int radius, int shiftX, int shiftY) {
    // A round halo: offsets inside the circle of the radius, the rim included.
    const int r2 = radius * radius + radius;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int ox = dx + shiftX, oy = dy + shiftY;
            if ((ox != 0 || oy != 0) && dx * dx + dy * dy <= r2)
                font.TextOut(text, x + ox, y + oy, halo);
        }
    font.TextOut(text, x, y, top, bottom);
}
