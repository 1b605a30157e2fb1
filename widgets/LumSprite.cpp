/*
 * Sizes a sprite from its image and caches its rectangle, which hit tests read while drawing uses
 * X and Y.
 */
#include "widgets/LumSprite.h"


TLumSprite::TLumSprite(const std::string& imageKey, int x, int y, const ImageList& images)
    : Image(images.Find(imageKey)), ImageKey(imageKey), X(x), Y(y) {
    if (Image) {
        Width = Image->PatternWidth;
        Height = Image->PatternHeight;
    }
    HalfWidth = Width / 2.0;
    HalfHeight = Height / 2.0;
    Bounds = {x, y, x + Width, y + Height};
}

void TLumSprite::SetPosition(int x, int y) {
    // Moving by writing X and Y alone would leave hit tests at the old place.
    Bounds = {x, y, x + Width, y + Height};
    X = x;
    Y = y;
}

bool TLumSprite::HitTest(int x, int y) {
    // Both edges count: Left 5 and Width 10 accept x from 5 to 15.
    Hovered = Bounds.Left <= x && x <= Bounds.Right && Bounds.Top <= y && y <= Bounds.Bottom;
    return Hovered;
}

void TLumSprite::Draw(Canvas& canvas) const {
    if (Image) canvas.PictureBlend(Image, Pattern, X, Y, Tint, Flipped);
}
