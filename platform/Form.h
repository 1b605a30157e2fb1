#pragma once
#include <cstddef>
#include <deque>

#include "platform/InputEvent.h"

class Device;
class Keyboard;

// What the form hands the game: the four input events, the wheel, and the idle call.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void MouseDown(int button, int shift, int x, int y) = 0;
    virtual void MouseMove(int shift, int x, int y) = 0;
    virtual void KeyPress(char& key) = 0;
    virtual void KeyDown(int& key, int shift) = 0;
    // Wheel notches (up positive) with the pointer where it is.
    virtual void MouseWheel(int /*delta*/, int /*shift*/, int /*x*/, int /*y*/) {}
    // Runs one frame (and whatever timers are due); returns the process steps run.
    virtual int Idle() = 0;
    // Seconds the loop may sleep before the next Idle unless input comes first; a
    // negative time: until input. inputWaiting: an event waits for a process step.
    virtual double WaitTime(bool /*inputWaiting*/) { return 0; }
};

// The window's message loop. SDL's events become InputEvents when they are polled and
// wait in a queue; the form hands them to the game in order, as the four input events:
// a button release becomes a mouse move with the new button state, text input becomes
// key presses, Enter and Backspace key-downs type 13 and 8 as well (Alt+Enter only
// switches the display), and the polled keys go to the Keyboard.
// Some events must wait until a process step has seen the one before, or the game
// would lose it: a release whose press no step has seen (a quick click), a press right
// after a move (the pad asks the buttons whether the pointer is over them), and a typed
// character while the last one is unseen (the name box takes one a step). The queue
// stops at such an event and goes on after the next step.
class Form {
public:
    Form(Device& device, Keyboard& keyboard) : Dev(device), Keys(keyboard) {}
    // Runs until Close() or the window is closed by the desktop. Between frames it
    // sleeps for as long as the game's WaitTime allows or until input comes.
    void Run(FormEvents& events);
    void Close() { Closed = true; }
    bool IsClosed() const { return Closed; }

    // One turn of the loop without SDL: the queued events that may go, then a frame.
    void Turn(FormEvents& events);
    // Queues an event as if it had been polled (tests).
    void Post(const InputEvent& e) { Queue.push_back(e); }
    // Moves SDL's pending events into the queue; returns how many came. pump: read
    // the connection first (not needed right after SDL has waited for an event).
    std::size_t PollSdl(bool pump = true);
    // Events waiting for a process step (or for their turn).
    std::size_t Queued() const { return Queue.size(); }
    // An event is queued, or one handed over waits for a process step to see it.
    bool InputWaiting() const { return !Queue.empty() || PressUnseen || MoveUnseen || CharUnseen; }
    // Since FrameSeen, the pointer moved and nothing else came: the frame can wait for
    // the process step that moves the cursor.
    bool OnlyPointerMoved() const { return Moved && !OtherInput; }
    void FrameSeen() { Moved = OtherInput = false; }

    // Window operations; no-ops without a window.
    void Minimize();
    void CenterOnScreen();
    // Puts the window where the client point (grabX, grabY) lies under the pointer, as
    // the pointer is now: a drag follows the pointer exactly, whatever moves came before.
    void DragWindow(int grabX, int grabY);
    void HideSystemCursor();

private:
    // Hands one event to the game; false when it must wait for a process step.
    bool Dispatch(FormEvents& events, const InputEvent& e);
    // Hands over queued events until one must wait.
    void Deliver(FormEvents& events);
    Device& Dev;
    Keyboard& Keys;
    bool Closed = false;
    bool PressUnseen = false;
    bool MoveUnseen = false;
    bool CharUnseen = false;
    bool Moved = false;
    bool OtherInput = false;
    int Buttons = 0;  // kShiftLeft/Right/Middle bits held
    std::deque<InputEvent> Queue;
};
