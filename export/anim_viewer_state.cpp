/*
 * Lays out, draws, fits, wraps and exports the frames held as snapshots in pm. The frame size,
 * currentx, currenty and currentzoom are shared between these jobs, so a routine that borrows them
 * has to put them back. Autofit goes from GetBiggestFrame to a sample size, draws the frames off
 * screen in GetEffectBox and turns the resulting box into a new zoom and position. MakeSeamless
 * rewrites the recorded positions in place and RestoreParticleCoords takes them back from saved
 * values. recordanimation passes a job and a ViewerFrames to ExportRun, then returns the canvas to
 * viewing.
 */
#include "export/anim_viewer_state.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/ports.h"
#include "export/anim_session.h"
#include "export/autofit.h"

namespace {

// Every recorded state of every frame, layer by layer.
template <class Fn>
void ForEachSnapshot(AnimationManager& m, Fn&& fn) {
    for (auto& snap : m.snapshots)
        if (snap) fn(*snap);
}

// The viewer's recorded frames as an export draws them, on its canvas. An
// anti-aliased export of seamless frames records them again through the
// dialog's pre-render, at the size and zoom they are drawn at.
class ViewerFrames : public ExportFrameSource {
public:
    explicit ViewerFrames(AnimViewerState& viewer) : v_(viewer) {}

    ExportSurface MakeTarget() override {
        // cw and ch are read after this call because an override may set them, as AnimationViewer
        // does with its pixel size.
        v_.MakeExportTarget();
        return {v_.cw, v_.ch};
    }
    bool DrawTile(const ExportJob& job, int frame, int left, int top, bool transparent) override {
        // A pre-render replaces the manager: it is looked up for every tile.
        if (!v_.pm) return false;
        DrawRecordedTile(*v_.pm, job, frame, left, top, transparent);
        return true;
    }
    void RecordAgain(int scale) override {
        if (!v_.dialog) return;
        v_.dialog->UpdateEffectPreview(scale);
        recordedagain = true;
    }
    std::unique_ptr<ProgressBox> ShowProgress(int maximum) override { return v_.ShowExportProgress(maximum); }

    bool recordedagain = false;  // the recording is at the export's scale, not the viewer's

private:
    AnimViewerState& v_;
};

}  // namespace

AnimViewerState::~AnimViewerState() {
    if (pm) pm->clearsnapshots();
}

void AnimViewerState::MakeManager() {
    pm = std::make_unique<AnimationManager>();
    pm->Create(kRecordingParticles, 1);
    pm->SetUpdateMode(UpdateMode::Interpolated);
}

// --- drawing ----------------------------------------------------------------------------------

void AnimViewerState::SetCanvasSize() {
    // The conversion to int drops the fraction. With a width of 128, a zoom of 1.5 and a canvas
    // 150 wide, fw is 192, canvaswidth becomes 150 and canvasxrange 42.
    const int fw = int(float(currentwidth) * canvaszoom);
    const int fh = int(float(currentheight) * canvaszoom);
    canvaswidth = fw;
    canvasheight = fh;
    if (fw > cw) {
        canvaswidth = cw;
        canvasxrange = fw - cw;
    }
    if (fh > ch) {
        canvasheight = ch;
        canvasyrange = fh - ch;
    }
    // A bar stays disabled with zero values when the frame fits. Otherwise it starts in the
    // middle: for 192 zoomed and 150 shown the position is 21, the thumb and page 150 and the
    // range 192.
    auto bar = [](int zoomed, int shown) {
        AnimScrollBar b;
        if (shown < zoomed) b = {true, (zoomed - shown) / 2, shown, zoomed, shown};
        return b;
    };
    hscroll = bar(fw, canvaswidth);
    vscroll = bar(fh, canvasheight);
}

void AnimViewerState::drawedges(int red, int green, int blue) {
    Renderer2D& r = CurrentRenderer();
    r.SetViewport(0, 0, cw, ch);
    r.SetVirtualResolution(float(cw), float(ch));
    r.Cls();
    r.SetBlend(BlendMode::Solid);
    r.SetRotation(0);
    r.SetScale(1, 1);
    r.SetColor(red, green, blue);
    r.DrawRect(0, 0, float(cw), float(ch));
}

void AnimViewerState::render() {
    if (rendering) return;
    Renderer2D& r = CurrentRenderer();
    r.SetClsColor(clsred, clsgreen, clsblue);
    drawedges(196, 196, 196);
    // The frame area is centred with integer halves: cw 400 and canvaswidth 192 put its left edge
    // at 200 - 96 = 104. The viewport is narrowed before Cls so that the grey edges survive.
    r.SetViewport(cw / 2 - canvaswidth / 2, ch / 2 - canvasheight / 2, canvaswidth, canvasheight);
    r.Cls();
    if (pm) pm->Origin_Z = currentzoom;
    if (EffectPreview) {
        EffectPreview->SetX(float(currentx));
        EffectPreview->SetY(float(currenty));
    }
    if (usechecker && checker) {
        r.SetBlend(BlendMode::Solid);
        r.SetColor(255, 255, 255);
        r.TileImage(*checker, 0, 0, 0);
    }
    if (pm) pm->drawsnapshot(currentframe, 0, canvaszoom);
    r.Flip(1);
}

void AnimViewerState::rendersnapshot(int frame, int, int transparent, int) {
    if (pm && EffectPreview) {
        EffectPreview->SetX(float(currentx));
        EffectPreview->SetY(float(currenty));
    }
    DrawSnapshotForReadBack(pm.get(), frame, currentzoom, Background(), transparent != 0);
}

// --- background and options -------------------------------------------------------------------

void AnimViewerState::UpdateEffectBGColour() {
    if (!EffectPreview) return;
    EffectPreview->clsred = clsred;
    EffectPreview->clsgreen = clsgreen;
    EffectPreview->clsblue = clsblue;
}

void AnimViewerState::SetBackground(int r, int g, int b) {
    clsred = r;
    clsgreen = g;
    clsblue = b;
    usechecker = 0;
    UpdateEffectBGColour();
    RequestRefresh();
}

void AnimViewerState::onCheckered() {
    // The stored colour is kept, and exports still get it, since Background() knows nothing of the
    // checker.
    usechecker = 1;
    RequestRefresh();
}

void AnimViewerState::LoadOptions(const tEffect& e) {
    exportoptions = StoredExportOptions(e);
    clsred = e.clsred;
    clsgreen = e.clsgreen;
    clsblue = e.clsblue;
}

// --- autofit and seamless tiling: both work on the recorded snapshots only ------------------

int AnimViewerState::GetBiggestFrame() const {
    int best = 0;
    float radius = 0;
    for (int i = 0; i < std::min(currentframes, kSnapshotFrames); ++i) {
        const veSnapShot* s = pm ? pm->Snapshot(i) : nullptr;
        // The strict comparison decides ties: radii 10, 40, 40 give frame 1. If no radius is above
        // 0 the result is 0, a frame that need not have a snapshot.
        if (s && s->Effect_Radius > radius) {
            radius = s->Effect_Radius;
            best = i;
        }
    }
    return best;
}

int AnimViewerState::FitEffectToFrame() {
    currentframe = GetBiggestFrame();
    const veSnapShot* biggest = pm ? pm->Snapshot(currentframe) : nullptr;
    const double d = biggest ? 2.0 * double(biggest->Effect_Radius) : 0.0;
    // Written as a negation so that a NaN diameter is refused too. Past this point pm cannot be
    // null, since a positive d came from one of its snapshots.
    if (!(d > 0)) return 0;

    const float zoom = currentzoom;
    const int x = currentx, y = currenty;
    const AutofitSample sample = AutofitSampleArea(currentwidth, currentheight, d);
    // A radius of a fraction of a pixel would draw at a zoom no float holds.
    currentzoom = float(std::min(sample.zoom, 1e6));
    // With the offset at zero the box is measured around the centre of the sample area, which is
    // where FitBoxToFrame expects the effect's origin.
    currentx = currenty = 0;
    pm->x = pm->y = 0;
    PixelBox box;
    {
        auto busy = GetPrompts().ShowBusy(kAutofitBusy);
        GetEffectBox(box.left, box.right, box.top, box.bottom, 0, sample.sw, sample.sh);
    }
    const bool centred = dialog && dialog->settings.AutofitCentered();
    const AutofitResult fit = FitBoxToFrame(currentwidth, currentheight, sample, box, centred);
    if (!fit.ok) {
        currentzoom = zoom;
        currentx = x;
        currenty = y;
    } else {
        currentzoom = fit.zoom;
        currentx = fit.x;
        currenty = fit.y;
    }
    pm->x = float(currentx);
    pm->y = float(currenty);
    RequestRefresh();
    return fit.ok ? 1 : 0;
}

void AnimViewerState::GetEffectBox(int& left, int& right, int& top, int& bottom, int threshold, double width,
                                   double height) {
    // right and bottom continue from the caller's values while left and top start afresh, so the
    // caller has to set the first two, as FitEffectToFrame does with 0.
    PixelBox box{kBoxUnset, right, kBoxUnset, bottom};
    left = top = kBoxUnset;
    if (!pm) return;
    // A fractional side is cut: a 300 x 100 frame samples 256 x 85.33, drawn as 256 x 85.
    const int w = int(width), h = int(height);
    for (int i = 0; i < std::min(currentframes, kSnapshotFrames); ++i) {
        // The target comes first because it may change cw and ch, which the viewport and the size
        // read back depend on.
        MakeExportTarget();
        Renderer2D& r = CurrentRenderer();
        r.SetViewport(0, 0, cw, ch);
        r.SetVirtualResolution(float(cw), float(ch));
        pm->SetScreenSize(w, h);
        pm->SetOrigin(0, 0, currentzoom);
        // Clearing with alpha 0 is what lets the alpha test tell effect pixels from background.
        rendersnapshot(i, 0, 1, 0);
        // Pixels beyond the canvas are undefined: a smaller canvas shows less.
        const int gw = std::min(w, cw), gh = std::min(h, ch);
        if (gw < 1 || gh < 1) continue;
        WidenPixelBox(r.GrabPixmap(0, 0, gw, gh), threshold, box);
    }
    left = box.left;
    right = box.right;
    top = box.top;
    bottom = box.bottom;
}

void AnimViewerState::MakeSeamless(int scale) {
    if (!pm) return;
    AnimationManager& m = *pm;
    // Wrapped positions must not be wrapped twice.
    if (m.wrappedpositions) RestoreParticleCoords();
    // Neither side may be zero, since fmod by zero gives NaN.
    const int w = currentwidth * scale, h = currentheight * scale;
    const float z = currentzoom * float(scale);
    ForEachSnapshot(m, [&](veSnapShot& snap) {
        for (auto& layer : snap.layer)
            for (tParticleState& s : layer) {
                // The unwrapped values are saved first for RestoreParticleCoords. fmod keeps the
                // sign, so results lie strictly between -w and w: with w 128, z 2 and m.x 0, a wx
                // of 70 becomes 140 and then 12, while -70 becomes -12.
                s.oldwx = s.wx;
                s.oldwy = s.wy;
                s.wx = std::fmod((s.wx + m.x) * z, float(w));
                s.wy = std::fmod((s.wy + m.y) * z, float(h));
            }
    });
    m.lastx = m.x;
    m.lasty = m.y;
    m.lastz = m.Origin_Z;
    m.wrap = {w, h, z};
    m.wrappedpositions = true;
    {
        auto busy = GetPrompts().ShowBusy(kSeamlessBusy);
        ForEachSnapshot(m, [&](veSnapShot& snap) {
            for (size_t li = 0; li < snap.layer.size(); ++li) {
                // copies runs parallel to layer by index. It is cleared first, or a second wrap
                // would add to the old copies.
                auto& copies = snap.copies[li];
                copies.clear();
                const auto& layer = snap.layer[li];
                for (size_t si = 0; si < layer.size(); ++si) {
                    const tParticleState& s = layer[si];
                    if (s.wrapped) continue;
                    // The radius is multiplied by z to match positions that are already in frame
                    // pixels, and si ties a copy to its particle in the layer.
                    MakeWrapCopies(s.wx, s.wy, s.image_radius * z, std::uint32_t(si), w, h, copies);
                }
            }
        });
    }
    m.NormalRender = 0;
}

void AnimViewerState::RestoreParticleCoords() {
    if (!pm) return;
    AnimationManager& m = *pm;
    m.x = float(currentx);
    m.y = float(currenty);
    // Positions never wrapped have no earlier ones to go back to.
    if (m.wrappedpositions)
        ForEachSnapshot(m, [](veSnapShot& snap) {
            for (auto& layer : snap.layer)
                for (tParticleState& s : layer) {
                    s.wx = s.oldwx;
                    s.wy = s.oldwy;
                }
        });
    m.wrappedpositions = false;
    // Plain drawing adds the whole offset again.
    m.lastx = m.lasty = 0;
    m.NormalRender = 1;
}

// --- the export -----------------------------------------------------------------------------------

bool AnimViewerState::ShowExportOptions(ExportOptionsForm&, int) { return true; }

ExportSaveAnswer AnimViewerState::AskExportFile(const ExportSaveRequest& request) {
    return AskExportSaveFile(request);
}

std::unique_ptr<ProgressBox> AnimViewerState::ShowExportProgress(int) { return nullptr; }

std::optional<ExportJob> AnimViewerState::MakeExportJob(const ExportOptionValues& options, bool record) {
    ExportJob job;
    job.width = currentwidth;
    job.height = currentheight;
    job.scale = options.aa ? 2 : 1;
    job.zoom = currentzoom;
    job.frames = currentframes;
    job.framems = RecordedFrameMs();
    job.options = options;
    job.seamless = dialog && dialog->form.seamless;
    job.record = record;
    job.background = Background();
    if (!record) return job;

    std::string folder;
    if (dialog && dialog->settings.animationsfolder) folder = *dialog->settings.animationsfolder;
    const SaveMode mode = SaveModeOf(options.getSaveOption());
    const ExportSaveAnswer answer = AskExportFile({kSaveAnimationTitle, folder, SaveFilter(mode)});
    if (!answer.ok || answer.path.empty()) return std::nullopt;
    job.path = answer.path;
    job.filter = answer.filterIndex;
    return job;
}

RendererImagePtr AnimViewerState::recordanimation(int record, int nodialog) {
    StopPlayback();
    ExportOptionsForm options(exportoptions);
    // Bound runs before the dialog so that it opens with bounded values, and again after it
    // because new values may have been entered.
    options.Bound();
    if (!nodialog) {
        if (!ShowExportOptions(options, record)) {
            SetCanvasSize();
            if (pm) pm->Origin_X = pm->Origin_Y = 0;
            RequestRefresh();
            return nullptr;
        }
        options.Bound();
        exportoptions = options;
    }
    rendering = 1;

    ViewerFrames frames(*this);
    RendererImagePtr result;
    // Without a job, as after a cancelled save, the run is skipped but the restoring steps below
    // still happen.
    if (const std::optional<ExportJob> job = MakeExportJob(options, record != 0)) {
        ExportRun run(*job, frames);
        // Catching the failed allocation here lets the code go on to clear rendering; otherwise
        // render() would keep returning without drawing.
        try {
            result = run.Run();
        } catch (const std::bad_alloc&) {
            result = nullptr;
            GetPrompts().Message("There is not enough memory to export the animation", "Error");
        }
        if (run.SavedFolder() && dialog && dialog->settings.animationsfolder)
            *dialog->settings.animationsfolder = *run.SavedFolder();
    }

    rendering = 0;
    RequestRefresh();
    // The recording goes back to the viewer's own frame size and zoom.
    if (frames.recordedagain && dialog) dialog->UpdateEffectPreview();
    // The canvas is made the target again before SetCanvasSize, which lays out from the cw and ch
    // an override sets here.
    MakeExportTarget();
    SetCanvasSize();
    if (pm) pm->Origin_X = pm->Origin_Y = 0;
    RequestRefresh();
    return record ? nullptr : result;
}
