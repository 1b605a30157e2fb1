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
    int NextFrame();
    double Accumulator() const { return Acc; }

private:
    Clock& Clk;
    double Last = -1;
    double Acc = 0;
};

// An event every Interval seconds, checked from the main loop.
class IntervalTimer {
public:
    explicit IntervalTimer(Clock& clock, double interval = 1.0) : Clk(clock), Interval(interval) {}
    // True once per elapsed interval (at most one a call; a long stall does not burst).
    bool Due();

private:
    Clock& Clk;
    double Interval;
    double Deadline = -1;
};
