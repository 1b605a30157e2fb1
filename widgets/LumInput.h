#pragma once

// Pointer and key state shared by the widgets: the game form's input events write it,
// the widgets read it in their Update; tests set it directly.
struct TLumInput {
    int MouseX = 0;
    int MouseY = 0;
    bool LeftButtonDown = false;
    char TypedChar = 0;
    bool CharPending = false;
};

extern TLumInput LumInput;
