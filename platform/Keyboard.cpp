#include "platform/Keyboard.h"

#include <SDL_keycode.h>

int KeyCodeFromSdl(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_LEFT: return kCodeLeft;
        case SDLK_RIGHT: return kCodeRight;
        case SDLK_UP: return kCodeUp;
        case SDLK_DOWN: return kCodeDown;
        case SDLK_HOME: return kCodeHome;
        case SDLK_END: return kCodeEnd;
        case SDLK_PAGEUP: return kCodePageUp;
        case SDLK_PAGEDOWN: return kCodePageDown;
        case SDLK_F1: return kCodeF1;
        case SDLK_F11: return kCodeF11;
        case SDLK_KP_0: return '0';
        case SDLK_KP_1: return '1';
        case SDLK_KP_2: return '2';
        case SDLK_KP_3: return '3';
        case SDLK_KP_4: return '4';
        case SDLK_KP_5: return '5';
        case SDLK_KP_6: return '6';
        case SDLK_KP_7: return '7';
        case SDLK_KP_8: return '8';
        case SDLK_KP_9: return '9';
        case SDLK_KP_ENTER: return 13;
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_MINUS: return '-';
        default: return sdlKeycode;
    }
}

bool IsModifierKey(int code) {
    switch (code) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
        case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
        case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}
