#pragma once
#include <cstdint>
#include <vector>

// Mouse buttons and shift state of the form's input events.
enum MouseButton : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 3 };
enum ShiftState : int {
    kShiftShift = 1, kShiftAlt = 2, kShiftCtrl = 4,
    kShiftLeft = 8, kShiftRight = 16, kShiftMiddle = 32
};

// One event of the window as the form handles it. Filled when SDL's events are polled,
// with everything the event needs taken at that moment (the modifier keys of a key
// event are those SDL sent with it), so the form's rules run on plain data.
struct InputEvent {
    enum class Kind : std::uint8_t {
        Quit,         // the desktop asks the program to end, or the window is closed
        FocusLost,    // keys held now will not be seen going up
        Redraw,       // the window's picture was lost (exposed, shown, resized)
        DeviceReset,  // the renderer lost its textures
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,        // Delta notches, up positive
        Char,         // one typed Latin-1 character
        KeyDown,
        KeyUp,
        PointerLeft,  // the pointer left the window
    };
    Kind Type = Kind::MouseMove;
    int X = 0, Y = 0;  // pointer, target pixels (mouse events)
    int Button = 0;    // a MouseButton (MouseDown, MouseUp)
    int Mods = 0;      // kShiftShift, kShiftAlt, kShiftCtrl held with the event
    int Key = 0;       // a KeyCode
    int Delta = 0;
    bool Repeat = false;
    char Ch = 0;

    static InputEvent Mouse(Kind type, int x, int y, int button = 0, int mods = 0) {
        InputEvent e;
        e.Type = type, e.X = x, e.Y = y, e.Button = button, e.Mods = mods;
        return e;
    }
    static InputEvent Typed(char c) {
        InputEvent e;
        e.Type = Kind::Char, e.Ch = c;
        return e;
    }
    static InputEvent Keyed(Kind type, int key, int mods = 0, bool repeat = false) {
        InputEvent e;
        e.Type = type, e.Key = key, e.Mods = mods, e.Repeat = repeat;
        return e;
    }
};

// An SDL button number as a MouseButton; 0 for any other button.
int MouseButtonOf(int sdlButton);
// The modifier keys held now (kShiftShift, kShiftAlt, kShiftCtrl), as SDL last saw them.
int ModifiersHeld();

union SDL_Event;
// Appends what an SDL event means to the form (nothing for events it ignores; one Char
// per character of a text input that has a Latin-1 form).
void TranslateSdlEvent(const SDL_Event& ev, std::vector<InputEvent>& out);
