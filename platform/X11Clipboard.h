#pragma once
#include <cstddef>

#include "platform/Shell.h"

// The X clipboard read on a connection of its own. SDL waits a second for an owner that
// does not answer and then empties the clipboard, and takes text its owner sends in
// pieces (INCR, how large text is sent) for none; here both are told apart.
enum class X11ClipboardAnswer {
    NotX11,  // no X display to ask
    Ours,    // the owner is `ours`: this program's own text, SDL's to give
    Read,    // `out` says what the clipboard gave
};
X11ClipboardAnswer ReadX11Clipboard(unsigned long ours, std::size_t maxBytes, int waitMs, ClipboardRead& out);

// The window that owns the X clipboard now; 0 when none or no X display.
unsigned long X11ClipboardOwner();
