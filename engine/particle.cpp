#include "engine/particle.h"

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/entity_steps.h"
#include "engine/particle_manager.h"

veParticle::~veParticle() {
    if (list_) list_->remove(this);
}

void veParticle::Update() {
    veEmitter* e = emitter;
    veParticleManager* m = PM;
    // A pooled particle has neither; nothing of it runs.
    if (!e || !m) return;
    Capture();
    if (e->dying == 1 || e->oneshot || dead) releasesingleparticle = 1;
    if (e->singleparticle && !releasesingleparticle) {
        age = m->CURRENT_TIME - dob;
        if (age > float(lifetime)) {
            // A single particle lives its life again and again until released.
            age = 0;
            dob = m->CURRENT_TIME;
        }
    } else {
        age = m->CURRENT_TIME - dob;
    }
    // The entity's update, with direct calls.
    Advance(EngineUpdateFrequency());
    if (AABB_Calculate) UpdateBoundingBox();
    if (Radius_Calculate) UpdateEntityRadius();
    if (haschildren_) UpdateChildren();
    if (age > float(lifetime) || dead == 2) {
        dead = 1;
        if (!haschildren_) {
            // Back to the pool; leaving the draw list or the effect's grouped
            // list is part of the release.
            m->ReleaseParticle(this);
            e->RemoveChild(this);
            reset();
        } else {
            // Still drawn with its final values until its sub-effects have ended.
            e->controlparticle(this);
            KillChildren();
        }
    } else {
        e->controlparticle(this);
    }
}

void veParticle::Destroy() {
    if (PM) PM->ReleaseParticle(this);
    veEntity::Destroy();
    reset();
}

void veParticle::SetX(float v) {
    oldx = age == 0 ? v : x;
    x = v;
}

void veParticle::SetY(float v) {
    oldy = age == 0 ? v : y;
    y = v;
}

void veParticle::SetZ(float v) {
    oldz = age == 0 ? v : z;
    z = v;
}

void veParticle::reset() {
    age = 0;
    wx = wy = 0;
    z = 1;
    avatar.reset();
    dead = 0;
    // Most particles carry no sub-effects: nothing to destroy or unlink.
    if (haschildren_) ClearChildren();  // childcount 0 with it
    else rest->childcount = 0;
    directionvariaion = 0;
    direction = 0;
    directionlocked = 0;
    randomspeed = 0;
    randomdirection = 0;
    // A particle from the pool starts like a fresh one: a spawn that leaves
    // the emission angle as it is must not find a previous life's angle, and
    // the random walk starts its 30 ms from the spawn.
    emissionangle = 0;
    timetracker = 0;
    parent = nullptr;
    rootparent = nullptr;
    rest->acycles = rest->ccycles = 0;
    rest->rptageA = rest->rptageC = 0;
    releasesingleparticle = 0;
    gravity = 0;
    weight = 0;
    emitter = nullptr;
}
