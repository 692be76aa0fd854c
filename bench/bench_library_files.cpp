// Opening and saving a library of 100 effects (three emitters each, one with
// a sub-effect) drawn with 60 shapes, in a temporary working folder: the whole
// open and the whole save (first with every shape encoded, then with the
// shapes copied from the working file), and apart from those the parse of
// "data.xml", the decoding of the shapes and the compiling of the tables.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "document/editor_copies.h"
#include "document/editor_shapes.h"
#include "document/library_files.h"
#include "document/working_file.h"
#include "platform/image_gate.h"
#include "platform/resources.h"
#include "platform/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// A soft blob with some grain, so that its PNG is as large as real shapes'.
Pixmap ShapePixels(int side, int seed) {
    Pixmap p(side, side);
    uint32_t h = uint32_t(seed) * 2654435761u;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            h = h * 1664525u + 1013904223u;
            const double u = (x - side / 2.0) / (side / 2.0), v = (y - side / 2.0) / (side / 2.0);
            const double a = std::max(0.0, 1 - std::hypot(u, v)) * (0.8 + 0.2 * double(h >> 24) / 255.0);
            p.WritePixel(x, y, uint32_t(a * 255) << 24 | 0xFFFFFF);
        }
    return p;
}

tEffectPtr BenchEffect(int n, const std::vector<TAnimImagePtr>& shapes) {
    tEffectPtr e = CreateEditorEffect(nullptr);
    e->setname("Effect " + std::to_string(n));
    for (int k = 1; k < 4; ++k) e->addamount(float(k * 500), float(k));
    for (int i = 0; i < 3; ++i) {
        tEmitterPtr em = CreateEditorEmitter(e.get());
        em->SetName("Emitter " + std::to_string(i));
        em->setimage(shapes[size_t(n * 3 + i) % shapes.size()]);
        for (int k = 1; k < 4; ++k) {
            em->addalpha(float(k) / 4, 1.0f - float(k) / 4);
            em->addscalex(float(k) / 4, float(k));
            em->addr(float(k) / 4, float(k * 60));
        }
        e->AddChild(em.get());
        if (i == 0) {
            tEffectPtr sub = CreateEditorEffect(em.get());
            sub->setname("Sub");
            tEmitterPtr sem = CreateEditorEmitter(sub.get());
            sem->setimage(shapes[0]);
            sub->AddChild(sem.get());
            em->addeffect(sub);
        }
    }
    return e;
}

// The temporary working folder with "lib.eff" saved in it, made once.
struct Workspace {
    fs::path old = fs::current_path(), dir;
    tEffectslibraryPtr built;

    Workspace() {
        std::string templ = (fs::temp_directory_path() / "ve_bench_XXXXXX").string();
        if (!mkdtemp(templ.data())) std::abort();
        dir = templ;
        fs::current_path(dir);
        built = std::make_shared<tEffectslibrary>();
        built->Create();
        for (int i = 0; i < 60; ++i) {
            TAnimImagePtr s = LoadEditorShape(ShapePixels(i % 3 == 0 ? 128 : 64, i), 0, 0, 1, 1, "FULLCOLOUR");
            s->name = s->url = "shape" + std::to_string(i) + ".png";
            s->largeindex = i;
            built->shapelist.push_back(s);
        }
        for (int i = 0; i < 100; ++i) built->effects.emplace_back(BenchEffect(i, built->shapelist));
        if (!SaveEffectsLibrary(*built, "lib.eff", "eff")) std::abort();
    }
    ~Workspace() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
};

Workspace& Work() {
    static Workspace w;
    return w;
}

void BM_LibraryOpen(benchmark::State& state) {
    Work();
    for (auto _ : state) benchmark::DoNotOptimize(OpenEffectsLibrary("lib.eff", nullptr, 1));
}
BENCHMARK(BM_LibraryOpen)->Unit(benchmark::kMillisecond);

void BM_LibrarySaveEncoding(benchmark::State& state) {
    Work();
    fs::remove(kWorkingFile);  // nothing to copy from: every shape is encoded
    for (auto _ : state) benchmark::DoNotOptimize(SaveEffectsLibrary(*Work().built, "out.eff", "eff"));
}
BENCHMARK(BM_LibrarySaveEncoding)->Unit(benchmark::kMillisecond);

void BM_LibrarySaveCopying(benchmark::State& state) {
    Work();
    tEffectslibraryPtr open = OpenEffectsLibrary("lib.eff", nullptr, 1);  // shapes stored in the working file
    for (auto _ : state) benchmark::DoNotOptimize(SaveEffectsLibrary(*open, "out.eff", "eff"));
}
BENCHMARK(BM_LibrarySaveCopying)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> DataXml() {
    std::vector<uint8_t> xml;
    ZipReader::OpenFile("lib.eff")->Read("data.xml", xml, kMaxDataXmlBytes);
    return xml;
}

void BM_LibraryParseXml(benchmark::State& state) {
    Work();
    const std::vector<uint8_t> xml = DataXml();
    for (auto _ : state) {
        XmlDocument doc;
        benchmark::DoNotOptimize(XmlDocument::Parse(xml.data(), xml.size(), {kMaxDataXmlElements, 64}, doc));
    }
    state.counters["bytes"] = double(xml.size());
}
BENCHMARK(BM_LibraryParseXml)->Unit(benchmark::kMillisecond);

// "data.xml" into effects and emitters, with the shapes already decoded.
void BM_LibraryBuildEffects(benchmark::State& state) {
    Work();
    const std::vector<uint8_t> xml = DataXml();
    const std::string png = [] {
        const std::vector<uint8_t> b = ShapePixels(4, 0).EncodePNG();
        return std::string(b.begin(), b.end());
    }();
    auto tiny = [&](const std::string&, std::vector<uint8_t>& bytes) {
        bytes.assign(png.begin(), png.end());
        return true;
    };
    for (auto _ : state) {
        std::string message;
        benchmark::DoNotOptimize(ReadLibraryXml(xml, tiny, nullptr, message));
    }
}
BENCHMARK(BM_LibraryBuildEffects)->Unit(benchmark::kMillisecond);

void BM_LibraryDecodeShapes(benchmark::State& state) {
    Work();
    auto zip = ZipReader::OpenFile("lib.eff");
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            std::vector<uint8_t> png;
            zip->Read("shape" + std::to_string(i) + ".png", png, kMaxImageFileBytes);
            benchmark::DoNotOptimize(
                LoadEditorShape(ShapeSource::Stream(std::move(png), true), 0, 0, 1, 0, "FULLCOLOUR"));
        }
    }
}
BENCHMARK(BM_LibraryDecodeShapes)->Unit(benchmark::kMillisecond);

void BM_LibraryCompile(benchmark::State& state) {
    Work();
    tEffectslibraryPtr open = OpenEffectsLibrary("lib.eff", nullptr, 0);
    for (auto _ : state) CompileLibrary(*open);
}
BENCHMARK(BM_LibraryCompile)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A 2 KB file whose 100 emitters each ask for particles living 1e9 ms: about
// 18 GB of tables if every one were compiled. Peak memory in MB beside the time.
void BM_LibraryOpenLongLives(benchmark::State& state) {
    Work();
    const std::string path = std::string(VE_TEST_DATA_DIR) + "/library/hostile/lives_1e9.eff";
    for (auto _ : state) benchmark::DoNotOptimize(OpenEffectsLibrary(path, nullptr, 0));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_LibraryOpenLongLives)->Unit(benchmark::kMillisecond);

}  // namespace
