#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "sudoku/Generator.h"
#include "sudoku/Hint.h"
#include "sudoku/Rules.h"
#include "sudoku/Units.h"

namespace {

struct Puzzle {
    TGrid solution{}, given{};
};

Puzzle MakeHard(std::uint64_t seed) {
    Puzzle p;
    std::mt19937_64 rng(seed);
    MakePuzzleGrids(3, rng, p.solution, p.given);
    return p;
}

int FirstEmpty(const TGrid& g, int from = 0) {
    while (g[static_cast<std::size_t>(from)] != 0) ++from;
    return from;
}

int LitCount(const THint& h) {
    int n = 0;
    for (bool b : h.Lit) n += b;
    return n;
}

}  // namespace

TEST(MakeHint, WrongDigitFirstThenSteps) {
    const Puzzle p = MakeHard(17);
    const int a = FirstEmpty(p.given), b = FirstEmpty(p.given, a + 1);
    const int good = p.solution[static_cast<std::size_t>(a)];
    const int bad = p.solution[static_cast<std::size_t>(b)] % 9 + 1;  // anything but the right one

    struct Case {
        const char* name;
        int goodAt, badAt;  // -1: not placed
        THint::Kind kind;
        int wrongCell;
    };
    const Case cases[] = {
        {"fresh board", -1, -1, THint::Step, -1},
        {"a right digit", a, -1, THint::Step, -1},
        {"a wrong digit", a, b, THint::WrongDigit, b},
    };
    for (const auto& tc : cases) {
        TGrid board = p.given;
        if (tc.goodAt >= 0) board[static_cast<std::size_t>(tc.goodAt)] = static_cast<std::uint8_t>(good);
        if (tc.badAt >= 0) board[static_cast<std::size_t>(tc.badAt)] = static_cast<std::uint8_t>(bad);
        const TGrid before = board;
        THintMemory memory;
        const THint h = MakeHint(p.given, board, memory);
        EXPECT_EQ(board, before) << tc.name;
        EXPECT_EQ(h.What, tc.kind) << tc.name << ": " << h.Text;
        EXPECT_FALSE(h.Text.empty()) << tc.name;
        EXPECT_GT(LitCount(h), 0) << tc.name;
        if (tc.kind == THint::WrongDigit) {
            EXPECT_EQ(h.WrongCell, tc.wrongCell) << tc.name;
            EXPECT_TRUE(h.Lit[static_cast<std::size_t>(tc.wrongCell)]) << tc.name;
            EXPECT_EQ(LitCount(h), 1) << tc.name;
            EXPECT_EQ(h.Text, "The " + std::to_string(bad) + " in this cell is not the solution's digit.");
        }
    }
}

// Asking again and again walks through the whole solution without repeating a step
// that only removed candidates, and never says anything false of the solution.
TEST(MakeHint, RepeatedHintsLeadToTheSolution) {
    const Puzzle p = MakeHard(23);
    TGrid board = p.given;
    THintMemory memory;
    int eliminations = 0;
    for (int guard = 0; guard < 500 && board != p.solution; ++guard) {
        const THint h = MakeHint(p.given, board, memory);
        ASSERT_EQ(h.What, THint::Step) << h.Text;
        if (h.Found.Places()) {
            ASSERT_EQ(h.Found.Digit, p.solution[static_cast<std::size_t>(h.Found.Cell)]) << h.Text;
            EXPECT_TRUE(h.Lit[static_cast<std::size_t>(h.Found.Cell)]);
            board[static_cast<std::size_t>(h.Found.Cell)] = static_cast<std::uint8_t>(h.Found.Digit);
        } else {
            ++eliminations;
        }
    }
    EXPECT_EQ(board, p.solution);
    EXPECT_GT(eliminations, 0);  // a Hard puzzle needs more than singles
    // A full, right board has nothing left to say.
    EXPECT_EQ(MakeHint(p.given, board, memory).What, THint::NoStep);
}

TEST(MakeHint, SentencesNameTheirUnitsAndDigits) {
    struct Case {
        int unit;
        const char* name;
    };
    const Case units[] = {
        {0, "column 1"}, {8, "column 9"}, {kRowUnit, "row 1"}, {kRowUnit + 8, "row 9"},
        {kBoxUnit, "the top left box"}, {kBoxUnit + 2, "the bottom left box"},
        {kBoxUnit + 4, "the centre box"}, {kBoxUnit + 6, "the top right box"},
    };
    for (const auto& tc : units) EXPECT_EQ(UnitName(tc.unit), tc.name);

    // A board one digit short: the hint names that digit and that cell.
    const Puzzle p = MakeHard(5);
    TGrid board = p.solution;
    board[40] = 0;
    THintMemory memory;
    const THint h = MakeHint(p.given, board, memory);
    ASSERT_EQ(h.What, THint::Step);
    EXPECT_EQ(h.Found.Tech, Technique::NakedSingle);
    EXPECT_EQ(h.Text, std::to_string(p.solution[40]) + " is the only digit left for this cell.");
    EXPECT_TRUE(h.Lit[40]);
}

TEST(MakeHint, GivensWithoutOneSolution) {
    TGrid none{};
    none[0] = 1;
    none[1] = 1;  // a repeat among the givens
    THintMemory memory;
    EXPECT_EQ(MakeHint(none, none, memory).What, THint::NoSolution);
    const TGrid empty{};
    const THint h = MakeHint(empty, empty, memory);
    EXPECT_EQ(h.What, THint::Ambiguous);
    EXPECT_EQ(LitCount(h), 0);
}

TEST(Rules, ReadGridsThroughTheView) {
    TGrid g{};
    g[0] = 5;
    g[8] = 5;  // column 0 twice
    g[40] = 3;
    const auto marked = ConflictCells(g);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(marked[static_cast<std::size_t>(i)], i == 0 || i == 8) << i;
    EXPECT_FALSE(IsBoardFull(g));
    const Puzzle p = MakeHard(3);
    EXPECT_TRUE(IsBoardFull(p.solution));
    EXPECT_TRUE(IsSolved(p.solution));
    TGrid swapped = p.solution;
    std::swap(swapped[0], swapped[1]);  // full, sums kept, but repeats
    EXPECT_FALSE(IsSolved(swapped));
}
