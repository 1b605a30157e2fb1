// Sleeping on the X connection: it must wake for events Xlib or SDL already hold and
// for a termination signal, not only for bytes still on the socket. Runs on a private
// Xvfb of its own.
// gtest first: Xlib's headers define names (None, Bool ...) that gtest's headers use.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/DisplayWait.h"
#include "platform/QuitSignals.h"

extern char** environ;

namespace {

class DisplayWaitTest : public ::testing::Test {
protected:
    static inline pid_t Server = 0;
    static inline bool Up = false;

    static void SetUpTestSuite() {
        // -displayfd: the server picks a free display and writes its number.
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24",
                              "-nolisten", "tcp", nullptr};
        const bool spawned = posix_spawnp(&Server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
        close(fds[1]);
        std::string number;
        char c;
        while (spawned && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        QuitSignals::Install();
        Up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (Up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        QuitSignals::Restore();
        if (Server > 0) {
            kill(Server, SIGTERM);
            waitpid(Server, nullptr, 0);
        }
    }

    void SetUp() override {
        if (!Up) GTEST_SKIP() << "no Xvfb to run on";
        Win = SDL_CreateWindow("wait", 0, 0, 64, 64, SDL_WINDOW_BORDERLESS);
        ASSERT_NE(Win, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(Win, &info));
        Dpy = info.info.x11.display;
        XWin = info.info.x11.window;
        Drain();
    }
    void TearDown() override {
        if (Win) SDL_DestroyWindow(Win);
    }

    // Until the connection is quiet: the window's mapping sends events of its own.
    void Drain() {
        for (int i = 0; i < 50 && WaitOnDisplay(Win, 20) != DisplayWait::TimedOut; ++i) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }
    // A client message to the window, as another client or the window manager sends one.
    static void SendTo(Display* from, ::Window to) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = XInternAtom(from, "SUDOKU_TEST", False);
        e.xclient.format = 32;
        XSendEvent(from, to, False, NoEventMask, &e);
    }

    SDL_Window* Win = nullptr;
    Display* Dpy = nullptr;
    ::Window XWin = 0;
};

TEST_F(DisplayWaitTest, WakesForWhatIsAlreadyReadOrQueued) {
    // Nothing pending: the time runs out.
    EXPECT_EQ(WaitOnDisplay(Win, 30), DisplayWait::TimedOut);

    // A round trip reads the events sent before its reply into Xlib's queue; the
    // socket then stays quiet, so a wait on it alone would sleep the whole time.
    SendTo(Dpy, XWin);
    XSync(Dpy, False);
    EXPECT_EQ(WaitOnDisplay(Win, 5000), DisplayWait::Ready);
    Drain();

    // An event SDL holds in its own queue.
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    EXPECT_EQ(WaitOnDisplay(Win, 5000), DisplayWait::Ready);
    Drain();

    // An event still on its way, from another client.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    SendTo(other, XWin);
    XFlush(other);
    EXPECT_EQ(WaitOnDisplay(Win, 5000), DisplayWait::Ready);
    XCloseDisplay(other);
    Drain();

    // Termination signals taken before the sleep, each of them and every time (SDL's
    // own handler, which re-arms itself over ours, is kept out), end it.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGTERM, SIGTERM}) {
        SCOPED_TRACE(sig);
        QuitSignals::Clear();
        raise(sig);
        EXPECT_TRUE(QuitSignals::Requested());
        EXPECT_EQ(WaitOnDisplay(Win, 5000), DisplayWait::Ready);
    }
    QuitSignals::Clear();
    EXPECT_EQ(WaitOnDisplay(Win, 30), DisplayWait::TimedOut);
}

TEST(DisplayWait, WithoutAWindowTheCallerWaitsInSdl) {
    EXPECT_EQ(WaitOnDisplay(nullptr, 0), DisplayWait::Unsupported);
}

}  // namespace
#endif
