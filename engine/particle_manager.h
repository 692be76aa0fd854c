#pragma once
// The particle manager runs effects: a fixed pool of particles, the draw lists
// of particles in use per effect layer and z-layer, the running effects per
// effect layer, the engine clock and the camera.
#include <array>
#include <memory>
#include <vector>

#include "engine/particle.h"
#include "engine/update_mode.h"
#include "engine/vemath.h"

class TAnimImage;
class veEffect;
class veEmitter;

// Number of particle z-layers per effect layer.
inline constexpr int kZLayers = 9;

class veParticleManager {
public:
    using EffectList = std::vector<std::shared_ptr<veEffect>>;
    using ZLayerLists = std::array<ParticleList, kZLayers>;

    veParticleManager() = default;
    virtual ~veParticleManager();
    veParticleManager(const veParticleManager&) = delete;
    veParticleManager& operator=(const veParticleManager&) = delete;

    // Ungrouped particles in use, [effect layer][z-layer].
    std::vector<ZLayerLists> InUse;
    ParticleList UnUsed;
    int unusedcount = 0;
    int inusecount = 0;
    // Running effects per effect layer, in update order.
    std::vector<EffectList> effects;

    float Origin_X = 0, Origin_Y = 0, Origin_Z = 1;
    float Old_Origin_X = 0, Old_Origin_Y = 0, Old_Origin_Z = 1;
    float angle = 0, oldangle = 0;
    veMatrix2 matrix = veMatrix2::Create(1, 0, 0, 1);
    veVector2 rotvec;
    float vp_w = 0, vp_h = 0;
    float vp_x = 0, vp_y = 0;
    float center_x = 0, center_y = 0;
    float tv = 0, tx = 0, ty = 0, tz = 0, px = 0, py = 0;
    float angletweened = 0;
    float globalamountscale = 1;
    float camtx = 0, camty = 0, camtz = 0;
    int spawningallowed = 1;
    int testcount = 0;
    int paused = 0;
    float CURRENT_TIME = 0;
    int idletimelimit = 100;
    UpdateMode updatemode = UpdateMode::Compiled;
    int rendercount = 0;
    float currenttween = 0;
    int effectlayers = 0;

    virtual void Update();
    virtual veParticleManager* Create(int particles, int layers);
    virtual veParticle* GrabParticle(veEffect* effect, int grouped, int layer);
    virtual void ReleaseParticle(veParticle* particle);
    virtual void DrawParticles(float tween, int layer = -1);
    virtual void DrawBoundingBoxes();
    virtual void SetOrigin(float x, float y, float zoom);
    virtual void SetOrigin_X(float x);
    virtual void SetOrigin_Y(float y);
    virtual void SetOrigin_Z(float zoom);
    virtual void SetAngle(float degrees);
    virtual void SetUpdateMode(UpdateMode mode) { updatemode = mode; }
    virtual void SetScreenSize(int w, int h);
    virtual void SetScreenPosition(int x, int y);
    virtual void SetIdleTimeLimit(int updates) { idletimelimit = updates; }
    virtual float GetOrigin_X() { return Origin_X; }
    virtual float GetOrigin_Y() { return Origin_Y; }
    virtual float GetOrigin_Z() { return Origin_Z; }
    virtual UpdateMode GetUpdateMode() { return updatemode; }
    virtual float GetGlobalAmountScale() { return globalamountscale; }
    virtual void SetGlobalAmountScale(float factor) { globalamountscale = factor; }
    virtual int GetParticlesInUse() { return inusecount; }
    virtual int GetParticlesUnUsed() { return unusedcount; }
    virtual void AddPreLoadedEffect(const std::shared_ptr<veEffect>& effect, int frames, int layer = 0);
    virtual void AddEffect(const std::shared_ptr<veEffect>& effect, int layer = 0);
    virtual void removeeffect(veEffect* effect);
    virtual void ClearInUse();
    virtual void destroy();
    virtual void ClearAll();
    virtual void ClearLayer(int layer);
    virtual void ReleaseParticles();
    virtual void Togglepause() { paused = !paused; }
    static float TweenValues(float oldv, float current, float tween) {
        return veEntity::TweenValues(oldv, current, tween);
    }
    virtual void DrawEffects();
    virtual void DrawEffect(veEffect* effect);
    virtual void DrawParticle(veParticle* particle);

    // Pool size made by Create.
    int PoolSize() const { return poolsize_; }

protected:
    // Building blocks of Create for managers that replace it: the layer lists
    // (in-use and effect lists) and the pool of `particles` hidden particles.
    void MakeLayers(int layers);
    void MakePool(int particles);
    // Effect layer an effect or particle is listed under, bounded to the layers made.
    int BoundEffectLayer(int layer) const;
    static int BoundZLayer(int layer);
    // Tweened screen position of a particle into px, py; false when it is not
    // drawn: born this update (unless single) or culled by the viewport.
    bool PlaceOnScreen(const veParticle* particle);
    // The camera of one draw, tweened between its old and current values.
    void TweenCamera(float tween);

    // What a particle's draw works out before it reaches a driver: the shape
    // (its image's handle already set), the rotation, the scale and the frame.
    struct ParticlePose {
        TAnimImage* shape = nullptr;
        float rotation = 0, scalex = 1, scaley = 1;
        int frame = 0;
    };
    // Fills the pose, and px, py, tv, tx, ty, tz on the way; false when
    // nothing is drawn (not placed on screen, or no shape with frames). The
    // relative angle is added to the particle's own (relativeaddsown) or
    // takes its place.
    bool PoseParticle(veParticle* particle, bool relativeaddsown, ParticlePose& pose);

private:
    void UnlinkAll();
    // The particles side by side, in the order the pool first hands them out.
    std::unique_ptr<veParticle[]> pool_;
    int poolsize_ = 0;
};
