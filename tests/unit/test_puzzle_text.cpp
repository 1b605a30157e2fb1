// Puzzles read from pasted text, written back as one line, and checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sudoku/PuzzleCheck.h"
#include "sudoku/PuzzleText.h"

namespace {

const std::string kEasy = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";

// The puzzle in rows of nine, each row passed through `row`, joined by `join`.
template <class F>
std::string Rows(const std::string& line, const std::string& join, F row) {
    std::string out;
    for (int r = 0; r < 9; ++r) out += row(line.substr(static_cast<std::size_t>(9 * r), 9), r) + join;
    return out;
}

TEST(PuzzleText, PastedForms) {
    std::string zeros = kEasy;
    for (char& ch : zeros) ch = ch == '.' ? '0' : ch;
    const std::string spaced = Rows(kEasy, "\n", [](const std::string& s, int) {
        std::string out;
        for (char ch : s) out += std::string(1, ch) + " ";
        return out;
    });
    // +-------+-------+-------+ rules between bands, | between stacks.
    const std::string drawn = Rows(kEasy, "\n", [](const std::string& s, int r) {
        const std::string rule = r % 3 == 0 ? "+-------+-------+-------+\n" : "";
        return rule + "| " + s.substr(0, 3) + " | " + s.substr(3, 3) + " | " + s.substr(6, 3) + " |";
    }) + "+-------+-------+-------+";
    // Box-drawing rules and no-break spaces, as a web page copies them.
    const std::string boxed = Rows(kEasy, "\r\n", [](const std::string& s, int r) {
        return std::string(r == 3 || r == 6 ? "\xe2\x94\x80\xe2\x94\x80\xe2\x94\xbc\xe2\x94\x80\r\n" : "") +
               s.substr(0, 3) + "\xe2\x94\x82" + s.substr(3, 3) + "\xc2\xa0\xe2\x94\x82" + s.substr(6, 3);
    });
    std::string nineLines = Rows(kEasy, "\n", [](const std::string& s, int) { return s; });
    std::string badLine3 = nineLines;
    badLine3[2 * 10 + 4] = 'x';

    struct Case {
        const char* Name;
        std::string Text;
        std::string Why;  // "" when it reads as kEasy
    };
    const std::vector<Case> cases = {
        {"one line", kEasy, ""},
        {"zeros, blanks around", "  " + zeros + "\n\n", ""},
        {"nine lines", nineLines, ""},
        {"spaced cells", spaced, ""},
        {"drawn with rules", drawn, ""},
        {"box drawing", "\xef\xbb\xbf" + boxed, ""},
        {"one short", kEasy.substr(1), "80 cells, not 81"},
        {"one over", kEasy + "1", "82 cells, not 81"},
        {"empty", "", "0 cells, not 81"},
        {"a letter", kEasy.substr(0, 4) + "x" + kEasy.substr(5), "'x' at character 5 is not a digit, '0' or '.'"},
        {"a letter on line 3", badLine3, "'x' on line 3 is not a digit, '0' or '.'"},
        {"a word", "Sudoku " + kEasy, "'S' at character 1 is not a digit, '0' or '.'"},
        {"a Latin-1 letter", "\xc3\xa9" + kEasy, "U+00E9 at character 1 is not a digit, '0' or '.'"},
        {"not UTF-8", kEasy + "\xff", "byte 255 at character 82 is not a digit, '0' or '.'"},
        {"cut-off UTF-8", kEasy + "\xe2\x94", "byte 226 at character 82 is not a digit, '0' or '.'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGrid g{};
        std::string why;
        const bool read = ReadPuzzleText(c.Text, g, why);
        EXPECT_EQ(read, c.Why.empty());
        EXPECT_EQ(why, c.Why);
        if (read) {
            EXPECT_EQ(PuzzleLine(g), kEasy);
        }
    }
}

TEST(PuzzleCheck, Kinds) {
    const std::string chain = "....125....85.3.4....69................9.8.6.4..3.58..9......8.62....45..83..6.29";
    const std::string beyond = "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
    std::string inColumn = std::string(81, '.'), inBox = inColumn, dead = inColumn;
    inColumn[4] = inColumn[9 * 6 + 4] = '7';
    inBox[0] = inBox[10] = '3';
    dead.replace(0, 8, "12345678");
    dead[9 * 4 + 8] = '9';
    struct Case {
        std::string Line;
        long long Searches;
        TPuzzleCheck::Kind What;
        int Level, RepeatDigit, RepeatUnit, DeadCell;
        bool Solved;
    };
    const std::vector<Case> cases = {
        {kEasy, -1, TPuzzleCheck::Unique, 1, 0, -1, -1, true},
        {kEasy, 200000, TPuzzleCheck::Unique, 1, 0, -1, -1, true},
        {chain, -1, TPuzzleCheck::Unique, 4, 0, -1, -1, true},
        {beyond, -1, TPuzzleCheck::Unique, 4, 0, -1, -1, false},
        {kEasy.substr(0, 80) + "8", -1, TPuzzleCheck::NoSolution, 0, 8, 9 + 8, -1, false},  // row 9
        {inColumn, -1, TPuzzleCheck::NoSolution, 0, 7, 4, -1, false},                     // column 5
        {inBox, -1, TPuzzleCheck::NoSolution, 0, 3, 18, -1, false},                       // the top left box
        {dead, -1, TPuzzleCheck::NoSolution, 0, 0, -1, 72, false},                        // r1c9
        {std::string(81, '.'), -1, TPuzzleCheck::Several, 0, 0, -1, -1, false},
        {std::string(81, '.'), 3, TPuzzleCheck::Unsettled, 0, 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line + " searches " + std::to_string(c.Searches));
        TGrid g{};
        std::string why;
        ASSERT_TRUE(ReadPuzzleLine(c.Line, g, why)) << why;
        const TPuzzleCheck check = CheckPuzzle(g, c.Searches);
        EXPECT_EQ(check.What, c.What);
        EXPECT_EQ(check.Level, c.Level);
        EXPECT_EQ(check.RepeatDigit, c.RepeatDigit);
        EXPECT_EQ(check.RepeatUnit, c.RepeatUnit);
        EXPECT_EQ(check.DeadCell, c.DeadCell);
        EXPECT_EQ(check.Grade.Solved, c.Solved);
        if (c.What == TPuzzleCheck::Unique) {
            for (std::size_t i = 0; i < 81; ++i) {
                if (g[i] != 0) {
                    EXPECT_EQ(check.Solution[i], g[i]) << i;
                }
                EXPECT_NE(check.Solution[i], 0) << i;
            }
        }
    }
}

}  // namespace
