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

#include "engine/copies.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"
#include "engine/shapes.h"
#include "platform/random.h"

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

void Keys(veEmitter& e, EmitterGraph g, std::initializer_list<std::pair<float, float>> keys) {
    e.Keys(g).clear();
    for (const auto& [frame, value] : keys) e.AddKey(g, frame, value);
}

TAnimImagePtr BareShape(int w, int h) {
    auto s = std::make_shared<TAnimImage>();
    s->width = w;
    s->height = h;
    s->frames = 1;
    return s;
}

// Three emitters, each spawning a third of `alive` particles per second of
// 1000 ms life, so that `alive` particles are in use once warmed up.
struct SteadyEffect {
    std::unique_ptr<veParticleManager> pm;
    veEffectPtr fx;

    SteadyEffect(int alive, int mode) {
        ResetEngineState();
        SeedRnd(0);
        pm = std::make_unique<veParticleManager>();
        pm->Create(alive + alive / 2, 1);
        pm->SetUpdateMode(mode);
        fx = CreateDefaultEffect(nullptr);
        fx->setclass(1);
        fx->Keys(kEffectWidth).clear();
        fx->addwidth(0, 400);
        fx->Keys(kEffectHeight).clear();
        fx->addheight(0, 300);
        fx->assignParticleManager(pm.get());
        for (int i = 0; i < 3; ++i) {
            veEmitterPtr e = CreateDefaultEmitter(fx.get());
            e->setimage(BareShape(32, 32));
            Keys(*e, kEmitterAmount, {{0, float(alive) / 3}});
            Keys(*e, kEmitterLife, {{0, 1000}});
            Keys(*e, kEmitterBaseSpeed, {{0, 60}});
            Keys(*e, kEmitterVelVariation, {{0, 20}});
            Keys(*e, kEmitterVelocity, {{0, 1}, {1, 0.5f}});
            Keys(*e, kEmitterAlpha, {{0, 0}, {0.2f, 1}, {1, 0}});
            Keys(*e, kEmitterScalex, {{0, 0.5f}, {0.5f, 1.5f}, {1, 1}});
            Keys(*e, kEmitterR, {{0, 255}, {0.5f, 128}, {1, 0}});
            Keys(*e, kEmitterG, {{0, 200}, {1, 50}});
            Keys(*e, kEmitterB, {{0, 0}, {1, 255}});
            Keys(*e, kEmitterBaseSpin, {{0, 90}});
            Keys(*e, kEmitterSpinVariation, {{0, 45}});
            Keys(*e, kEmitterSpin, {{0, 1}, {1, 2}});
            Keys(*e, kEmitterBaseWeight, {{0, 30}});
            Keys(*e, kEmitterWeight, {{0, 1}, {1, 2}});
            Keys(*e, kEmitterEmissionRange, {{0, 180}});
            e->setuseeffectemission(0);
            fx->AddChild(e.get());
        }
        fx->compile_all();
        pm->AddEffect(fx, 0);
        // Two lives: spawning and ending are in balance.
        for (int i = 0; i < 60; ++i) pm->Update();
    }
    ~SteadyEffect() { pm->destroy(); }
};

// The timed call on its own, so that an instruction-count profile (callgrind
// --toggle-collect='*TimedUpdate*') sees the steady updates without the warm-up.
[[gnu::noinline]] void TimedUpdate(veParticleManager& pm) { pm.Update(); }

void BM_EngineUpdate(benchmark::State& state) {
    const int alive = int(state.range(0));
    const int mode = int(state.range(1));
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
    state.SetLabel(mode == 0 ? "compiled" : "live");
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
