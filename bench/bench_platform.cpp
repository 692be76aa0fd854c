/*
 * Times single random draws between -10 and 10.
 */
#include <benchmark/benchmark.h>

#include "platform/random.h"

static void BM_RandomBetween(benchmark::State& state) {
    // Seeded outside the loop, so construction is not timed.
    ParkMillerRandom rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(rng.RandomBetween(-10.f, 10.f));
}
BENCHMARK(BM_RandomBetween);
