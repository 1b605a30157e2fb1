#include "platform/Form.h"

#include <SDL.h>

#include <cstring>

#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"

static_assert(sizeof(SDL_Event) == 56, "held events are stored as 56 raw bytes");

namespace {
int ButtonBit(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return kShiftLeft;
        case SDL_BUTTON_RIGHT: return kShiftRight;
        case SDL_BUTTON_MIDDLE: return kShiftMiddle;
        default: return 0;
    }
}
int ButtonCode(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return kButtonLeft;
        case SDL_BUTTON_RIGHT: return kButtonRight;
        case SDL_BUTTON_MIDDLE: return kButtonMiddle;
        default: return 0;
    }
}
int ModShift() {
    const SDL_Keymod m = SDL_GetModState();
    int s = 0;
    if (m & KMOD_SHIFT) s |= kShiftShift;
    if (m & KMOD_ALT) s |= kShiftAlt;
    if (m & KMOD_CTRL) s |= kShiftCtrl;
    return s;
}
}  // namespace

bool Form::Dispatch(FormEvents& events, const void* raw) {
    SDL_Event ev;
    std::memcpy(&ev, raw, sizeof ev);
    switch (ev.type) {
        case SDL_QUIT:
            Closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE: Closed = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: Keys.ReleaseAll(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: Dev.Invalidate(); break;
                default: break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Dev.Reset();
            break;
        case SDL_MOUSEMOTION:
            MoveUnseen = true;
            events.MouseMove(ModShift() | Buttons, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            const int code = ButtonCode(ev.button.button);
            if (!code) break;
            if (MoveUnseen) return false;
            Buttons |= ButtonBit(ev.button.button);
            PressUnseen = true;
            events.MouseDown(code, ModShift() | Buttons, ev.button.x, ev.button.y);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            const int bit = ButtonBit(ev.button.button);
            if (!bit) break;
            // A press no process step has seen yet: keep the release for after the next step.
            if (PressUnseen) return false;
            Buttons &= ~bit;
            MoveUnseen = true;
            events.MouseMove(ModShift() | Buttons, ev.button.x, ev.button.y);
            break;
        }
        case SDL_TEXTINPUT: {
            const std::string latin1 = Files::Utf8ToLatin1(ev.text.text);
            // Characters without a Latin-1 form came out as '?', which the game drops anyway.
            for (char c : latin1) {
                char key = c;
                events.KeyPress(key);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const int code = ScanCodeFromSdl(ev.key.keysym.scancode);
            if (code && !ev.key.repeat) Keys.KeyEvent(code, true);
            const int shift = ModShift() | Buttons;
            const SDL_Keycode sym = ev.key.keysym.sym;
            if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
                // Alt+Enter is the full-screen switch only; it never types an Enter.
                if (!(shift & kShiftAlt)) {
                    char key = 13;
                    events.KeyPress(key);
                }
                int k = 13;
                events.KeyDown(k, shift);
            } else if (sym == SDLK_BACKSPACE) {
                char key = 8;
                events.KeyPress(key);
                int k = 8;
                events.KeyDown(k, shift);
            } else {
                int k = static_cast<int>(sym);
                events.KeyDown(k, shift);
            }
            break;
        }
        case SDL_KEYUP: {
            const int code = ScanCodeFromSdl(ev.key.keysym.scancode);
            if (code) Keys.KeyEvent(code, false);
            break;
        }
        default:
            break;
    }
    return true;
}

void Form::Run(FormEvents& events) {
    SDL_StartTextInput();
    while (!Closed) {
        bool stopped = false;
        while (!stopped && !Held.empty() && !Closed) {
            auto raw = Held.front();
            Held.pop_front();
            if (!Dispatch(events, raw.data())) {
                Held.push_front(raw);
                stopped = true;
            }
        }
        SDL_Event ev;
        while (!stopped && !Closed && SDL_PollEvent(&ev)) {
            if (!Dispatch(events, &ev)) {
                std::array<unsigned char, 56> raw{};
                std::memcpy(raw.data(), &ev, sizeof ev);
                Held.push_back(raw);
                stopped = true;
            }
        }
        if (Closed) break;
        if (events.Idle() > 0) PressUnseen = MoveUnseen = false;
    }
}

void Form::Minimize() {
    if (SDL_Window* w = Dev.Window()) SDL_MinimizeWindow(w);
}

void Form::CenterOnScreen() {
    if (SDL_Window* w = Dev.Window())
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Form::MoveBy(int dx, int dy) {
    SDL_Window* w = Dev.Window();
    if (!w || (dx == 0 && dy == 0)) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_SetWindowPosition(w, x + dx, y + dy);
}

void Form::HideSystemCursor() {
    if (Dev.Window()) SDL_ShowCursor(SDL_DISABLE);
}
