/*
 * Duplicates trees of effects and emitters, and later brings a running duplicate back in step with
 * its source. CopyEffect and CopyEmitter call each other down the tree: each makes a new object,
 * fills in keys and settings, copies what hangs below it and then takes over the source's compiled
 * tables. Keys and tables are reached by looping over kEffectGraphs and kEmitterGraphs, whose rows
 * hold member pointers, so copying, sharing and refreshing all cover the same graphs. The rest
 * sets up new items and searches lists.
 */
#include "engine/copies.h"

#include <mutex>

#include "engine/particle.h"
#include "engine/particle_manager.h"

namespace {

float BirthTime(const veParticleManager* manager) { return manager ? manager->CURRENT_TIME : 0.0f; }

// Emitters among an effect's children, in child order (const for a const effect).
template <class Effect>
auto EmittersOf(Effect& effect) {
    using Emitter = std::conditional_t<std::is_const_v<Effect>, const veEmitter, veEmitter>;
    // The cast drops null children and those of other kinds, so an index into the result counts
    // emitters only. UpdateEffectFrom pairs emitters by that index.
    std::vector<Emitter*> out;
    for (veEntity* c : effect.children)
        if (auto* em = dynamic_cast<Emitter*>(c)) out.push_back(em);
    return out;
}

}  // namespace

void CopyEffectSettings(const veEffect& from, veEffect& to) {
    to.class_ = from.class_;
    to.setlockaspect(from.getlockaspect());
    to.SetEllipseArc(from.ellipsearc);
    to.setmgx(from.getmgx());
    to.setmgy(from.getmgy());
    to.setemitatpoints(from.getemitatpoints());
    to.setemissiontype(from.getemissiontype());
    to.setEffectlength(from.getEffectlength());
    to.settraverseedge(from.gettraverseedge());
    to.setendbehaviour(from.getendbehaviour());
    to.setreversespawn(from.getreversespawn());
    to.setdistancesetbylife(from.getdistancesetbylife());
    to.sethandlecenter(from.gethandlecenter());
    to.sethandlex(from.gethandlex());
    to.sethandley(from.gethandley());
    to.setspawndirection();  // after setreversespawn
}

void CopyEmitterSettings(const veEmitter& from, veEmitter& to) {
    to.setuseeffectemission(from.getuseeffectemission());
    to.setimage(from.getimage());
    to.setframe(from.getframe());
    to.setangletype(from.getangletype());
    to.setangleoffset(from.getangleoffset());
    to.SetAngle(from.GetAngle());
    to.SetBlendMode(from.GetBlendMode());
    to.setParticlesrelative(from.getParticlesrelative());
    to.setuniform(from.getuniform());
    to.setlockangle(from.getlockangle());
    to.setanglerelative(from.getanglerelative());
    to.SetHandleX(from.GetHandleX());
    to.SetHandleY(from.GetHandleY());
    to.setsingleparticle(from.getsingleparticle());
    to.setvisible(from.getvisible());
    to.setrandomcolor(from.getrandomcolor());
    to.setzlayer(from.getzlayer());
    to.setanimate(from.getanimate());
    to.setrandomstartframe(from.getrandomstartframe());
    to.setanimationdirection(from.getanimationdirection());
    to.setcolorrepeat(from.getcolorrepeat());
    to.setalpharepeat(from.getalpharepeat());
    to.setoneshot(from.getoneshot());
    to.sethandlecenter(from.gethandlecenter());
    to.setonce(from.getonce());
    to.SetGroupParticles(from.getgroupparticles());
    to.CopyAnalysis(from, veEmitterGraphs::Life::Keep);
}

void CopyEffectKeys(const veEffect& from, veEffect& to) {
    // The row's member pointer picks the same graph in both objects. Assigning drops the target's
    // old list, so it ends up with new key objects.
    for (const auto& row : kEffectGraphs) to.*row.keys = CopyAttributeNodes(from.*row.keys);
}

void CopyEmitterKeys(const veEmitter& from, veEmitter& to) {
    for (const auto& row : kEmitterGraphs) to.*row.keys = CopyAttributeNodes(from.*row.keys);
}

namespace {

// Handed down unchanged through the recursion, so a whole tree is copied either deep or light.
enum class Depth { Deep, Light };

veEffectPtr CopyEffect(const veEffect& src, veParticleManager* manager, int registerit, Depth depth);

veEmitterPtr CopyEmitter(const veEmitter& src, veParticleManager* manager, Depth depth) {
    veEmitterPtr e = NewBareEmitter();
    e->dob = BirthTime(manager);
    if (depth == Depth::Deep) CopyEmitterKeys(src, *e);

    CopyEmitterSettings(src, *e);
    e->SetName(src.GetName());
    e->path = src.path;
    e->SetOKToRender(0);

    // Sub-effects are passed 0 for registerit, whatever the outer call asked for. Empty slots are
    // skipped, so the copy can hold fewer sub-effects than the source.
    for (const auto& sub : src.effects)
        if (sub) e->addeffect(CopyEffect(*sub, manager, 0, depth));

    ShareEmitterArrays(src, *e);
    return e;
}

veEffectPtr CopyEffect(const veEffect& src, veParticleManager* manager, int registerit, Depth depth) {
    auto e = std::make_shared<veEffect>();
    if (depth == Depth::Deep) {
        CopyEffectKeys(src, *e);
    } else {
        // The angle is interpolated in both update modes; the rest is read from the tables.
        e->effectangle_keys = CopyAttributeNodes(src.effectangle_keys);
    }

    CopyEffectSettings(src, *e);
    e->setname(src.GetName());
    e->dob = BirthTime(manager);
    e->assignParticleManager(manager);
    e->path = src.path;
    e->SetOKToRender(0);

    // A light copy of a super effect takes the other branch: it is not made super here and gets
    // copies of the emitters among the source's own children.
    if (depth == Depth::Deep && src.issuper) {
        e->MakeSuper();
        for (const auto& member : src.effects)
            if (member) e->AddGroupedEffect(CopyEffect(*member, manager, 0, depth));
    } else {
        for (const veEmitter* em : EmittersOf(src)) {
            veEmitterPtr c = CopyEmitter(*em, manager, depth);
            c->setparentEffect(e.get());
            e->AddChild(c.get());
        }
    }

    ShareEffectArrays(src, *e);

    // Comes last, once the emitters are attached, since registering covers them too. Only a deep
    // copy has a missing directory made here.
    if (registerit) {
        if (depth == Depth::Deep && !e->directory) e->directory = std::make_unique<veEffect::Directory>();
        e->AddEffect(e.get());
    }
    return e;
}

}  // namespace

veAttributeList CopyAttributeNodes(const veAttributeList& list) { return DuplicateKeys(list); }

void ShareEffectArrays(const veEffect& source, veEffect& target) {
    // Only the reference is assigned, so source and target read the same entries and a long table
    // costs no extra memory per copy.
    for (const auto& row : kEffectGraphs) target.*row.table = source.*row.table;
}

void ShareEmitterArrays(const veEmitter& source, veEmitter& target) {
    for (const auto& row : kEmitterGraphs) target.*row.table = source.*row.table;
}

veEffectPtr CopyEffectDeep(const veEffect& effect, veParticleManager* manager, int registerit) {
    return CopyEffect(effect, manager, registerit, Depth::Deep);
}

veEmitterPtr CopyEmitterDeep(const veEmitter& emitter, veParticleManager* manager) {
    return CopyEmitter(emitter, manager, Depth::Deep);
}

veEffectPtr CopyEffectForManager(const veEffect& effect, veParticleManager* manager, int registerit) {
    return CopyEffect(effect, manager, registerit, Depth::Light);
}

veEmitterPtr CopyEmitterForManager(const veEmitter& emitter, veParticleManager* manager) {
    return CopyEmitter(emitter, manager, Depth::Light);
}

void UpdateEffectFrom(veEffect* target, const veEffect* source) {
    if (!target || !source) return;
    veEffect& t = *target;
    const veEffect& s = *source;

    // Putting 3 keys onto 3 overwrites the target's key objects in place; putting 3 onto an empty
    // list makes three new ones.
    for (const auto& row : kEffectGraphs) RefreshKeys(t.*row.keys, s.*row.keys);
    CopyEffectSettings(s, t);

    ShareEffectArrays(s, t);

    // Paired by position: the target was copied from the source.
    const std::vector<const veEmitter*> from = EmittersOf(s);
    const std::vector<veEmitter*> to = EmittersOf(t);
    // Stops at the shorter list: with 3 source emitters and 2 in the target, the first 2 are
    // refreshed and no third is created. Reordering emitters on one side only would pair the wrong
    // ones.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        const veEmitter& se = *from[i];
        veEmitter& te = *to[i];
        for (const auto& row : kEmitterGraphs) RefreshKeys(te.*row.keys, se.*row.keys);
        CopyEmitterSettings(se, te);
        ShareEmitterArrays(se, te);
    }
}

veEmitterPtr NewBareEmitter() { return std::make_shared<veEmitter>(); }

// Copies field by field into a default-constructed particle, so a field not named here keeps its
// constructor value. A field added to veParticle needs its own line here to be carried over.
std::unique_ptr<veParticle> CopyParticle(const veParticle& p) {
    auto c = std::make_unique<veParticle>();
    c->x = p.x;
    c->y = p.y;
    c->wx = p.wx;
    c->wy = p.wy;
    c->z = p.z;
    c->emitter = p.emitter;
    c->avatar = p.avatar;
    c->parent = p.parent;
    c->dob = p.dob;
    c->angle = p.angle;
    c->relativeangle = p.relativeangle;
    c->scalex = p.scalex;
    c->scaley = p.scaley;
    c->scalevariationx = p.scalevariationx;
    c->scalevariationy = p.scalevariationy;
    c->red = p.red;
    c->green = p.green;
    c->blue = p.blue;
    c->blendmode = p.blendmode;
    c->alpha = p.alpha;
    c->speed = p.speed;
    c->direction = p.direction;
    c->handlex = p.handlex;
    c->handley = p.handley;
    c->currentframe = p.currentframe;
    c->relative = p.relative;
    c->weight = p.weight;
    c->weightvariation = p.weightvariation;
    c->velvariation = p.velvariation;
    c->spinvariation = p.spinvariation;
    c->directionvariaion = p.directionvariaion;
    c->emissionangle = p.emissionangle;
    return c;
}

void SetUpNewEffect(veEffect& e, veEmitter* parentEmitter, StartKey least) {
    e.setname("New Effect");
    e.AddStartKeys(least);
    // Without a parent emitter this call is skipped, while SetUpNewEmitter passes its parent on
    // even when null.
    if (parentEmitter) e.setparentEmitter(parentEmitter);
    e.SetEllipseArc(360);
    e.sethandlecenter(1);
}

void SetUpNewEmitter(veEmitter& e, veEffect* parentEffect, StartKey least) {
    e.SetName("New Particle");
    e.AddStartKeys(least);
    e.setuseeffectemission(1);
    e.SetBlendMode(BlendMode::Light);  // additive
    e.sethandlecenter(1);
    e.setparentEffect(parentEffect);
}

veEffectPtr CreateDefaultEffect(veEmitter* parentEmitter) {
    auto e = std::make_shared<veEffect>();
    SetUpNewEffect(*e, parentEmitter, StartKey::All);
    return e;
}

veEmitterPtr CreateDefaultEmitter(veEffect* parentEffect) {
    auto e = std::make_shared<veEmitter>();
    SetUpNewEmitter(*e, parentEffect, StartKey::All);
    return e;
}

std::unique_ptr<veParticleManager> CreateParticleManager(int particles, int layers) {
    auto m = std::make_unique<veParticleManager>();
    m->Create(particles, layers);
    return m;
}

void InitParticleEngineModule() {
    static std::once_flag once;
    // A second thread arriving here waits until the three calls have finished. If one of them
    // throws, the flag stays unset and the next caller runs them all again.
    std::call_once(once, [] {
        InitShapeImageModule();
        InitBezierModule();
        InitLookupStepModule();
    });
}

TAnimImagePtr ShapeByIndex(const ShapeList* shapes, int index) {
    if (!shapes) return nullptr;
    // Matches the index stored in the shape, not its position: with stored indices 4 and 7, asking
    // for 7 returns the second shape. On duplicates the first wins.
    for (const auto& s : *shapes)
        if (s && s->largeindex == index) return s;
    return nullptr;
}

TAnimImagePtr FindShapeByName(const ShapeList* shapes, std::string_view name) {
    if (!shapes) return nullptr;
    // Both sides go through UpperName, the wanted name just once ahead of the loop. Of several
    // matches the earliest is returned.
    const std::string wanted = UpperName(name);
    for (const auto& s : *shapes)
        if (s && UpperName(std::string_view(s->name)) == wanted) return s;
    return nullptr;
}

TAnimImagePtr GetShapeByName(const ShapeList* shapes, std::string_view name) { return FindShapeByName(shapes, name); }

int ShapeNameExists(const ShapeList* shapes, std::string_view name) { return FindShapeByName(shapes, name) ? 1 : 0; }

veAttributeNodePtr NextAttributeNode(const veAttributeNode* node, const veAttributeList& list) {
    // The test on node matters because an empty slot also yields a null pointer and would
    // otherwise match a null node. An empty slot right after the node gives null, just as the end
    // of the list does.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == node && node) return i + 1 < list.size() ? list[i + 1] : nullptr;
    return nullptr;
}

uint32_t CeilPowerOfTwo(uint32_t n) {
    // Subtracting 1 first keeps exact powers unchanged; the shifts then copy the highest set bit
    // into every lower position, and adding 1 carries to the next power. For 5, 4 is binary 100,
    // the shifts give 111, and 7 + 1 is 8. For 0 the subtraction wraps to all ones and the
    // addition wraps back to 0.
    n -= 1;
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    return n + 1;
}
