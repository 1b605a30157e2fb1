// The program's command line.
#include "app/Options.h"

#include <cstring>

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine out;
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
        if (name == "--scale") {
            if (!hasValue) {
                if (i + 1 >= argc) return fail("option '--scale' needs a number");
                value = argv[++i];
            }
            if (value == "1" || value == "2") out.Scale = value[0] - '0';
            else return fail("option '--scale' takes 1 or 2, not '" + value + "'");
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
        else return fail("unrecognized option '" + arg + "'");
    }
    return out;
}

std::string UsageText(const std::string& name) {
    return "Usage: " + name + " [OPTION]...\n"
           "Play Sudoku on a 9 by 9 board.\n"
           "\n"
           "  --windowed      start in a window (the default)\n"
           "  --fullscreen    start full screen\n"
           "  --scale N       draw at N times the size, 1 or 2 (default: from the desktop)\n"
           "  -h, --help      show this help and exit\n"
           "  -V, --version   show the version and exit\n"
           "\n"
           "Saved games live in $XDG_DATA_HOME/" GAME_ID "/Saves\n"
           "(~/.local/share/" GAME_ID "/Saves), or in the Saves folder of a\n"
           "portable copy started from its own folder.\n";
}
