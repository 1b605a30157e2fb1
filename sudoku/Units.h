#pragma once
#include <array>
#include <cstdint>

// The 27 units of the board and the cells they hold. A cell (c, r) has index 9*c + r.
// Units are numbered: columns 0..8, rows 9..17, boxes 18..26. Box b covers columns
// 3*(b/3) .. +2 and rows 3*(b%3) .. +2, so boxes run down the first stack first.
// Inside a unit the cells go top to bottom (columns), left to right (rows), and
// column by column (boxes).
struct TUnits {
    std::array<std::array<std::uint8_t, 9>, 27> Cells{};
    // The column, row and box of each cell, in that order.
    std::array<std::array<std::uint8_t, 3>, 81> Of{};
    // The 20 other cells that share a unit with each cell.
    std::array<std::array<std::uint8_t, 20>, 81> Peers{};
};

constexpr int kColumnUnit = 0, kRowUnit = 9, kBoxUnit = 18;

constexpr int BoxOf(int cell) { return 3 * (cell / 27) + cell % 9 / 3; }

constexpr TUnits MakeUnits() {
    TUnits t;
    std::array<int, 27> filled{};
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const int i = 9 * c + r;
            const int units[3] = {kColumnUnit + c, kRowUnit + r, kBoxUnit + BoxOf(i)};
            for (int k = 0; k < 3; ++k) {
                const int u = units[k];
                t.Of[i][k] = static_cast<std::uint8_t>(u);
                t.Cells[u][filled[u]++] = static_cast<std::uint8_t>(i);
            }
        }
    }
    for (int i = 0; i < 81; ++i) {
        int n = 0;
        for (int j = 0; j < 81; ++j) {
            if (j == i) continue;
            if (j / 9 == i / 9 || j % 9 == i % 9 || BoxOf(j) == BoxOf(i)) {
                t.Peers[i][n++] = static_cast<std::uint8_t>(j);
            }
        }
    }
    return t;
}

inline constexpr TUnits kUnits = MakeUnits();

// Two different cells share a unit.
constexpr bool SeesCell(int a, int b) {
    return a != b && (a / 9 == b / 9 || a % 9 == b % 9 || BoxOf(a) == BoxOf(b));
}
