// Fixed-rate timing of the preview, driven by a fake clock.
#include <gtest/gtest.h>

#include "app/tweener.h"
#include "support/fake_clock.h"

namespace {

// What a render pass does with the tweener: one Update, then one period of
// Ticker per update it runs. Returns the number of updates run.
int Pass(tTweener& t) {
    t.Update();
    int n = 0;
    for (int i = 0; i < t.getFrameTicks(); ++i, ++n) t.UpdateExecutionTime();
    return n;
}

TEST(TweenerTest, FirstPassAfterCreateRunsOneUpdate) {
    for (int64_t start : {int64_t(0), int64_t(1000), int64_t(123456789012)}) {
        SCOPED_TRACE(start);
        FakeClock clock(start);
        tTweener t(clock);
        t.Create(30);
        EXPECT_EQ(Pass(t), 1);
        EXPECT_GE(t.getTween(), 0.0);
        EXPECT_LT(t.getTween(), 1e-6);
    }
    FakeClock clock(500);
    tTweener t(clock);
    t.Create(30);
    clock.Advance(10);  // less than a period later
    EXPECT_EQ(Pass(t), 1);
    EXPECT_NEAR(t.getTween(), 0.3, 1e-9);
}

TEST(TweenerTest, WholePeriodsAndTween) {
    FakeClock clock(10000);
    tTweener t(clock);
    t.Create(30);
    Pass(t);  // Ticker is now the clock
    clock.Advance(150);
    t.Update();
    EXPECT_EQ(t.getFrameTicks(), 4);
    EXPECT_DOUBLE_EQ(t.getTween(), 0.5);
}

struct StallCase {
    int frequency;
    int updates;  // 200 ms worth
};

class TweenerStallTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(TweenerStallTest, StallCatchesUpAtMost200msThenRunsNormally) {
    const StallCase c = GetParam();
    FakeClock clock(5000);
    tTweener t(clock);
    t.Create(c.frequency);
    Pass(t);

    clock.Advance(200);  // exactly the limit: no clamping needed
    EXPECT_EQ(Pass(t), c.updates);
    EXPECT_LT(t.getTween(), 1e-6);

    clock.Advance(1000);  // a stall
    EXPECT_EQ(Pass(t), c.updates);
    EXPECT_GE(t.getTween(), 0.0);
    EXPECT_LT(t.getTween(), 1e-6);
    EXPECT_NEAR(t.Ticker, double(clock.Millisecs()), 1e-6);

    // The next pass sees only the time since the stall.
    const double period = 1000.0 / c.frequency;
    clock.Advance(int64_t(period * 2.5));
    t.Update();
    EXPECT_EQ(t.getFrameTicks(), int(int64_t(period * 2.5) / period));
    EXPECT_GE(t.getTween(), 0.0);
    EXPECT_LT(t.getTween(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, TweenerStallTest,
                         ::testing::Values(StallCase{30, 6}, StallCase{60, 12}, StallCase{120, 24},
                                           StallCase{200, 40}));

TEST(TweenerTest, StallWithPartialPeriodKeepsTweenConsistent) {
    FakeClock clock(0);
    tTweener t(clock);
    t.Create(33);  // 200 ms is 6.6 periods
    Pass(t);
    clock.Advance(5000);
    EXPECT_EQ(Pass(t), 6);
    EXPECT_NEAR(t.getTween(), 0.6, 1e-9);
    // The left-over 0.6 period is still owed: 0.4 period later one more update is due.
    clock.Advance(13);  // 0.429 period
    t.Update();
    EXPECT_EQ(t.getFrameTicks(), 1);
    EXPECT_GE(t.getTween(), 0.0);
}

TEST(TweenerTest, NegativeOrZeroElapsedRunsNothing) {
    FakeClock clock(1000);
    tTweener t(clock);
    t.Create(30);
    t.Ticker = 1050;  // ahead of the clock
    t.Update();
    EXPECT_EQ(t.getFrameTicks(), 0);
    EXPECT_EQ(t.getTween(), 0.0);

    // Ticker exactly on the clock, and a clock that never moves: no hang.
    t.Ticker = 1000;
    t.Update();
    EXPECT_EQ(t.getFrameTicks(), 0);
    EXPECT_EQ(t.getTween(), 0.0);
}

TEST(TweenerTest, SetUpdateFrequencyLeavesTicker) {
    FakeClock clock(0);
    tTweener t(clock);
    t.Create(30);
    Pass(t);
    t.SetUpdateFrequency(60);
    EXPECT_DOUBLE_EQ(t.GetUpdateTime(), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(t.Ticker, 0.0);
    clock.Advance(50);
    t.Update();
    EXPECT_EQ(t.getFrameTicks(), 3);
}

TEST(TweenerTest, FpsCountsPassesOfTheLastWholeSecond) {
    FakeClock clock(7000);
    tTweener t(clock);
    EXPECT_EQ(t.fpstime, 7000);
    t.Create(30);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(t.GetFps(), 0);
        clock.Advance(39);  // 25 passes within 975 ms
    }
    clock.Set(8000);
    EXPECT_EQ(t.GetFps(), 25);
    EXPECT_EQ(t.fpstime, 8000);
    clock.Advance(10);
    EXPECT_EQ(t.GetFps(), 25);
    EXPECT_EQ(t.fpscounter, 1);
}

TEST(TweenerTest, TweenValues) {
    EXPECT_FLOAT_EQ(tTweener::TweenValues(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(TweenLinear(-4, 4, 0.5f), 0.0f);
}

}  // namespace
