#include "platform/Keyboard.h"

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
