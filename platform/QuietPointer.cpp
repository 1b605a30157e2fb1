// Kept apart from the form: Xlib's headers define names (KeyPress, Window ...) that
// clash with ordinary code.
#include "platform/QuietPointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef SUDOKU_HAVE_XSHAPE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#endif

struct QuietPointer::Impl {
    std::vector<PixelRect> Live;
    int W = -1, H = -1;
#ifdef SUDOKU_HAVE_XSHAPE
    Display* Dpy = nullptr;
    ::Window Child = 0;
#endif
};

QuietPointer::QuietPointer() : P(std::make_unique<Impl>()) {}
QuietPointer::~QuietPointer() = default;

bool QuietPointer::Attached() const {
#ifdef SUDOKU_HAVE_XSHAPE
    return P->Child != 0;
#else
    return false;
#endif
}

bool QuietPointer::Attach(SDL_Window* window) {
#ifdef SUDOKU_HAVE_XSHAPE
    if (Attached()) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    int event = 0, error = 0, major = 0, minor = 0;
    // Input shapes came with version 1.1 of the extension.
    if (!XShapeQueryExtension(d, &event, &error) || !XShapeQueryVersion(d, &major, &minor) ||
        (major == 1 && minor < 1) || major < 1)
        return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    XSetWindowAttributes a{};
    // A press here holds the pointer for this window, so the moves of a drag come here
    // too, wherever it goes; moves with no button held go nowhere.
    a.event_mask = ButtonPressMask | ButtonReleaseMask | ButtonMotionMask;
    a.do_not_propagate_mask = PointerMotionMask;
    a.win_gravity = NorthWestGravity;
    const ::Window child = XCreateWindow(d, info.info.x11.window, 0, 0, static_cast<unsigned>(w > 0 ? w : 1),
                                         static_cast<unsigned>(h > 0 ? h : 1), 0, 0, InputOnly, CopyFromParent,
                                         CWEventMask | CWDontPropagate | CWWinGravity, &a);
    if (!child) return false;
    // Covering nothing until the live areas are known.
    XShapeCombineRectangles(d, child, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XMapWindow(d, child);
    XFlush(d);
    P->Dpy = d;
    P->Child = child;
    P->W = w, P->H = h;
    P->Live.clear();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
#else
    (void)window;
    return false;
#endif
}

void QuietPointer::Detach() {
#ifdef SUDOKU_HAVE_XSHAPE
    if (!Attached()) return;
    XDestroyWindow(P->Dpy, P->Child);
    XFlush(P->Dpy);
    P->Child = 0;
    P->Dpy = nullptr;
    P->Live.clear();
    P->W = P->H = -1;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
#endif
}

void QuietPointer::SetLive(int width, int height, const std::vector<PixelRect>& live) {
#ifdef SUDOKU_HAVE_XSHAPE
    if (!Attached() || width <= 0 || height <= 0) return;
    if (width == P->W && height == P->H && live == P->Live) return;
    Display* d = P->Dpy;
    if (width != P->W || height != P->H) XResizeWindow(d, P->Child, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The quiet part: the whole window less every live area, sent as one region so the
    // pointer never sees a half-made shape.
    Region all = XCreateRegion();
    Region hot = XCreateRegion();
    Region quiet = XCreateRegion();
    XRectangle whole{0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
    XUnionRectWithRegion(&whole, all, all);
    for (const PixelRect& r : live) {
        if (r.Empty()) continue;
        const int x0 = r.X < 0 ? 0 : r.X, y0 = r.Y < 0 ? 0 : r.Y;
        const int x1 = r.Right() > width ? width : r.Right(), y1 = r.Bottom() > height ? height : r.Bottom();
        if (x1 <= x0 || y1 <= y0) continue;
        XRectangle x{static_cast<short>(x0), static_cast<short>(y0), static_cast<unsigned short>(x1 - x0),
                     static_cast<unsigned short>(y1 - y0)};
        XUnionRectWithRegion(&x, hot, hot);
    }
    XSubtractRegion(all, hot, quiet);
    XShapeCombineRegion(d, P->Child, ShapeInput, 0, 0, quiet, ShapeSet);
    XDestroyRegion(all);
    XDestroyRegion(hot);
    XDestroyRegion(quiet);
    XFlush(d);
    P->W = width, P->H = height;
    P->Live = live;
#else
    (void)width, (void)height, (void)live;
#endif
}

QuietPointer::Pointer QuietPointer::PointerTold(const SDL_Event& ev) const {
    Pointer p;
#ifdef SUDOKU_HAVE_XSHAPE
    if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11) return p;
    const XEvent& xe = ev.syswm.msg->msg.x11.event;
    const bool ours = Attached() && xe.xany.window == P->Child;
    switch (xe.type) {
    case ButtonPress:
    case ButtonRelease:
        // The wheel's notches make no press; over the quiet part they scroll nothing.
        if (xe.xbutton.button >= 4 && xe.xbutton.button <= 7) return p;
        p.X = xe.xbutton.x, p.Y = xe.xbutton.y;
        if (!ours) {
            p.What = Told::Press;
        } else if (xe.xbutton.button >= 1 && xe.xbutton.button <= 3) {
            p.What = xe.type == ButtonPress ? Told::Down : Told::Up;
            p.Button = static_cast<int>(xe.xbutton.button);
        }
        return p;
    case MotionNotify:
        if (ours) p.What = Told::Move, p.X = xe.xmotion.x, p.Y = xe.xmotion.y;
        return p;
    case EnterNotify:
        // A grab's crossings move nothing.
        if (ours || xe.xcrossing.mode != NotifyNormal) return p;
        p.What = Told::Crossing, p.X = xe.xcrossing.x, p.Y = xe.xcrossing.y;
        return p;
    default:
        return p;
    }
#else
    (void)ev;
    return p;
#endif
}
