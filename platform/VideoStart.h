#pragma once
#include <string>

// Brings SDL's video up. With a display named in DISPLAY and no driver asked for, X11
// is tried alone first: SDL would otherwise go on to other drivers when it fails, and
// tell only the last one's complaint (Wayland's about XDG_RUNTIME_DIR, say). Others are
// tried after it only in a Wayland session. False with the reason in `why` (may be null).
bool StartVideo(std::string* why);

// Why the X display `name` cannot be opened, in words; empty when it can.
std::string XDisplayProblem(const char* name);
