// The editor's preview pass at a steady load, under a display (xvfb-run -a):
// the steady effect with 10,000 particles of 8 x 8 pixels, played by the
// preview canvas's own particle manager. One iteration is one render pass of
// the canvas: one fixed-rate update, the particles drawn and the buffers
// swapped. Reports frames per second (wall time: the software rasteriser runs
// threads of its own) and what each frame sent to OpenGL.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/effect_preview.h"
#include "app/wx_library_tree.h"
#include "document/library_tree.h"
#include "engine/particle_manager.h"
#include "export/anim_dialog.h"
#include "export/export_layout.h"
#include "platform/gl_renderer.h"
#include "large_library.h"
#include "steady_effect.h"
#include "support/anim_fixture.h"
#include "support/fake_clock.h"
#include "support/scripted_prompts.h"

namespace {

constexpr int kAlive = 10000;
constexpr int kCanvasW = 640, kCanvasH = 480;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void LogAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "wx assert %s:%d: %s %s\n", (const char*)file.utf8_str(), line,
                 (const char*)cond.utf8_str(), (const char*)msg.utf8_str());
}

// A soft round dot of 8 x 8 pixels in one colour.
TAnimImagePtr Dot(uint32_t rgb) {
    Pixmap p(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const float d = std::hypot(float(x) - 3.5f, float(y) - 3.5f) / 4.0f;
            const int a = d >= 1 ? 0 : int(255 * (1 - d));
            p.WritePixel(x, y, uint32_t(a) << 24 | rgb);
        }
    return LoadShapeFromStream(ShapeSource(p), 8, 8, 1, 1, "");
}

// A shown frame holding a preview canvas that runs on a fake clock, so that
// every pass runs exactly one update.
struct PreviewRig {
    FakeClock clock{1000};
    wxFrame* frame = nullptr;
    EffectPreview* preview = nullptr;
    double virtual_ms = 0;

    PreviewRig() {
        frame = new wxFrame(nullptr, wxID_ANY, "preview bench");
        preview = new EffectPreview(frame, wxID_ANY, wxDefaultPosition, wxSize(kCanvasW, kCanvasH), clock);
        frame->SetClientSize(kCanvasW, kCanvasH);
        frame->Show();
        for (int i = 0; i < 5000 && !(preview->IsShownOnScreen() && preview->cw >= kCanvasW); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        // Passes are run by the benchmark, not by the canvas's own timers.
        preview->timer.Stop();
        preview->statustimer.Stop();
        bench::SteadyLook look{
            {Dot(0xFFC040), Dot(0x40A0FF), Dot(0xFFFFFF)}, 8, {BlendMode::Alpha, BlendMode::Alpha, BlendMode::Light}};
        preview->effect = bench::StartSteadyEffect(*preview->pm, kAlive, look);
        preview->Stage.Create(30);
        virtual_ms = double(clock.Millisecs());
    }
    ~PreviewRig() {
        preview->pm->ClearAll();
        preview->effect.reset();
        frame->Destroy();
        for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
    }

    bool Ready() const { return preview->cw >= kCanvasW && preview->ch >= kCanvasH && preview->IsShownOnScreen(); }

    // One pass, one period of the fixed rate later.
    void Pass() {
        virtual_ms += preview->Stage.GetUpdateTime();
        clock.Set(int64_t(std::ceil(virtual_ms)));
        preview->render();
        glFinish();
    }
};

void BM_PreviewPass(benchmark::State& state) {
    PreviewRig rig;
    if (!rig.Ready()) {
        state.SkipWithError("the preview canvas was not shown");
        return;
    }
    for (int i = 0; i < 10; ++i) rig.Pass();
    GLRenderer& r = GLMax2D();
    r.ResetDrawStats();
    const float clock_before = rig.preview->pm->CURRENT_TIME;
    for (auto _ : state) rig.Pass();
    const double frames = double(state.iterations());
    const GLDrawStats& s = r.DrawStats();
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["alive"] = rig.preview->pm->GetParticlesInUse();
    state.counters["quads_per_frame"] = double(s.quads) / frames;
    state.counters["draw_calls_per_frame"] = double(s.draw_calls) / frames;
    state.counters["runs_per_frame"] = double(s.runs) / frames;
    state.counters["updates_per_frame"] =
        double(rig.preview->pm->CURRENT_TIME - clock_before) / double(EngineUpdateTime()) / frames;
}
BENCHMARK(BM_PreviewPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The library tree of 500 effects with 5 emitters each built in the tree
// control of a shown frame, then laid out and painted once.
void BM_BuildLibraryTreeWx(benchmark::State& state) {
    const tEffectslibraryPtr lib = bench::LargeLibrary(500, 5);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tree bench", wxDefaultPosition, wxSize(320, 640));
    auto* ctrl = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT);
    ctrl->AddRoot("Effects");
    WxLibraryTree tree;
    tree.ctrl = ctrl;
    frame->Show();
    for (auto _ : state) {
        ctrl->DeleteChildren(ctrl->GetRootItem());
        BuildLibraryTree(lib.get(), tree.GetRootItem(), tree);
        ctrl->Refresh();
        wxTheApp->Yield(true);
    }
    state.counters["items"] = double(ctrl->GetCount());
    frame->Destroy();
    for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
}
BENCHMARK(BM_BuildLibraryTreeWx)->Unit(benchmark::kMillisecond)->UseRealTime();

// The animation export of 64 frames of 256 x 256 (a busy effect) from the
// animation dialog's canvas. BM_ExportRenderGrab draws and reads back every
// frame (one tile each); BM_ExportSheet64Frames is the whole export to a PNG
// sheet of 2048 x 2048: the first frame three times, the pixel passes and
// the encoding and write included.
struct ExportRig {
    AnimDialog* dialog = nullptr;
    tEffectPtr fx;
    std::string path;
    ScriptedPrompts prompts;  // the busy boxes, the progress and the save dialog

    ExportRig() {
        fx = animfix::BusyEffect(400, 1000);
        fx->setframes(64);
        fx->setanimwidth(256);
        fx->setanimheight(256);
        fx->setseed(7);
        fx->setzoom(0.8f);
        dialog = new AnimDialog(nullptr, "export bench", {}, nullptr);
        dialog->Show();
        for (int i = 0; i < 5000 && !(dialog->canvas->IsShownOnScreen() && dialog->canvas->GetClientSize().x >= 256);
             ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        GLMax2D().SetGraphics(dialog->canvas);
        SetCurrentRenderer(&GLMax2D());
        dialog->Open(fx);
        path = (std::filesystem::temp_directory_path() / "ve_bench_export").string();
        SetPrompts(&prompts);
    }
    ~ExportRig() {
        ResetPrompts();
        dialog->session->onClose();
        dialog->Destroy();
        for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
        SetCurrentRenderer(nullptr);
        std::error_code ec;
        std::filesystem::remove(path + ".png", ec);
    }
    bool Ready() const { return dialog->canvas->IsShownOnScreen() && dialog->canvas->GetClientSize().x >= 256; }
};

void BM_ExportRenderGrab64Frames(benchmark::State& state) {
    ExportRig rig;
    if (!rig.Ready()) {
        state.SkipWithError("the animation canvas was not shown");
        return;
    }
    AnimationViewer& v = *rig.dialog->canvas;
    for (auto _ : state) {
        for (int f = 0; f < 64; ++f) {
            v.MakeExportTarget();
            GLMax2D().SetViewport(0, 0, v.cw, v.ch);
            GLMax2D().SetVirtualResolution(float(v.cw), float(v.ch));
            v.pm->SetScreenSize(256, 256);
            v.pm->SetOrigin(0, 0, v.currentzoom);
            v.rendersnapshot(f, 0, 1, 0);
            benchmark::DoNotOptimize(GLMax2D().GrabPixmap(0, 0, 256, 256).PixelPtr());
        }
    }
}
BENCHMARK(BM_ExportRenderGrab64Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportSheet64Frames(benchmark::State& state) {
    ExportRig rig;
    if (!rig.Ready()) {
        state.SkipWithError("the animation canvas was not shown");
        return;
    }
    for (auto _ : state) {
        rig.prompts.files.push_back({true, rig.path, kFilterPNG});  // the save dialog's answer
        rig.dialog->canvas->recordanimation(1, 1);
    }
    std::error_code ec;
    state.counters["png_MB"] = double(std::filesystem::file_size(rig.path + ".png", ec)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportSheet64Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    wxSetAssertHandler(LogAssert);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "This benchmark needs a display: run it under xvfb-run -a.\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "wx could not start.\n");
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return 0;
}
