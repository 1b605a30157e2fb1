#include "sudoku/Cell.h"

#include <algorithm>
#include <cstddef>
#include <cmath>

TCell::TCell(int value, const std::string& imageKey, int x, int y, const ImageList& images)
    : Sprite(imageKey, x, y, images),
      Fixed(false),
      Conflict(false),
      X(x),
      Y(y),
      FixedColor(Color4All(RGBA(50, 50, 50, 255))),
      PlayerColor(Color4All(RGBA(255, 255, 255, 255))),
      PlayerRingColor(Color4All(kClear)),
      Value(value) {
    ShowValue();
}

void TCell::Draw(Canvas& canvas) const {
    const PatternImage* image = Sprite.Image;
    if (!Fixed && Sprite.Pattern > 0 && ColorA(PlayerRingColor.c[0]) > 0 && image &&
        image->PatternCount >= 2 * kRingPatterns)
        canvas.PictureBlend(image, Sprite.Pattern + kRingPatterns, X, Y, PlayerRingColor);
    Sprite.Draw(canvas);
}

void TCell::ShowValue() {
    // A value that is no digit (a damaged save) shows as an empty cell.
    Sprite.Pattern = (Value >= 0 && Value <= 9) ? Value : 0;
}

void TCell::SetColors(const Color4& fixedColor, const Color4& playerColor) {
    FixedColor = fixedColor;
    PlayerColor = playerColor;
    Sprite.Tint = Fixed ? FixedColor : PlayerColor;
}

void TCell::SetFixed(bool fixed) {
    Fixed = fixed;
    Sprite.Tint = Fixed ? FixedColor : PlayerColor;
}

void BuildBoard(TBoard& board, const ImageList& images) {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = std::make_unique<TCell>(
                0, "numbers2.image", kBoardLeft + kCellSize * c, kBoardTop + kCellSize * r, images);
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
