#include "platform/Form.h"

#include <SDL.h>

#include <vector>

#include "platform/Device.h"
#include "platform/Keyboard.h"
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

bool Form::Dispatch(FormEvents& events, const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.Type) {
        case K::Quit:
            Closed = true;
            break;
        case K::FocusLost:
            Keys.ReleaseAll();
            break;
        case K::Redraw:
            Dev.Invalidate();
            break;
        case K::DeviceReset:
            Dev.Reset();
            break;
        case K::MouseMove:
            MoveUnseen = true;
            events.MouseMove(e.Mods | Buttons, e.X, e.Y);
            break;
        case K::MouseDown: {
            const int bit = ButtonBit(e.Button);
            if (!bit) break;
            if (MoveUnseen) return false;
            Buttons |= bit;
            PressUnseen = true;
            events.MouseDown(e.Button, e.Mods | Buttons, e.X, e.Y);
            break;
        }
        case K::MouseUp: {
            const int bit = ButtonBit(e.Button);
            if (!bit) break;
            // A press no process step has seen yet: keep the release for after the next step.
            if (PressUnseen) return false;
            Buttons &= ~bit;
            MoveUnseen = true;
            events.MouseMove(e.Mods | Buttons, e.X, e.Y);
            break;
        }
        case K::Wheel:
            events.MouseWheel(e.Delta, e.Mods | Buttons, e.X, e.Y);
            break;
        case K::Char: {
            if (CharUnseen) return false;
            CharUnseen = true;
            char key = e.Ch;
            events.KeyPress(key);
            break;
        }
        case K::KeyDown: {
            // Enter and Backspace type a character too; Alt+Enter is the full-screen
            // switch only and never types an Enter. The modifiers are the event's own:
            // by the time it is handled, Alt may already be up.
            const int shift = e.Mods | Buttons;
            const bool types = e.Key == 8 || (e.Key == 13 && !(shift & kShiftAlt));
            if (types && CharUnseen) return false;
            if (e.Scan && !e.Repeat) Keys.KeyEvent(e.Scan, true);
            if (types) {
                CharUnseen = true;
                char key = static_cast<char>(e.Key);
                events.KeyPress(key);
            }
            int k = e.Key;
            events.KeyDown(k, shift);
            break;
        }
        case K::KeyUp:
            if (e.Scan) Keys.KeyEvent(e.Scan, false);
            break;
    }
    return true;
}

void Form::Deliver(FormEvents& events) {
    while (!Queue.empty() && !Closed) {
        if (!Dispatch(events, Queue.front())) return;
        Queue.pop_front();
    }
}

void Form::Turn(FormEvents& events) {
    Deliver(events);
    if (Closed) return;
    if (events.Idle() > 0) PressUnseen = MoveUnseen = CharUnseen = false;
}

void Form::PollSdl() {
    std::vector<InputEvent> got;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        got.clear();
        TranslateSdlEvent(ev, got);
        for (InputEvent& e : got) {
            if (e.Type == InputEvent::Kind::MouseMove || e.Type == InputEvent::Kind::MouseDown ||
                e.Type == InputEvent::Kind::MouseUp)
                Dev.WindowToTarget(e.X, e.Y);
            Queue.push_back(e);
        }
    }
}

void Form::Run(FormEvents& events) {
    SDL_StartTextInput();
    while (!Closed) {
        PollSdl();
        Turn(events);
    }
}

void Form::Minimize() {
    if (SDL_Window* w = Dev.Window()) SDL_MinimizeWindow(w);
}

void Form::CenterOnScreen() {
    if (SDL_Window* w = Dev.Window())
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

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
