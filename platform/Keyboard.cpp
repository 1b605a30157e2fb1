#include "platform/Keyboard.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

void Keyboard::KeyEvent(int scanCode, bool down) {
    if (scanCode <= 0 || scanCode >= 256) return;
    Live[static_cast<size_t>(scanCode)] = down;
    if (down) WentDown[static_cast<size_t>(scanCode)] = true;
}

void Keyboard::Poll() {
    Before = Now;
    for (size_t i = 0; i < Now.size(); ++i) Now[i] = Live[i] || WentDown[i];
    WentDown.fill(false);
}

bool Keyboard::KeyPressed(int scanCode) const {
    if (scanCode <= 0 || scanCode >= 256) return false;
    const auto i = static_cast<size_t>(scanCode);
    return Now[i] && !Before[i];
}

bool Keyboard::KeyDown(int scanCode) const {
    return scanCode > 0 && scanCode < 256 && Now[static_cast<size_t>(scanCode)];
}

bool Keyboard::Busy() const {
    for (size_t i = 0; i < Now.size(); ++i)
        if (Live[i] || WentDown[i] || Now[i] || Before[i]) return true;
    return false;
}

void Keyboard::ReleaseAll() {
    Live.fill(false);
    WentDown.fill(false);
}

int ScanCodeFromSdl(int sdlScancode) {
    switch (sdlScancode) {
        case SDL_SCANCODE_ESCAPE: return kKeyEsc;
        case SDL_SCANCODE_RETURN: return kKeyEnter;
        case SDL_SCANCODE_SPACE: return kKeySpace;
        case SDL_SCANCODE_KP_ENTER: return kKeyPadEnter;
        default: return 0;
    }
}

int KeyCodeFromSdl(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_LEFT: return kCodeLeft;
        case SDLK_RIGHT: return kCodeRight;
        case SDLK_UP: return kCodeUp;
        case SDLK_DOWN: return kCodeDown;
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
        default: return sdlKeycode;
    }
}
