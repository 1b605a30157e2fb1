// The desktop's clipboard on X11, read from other programs that hold it: their text,
// none, too much text (at once, or sent in pieces as large text is), no answer at all
// (the clipboard then stays theirs), and our own text back. On a private Xvfb.
// gtest first: Xlib's headers define names (None, Bool ...) that gtest's headers use.
#include <gtest/gtest.h>

#include <SDL.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/Shell.h"
#include "private_xvfb.h"

namespace {

// Another program: holds the clipboard on a connection of its own and answers requests
// for it as told.
class OtherOwner {
public:
    enum class Answers { Text, InPieces, Never };
    OtherOwner(Answers how, std::string text) : How(how), Text(std::move(text)) {
        Dpy = XOpenDisplay(nullptr);
        if (!Dpy) return;
        Win = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(Dpy, Clipboard(Dpy), Win, CurrentTime);
        XSync(Dpy, False);
        Worker = std::thread([this] { Serve(); });
    }
    ~OtherOwner() {
        Stop = true;
        if (Worker.joinable()) Worker.join();
        if (Dpy) XCloseDisplay(Dpy);
    }
    // The clipboard's owner now, asked on a connection of the test's.
    static ::Window OwnerNow() {
        Display* d = XOpenDisplay(nullptr);
        const ::Window owner = d ? XGetSelectionOwner(d, Clipboard(d)) : 0;
        if (d) XCloseDisplay(d);
        return owner;
    }
    ::Window Win = 0;

private:
    static Atom Clipboard(Display* d) { return XInternAtom(d, "CLIPBOARD", False); }
    void Serve() {
        while (!Stop) {
            pollfd p{ConnectionNumber(Dpy), POLLIN, 0};
            poll(&p, 1, 20);
            while (XPending(Dpy) > 0) {
                XEvent e;
                XNextEvent(Dpy, &e);
                if (e.type == SelectionRequest && How != Answers::Never) Answer(e.xselectionrequest);
            }
        }
    }
    void Answer(const XSelectionRequestEvent& r) {
        if (How == Answers::InPieces) {
            // Only its size, a lower bound; the pieces would follow as the reader asks.
            const long size = static_cast<long>(Text.size());
            XChangeProperty(Dpy, r.requestor, r.property, XInternAtom(Dpy, "INCR", False), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
        } else {
            XChangeProperty(Dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(Text.data()), static_cast<int>(Text.size()));
        }
        XEvent n{};
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r.requestor;
        n.xselection.selection = r.selection;
        n.xselection.target = r.target;
        n.xselection.property = r.property;
        n.xselection.time = r.time;
        XSendEvent(Dpy, r.requestor, False, NoEventMask, &n);
        XFlush(Dpy);
    }
    Answers How;
    std::string Text;
    Display* Dpy = nullptr;
    std::atomic<bool> Stop = false;
    std::thread Worker;
};

class X11Clipboard : public OnPrivateXvfb {};

TEST_F(X11Clipboard, SaysWhatItHoldsOrWhyNot) {
    using O = ClipboardRead::Outcome;
    using A = OtherOwner::Answers;
    const std::string puzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
    const std::string large(Shell::kMaxClipboardBytes + 1, '5');
    struct Case {
        const char* Name;
        std::optional<A> Other;  // none: nobody holds it, or (Own) we do
        std::string Text;
        bool Own;
        O What;
        std::string Got;
    };
    const Case cases[] = {
        {"nobody's", std::nullopt, "", false, O::Text, ""},
        {"another program's text", A::Text, puzzle, false, O::Text, puzzle},
        {"more than any puzzle", A::Text, large, false, O::TooLarge, ""},
        {"sent in pieces", A::InPieces, std::string(3 << 20, '5'), false, O::TooLarge, ""},
        {"no answer", A::Never, puzzle, false, O::NoAnswer, ""},
        {"our own", std::nullopt, puzzle, true, O::Text, puzzle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Shell shell;
        std::optional<OtherOwner> other;
        if (c.Other) {
            other.emplace(*c.Other, c.Text);
            ASSERT_EQ(OtherOwner::OwnerNow(), other->Win);
        }
        std::string error;
        if (c.Own) {
            ASSERT_TRUE(shell.SetClipboardText(c.Text, error)) << error;
        }
        const ClipboardRead read = shell.ClipboardText();
        EXPECT_EQ(read.What, c.What);
        EXPECT_EQ(read.Text, c.Got);
        // Whatever it answered, the clipboard stays the other program's.
        if (other) {
            EXPECT_EQ(OtherOwner::OwnerNow(), other->Win);
        }
    }
}

}  // namespace
#endif
