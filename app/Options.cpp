// The program's command line.
#include "app/Options.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <random>

#include "sudoku/Generator.h"
#include "sudoku/Logic.h"
#include "sudoku/Search.h"

namespace {

constexpr std::uint64_t kMostPuzzles = 1000000;

// 1 to 4 for a level's number or name; 0 for anything else.
int LevelOf(const std::string& text) {
    for (int level = 1; level <= 4; ++level) {
        if (text == std::to_string(level) || text == DifficultyName(level)) return level;
    }
    return 0;
}

// Decimal digits only, and no more than fit.
bool ReadNumber(const std::string& text, std::uint64_t& n) {
    if (text.empty() || text.size() > 20) return false;
    n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        const std::uint64_t next = n * 10 + static_cast<std::uint64_t>(ch - '0');
        if (next / 10 != n) return false;
        n = next;
    }
    return true;
}

}  // namespace

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine out;
    bool newSeen = false, gradeSeen = false, countSeen = false;
    auto fail = [&](const std::string& why) {
        out.What = TCommandLine::Action::Error;
        out.Message = why;
        return out;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            if (i + 1 < argc) return fail(std::string("unexpected argument '") + argv[i + 1] + "'");
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') return fail("unexpected argument '" + arg + "'");
        // --name=value splits; a value only where the option takes one.
        std::string name = arg, value;
        bool hasValue = false;
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        // An option's value: after '=' or the next argument.
        auto valueOf = [&] {
            if (!hasValue) {
                if (i + 1 >= argc) return false;
                value = argv[++i];
            }
            return true;
        };
        if (name == "--scale") {
            if (!valueOf()) return fail("option '--scale' needs a number");
            if (value == "1" || value == "2") out.Scale = value[0] - '0';
            else return fail("option '--scale' takes 1 or 2, not '" + value + "'");
            continue;
        }
        if (name == "--new") {
            if (!valueOf()) return fail("option '--new' needs a level");
            out.Level = LevelOf(value);
            if (out.Level == 0) return fail("option '--new' takes 1 to 4 or easy, medium, hard, expert, not '" + value + "'");
            newSeen = true;
            continue;
        }
        if (name == "--count") {
            if (!valueOf()) return fail("option '--count' needs a number");
            std::uint64_t n = 0;
            if (!ReadNumber(value, n) || n < 1 || n > kMostPuzzles) {
                return fail("option '--count' takes a number from 1 to " + std::to_string(kMostPuzzles) + ", not '" +
                            value + "'");
            }
            out.Count = static_cast<long>(n);
            countSeen = true;
            continue;
        }
        if (name == "--seed") {
            if (!valueOf()) return fail("option '--seed' needs a number");
            if (!ReadNumber(value, out.Seed)) return fail("option '--seed' takes a whole number, not '" + value + "'");
            out.Seeded = true;
            continue;
        }
        if (hasValue) return fail("option '" + name + "' takes no value");
        if (name == "--help" || name == "-h") {
            out.What = TCommandLine::Action::Help;
            return out;
        }
        if (name == "--version" || name == "-V") {
            out.What = TCommandLine::Action::Version;
            return out;
        }
        if (name == "--windowed") out.FullScreen = false;
        else if (name == "--fullscreen") out.FullScreen = true;
        else if (name == "--grade") gradeSeen = true;
        else return fail("unrecognized option '" + arg + "'");
    }
    if (newSeen && gradeSeen) return fail("options '--new' and '--grade' do not go together");
    if ((countSeen || out.Seeded) && !newSeen) {
        return fail(std::string("option '") + (countSeen ? "--count" : "--seed") + "' goes with '--new'");
    }
    if (newSeen) out.What = TCommandLine::Action::New;
    if (gradeSeen) out.What = TCommandLine::Action::Grade;
    return out;
}

std::string UsageText(const std::string& name) {
    return "Usage: " + name + " [OPTION]...\n"
           "Play Sudoku on a 9 by 9 board.\n"
           "\n"
           "  --windowed      start in a window (the default)\n"
           "  --fullscreen    start full screen\n"
           "  --scale N       draw at N times the size, 1 or 2 (default: from the desktop)\n"
           "  --new LEVEL     print a new puzzle of LEVEL (1 to 4, or easy, medium, hard,\n"
           "                  expert) and exit\n"
           "  --count N       with --new: print N puzzles\n"
           "  --seed S        with --new: the random seed; equal seeds give equal puzzles\n"
           "  --grade         read puzzles from standard input and print for each its\n"
           "                  number of solutions (0, 1 or 2+), its level and the hardest\n"
           "                  technique it needs, or \"beyond the solver\"\n"
           "  -h, --help      show this help and exit\n"
           "  -V, --version   show the version and exit\n"
           "\n"
           "A puzzle is one line of 81 characters, row by row: digits, and '.' (or '0'\n"
           "when read) for a blank.\n"
           "\n"
           "Saved games live in $XDG_DATA_HOME/" GAME_ID "/Saves\n"
           "(~/.local/share/" GAME_ID "/Saves), or in the Saves folder of a\n"
           "portable copy started from its own folder.\n";
}

namespace {

// Row by row: cell (c, r) of the grid is character 9r + c.
std::string LineOf(const TGrid& g) {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i) {
        const int v = g[static_cast<std::size_t>(9 * (i % 9) + i / 9)];
        if (v != 0) line[static_cast<std::size_t>(i)] = static_cast<char>('0' + v);
    }
    return line;
}

// The level a grade puts a solved puzzle in: the easiest whose techniques suffice.
int LevelOfGrade(const TGrade& grade) {
    int level = 1;
    while (level < 4 && grade.Hardest > HardestAllowed(level)) ++level;
    return level;
}

}  // namespace

int PrintNewPuzzles(const TCommandLine& options, std::ostream& out) {
    std::mt19937_64 rng(options.Seeded ? options.Seed : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
    for (long n = 0; n < options.Count && out; ++n) {
        TGrid solution{}, given{};
        MakePuzzleGrids(options.Level, rng, solution, given);
        out << LineOf(given) << '\n';
    }
    out.flush();
    return out ? 0 : 1;
}

int GradePuzzles(std::istream& in, std::ostream& out, std::ostream& err, const std::string& program) {
    int status = 0;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto bad = [&](const std::string& why) {
            err << program << ": line " << number << ": " << why << '\n';
            status = 1;
        };
        if (line.size() != 81) {
            bad(std::to_string(line.size()) + " characters, not 81");
            continue;
        }
        TGrid g{};
        std::size_t wrong = 81;
        for (std::size_t i = 0; i < 81 && wrong == 81; ++i) {
            const char ch = line[i];
            if (ch >= '1' && ch <= '9') g[9 * (i % 9) + i / 9] = static_cast<std::uint8_t>(ch - '0');
            else if (ch != '0' && ch != '.') wrong = i;
        }
        if (wrong < 81) {
            const unsigned char ch = static_cast<unsigned char>(line[wrong]);
            const std::string shown = ch >= 32 && ch < 127 ? std::string("'") + line[wrong] + "'" : "byte " + std::to_string(ch);
            bad(shown + " at column " + std::to_string(wrong + 1) + " is not a digit, '0' or '.'");
            continue;
        }
        const int solutions = CountCompletions(g, 2);
        out << (solutions >= 2 ? "2+" : std::to_string(solutions)) << ' ';
        if (solutions == 0) {
            out << "no solution\n";
            continue;
        }
        const TGrade grade = GradePuzzle(g, kHardestTechnique, solutions == 1);
        if (grade.Solved) out << DifficultyName(LevelOfGrade(grade)) << ' ' << TechniqueName(grade.Hardest) << '\n';
        else out << "beyond the solver\n";
    }
    out.flush();
    return status;
}
