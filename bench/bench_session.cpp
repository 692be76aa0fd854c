// The editor session's hot paths: one edit event of a large effect (the
// preview copy brought in step, and the undo snapshot), and building the
// library tree of a large library.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "large_library.h"
#include "bench_ports.h"
#include "document/history_tab.h"
#include "document/library_tree.h"
#include "document/property_edit.h"
#include "document/tree_commands.h"
#include "engine/particle_manager.h"
#include "platform/clock.h"
#include "support/fake_clock.h"
#include "support/memory_tree.h"

namespace {

// A session with the large effect open and its first emitter selected.
struct EditRig {
    FakeClock clock{1000};
    MemoryTree tree;
    BenchPreview preview;
    BenchView view;
    EditorSession session{tree, preview, view};
    tEffectPtr effect = bench::LargeEffect(8, 50);

    EditRig() {
        SetSystemClock(&clock);
        auto lib = std::make_shared<tEffectslibrary>();
        lib->Create();
        lib->effects.push_back(effect);
        tree.onselect = [this] { onTreeSelect(session); };
        ReplaceLibrary(session, lib);
        const auto* first = AsEditorEmitter(effect->children.front());
        tree.SelectItem(first->node, true);
    }
    ~EditRig() { SetSystemClock(nullptr); }
};

// The copy playing in the preview takes an edit of the effect.
void BM_UpdatePreviewEffect(benchmark::State& state) {
    EditRig rig;
    float v = 0;
    for (auto _ : state) {
        rig.session.em->Keys(kEmitterAlpha)[10]->value = (v += 0.001f);
        UpdatePreviewEffect(rig.session, rig.session.ef.get());
    }
}
BENCHMARK(BM_UpdatePreviewEffect)->Unit(benchmark::kMicrosecond);

// One undo snapshot of the effect (a copy of the whole root).
void BM_SnapshotLargeEffect(benchmark::State& state) {
    EditRig rig;
    tEffectHistories& store = rig.session.effectslib->history;
    for (auto _ : state) {
        // Within a burst: the last snapshot is replaced, so the list stays short.
        benchmark::DoNotOptimize(rig.effect->saveHistory("Edit", rig.preview.PreviewManager(), store));
    }
}
BENCHMARK(BM_SnapshotLargeEffect)->Unit(benchmark::kMicrosecond);

// One whole edit event of a live-update handler: preview copy, snapshot and
// the History rows.
void BM_LiveEditEvent(benchmark::State& state) {
    EditRig rig;
    int layer = 0;
    for (auto _ : state) {
        rig.session.em->setzlayer(layer = (layer + 1) % 9);
        FinishLiveEdit(rig.session, "Emitter0 emitter layer set to " + std::to_string(layer));
    }
}
BENCHMARK(BM_LiveEditEvent)->Unit(benchmark::kMicrosecond);

// The tree of 500 effects with 5 emitters each, built from nothing.
void BM_BuildLibraryTree(benchmark::State& state) {
    const tEffectslibraryPtr lib = bench::LargeLibrary(500, 5);
    MemoryTree tree;
    for (auto _ : state) {
        tree.DeleteChildren(tree.GetRootItem());
        BuildLibraryTree(lib.get(), tree.GetRootItem(), tree);
    }
    state.counters["items"] = double(tree.GetChildren(tree.GetRootItem()).size() * 6);
}
BENCHMARK(BM_BuildLibraryTree)->Unit(benchmark::kMillisecond);

}  // namespace
