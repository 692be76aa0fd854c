// Shapes coming into the library, without a display:
// - BM_ImportGreyscaleSheet: a 2048 x 2048 PNG of 64 frames of 256 x 256
//   read from disk through the image gate, turned greyscale and cut, with
//   the largest radius measured over every frame (Import Animation's work).
// - BM_ImageLists300: 300 shapes (one in ten animated) put into a library's
//   image lists: both thumbnails of each, then the fixed tree images.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "document/editor_shapes.h"
#include "document/ports.h"
#include "platform/pixmap.h"
#include "platform/resources.h"
#include "resources/resource_table.h"

namespace {

// Soft round blobs of growing size, one per frame, on transparent black.
Pixmap BlobSheet(int side, int frame, int seed) {
    Pixmap p(side, side);
    p.Clear(0);
    const int columns = side / frame;
    for (int f = 0; f < columns * columns; ++f) {
        const float cx = float((f % columns) * frame) + float(frame) / 2, cy = float((f / columns) * frame) + float(frame) / 2;
        const float r = float(frame) / 2 * (0.3f + 0.7f * float((f + seed) % columns) / float(columns));
        for (int y = 0; y < frame; ++y)
            for (int x = 0; x < frame; ++x) {
                const int px = (f % columns) * frame + x, py = (f / columns) * frame + y;
                const float d = std::hypot(float(px) + 0.5f - cx, float(py) + 0.5f - cy) / r;
                if (d < 1) p.WritePixel(px, py, uint32_t(255 * (1 - d)) << 24 | 0xFFC080u);
            }
    }
    return p;
}

void BM_ImportGreyscaleSheet(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "ve_bench_sheet.png").string();
    if (!BlobSheet(2048, 256, 0).SavePNG(path)) {
        state.SkipWithError("cannot write the sheet");
        return;
    }
    float radius = 0;
    for (auto _ : state) {
        TAnimImagePtr shape = LoadEditorShape(ShapeSource(Pixmap::Load(path)), 256, 256, 64, 1, "GREYSCALE");
        if (!shape) {
            state.SkipWithError("the sheet did not load");
            break;
        }
        radius = shape->Max_Radius;
        benchmark::DoNotOptimize(shape);
    }
    state.counters["radius"] = radius;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportGreyscaleSheet)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_ImageLists300(benchmark::State& state) {
    RegisterResources(EmbeddedResourceTable());
    std::vector<TAnimImagePtr> shapes;
    const Pixmap still = BlobSheet(64, 64, 1), sheet = BlobSheet(256, 64, 2);
    for (int i = 0; i < 300; ++i)
        shapes.push_back(i % 10 == 9 ? LoadEditorShape(ShapeSource(sheet), 64, 64, 16, 0, "FULLCOLOUR")
                                     : LoadEditorShape(ShapeSource(still), 0, 0, 1, 0, "GREYSCALE"));
    ParticleImageList lists;
    for (auto _ : state) lists.initImagelist(shapes);
    state.counters["small_images"] = lists.smallimages;
    ClearResources();
}
BENCHMARK(BM_ImageLists300)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
