#include "app/tweener.h"

#include <cmath>

namespace {
// Ticker is a large clock value plus many fractional periods; a period that
// ends on this very millisecond must not be lost to rounding. A hundred
// thousandth of a period is far below anything drawing can show.
constexpr double kPeriodSlack = 1e-5;
// Bounded so that a clock that never moves (a paused fake) cannot hang a pass.
constexpr int kMaxClockRereads = 100000;
}  // namespace

tTweener::tTweener(Clock& clock) : fpstime(clock.Millisecs()), clock_(&clock) {}

tTweener* tTweener::Create(double frequency) {
    SetUpdateFrequency(frequency);
    int64_t now = clock_->Millisecs();
    Ticker = double(now) - UpdateTime;
    fpstime = now;
    return this;
}

void tTweener::SetUpdateFrequency(double frequency) {
    UpdateFrequency = frequency;
    UpdateTime = 1000.0 / frequency;
}

void tTweener::Update() {
    double now = double(clock_->Millisecs());
    double e = now - Ticker;
    for (int i = 0; e == 0 && i < kMaxClockRereads; ++i) {
        now = double(clock_->Millisecs());
        e = now - Ticker;
    }
    if (e > kMaxElapsed) {
        // Catch up on at most kMaxElapsed: the updates of this pass then bring
        // Ticker to the clock instead of past it.
        e = kMaxElapsed;
        Ticker = now - e;
    }
    if (e <= 0 || !(UpdateTime > 0)) {
        FrameTicks = 0;
        Tween = 0;
        return;
    }
    double q = e / UpdateTime;
    double whole = std::floor(q + kPeriodSlack);
    FrameTicks = int(whole);
    Tween = q - whole;
    if (Tween < 0) Tween = 0;
}

int tTweener::GetFps() {
    int64_t now = clock_->Millisecs();
    fpsdiff = now - fpstime;
    if (fpsdiff < 1000) {
        ++fpscounter;
    } else {
        fps = fpscounter;
        fpscounter = 0;
        fpstime = now;
    }
    return fps;
}
