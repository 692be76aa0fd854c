#include "engine/editor_particle_manager.h"

#include <algorithm>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/shapes.h"
#include "platform/render_ext.h"
#include "platform/renderer.h"

veParticleManager* tParticleManager::Create(int particles, int layers) {
    // Lists for layer 0 alone; the base files effects and particles of any
    // other layer under layer 0, so they run and draw there.
    veParticleManager::Create(particles, 1);
    effectlayers = std::max(layers, 1);
    if (!GetGraphicsDriverEXT()) {
        SetGraphicsDriverEXT(GLSprite2DDriverEXT());
        BindSprite2DDriverEXT();
    }
    return this;
}

void tParticleManager::DrawParticles(float tween, int /*layer*/) {
    Renderer2D& r = CurrentRenderer();
    TweenCamera(tween);

    const RendererDrawState saved = RendererDrawState::Save(r);

    // The plain renderer may have left any blend state behind: make the first
    // particle's mode reach OpenGL even when the driver has it cached.
    ResetBlendStateEXT();

    if (!InUse.empty())
        for (ParticleList& list : InUse[0])
            for (veParticle* p : list) DrawParticle(p);

    DrawEffects();

    r.Flush();
    saved.Restore(r);
    // And the other way round for whatever the plain renderer draws next.
    ResetBlendState();
}

void tParticleManager::DrawEffects() {
    if (effects.empty()) return;
    for (const auto& e : effects[0]) DrawEffect(e.get());
}

void tParticleManager::DrawParticle(veParticle* p) {
    // The relative angle takes the place of the particle's own here.
    ParticlePose pose;
    if (!PoseParticle(p, false, pose)) return;
    SetBlendEXT(p->emitter->blendmode);
    Renderer2D& r = CurrentRenderer();
    r.SetRotation(pose.rotation);
    r.SetScale(pose.scalex, pose.scaley);
    // Alpha first: the colour is sent premultiplied by it.
    SetAlphaEXT(p->alpha);
    SetColorEXT(p->red, p->green, p->blue);
    DrawShapeFrame(*pose.shape, px, py, pose.frame);
}
