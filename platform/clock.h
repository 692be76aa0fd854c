#pragma once
// Monotonic 64-bit millisecond clock behind an interface so timing code can be
// driven by a fake in tests (tests/support/fake_clock.h).
#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Millisecs() const = 0;
};

class SteadyClock final : public Clock {
public:
    int64_t Millisecs() const override;
};

// Process clock: the steady clock unless a test installs another.
Clock& SystemClock();
void SetSystemClock(Clock* clock);  // nullptr restores the steady clock
inline int64_t MilliSecs() { return SystemClock().Millisecs(); }
