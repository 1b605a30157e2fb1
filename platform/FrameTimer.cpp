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

int FrameTimer::NextFrame(bool inputWaiting) {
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
    if (Resting) {
        // The loop slept through steps that had nothing to do; the phase is kept.
        Resting = false;
        Acc += periods;
        const double whole = static_cast<double>(static_cast<long long>(Acc + 1e-6));
        Acc -= whole;
        StepsRested += static_cast<long long>(whole);
        periods = 0;
    }
    if (periods > MaxSteps) periods = MaxSteps;
    Acc += periods;
    if (Acc > MaxSteps) Acc = MaxSteps;
    // A frame woken at the very moment of a step sees it despite rounding.
    int steps = static_cast<int>(Acc + 1e-6);
    if (steps == 0 && inputWaiting && Acc > -1e-6) steps = 1;
    Acc -= steps;
    StepsRun += steps;
    return steps;
}

double FrameTimer::NextStepAt() const {
    if (Last < 0) return Clk.Now();
    const double step = Last + (1.0 - Acc) / Speed;
    const double frame = Last + 1.0 / MaxFps;
    return step > frame ? step : frame;
}

int FrameTimer::FramesPassed() {
    const double now = Clk.Now();
    if (LastDraw < 0) {
        LastDraw = now;
        return 1;
    }
    DrawAcc += (now - LastDraw) * MaxFps;
    if (DrawAcc > 1e6) DrawAcc = 1e6;  // days asleep; a caret phase is 100 frames
    LastDraw = now;
    // Woken at the very moment a frame falls due, it counts despite rounding.
    const int frames = static_cast<int>(DrawAcc + 1e-6);
    DrawAcc -= frames;
    if (DrawAcc < 0) DrawAcc = 0;
    return frames;
}

double FrameTimer::FramesAt(int frames) const {
    return LastDraw + (frames - DrawAcc) / MaxFps;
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

double IntervalTimer::NextAt() {
    if (Deadline < 0) Deadline = Clk.Now() + Interval;
    return Deadline;
}
