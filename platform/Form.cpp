#include "platform/Form.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/Device.h"
#include "platform/DisplayWait.h"
#include "platform/QuietPointer.h"
#include "platform/QuitSignals.h"
#include "platform/ScreenPointer.h"

namespace {
int ButtonBit(int button) {
    switch (button) {
        case kButtonLeft: return kShiftLeft;
        case kButtonRight: return kShiftRight;
        case kButtonMiddle: return kShiftMiddle;
        default: return 0;
    }
}
}  // namespace

void Form::Dispatch(FormEvents& events, const InputEvent& e) {
    using K = InputEvent::Kind;
    Handled = true;
    if (e.Type == K::MouseMove)
        Moved = true;
    else
        OtherInput = true;
    InputEvent out = e;
    switch (e.Type) {
        case K::Quit:
            Closed = true;
            return;
        case K::Redraw:
            Dev.Invalidate();
            return;
        case K::DeviceReset:
            Dev.Reset();
            return;
        case K::MouseDown:
        case K::MouseUp: {
            const int bit = ButtonBit(e.Button);
            if (!bit) return;
            if (e.Type == K::MouseDown)
                Buttons |= bit;
            else
                Buttons &= ~bit;
            break;
        }
        case K::FocusLost:
            Buttons = 0;  // a release outside the window is never seen
            break;
        case K::KeyDown: {
            // Enter and Backspace type a character too, after the key itself; Alt+Enter
            // is the full-screen switch only and never types an Enter. The modifiers are
            // the event's own: by the time it is handled, Alt may already be up.
            out.Mods = e.Mods | Buttons;
            events.Input(out);
            if (e.Key == 8 || (e.Key == 13 && !(e.Mods & kShiftAlt))) {
                InputEvent typed = InputEvent::Typed(static_cast<char>(e.Key));
                typed.Mods = out.Mods;
                events.Input(typed);
            }
            return;
        }
        default:
            break;
    }
    out.Mods = e.Mods | Buttons;
    events.Input(out);
}

void Form::Deliver(FormEvents& events) {
    while (!Queue.empty() && !Closed) {
        const InputEvent e = Queue.front();
        Queue.pop_front();
        Dispatch(events, e);
    }
}

void Form::Turn(FormEvents& events) {
    Deliver(events);
    if (!Closed) events.Idle();
}

std::size_t Form::PollSdl(bool pump) {
    const std::size_t before = Queue.size();
    std::vector<InputEvent> got;
    // One pump reads what the X server sent; SDL_PollEvent would pump (and ask the
    // server's socket) again for every event taken.
    if (pump) SDL_PumpEvents();
    SDL_Event evs[32];
    int n;
    while ((n = SDL_PeepEvents(evs, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < n; ++i) {
            // Over the quiet part no motion comes, and its presses are its own: the
            // display server's events say what SDL cannot.
            got.clear();
            using Told = QuietPointer::Told;
            const QuietPointer::Pointer told = Dev.Quiet().PointerTold(evs[i]);
            const auto mouse = [&](InputEvent::Kind kind, int button) {
                got.push_back(InputEvent::Mouse(kind, told.X, told.Y, button, ModifiersHeld()));
            };
            bool fromServer = told.What != Told::Nothing;
            switch (told.What) {
            case Told::Press:  // SDL's own report of it follows
                PressKnown = true, PressX = told.X, PressY = told.Y;
                continue;
            case Told::Crossing:
            case Told::Move: mouse(InputEvent::Kind::MouseMove, 0); break;
            case Told::Down: mouse(InputEvent::Kind::MouseDown, MouseButtonOf(told.Button)); break;
            case Told::Up: mouse(InputEvent::Kind::MouseUp, MouseButtonOf(told.Button)); break;
            case Told::Nothing:
                TranslateSdlEvent(evs[i], got);
                for (InputEvent& e : got)
                    if (PressKnown && (e.Type == InputEvent::Kind::MouseDown || e.Type == InputEvent::Kind::MouseUp)) {
                        e.X = PressX, e.Y = PressY;
                        PressKnown = false;
                        fromServer = true;
                    }
                break;
            }
            for (InputEvent& e : got) {
                const bool button = e.Type == InputEvent::Kind::MouseDown || e.Type == InputEvent::Kind::MouseUp;
                // Places SDL passed on may be mapped already; the display server's are not.
                if (fromServer)
                    Dev.WindowPointToTarget(e.X, e.Y);
                else if (e.Type == InputEvent::Kind::MouseMove || button)
                    Dev.WindowToTarget(e.X, e.Y);
                if (e.Type == InputEvent::Kind::Quit) Closed = true;
                Queue.push_back(e);
            }
        }
    }
    return Queue.size() - before;
}

void Form::Run(FormEvents& events) {
    using namespace std::chrono;
    SDL_StartTextInput();
    PollSdl();
    while (!Closed) {
        // A kill or a logout ends the loop whatever is queued.
        if (QuitSignals::Requested()) Closed = true;
        if (Closed) break;
        Turn(events);
        if (Closed) break;
        const double wait = events.WaitTime(InputWaiting());
        if (wait == 0) {
            PollSdl();
            continue;
        }
        // Sleep until an event or the time is up. A wake without a new event (the X
        // connection had something of its own) sleeps on.
        const auto until = steady_clock::now() + duration<double>(wait < 0 ? 3600.0 : wait);
        while (!Closed && !QuitSignals::Requested()) {
            const double left = duration<double>(until - steady_clock::now()).count();
            if (left <= 0) break;
            const int ms = static_cast<int>(std::ceil(left * 1000.0));
            const DisplayWait slept = WaitOnDisplay(Dev.Window(), ms);
            if (slept == DisplayWait::TimedOut) continue;
            if (slept == DisplayWait::Ready) {
                if (PollSdl() > 0) break;
                continue;
            }
            // SDL's wait has just read the connection: its events are taken without
            // asking it again.
            const bool got = SDL_WaitEventTimeout(nullptr, ms);
            if (PollSdl(!got) > 0) break;
        }
    }
}

void Form::Minimize() {
    if (SDL_Window* w = Dev.Window()) SDL_MinimizeWindow(w);
}

void Form::CenterOnScreen() { Dev.CenterWindow(); }

void Form::DragWindow(int grabX, int grabY) {
    SDL_Window* w = Dev.Window();
    if (!w) return;
    // The pointer on the screen, asked now: a motion event's window-relative position
    // is measured from wherever the window was when it happened, which a drag in
    // progress has already changed.
    int px = 0, py = 0, x = 0, y = 0;
    if (!PointerOnScreen(w, px, py)) return;
    SDL_GetWindowPosition(w, &x, &y);
    if (x != px - grabX || y != py - grabY) SDL_SetWindowPosition(w, px - grabX, py - grabY);
}

void Form::HideSystemCursor() {
    if (Dev.Window()) SDL_ShowCursor(SDL_DISABLE);
}
