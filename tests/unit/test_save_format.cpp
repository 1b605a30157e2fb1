// The saved-game file: its exact layout, what the reader tolerates and what it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sudoku/SaveFormat.h"

namespace {

// Nine lines of nine numbers each, joined with `eol`.
std::string Rows(const std::string& row, const std::string& eol = "\r\n") {
    std::string s;
    for (int i = 0; i < 9; ++i) s += row + eol;
    return s;
}

// A valid file: given 5s in the first column, the rest empty.
std::string ValidFile(const std::string& eol = "\r\n") {
    return Rows("5 0 0 0 0 0 0 0 0", eol) + Rows("-1 0 0 0 0 0 0 0 0", eol) + "0 12 5" + eol + "easy" + eol;
}

// n copies of one number, separated by one blank.
std::string Marks(int n, const std::string& number) {
    std::string s;
    // The blank goes before a number, not after it, so the result has none at its end and callers
    // add their own: Marks(80, "0") + " 512" makes 81 numbers.
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + number;
    return s;
}

// Handed to the reader as its output in the refusal tests. A digit in the middle and an odd name
// let a later comparison show whether a failed parse wrote anything into it.
TSavedGame Sentinel() {
    TSavedGame g;
    g.Value[4][4] = 7;
    g.DifficultyName = "untouched";
    return g;
}

TEST(SaveFormat, WritesTheTwentyLineLayout) {
    TSavedGame g;
    g.Value[1][0] = 3;
    g.Fixed[1][0] = true;
    g.Value[4][0] = 7;
    g.Value[8][8] = 9;
    g.Fixed[8][8] = true;
    g.Minutes = 12;
    g.Seconds = 5;
    g.DifficultyName = "medium";

    const std::string zeros = "0 0 0 0 0 0 0 0 0\r\n";
    std::string want = "0 3 0 0 7 0 0 0 0\r\n";
    // Rows 1 to 7 are empty; the first and the ninth are spelled out, which gives nine lines for
    // the values and again nine for the flags.
    for (int i = 0; i < 7; ++i) want += zeros;
    want += "0 0 0 0 0 0 0 0 9\r\n";
    want += "0 -1 0 0 0 0 0 0 0\r\n";
    for (int i = 0; i < 7; ++i) want += zeros;
    want += "0 0 0 0 0 0 0 0 -1\r\n";
    want += "0 12 5\r\nmedium\r\n";
    EXPECT_EQ(FormatSavedGame(g), want);

    // An empty name still gets its own line end, so the text closes with two in a row and the file
    // keeps its 20 lines. The board is unchanged from the check above, which is why comparing the
    // tail is enough.
    g.DifficultyName.clear();
    g.Hours = 255;
    const std::string tail = "255 12 5\r\n\r\n";
    const std::string text = FormatSavedGame(g);
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SaveFormat, RoundTripsEveryField) {
    TSavedGame g;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            // The sum runs from 0 to 32, so the digits 0 to 9 all occur. Columns and rows weigh
            // differently, [1][0] giving 3 and [0][1] giving 1, so a reader that swapped them
            // would not return the same game.
            g.Value[c][r] = (c * 3 + r) % 10;
            // A given needs a digit and marks need an empty cell, or the reader refuses the file;
            // both conditions here keep the made-up game within that rule. The cell at column 3,
            // row 1 has 10 % 10 = 0, so it is no given and gets the marks 111 + 11 + 1 = 123.
            g.Fixed[c][r] = g.Value[c][r] != 0 && (c + r) % 2 == 0;
            g.Marks[c][r] = g.Value[c][r] == 0 ? static_cast<std::uint16_t>((c * 37 + r * 11 + 1) % 512) : 0;
        }
    g.Hours = 200;
    g.Minutes = 59;
    g.Seconds = 1;
    g.DifficultyName = "hard";
    TSavedGame back;
    std::string error;
    ASSERT_TRUE(ParseSavedGame(FormatSavedGame(g), back, error)) << error;
    EXPECT_EQ(back, g);
}

// Pencil marks go on a line 21 that only a game with marks writes; a reader of the
// first 20 lines, and a file without line 21, give the same game without marks.
TEST(SaveFormat, MarksLine) {
    TSavedGame g;
    g.Value[0][0] = 5;
    g.Fixed[0][0] = true;
    // Digit d is the bit worth 2 to the power d - 1: 1 and 3 give 1 + 4 = 5, 9 gives 256, and the
    // nine bits together give 511.
    g.Marks[1][0] = 1 + 4;     // 1 and 3 in the top row's second cell
    g.Marks[8][0] = 256;       // 9 in its last cell
    g.Marks[0][1] = 511;       // every digit in the second row's first cell
    g.Marks[8][8] = 2;
    const std::string text = FormatSavedGame(g);
    const std::size_t line21 = text.find("\r\n\r\n") + 4;  // after the time and the empty name
    const std::string row0 = "0 5 0 0 0 0 0 0 256", row1 = "511 0 0 0 0 0 0 0 0",
                      zeros = "0 0 0 0 0 0 0 0 0";
    // Unlike the board, the marks of nine rows share one line, with the same single blank between
    // two rows as between two numbers.
    std::string expected = row0 + " " + row1;
    for (int r = 2; r < 8; ++r) expected += " " + zeros;
    expected += " 0 0 0 0 0 0 0 0 2\r\n";
    EXPECT_EQ(text.substr(line21), expected);

    TSavedGame back;
    std::string error;
    ASSERT_TRUE(ParseSavedGame(text, back, error)) << error;
    EXPECT_EQ(back, g);

    // Any blank may part the marks, as it may part the other lines' numbers.
    std::string blanks = text;
    // A blank at an odd position becomes one form feed, one at an even position a run of three
    // separators, so both single ones and runs are tried. The text grows while the loop runs, but
    // what follows the run's first blank is no blank, so nothing is replaced twice.
    for (std::size_t i = line21; i < blanks.size(); ++i)
        if (blanks[i] == ' ') blanks.replace(i, 1, i % 2 ? "\f" : " \v\t");
    ASSERT_TRUE(ParseSavedGame(blanks, back, error)) << error;
    EXPECT_EQ(back, g);

    TSavedGame plain = g;
    plain.Marks = {};
    ASSERT_TRUE(ParseSavedGame(text.substr(0, line21), back, error)) << error;
    EXPECT_EQ(back, plain) << "the first 20 lines are a whole game";
    EXPECT_EQ(FormatSavedGame(plain), text.substr(0, line21)) << "no marks, no line 21";
}

TEST(SaveFormat, ReadsWhatTheRulesAllow) {
    struct Case {
        const char* Name;
        std::string Text;
        // The cases with a changed second row put 4 or 6 here, which the repeated 5s cannot
        // supply, so the value tells which line the reader took for the second row.
        int FirstValueOfRow1;  // Value[0][1]
        std::string Difficulty;
    };
    const std::string board = Rows("5 0 0 0 0 0 0 0 0") + Rows("-1 0 0 0 0 0 0 0 0");
    // A row's text is 17 characters plus a two-character line end, 19 in all; substr(38) thus
    // drops two rows and substr(19) one, and the rows written by hand replace them. A row may
    // spread over lines, 4 + 5 numbers, and what follows its ninth number on a line is dropped,
    // not carried over. Leading zeros stay decimal: "012" is 12 minutes, where an octal reading
    // would give 10.
    const std::vector<Case> cases = {
        {"LF line ends", ValidFile("\n"), 5, "easy"},
        {"CR line ends", ValidFile("\r"), 5, "easy"},
        {"missing last line", board + "0 12 5\r\n", 5, ""},
        {"time without line end", board + "0 12 5", 5, ""},
        {"last line without line end", board + "0 12 5\r\nhard", 5, "hard"},
        {"tenth number ignored", "5 0 0 0 0 0 0 0 0 8\r\n4 0 0 0 0 0 0 0 0\r\n" + Rows("5 0 0 0 0 0 0 0 0").substr(38) +
                                     Rows("-1 0 0 0 0 0 0 0 0") + "0 12 5\r\neasy\r\n",
         4, "easy"},
        {"row over two lines", "5 0 0 0\r\n0 0 0 0 0\r\n6 0 0 0 0 0 0 0 0\r\n" + Rows("5 0 0 0 0 0 0 0 0").substr(38) +
                                   Rows("-1 0 0 0 0 0 0 0 0") + "0 12 5\r\neasy\r\n",
         6, "easy"},
        {"signs, tabs and leading zeros", "+5\t0 0 0 0 0 0 0 -0\r\n" + Rows("5 0 0 0 0 0 0 0 0").substr(19) +
                                              Rows("-1 0 0 0 0 0 0 0 0") + "000 012 05\r\neasy\r\n",
         5, "easy"},
        // A blank line 21 holds no marks; what follows it is not read.
        {"name keeps inner blanks", board + "0 12 5\r\n my level \r\n\r\nextra\r\n", 5, " my level "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new game for each case, so no value left by the previous text can satisfy the checks.
        TSavedGame g;
        std::string error;
        ASSERT_TRUE(ParseSavedGame(c.Text, g, error)) << error;
        EXPECT_EQ(g.Value[0][0], 5);
        EXPECT_TRUE(g.Fixed[0][0]);
        EXPECT_EQ(g.Value[0][1], c.FirstValueOfRow1);
        EXPECT_EQ(g.Minutes, 12);
        EXPECT_EQ(g.Seconds, 5);
        EXPECT_EQ(g.DifficultyName, c.Difficulty);
    }
}

TEST(SaveFormat, RefusesMalformedFilesWithTheReason) {
    const std::string flags = Rows("-1 0 0 0 0 0 0 0 0");
    const std::string values = Rows("5 0 0 0 0 0 0 0 0");
    const std::string valid = ValidFile();
    const auto lines = [&](int n) {  // the valid file's first n lines
        std::size_t pos = 0;
        // Each step moves just past one line end, so n = 0 gives an empty string. n may not pass
        // 20, the lines of the valid file: a search that finds nothing returns npos, and npos + 1
        // wraps round to the start.
        for (int i = 0; i < n; ++i) pos = valid.find('\n', pos) + 1;
        return valid.substr(0, pos);
    };
    struct Case {
        const char* Name;
        std::string Text;
        std::string Error;
    };
    const std::vector<Case> cases = {
        {"empty file", "", "the file is empty"},
        {"only line ends", "\r\n\r\n", "the file is empty"},
        {"ends after line 5", lines(5), "the file ends after line 5"},
        {"ends inside line 5", lines(4) + "5 0 0", "the file ends after line 5"},
        {"ends after the flags", lines(18), "the file ends after line 18"},
        {"time cut short", lines(18) + "0 12\r\n", "the file ends after line 19"},
        {"letter in a row", lines(2) + "5 0 x 0 0 0 0 0 0\r\n" + valid.substr(lines(3).size()),
         "line 3: 'x' is not a number"},
        {"digit and letter", "5 0 0 0 0 0 0 0 3x\r\n" + valid.substr(lines(1).size()),
         "line 1: '3x' is not a number"},
        {"sign alone", "- 0 0 0 0 0 0 0 0\r\n" + valid.substr(lines(1).size()), "line 1: '-' is not a number"},
        {"value 12", lines(1) + "5 0 0 0 12 0 0 0 0\r\n" + valid.substr(lines(2).size()),
         "line 2: value 12 is outside 0 to 9"},
        {"negative value", "-1 0 0 0 0 0 0 0 0\r\n" + valid.substr(lines(1).size()),
         "line 1: value -1 is outside 0 to 9"},
        {"flag 2", values + "-1 2 0 0 0 0 0 0 0\r\n" + valid.substr(lines(10).size()),
         "line 10: flag 2 is neither -1 nor 0"},
        {"given cell without digit", values + "-1 -1 0 0 0 0 0 0 0\r\n" + valid.substr(lines(10).size()),
         "line 10: the given cell in column 2 of row 1 holds no digit"},
        {"hours past the clock's last", values + flags + "100000 0 0\r\neasy\r\n",
         "line 19: hours 100000 outside 0 to 99999"},
        {"minutes 60", values + flags + "0 60 0\r\neasy\r\n", "line 19: minutes 60 outside 0 to 59"},
        {"negative seconds", values + flags + "0 0 -1\r\neasy\r\n", "line 19: seconds -1 outside 0 to 59"},
        {"huge number", "99999999999999999999 0 0 0 0 0 0 0 0\r\n" + valid.substr(lines(1).size()),
         "line 1: value 99999999999999999999 is outside 0 to 9"},
        {"token over 32 characters", std::string(40, '1') + " 0 0 0 0 0 0 0 0\r\n" + valid.substr(lines(1).size()),
         "line 1: '" + std::string(32, '1') + "...' is too long for a number"},
        // Line 21, the pencil marks: all 81 cells or nothing.
        {"80 marks", valid + Marks(80, "0") + "\r\n", "line 21: 80 marks, 81 needed"},
        {"82 marks", valid + Marks(82, "0") + "\r\n", "line 21: more than 81 marks"},
        {"marks 512", valid + Marks(80, "0") + " 512\r\n", "line 21: marks 512 outside 0 to 511"},
        {"negative marks", valid + Marks(80, "0") + " -3\r\n", "line 21: marks -3 outside 0 to 511"},
        {"letter in the marks", valid + Marks(40, "0") + " 1a " + Marks(40, "0") + "\r\n",
         "line 21: '1a' is not a number"},
        {"marks on a given cell", valid + "1 " + Marks(80, "0") + "\r\n",
         "line 21: the cell in column 1 of row 1 holds a digit and marks"},
        {"marks cut by a line end", valid + Marks(40, "0") + "\r\n" + Marks(41, "0") + "\r\n",
         "line 21: 40 marks, 81 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSavedGame g = Sentinel();
        std::string error;
        EXPECT_FALSE(ParseSavedGame(c.Text, g, error));
        EXPECT_EQ(error, c.Error);
        // A refusal must leave the output as it was handed in, so a caller can pass its current
        // game without losing it to a bad file.
        EXPECT_EQ(g, Sentinel());
    }
}

// Whatever a puzzle is made to hold, its file reads back as the same puzzle: marks under
// a digit, a digit that is none, a name with line ends, a time past 59 never reach the
// writer, so it never writes what the reader refuses.
TEST(SaveFormat, EveryPuzzleComesBackFromItsFile) {
    TGrid givens{};
    // The grid is one flat array, zero for an empty cell. Index 0 is the top left cell, which the
    // cases below try to change although it is a given.
    givens[0] = 5;
    givens[TPuzzle::Index(4, 4)] = 7;
    struct Case {
        const char* Name;
        // Make alters the puzzle and Check states what it kept, before anything is written.
        // Without Check a case could pass merely because the change was ignored in some other way
        // than intended.
        std::function<void(TPuzzle&)> Make;
        std::function<void(const TPuzzle&)> Check;
    };
    const auto none = [](const TPuzzle&) {};
    // The puzzle itself brings odd input into range. In {255, 75, 130} the 130 seconds are 2
    // minutes 10, the 77 minutes then 1 hour 17, giving 256:17:10. At kMaxHours:59:59 the clock
    // stands still. In a name, a line feed or carriage return becomes a blank while a form feed
    // stays.
    const Case cases[] = {
        {"new game", [](TPuzzle&) {}, none},
        {"digits, marks and a move undone",
         [](TPuzzle& p) {
             p.ToggleMark(1, 0, 3);
             p.ToggleMark(1, 0, 9);
             // This 3 stands in the same row as the marked cell (1, 0), so it strikes the 3 from
             // that cell's marks and leaves the 9. The undo further down is meant for the mark at
             // (8, 8), the latest move.
             p.EnterDigit(2, 0, 3);
             p.ToggleMark(8, 8, 9);
             p.Undo();
         },
         [](const TPuzzle& p) { EXPECT_EQ(p.Marks(1, 0), MarkBit(9)); }},
        {"marks placed with a digit",
         [](TPuzzle& p) {
             p.Place(3, 3, 6, kAllMarks);
             p.Place(0, 0, 0, kAllMarks);  // the given
         },
         [](const TPuzzle& p) {
             EXPECT_EQ(p.Digit(3, 3), 6);
             EXPECT_EQ(p.Marks(3, 3), 0);
             EXPECT_EQ(p.Digit(0, 0), 5);
             EXPECT_EQ(p.Marks(0, 0), 0);
         }},
        {"marks beyond 9 and a digit above 9",
         [](TPuzzle& p) {
             // 0xFFFF sets 16 bits, of which the nine that stand for digits are kept.
             p.Place(5, 5, 0, 0xFFFF);
             p.Place(6, 6, 12, 0);
         },
         [](const TPuzzle& p) {
             EXPECT_EQ(p.Marks(5, 5), kAllMarks);
             EXPECT_EQ(p.Digit(6, 6), 0);
         }},
        {"name with line ends", [](TPuzzle& p) { p.SetDifficultyName("easy\n\f\r1"); },
         [](const TPuzzle& p) { EXPECT_EQ(p.DifficultyName(), "easy \f 1"); }},
        {"long name", [](TPuzzle& p) { p.SetDifficultyName(std::string(5000, 'x')); },
         [](const TPuzzle& p) { EXPECT_EQ(p.DifficultyName().size(), kMaxDifficultyName); }},
        {"time past 59", [](TPuzzle& p) { p.SetTime({255, 75, 130}); },
         [](const TPuzzle& p) { EXPECT_EQ(p.Time(), (TElapsedTime{256, 17, 10})); }},
        {"a clock ticking past 255 hours",
         [](TPuzzle& p) {
             p.SetTime({255, 59, 50});
             for (int i = 0; i < 14; ++i) p.Tick();
         },
         [](const TPuzzle& p) { EXPECT_EQ(p.Time(), (TElapsedTime{256, 0, 4})); }},
        {"a clock at its last second",
         [](TPuzzle& p) {
             p.SetTime({kMaxHours, 59, 59});
             p.Tick();
         },
         [](const TPuzzle& p) { EXPECT_EQ(p.Time(), (TElapsedTime{kMaxHours, 59, 59})); }},
        {"a time past the last second", [](TPuzzle& p) { p.SetTime({kMaxHours, 60, 0}); },
         [](const TPuzzle& p) { EXPECT_EQ(p.Time(), (TElapsedTime{kMaxHours, 59, 59})); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TPuzzle p(givens, 0);
        p.ToggleMark(2, 2, 4);  // marks too, so line 21 is written
        k.Make(p);
        k.Check(p);
        const TSavedGame saved = SavedGameOf(p);
        TSavedGame back;
        std::string error;
        ASSERT_TRUE(ParseSavedGame(FormatSavedGame(saved), back, error)) << error;
        EXPECT_EQ(back, saved);
        // The trip goes on from the saved record to a playable puzzle, since the two could agree
        // as records and still differ in play. The moves are not part of the file, so a loaded
        // puzzle has nothing to undo.
        const TPuzzle loaded = LoadedPuzzle(back);
        EXPECT_EQ(loaded.Digits(), p.Digits());
        EXPECT_EQ(loaded.Givens(), p.Givens());
        EXPECT_EQ(loaded.AllMarks(), p.AllMarks());
        EXPECT_EQ(loaded.Time(), p.Time());
        EXPECT_EQ(loaded.DifficultyName(), p.DifficultyName());
        EXPECT_FALSE(loaded.History().CanUndo());
    }
}

// A loaded puzzle's solution is its givens' own, and its level the one its name names.
TEST(SaveFormat, LoadedPuzzleFindsItsSolutionAndLevel) {
    const char* const solved = "748153269369728514125496837812964375936875421457312698581239746294687153673541982";
    const char* const puzzle = "..81..26.3.9...5.41.5.9...78.2.643.5.36875...4.7312698.........29...7153.7.541.8.";
    TSavedGame g;
    TGrid solution{};
    for (int i = 0; i < 81; ++i) {
        solution[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(solved[i] - '0');
        // The strings run down the columns: character 9 is column 1, row 0, the given 3.
        const auto c = static_cast<std::size_t>(i / 9), r = static_cast<std::size_t>(i % 9);
        g.Fixed[c][r] = puzzle[i] != '.';
        g.Value[c][r] = g.Fixed[c][r] ? puzzle[i] - '0' : 0;
    }
    g.DifficultyName = "medium";
    // The record has no field for the solution, so the loaded puzzle must work it out from the
    // flagged cells.
    EXPECT_EQ(LoadedPuzzle(g).Solution(), solution);
    EXPECT_EQ(LoadedPuzzle(g).Level(), 2);

    // Givens of no single solution leave it unknown.
    g.Fixed = {};
    g.DifficultyName = "mine";
    // The digits are still in Value, but with no flag set none counts as a given, and an empty
    // board has many solutions. Unknown is a grid of zeros, and a name that is no level's gives
    // level 0.
    EXPECT_EQ(LoadedPuzzle(g).Solution(), TGrid{});
    EXPECT_EQ(LoadedPuzzle(g).Level(), 0);
}

}  // namespace
