#pragma once
// Park-Miller minimal standard generator (multiplier 48271, modulus 2^31-1).
// Inline: spawning draws several numbers per particle.
#include <algorithm>
#include <cmath>
#include <cstdint>

class ParkMillerRandom {
public:
    static constexpr int64_t kModulus = 2147483647;
    static constexpr int64_t kMultiplier = 48271;

    explicit constexpr ParkMillerRandom(int seed = 0x1234) { Seed(seed); }
    // 0 gives the state 4660
    constexpr void Seed(int seed) {
        const int64_t s = int64_t(uint32_t(seed) & 0x7FFFFFFFu) % kModulus;
        state_ = s == 0 ? 4660 : int32_t(s);
    }
    int32_t State() const { return state_; }
    // One step; returns the new state in [1, 2^31-2].
    int32_t Next() {
        // The state stays in [1, 2^31-2], so the product is below 2^47 and
        // folding the bits above 31 onto the low ones, then taking the modulus
        // off at most once, is the remainder without a division.
        const uint64_t p = uint64_t(uint32_t(state_)) * uint64_t(kMultiplier);
        uint64_t r = (p & uint64_t(kModulus)) + (p >> 31);
        if (r >= uint64_t(kModulus)) r -= uint64_t(kModulus);
        state_ = int32_t(r);
        return state_;
    }
    // [0, 1) from two successive steps.
    double Uniform() {
        // 26 bits from one step and 27 from the next make an exact 53-bit fraction.
        const int64_t hi = Next() & 0x3FFFFFF;
        const int64_t lo = Next() & 0x7FFFFFF;
        return double(hi * (int64_t(1) << 27) + lo) / 9007199254740992.0;  // 2^53
    }
    // a + r*|b-a| from the smaller bound.
    float RandomBetween(float a, float b) {
        const double lo = std::min(a, b);
        return float(lo + Uniform() * std::fabs(double(b) - double(a)));
    }

private:
    int32_t state_ = 4660;
};

// The engine's generator: spawning and the export's seeded runs draw from it.
// Made at compile time, so that no draw pays for a first-use check.
extern constinit ParkMillerRandom g_engine_random;
inline ParkMillerRandom& EngineRandom() { return g_engine_random; }
inline float RandomBetween(float a, float b) { return EngineRandom().RandomBetween(a, b); }
inline void SeedRnd(int seed) { EngineRandom().Seed(seed); }
