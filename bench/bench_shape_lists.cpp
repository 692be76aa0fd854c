// 300 shapes (one in ten animated) into the editor's wx image lists, as a
// library opened with that many shapes builds them: both thumbnails of each
// made and turned into bitmaps, then the fixed tree images. Runs in
// ve_bench_preview, which starts wx under a display.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/shape_list.h"
#include "document/editor_shapes.h"
#include "platform/resources.h"
#include "resources/resource_table.h"

namespace {

Pixmap Blob(int w, int h) {
    Pixmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(float(x % 64) - 31.5f, float(y % 64) - 31.5f) / 32.0f;
            p.WritePixel(x, y, d >= 1 ? 0u : uint32_t(255 * (1 - d)) << 24 | 0x80C0FFu);
        }
    return p;
}

void BM_WxImageLists300(benchmark::State& state) {
    RegisterResources(EmbeddedResourceTable());
    std::vector<TAnimImagePtr> shapes;
    const Pixmap still = Blob(64, 64), sheet = Blob(256, 64);
    for (int i = 0; i < 300; ++i)
        shapes.push_back(i % 10 == 9 ? LoadEditorShape(ShapeSource(sheet), 64, 64, 4, 0, "FULLCOLOUR")
                                     : LoadEditorShape(ShapeSource(still), 0, 0, 1, 0, "GREYSCALE"));
    ParticleImageListPtr lists = MakeWxImageLists(shapes);
    for (auto _ : state) lists->initImagelist(shapes);
    state.counters["small_images"] = lists->smallimages;
    lists.reset();
    ClearResources();
}
BENCHMARK(BM_WxImageLists300)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
