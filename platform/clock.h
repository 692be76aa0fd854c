#pragma once
// Monotonic 64-bit millisecond clock behind an interface so timing code can be
// driven by a fake in tests.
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

class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t start = 0) : now_(start) {}
    int64_t Millisecs() const override { return now_; }
    void Set(int64_t ms) { now_ = ms; }
    void Advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_;
};

// Process clock: the steady clock unless a test installs another.
Clock& SystemClock();
void SetSystemClock(Clock* clock);  // nullptr restores the steady clock
inline int64_t MilliSecs() { return SystemClock().Millisecs(); }
