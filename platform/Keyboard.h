#pragma once
#include <array>

// Keys by the old desktop scan codes the game polls.
enum ScanCode : int { kKeyEsc = 1, kKeyEnter = 28, kKeySpace = 57, kKeyPadEnter = 156 };

// Keyboard state kept from key events; Poll() takes a snapshot. A key is pressed when
// it is down at this poll and was up at the previous one. A key that went down since
// the last poll counts as down at this one, so a quick tap is never lost.
class Keyboard {
public:
    void KeyEvent(int scanCode, bool down);  // from the form's key events (or a test)
    void Poll();
    bool KeyPressed(int scanCode) const;
    bool KeyDown(int scanCode) const;
    void ReleaseAll();  // focus lost: nothing stays held
    // A key is down, or the next poll would see a change.
    bool Busy() const;

private:
    std::array<bool, 256> Live{}, WentDown{}, Now{}, Before{};
};

// Maps an SDL scancode to the codes above; 0 for keys the game does not poll.
int ScanCodeFromSdl(int sdlScancode);

// What the form's KeyDown receives: a printable key as its lower-case character ('0'..'9',
// 'a'..'z', ' '), a keypad digit as that digit, Enter as 13, Backspace as 8, Delete as
// 127, and these codes for keys without a character.
enum KeyCode : int { kCodeLeft = 0x101, kCodeRight, kCodeUp, kCodeDown };

// Maps an SDL key symbol to the code above; other keys keep their SDL value.
int KeyCodeFromSdl(int sdlKeycode);
