#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sudoku/Generator.h"
#include "sudoku/Logic.h"
#include "sudoku/Units.h"

namespace {

constexpr int Cell(int c, int r) { return 9 * c + r; }

TMask Digits(std::initializer_list<int> ds) {
    TMask m = 0;
    for (int d : ds) m |= static_cast<TMask>(1u << d);
    return m;
}

// The empty board: every cell open to every digit. No technique finds anything here,
// so each case below carves just the candidates its pattern needs.
TCandidates Open() { return TCandidates::FromGrid(TGrid{}); }

void Drop(TCandidates& s, int cell, TMask digits) {
    s.Mask[static_cast<std::size_t>(cell)] &= static_cast<TMask>(~digits);
}

void Keep(TCandidates& s, int cell, TMask digits) {
    s.Mask[static_cast<std::size_t>(cell)] = digits;
}

std::set<int> ProofOf(const TStep& s) {
    return std::set<int>(s.Proof.begin(), s.Proof.begin() + s.ProofCount);
}

std::set<std::pair<int, int>> RemovedOf(const TStep& s) {
    std::set<std::pair<int, int>> out;
    for (int k = 0; k < s.RemovedCount; ++k) {
        const auto& r = s.Removed[static_cast<std::size_t>(k)];
        for (int d = 1; d <= 9; ++d) {
            if (r.Digits & (1u << d)) out.insert({r.Cell, d});
        }
    }
    return out;
}

// (cell, digit) for each cell of a unit but the ones named, for each digit.
std::set<std::pair<int, int>> UnitExcept(int unit, std::set<int> except, TMask digits) {
    std::set<std::pair<int, int>> out;
    for (int c : kUnits.Cells[static_cast<std::size_t>(unit)]) {
        if (except.count(c)) continue;
        for (int d = 1; d <= 9; ++d) {
            if (digits & (1u << d)) out.insert({c, d});
        }
    }
    return out;
}

struct TechniqueCase {
    const char* name;
    TCandidates state;
    Technique tech;
    int digit;      // 0: not checked
    TMask digits;   // 0: not checked
    int cell;       // -1 for an elimination
    int unit, unit2;
    std::set<int> proof;
    std::set<std::pair<int, int>> removed;
};

std::vector<TechniqueCase> TechniqueCases() {
    std::vector<TechniqueCase> cases;
    {
        TCandidates s = Open();
        Keep(s, Cell(2, 3), Digits({7}));
        cases.push_back({"naked single", s, Technique::NakedSingle, 7, 0, Cell(2, 3), -1, -1,
                         {Cell(2, 3)}, {}});
    }
    {
        // In row 4 only (1, 4) may hold the 3; the box is scanned first and says the same.
        TCandidates s = Open();
        for (int c = 0; c < 9; ++c) {
            if (c != 1) Drop(s, Cell(c, 4), Digits({3}));
        }
        for (int c = 0; c < 3; ++c) {
            Drop(s, Cell(c, 3), Digits({3}));
            Drop(s, Cell(c, 5), Digits({3}));
        }
        cases.push_back({"hidden single", s, Technique::HiddenSingle, 3, 0, Cell(1, 4),
                         kBoxUnit + 1, -1, {Cell(1, 4)}, {}});
    }
    {
        TCandidates s = Open();
        for (int c = 0; c < 3; ++c) {
            Drop(s, Cell(c, 1), Digits({5}));
            Drop(s, Cell(c, 2), Digits({5}));
        }
        cases.push_back({"pointing", s, Technique::Pointing, 5, 0, -1, kBoxUnit, kRowUnit,
                         {Cell(0, 0), Cell(1, 0), Cell(2, 0)},
                         UnitExcept(kRowUnit, {0, 9, 18}, Digits({5}))});
    }
    {
        TCandidates s = Open();
        for (int c = 3; c < 9; ++c) Drop(s, Cell(c, 0), Digits({5}));
        std::set<std::pair<int, int>> removed;
        for (int c = 0; c < 3; ++c)
            for (int r = 1; r < 3; ++r) removed.insert({Cell(c, r), 5});
        cases.push_back({"claiming", s, Technique::Claiming, 5, 0, -1, kRowUnit, kBoxUnit,
                         {Cell(0, 0), Cell(1, 0), Cell(2, 0)}, removed});
    }
    {
        TCandidates s = Open();
        Keep(s, Cell(0, 4), Digits({2, 7}));
        Keep(s, Cell(4, 4), Digits({2, 7}));
        cases.push_back({"naked pair", s, Technique::NakedPair, 0, Digits({2, 7}), -1,
                         kRowUnit + 4, -1, {Cell(0, 4), Cell(4, 4)},
                         UnitExcept(kRowUnit + 4, {Cell(0, 4), Cell(4, 4)}, Digits({2, 7}))});
    }
    {
        TCandidates s = Open();
        for (int c = 0; c < 9; ++c) {
            if (c != 0 && c != 4) Drop(s, Cell(c, 4), Digits({2, 7}));
        }
        std::set<std::pair<int, int>> removed;
        for (int cell : {Cell(0, 4), Cell(4, 4)})
            for (int d : {1, 3, 4, 5, 6, 8, 9}) removed.insert({cell, d});
        cases.push_back({"hidden pair", s, Technique::HiddenPair, 0, Digits({2, 7}), -1,
                         kRowUnit + 4, -1, {Cell(0, 4), Cell(4, 4)}, removed});
    }
    {
        // No two of the three make a pair.
        TCandidates s = Open();
        Keep(s, Cell(0, 4), Digits({1, 2}));
        Keep(s, Cell(4, 4), Digits({2, 3}));
        Keep(s, Cell(8, 4), Digits({1, 3}));
        const std::set<int> three = {Cell(0, 4), Cell(4, 4), Cell(8, 4)};
        cases.push_back({"naked triple", s, Technique::NakedTriple, 0, Digits({1, 2, 3}), -1,
                         kRowUnit + 4, -1, three,
                         UnitExcept(kRowUnit + 4, three, Digits({1, 2, 3}))});
    }
    {
        TCandidates s = Open();
        const std::set<int> three = {Cell(0, 4), Cell(4, 4), Cell(8, 4)};
        for (int c = 0; c < 9; ++c) {
            if (!three.count(Cell(c, 4))) Drop(s, Cell(c, 4), Digits({1, 2, 3}));
        }
        std::set<std::pair<int, int>> removed;
        for (int cell : three)
            for (int d = 4; d <= 9; ++d) removed.insert({cell, d});
        cases.push_back({"hidden triple", s, Technique::HiddenTriple, 0, Digits({1, 2, 3}), -1,
                         kRowUnit + 4, -1, three, removed});
    }
    {
        // The 4 of rows 1 and 6 only in columns 2 and 7.
        TCandidates s = Open();
        for (int r : {1, 6})
            for (int c = 0; c < 9; ++c) {
                if (c != 2 && c != 7) Drop(s, Cell(c, r), Digits({4}));
            }
        std::set<std::pair<int, int>> removed;
        for (int c : {2, 7})
            for (int r = 0; r < 9; ++r) {
                if (r != 1 && r != 6) removed.insert({Cell(c, r), 4});
            }
        cases.push_back({"X-wing", s, Technique::XWing, 4, 0, -1, -1, -1,
                         {Cell(2, 1), Cell(7, 1), Cell(2, 6), Cell(7, 6)}, removed});
    }
    {
        // Rows 1, 4, 7 hold the 4 in columns {0, 3}, {3, 6}, {0, 6}: no two make an X-wing.
        TCandidates s = Open();
        const int rows[3] = {1, 4, 7};
        const std::set<int> keep[3] = {{0, 3}, {3, 6}, {0, 6}};
        std::set<int> proof;
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 9; ++c) {
                if (keep[k].count(c)) proof.insert(Cell(c, rows[k]));
                else Drop(s, Cell(c, rows[k]), Digits({4}));
            }
        std::set<std::pair<int, int>> removed;
        for (int c : {0, 3, 6})
            for (int r = 0; r < 9; ++r) {
                if (r != 1 && r != 4 && r != 7) removed.insert({Cell(c, r), 4});
            }
        cases.push_back({"swordfish", s, Technique::Swordfish, 4, 0, -1, -1, -1, proof, removed});
    }
    {
        // Pivot (4, 4) {1, 2}; (0, 4) {2, 3} and (4, 0) {1, 3}: (0, 0) sees both pincers.
        TCandidates s = Open();
        Keep(s, Cell(4, 4), Digits({1, 2}));
        Keep(s, Cell(0, 4), Digits({2, 3}));
        Keep(s, Cell(4, 0), Digits({1, 3}));
        cases.push_back({"XY-wing", s, Technique::XYWing, 3, Digits({1, 2}), -1, -1, -1,
                         {Cell(4, 4), Cell(0, 4), Cell(4, 0)}, {{Cell(0, 0), 3}}});
    }
    return cases;
}

// A puzzle with one solution that none of the solver's techniques crack: after the
// singles it offers nothing.
// Index order 9*c + r, '.' for an empty cell.
const char* const kBeyondTheSolver =
    "94.7..235.2.15...865..3....1.96.5..346..18..72......6....54....5.4..1.928..9.....";

TGrid FromIndexText(const char* text) {
    TGrid g{};
    for (int i = 0; i < 81; ++i) g[static_cast<std::size_t>(i)] =
        text[i] >= '1' && text[i] <= '9' ? static_cast<std::uint8_t>(text[i] - '0') : 0;
    return g;
}

}  // namespace

TEST(FindStep, EachTechniqueOnAPatternThatNeedsIt) {
    for (const auto& tc : TechniqueCases()) {
        TStep step;
        ASSERT_TRUE(FindStep(tc.state, step)) << tc.name;
        EXPECT_EQ(step.Tech, tc.tech) << tc.name << ": found " << TechniqueName(step.Tech);
        if (tc.digit) { EXPECT_EQ(step.Digit, tc.digit) << tc.name; }
        if (tc.digits) { EXPECT_EQ(step.Digits, tc.digits) << tc.name; }
        EXPECT_EQ(step.Cell, tc.cell) << tc.name;
        if (tc.unit >= 0) { EXPECT_EQ(step.Unit, tc.unit) << tc.name; }
        if (tc.unit2 >= 0) { EXPECT_EQ(step.Unit2, tc.unit2) << tc.name; }
        EXPECT_EQ(ProofOf(step), tc.proof) << tc.name;
        EXPECT_EQ(RemovedOf(step), tc.removed) << tc.name;

        // A cap below the technique hides the pattern.
        if (tc.tech > Technique::NakedSingle) {
            TStep capped;
            EXPECT_FALSE(FindStep(tc.state, capped, static_cast<Technique>(static_cast<int>(tc.tech) - 1)))
                << tc.name << ": found " << TechniqueName(capped.Tech);
        }
    }
}

TEST(FindStep, FishLinesAndWingPivotAreReported) {
    const auto cases = TechniqueCases();
    for (const auto& tc : cases) {
        TStep step;
        ASSERT_TRUE(FindStep(tc.state, step));
        if (tc.tech == Technique::XWing) {
            EXPECT_EQ(step.BaseLines[0], kRowUnit + 1);
            EXPECT_EQ(step.BaseLines[1], kRowUnit + 6);
            EXPECT_EQ(step.CoverLines[0], kColumnUnit + 2);
            EXPECT_EQ(step.CoverLines[1], kColumnUnit + 7);
        }
        if (tc.tech == Technique::XYWing) { EXPECT_EQ(step.Proof[0], Cell(4, 4)); }
    }
}

TEST(FindStep, NoStepWhereNothingFollows) {
    TStep step;
    EXPECT_FALSE(FindStep(Open(), step)) << TechniqueName(step.Tech);

    const TGrid hard = FromIndexText(kBeyondTheSolver);
    ASSERT_EQ(CountSolutions(hard), 1);
    TCandidates s = TCandidates::FromGrid(hard);
    for (int guard = 0; guard < 200 && FindStep(s, step); ++guard) s.Apply(step);
    EXPECT_FALSE(s.Solved());
    EXPECT_FALSE(FindStep(s, step));
    EXPECT_FALSE(GradePuzzle(hard).Solved);
}

// Every step on real puzzles is true of the solution: a placement is the solution's
// digit, a removal never takes the solution's digit. Stepping one at a time also has
// to agree with the grader.
TEST(FindStep, StepsNeverContradictTheSolution) {
    std::mt19937_64 rng(99);
    int used[kTechniqueCount] = {};
    for (int n = 0; n < 60; ++n) {
        const int level = 1 + n % 3;
        TGrid solution{}, given{};
        MakePuzzleGrids(level, rng, solution, given);
        TCandidates s = TCandidates::FromGrid(given);
        TStep step;
        Technique hardest = Technique::NakedSingle;
        for (int guard = 0; guard < 400 && FindStep(s, step); ++guard) {
            ++used[static_cast<int>(step.Tech)];
            hardest = std::max(hardest, step.Tech);
            if (step.Places()) {
                ASSERT_EQ(step.Digit, solution[static_cast<std::size_t>(step.Cell)])
                    << TechniqueName(step.Tech) << " puzzle " << n;
            }
            for (int k = 0; k < step.RemovedCount; ++k) {
                const auto& r = step.Removed[static_cast<std::size_t>(k)];
                ASSERT_FALSE(r.Digits & (1u << solution[r.Cell]))
                    << TechniqueName(step.Tech) << " puzzle " << n;
            }
            s.Apply(step);
        }
        ASSERT_TRUE(s.Solved()) << "puzzle " << n;
        EXPECT_EQ(s.Digits, solution);
        EXPECT_LE(hardest, HardestAllowed(level));
        EXPECT_EQ(hardest > Technique::HiddenSingle, level > 1) << "puzzle " << n;
    }
    EXPECT_GT(used[static_cast<int>(Technique::Pointing)], 0);
}

TEST(GradePuzzle, LimitDecidesWhetherItSolves) {
    TGrid solution{}, given{};
    std::mt19937_64 rng(5);
    FallbackPuzzle(3, rng, solution, given);
    const TGrade full = GradePuzzle(given);
    ASSERT_TRUE(full.Solved);
    EXPECT_GT(full.Hardest, Technique::HiddenSingle);
    EXPECT_FALSE(GradePuzzle(given, Technique::HiddenSingle).Solved);
    EXPECT_TRUE(GradePuzzle(solution).Solved);
    EXPECT_EQ(GradePuzzle(solution).Hardest, Technique::NakedSingle);
}
