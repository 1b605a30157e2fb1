#pragma once
#include <functional>

// A monotonic clock in seconds; tests replace it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
};

class SystemClock : public Clock {
public:
    double Now() override;
    void Sleep(double seconds) override;
};

// Idle-driven frame timer: frames capped at MaxFps by sleeping, Speed process steps
// a second on average, the fraction carried, at most MaxSteps steps per frame.
class FrameTimer {
public:
    explicit FrameTimer(Clock& clock) : Clk(clock) {}
    double Speed = 60;
    double MaxFps = 100;
    int MaxSteps = 32;

    // Waits out the frame cap, then returns how many process steps this frame runs.
    // inputWaiting: input waits for a step to see it; when no step is due, one is
    // taken early (one at a time) and the next comes a period later, so input is seen
    // at once and the steps keep their rate.
    int NextFrame(bool inputWaiting = false);
    double Accumulator() const { return Acc; }

    // The steps until the next frame would change nothing, so the loop may sleep
    // through them: the next frame counts them as run instead of running them.
    void Rest() { Resting = true; }
    // When the next process step is due (never before the frame cap allows a frame).
    double NextStepAt() const;
    // Frames the cap would have drawn since the last call, the fraction carried: one
    // at 100 frames a second, more after the loop slept.
    int FramesPassed();
    // When `frames` more of those frames will have passed.
    double FramesAt(int frames) const;

    // Steps handed out and steps counted as run while resting (tests).
    long long StepsRun = 0;
    long long StepsRested = 0;

private:
    Clock& Clk;
    double Last = -1;
    double Acc = 0;
    bool Resting = false;
    double LastDraw = -1;
    double DrawAcc = 0;
};

// An event every Interval seconds, checked from the main loop.
class IntervalTimer {
public:
    explicit IntervalTimer(Clock& clock, double interval = 1.0) : Clk(clock), Interval(interval) {}
    // True once per elapsed interval (at most one a call; a long stall does not burst).
    bool Due();
    // When Due will next be true.
    double NextAt();

private:
    Clock& Clk;
    double Interval;
    double Deadline = -1;
};
