/*
 * Runs effects through a particle manager, or by calling Update directly, and checks what the
 * updates leave behind: ages, current graph values, dying and destroyed states, and places in the
 * manager's lists. The helpers build an effect with its manager already assigned, since Update
 * raises a fatal error without one, and link emitters to it. Where graph values matter, keys come
 * first, then compile_all, then an update. Several tests build a chain of effect, emitter and
 * sub-effect to see how far a call reaches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle.h"
#include "engine/particle_manager.h"
#include "platform/fatal.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

class EffectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A pool of ten particles, the number the hardkill test expects back as unused.
        pm_.Create(10, 1);
    }

    // Assigning the manager does not make it run the effect: a test either calls AddEffect or
    // drives Update itself.
    std::shared_ptr<veEffect> Bare() {
        auto e = std::make_shared<veEffect>();
        e->assignParticleManager(&pm_);
        return e;
    }
    static std::shared_ptr<veEmitter> AddEmitter(veEffect& e, const std::string& path = "") {
        auto em = std::make_shared<veEmitter>();
        em->setparentEffect(&e);
        em->path = path;
        e.AddChild(em.get());
        return em;
    }

    veParticleManager pm_;
};

// An effect with nothing to run counts its updates in idletime and survives a count of 100; the
// next update destroys it and takes it off the manager's list in the same pass. DoNotTimeout keeps
// the count at 0, so such an effect stays until something else ends it.
TEST_F(EffectTest, EffectWithoutEmittersEndsAfterTheIdleLimit) {
    auto e = Bare();
    auto forever = Bare();
    forever->DoNotTimeout(1);
    pm_.AddEffect(e, 0);
    pm_.AddEffect(forever, 0);
    for (int i = 0; i < 100; ++i) pm_.Update();
    EXPECT_EQ(e->idletime, 100);
    EXPECT_FALSE(e->rest->destroyed);
    EXPECT_EQ(pm_.effects[0].size(), 2u);
    pm_.Update();  // the 101st
    EXPECT_TRUE(e->rest->destroyed);
    ASSERT_EQ(pm_.effects[0].size(), 1u);
    EXPECT_EQ(pm_.effects[0][0], forever);
    for (int i = 0; i < 200; ++i) pm_.Update();
    EXPECT_FALSE(forever->rest->destroyed);
    EXPECT_EQ(forever->idletime, 0);
}

// The age must pass the length, not just reach it. Thirty updates of about 33.33 ms stop a hair
// short of 1000; the 31st gets to 1033.33, so the age returns to 0 and dob moves to the current
// time. The overshoot is dropped: the next update gives one plain step.
TEST_F(EffectTest, LoopedEffectRestartsItsAgeOnceItExceedsTheLength) {
    auto looped = Bare();
    looped->setEffectlength(1000);
    looped->DoNotTimeout(1);
    auto plain = Bare();
    plain->DoNotTimeout(1);
    pm_.AddEffect(looped, 0);
    pm_.AddEffect(plain, 0);
    for (int i = 0; i < 30; ++i) pm_.Update();  // 999.99976 ms: not beyond 1000
    EXPECT_FLOAT_EQ(looped->age, 999.99976f);
    pm_.Update();
    EXPECT_EQ(looped->age, 0);
    EXPECT_EQ(looped->dob, pm_.CURRENT_TIME);
    EXPECT_EQ(looped->spawnage, 1033);  // the highest age reached is kept
    EXPECT_GT(plain->age, 1000);
    pm_.Update();
    EXPECT_NEAR(looped->age, EngineUpdateTime(), 1e-3);
}

TEST_F(EffectTest, SuperEffectRunsItsMembersThroughTheManager) {
    auto super = std::make_shared<veEffect>();
    auto a = Bare(), b = Bare();
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // type.
    EXPECT_THROW(
        {
            try {
                super->AddGroupedEffect(a);
            } catch (const FatalError& err) {
                EXPECT_STREQ(err.what(), "This is not a super effect. Use MakeSuper first before adding effects.");
                throw;
            }
        },
        FatalError);
    super->MakeSuper();
    super->AddGroupedEffect(a);
    super->AddGroupedEffect(b);
    EXPECT_EQ(a->parent, super.get());
    // Members are kept apart from children, yet a position set on the super effect reaches them.
    EXPECT_TRUE(super->children.empty());

    super->SetX(40);
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(b->x, 40);
    pm_.AddEffect(super, 0);
    for (int i = 0; i < 3; ++i) pm_.Update();
    EXPECT_NEAR(a->age, 3 * EngineUpdateTime(), 1e-3);
    EXPECT_NEAR(b->age, 3 * EngineUpdateTime(), 1e-3);
    // The super effect itself never runs.
    super->Update();
    EXPECT_EQ(super->age, 0);
    // Its capture captures the members.
    a->x = 50;
    super->Capture();
    EXPECT_EQ(a->oldx, 50);
}

TEST_F(EffectTest, UpdateWithoutManagerIsFatal) {
    veEffect e;
    try {
        e.Update();
        FAIL() << "no error raised";
    } catch (const FatalError& err) {
        EXPECT_STREQ(err.what(), "No Partical Manager assigned to effect");
    }
}

// One effect with keys on every graph; values at sample times agree across modes.
std::shared_ptr<veEffect> GraphedEffect(veParticleManager& pm) {
    auto e = std::make_shared<veEffect>();
    e->assignParticleManager(&pm);
    e->setclass(SpawnType::Area);
    // The aspect is unlocked because a locked one ignores the sizey keys, which would leave that
    // graph untested.
    e->setlockaspect(0);
    e->DoNotTimeout(1);
    using Add = veAttributeNodePtr (veEffect::*)(float, float);
    const Add adds[] = {&veEffect::addlife,      &veEffect::addamount,        &veEffect::addsizex,
                        &veEffect::addsizey,     &veEffect::addvelocity,      &veEffect::addweight,
                        &veEffect::addspin,      &veEffect::addalpha,         &veEffect::addemissionangle,
                        &veEffect::addemissionrange, &veEffect::addwidth,     &veEffect::addheight,
                        &veEffect::addangle,     &veEffect::addstretch,       &veEffect::addglobalz};
    // Each graph gets its own start value, 1, 1.5, 2 and so on, so reading the wrong graph shows
    // up. Within a graph the value triples by 400 ms and ends at half its start, the last stretch
    // being curved: life runs 1, 3, 0.5.
    float v = 1;
    for (Add add : adds) {
        (e.get()->*add)(0, v);
        (e.get()->*add)(400, v * 3);
        (e.get()->*add)(1000, v / 2)->SetCurvePoints(700, v, 900, v);
        v += 0.5f;
    }
    e->compile_all();
    return e;
}

TEST_F(EffectTest, BothUpdateModesGiveTheSameValuesAtSampleTimes) {
    // 20 ms per update: every third update falls on a 30 ms sample.
    SetUpdateFrequency(50);
    veParticleManager fast, live;
    fast.Create(0, 1);
    live.Create(0, 1);
    live.SetUpdateMode(UpdateMode::Interpolated);
    auto a = GraphedEffect(fast), b = GraphedEffect(live);
    fast.AddEffect(a, 0);
    live.AddEffect(b, 0);
    const std::function<float(const veEffect&)> values[] = {
        [](const veEffect& e) { return e.currentlife; },          [](const veEffect& e) { return e.currentamount; },
        [](const veEffect& e) { return e.currentsizex; },         [](const veEffect& e) { return e.currentsizey; },
        [](const veEffect& e) { return e.currentvelocity; },      [](const veEffect& e) { return e.currentweight; },
        [](const veEffect& e) { return e.currentspin; },          [](const veEffect& e) { return e.currentalpha; },
        [](const veEffect& e) { return e.currentemissionangle; }, [](const veEffect& e) { return e.currentemissionrange; },
        [](const veEffect& e) { return e.currentwidth; },         [](const veEffect& e) { return e.currentheight; },
        [](const veEffect& e) { return e.angle; },                [](const veEffect& e) { return e.currentstretch; },
        [](const veEffect& e) { return e.currentglobalz; },       [](const veEffect& e) { return e.z; }};
    for (int n = 1; n <= 60; ++n) {
        fast.Update();
        live.Update();
        // Tables hold one value per 30 ms, so the modes are compared where the age is a multiple
        // of both 20 and 30: updates 3, 6, 9 at 60, 120, 180 ms.
        if (n % 3) continue;
        ASSERT_EQ(a->age, float(20 * n));
        for (size_t i = 0; i < std::size(values); ++i)
            EXPECT_FLOAT_EQ(values[i](*a), values[i](*b)) << "value " << i << " at update " << n;
    }
    EXPECT_EQ(a->currentlife, 0.5f);  // past the last key
    // Sixty updates reach 1200 ms, and 1200 / 30 is 40; the index keeps counting although the keys
    // end at 1000.
    EXPECT_EQ(a->lookupframe, 40);
}

TEST_F(EffectTest, SubEffectValuesAreScaledByTheCarryingEffect) {
    auto top = Bare();
    top->SetLife(0.5f);
    top->SetEffectParticleSize(3, 5);
    top->SetEmissionAngle(2);
    auto em = AddEmitter(*top);
    em->dying = 1;
    auto sub = Bare();
    sub->setparentEmitter(em.get());
    sub->DoNotTimeout(1);
    sub->addlife(0, 0.8f);
    sub->addsizex(0, 2);
    sub->addsizey(0, 7);  // ignored: the aspect is locked
    sub->addemissionangle(0, 90);
    sub->addglobalz(0, 1);
    sub->compile_all();
    sub->Update();
    EXPECT_FLOAT_EQ(sub->currentlife, 0.4f);
    EXPECT_FLOAT_EQ(sub->currentsizex, 6);
    EXPECT_FLOAT_EQ(sub->currentsizey, 30);
    EXPECT_FLOAT_EQ(sub->currentemissionangle, 90);
    EXPECT_EQ(sub->dying, 1);  // taken from the emitter
    // Its own zoom 1 times that of the carrying effect, which has not run yet (0).
    EXPECT_FLOAT_EQ(sub->currentglobalz, 0);
}

// Centring puts the handle at half the current width and height during Update, replacing the 7 set
// by hand. A line has no height to halve, so its y stays 0, and a point gets 0 for both.
TEST_F(EffectTest, HandleFollowsTheSpawnAreaWhenCentred) {
    struct Case {
        SpawnType cls;
        int hx, hy;
    } cases[] = {
        {SpawnType::Area, 100, 50}, {SpawnType::Ellipse, 100, 50}, {SpawnType::Line, 100, 0}, {SpawnType::Point, 0, 0}};
    for (const Case& c : cases) {
        auto e = Bare();
        e->setclass(c.cls);
        e->sethandlecenter(1);
        e->sethandlex(7);
        e->addwidth(0, 200);
        e->addheight(0, 100);
        e->compile_all();
        e->Update();
        EXPECT_EQ(e->gethandlex(), c.hx) << "class " << int(c.cls);
        EXPECT_EQ(e->gethandley(), c.hy) << "class " << int(c.cls);
    }
}

TEST_F(EffectTest, SettersWithSideRules) {
    auto e = Bare();
    struct Arc {
        float arc;
        int offset;
    } arcs[] = {{180, 0}, {360, -90}, {90, 45}, {45.5f, 67}};
    // The offset is 90 minus half the arc, cut to an integer: 360 gives 90 - 180 = -90, and 45.5
    // ends at 67. The arc itself also reads back as an integer, hence 45 below.
    for (const Arc& a : arcs) {
        e->SetEllipseArc(a.arc);
        EXPECT_EQ(e->ellipseoffset, a.offset) << a.arc;
    }
    EXPECT_EQ(e->GetEllipseArc(), 45);
    // The reverse flag alone changes nothing; the direction flips when setspawndirection is
    // called.
    e->setreversespawn(1);
    EXPECT_EQ(e->spawndirection, 1);
    e->setspawndirection();
    EXPECT_EQ(e->spawndirection, -1);

    // An override holds its value against the graph.
    e->addvelocity(0, 5);
    e->addangle(0, 30);
    e->compile_all();
    e->SetVelocity(2);
    e->SetEffectAngle(12);
    e->Update();
    EXPECT_EQ(e->currentvelocity, 2);
    EXPECT_EQ(e->angle, 12);
    // The global zoom graph is empty and would give 1, so the 3 shows that the override holds.
    e->SetZ(3);
    e->Update();
    EXPECT_EQ(e->z, 3);
}

TEST_F(EffectTest, DirectoryIsMadeOnDemandAndLooksUpWithoutCase) {
    auto e = Bare();
    // Look-ups without a directory find nothing.
    EXPECT_EQ(e->GetEffect("FIRE"), nullptr);
    EXPECT_EQ(e->GetEmitter("FIRE/SPARK"), nullptr);
    e->path = "Folder/Fire";
    auto em = AddEmitter(*e, "Folder/Fire/Spark");
    auto sub = Bare();
    sub->path = "Folder/Fire/Spark/Smoke";
    em->addeffect(sub);
    // Passing the effect to itself creates the directory and enters the whole tree under it: the
    // emitter and its sub-effect are found without being added separately. Paths are set
    // beforehand because entries are looked up by them.
    e->AddEffect(e.get());
    ASSERT_TRUE(e->directory);
    EXPECT_EQ(e->GetEffect("folder/fire"), e);
    EXPECT_EQ(e->GetEmitter("FOLDER/FIRE/SPARK"), em);
    EXPECT_EQ(e->GetEffect("Folder/Fire/Spark/Smoke"), sub);
    EXPECT_EQ(e->GetEffect("Folder/Fire/Spark"), nullptr);  // an emitter, not an effect
    EXPECT_EQ(e->GetEmitter("nothing"), nullptr);
    e->destroy();
    EXPECT_FALSE(e->directory);
    EXPECT_EQ(e->GetEffect("folder/fire"), nullptr);
}

// The particle is linked by hand to the effect, its emitter and the manager, and hardkill must
// undo all of it, down to the sub-effect. The repeated calls check that the particle goes back
// once: the unused count stays at 10 and does not climb to 11.
TEST_F(EffectTest, DestroyIsIdempotentAndHardkillLeavesTheManager) {
    auto e = Bare();
    auto em = AddEmitter(*e);
    auto sub = Bare();
    em->addeffect(sub);
    pm_.AddEffect(e, 0);
    veParticle* p = pm_.GrabParticle(e.get(), 1, 2);
    p->emitter = em.get();
    p->PM = &pm_;
    em->AddChild(p);
    EXPECT_EQ(e->getParticlecount(), 1);
    EXPECT_EQ(e->HasParticles(), 1);

    e->hardkill();
    EXPECT_TRUE(e->rest->destroyed);
    EXPECT_TRUE(em->rest->destroyed);
    EXPECT_TRUE(sub->rest->destroyed);
    EXPECT_TRUE(pm_.effects[0].empty());
    EXPECT_TRUE(e->inuse[2].empty());
    EXPECT_EQ(pm_.GetParticlesUnUsed(), 10);
    e->destroy();
    e->hardkill();
    EXPECT_EQ(pm_.GetParticlesUnUsed(), 10);
    EXPECT_EQ(pm_.GetParticlesInUse(), 0);
}

// The test keeps its own shared pointer to the emitter, so its state can still be read after the
// effect has let go of it.
TEST_F(EffectTest, DyingEffectEndsWhenItsEmittersAreGone) {
    auto e = Bare();
    auto em = AddEmitter(*e);
    pm_.AddEffect(e, 0);
    pm_.Update();
    e->softkill();
    pm_.Update();  // the emitter follows the effect and, without particles, leaves it
    EXPECT_EQ(em->dying, 1);
    EXPECT_TRUE(em->rest->destroyed);
    EXPECT_TRUE(e->children.empty());
    EXPECT_FALSE(e->rest->destroyed);  // idle updates still to run
}

TEST_F(EffectTest, ChangeDobReachesEmittersAndTheirSubEffects) {
    auto e = Bare();
    auto em = AddEmitter(*e);
    auto sub = Bare();
    em->addeffect(sub);
    e->ChangeDob(-500);
    EXPECT_EQ(e->dob, -500);
    EXPECT_EQ(em->dob, -500);
    EXPECT_EQ(sub->dob, -500);
}

// The chain is effect, emitter a, sub-effect, then an emitter of its own, so a switch seen on
// subem has passed through every level.
TEST_F(EffectTest, SwitchesReachEmittersAndSubEffects) {
    auto e = Bare();
    auto a = AddEmitter(*e), b = AddEmitter(*e);
    auto sub = Bare();
    auto subem = AddEmitter(*sub);
    a->addeffect(sub);
    e->showone(b.get());
    EXPECT_EQ(a->visible, 0);
    EXPECT_EQ(b->visible, 1);
    e->showall();
    EXPECT_EQ(a->visible, 1);
    e->hideall();
    EXPECT_EQ(b->visible, 0);
    EXPECT_EQ(subem->visible, 0);
    e->SetGroupParticles(1);
    EXPECT_EQ(b->groupparticles, 1);
    EXPECT_EQ(subem->groupparticles, 1);
    e->DoNotTimeout(1);
    EXPECT_EQ(sub->doesnottimeout, 1);
    // Only the effect's own emitters count; the one inside the sub-effect does not make it 3.
    EXPECT_EQ(e->emittercount(), 2);
}

}  // namespace
