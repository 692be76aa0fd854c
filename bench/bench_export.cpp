// The animation export without a display. The pre-render: a 64-frame
// recording of a busy effect (three emitters at 400 particles a second with one-second lives, animated
// shapes, several blend modes and z-layers, grouped sub-effects), run from
// its seed and recorded into the snapshot table. Reports the time per
// pre-render, the states recorded and the heap bytes the table holds. The
// passes over 64 grabbed frames of 256 x 256 and the PNG encoding of their
// sheet are measured apart; the render and grab need a display
// (bench_preview.cpp).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "export/anim_session.h"
#include "export/export_layout.h"
#include "export/export_pixels.h"
#include "platform/image_writers.h"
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

// --- the export's passes over the grabbed frames, measured apart ----------------------------

namespace {

// A 256 x 256 frame of premultiplied soft dots, as a grab gives it.
Pixmap GrabbedFrame(int seed) {
    Pixmap p(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int a = (x * 7 + y * 3 + seed) & 255;
            p.WritePixel(x, y, uint32_t(a) << 24 | uint32_t(a / 2) << 16 | uint32_t(a / 3) << 8 | uint32_t(a / 4));
        }
    return p;
}

// 64 frames: straight alpha, a seamless border and the paste into the 2048 x 2048 sheet.
void BM_ExportPixelPasses64Frames(benchmark::State& state) {
    std::vector<Pixmap> grabs;
    for (int i = 0; i < 64; ++i) grabs.push_back(GrabbedFrame(i));
    const ExportLayout layout = LayoutExport(SaveMode::SpriteSheet, 256, 256, 64, 0, false);
    Pixmap sheet(int(layout.width), int(layout.height));
    for (auto _ : state) {
        for (int k = 0; k < 64; ++k) {
            Pixmap frame = grabs[size_t(k)].Copy();
            RestorePixmapColour(frame);
            ApplyFrameBorder(frame, "Seamless Border");
            sheet.Paste(frame, int(layout.CellX(k, 256)), int(layout.CellY(k, 256)));
        }
        benchmark::DoNotOptimize(sheet.PixelPtr());
    }
}
BENCHMARK(BM_ExportPixelPasses64Frames)->Unit(benchmark::kMillisecond);

// The 2048 x 2048 sheet of those frames encoded as PNG.
void BM_ExportEncodeSheetPNG(benchmark::State& state) {
    const ExportLayout layout = LayoutExport(SaveMode::SpriteSheet, 256, 256, 64, 0, false);
    Pixmap sheet(int(layout.width), int(layout.height));
    for (int k = 0; k < 64; ++k) sheet.Paste(GrabbedFrame(k), int(layout.CellX(k, 256)), int(layout.CellY(k, 256)));
    size_t bytes = 0;
    for (auto _ : state) bytes = EncodeImageFile(sheet, ImageFileType::PNG).size();
    state.counters["png_MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportEncodeSheetPNG)->Unit(benchmark::kMillisecond);

}  // namespace
