#pragma once
#include <string>

// The command line, GNU style: long options, "--scale N" or "--scale=N", "--" ends
// the options. The last of --windowed / --fullscreen wins.
struct TCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action What = Action::Run;
    bool FullScreen = false;
    int Scale = 0;             // 0: picked from the desktop
    std::string Message;       // what was wrong, for Error
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);
// The --help text for the program called name.
std::string UsageText(const std::string& name);
