#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/ImageList.h"
#include "widgets/LumSprite.h"

// Pencil marks of a cell: bit d - 1 is set when digit d is noted as a candidate.
using TMarks = std::uint16_t;
constexpr TMarks kAllMarks = 0x1FF;
constexpr TMarks MarkBit(int digit) { return static_cast<TMarks>(1u << (digit - 1)); }

// One square of the board: a digit picture, the digit, and how it is tinted.
class TCell {
public:
    TCell(int value, const std::string& imageKey, int x, int y, const ImageList& images);

    void Draw(Canvas& canvas) const;
    // Shows the picture of Value; writing Value alone leaves the old picture.
    void ShowValue();
    void SetColors(const Color4& fixedColor, const Color4& playerColor);
    void SetFixed(bool fixed);

    // Patterns 10 to 19 of the digit picture ring the digits 0 to 9, under each digit.
    static constexpr int kRingPatterns = 10;

    TLumSprite Sprite;
    bool Fixed;
    bool Conflict;
    int X, Y;
    Color4 FixedColor, PlayerColor;
    // Colour of the ring under the player's digits; clear for none.
    Color4 PlayerRingColor;
    int Value;
    // Noted candidates; a cell that holds a digit has none.
    TMarks Marks = 0;
};

// Board[c][r]: column first.
using TBoard = std::array<std::array<std::unique_ptr<TCell>, 9>, 9>;

constexpr int kBoardLeft = 170, kBoardTop = 75, kCellSize = 50;

// New empty cells, not fixed, with the default colours.
void BuildBoard(TBoard& board, const ImageList& images);

// The point lies on the board (all four edges included).
bool OnBoard(int x, int y);

// The cell under a point. Callers test OnBoard first; a point off the board gives the
// nearest edge cell rather than an index outside the board.
void ScreenToCell(int x, int y, int& col, int& row);
