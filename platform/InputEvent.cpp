#include "platform/InputEvent.h"

#include <SDL.h>

#include "platform/Files.h"
#include "platform/Keyboard.h"

int MouseButtonOf(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kButtonLeft;
        case SDL_BUTTON_RIGHT: return kButtonRight;
        case SDL_BUTTON_MIDDLE: return kButtonMiddle;
        default: return 0;
    }
}

namespace {
int Mods(Uint16 m) {
    int s = 0;
    if (m & KMOD_SHIFT) s |= kShiftShift;
    if (m & KMOD_ALT) s |= kShiftAlt;
    if (m & KMOD_CTRL) s |= kShiftCtrl;
    return s;
}
}  // namespace

int ModifiersHeld() { return Mods(SDL_GetModState()); }

void TranslateSdlEvent(const SDL_Event& ev, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    InputEvent e;
    switch (ev.type) {
        case SDL_QUIT:
            e.Type = K::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE: e.Type = K::Quit; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: e.Type = K::FocusLost; break;
                case SDL_WINDOWEVENT_LEAVE: e.Type = K::PointerLeft; break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: e.Type = K::Redraw; break;
                default: return;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            e.Type = K::DeviceReset;
            break;
        // Mouse events carry no modifiers; the state when they are polled is the nearest.
        case SDL_MOUSEMOTION:
            e = InputEvent::Mouse(K::MouseMove, ev.motion.x, ev.motion.y, 0, ModifiersHeld());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e = InputEvent::Mouse(ev.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, ev.button.x,
                                  ev.button.y, MouseButtonOf(ev.button.button), ModifiersHeld());
            if (!e.Button) return;
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            e = InputEvent::Mouse(K::Wheel, x, y, 0, ModifiersHeld());
            e.Delta = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
            if (!e.Delta) return;
            break;
        }
        case SDL_TEXTINPUT:
            // Characters without a Latin-1 form come out as '?', which the game drops anyway.
            for (char c : Files::Utf8ToLatin1(ev.text.text)) out.push_back(InputEvent::Typed(c));
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode sym = ev.key.keysym.sym;
            const int key = sym == SDLK_RETURN || sym == SDLK_KP_ENTER ? 13
                            : sym == SDLK_BACKSPACE                   ? 8
                                                                      : KeyCodeFromSdl(static_cast<int>(sym));
            e = InputEvent::Keyed(ev.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, key, Mods(ev.key.keysym.mod),
                                  ev.key.repeat != 0);
            break;
        }
        default:
            return;
    }
    out.push_back(e);
}
