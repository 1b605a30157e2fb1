// The X connection. Sleeping on it must wake for events Xlib or SDL already hold and
// for a termination signal, not only for bytes still on the socket. Moves over the
// window's quiet part must not come at all, and presses there must land where they are.
// Runs on a private Xvfb of its own.
// gtest first: Xlib's headers define names (None, Bool ...) that gtest's headers use.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "platform/Device.h"
#include "platform/DisplayWait.h"
#include "platform/Form.h"
#include "platform/PictureCodec.h"
#include "platform/QuietPointer.h"
#include "platform/QuitSignals.h"
#include "private_xvfb.h"
#if __has_include(<X11/extensions/XTest.h>)
#include <X11/extensions/XTest.h>
#define HAVE_XTEST 1
#endif

namespace {

class DisplayWaitTest : public OnPrivateXvfb {
protected:
    static void SetUpTestSuite() {
        // Before video is up: SDL's own handlers are kept out.
        QuitSignals::Install();
        OnPrivateXvfb::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        OnPrivateXvfb::TearDownTestSuite();
        QuitSignals::Restore();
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

#ifdef HAVE_XTEST
// Writes down the pointer's events as the game would get them.
class PointerLog : public FormEvents {
public:
    std::vector<std::string> Log;
    void Input(const InputEvent& e) override {
        const std::string at = "@" + std::to_string(e.X) + "," + std::to_string(e.Y);
        // A move to where the last one went says nothing new (SDL sends one as the
        // pointer leaves the window, say).
        if (e.Type == InputEvent::Kind::MouseMove && (Log.empty() || Log.back() != "move" + at)) Log.push_back("move" + at);
        if (e.Type == InputEvent::Kind::MouseDown) Log.push_back("down" + at);
        if (e.Type == InputEvent::Kind::MouseUp) Log.push_back("up" + at);
    }
    int Idle() override { return 0; }
};

TEST_F(DisplayWaitTest, QuietPartSendsNoMovesAndItsPressesLandWhereTheyAre) {
    // A game window of 64x64 whose left half answers the pointer, drawn with a pointer
    // of the display server's.
    Device dev;
    std::string error;
    ASSERT_TRUE(dev.Initialize(Device::Mode::Window, 64, 64, "quiet", &error)) << error;
    ASSERT_EQ(dev.Scale(), 1);
    SDL_Surface* arrow = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(arrow, nullptr);
    SDL_FillRect(arrow, nullptr, 0xff000000);
    const std::string png = PictureCodec::EncodePng(arrow);
    SDL_FreeSurface(arrow);
    ASSERT_TRUE(dev.UseSystemCursor(png, ""));
    dev.SetLiveAreas({PixelRect{0, 0, 32, 64}});
    ASSERT_TRUE(dev.Quiet().Attached());
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(dev.Window(), &wx, &wy);
    Form form(dev);
    PointerLog log;
    Display* user = XOpenDisplay(nullptr);
    ASSERT_NE(user, nullptr);
    // The user's moves (window pixels) and button changes, then a round trip of our own:
    // every event they caused is read before its reply.
    struct Act {
        int X = -1, Y = -1;
        int Button = 0;  // +1 presses the left button, -1 lets it go
    };
    const auto act = [&](std::initializer_list<Act> acts) {
        for (const Act& a : acts) {
            if (a.X >= 0) XTestFakeMotionEvent(user, -1, wx + a.X, wy + a.Y, CurrentTime);
            if (a.Button) XTestFakeButtonEvent(user, 1, a.Button > 0, CurrentTime);
        }
        XSync(user, False);
        XSync(Dpy, False);
        log.Log.clear();
        form.PollSdl();
        form.Deliver(log);
        return log.Log;
    };
    using L = std::vector<std::string>;
    act({{10, 10}});
    // The pointer's coming in gave the window the focus: SDL takes a press in the next
    // 10 ms as the click that focused it and drops it.
    SDL_Delay(20);
    EXPECT_EQ(act({{12, 12}, {14, 14}}), (L{"move@12,12", "move@14,14"})) << "the live half";
    EXPECT_EQ(act({{40, 10}}), L{"move@40,10"}) << "crossing into the quiet half tells where";
    EXPECT_EQ(act({{42, 12}, {50, 30}}), L{}) << "then nothing";
    EXPECT_EQ(act({{-1, -1, 1}, {-1, -1, -1}}), (L{"down@50,30", "up@50,30"}))
        << "a click where it is, not where the last move was";
    EXPECT_EQ(act({{10, 40}}), L{"move@10,40"}) << "crossing back";

    // Drags that start in either half: every move comes, in both halves and beyond the
    // window, until the button goes up (back in the window: coming in again would give
    // it the focus again).
    EXPECT_EQ(act({{50, 20, 1}, {20, 20}, {40, 30}, {80, 30}, {60, 30, -1}}),
              (L{"move@50,20", "down@50,20", "move@20,20", "move@40,30", "move@80,30", "move@60,30", "up@60,30"}));
    EXPECT_EQ(act({{10, 20, 1}, {40, 20}, {20, 30}, {50, 50}, {90, 50}, {30, 50, -1}}),
              (L{"move@10,20", "down@10,20", "move@40,20", "move@20,30", "move@50,50", "move@90,50", "move@30,50",
                 "up@30,50"}));

    // The pointer goes on unseen in the quiet half; that half turns live under it at
    // rest: it is told where it is.
    act({{52, 22}});
    EXPECT_EQ(act({{54, 24}}), L{});
    dev.SetLiveAreas({PixelRect{0, 0, 64, 64}});
    EXPECT_EQ(act({}), L{"move@54,24"});
    XCloseDisplay(user);
    dev.Finalize();
}
#endif

TEST(DisplayWait, WithoutAWindowTheCallerWaitsInSdl) {
    EXPECT_EQ(WaitOnDisplay(nullptr, 0), DisplayWait::Unsupported);
}

}  // namespace
#endif
