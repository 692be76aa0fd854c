// One step of a key dragged in the graph editor, as the panel runs it per
// mouse move: the key follows the mouse, the graph is sorted and recompiled
// as the update mode asks (argument: 0 compiled tables, 1 live
// interpolation; second argument: threads a long table may use, 0 one per
// usable processor), the emitter analysed and the preview copy brought in step.
// The emitter sits at the longest life the editor allows (life and life
// variation 100000 ms, the effect's life factor 20), so its alpha-over-life
// table is 4,000,001 entries long.
#include <benchmark/benchmark.h>

#include "bench_ports.h"
#include "document/editor_copies.h"
#include "editing/attribute_list.h"
#include "editing/graph_editor.h"
#include "engine/attribute_names.h"
#include "engine/engine_state.h"
#include "engine/particle_manager.h"
#include "tests/support/memory_tree.h"

namespace {

void BM_DragKeyStepAtLongestLife(benchmark::State& state) {
    ResetEngineState();
    BuildAttributeNames();
    MemoryTree tree;
    BenchPreview preview;
    BenchView view;
    EditorSession session(tree, preview, view);

    const tEffectPtr effect = CreateEditorEffect(nullptr);
    effect->Keys(kEffectLife)[0]->value = 20;
    const tEmitterPtr emitter = CreateEditorEmitter(effect.get());
    effect->AddChild(emitter.get());
    emitter->Keys(kEmitterLife)[0]->value = 100000;
    emitter->Keys(kEmitterLifeVariation)[0]->value = 100000;
    emitter->alpha_keys.clear();
    emitter->addalpha(0, 0);
    emitter->addalpha(0.3f, 0.8f)->SetCurvePoints(0.2f, 1.0f, 0.4f, 0.6f);
    emitter->addalpha(0.7f, 0.4f);
    emitter->addalpha(1, 0);
    effect->compile_all();
    session.effectslib->effects.push_back(effect);
    session.SelectEmitter(emitter, effect);
    preview.Play(CopyEditorEffect(*effect, &preview.pm, 0), 0, 0);

    const int mode = int(state.range(0));
    Engine().CompileThreads = int(state.range(1));
    GraphEditor editor(session, mode);
    editor.OnInit();
    editor.OnSize(800, 400);
    onattributeselect(session, editor, "Alpha Overtime *");
    float x0, y0;
    editor.graphgadget->ConvertValuestoCoords(0.7f, 0.4f, x0, y0);
    editor.onMouse({GraphMouseEvent::Motion, int(x0), int(y0), 0});
    editor.onMouse({GraphMouseEvent::LeftDown, int(x0), int(y0), 0});

    int step = 0;
    for (auto _ : state) {
        // Up and down by a few pixels: the key stays between its neighbours.
        const int dy = (step++ % 2) ? -6 : 6;
        editor.onMouse({GraphMouseEvent::Motion, int(x0), int(y0) + dy, 0});
        benchmark::DoNotOptimize(emitter->c_alpha.get());
    }
    state.counters["alpha_entries"] = double(emitter->c_alpha->changes.size());
    state.counters["longest_life_ms"] = emitter->getlongestlife();
    ResetAttributeNames();
}
BENCHMARK(BM_DragKeyStepAtLongestLife)
    ->ArgNames({"mode", "threads"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
