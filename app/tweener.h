#pragma once
// Fixed-rate timing for the preview: turns the time elapsed since the last run
// update into a number of whole update periods and the fraction of a period
// left over, which drawing uses to tween between the last two updates.
#include <cstdint>

#include "platform/clock.h"

class tTweener {
public:
    // Every field starts at 0 except fpstime, which takes the clock.
    explicit tTweener(Clock& clock = SystemClock());

    double UpdateFrequency = 0;  // updates per second
    double UpdateTime = 0;       // milliseconds per update
    double Ticker = 0;           // clock value up to which updates have been run
    int FrameTicks = 0;          // whole periods found by the last Update
    double Tween = 0;            // fraction of a period left by the last Update, in [0, 1)
    int fpscounter = 0;          // passes counted in the current second
    int fps = 0;                 // passes counted in the last complete second
    int64_t fpstime = 0;         // clock value at which the current second began
    int64_t fpsdiff = 0;         // milliseconds since fpstime at the last count

    // The first Update after Create finds one period.
    tTweener* Create(double frequency);
    void UpdateExecutionTime() { Ticker += UpdateTime; }
    void Update();
    static float TweenValues(float oldv, float newv, float t) { return oldv + t * (newv - oldv); }
    int getFrameTicks() const { return FrameTicks; }
    double getTween() const { return Tween; }
    // Counts one drawn pass; returns the passes of the last complete second.
    int GetFps();
    double GetUpdateFrequency() const { return UpdateFrequency; }
    // Leaves Ticker alone.
    void SetUpdateFrequency(double frequency);
    double GetUpdateTime() const { return UpdateTime; }
    void SetUpdateTime(double ms) { UpdateTime = ms; }

    // Longest time one pass catches up on; a longer stall is dropped.
    static constexpr double kMaxElapsed = 200;

private:
    Clock* clock_;
};

inline float TweenLinear(float oldv, float newv, float t) { return tTweener::TweenValues(oldv, newv, t); }
