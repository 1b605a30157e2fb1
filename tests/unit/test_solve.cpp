// --solve: each puzzle's steps in the hint's words and its solution; bad lines named.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "sudoku/Hint.h"
#include "sudoku/PuzzleText.h"
#include "sudoku/Rules.h"

namespace {

const std::string kEasy = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
const std::string kEasySolution = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// Needs subsets, wings, chains and a forcing chain on the way.
const std::string kChain = "....125....85.3.4....69................9.8.6.4..3.58..9......8.62....45..83..6.29";
// The logical solver finds no first step.
const std::string kBeyond = "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The answer to each puzzle, split at the blank lines between them.
std::vector<std::vector<std::string>> Blocks(const std::string& text) {
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& line : Lines(text)) {
        if (line.empty()) out.emplace_back();
        else out.back().push_back(line);
    }
    return out;
}

TGrid Grid(const std::string& line) {
    TGrid g{};
    std::string why;
    EXPECT_TRUE(ReadPuzzleLine(line, g, why)) << why;
    return g;
}

// Good and bad lines in one run: each good one answered in order under its line
// number, each bad one named on the error stream, and the status says so.
TEST(Solve, EachKindOfPuzzleAndBadLines) {
    // Nothing fits r1c9: its row holds 1 to 8 and its column a 9, and nothing repeats.
    std::string dead = "12345678." + std::string(72, '.');
    dead[9 * 4 + 8] = '9';
    struct Case {
        std::string Line;
        std::string Last;  // the block's last line; "" for a bad line
        std::string Err;
    };
    const std::vector<Case> cases = {
        {kEasy, "Solution: " + kEasySolution, ""},
        {"x" + kEasy.substr(1), "", "line 2: 'x' at character 1 is not a digit, '0' or '.'"},
        {kBeyond, "", ""},  // checked below
        {"55" + std::string(79, '.'), "No solution: the 5 repeats in row 1.", ""},
        {dead, "No solution: no digit fits r1c9.", ""},
        {std::string(81, '.'), "More than one solution.", ""},
        {kEasy.substr(0, 80), "", "line 7: 80 cells, not 81"},
    };
    std::string input, wantErr;
    for (const Case& c : cases) {
        input += c.Line + "\r\n";
        if (!c.Err.empty()) wantErr += "sudoku: " + c.Err + "\n";
    }
    std::istringstream in(input);
    std::ostringstream out, err;
    EXPECT_EQ(SolvePuzzles(in, out, err, "sudoku"), 1);
    EXPECT_EQ(err.str(), wantErr);

    const auto blocks = Blocks(out.str());
    std::size_t b = 0;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        if (!c.Err.empty()) continue;
        SCOPED_TRACE("line " + std::to_string(n + 1));
        ASSERT_LT(b, blocks.size());
        const auto& block = blocks[b++];
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block.front(), "Line " + std::to_string(n + 1) + ": " + PuzzleLine(Grid(c.Line)));
        if (!c.Last.empty()) {
            EXPECT_EQ(block.back(), c.Last);
        }
    }
    EXPECT_EQ(b, blocks.size());

    // The stuck puzzle: where the solver stops, then the one solution a search finds.
    const auto& beyond = blocks[1];
    ASSERT_GE(beyond.size(), 3u);
    EXPECT_EQ(beyond[beyond.size() - 2], "Stuck: no step of logic leads on from here.");
    const std::string prefix = "Solution (found by search): ";
    ASSERT_EQ(beyond.back().rfind(prefix, 0), 0u);
    const TGrid solved = Grid(beyond.back().substr(prefix.size())), givens = Grid(kBeyond);
    EXPECT_TRUE(IsSolved(solved));
    for (std::size_t i = 0; i < 81; ++i)
        if (givens[i] != 0) {
            EXPECT_EQ(solved[i], givens[i]);
        }
}

// The steps are the hint's, one a line and numbered: a single names its cell, a step
// that takes candidates out lists them; the first is the hint's first sentence.
TEST(Solve, StepsAreTheHintsSentences) {
    std::istringstream in(kEasy + "\n" + kChain + "\n");
    std::ostringstream out, err;
    ASSERT_EQ(SolvePuzzles(in, out, err, "sudoku"), 0) << err.str();
    const auto blocks = Blocks(out.str());
    ASSERT_EQ(blocks.size(), 2u);

    for (std::size_t b = 0; b < 2; ++b) {
        const std::string& puzzle = b == 0 ? kEasy : kChain;
        const auto& block = blocks[b];
        SCOPED_TRACE(puzzle);
        THintMemory memory;
        const THint first = MakeHint(Grid(puzzle), Grid(puzzle), memory);
        ASSERT_EQ(first.What, THint::Step);
        ASSERT_GE(block.size(), 3u);
        EXPECT_EQ(block[1], "1. " + (first.Found.Places() ? CellName(first.Found.Cell) + ": " : std::string()) +
                                first.Text + (first.Text2.empty() ? "" : " " + first.Text2));
        int removals = 0, placed = 0;
        for (std::size_t k = 1; k + 1 < block.size(); ++k) {
            EXPECT_EQ(block[k].rfind(std::to_string(k) + ". ", 0), 0u) << block[k];
            removals += block[k].find(" not ") != std::string::npos && block[k].back() == ')';
            placed += block[k].find(": ") == std::to_string(k).size() + 6;  // "12. r1c2: "
        }
        // Every blank is filled by a single of its own.
        EXPECT_EQ(placed, static_cast<int>(std::count(puzzle.begin(), puzzle.end(), '.')));
        if (b == 1) {
            EXPECT_GT(removals, 0);
        }
    }
    EXPECT_EQ(blocks[0].back(), "Solution: " + kEasySolution);
}

}  // namespace
