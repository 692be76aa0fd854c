// Golden hashes of seeded runs over what the busy-effect hash of the particle
// control tests leaves out: every spawn shape and its grid and line modes,
// sub-effects, super effects, and the boxes and radii that particles grow in
// their ancestors. Each run hashes the whole tree of every running effect
// and then what one draw of the manager sends to the renderer, in order.
// A change of any value here changes what a seeded export shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "particle_rig.h"
#include "platform/random.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

using rig::Rig;
using rig::Set;

class GoldenRunsTest : public EngineTest {};

// Running hash in the manner of FNV-1a: each byte is xored in and then multiplied. The state
// carries over from call to call, so the result depends on the order of the values as well as on
// the values. Changing the start, the multiplier or the order of any field below makes every
// golden value void.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Takes the bits, not the value: a difference in the last place changes the hash, and 0 and -0
    // count as different.
    void Floats(std::initializer_list<float> vs) {
        for (float v : vs) Bytes(&v, sizeof v);
    }
    // The braces refuse narrowing, so a size or a scoped enum has to be cast to int by the caller.
    void Ints(std::initializer_list<int> vs) {
        for (int v : vs) Bytes(&v, sizeof v);
    }
};

// What every node of the tree keeps: place, motion, look, box and radius.
void HashEntity(Hash& h, const veEntity& e) {
    // Old and current values both go in, since drawing tweens from one to the other and a wrong
    // capture would otherwise show only in the draws.
    h.Floats({e.x, e.y, e.oldx, e.oldy, e.wx, e.wy, e.oldwx, e.oldwy, e.z, e.oldz, e.speed, e.direction,
              e.pixelspersecond, e.speedvec.x, e.speedvec.y, e.weight, e.gravity, e.angle, e.oldangle,
              e.relativeangle, e.oldrelativeangle, e.scalex, e.scaley, e.oldscalex, e.oldscaley, e.alpha,
              e.currentframe, e.oldcurrentframe, e.dob, e.age, e.matrix.aa, e.matrix.ab, e.matrix.ba, e.matrix.bb,
              e.rotvec.x, e.rotvec.y, e.Collision_xmin, e.Collision_ymin, e.Collision_xmax, e.Collision_ymax,
              e.AABB_xmin, e.AABB_ymin, e.AABB_xmax, e.AABB_ymax, e.Image_Radius, e.Entity_Radius,
              e.Image_Diameter});
    // The number of children goes in before the children themselves, so that the shape of the tree
    // counts and not just the sequence of its values.
    h.Ints({e.red, e.green, e.blue, e.lifetime, e.dead, e.relative, int(e.children.size())});
}

// Declared ahead because the two functions call each other: an effect hashes its particles, and a
// particle hashes the sub-effects it carries.
void HashEffect(Hash& h, const veEffect& fx);

void HashParticle(Hash& h, const veParticle& p) {
    HashEntity(h, p);
    h.Floats({p.basespeed, p.baseweight, p.width, p.height, p.framerate, p.rest->rptageA, p.rest->rptageC, p.gsizex,
              p.gsizey, p.spinvariation, p.directionvariaion, p.randomdirection, p.randomspeed, p.emissionangle});
    h.Ints({p.rest->acycles, p.rest->ccycles, p.timetracker, p.directionlocked, p.layer, p.groupparticles,
            p.releasesingleparticle});
    // Only children that are effects are followed; a child of another type would add to the count
    // in HashEntity and nothing more.
    for (veEntity* c : p.children)
        if (auto* sub = dynamic_cast<veEffect*>(c)) HashEffect(h, *sub);
}

void HashEffect(Hash& h, const veEffect& fx) {
    HashEntity(h, fx);
    h.Floats({fx.currentwidth, fx.currentheight, fx.currentlife, fx.currentamount, fx.currentalpha,
              fx.currentglobalz, fx.gx, fx.gy});
    h.Ints({fx.lookupframe, fx.idletime, fx.mgx, fx.mgy});
    for (veEntity* ec : fx.children) {
        // Unchecked cast: it relies on an effect's children being emitters, as they are in these
        // scenes. The cast of an emitter's children to particles below rests on the same kind of
        // rule.
        const auto& em = static_cast<const veEmitter&>(*ec);
        HashEntity(h, em);
        h.Floats({em.counter, em.gx, em.gy});
        h.Ints({em.diralternater, em.startedspawning});
        for (veEntity* pc : em.children) HashParticle(h, static_cast<const veParticle&>(*pc));
    }
}

// Every effect the manager runs, then the pool's books.
void HashManager(Hash& h, const veParticleManager& pm) {
    for (const auto& list : pm.effects)
        for (const auto& fx : list) HashEffect(h, *fx);
    // The counts catch a particle that is missing from the pool's books even when the tree looks
    // right.
    h.Ints({pm.inusecount, pm.unusedcount});
}

// One draw at a tween between two updates: every draw call in order, its
// shape by order of first use.
void HashDraws(Hash& h, const std::vector<RecordedDraw>& draws) {
    // Addresses differ from run to run, so an image is hashed by a number instead: the first one
    // drawn is 0, the next new one 1, and so on.
    std::map<const RendererImage*, int> images;
    for (const RecordedDraw& d : draws) {
        // The size is read before emplace inserts, which makes it the next free number. For an
        // image already in the map nothing is inserted and its earlier number comes back.
        const int image = images.emplace(d.image, int(images.size())).first->second;
        h.Floats({d.x, d.y, d.w, d.h, d.sx, d.sy, d.sw, d.sh, d.hx, d.hy, d.rotation, d.scale_x, d.scale_y, d.alpha});
        h.Ints({image, d.frame, int(d.blend), d.color.r, d.color.g, d.color.b});
    }
}

// A shape with pixels, so that particles are drawn: w x h frames of an opaque
// disc in a sheet of `frames`, its radius measured when asked.
TAnimImagePtr DiscShape(int w, int h, int frames, bool measure) {
    Pixmap sheet(w * frames, h);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Offsets from the frame's centre to the pixel's centre, doubled to stay whole
                // numbers: with w = 10 the columns run from -9 to 9 in steps of 2, the same on
                // both sides.
                const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
                // The ellipse test (dx / w)^2 + (dy / h)^2 < 1 multiplied out, so no rounding can
                // change a pixel. In an 8 x 8 frame the corner gives 49 * 64 * 2 = 6272, not below
                // 4096, and stays clear; the pixel at (0, 3) gives 50 * 64 = 3200 and is filled.
                const bool in = dx * dx * h * h + dy * dy * w * w < w * w * h * h;
                sheet.WritePixel(f * w + x, y, in ? 0xFFFFFFFF : 0);
            }
    return LoadShapeFromStream(ShapeSource(sheet), float(w), float(h), frames, measure ? 1 : 0, "");
}

// An emitter that keeps particles busy: speed, spin, weight, alpha, scale and
// colour over life, a spread of directions.
void Busy(veEmitter& e, float amount, float life) {
    Set(e, kEmitterAmount, {{0, amount}});
    Set(e, kEmitterLife, {{0, life}});
    // A quarter of the life either way or less keeps particles from all ending on the same update;
    // a life of 900 gets a variation of 225.
    Set(e, kEmitterLifeVariation, {{0, life / 4}});
    Set(e, kEmitterBaseSpeed, {{0, 70}});
    Set(e, kEmitterVelVariation, {{0, 25}});
    Set(e, kEmitterVelocity, {{0, 1}, {1, 0.3f}});
    Set(e, kEmitterBaseSpin, {{0, 40}});
    Set(e, kEmitterSpinVariation, {{0, 80}});
    // The sign changes on the way from 1 to -2, so the spin slows, stops and turns back within one
    // life.
    Set(e, kEmitterSpin, {{0, 1}, {1, -2}});
    Set(e, kEmitterBaseWeight, {{0, 25}});
    Set(e, kEmitterWeight, {{0, 1}, {1, 2}});
    Set(e, kEmitterAlpha, {{0, 0}, {0.2f, 1}, {1, 0}});
    Set(e, kEmitterScalex, {{0, 0.5f}, {0.6f, 1.4f}, {1, 1}});
    Set(e, kEmitterScaley, {{0, 1}, {1, 0.5f}});
    Set(e, kEmitterR, {{0, 255}, {1, 40}});
    Set(e, kEmitterG, {{0, 90}, {0.5f, 220}, {1, 10}});
    Set(e, kEmitterSizex, {{0, 12}});
    Set(e, kEmitterSizey, {{0, 9}});
    Set(e, kEmitterSizexVariation, {{0, 6}});
    Set(e, kEmitterEmissionRange, {{0, 120}});
    Set(e, kEmitterDirectionVariation, {{0, 2}});
    Set(e, kEmitterDirectionVariationOt, {{0, 1}, {1, 2}});
    e.setuseeffectemission(0);
}

// Makes key `i` of a graph a curve with the given handle heights.
void Curve(veEmitter& e, EmitterGraph g, size_t i, float c0y, float c1y) {
    // The key must exist already, so a scene calls this after Busy(), which sets the graphs.
    veAttributeNode& k = *e.Keys(g).at(i);
    // The handles sit 0.05 before and after the key: for the alpha key at 0.2 they are at 0.15 and
    // 0.25.
    k.SetCurvePoints(k.frame - 0.05f, c0y, k.frame + 0.05f, c1y);
}

struct Scene {
    const char* name;
    std::function<void(Rig&)> build;        // before Start
    std::function<void(Rig&, int)> before;  // before each update, when set
    // Indexed by int(mode). The two values differ in every scene, so one can't stand in for the
    // other.
    uint64_t golden[2];                     // update modes 0 and 1
};

// The effect moves and turns while it plays.
void Wander(Rig& r, int i) {
    // Depends on the update number alone and draws no random numbers, so it leaves the seeded
    // sequence as it is. x climbs by 3 from -60 to 57 and jumps back at update 40; y hops about
    // between 0 and 48, which makes large steps for the tweening.
    r.fx->SetX(float(i % 40) * 3.0f - 60.0f);
    r.fx->SetY(float((i * 7) % 25) * 2.0f);
}

void Spread(veEffect& fx, SpawnType cls, float w, float h) {
    fx.setclass(cls);
    // The run lasts 120 updates, about 4 seconds at 30 a second, so the width reaches its half at
    // 3000 ms and the angle below keeps turning nearly to the end.
    Set(fx, kEffectWidth, {{0, w}, {3000, w / 2}});
    Set(fx, kEffectHeight, {{0, h}});
    Set(fx, kEffectAngle, {{0, 0}, {4000, 270}});
}

void Grid(veEffect& fx, int mgx, int mgy, bool reverse) {
    fx.setemitatpoints(1);
    fx.setmgx(mgx);
    fx.setmgy(mgy);
    fx.setreversespawn(reverse ? 1 : 0);
    // Takes no argument and so works from the settings already made; keep it after them.
    fx.setspawndirection();
}

// The scenes' names tell what the end behaviours stand for: 0 kills a particle at the end of the
// line, 1 loops it round and 2 lets it go free.
void Traverse(Rig& r, int endbehaviour, bool bylife) {
    Spread(*r.fx, SpawnType::Line, 300, 0);
    r.fx->settraverseedge(1);
    r.fx->setendbehaviour(endbehaviour);
    r.fx->setdistancesetbylife(bylife ? 1 : 0);
    Busy(*r.em, 45, 1200);
    r.em->setlockangle(1);
}

veEffectPtr SubEffect(veEmitter& carrier, SpawnType cls, bool grouped) {
    veEffectPtr sub = CreateDefaultEffect(&carrier);
    sub->setclass(cls);
    Set(*sub, kEffectWidth, {{0, 30}});
    Set(*sub, kEffectHeight, {{0, 20}});
    veEmitterPtr em = rig::AddEmitter(*sub);
    em->setimage(DiscShape(6, 6, 1, false));
    Busy(*em, 20, 300);
    // Draws are hashed in the order they are made, so a particle that lands in the wrong layer
    // changes the result.
    em->setzlayer(2);
    if (grouped) sub->SetGroupParticles(1);
    carrier.addeffect(sub);
    return sub;
}

// Sub-effects whose particles carry sub-effects, `depth` levels down: the
// deepest particles have eleven entities above them.
void Nest(veEmitter& carrier, int depth) {
    if (depth == 0) return;
    veEffectPtr sub = CreateDefaultEffect(&carrier);
    veEmitterPtr em = rig::AddEmitter(*sub);
    em->setimage(DiscShape(4, 4, 1, false));
    // Each level lives 60 ms longer than the one it carries: from depth 4 down to 1 the lives are
    // 440, 380, 320 and 260. Particle numbers multiply from level to level, so even a small rise
    // in the amount weighs heavily on the pool.
    Busy(*em, 5, 200.0f + 60.0f * float(depth));
    carrier.addeffect(sub);
    // The emitter gets its own sub-effect after its effect was handed to the carrier. That works
    // because addeffect keeps the same object and not a copy.
    Nest(*em, depth - 1);
}

// Each scene starts from a reset engine and a fresh seed, so scenes can be added or moved without
// touching the others' values. Within a scene, a changed setting or an extra random number changes
// both of its values.
const Scene kScenes[] = {
    {"point, moving, aligned to its motion",
     [](Rig& r) {
         Busy(*r.em, 60, 900);
         r.em->setlockangle(1);
         r.em->setanglerelative(1);
         // Replaces the plain shape that RunScene sets before the build: four frames to animate
         // through, and a measured radius.
         r.em->setimage(DiscShape(8, 8, 4, true));
         r.em->setanimate(1);
         r.em->setrandomstartframe(1);
         Set(*r.fx, kEffectAngle, {{0, 0}, {4000, 360}});
     },
     Wander,
     {0x6ad49b7f287c653eull, 0xf5bcfc09b54296e6ull}},
    {"area, random, inwards, relative particles",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Area, 200, 120);
         r.fx->setemissiontype(0);
         Busy(*r.em, 50, 1000);
         r.em->setParticlesrelative(1);
     },
     Wander,
     {0x5a2c0611cbc8b2b4ull, 0xf6507d28c200a482ull}},
    {"area grid, backwards, alternating",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Area, 160, 90);
         Grid(*r.fx, 4, 3, true);
         r.fx->setemissiontype(3);
         Busy(*r.em, 40, 800);
         r.em->setuniform(0);
         Set(*r.em, kEmitterStretch, {{0, 0.4f}});
     },
     nullptr,
     {0x29f23748d32611b4ull, 0x3ddcc8238904a2efull}},
    {"line, random, outwards",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Line, 250, 0);
         r.fx->setemissiontype(1);
         Busy(*r.em, 50, 1000);
     },
     Wander,
     {0x2b628459548257e1ull, 0x0b5b51120d7886bdull}},
    {"line grid, specified angle",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Line, 250, 0);
         Grid(*r.fx, 5, 1, false);
         r.fx->setemissiontype(2);
         Busy(*r.em, 30, 700);
     },
     nullptr,
     {0x2ed074a4c1a713afull, 0x6cdabd967d4f8643ull}},
    {"line traversal, killed at the end", [](Rig& r) { Traverse(r, 0, false); }, nullptr, {0x984b128d50654c4aull, 0xe51f76d9dca06538ull}},
    {"line traversal, looping round", [](Rig& r) { Traverse(r, 1, false); }, nullptr, {0x8e4d36d87c069f88ull, 0x66789e130303e097ull}},
    {"line traversal, let free", [](Rig& r) { Traverse(r, 2, false); }, nullptr, {0xfc25bb4e8dce4164ull, 0xf7c5a2815e17afe5ull}},
    {"line traversal, distance set by life", [](Rig& r) { Traverse(r, 0, true); }, nullptr, {0x269f41a3f2d9f602ull, 0x52a39ae03278e1e7ull}},
    {"ellipse, random half arc",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Ellipse, 180, 100);
         r.fx->SetEllipseArc(180);
         r.fx->setemissiontype(1);
         Busy(*r.em, 50, 1000);
         // The counts differ, 2 here and 3 for the colour, so that mixing up the two repeats would
         // show.
         r.em->setalpharepeat(2);
         r.em->setcolorrepeat(3);
     },
     Wander,
     {0xd605d1e9df2d419aull, 0x010e14f515ee378eull}},
    {"ellipse grid",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Ellipse, 150, 150);
         Grid(*r.fx, 8, 1, false);
         r.fx->setemissiontype(0);
         Busy(*r.em, 40, 900);
     },
     nullptr,
     {0x5b302521aec96f99ull, 0x39e1615ab43f21e6ull}},
    {"zoomed, single and one-shot emitters",
     [](Rig& r) {
         // The zoom grows for the first half of the run, so the boxes, radii and steps it scales
         // are covered while it changes.
         Set(*r.fx, kEffectGlobalz, {{0, 1}, {2000, 2.5f}});
         Busy(*r.em, 40, 800);
         veEmitterPtr single = rig::AddEmitter(*r.fx);
         Busy(*single, 1, 500);
         single->setsingleparticle(1);
         veEmitterPtr once = rig::AddEmitter(*r.fx);
         Busy(*once, 90, 600);
         once->setoneshot(1);
     },
     Wander,
     {0x7b5a1066ecb68d37ull, 0xe3cdea3f883a7cc8ull}},
    {"curved graphs: quadratic and cubic segments, clamped",
     [](Rig& r) {
         Busy(*r.em, 50, 900);
         // Only the middle alpha key is curved, so each of its two segments has a handle at one
         // end. Scalex has its first two keys curved, which gives its first segment handles at
         // both ends. The heights of 1.6 here and 300 for red lie beyond 1 and 255 to bring in the
         // clamping.
         Curve(*r.em, kEmitterAlpha, 1, 1.6f, 0.2f);
         Curve(*r.em, kEmitterScalex, 0, 0.1f, 2.5f);
         Curve(*r.em, kEmitterScalex, 1, 0.4f, 1.8f);
         Curve(*r.em, kEmitterR, 1, 0, 300);
         Curve(*r.em, kEmitterVelocity, 0, 1, 2.2f);
     },
     Wander,
     {0x8d781e41173595f3ull, 0x28bd7e1c6da265acull}},
    {"sub-effects, plain and grouped",
     [](Rig& r) {
         Spread(*r.fx, SpawnType::Area, 150, 100);
         Busy(*r.em, 12, 700);
         SubEffect(*r.em, SpawnType::Point, false);
         veEmitterPtr other = rig::AddEmitter(*r.fx);
         Busy(*other, 8, 600);
         other->setzlayer(4);
         SubEffect(*other, SpawnType::Ellipse, true);
     },
     Wander,
     {0xacfc6180068de12bull, 0x4a886db3a68402c6ull}},
    {"sub-effects nested four deep",
     [](Rig& r) {
         Busy(*r.em, 6, 900);
         Nest(*r.em, 4);
     },
     Wander,
     {0x17bfd8decb197e2dull, 0x62827886b2c76c5full}},
};

uint64_t RunScene(const Scene& s, UpdateMode mode, RecordingRenderer& gfx) {
    ResetEngineState();
    // Seeded before the rig exists, so that any random number drawn while building or starting
    // comes from the same sequence in each run.
    SeedRnd(11);
    Rig r(400, mode);
    r.em->setimage(DiscShape(10, 8, 1, false));
    // Build comes after the default shape, so a scene can replace it, and before Start, as the
    // scene's keys have to be in place by then.
    s.build(r);
    r.Start();
    for (int i = 0; i < 120; ++i) {
        if (s.before) s.before(r, i);
        r.pm->Update();
    }
    // Guards the golden value itself: a scene that spawns next to nothing would still hash to
    // something steady while testing little.
    EXPECT_GT(r.pm->GetParticlesInUse(), 10) << s.name;
    Hash h;
    // The tree is hashed before anything is drawn, so this part holds the state as the last update
    // left it.
    HashManager(h, *r.pm);
    r.pm->SetScreenSize(640, 480);
    // The recorder is shared by all runs; without this the draws of earlier scenes would go into
    // the hash.
    gfx.draws.clear();
    r.pm->DrawParticles(0.5f);
    EXPECT_FALSE(gfx.draws.empty()) << s.name;
    HashDraws(h, gfx.draws);
    return h.h;
}

TEST_F(GoldenRunsTest, SpawnShapesAndSubEffectsRunAsTheyAlwaysHave) {
    // The checks don't stop at a failure, so one run lists every scene and mode that changed.
    for (const Scene& s : kScenes)
        for (UpdateMode mode : {UpdateMode::Compiled, UpdateMode::Interpolated})
            EXPECT_EQ(RunScene(s, mode, gfx_), s.golden[int(mode)]) << std::hex << s.name << ", mode " << int(mode);
}

TEST_F(GoldenRunsTest, SuperEffectMembersRunAsTheyAlwaysHave) {
    const uint64_t golden[2] = {0xc25eed76ca90bccaull, 0x7f32443eb71430deull};
    for (UpdateMode mode : {UpdateMode::Compiled, UpdateMode::Interpolated}) {
        ResetEngineState();
        SeedRnd(5);
        auto pm = std::make_unique<veParticleManager>();
        pm->Create(500, 1);
        pm->SetUpdateMode(mode);
        veEffectPtr super = CreateDefaultEffect(nullptr);
        super->MakeSuper();
        for (SpawnType cls : {SpawnType::Point, SpawnType::Area}) {
            veEffectPtr member = CreateDefaultEffect(nullptr);
            // The members are tied to the manager one by one, because only the super effect is
            // passed to AddEffect below.
            member->assignParticleManager(pm.get());
            Spread(*member, cls, 120, 80);
            veEmitterPtr em = rig::AddEmitter(*member);
            // One member has a measured radius and the other doesn't, so both ways of finding it
            // feed the super effect's radius.
            em->setimage(DiscShape(8, 8, 1, cls == SpawnType::Area));
            Busy(*em, 40, 900);
            member->compile_all();
            super->AddGroupedEffect(member);
        }
        // Moved off the origin so that the members' placement under the super effect shows in the
        // hash.
        super->SetX(25);
        super->SetY(-10);
        pm->AddEffect(super, 0);
        for (int i = 0; i < 120; ++i) pm->Update();
        Hash h;
        HashManager(h, *pm);
        // The super effect never runs, but its members grow its box and radius.
        HashEntity(h, *super);
        pm->SetScreenSize(640, 480);
        gfx_.draws.clear();
        pm->DrawParticles(0.5f);
        HashDraws(h, gfx_.draws);
        EXPECT_EQ(h.h, golden[int(mode)]) << std::hex << "mode " << int(mode);
        // Runs after the hash is taken and while the super effect is still alive; that is declared
        // after the manager and so is released first when the loop body ends.
        pm->destroy();
    }
}

}  // namespace
