#pragma once

// Where a widget must not see the pointer: left of and above everything.
constexpr int kNowhere = -100000;

// The pointer as the owner hands it to a polled widget: where it is, whether the left
// button is held, and whether this update is the moment it went down or up. A widget
// arms on a press over it and clicks on the release over it, so a press that began
// elsewhere (the one that opened a pad under the pointer, say) never clicks it.
struct TPointer {
    int X = kNowhere, Y = kNowhere;
    bool Down = false;
    bool Pressed = false;   // the left button went down with this update
    bool Released = false;  // the left button went up with this update

    // The same button state, the pointer nowhere.
    TPointer Away() const {
        TPointer p = *this;
        p.X = p.Y = kNowhere;
        return p;
    }
};
