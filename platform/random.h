#pragma once
// Park-Miller minimal standard generator (multiplier 48271, modulus 2^31-1).
#include <cstdint>

class ParkMillerRandom {
public:
    static constexpr int64_t kModulus = 2147483647;
    static constexpr int64_t kMultiplier = 48271;

    explicit ParkMillerRandom(int seed = 0x1234) { Seed(seed); }
    void Seed(int seed);               // 0 gives the state 4660
    int32_t State() const { return state_; }
    int32_t Next();                    // one step; returns the new state in [1, 2^31-2]
    double Uniform();                  // [0, 1) from two successive steps
    float RandomBetween(float a, float b);  // a + r*|b-a| from the smaller bound

private:
    int32_t state_ = 4660;
};

// The engine's generator: spawning and the export's seeded runs draw from it.
ParkMillerRandom& EngineRandom();
inline float RandomBetween(float a, float b) { return EngineRandom().RandomBetween(a, b); }
inline void SeedRnd(int seed) { EngineRandom().Seed(seed); }
