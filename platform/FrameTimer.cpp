#include "platform/FrameTimer.h"

#include <SDL_timer.h>

#include <chrono>

double SystemClock::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Sleep(double seconds) {
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0 + 0.5));
}

int FrameTimer::NextFrame() {
    double now = Clk.Now();
    if (Last < 0) {  // the first frame starts the clock
        Last = now;
        return 0;
    }
    const double minFrame = 1.0 / MaxFps;
    // Sleep away the rest of the frame budget instead of spinning.
    if (now - Last < minFrame) {
        Clk.Sleep(minFrame - (now - Last));
        now = Clk.Now();
    }
    double periods = (now - Last) * Speed;
    Last = now;
    if (periods > MaxSteps) periods = MaxSteps;
    Acc += periods;
    if (Acc > MaxSteps) Acc = MaxSteps;
    const int steps = static_cast<int>(Acc);
    Acc -= steps;
    return steps;
}

bool IntervalTimer::Due() {
    const double now = Clk.Now();
    if (Deadline < 0) {
        Deadline = now + Interval;
        return false;
    }
    if (now < Deadline) return false;
    Deadline += Interval;
    // After a long stall (suspended machine) do not fire a burst of catch-up ticks.
    if (Deadline < now) Deadline = now + Interval;
    return true;
}
