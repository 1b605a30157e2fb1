#include "sudoku/Rules.h"

#include <cstddef>

namespace {

int ValueAt(const TBoard& board, int c, int r) {
    return board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]->Value;
}

// Calls f(c, r) for the nine cells of unit u: columns 0..8, rows 9..17, boxes 18..26.
template <typename F>
void ForUnit(int u, F f) {
    for (int k = 0; k < 9; ++k) {
        if (u < 9) {
            f(u, k);
        } else if (u < 18) {
            f(k, u - 9);
        } else {
            const int b = u - 18;
            f(b / 3 * 3 + k / 3, b % 3 * 3 + k % 3);
        }
    }
}

}  // namespace

bool MarkConflicts(TBoard& board) {
    for (auto& column : board) {
        for (auto& cell : column) cell->Conflict = false;
    }
    bool any = false;
    for (int u = 0; u < 27; ++u) {
        TCell* cells[9];
        int n = 0;
        ForUnit(u, [&](int c, int r) {
            cells[n++] = board[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].get();
        });
        for (int i = 0; i < 9; ++i) {
            if (cells[i]->Value == 0) continue;
            for (int j = i + 1; j < 9; ++j) {
                if (cells[i]->Value == cells[j]->Value) {
                    cells[i]->Conflict = cells[j]->Conflict = true;
                    any = true;
                }
            }
        }
    }
    return any;
}

bool IsBoardFull(const TBoard& board) {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            if (ValueAt(board, c, r) == 0) return false;
        }
    }
    return true;
}

bool IsSolved(const TBoard& board) {
    for (int u = 0; u < 27; ++u) {
        unsigned seen = 0;
        bool ok = true;
        ForUnit(u, [&](int c, int r) {
            const int v = ValueAt(board, c, r);
            if (v < 1 || v > 9 || (seen & (1u << v))) ok = false;
            else seen |= 1u << v;
        });
        if (!ok) return false;
    }
    return true;
}
