#pragma once
// Frame recording for the animation export. A private copy of the effect runs
// in a recording manager, and for every exported frame the drawing state of
// every live particle is kept: one snapshot per frame. The viewer, autofit,
// seamless tiling and the writers then work on the snapshots alone, so a frame
// can be drawn again at any zoom and in any tile order and always looks the same.
#include <array>
#include <memory>
#include <vector>

#include "engine/editor_particle_manager.h"
#include "engine/shapes.h"
#include "export/seamless_copies.h"

class veEffect;
class veEmitter;
class veParticle;

// The table holds this many frames; no recording has more.
inline constexpr int kSnapshotFrames = 1024;

// The drawing state of one particle at one frame. Everything is copied out of
// the particle: nothing points into the manager's pool, which is reused.
class tParticleState {
public:
    TAnimImagePtr avatar;  // the shape; a state without one is never drawn
    float handlex = 0, handley = 0;
    BlendMode blendmode = BlendMode::Unset;
    float angle = 0;
    float relativeangle = 0;  // added when the emitter turns particles relative to it
    float scalex = 0, scaley = 0;
    int Red = 0, Green = 0, Blue = 0;
    float Alpha = 0;
    float oldwx = 0, oldwy = 0;  // the position before seamless wrapping
    float wx = 0, wy = 0;
    float z = 0;
    // Read for its centre-handle and relative-angle flags. Held, so that it
    // outlives the copy of the effect the recording ran.
    std::shared_ptr<const veEmitter> emitter;
    float currentframe = 0;
    float image_radius = 0;
    int wrapped = 0;  // 1 on the copies seamless tiling adds across the frame edges
};

// One recorded frame: the states per particle z-layer, drawn in layer order.
class veSnapShot {
public:
    std::array<std::vector<tParticleState>, kZLayers> layer;
    // Per layer, the copies seamless tiling added, in the order of the states
    // they copy; each is drawn just before (under) its state.
    std::array<std::vector<tWrapCopy>, kZLayers> copies;
    // The largest bounding radius of the running effect while this frame was recorded.
    float Effect_Radius = 0;
};

// The export's manager: records the particles of effect layer 0 frame by frame
// and draws the recorded frames back.
class AnimationManager : public tParticleManager {
public:
    std::array<std::unique_ptr<veSnapShot>, kSnapshotFrames> snapshots;
    int snapshotframe = 0;
    float x = 0, y = 0;          // offset added to every state when drawn
    float lastx = 0, lasty = 0;  // the offset when the snapshots were made seamless
    float lastz = 0;             // the camera zoom then
    // 1: recorded positions scaled by the camera zoom, wrapped copies skipped.
    // 0: positions already wrapped and zoomed; wrapped copies drawn.
    int NormalRender = 1;
    // The frame the snapshots were wrapped for, while their positions are wrapped.
    WrapFrame wrap;
    bool wrappedpositions = false;

    veParticleManager* Create(int particles, int layers) override;
    virtual void setsnapshotframe(int frame) { snapshotframe = frame; }
    // Draws a frame with the current render state; the second argument has no effect.
    virtual void drawsnapshot(int frame, int ignored, float scale);
    // Records every particle alive now into the frame's snapshot, before
    // whatever the snapshot already holds. Frames outside the table are ignored.
    virtual void makesnapshot(int frame);
    // The grouped particles of every effect (and the sub-effects they carry).
    virtual void SnapEffects(int frame);
    virtual void SnapEffect(veEffect* effect, int frame);
    // Empties every snapshot; the snapshot objects stay in the table.
    virtual void clearsnapshots();

    static std::unique_ptr<veSnapShot> CreateSnapShot();
    static tParticleState CaptureParticleState(const veParticle& particle);
    // Every field but the seamless ones (oldwx, oldwy, wrapped), which start at 0.
    static tParticleState CopyParticleState(const tParticleState& state);

    // The frame's snapshot; null when there is none or the frame is outside the table.
    veSnapShot* Snapshot(int frame) const;
};

// The frame a state draws of a shape of n frames: wrapped into 0..n-1
// (negative frames count back from the end), whole frames only.
int SnapshotFrameIndex(float currentframe, int n);
