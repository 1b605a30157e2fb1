#pragma once
// What the fuzz targets that replay moves share: the input read as a script.
#include <cstddef>
#include <cstdint>

#include "sudoku/Puzzle.h"

// Bytes taken one at a time; 0 once they run out.
struct Script {
    const std::uint8_t* Data;
    std::size_t Size, Pos = 0;
    int Next() { return Pos < Size ? Data[Pos++] : 0; }
    bool More() const { return Pos < Size; }
};

// A puzzle of up to 40 givens, some of them no digit at all, at a level of 0 to 4.
inline TPuzzle ScriptedPuzzle(Script& s) {
    TGrid givens{};
    for (int n = s.Next() % 40; n > 0; --n) {
        const int cell = s.Next() % 81;
        givens[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(s.Next() % 12);
    }
    return TPuzzle(givens, TGrid{}, s.Next() % 5);
}
