#pragma once
// The editor's particle manager: the engine's manager with one effect layer,
// drawing every particle through the extended driver with premultiplied colour
// (and its screen blend mode). Updating, the pool and the camera are the
// engine's.
#include "engine/particle_manager.h"

class tParticleManager : public veParticleManager {
public:
    tParticleManager() = default;
    ~tParticleManager() override = default;

    // Only effect layer 0 gets lists; effects asked for another layer run and
    // draw on layer 0. Installs the extended OpenGL driver when none is set.
    veParticleManager* Create(int particles, int layers) override;
    // Draws effect layer 0 whatever the layer asked for.
    void DrawParticles(float tween, int layer = -1) override;
    void DrawEffects() override;
    // One virtual for the particle slot: subclasses override DrawParticle;
    // drawparticle is the editor's name for the same call.
    void DrawParticle(veParticle* particle) override;
    void drawparticle(veParticle* particle) { DrawParticle(particle); }
};
