#pragma once
#include <memory>
#include <vector>

#include "platform/Damage.h"

struct SDL_Window;
union SDL_Event;

// Where a pointer move changes nothing for the game, the display server keeps it to
// itself: an input-only child window covers the game's window but for its live areas
// and lets no motion through. Crossing into or out of it still reaches SDL with the
// pointer's place. Presses on it are its own, with the moves while a button is held:
// SDL never sees them, so its hold on the pointer (which it gives up on any crossing
// into its window) never meets the child. Where SDL loses a place on the way, it is read
// from the display server's own event (PointerTold). X11 with input shapes only;
// elsewhere every move comes as before.
class QuietPointer {
public:
    QuietPointer();
    ~QuietPointer();
    QuietPointer(const QuietPointer&) = delete;
    QuietPointer& operator=(const QuietPointer&) = delete;

    // Makes the child window, covering nothing yet; false where it cannot be made (not
    // X11, no input shapes). Asks SDL for the display server's own events.
    bool Attach(SDL_Window* window);
    // Takes the child away; call while the window still exists.
    void Detach();
    bool Attached() const;
    // The window's size and the areas, in window pixels, where moves must come through;
    // the rest is quiet. Nothing is sent when both are as before.
    void SetLive(int width, int height, const std::vector<PixelRect>& live);

    // What a display server's event (a system event SDL passed on) tells of the pointer,
    // in window pixels:
    //   Press     a press or release on the window itself, which SDL reports where its
    //             last motion was: this is where it really was;
    //   Crossing  the pointer came into the window or back from the quiet part, a place
    //             SDL takes as its last and so drops as no change;
    //   Down, Up, Move  the quiet part's own presses, releases, and moves while held
    //             (Button numbered as SDL and the display server do: 1 left, 2 middle,
    //             3 right), which SDL never sees.
    enum class Told { Nothing, Press, Crossing, Down, Up, Move };
    struct Pointer {
        Told What = Told::Nothing;
        int X = 0, Y = 0;
        int Button = 0;
    };
    Pointer PointerTold(const SDL_Event& ev) const;

private:
    struct Impl;
    std::unique_ptr<Impl> P;
};
