#pragma once

// What a key event carries as its key: a printable key as its lower-case character
// ('0'..'9', 'a'..'z', ' '), a keypad digit, plus or minus as that character, Enter (either) as 13,
// Backspace as 8, Delete as 127, Esc as 27, and these codes for keys without a character.
enum KeyCode : int {
    kCodeBackspace = 8, kCodeTab = 9, kCodeEnter = 13, kCodeEsc = 27, kCodeDelete = 127,
    kCodeLeft = 0x101, kCodeRight, kCodeUp, kCodeDown,
    kCodeHome, kCodeEnd, kCodePageUp, kCodePageDown, kCodeF1, kCodeF11,
};

// Maps an SDL key symbol to the code above; other keys keep their SDL value.
int KeyCodeFromSdl(int sdlKeycode);
// Shift, Ctrl, Alt, the system keys and the locks: keys that say nothing by themselves.
bool IsModifierKey(int code);
