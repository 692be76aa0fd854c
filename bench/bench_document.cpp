// One undo snapshot of a large effect: CopyEditorEffect of an effect with 15
// graphs and 12 emitters of 32 graphs, 40 keys each, three of the emitters
// carrying a sub-effect with one such emitter. Reports the time per copy and
// the heap bytes a copy holds (from the allocator's count of bytes in use).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "document/editor_copies.h"
#include "document/model.h"
#include "engine/particle_manager.h"

namespace {

constexpr int kKeys = 40;

void FillGraphs(tEffect& e) {
    for (int g = 0; g < kEffectGraphCount; ++g)
        for (int k = 0; k < kKeys; ++k) e.AddKey(EffectGraph(g), float(k * 100), float(k % 7))->isCurve = k % 2;
}

tEmitterPtr AddEmitter(tEffect& parent, const std::string& name) {
    tEmitterPtr em = CreateEditorEmitter(&parent);
    em->SetName(name);
    for (int g = 0; g < kEmitterGraphCount; ++g) {
        veAttributeList& keys = em->Keys(EmitterGraph(g));
        keys.clear();
        for (int k = 0; k < kKeys; ++k) em->AddKey(EmitterGraph(g), float(k) / kKeys, float(k % 5));
    }
    parent.AddChild(em.get());
    return em;
}

tEffectPtr LargeEffect() {
    tEffectPtr fx = CreateEditorEffect(nullptr);
    FillGraphs(*fx);
    for (int i = 0; i < 12; ++i) {
        tEmitterPtr em = AddEmitter(*fx, "Emitter" + std::to_string(i));
        if (i < 3) {
            tEffectPtr sub = CreateEditorEffect(em.get());
            FillGraphs(*sub);
            AddEmitter(*sub, "Sub" + std::to_string(i));
            em->addeffect(sub);
        }
    }
    fx->compile_all();
    return fx;
}

void BM_CopyEditorEffect(benchmark::State& state) {
    const tEffectPtr fx = LargeEffect();
    veParticleManager pm;
    pm.Create(16, 1);

    const size_t before = mallinfo2().uordblks;
    tEffectPtr held = CopyEditorEffect(*fx, &pm, 1);
    const size_t after = mallinfo2().uordblks;
    held.reset();

    for (auto _ : state) {
        tEffectPtr copy = CopyEditorEffect(*fx, &pm, 1);
        benchmark::DoNotOptimize(copy.get());
    }
    state.counters["heap_bytes_per_copy"] = double(after > before ? after - before : 0);
}
BENCHMARK(BM_CopyEditorEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
