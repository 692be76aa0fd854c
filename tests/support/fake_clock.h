#pragma once
// A clock that stands still until the test moves it.
#include <cstdint>

#include "platform/clock.h"

class FakeClock final : public Clock {
public:
    explicit FakeClock(int64_t start = 0) : now_(start) {}
    int64_t Millisecs() const override { return now_; }
    void Set(int64_t ms) { now_ = ms; }
    void Advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_;
};
