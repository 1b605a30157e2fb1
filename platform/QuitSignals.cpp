/*
 * Turns a termination signal into a flag for the program's loop to poll and a byte in a pipe for a
 * sleeping wait to notice. Install saves the previous handlers and Restore puts them back; the
 * pipe outlives both and is reused by a later Install.
 */
#include "platform/QuitSignals.h"

#include <SDL_hints.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t Asked = 0;
int WakePipe[2] = {-1, -1};
struct sigaction Before[3];
bool Installed = false;

void OnSignal(int) {
    // write may change errno, and the interrupted code could be about to read it.
    const int saved = errno;
    Asked = 1;
    const char byte = 0;
    if (WakePipe[1] >= 0 && write(WakePipe[1], &byte, 1) < 0) {
        // Full: a wake is pending already.
    }
    errno = saved;
}
}  // namespace

namespace QuitSignals {

void Install() {
    if (Installed) return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Non-blocking at both ends: a full pipe must not stall the handler, nor an empty one Drain.
    // If no pipe can be made, the flag still works alone.
    if (WakePipe[0] < 0 && pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) WakePipe[0] = WakePipe[1] = -1;
    for (int i = 0; i < 3; ++i) {
        struct sigaction a {};
        a.sa_handler = OnSignal;
        sigemptyset(&a.sa_mask);
        a.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &a, &Before[i]);
    }
    Installed = true;
}

void Restore() {
    if (!Installed) return;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &Before[i], nullptr);
    Installed = false;
}

bool Requested() { return Asked != 0; }

void Clear() {
    Asked = 0;
    Drain();
}

int WakeFd() { return WakePipe[0]; }

void Drain() {
    if (WakePipe[0] < 0) return;
    char drain[16];
    // Ends when the empty pipe makes read return -1.
    while (read(WakePipe[0], drain, sizeof drain) > 0) {
    }
}

}  // namespace QuitSignals
