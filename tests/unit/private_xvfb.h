#pragma once
// An X server of the test's own: Xvfb picks a free display (-displayfd) and the test
// runs on it, whatever else runs beside it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

class PrivateXvfb {
public:
    // Starts the server and points DISPLAY at it; false when there is no Xvfb.
    bool Start(const char* screen = "320x240x24") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", nullptr};
        const bool spawned = posix_spawnp(&Server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
        close(fds[1]);
        std::string number;
        char c;
        while (spawned && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    void Stop() {
        if (Server <= 0) return;
        kill(Server, SIGTERM);
        waitpid(Server, nullptr, 0);
        Server = 0;
    }
    ~PrivateXvfb() { Stop(); }

private:
    pid_t Server = 0;
};

// A test suite on a private X server, with SDL's video up on it; its tests are skipped
// where there is no Xvfb.
class OnPrivateXvfb : public ::testing::Test {
protected:
    static inline PrivateXvfb Server;
    static inline bool Up = false;
    static void SetUpTestSuite() {
        if (!Server.Start()) return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (Up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Server.Stop();
    }
    void SetUp() override {
        if (!Up) GTEST_SKIP() << "no Xvfb to run on";
    }
};
