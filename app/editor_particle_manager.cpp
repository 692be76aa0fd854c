#include "app/editor_particle_manager.h"

#include <algorithm>
#include <cmath>

#include "app/render_ext.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/shapes.h"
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
    if (!PlaceOnScreen(p)) return;
    veEmitter* e = p->emitter;
    const float t = currenttween;
    TAnimImage* s = p->avatar.get();
    // A shape without frames has nothing to draw (and nothing to take a frame modulo).
    if (!s || !s->Image || s->frames < 1) return;

    if (e->handlecenter) {
        if (s->frames == 1) s->Image->MidHandle();
        else s->Image->SetHandle(float(s->width / 2), float(s->height / 2));
    } else {
        s->Image->SetHandle(float(p->handlex), float(p->handley));
    }
    SetBlendEXT(e->blendmode);

    Renderer2D& r = CurrentRenderer();
    tv = TweenValues(p->oldangle, p->angle, t);
    if (e->anglerelative) {
        // The relative angle replaces the particle's own; tween it the short
        // way round, whichever way it wrapped.
        float oldrel = p->oldrelativeangle;
        if (oldrel - p->relativeangle > 180) oldrel -= 360;
        else if (p->relativeangle - oldrel > 180) oldrel += 360;
        tx = TweenValues(oldrel, p->relativeangle, t);
        r.SetRotation(tx + angletweened);
    } else {
        r.SetRotation(tv + angletweened);
    }

    tx = TweenValues(p->oldscalex, p->scalex, t);
    ty = TweenValues(p->oldscaley, p->scaley, t);
    tz = TweenValues(p->oldz, p->z, t);
    r.SetScale(tx * tz * camtz, ty * tz * camtz);

    // Alpha first: the colour is sent premultiplied by it.
    SetAlphaEXT(p->alpha);
    SetColorEXT(p->red, p->green, p->blue);

    const float n = float(s->frames);
    float f;
    if (p->animating) {
        f = TweenValues(p->oldcurrentframe, p->currentframe, t);
        if (f >= 0) {
            f = std::fmod(f, n);
        } else {
            f = n + std::fmod(f, n);
            if (f == n) f = 0;
        }
    } else {
        f = p->currentframe;
    }
    // Frames from files may lie outside the shape (NaN included).
    if (!(f >= 0)) f = 0;
    if (f > n - 1) f = n - 1;
    DrawShapeFrame(*s, px, py, int(f));
}
