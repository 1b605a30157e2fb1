#include "app/BoardView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

TCell::TCell(const std::string& imageKey, int x, int y, const ImageList& images)
    : Image(images.Find(imageKey)),
      X(x),
      Y(y),
      FixedColor(Color4All(RGBA(50, 50, 50, 255))),
      PlayerColor(Color4All(RGBA(255, 255, 255, 255))),
      PlayerRingColor(Color4All(kClear)) {}

void TCell::Draw(Canvas& canvas, int digit, bool fixed) const {
    if (!Image) return;
    // A value that is no digit shows as an empty cell.
    const int pattern = digit >= 0 && digit <= 9 ? digit : 0;
    if (!fixed && pattern > 0 && ColorA(PlayerRingColor.c[0]) > 0 && Image->PatternCount >= 2 * kRingPatterns)
        canvas.PictureBlend(Image, pattern + kRingPatterns, X, Y, PlayerRingColor);
    canvas.PictureBlend(Image, pattern, X, Y, Tint(fixed));
}

void TCell::SetColors(const Color4& fixedColor, const Color4& playerColor) {
    FixedColor = fixedColor;
    PlayerColor = playerColor;
}

void BuildBoard(TBoardCells& cells, const ImageList& images) {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = std::make_unique<TCell>(
                "numbers2.image", kBoardLeft + kCellSize * c, kBoardTop + kCellSize * r, images);
        }
    }
}

bool OnBoard(int x, int y) {
    return kBoardLeft <= x && x <= kBoardLeft + 9 * kCellSize - 1 && kBoardTop <= y &&
           y <= kBoardTop + 9 * kCellSize - 1;
}

void ScreenToCell(int x, int y, int& col, int& row) {
    const double c = std::trunc((x - kBoardLeft) / double{kCellSize});
    const double r = std::trunc((y - kBoardTop) / double{kCellSize});
    col = static_cast<int>(std::clamp(c, 0.0, 8.0));
    row = static_cast<int>(std::clamp(r, 0.0, 8.0));
}
