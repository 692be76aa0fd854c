// The particle engine at a steady load: one effect of three emitters (area
// spawn, alpha, scale and colour over life, spin, weight) warmed up until a
// steady number of particles is alive, then one manager update per iteration.
// Reports the time per particle-update and the heap allocations per update in
// both update modes. Allocations are counted by replacing the global operator
// new of this benchmark program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"
#include "platform/random.h"
#include "steady_effect.h"

namespace {
std::atomic<long long> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(align);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// The steady effect on a manager of its own, with a pool half as large again
// as the particles alive.
struct SteadyEffect {
    std::unique_ptr<veParticleManager> pm;
    veEffectPtr fx;

    SteadyEffect(int alive, UpdateMode mode) {
        ResetEngineState();
        SeedRnd(0);
        pm = std::make_unique<veParticleManager>();
        pm->Create(alive + alive / 2, 1);
        pm->SetUpdateMode(mode);
        bench::SteadyLook look;
        look.shapes = {bench::BareShape(32, 32)};
        fx = bench::StartSteadyEffect(*pm, alive, look);
    }
    ~SteadyEffect() { pm->destroy(); }
};

// The timed call on its own, so that an instruction-count profile (callgrind
// --toggle-collect='*TimedUpdate*') sees the steady updates without the warm-up.
[[gnu::noinline]] void TimedUpdate(veParticleManager& pm) { pm.Update(); }

void BM_EngineUpdate(benchmark::State& state) {
    const int alive = int(state.range(0));
    const UpdateMode mode = UpdateMode(state.range(1));  // the argument: 0 compiled, 1 live
    SteadyEffect s(alive, mode);
    double particle_updates = 0;
    double nanoseconds = 0;
    const long long allocs_before = g_allocations.load();
    for (auto _ : state) {
        particle_updates += s.pm->GetParticlesInUse();
        const auto t0 = std::chrono::steady_clock::now();
        TimedUpdate(*s.pm);
        const auto t1 = std::chrono::steady_clock::now();
        nanoseconds += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
    }
    const long long allocs = g_allocations.load() - allocs_before;
    state.counters["alive"] = s.pm->GetParticlesInUse();
    state.counters["ns_per_particle_update"] = particle_updates > 0 ? nanoseconds / particle_updates : 0;
    state.counters["allocs_per_update"] = double(allocs) / double(state.iterations());
    // The record an update walks per pooled particle, and with the block of
    // fields no update reads that the particle keeps beside it.
    state.counters["bytes_per_pooled_particle"] = double(sizeof(veParticle));
    state.counters["bytes_total_per_pooled_particle"] = double(sizeof(veParticle) + sizeof(veEntityRest));
    // The part of each pooled particle an update reads.
    state.counters["bytes_read_per_particle"] = double(kParticleReadEnd - kParticleReadBegin);
    state.SetLabel(mode == UpdateMode::Compiled ? "compiled" : "live");
}

}  // namespace

BENCHMARK(BM_EngineUpdate)
    ->ArgNames({"alive", "mode"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(150);
