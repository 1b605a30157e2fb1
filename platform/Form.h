#pragma once
#include <cstddef>
#include <deque>

#include "platform/InputEvent.h"

class Device;

// What the form hands the game: every input event in order, and the idle call.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    // One event of the window (mouse, wheel, key, character, focus lost). The mouse
    // events' Mods hold the buttons held after the event (kShiftLeft ...) as well.
    virtual void Input(const InputEvent& e) = 0;
    // Runs one frame (and whatever timers are due); returns the process steps run.
    virtual int Idle() = 0;
    // Seconds the loop may sleep before the next Idle unless input comes first; a
    // negative time: until input. inputWaiting: an event has come since the last frame.
    virtual double WaitTime(bool /*inputWaiting*/) { return 0; }
};

// The window's message loop. SDL's events become InputEvents when they are polled and
// wait in a queue; each turn hands the game every queued event in order, then runs a
// frame, so typing ahead loses nothing and no backlog builds up. A quit ends the turn
// at once, whatever is queued behind it. Enter and Backspace key-downs type 13 and 8
// as well (Alt+Enter only switches the display).
class Form {
public:
    explicit Form(Device& device) : Dev(device) {}
    // Runs until Close() or the window is closed by the desktop. Between frames it
    // sleeps for as long as the game's WaitTime allows or until input comes.
    void Run(FormEvents& events);
    void Close() { Closed = true; }
    bool IsClosed() const { return Closed; }

    // One turn of the loop without SDL: every queued event, then a frame.
    void Turn(FormEvents& events);
    // Hands every queued event over, in order, without a frame (tools).
    void Deliver(FormEvents& events);
    // Queues an event as if it had been polled (tests).
    void Post(const InputEvent& e) { Queue.push_back(e); }
    // Moves SDL's pending events into the queue; returns how many came. pump: read
    // the connection first (not needed right after SDL has waited for an event). A
    // quit among them closes the form at once.
    std::size_t PollSdl(bool pump = true);
    std::size_t Queued() const { return Queue.size(); }
    // Something came since the last frame: an event is queued or was handed over.
    bool InputWaiting() const { return !Queue.empty() || Handled; }
    // Since FrameSeen, the pointer moved and nothing else came: the frame can wait for
    // the process step that moves the cursor.
    bool OnlyPointerMoved() const { return Moved && !OtherInput; }
    void FrameSeen() { Moved = OtherInput = Handled = false; }

    // Window operations; no-ops without a window.
    void Minimize();
    void CenterOnScreen();
    // Puts the window where the client point (grabX, grabY) lies under the pointer, as
    // the pointer is now: a drag follows the pointer exactly, whatever moves came before.
    void DragWindow(int grabX, int grabY);
    void HideSystemCursor();

private:
    void Dispatch(FormEvents& events, const InputEvent& e);
    Device& Dev;
    bool Closed = false;
    bool Moved = false;
    bool OtherInput = false;
    bool Handled = false;
    int Buttons = 0;  // kShiftLeft/Right/Middle bits held
    // The window pixel of the press or release SDL is about to report.
    bool PressKnown = false;
    int PressX = 0, PressY = 0;
    std::deque<InputEvent> Queue;
};
