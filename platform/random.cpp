#include "platform/random.h"

#include <algorithm>
#include <cmath>

void ParkMillerRandom::Seed(int seed) {
    int64_t s = int64_t(uint32_t(seed) & 0x7FFFFFFFu) % kModulus;
    state_ = s == 0 ? 4660 : int32_t(s);
}

int32_t ParkMillerRandom::Next() {
    state_ = int32_t((int64_t(state_) * kMultiplier) % kModulus);
    return state_;
}

double ParkMillerRandom::Uniform() {
    // 26 bits from one step and 27 from the next make an exact 53-bit fraction.
    int64_t hi = Next() & 0x3FFFFFF;
    int64_t lo = Next() & 0x7FFFFFF;
    return double(hi * (int64_t(1) << 27) + lo) / 9007199254740992.0;  // 2^53
}

float ParkMillerRandom::RandomBetween(float a, float b) {
    double lo = std::min(a, b);
    return float(lo + Uniform() * std::fabs(double(b) - double(a)));
}

ParkMillerRandom& EngineRandom() {
    static ParkMillerRandom rng;
    return rng;
}
