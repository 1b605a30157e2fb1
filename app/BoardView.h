#pragma once
// The drawn board: where each cell lies on the screen and how a digit is drawn in it.
// A view of the puzzle (sudoku/Puzzle): the scene hands each cell the digit to show
// every frame; the cells keep only their place and the theme's colours.
#include <array>
#include <memory>
#include <string>

#include "app/Layout.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/ImageList.h"

using Layout::kBoardLeft, Layout::kBoardTop, Layout::kCellSize;

// One square of the board: the digit picture at its place, tinted for a given or a
// player's digit.
class TCell {
public:
    TCell(const std::string& imageKey, int x, int y, const ImageList& images);

    // Draws digit 0..9 (0, or anything else, as an empty cell) as a given or a
    // player's digit; player digits stand on a ring.
    void Draw(Canvas& canvas, int digit, bool fixed) const;
    void SetColors(const Color4& fixedColor, const Color4& playerColor);
    Color4 Tint(bool fixed) const { return fixed ? FixedColor : PlayerColor; }

    // Patterns 10 to 19 of the digit picture ring the digits 0 to 9, under each digit.
    static constexpr int kRingPatterns = 10;

    PatternImage* Image = nullptr;
    int X, Y;
    Color4 FixedColor, PlayerColor;
    // Colour of the ring under the player's digits; clear for none.
    Color4 PlayerRingColor;
};

// Cells[c][r]: column first.
using TBoardCells = std::array<std::array<std::unique_ptr<TCell>, 9>, 9>;

// New cells in their places, with the default colours.
void BuildBoard(TBoardCells& cells, const ImageList& images);

// The point lies on the board (all four edges included).
bool OnBoard(int x, int y);

// The cell under a point. Callers test OnBoard first; a point off the board gives the
// nearest edge cell rather than an index outside the board.
void ScreenToCell(int x, int y, int& col, int& row);
