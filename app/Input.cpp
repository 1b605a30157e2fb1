// The form's mouse and key events: board presses, pointer state, swatches, window drag,
// typed characters, Alt+Enter and the keys of play.
#include "app/Game.h"

void TGame::FormMouseDown(int button, int shift, int x, int y) {
    BoardMouseDown(button, x, y);
    LeftButtonDown = (shift & kShiftLeft) != 0;
    WindowDragActive = y >= 1 && y <= 21 && ADevice.Windowed();
    DragStartX = x;
    DragStartY = y;
}

void TGame::FormMouseMove(int shift, int x, int y) {
    MouseX = x;
    MouseY = y;
    for (int i = 0; i < 9; ++i)
        if (StyleSwatches[i] && StyleSwatches[i]->Hovered) ApplyTheme(i);
    LeftButtonDown = (shift & kShiftLeft) != 0;
    if (WindowDragActive && LeftButtonDown) MainForm.DragWindow(DragStartX, DragStartY);
}

void TGame::FormKeyPress(char& key) {
    switch (static_cast<unsigned char>(key)) {
    case '"': case '*': case '.': case '/': case ':':
    case '<': case '>': case '?': case '\\': case '~':
        // Characters a saved game's file name must not hold.
        key = 0;
        return;
    default:
        TypedChar = key;
        CharPending = true;
    }
}

void TGame::FormKeyDown(int& key, int shift) {
    if (key == 13 && (shift & kShiftAlt)) {
        SetDisplayMode(!ADevice.Windowed());
        return;
    }
    if (HintKey(key, shift)) return;
    PlayKey(key, shift);
}
