// Kept apart: Xlib's headers define names (None, Bool ...) that clash with ordinary code.
#include "platform/X11Clipboard.h"

#include <chrono>
#ifdef SUDOKU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#endif

#ifdef SUDOKU_HAVE_X11
namespace {
struct Connection {
    Display* D = XOpenDisplay(nullptr);
    ~Connection() {
        if (D) XCloseDisplay(D);
    }
};

// Waits up to ms for the owner's answer to our request on window w.
bool AnswerCame(Display* d, ::Window w, int ms, XEvent& answer) {
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(ms);
    for (;;) {
        // Looks at what is queued and what the connection holds, without blocking.
        if (XCheckTypedWindowEvent(d, w, SelectionNotify, &answer)) return true;
        const auto left = duration_cast<milliseconds>(until - steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}
}  // namespace
#endif

unsigned long X11ClipboardOwner() {
#ifdef SUDOKU_HAVE_X11
    Connection c;
    if (!c.D) return 0;
    return XGetSelectionOwner(c.D, XInternAtom(c.D, "CLIPBOARD", False));
#else
    return 0;
#endif
}

X11ClipboardAnswer ReadX11Clipboard(unsigned long ours, std::size_t maxBytes, int waitMs, ClipboardRead& out) {
    out = ClipboardRead{};
#ifdef SUDOKU_HAVE_X11
    Connection c;
    Display* d = c.D;
    if (!d) return X11ClipboardAnswer::NotX11;
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom pieces = XInternAtom(d, "INCR", False);
    const Atom into = XInternAtom(d, "SUDOKU_PASTE", False);
    const ::Window owner = XGetSelectionOwner(d, clipboard);
    if (owner == None) return X11ClipboardAnswer::Read;  // no text
    if (owner == ours) return X11ClipboardAnswer::Ours;
    // The owner puts its answer in a property of a window of ours.
    const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(d, clipboard, utf8, into, w, CurrentTime);
    XFlush(d);
    XEvent answer{};
    if (!AnswerCame(d, w, waitMs, answer)) {
        out.What = ClipboardRead::Outcome::NoAnswer;
        return X11ClipboardAnswer::Read;
    }
    if (answer.xselection.property == None) return X11ClipboardAnswer::Read;  // no text to give
    Atom type = None;
    int format = 0;
    unsigned long count = 0, bytes = 0;
    unsigned char* data = nullptr;
    // First only the type and size.
    if (XGetWindowProperty(d, w, into, 0, 0, False, AnyPropertyType, &type, &format, &count, &bytes, &data) !=
        Success)
        return X11ClipboardAnswer::Read;
    if (data) XFree(data);
    data = nullptr;
    if (type == pieces || bytes > maxBytes) {
        out.What = ClipboardRead::Outcome::TooLarge;
        return X11ClipboardAnswer::Read;
    }
    if (XGetWindowProperty(d, w, into, 0, static_cast<long>((bytes + 3) / 4), True, AnyPropertyType, &type, &format,
                           &count, &bytes, &data) == Success &&
        format == 8 && data)
        out.Text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return X11ClipboardAnswer::Read;
#else
    (void)ours, (void)maxBytes, (void)waitMs;
    return X11ClipboardAnswer::NotX11;
#endif
}
