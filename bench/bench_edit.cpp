// The Edit commands over a session without a window:
// - BM_Paste200: one effect of two emitters pasted 200 times into a super
//   effect: each copy named free among the members so far (Fire, Fire1, ...)
//   and each paste recording a snapshot of the whole super effect.
// - BM_ClearUnused300Shapes: Clear Unused Shapes over a library of 300
//   shapes and 2,000 emitters that use half of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_ports.h"
#include "document/edit_commands.h"
#include "document/editor_copies.h"
#include "document/shape_commands.h"
#include "document/tree_commands.h"
#include "platform/clock.h"
#include "support/fake_clock.h"
#include "support/memory_tree.h"

namespace {

struct Rig {
    FakeClock clock{1000};
    MemoryTree tree;
    BenchPreview preview;
    BenchView view;
    EditorSession session{tree, preview, view};

    explicit Rig(const tEffectslibraryPtr& lib) {
        SetSystemClock(&clock);
        tree.onselect = [this] { onTreeSelect(session); };
        ReplaceLibrary(session, lib);
    }
    ~Rig() { SetSystemClock(nullptr); }
};

tEffectPtr Effect(const std::string& name, int emitters, const TAnimImagePtr& shape = nullptr) {
    tEffectPtr fx = CreateEditorEffect(nullptr);
    fx->setname(name);
    for (int i = 0; i < emitters; ++i) {
        tEmitterPtr em = CreateEditorEmitter(fx.get());
        em->SetName("Emitter" + std::to_string(i));
        if (shape) em->setimage(shape);
        fx->AddChild(em.get());
    }
    fx->compile_all();
    return fx;
}

void BM_Paste200(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto lib = std::make_shared<tEffectslibrary>();
        lib->Create();
        tEffectPtr super = CreateEditorEffect(nullptr);
        super->setname("Group");
        super->MakeSuper();
        lib->effects.push_back(super);
        const tEffectPtr fire = Effect("Fire", 2);
        lib->effects.push_back(fire);
        {
            Rig rig(lib);
            rig.tree.SelectItem(super->node, true);
            rig.session.effectclip = fire;
            state.ResumeTiming();
            for (int i = 0; i < 200; ++i) {
                rig.clock.Advance(1000);  // each paste a snapshot of its own
                onPaste(rig.session);
            }
            state.PauseTiming();
        }
        state.counters["members"] = double(super->effects.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste200)->Unit(benchmark::kMillisecond);

void BM_ClearUnused300Shapes(benchmark::State& state) {
    auto lib = std::make_shared<tEffectslibrary>();
    lib->Create();
    std::vector<TAnimImagePtr> shapes;
    for (int i = 0; i < 300; ++i) {
        shapes.push_back(std::make_shared<TAnimImage>());
        shapes.back()->name = "shape" + std::to_string(i) + ".png";
    }
    // 200 effects of 10 emitters; the emitters use the even shapes.
    for (int i = 0; i < 200; ++i) lib->effects.push_back(Effect("Effect" + std::to_string(i), 10, shapes[(i * 2) % 300]));
    Rig rig(lib);
    for (auto _ : state) {
        state.PauseTiming();
        lib->shapelist = shapes;
        state.ResumeTiming();
        onClearUnusedShapes(rig.session);
    }
    state.counters["shapes_left"] = double(lib->shapelist.size());
}
BENCHMARK(BM_ClearUnused300Shapes)->Unit(benchmark::kMillisecond);

}  // namespace
