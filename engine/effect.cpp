/*
 * Runs an effect through its life: each update works out its age from the manager's clock, turns
 * its graphs into current values, then lets the entity update run and decides whether the effect
 * has ended. The setters write into those same current values and raise an override flag, which
 * makes later updates leave the value alone. Calls that concern emitters walk down through them,
 * some also into the sub-effects they hold. A super effect skips the update and mostly passes
 * calls on to its members. The name directory stands apart from the update and holds weak
 * references only.
 */
#include "engine/effect.h"

#include "engine/copies.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/names.h"
#include "engine/particle_manager.h"
#include "platform/fatal.h"

namespace {
const char* const kNotSuper = "This is not a super effect. Use MakeSuper first before adding effects.";
}  // namespace

veEffect::~veEffect() {
    // Grouped particles belong to the pool; they only leave this effect's lists.
    for (ParticleList& list : inuse) list.clear();
}

// --- update -------------------------------------------------------------------

void veEffect::Update() {
    // A super effect never runs: the manager runs its members.
    if (issuper) return;
    if (!PM) RaiseFatal(kNoParticleManager);
    // Must come before age and lookupframe change, so that the old values hold the state of the
    // previous update.
    Capture();
    const float now = PM->CURRENT_TIME;
    age = now - dob;
    // Keeps the highest age reached; the loop restart below resets age but not this.
    if (age > float(spawnage)) spawnage = SaturateToInt(age);
    // Length 0 means no looping. With a length of 1000, age 1000 still plays and age 1010 restarts
    // at 0, dropping the 10 ms of overshoot.
    if (effectlength != 0 && age > float(effectlength)) {
        dob = now;
        age = 0;
    }
    // Ages, sizes and steps may come from files: conversions saturate.
    lookupframe = SaturateToInt(age / LookupStep());
    // cf indexes compiled tables and a is the age in whole ms for reading keys. If the lookup step
    // were 10, age 95.5 would give cf 9 and a 95.
    const int cf = lookupframe;
    const int a = SaturateToInt(age);
    const bool compiled = PM->updatemode == UpdateMode::Compiled;

    if (!OverrideSize) {
        switch (class_) {
        case SpawnType::Area:
        case SpawnType::Ellipse:
            currentwidth = compiled ? get_width(cf) : interpolate_width(a);
            currentheight = compiled ? get_height(cf) : interpolate_height(a);
            break;
        case SpawnType::Line:
            currentwidth = compiled ? get_width(cf) : interpolate_width(a);
            currentheight = 0;
            break;
        default:
            currentwidth = currentheight = 0;
            break;
        }
    }
    // Runs for overridden sizes too, so the handle follows SetAreaSize. A width of 101 gives
    // handlex 50.
    if (handlecenter) {
        if (class_ != SpawnType::Point) {
            handlex = SaturateToInt(currentwidth / 2);
            handley = SaturateToInt(currentheight / 2);
        } else {
            handlex = handley = 0;
        }
    }

    // Counts updates, not milliseconds, and looks at the particles left by the previous update,
    // since the children have not run yet in this one.
    if (HasParticles() || doesnottimeout) idletime = 0;
    else ++idletime;

    // Has to precede the entity update below, so that whatever runs under the effect sees this
    // update's values and not the last one's.
    ReadCurrentValues(compiled, cf, a);

    if (!OverrideGlobalz) z = currentglobalz;
    if (currentweight == 0) bypass_weight = 1;
    // A sub-effect takes the flag from its emitter on every update, replacing whatever it held
    // before.
    if (parentEmitter) dying = parentEmitter->dying;

    veEntity::Update();

    // With a limit of 100, the 101st idle update in a row marks the effect dead, and the block
    // below acts on it at once.
    if (idletime > PM->idletimelimit) dead = 1;
    if (dead) {
        // An effect that still has children only kills them here; it is destroyed by a later
        // update that finds the list empty.
        if (children.empty()) {
            // Removing a sub-effect from its particle may drop the last reference.
            std::shared_ptr<veEntity> keep = weak_from_this().lock();
            // Must precede Destroy, which clears parentEmitter.
            if (parentEmitter && parent) parent->RemoveChild(this);
            Destroy();
        } else {
            KillChildren();
        }
    }
}

// Fills every current value that is not overridden. A sub-effect multiplies most of them by the
// carrying effect's current value: a life of 2 under a carrier at 1.5 becomes 3. The emission
// angle, emission range and effect angle are taken as they are.
void veEffect::ReadCurrentValues(bool compiled, int cf, int a) {
    // Sub-effects are scaled by the effect of the emitter whose particle carries them.
    const veEffect* pe = parentEmitter ? parentEmitter->parentEffect : nullptr;
    // A graph's value now: its table at `index` in the compiled mode, else its keys at the age.
    auto value = [&](EffectGraph g, int index) { return compiled ? GetGraph(g, index) : InterpolateGraph(g, a); };
    // Unless overridden: the value, times the carrying effect's same value.
    auto scaled = [&](int overridden, float veEffect::*current, EffectGraph g, int index) {
        if (overridden) return;
        this->*current = value(g, index);
        if (pe) this->*current *= pe->*current;
    };
    scaled(OverrideLife, &veEffect::currentlife, kEffectLife, cf);
    scaled(OverrideAmount, &veEffect::currentamount, kEffectAmount, cf);
    // Read before the y size, which starts from this result when the aspect is locked.
    scaled(OverrideSizex, &veEffect::currentsizex, kEffectSizex, cf);
    if (!OverrideSizey) {
        currentsizey = lockaspect ? currentsizex : value(kEffectSizey, cf);
        if (pe) currentsizey *= pe->currentsizey;
    }
    scaled(OverrideVelocity, &veEffect::currentvelocity, kEffectVelocity, cf);
    scaled(OverrideWeight, &veEffect::currentweight, kEffectWeight, cf);
    scaled(OverrideSpin, &veEffect::currentspin, kEffectSpin, cf);
    scaled(OverrideAlpha, &veEffect::currentalpha, kEffectAlpha, cf);
    if (!OverrideEmissionAngle) currentemissionangle = value(kEffectEmissionAngle, cf);
    if (!OverrideEmissionRange) currentemissionrange = value(kEffectEmissionRange, cf);
    // The angle is always interpolated; stretch and global zoom tables are read by whole ms.
    if (!OverrideAngle) angle = interpolate_angle(a);
    scaled(OverrideStretch, &veEffect::currentstretch, kEffectStretch, a);
    scaled(OverrideGlobalz, &veEffect::currentglobalz, kEffectGlobalz, a);
}

// A super effect stores nothing of its own here; each member captures itself.
void veEffect::Capture() {
    if (issuper) {
        for (const auto& m : effects)
            if (m) m->Capture();
        return;
    }
    veEntity::Capture();
    oldcurrentframe = float(lookupframe);
}

void veEffect::Destroy() {
    parentEmitter = nullptr;
    directory.reset();
    // The grouped particles go back to the pool through their own destruction below.
    for (ParticleList& list : inuse) list.clear();
    veEntity::Destroy();
}

// The local reference keeps the effect alive until the end, as leaving the manager may drop the
// last one. Without a manager the effect is only destroyed.
void veEffect::hardkill() {
    std::shared_ptr<veEntity> keep = weak_from_this().lock();
    veParticleManager* m = PM;
    Destroy();
    if (m) m->removeeffect(this);
}

// Members of a super effect all get the same x, not an offset from it.
void veEffect::SetX(float v) {
    if (issuper)
        for (const auto& m : effects)
            if (m) m->x = v;
    x = v;
}

void veEffect::SetY(float v) {
    if (issuper)
        for (const auto& m : effects)
            if (m) m->y = v;
    y = v;
}

// The flag also stops Update from copying currentglobalz over z. currentglobalz itself keeps its
// last value, which sub-effects go on multiplying by.
void veEffect::SetZ(float v) {
    OverrideGlobalz = 1;
    z = v;
}

void veEffect::ChangeDob(float time) {
    dob = time;
    ForEachEmitter([&](veEmitter& em) { em.ChangeDob(time); });
}

// --- emitters -----------------------------------------------------------------

void veEffect::showall() {
    ForEachEmitter([](veEmitter& em) { em.showall(); });
}

void veEffect::hideall() {
    ForEachEmitter([](veEmitter& em) { em.hideall(); });
}

// Hides all emitters first, so a null argument leaves none visible.
void veEffect::showone(veEmitter* emitter) {
    ForEachEmitter([](veEmitter& em) { em.setvisible(0); });
    if (emitter) emitter->setvisible(1);
}

void veEffect::assignshapes(const std::vector<TAnimImagePtr>& shapes) {
    ForEachEmitter([&](veEmitter& em) {
        // An emitter without a shape has no name to look for and keeps none.
        if (em.image) em.setimage(FindShapeByName(shapes, em.image->name));
        for (const auto& sub : em.effects)
            if (sub) sub->assignshapes(shapes);
    });
}

void veEffect::SetGroupParticles(int flag) {
    ForEachEmitter([&](veEmitter& em) {
        em.SetGroupParticles(flag);
        for (const auto& sub : em.effects)
            if (sub) sub->SetGroupParticles(flag);
    });
}

// While the flag is set, Update holds idletime at 0. It is passed to the sub-effects the emitters
// hold, and by recursion to those below them.
void veEffect::DoNotTimeout(int flag) {
    doesnottimeout = flag;
    ForEachEmitter([&](veEmitter& em) {
        for (const auto& sub : em.effects)
            if (sub) sub->DoNotTimeout(flag);
    });
}

// Counts the particles of each emitter plus, recursively, those of effects carried by particles.
// Ten particles, two of them carrying sub-effects with five each, give 20. The result is also
// stored in particlecount, here and in each sub-effect visited.
int veEffect::getParticlecount() {
    int total = 0;
    ForEachEmitter([&](veEmitter& em) {
        total += int(em.children.size());
        for (veEntity* p : em.children)
            for (veEntity* c : p->children)
                if (auto* sub = dynamic_cast<veEffect*>(c)) total += sub->getParticlecount();
    });
    particlecount = total;
    return total;
}

// Stops at the first emitter with a child, so it is cheaper than a full count.
int veEffect::HasParticles() const {
    for (veEntity* em : children)
        if (!em->children.empty()) return 1;
    return 0;
}

// --- overrides ----------------------------------------------------------------

void veEffect::SetAreaSize(float w, float h) {
    OverrideSize = 1;
    currentwidth = w;
    currentheight = h;
}

// Leaves currentheight as it was; the flag stops Update from reading either dimension from its
// graph.
void veEffect::SetLineLength(float length) {
    OverrideSize = 1;
    currentwidth = length;
}

void veEffect::SetEmissionAngle(float v) {
    OverrideEmissionAngle = 1;
    currentemissionangle = v;
}

void veEffect::SetEffectAngle(float v) {
    OverrideAngle = 1;
    angle = v;
}

void veEffect::SetLife(float v) {
    OverrideLife = 1;
    currentlife = v;
}

void veEffect::SetAmount(float v) {
    OverrideAmount = 1;
    currentamount = v;
}

void veEffect::SetVelocity(float v) {
    OverrideVelocity = 1;
    currentvelocity = v;
}

void veEffect::SetSpin(float v) {
    OverrideSpin = 1;
    currentspin = v;
}

void veEffect::SetWeight(float v) {
    OverrideWeight = 1;
    currentweight = v;
}

void veEffect::SetEffectParticleSize(float sx, float sy) {
    OverrideSizex = 1;
    OverrideSizey = 1;
    currentsizex = sx;
    currentsizey = sy;
}

// With lockaspect on and y not overridden, the next update derives the y size from this value as
// well.
void veEffect::SetSizex(float v) {
    OverrideSizex = 1;
    currentsizex = v;
}

void veEffect::SetSizey(float v) {
    OverrideSizey = 1;
    currentsizey = v;
}

void veEffect::SetEffectAlpha(float v) {
    OverrideAlpha = 1;
    currentalpha = v;
}

void veEffect::SetEffectEmissionRange(float v) {
    OverrideEmissionRange = 1;
    currentemissionrange = v;
}

// The offset places the middle of the arc at 90 degrees: an arc of 90 gives 45, and 360 gives -90.
void veEffect::SetEllipseArc(float degrees) {
    ellipsearc = degrees;
    ellipseoffset = SaturateToInt(90 - degrees / 2);
}

void veEffect::SetStretch(float v) {
    OverrideStretch = 1;
    currentstretch = v;
}

// --- super effects --------------------------------------------------------------

void veEffect::MakeSuper() {
    issuper = 1;
    effects.clear();
}

// Null and the effect itself are ignored. The group shares ownership of a member, while the
// member's parent is a plain back-link.
void veEffect::AddGroupedEffect(const std::shared_ptr<veEffect>& effect) {
    if (!issuper) RaiseFatal(kNotSuper);
    if (!effect || effect.get() == this) return;
    effects.push_back(effect);
    effect->parent = this;
}

// --- directory --------------------------------------------------------------------

void veEffect::Register(const std::string& key, veEntity* entity) {
    // Made on demand: a light copy registers without having been given a map.
    if (!directory) directory = std::make_unique<Directory>();
    (*directory)[UpperName(key)] = entity->weak_from_this();
}

// Calls AddEmitter, which calls back here for sub-effects, so the whole tree lands in this one
// directory. Names that match once upper-cased overwrite each other, the last one staying.
void veEffect::AddEffect(veEffect* effect) {
    if (!effect) return;
    Register(effect->getpath(), effect);
    effect->ForEachEmitter([&](veEmitter& em) { AddEmitter(&em); });
}

void veEffect::AddEmitter(veEmitter* emitter) {
    if (!emitter) return;
    Register(emitter->getpath(), emitter);
    // Walks a copy of the list, which holds a reference to each sub-effect during the recursion.
    for (const auto& sub : std::vector<std::shared_ptr<veEffect>>(emitter->effects)) AddEffect(sub.get());
}

// Ignores case, and gives null for an unknown name as well as for an entity that has since been
// freed.
std::shared_ptr<veEntity> veEffect::Lookup(const std::string& name) const {
    if (!directory) return nullptr;
    auto it = directory->find(UpperName(name));
    if (it == directory->end()) return nullptr;
    return it->second.lock();
}

// A name that belongs to an emitter gives null here, as the cast fails.
std::shared_ptr<veEffect> veEffect::GetEffect(const std::string& name) const {
    return std::dynamic_pointer_cast<veEffect>(Lookup(name));
}

std::shared_ptr<veEmitter> veEffect::GetEmitter(const std::string& name) const {
    return std::dynamic_pointer_cast<veEmitter>(Lookup(name));
}

// --- graph hooks ------------------------------------------------------------------

void veEffect::ForEachGraphMember(const std::function<void(veEffectGraphs&)>& f) {
    // The copy keeps the walk valid, and the members alive, if f changes the group.
    for (const auto& m : std::vector<std::shared_ptr<veEffect>>(effects))
        if (m) f(*m);
}

void veEffect::ForEachGraphEmitter(const std::function<void(veEmitterGraphs&)>& f) {
    ForEachEmitter([&](veEmitter& em) { f(em); });
}
