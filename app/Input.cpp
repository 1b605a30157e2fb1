// The one way input reaches the game: every event of the window, in order. Pointer
// events go to the screen's elements from the top down (or to the message box while it
// shows); keys and characters act at once, in the same phase as clicks.
#include "app/Game.h"

void TGame::Input(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.Type) {
    case K::MouseMove:
        Pointer.X = e.X;
        Pointer.Y = e.Y;
        Pointer.Down = (e.Mods & kShiftLeft) != 0;
        // A swatch a process step found under the pointer takes effect as it moves on.
        for (int i = 0; i < 9; ++i)
            if (StyleSwatches[i] && StyleSwatches[i]->Hovered) ApplyTheme(i);
        if (WindowDragActive && Pointer.Down) MainForm.DragWindow(DragStartX, DragStartY);
        break;
    case K::MouseDown:
    case K::MouseUp:
        PointerInput(e);
        break;
    case K::Wheel:
        MouseWheel(e.Delta);
        break;
    case K::Char:
        FormKeyPress(e.Ch);
        break;
    case K::KeyDown:
        FormKeyDown(e.Key, e.Mods, e.Repeat);
        break;
    case K::FocusLost:
        // A release outside the window is never seen.
        Pointer.Down = false;
        WindowDragActive = false;
        break;
    default:
        break;
    }
}

void TGame::PointerInput(const InputEvent& e) {
    const bool press = e.Type == InputEvent::Kind::MouseDown;
    Pointer.X = e.X;
    Pointer.Y = e.Y;
    Pointer.Down = (e.Mods & kShiftLeft) != 0;
    if (press) {
        WindowDragActive = e.Y >= 1 && e.Y <= 21 && ADevice.Windowed();
        DragStartX = e.X;
        DragStartY = e.Y;
    }
    TPointerEvent ev{.P = Pointer, .Button = e.Button, .Press = press, .PadWasOpen = Screen.Pad};
    ev.P.Pressed = press && e.Button == kButtonLeft;
    ev.P.Released = !press && e.Button == kButtonLeft;
    if (Screen.Message)
        MessagePointer(ev);
    else if (Screen.Up != ScreenId::Splash)
        PollScreen(ev);
}

void TGame::FormKeyPress(char key) {
    switch (static_cast<unsigned char>(key)) {
    case '"': case '*': case '.': case '/': case ':':
    case '<': case '>': case '?': case '\\': case '~':
        // Characters a saved game's file name must not hold.
        return;
    default:
        // Keys typed while the message shows answer it (Enter closes it); they are not text.
        if (Screen.Message) {
            if (key == kCodeEnter) CloseMessage(nullptr);
            return;
        }
        if (PuzzleChar(key)) return;
        if (TLumForm* panel = OpenPanelForm()) panel->Type(key);
    }
}

void TGame::FormKeyDown(int key, int shift, bool repeat) {
    if (key == kCodeEnter && (shift & kShiftAlt)) {
        SetDisplayMode(!ADevice.Windowed());
        return;
    }
    if (Screen.Message) {
        if (!repeat && key == kCodeEsc) CloseMessage(nullptr);
        return;
    }
    if (Screen.Up == ScreenId::Splash) {
        if (!repeat && (key == kCodeEsc || key == kCodeEnter || key == ' ')) EnterPlaying();
        return;
    }
    // Esc closes an open panel as its close button does; a reflex second Esc then asks,
    // rather than ending the game.
    if (key == kCodeEsc && !repeat && CloseOpenPanel()) return;
    if (PuzzleKey(key, shift, repeat)) return;
    if (key == kCodeEsc) {
        if (repeat) return;
        if (Screen.Up == ScreenId::Solved)
            EnterPlaying();
        else if (Screen.Panel == PanelId::Confirm && ConfirmKind == ConfirmExit)
            CloseForm();
        else if (Screen.Panel == PanelId::Confirm && ConfirmKind == ConfirmAsked)
            NoClick(nullptr);  // a question of the game's: Esc keeps things as they are
        else
            CloseGame(nullptr);
        return;
    }
    if (KeepKey(key, shift, repeat)) return;
    if (HintKey(key, shift)) return;
    PlayKey(key, shift);
}
