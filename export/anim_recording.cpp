/*
 * Records the particles of each animation frame as plain states and draws those states later
 * without running the effect. makesnapshot captures the manager's particles, then SnapEffects puts
 * those of the effects before them, layer by layer. drawsnapshot walks a recorded frame in that
 * order, together with the wrap copies that seamless tiling adds by state index. Recording a frame
 * again adds to it, so clearsnapshots must come before a fresh recording.
 */
#include "export/anim_recording.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/particle.h"
#include "engine/vemath.h"
#include "platform/render_ext.h"
#include "platform/renderer.h"

namespace {

std::shared_ptr<const veEmitter> HoldEmitter(const veEmitter* e) {
    if (!e) return nullptr;
    // Emitters are owned by shared pointers; one made otherwise cannot be held.
    std::shared_ptr<const veEntity> held = e->weak_from_this().lock();
    // Shares ownership of the entity while pointing at the emitter, so a state keeps its emitter
    // alive after the particle is gone.
    return held ? std::shared_ptr<const veEmitter>(held, e) : nullptr;
}

// Appends copies of the states, which lose what seamless tiling gave them.
void AppendCopies(std::vector<tParticleState>& to, const std::vector<tParticleState>& from) {
    to.reserve(to.size() + from.size());
    for (const tParticleState& s : from) to.push_back(AnimationManager::CopyParticleState(s));
}

}  // namespace

veParticleManager* AnimationManager::Create(int particles, int layers) {
    tParticleManager::Create(particles, layers);
    return this;
}

std::unique_ptr<veSnapShot> AnimationManager::CreateSnapShot() { return std::make_unique<veSnapShot>(); }

tParticleState AnimationManager::CaptureParticleState(const veParticle& p) {
    tParticleState s;
    s.wx = p.wx;
    s.wy = p.wy;
    s.z = p.z;
    s.emitter = HoldEmitter(p.emitter);
    s.avatar = p.avatar;
    s.angle = p.angle;
    s.relativeangle = p.relativeangle;
    s.scalex = p.scalex;
    s.scaley = p.scaley;
    s.Red = p.red;
    s.Green = p.green;
    s.Blue = p.blue;
    s.blendmode = p.blendmode;
    s.Alpha = p.alpha;
    s.handlex = float(p.handlex);
    s.handley = float(p.handley);
    s.currentframe = p.currentframe;
    s.image_radius = p.Image_Radius;
    return s;
}

// Clears the tiling marks, because a copied state gets a new index and the wrap copies made for
// the old one no longer apply.
tParticleState AnimationManager::CopyParticleState(const tParticleState& state) {
    tParticleState s = state;
    s.oldwx = s.oldwy = 0;
    s.wrapped = 0;
    return s;
}

// Null both for a frame outside 0 to kSnapshotFrames - 1 and for one that was never recorded, so
// callers have to test the result.
veSnapShot* AnimationManager::Snapshot(int frame) const {
    if (frame < 0 || frame >= kSnapshotFrames) return nullptr;
    return snapshots[size_t(frame)].get();
}

void AnimationManager::makesnapshot(int frame) {
    if (frame < 0 || frame >= kSnapshotFrames) return;
    auto& slot = snapshots[size_t(frame)];
    if (!slot) slot = CreateSnapShot();
    veSnapShot& snap = *slot;
    // Copies index the states as they were: a new recording drops them.
    for (auto& copies : snap.copies) copies.clear();
    std::vector<tParticleState> earlier;
    for (int i = 0; i < kZLayers; ++i) {
        auto& layer = snap.layer[size_t(i)];
        // Takes the earlier states out so that the new ones come first. The earlier ones are
        // appended after them and so are drawn on top.
        earlier.swap(layer);
        layer.clear();
        if (!InUse.empty())
            for (veParticle* p : InUse[0][size_t(i)]) layer.push_back(CaptureParticleState(*p));
        AppendCopies(layer, earlier);
        earlier.clear();
    }
    SnapEffects(frame);
}

void AnimationManager::SnapEffects(int frame) {
    veSnapShot* snap = Snapshot(frame);
    if (!snap) return;
    std::array<std::vector<tParticleState>, kZLayers> aside;
    // The same reordering for effects: a layer ends up with effect particles, then the manager's
    // own, then those of earlier recordings.
    for (int i = 0; i < kZLayers; ++i) aside[size_t(i)].swap(snap->layer[size_t(i)]);
    if (!effects.empty())
        for (const auto& e : effects[0]) SnapEffect(e.get(), frame);
    for (int i = 0; i < kZLayers; ++i) AppendCopies(snap->layer[size_t(i)], aside[size_t(i)]);
}

// Calls itself for sub-effects, whose states land between their carrier and the carrier's next
// sibling when they use the same layer. That order is also the drawing order.
void AnimationManager::SnapEffect(veEffect* effect, int frame) {
    veSnapShot* snap = Snapshot(frame);
    if (!snap || !effect) return;
    for (int i = 0; i < kZLayers; ++i) {
        for (veParticle* p : effect->inuse[size_t(i)]) {
            snap->layer[size_t(i)].push_back(CaptureParticleState(*p));
            // The sub-effects a particle carries follow it at once.
            for (veEntity* c : p->children)
                if (auto* sub = dynamic_cast<veEffect*>(c)) SnapEffect(sub, frame);
        }
    }
}

// Keeps the snapshot objects for reuse but swaps their vectors with empty ones, which gives back
// the memory that clear would hold on to.
void AnimationManager::clearsnapshots() {
    for (auto& snap : snapshots) {
        if (!snap) continue;
        snap->Effect_Radius = 0;
        // Releases the emitters and shapes the states held.
        for (auto& layer : snap->layer) std::vector<tParticleState>().swap(layer);
        for (auto& copies : snap->copies) std::vector<tWrapCopy>().swap(copies);
    }
}

// Wraps a frame number into 0 to n - 1. With n = 8, frame 10 gives 2 and -3 gives 5; a shape
// without frames gives 0.
int SnapshotFrameIndex(float f, int n) {
    if (n < 1) return 0;
    const float fn = float(n);
    if (f >= 0) {
        f = std::fmod(f, fn);
    } else {
        f = std::fmod(f, fn) + fn;
        // An exact negative multiple lands on n itself: -8 with n = 8 becomes 0 + 8, which must be
        // frame 0.
        if (f == fn) f = 0;
    }
    // NaN and frames beyond the int range stay inside the shape.
    return std::clamp(SaturateToInt(f), 0, n - 1);
}

void AnimationManager::drawsnapshot(int frame, int, float scale) {
    if (frame < 0) frame = 0;
    const float zs = Origin_Z * scale;
    // Sizes follow the zoom in both modes, but positions do so only with NormalRender at 1.
    const float s = NormalRender == 1 ? zs : scale;
    ResetBlendStateEXT();
    Renderer2D& r = CurrentRenderer();
    const veSnapShot* snap = Snapshot(frame);
    const bool drawcopies = NormalRender != 1;
    for (size_t li = 0; snap && li < snap->layer.size(); ++li) {
        const auto& layer = snap->layer[li];
        const auto& copies = snap->copies[li];
        // A single pass over the copies works only while they are sorted by state index.
        size_t next = 0;  // the first copy not drawn yet
        for (size_t si = 0; si < layer.size(); ++si) {
            const tParticleState& st = layer[si];
            TAnimImage* shape = st.avatar.get();
            const bool skip = !shape || !shape->Image || shape->frames < 1 || (NormalRender == 1 && st.wrapped) ||
                              // Light blending of black adds nothing.
                              (st.Red == 0 && st.Green == 0 && st.Blue == 0 && st.blendmode == BlendMode::Light);
            while (next < copies.size() && copies[next].state < si) ++next;
            size_t end = next;
            while (end < copies.size() && copies[end].state == si) ++end;
            if (skip) {
                // A skipped state must still pass over its copies, or the next state would start
                // at the wrong ones.
                next = end;
                continue;
            }
            const veEmitter* e = st.emitter.get();
            if (e && e->handlecenter) {
                if (shape->frames == 1) shape->Image->MidHandle();
                else shape->Image->SetHandle(float(shape->width / 2), float(shape->height / 2));
            } else {
                shape->Image->SetHandle(st.handlex, st.handley);
            }
            SetBlendEXT(st.blendmode);
            r.SetRotation(e && e->anglerelative ? st.angle + st.relativeangle : st.angle);
            r.SetScale(st.scalex * zs * st.z, st.scaley * zs * st.z);
            SetColorEXT(st.Red, st.Green, st.Blue);
            SetAlphaEXT(st.Alpha);
            const float px = s * (st.wx + (x - lastx) - Origin_X) + center_x;
            const float py = s * (st.wy + (y - lasty) - Origin_Y) + center_y;
            const int f = SnapshotFrameIndex(st.currentframe, shape->frames);
            // Copies are drawn before their original, so the original lies on top where they
            // overlap.
            if (drawcopies)
                for (; next < end; ++next)
                    ForEachWrapCopy(copies[next], st.wx, st.wy, st.image_radius * wrap.zoom, wrap.w, wrap.h,
                                    [&](float dx, float dy) { DrawShapeFrame(*shape, px + s * dx, py + s * dy, f); });
            next = end;
            DrawShapeFrame(*shape, px, py, f);
        }
    }
    // Pending drawing has to finish before the blend state it needs is reset.
    r.Flush();
    ResetBlendState();
}
