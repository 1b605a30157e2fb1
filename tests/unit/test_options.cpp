// The command line: each form of each option, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

using Action = TCommandLine::Action;

TCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "orvane-sudoku");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, Table) {
    struct Case {
        std::vector<const char*> Args;
        Action What;
        bool FullScreen;
        int Scale;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {{}, Action::Run, false, 0, ""},
        {{"--fullscreen"}, Action::Run, true, 0, ""},
        {{"--fullscreen", "--windowed"}, Action::Run, false, 0, ""},
        {{"--windowed", "--fullscreen"}, Action::Run, true, 0, ""},
        {{"--scale", "2"}, Action::Run, false, 2, ""},
        {{"--scale=1", "--fullscreen"}, Action::Run, true, 1, ""},
        {{"--"}, Action::Run, false, 0, ""},
        {{"--help"}, Action::Help, false, 0, ""},
        {{"-h", "--bogus"}, Action::Help, false, 0, ""},
        {{"--version"}, Action::Version, false, 0, ""},
        {{"-V"}, Action::Version, false, 0, ""},
        {{"--bogus"}, Action::Error, false, 0, "unrecognized option '--bogus'"},
        {{"--full"}, Action::Error, false, 0, "unrecognized option '--full'"},
        {{"-x"}, Action::Error, false, 0, "unrecognized option '-x'"},
        {{"game.sud"}, Action::Error, false, 0, "unexpected argument 'game.sud'"},
        {{"--", "--help"}, Action::Error, false, 0, "unexpected argument '--help'"},
        {{"--scale"}, Action::Error, false, 0, "option '--scale' needs a number"},
        {{"--scale", "3"}, Action::Error, false, 0, "option '--scale' takes 1 or 2, not '3'"},
        {{"--scale=", "2"}, Action::Error, false, 0, "option '--scale' takes 1 or 2, not ''"},
        {{"--scale", "2x"}, Action::Error, false, 0, "option '--scale' takes 1 or 2, not '2x'"},
        {{"--help=yes"}, Action::Error, false, 0, "option '--help' takes no value"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.Args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        const TCommandLine got = Parse(c.Args);
        EXPECT_EQ(got.What, c.What);
        EXPECT_EQ(got.Message, c.Message);
        if (c.What == Action::Run) {
            EXPECT_EQ(got.FullScreen, c.FullScreen);
            EXPECT_EQ(got.Scale, c.Scale);
        }
    }
}

TEST(Options, HelpNamesEveryOptionAndTheSavesFolder) {
    const std::string help = UsageText("orvane-sudoku");
    EXPECT_EQ(help.rfind("Usage: orvane-sudoku [OPTION]...\n", 0), 0u);
    for (const char* option : {"--windowed", "--fullscreen", "--scale N", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find("$XDG_DATA_HOME/" GAME_ID "/Saves"), std::string::npos);
}

}  // namespace
