#pragma once
// Where each element of the screen lies, in the 800x600 grid the scene is laid out in
// (the device fits that grid to the window at any scale). Widgets are placed from this
// table and tests find elements in it by name, so a place is written once.
#include <ostream>
#include <string_view>
#include <vector>

struct LayoutBox {
    std::string_view Name;
    int X, Y, W, H;
    int CentreX() const { return X + W / 2; }
    int CentreY() const { return Y + H / 2; }
};

namespace Layout {

constexpr int kBoardLeft = 170, kBoardTop = 75, kCellSize = 50, kBoardSize = 9 * kCellSize;

// Every named element, panels' controls at their place on the screen.
const std::vector<LayoutBox>& All();

// The element of that name; an unknown name is a fault of the caller and throws
// std::out_of_range naming it.
const LayoutBox& At(std::string_view name);

// A control's place inside its panel.
int DX(std::string_view name, std::string_view panel);
int DY(std::string_view name, std::string_view panel);

// The square of a cell, column and row 0 to 8.
LayoutBox Cell(int col, int row);

// The table as lines "NAME X Y W H", for scripts that drive the game from outside.
void Print(std::ostream& out);

}  // namespace Layout
