#pragma once

// Pointer and key state shared by the widgets: the game form's input events write it,
// the widgets read it in their Update; tests set it directly.
struct TLumInput {
    int MouseX = 0;
    int MouseY = 0;
    bool LeftButtonDown = false;
    char TypedChar = 0;
    bool CharPending = false;
    // Frames this draw stands for: one at the frame cap, more after the loop slept
    // through frames that would have looked the same.
    int FramesPassed = 1;
};

extern TLumInput LumInput;
