#include "engine/particle_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/shapes.h"
#include "platform/renderer.h"

veParticleManager::~veParticleManager() { UnlinkAll(); }

// Takes every particle out of whatever list holds it (effects may outlive the
// manager and must not keep pointers into a freed pool).
void veParticleManager::UnlinkAll() {
    for (int i = 0; i < poolsize_; ++i) {
        veParticle* p = &pool_[size_t(i)];
        if (p->list_) p->list_->remove(p);
        if (veEntity* owner = p->rest->link.owner) owner->RemoveChild(p);
        p->taken_ = false;
    }
}

int veParticleManager::BoundEffectLayer(int layer) const {
    if (layer < 0 || layer >= int(InUse.size())) return 0;
    return layer;
}

int veParticleManager::BoundZLayer(int layer) { return std::clamp(layer, 0, kZLayers - 1); }

// --- update -----------------------------------------------------------------

void veParticleManager::Update() {
    if (paused) return;
    CURRENT_TIME += EngineUpdateTime();
    for (int l = 0; l < effectlayers && l < int(effects.size()); ++l) {
        EffectList& list = effects[size_t(l)];
        // An effect may leave the list (itself or another one) during its
        // update; the index is only moved on when the current one is still here.
        for (size_t i = 0; i < list.size();) {
            std::shared_ptr<veEffect> e = list[i];
            e->Update();
            if (e->rest->destroyed) removeeffect(e.get());
            if (i < list.size() && list[i] == e) ++i;
        }
    }
    Old_Origin_X = Origin_X;
    Old_Origin_Y = Origin_Y;
    Old_Origin_Z = Origin_Z;
}

// --- layers and pool ----------------------------------------------------------

void veParticleManager::MakeLayers(int layers) {
    layers = std::max(layers, 0);
    InUse = std::vector<ZLayerLists>(size_t(layers));
    effects = std::vector<EffectList>(size_t(layers));
    effectlayers = layers;
}

void veParticleManager::MakePool(int particles) {
    particles = std::max(particles, 0);
    // One block: an update walks particles that lie side by side.
    pool_ = std::make_unique<veParticle[]>(size_t(particles));
    poolsize_ = particles;
    for (int i = 0; i < particles; ++i) {
        veParticle* p = &pool_[size_t(i)];
        p->SetOKToRender(0);
        UnUsed.push_back(p);
    }
    unusedcount = particles;
}

veParticleManager* veParticleManager::Create(int particles, int layers) {
    // A second Create starts over: nothing may point into the old lists or pool.
    if (pool_ || !effects.empty()) {
        ClearAll();
        ClearInUse();
        UnlinkAll();
        UnUsed.clear();
        pool_.reset();
        poolsize_ = 0;
        inusecount = 0;
    }
    MakeLayers(layers);
    MakePool(particles);
    return this;
}

veParticle* veParticleManager::GrabParticle(veEffect* effect, int grouped, int layer) {
    // The pool list, not the count, decides: after destroy the count is stale.
    if (unusedcount == 0 || UnUsed.empty()) return nullptr;
    layer = BoundZLayer(layer);
    ParticleList* target = nullptr;
    if (grouped && effect) {
        target = &effect->inuse[size_t(layer)];
    } else {
        if (InUse.empty()) return nullptr;
        int el = BoundEffectLayer(effect ? effect->effectlayer : 0);
        target = &InUse[size_t(el)][size_t(layer)];
    }
    veParticle* p = UnUsed.front();
    p->layer = layer;
    UnUsed.remove(p);
    p->groupparticles = grouped;
    target->push_back(p);
    p->taken_ = true;
    --unusedcount;
    ++inusecount;
    return p;
}

void veParticleManager::ReleaseParticle(veParticle* particle) {
    // A particle already back in the pool (ClearInUse, then its effect's
    // destruction) is not counted or listed twice.
    if (!particle || !particle->taken_) return;
    particle->taken_ = false;
    ++unusedcount;
    --inusecount;
    // Leaving its draw list (or its effect's grouped list) needs no search.
    UnUsed.push_back(particle);
}

void veParticleManager::ClearInUse() {
    for (auto& layer : InUse) {
        for (ParticleList& list : layer) {
            // Resetting a particle destroys the sub-effects it carries, whose
            // particles leave this or other lists; take the front each time.
            while (veParticle* p = list.front()) {
                UnUsed.push_back(p);
                if (p->taken_) {
                    p->taken_ = false;
                    ++unusedcount;
                    --inusecount;
                }
                // Out of its emitter too, so that no emitter keeps updating a
                // pooled particle that may be handed to another one.
                if (veEntity* owner = p->rest->link.owner) owner->RemoveChild(p);
                p->reset();
            }
        }
    }
}

void veParticleManager::ReleaseParticles() {
    for (auto& layer : InUse)
        for (ParticleList& list : layer)
            for (veParticle* p : list) p->releasesingleparticle = 1;
}

// --- effects ----------------------------------------------------------------

void veParticleManager::AddEffect(const std::shared_ptr<veEffect>& effect, int layer) {
    if (!effect) return;
    if (layer < 0 || layer >= effectlayers) layer = 0;
    effect->effectlayer = layer;
    if (effect->issuper) {
        for (const auto& member : std::vector<std::shared_ptr<veEffect>>(effect->effects)) AddEffect(member, layer);
        return;
    }
    if (effects.empty()) return;
    effects[size_t(BoundEffectLayer(layer))].push_back(effect);
}

void veParticleManager::AddPreLoadedEffect(const std::shared_ptr<veEffect>& effect, int frames, int layer) {
    if (!effect) return;
    if (layer < 0 || layer >= effectlayers) layer = 0;
    if (effect->issuper) {
        // The members run, never the super effect itself.
        for (const auto& member : std::vector<std::shared_ptr<veEffect>>(effect->effects))
            AddPreLoadedEffect(member, frames, layer);
        return;
    }
    // The layer is set before the pre-run so that the particles it spawns are
    // listed where the effect will be drawn.
    effect->effectlayer = layer;
    const float saved = CURRENT_TIME;
    CURRENT_TIME -= float(frames) * EngineUpdateTime();
    effect->ChangeDob(CURRENT_TIME);
    for (int i = 0; i < frames; ++i) {
        CURRENT_TIME += EngineUpdateTime();
        effect->Update();
        if (effect->rest->destroyed) removeeffect(effect.get());
    }
    CURRENT_TIME = saved;
    if (effects.empty()) return;
    effects[size_t(BoundEffectLayer(layer))].push_back(effect);
}

void veParticleManager::removeeffect(veEffect* effect) {
    if (!effect || effects.empty()) return;
    EffectList& list = effects[size_t(BoundEffectLayer(effect->effectlayer))];
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == effect; });
    if (it != list.end()) list.erase(it);
}

void veParticleManager::ClearLayer(int layer) {
    if (layer < 0 || layer >= int(effects.size())) return;
    // Destroying an effect may reach back into the manager: walk a list of our own.
    EffectList list;
    list.swap(effects[size_t(layer)]);
    for (const auto& e : list) e->Destroy();
}

void veParticleManager::ClearAll() {
    for (int l = 0; l < int(effects.size()); ++l) ClearLayer(l);
}

void veParticleManager::destroy() {
    ClearAll();
    ClearInUse();
    // The pool is gone; unusedcount keeps its value and GrabParticle finds nothing.
    UnUsed.clear();
}

// --- camera -------------------------------------------------------------------

void veParticleManager::SetOrigin(float x, float y, float zoom) {
    Old_Origin_X = Origin_X;
    Old_Origin_Y = Origin_Y;
    Old_Origin_Z = Origin_Z;
    Origin_X = x;
    Origin_Y = y;
    Origin_Z = zoom;
}

void veParticleManager::SetOrigin_X(float x) {
    Old_Origin_X = Origin_X;
    Origin_X = x;
}

void veParticleManager::SetOrigin_Y(float y) {
    Old_Origin_Y = Origin_Y;
    Origin_Y = y;
}

void veParticleManager::SetOrigin_Z(float zoom) {
    Old_Origin_Z = Origin_Z;
    Origin_Z = zoom;
}

void veParticleManager::SetAngle(float degrees) {
    oldangle = angle;
    angle = degrees;
}

void veParticleManager::SetScreenSize(int w, int h) {
    vp_w = float(w);
    vp_h = float(h);
    center_x = vp_w / 2;
    center_y = vp_h / 2;
}

void veParticleManager::SetScreenPosition(int x, int y) {
    vp_x = float(x);
    vp_y = float(y);
}

// --- drawing --------------------------------------------------------------------

void veParticleManager::TweenCamera(float tween) {
    currenttween = tween;
    camtx = -TweenValues(Old_Origin_X, Origin_X, tween);
    camty = -TweenValues(Old_Origin_Y, Origin_Y, tween);
    camtz = TweenValues(Old_Origin_Z, Origin_Z, tween);
    if (angle != 0) {
        angletweened = TweenValues(oldangle, angle, tween);
        matrix = veMatrix2::Rotation(angletweened);
    }
}

void veParticleManager::DrawParticles(float tween, int layer) {
    Renderer2D& r = CurrentRenderer();
    TweenCamera(tween);

    const RendererDrawState saved = RendererDrawState::Save(r);

    const int layers = int(InUse.size());
    int first = 0, last = layers - 1;
    if (layer >= 0 && layer < layers) first = last = layer;
    for (int l = first; l <= last; ++l)
        for (int zl = 0; zl < kZLayers; ++zl)
            for (veParticle* p : InUse[size_t(l)][size_t(zl)]) DrawParticle(p);

    DrawEffects();

    r.Flush();
    saved.Restore(r);
}

void veParticleManager::DrawEffects() {
    for (auto& list : effects)
        for (const auto& e : list) DrawEffect(e.get());
}

void veParticleManager::DrawEffect(veEffect* effect) {
    if (!effect) return;
    for (int zl = 0; zl < kZLayers; ++zl) {
        for (veParticle* p : effect->inuse[size_t(zl)]) {
            DrawParticle(p);
            for (veEntity* c : p->children)
                if (auto* sub = dynamic_cast<veEffect*>(c)) DrawEffect(sub);
        }
    }
}

void veParticleManager::DrawBoundingBoxes() {
    for (auto& list : effects)
        for (const auto& e : list) e->DrawBoundingBox();
}

bool veParticleManager::PlaceOnScreen(const veParticle* p) {
    const veEmitter* e = p ? p->emitter : nullptr;
    // A particle spawned in this very update has no previous state to tween from.
    if (!e || (p->age == 0 && !e->singleparticle)) return false;
    const float t = currenttween;

    px = TweenValues(p->oldwx, p->wx, t);
    py = TweenValues(p->oldwy, p->wy, t);
    if (angle != 0) {
        rotvec = matrix.transformvector({px, py});
        px = rotvec.x;
        py = rotvec.y;
    }
    px = px * camtz + center_x + camtz * camtx;
    py = py * camtz + center_y + camtz * camty;

    const float d = p->Image_Diameter;
    return px > vp_x - d && px < vp_x + vp_w + d && py > vp_y - d && py < vp_y + vp_h + d;
}

bool veParticleManager::PoseParticle(veParticle* p, bool relativeaddsown, ParticlePose& pose) {
    if (!PlaceOnScreen(p)) return false;
    const veEmitter* e = p->emitter;
    const float t = currenttween;
    TAnimImage* s = p->avatar.get();
    // A shape without frames has nothing to draw (and nothing to take a frame modulo).
    if (!s || !s->Image || s->frames < 1) return false;
    pose.shape = s;

    if (e->handlecenter) {
        if (s->frames == 1) s->Image->MidHandle();
        else s->Image->SetHandle(float(s->width / 2), float(s->height / 2));
    } else {
        s->Image->SetHandle(float(p->handlex), float(p->handley));
    }

    tv = TweenValues(p->oldangle, p->angle, t);
    if (e->anglerelative) {
        // Tween the short way round, whichever way the angle wrapped.
        float oldrel = p->oldrelativeangle;
        if (oldrel - p->relativeangle > 180) oldrel -= 360;
        else if (p->relativeangle - oldrel > 180) oldrel += 360;
        tx = TweenValues(oldrel, p->relativeangle, t);
        pose.rotation = (relativeaddsown ? tv + tx : tx) + angletweened;
    } else {
        pose.rotation = tv + angletweened;
    }

    tx = TweenValues(p->oldscalex, p->scalex, t);
    ty = TweenValues(p->oldscaley, p->scaley, t);
    tz = TweenValues(p->oldz, p->z, t);
    pose.scalex = tx * tz * camtz;
    pose.scaley = ty * tz * camtz;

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
    // Frames from files may lie outside the shape, or outside the int range.
    pose.frame = std::clamp(SaturateToInt(f), 0, s->frames - 1);
    return true;
}

void veParticleManager::DrawParticle(veParticle* p) {
    ParticlePose pose;
    if (!PoseParticle(p, true, pose)) return;
    Renderer2D& r = CurrentRenderer();
    r.SetBlend(p->emitter->blendmode);
    r.SetRotation(pose.rotation);
    r.SetScale(pose.scalex, pose.scaley);
    r.SetAlpha(p->alpha);
    r.SetColor(p->red, p->green, p->blue);
    DrawShapeFrame(*pose.shape, px, py, pose.frame);
}
