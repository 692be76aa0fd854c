// Compiling attribute graphs at the editor's longest particle life: emitter
// life and life variation of 100000 ms with an effect life factor of 20 make
// every over-lifetime table 4,000,001 entries long. The argument is the
// number of threads a long table may use (0: one per usable processor).
#include <benchmark/benchmark.h>

#include <functional>

#include "engine/effect_graphs.h"
#include "engine/emitter_graphs.h"
#include "engine/engine_state.h"

namespace {

class BenchEmitter : public veEmitterGraphs {
public:
    const veEffectGraphs* effect = nullptr;

protected:
    const veEffectGraphs* GraphParentEffect() const override { return effect; }
};

struct MaxLifeEmitter {
    veEffectGraphs effect;
    BenchEmitter emitter;

    MaxLifeEmitter() {
        ResetEngineState();
        effect.addlife(0, 20);
        effect.compile_all();
        emitter.effect = &effect;
        emitter.addlife(0, 100000);
        emitter.addlifevariation(0, 100000);
        emitter.addamount(0, 50);
        emitter.addsizex(0, 32);
        emitter.addbasespeed(0, 100);
        // Every over-lifetime graph with a few keys, half of them curved.
        for (int i = 0; i < kEmitterGraphCount; ++i) {
            const auto g = EmitterGraph(i);
            if (EmitterGraphInfo(g).time != GraphTime::OverLifetime) continue;
            emitter.AddKey(g, 0, 0);
            emitter.AddKey(g, 0.3f, 0.8f)->SetCurvePoints(0.2f, 1.0f, 0.4f, 0.6f);
            emitter.AddKey(g, 0.7f, 0.4f);
            emitter.AddKey(g, 1, 0)->SetCurvePoints(0.9f, 0.1f, 1, 0);
        }
    }

    double TableBytes() const {
        double bytes = 0;
        for (const auto& row : kEmitterGraphs) {
            if (const auto& t = emitter.*row.table) bytes += double(t->changes.size() * sizeof(float));
        }
        return bytes;
    }
};

void BM_CompileAllAtMaxLife(benchmark::State& state) {
    MaxLifeEmitter m;
    Engine().CompileThreads = int(state.range(0));
    for (auto _ : state) {
        m.emitter.compile_all();
        benchmark::DoNotOptimize(m.emitter.c_alpha.get());
    }
    state.counters["longest_life_ms"] = m.emitter.getlongestlife();
    state.counters["alpha_entries"] = double(m.emitter.c_alpha->changes.size());
    state.counters["table_bytes"] = m.TableBytes();
}
BENCHMARK(BM_CompileAllAtMaxLife)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the graph editor does per mouse move in the compiled mode.
void BM_RecompileOneGraphAtMaxLife(benchmark::State& state) {
    MaxLifeEmitter m;
    Engine().CompileThreads = int(state.range(0));
    m.emitter.compile_all();
    for (auto _ : state) {
        m.emitter.alpha_keys[1]->value += 0.0001f;
        m.emitter.compile_alpha();
        m.emitter.Analyse_Emitter();
        benchmark::DoNotOptimize(m.emitter.c_alpha.get());
    }
    state.counters["table_bytes"] = double(m.emitter.c_alpha->changes.size() * sizeof(float));
}
BENCHMARK(BM_RecompileOneGraphAtMaxLife)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
