#pragma once

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a logout) ask the program to end. Our
// own handler takes them instead of SDL's, which re-arms itself with signal() over
// anyone else's and is left behind when the video quits: it notes the request and
// wakes a sleep that watches WakeFd(). The loop ends at its next look, through the
// normal exit path.
namespace QuitSignals {
// Puts the handlers in and tells SDL to leave these signals alone; before SDL starts.
void Install();
// The handlers out again: a signal during the exit hooks ends the program as usual.
void Restore();
// A signal has come since Install (or since Clear).
bool Requested();
void Clear();
// A descriptor that becomes readable on a signal (drain it with Drain); -1 if none.
int WakeFd();
void Drain();
}  // namespace QuitSignals
