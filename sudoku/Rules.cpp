#include "sudoku/Rules.h"

#include "sudoku/Units.h"

std::array<bool, 81> ConflictCells(DigitView digits) {
    std::array<bool, 81> marked{};
    for (const auto& unit : kUnits.Cells) {
        for (int i = 0; i < 9; ++i) {
            const int a = unit[static_cast<std::size_t>(i)];
            if (digits[a] == 0) continue;
            for (int j = i + 1; j < 9; ++j) {
                const int b = unit[static_cast<std::size_t>(j)];
                if (digits[a] == digits[b]) {
                    marked[static_cast<std::size_t>(a)] = marked[static_cast<std::size_t>(b)] = true;
                }
            }
        }
    }
    return marked;
}

bool MarkConflicts(TBoard& board) {
    const std::array<bool, 81> marked = ConflictCells(board);
    bool any = false;
    for (int i = 0; i < 81; ++i) {
        const bool m = marked[static_cast<std::size_t>(i)];
        board[static_cast<std::size_t>(i / 9)][static_cast<std::size_t>(i % 9)]->Conflict = m;
        any = any || m;
    }
    return any;
}

bool IsBoardFull(DigitView digits) {
    for (int i = 0; i < 81; ++i) {
        if (digits[i] == 0) return false;
    }
    return true;
}

bool IsSolved(DigitView digits) {
    for (const auto& unit : kUnits.Cells) {
        unsigned seen = 0;
        for (int i : unit) {
            const int v = digits[i];
            if (v < 1 || v > 9 || (seen & (1u << v))) return false;
            seen |= 1u << v;
        }
    }
    return true;
}
