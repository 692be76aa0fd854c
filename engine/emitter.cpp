#include "engine/emitter.h"

#include <algorithm>

#include "engine/entity_steps.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "platform/renderer.h"

int veEmitter::ShapeFrames() const {
    if (!image) return 0;
    return std::max(image->frames, 1);
}

// --- update -------------------------------------------------------------------

void veEmitter::Update() {
    Capture();
    matrix = veMatrix2::Rotation(angle);
    PlaceInParent();
    // The first spawns must not streak from where the emitter was before it was placed.
    if (!tweenspawns) {
        Capture();
        tweenspawns = 1;
    }
    if (parentEffect) dying = parentEffect->dying;
    UpdateBoundingBox();
    if (Radius_Calculate) UpdateEntityRadius();

    UpdateChildren();

    if (!dead && !dying) {
        veParticleManager* m = Manager();
        // Without a manager spawning itself reports the misuse.
        if (visible && (!m || m->spawningallowed)) updatespawns(nullptr);
    } else if (children.empty()) {
        // Leaving the effect may drop the last reference to this emitter.
        std::shared_ptr<veEntity> keep = weak_from_this().lock();
        if (parent) parent->RemoveChild(this);
        else if (parentEffect) parentEffect->RemoveChild(this);
        Destroy();
    } else {
        KillChildren();
    }
}

void veEmitter::Destroy() {
    parentEffect = nullptr;
    image.reset();
    for (const auto& sub : std::vector<std::shared_ptr<veEffect>>(effects))
        if (sub) sub->Destroy();
    veEntity::Destroy();
}

void veEmitter::SetRadiusCalculate(int flag) {
    Radius_Calculate = flag;
    ForEachChild([&](veEntity& p) { p.SetRadiusCalculate(flag); });
    for (const auto& sub : effects)
        if (sub) sub->SetRadiusCalculate(flag);
}

// --- settings -------------------------------------------------------------------

void veEmitter::showall() {
    setvisible(1);
    for (const auto& sub : effects)
        if (sub) sub->showall();
}

void veEmitter::hideall() {
    setvisible(0);
    for (const auto& sub : effects)
        if (sub) sub->hideall();
}

void veEmitter::addeffect(const std::shared_ptr<veEffect>& effect) {
    if (effect) effects.push_back(effect);
}

void veEmitter::setimage(const TAnimImagePtr& shape) {
    image = shape;
    const float w = shape ? float(shape->width) : 0.0f;
    const float h = shape ? float(shape->height) : 0.0f;
    AABB_ParticleMaxWidth = w * 0.5f;
    AABB_ParticleMaxHeight = h * 0.5f;
    AABB_ParticleMinWidth = w * -0.5f;
    AABB_ParticleMinHeight = h * -0.5f;
}

void veEmitter::ChangeDob(float time) {
    dob = time;
    for (const auto& sub : effects)
        if (sub) sub->ChangeDob(time);
}

// --- spawning and particle control ------------------------------------------------

// updatespawns is in spawning.cpp, controlparticle and UpdateChildren in
// particle_control.cpp.

// --- shape preview ------------------------------------------------------------------

void veEmitter::drawcurrentframe(float x0, float y0, float w, float h) {
    if (!image || !image->Image) return;
    Renderer2D& r = CurrentRenderer();
    r.SetAlpha(1);
    r.SetBlend(blendmode);
    image->Image->SetHandle(0, 0);
    r.SetColor(255, 255, 255);
    // A shape of no size draws at no size rather than dividing by zero.
    const float sx = image->width > 0 ? w / float(image->width) : 0.0f;
    const float sy = image->height > 0 ? h / float(image->height) : 0.0f;
    r.SetScale(sx, sy);
    DrawShapeFrame(*image, x0, y0, std::clamp(frame, 0, ShapeFrames() - 1));
}

// The frame may come from a file: the wrap is tested before stepping so
// that no frame number overflows.
void veEmitter::nextframe() {
    if (frame >= ShapeFrames() - 1) frame = 0;
    else frame += 1;
}

void veEmitter::previousframe() {
    if (frame <= 0) frame = std::max(ShapeFrames() - 1, 0);
    else frame -= 1;
}

// --- graph hooks ----------------------------------------------------------------------

void veEmitter::ForEachGraphSubEffect(const std::function<void(veEffectGraphs&)>& f) {
    for (const auto& sub : std::vector<std::shared_ptr<veEffect>>(effects))
        if (sub) f(*sub);
}
