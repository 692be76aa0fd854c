#include <gtest/gtest.h>

#include "platform/random.h"

// Expected states are 48271^n * seed mod (2^31 - 1), worked out by hand.
TEST(ParkMillerRandom, FirstStatesAfterSeeding) {
    struct Case {
        int seed;
        int32_t states[3];
    };
    const Case cases[] = {
        {0, {224942860, 539475828, 650989866}},         // seed 0 starts from 4660
        {4660, {224942860, 539475828, 650989866}},
        {42, {2027382, 1226992407, 551494037}},
    };
    for (const Case& c : cases) {
        ParkMillerRandom rng(c.seed);
        for (int32_t expected : c.states) EXPECT_EQ(rng.Next(), expected) << "seed " << c.seed;
    }
}

TEST(ParkMillerRandom, SeedsThatWouldStickFallBackTo4660) {
    // 2^31 - 1 is the modulus itself; a zero state would repeat forever.
    for (int seed : {0, 0x7FFFFFFF, -1}) {
        ParkMillerRandom rng(seed);
        EXPECT_EQ(rng.State(), 4660) << seed;
    }
}

TEST(ParkMillerRandom, UniformUsesTwoStepsAndStaysBelowOne) {
    ParkMillerRandom rng(42);
    // steps 2027382 and 1226992407: (2027382 & (2^26-1)) * 2^27 + (1226992407 & (2^27-1)), over 2^53
    EXPECT_DOUBLE_EQ(rng.Uniform(), 0.030210348096576634);
    EXPECT_EQ(rng.State(), 1226992407);
    for (int i = 0; i < 10000; ++i) {
        double r = rng.Uniform();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(ParkMillerRandom, RandomBetweenStartsFromTheSmallerBound) {
    ParkMillerRandom a(42), b(42);
    float forward = a.RandomBetween(4, 10);
    float reversed = b.RandomBetween(10, 4);
    EXPECT_FLOAT_EQ(forward, 4.18126208857946f);
    EXPECT_FLOAT_EQ(reversed, forward);
    ParkMillerRandom c(7);
    EXPECT_EQ(c.RandomBetween(3, 3), 3.0f);
    EXPECT_NE(c.State(), ParkMillerRandom(7).State()) << "a zero range still draws";
}

TEST(ParkMillerRandom, StepMatchesTheRemainderAtTheEdgesOfTheState) {
    // The smallest and largest states, states whose product lies just below
    // and just above 2^31, and states whose folded sum reaches the modulus.
    for (int seed : {1, 2, 44488, 44489, 3158653, 6317306, 2147483645, 2147483646}) {
        ParkMillerRandom rng(seed);
        int64_t expected = seed;
        for (int i = 0; i < 4; ++i) {
            expected = expected * ParkMillerRandom::kMultiplier % ParkMillerRandom::kModulus;
            ASSERT_EQ(rng.Next(), expected) << "seed " << seed << " step " << i;
        }
    }
}
