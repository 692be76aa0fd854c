// Autofit and seamless tiling: both work on the recorded snapshots only; the
// effect is not run again.
#include <algorithm>
#include <cmath>

#include "document/ports.h"
#include "export/anim_session.h"
#include "export/autofit.h"

namespace {

// Every recorded state of every frame, layer by layer.
template <class Fn>
void ForEachSnapshot(AnimationManager& m, Fn&& fn) {
    // Empty slots are skipped, so the callbacks can take a reference and need no null test.
    for (auto& snap : m.snapshots)
        if (snap) fn(*snap);
}

}  // namespace

// The comparison is strict, so the earliest of several equal frames wins: radii 5, 9, 9 give 1.
// With no manager, no snapshots or no positive radius the result is 0, so callers must still check
// that frame's radius.
int AnimViewerState::GetBiggestFrame() const {
    int best = 0;
    float radius = 0;
    for (int i = 0; i < std::min(currentframes, kSnapshotFrames); ++i) {
        const veSnapShot* s = pm ? pm->Snapshot(i) : nullptr;
        if (s && s->Effect_Radius > radius) {
            radius = s->Effect_Radius;
            best = i;
        }
    }
    return best;
}

// Works in two passes: the largest radius gives a rough sampling zoom, then the pixels drawn at
// that zoom give the exact box to fit. On a failed fit zoom and offset go back to their old
// values, but currentframe stays on the biggest frame.
int AnimViewerState::FitEffectToFrame() {
    currentframe = GetBiggestFrame();
    const veSnapShot* biggest = pm ? pm->Snapshot(currentframe) : nullptr;
    const double d = biggest ? 2.0 * double(biggest->Effect_Radius) : 0.0;
    // This test also rejects NaN. A null pm gives d = 0 and leaves here, which is why pm is used
    // unchecked below.
    if (!(d > 0)) return 0;

    const float zoom = currentzoom;
    const int x = currentx, y = currenty;
    const AutofitSample sample = AutofitSampleArea(currentwidth, currentheight, d);
    // A radius of a fraction of a pixel would draw at a zoom no float holds.
    currentzoom = float(std::min(sample.zoom, 1e6));
    // The sample is drawn without an offset, so the user's old one does not shift the measured
    // box.
    currentx = currenty = 0;
    pm->x = pm->y = 0;
    PixelBox box;
    {
        auto busy = DocumentMessages().ShowBusy(kAutofitBusy);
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

// Takes the union of the drawn pixels over the recorded frames. right and bottom are inputs too:
// the box starts from the values they hold, while left and top start unset.
void AnimViewerState::GetEffectBox(int& left, int& right, int& top, int& bottom, int threshold, double width,
                                   double height) {
    PixelBox box{kBoxUnset, right, kBoxUnset, bottom};
    left = top = kBoxUnset;
    if (!pm) return;
    const int w = int(width), h = int(height);
    for (int i = 0; i < std::min(currentframes, kSnapshotFrames); ++i) {
        MakeExportTarget();
        Renderer2D& r = CurrentRenderer();
        r.SetViewport(0, 0, cw, ch);
        r.SetVirtualResolution(float(cw), float(ch));
        pm->SetScreenSize(w, h);
        pm->SetOrigin(0, 0, currentzoom);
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

void AnimViewerState::MakeSeamless() {
    if (!pm) return;
    AnimationManager& m = *pm;
    // Wrapped positions must not be wrapped twice.
    if (m.wrappedpositions) RestoreParticleCoords();
    const int w = currentwidth, h = currentheight;
    const float z = currentzoom;
    ForEachSnapshot(m, [&](veSnapShot& snap) {
        for (auto& layer : snap.layer)
            for (tParticleState& s : layer) {
                // The original must be saved before the next lines overwrite it;
                // RestoreParticleCoords depends on it.
                s.oldwx = s.wx;
                s.oldwy = s.wy;
                // Afterwards wx is in frame pixels with offset and zoom included: (100 + 10) * 2 =
                // 220 becomes 92 in a width of 128. fmod keeps the sign, so -20 stays -20.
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
        auto busy = DocumentMessages().ShowBusy(kSeamlessBusy);
        ForEachSnapshot(m, [&](veSnapShot& snap) {
            for (size_t li = 0; li < snap.layer.size(); ++li) {
                // copies runs parallel to layer and needs an entry for each one. Clearing it keeps
                // a repeated call from piling up duplicates.
                auto& copies = snap.copies[li];
                copies.clear();
                const auto& layer = snap.layer[li];
                for (size_t si = 0; si < layer.size(); ++si) {
                    const tParticleState& s = layer[si];
                    if (s.wrapped) continue;
                    // The positions are already zoomed, so the radius is scaled by z to match.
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
    // The manager takes the current offset even when nothing was wrapped. MakeSeamless reads m.x
    // and m.y after this call, so wrapping again uses the new offset.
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
