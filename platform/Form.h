#pragma once
#include <array>
#include <deque>

class Device;
class Keyboard;

// Mouse buttons and shift state of the form's input events.
enum MouseButton : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 3 };
enum ShiftState : int {
    kShiftShift = 1, kShiftAlt = 2, kShiftCtrl = 4,
    kShiftLeft = 8, kShiftRight = 16, kShiftMiddle = 32
};

// What the form hands the game: the four input events and the idle call.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void MouseDown(int button, int shift, int x, int y) = 0;
    virtual void MouseMove(int shift, int x, int y) = 0;
    virtual void KeyPress(char& key) = 0;
    virtual void KeyDown(int& key, int shift) = 0;
    // Runs one frame (and whatever timers are due); returns the process steps run.
    virtual int Idle() = 0;
};

// The window's message loop on SDL events. SDL gives a button release; the form turns
// it into a mouse move with the new button state. A release whose press no process
// step has seen yet is held back until a step has run, so quick clicks are not lost;
// likewise a press right after a move waits until a step has seen the pointer there
// (the board's pad asks the buttons whether the pointer is over them).
class Form {
public:
    Form(Device& device, Keyboard& keyboard) : Dev(device), Keys(keyboard) {}
    // Runs until Close() or the window is closed by the desktop.
    void Run(FormEvents& events);
    void Close() { Closed = true; }
    bool IsClosed() const { return Closed; }

    // Window operations; no-ops without a window.
    void Minimize();
    void CenterOnScreen();
    void MoveBy(int dx, int dy);
    void HideSystemCursor();

private:
    // False when the event is a release that must wait for a process step.
    bool Dispatch(FormEvents& events, const void* sdlEvent);
    Device& Dev;
    Keyboard& Keys;
    bool Closed = false;
    bool PressUnseen = false;
    bool MoveUnseen = false;
    int Buttons = 0;  // kShiftLeft/Right/Middle bits held
    std::deque<std::array<unsigned char, 56>> Held;  // SDL events held back, as raw bytes
};
