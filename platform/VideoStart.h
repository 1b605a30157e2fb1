#pragma once
#include <string>

// Brings SDL's video up. In an X session (DISPLAY set, no Wayland display, no driver
// asked for) X11 alone is tried: when it fails, SDL would go on to other drivers and
// tell only the last one's complaint (Wayland's about XDG_RUNTIME_DIR, say). Elsewhere
// SDL chooses. False with the reason in `why` (may be null).
bool StartVideo(std::string* why);

// Why the X display `name` cannot be opened, in words; empty when it can.
std::string XDisplayProblem(const char* name);
