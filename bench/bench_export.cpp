// The animation dialog's pre-render: a 64-frame recording of a busy effect
// (three emitters at 400 particles a second with one-second lives, animated
// shapes, several blend modes and z-layers, grouped sub-effects), run from
// its seed and recorded into the snapshot table. Reports the time per
// pre-render, the states recorded and the heap bytes the table holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "export/anim_session.h"
#include "tests/support/anim_fixture.h"

namespace {

size_t States(const AnimationManager& m, int frames) {
    size_t n = 0;
    for (int f = 0; f < frames; ++f)
        if (const veSnapShot* s = m.Snapshot(f))
            for (const auto& layer : s->layer) n += layer.size();
    return n;
}

void BM_PreRender64Frames(benchmark::State& state) {
    const bool looped = state.range(0) != 0;
    const tEffectPtr fx = animfix::BusyEffect(400, 1000);
    fx->setframes(64);
    fx->setlooped(looped ? 1 : 0);
    fx->setseed(7);
    AnimViewerState viewer;
    viewer.cw = 512;
    viewer.ch = 512;
    AnimDialogState dialog(viewer);
    dialog.Open(fx);

    size_t bytes = 0;
    for (auto _ : state) {
        dialog.OnFramesKillFocus();  // a no-op change that keeps the loop honest
        viewer.pm->clearsnapshots();
        const size_t before = mallinfo2().uordblks;
        dialog.UpdateEffectPreview();
        bytes = mallinfo2().uordblks - before;
    }
    state.counters["states"] = double(States(*viewer.pm, 64));
    state.counters["table_MB"] = double(bytes) / (1024.0 * 1024.0);
    dialog.onClose();
}
BENCHMARK(BM_PreRender64Frames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
