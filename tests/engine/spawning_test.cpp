/*
 * Checks when an emitter spawns, where its particles start and which values they start with. Most
 * tests build a rig, replace graph keys, start it and update the manager, then read the new
 * particles from the emitter's children in spawn order. Keys have to be set before Start(),
 * because that is where the graphs are compiled. Where the expected numbers depend on time, an
 * amount is a rate per second, and at 30 updates per second an amount of 30 gives one particle per
 * update.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine_state.h"
#include "particle_rig.h"
#include "platform/fatal.h"
#include "platform/random.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

using rig::Particles;
using rig::Rig;
using rig::Set;

class SpawningTest : public EngineTest {
protected:
};

// Counts the manager's grabs, so that a spawn loop that goes on past an empty pool shows.
class CountingManager : public veParticleManager {
public:
    // Counts the call before forwarding it, so a grab that finds the pool empty is counted too.
    veParticle* GrabParticle(veEffect* effect, int grouped, int layer) override {
        ++grabs;
        return veParticleManager::GrabParticle(effect, grouped, layer);
    }
    int grabs = 0;
};

TEST_F(SpawningTest, TheAccumulatorTurnsTheAmountIntoWholeParticles) {
    struct Case {
        float frequency;
        float amount;
        std::vector<int> spawns;  // new particles per update
    };
    // Each update adds amount / frequency to the counter and spawns its whole part. For 45 at 30
    // per second that is 1.5: one particle with 0.5 left over, then 2.0 and two particles.
    const Case cases[] = {
        {30, 15, {0, 1, 0, 1, 0, 1}},  // counter 0.5, 1.0, ...
        {30, 30, {1, 1, 1, 1, 1, 1}},
        {30, 45, {1, 2, 1, 2, 1, 2}},
        {60, 30, {0, 1, 0, 1, 0, 1}},
        {30, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetUpdateFrequency(c.frequency);
        Rig r;
        Set(*r.em, kEmitterAmount, {{0, c.amount}});
        r.Start();
        std::vector<int> got;
        int before = 0;
        for (size_t i = 0; i < c.spawns.size(); ++i) {
            r.pm->Update();
            // The growth of the number in use equals the spawns as long as no particle dies; the
            // default life of 1000 ms outlasts these six updates.
            got.push_back(r.pm->GetParticlesInUse() - before);
            before = r.pm->GetParticlesInUse();
        }
        EXPECT_EQ(got, c.spawns) << "amount " << c.amount << " at " << c.frequency << "/s";
    }
}

TEST_F(SpawningTest, AnEmptyPoolEndsTheSpawnLoopAndTheAmountIsStillConsumed) {
    auto counting = std::make_unique<CountingManager>();
    // Taken before the pointer is moved into the rig, which then owns the manager; it is valid as
    // long as the rig lives.
    CountingManager* pm = counting.get();
    Rig r(50, UpdateMode::Compiled, std::move(counting));
    // About 33 million particles per update, far beyond the pool of 50.
    Set(*r.em, kEmitterAmount, {{0, 1e9f}});
    r.Start();
    r.pm->Update();
    EXPECT_EQ(r.pm->GetParticlesInUse(), 50);
    EXPECT_EQ(pm->grabs, 51);  // the 51st came back empty and ended the loop
    // Only the fraction is carried over, not the millions that found no particle.
    EXPECT_GE(r.em->counter, 0.0f);
    // The bound is half of one update's amount, about 16.7 million. Had the unspawned particles
    // stayed in the counter, it would hold about 33 million.
    EXPECT_LT(r.em->counter, 1e9f / 30 / 2);
    r.pm->Update();
    // The pool is still full, so the second update makes one failing grab and stops.
    EXPECT_EQ(pm->grabs, 52);
}

TEST_F(SpawningTest, GridPointsAreVisitedRowByRowForwardsOrBackwards) {
    struct Case {
        int reverse;
        std::vector<std::pair<float, float>> points;
    };
    const Case cases[] = {
        {0, {{0, 0}, {50, 0}, {100, 0}, {0, 50}, {50, 50}, {100, 50}}},
        {1, {{100, 50}, {50, 50}, {0, 50}, {100, 0}, {50, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.fx->setclass(SpawnType::Area);
        // Without the centred handle the grid starts at the effect's own corner, so the expected
        // points begin at (0, 0).
        r.fx->sethandlecenter(0);
        // Three points across 100 and two down 50 lie 100 / (3 - 1) = 50 and 50 / (2 - 1) = 50
        // apart.
        r.fx->setmgx(3);
        r.fx->setmgy(2);
        r.fx->setemitatpoints(1);
        r.fx->setreversespawn(c.reverse);
        r.fx->setspawndirection();
        Set(*r.fx, kEffectWidth, {{0, 100}});
        Set(*r.fx, kEffectHeight, {{0, 50}});
        r.em->setsingleparticle(1);
        r.Start();
        r.pm->Update();
        std::vector<std::pair<float, float>> got;
        for (veParticle* p : Particles(*r.em)) got.push_back({p->x, p->y});
        EXPECT_EQ(got, c.points) << "reverse " << c.reverse;

        // A single-particle emitter spawns its grid once; its particles then loop.
        r.Run(60);
        EXPECT_EQ(r.pm->GetParticlesInUse(), 6);
        EXPECT_EQ(Particles(*r.em).size(), 6u);
    }
}

TEST_F(SpawningTest, ASingleParticlePointEmitterSpawnsOnce) {
    Rig r;
    r.em->setsingleparticle(1);
    // An ordinary emitter would spawn over 16 particles per update at this amount; the
    // single-particle setting has to win over it.
    Set(*r.em, kEmitterAmount, {{0, 500}});
    r.Start();
    r.Run(100);
    EXPECT_EQ(r.pm->GetParticlesInUse(), 1);
    EXPECT_LT(r.em->counter, 0.0f);
}

TEST_F(SpawningTest, AMovingPointEmitterSpreadsItsSpawnsAlongTheMove) {
    Rig r;
    Set(*r.em, kEmitterAmount, {{0, 90}});  // three per update
    r.Start();
    r.pm->Update();
    ASSERT_EQ(r.pm->GetParticlesInUse(), 3);
    // Moving the effect between two updates gives the emitter an old and a new position to spread
    // the next spawns between.
    r.fx->x = 30;
    r.fx->y = -60;
    r.pm->Update();
    std::vector<veParticle*> all = Particles(*r.em);
    ASSERT_EQ(all.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        // The move of (30, -60) is split into thirds: the new particles lie at x 10, 20 and 30,
        // the last one at the new position. Entries 0 to 2 are the particles from before the move.
        EXPECT_FLOAT_EQ(all[size_t(3 + i)]->x, 10.0f * float(i + 1));
        EXPECT_FLOAT_EQ(all[size_t(3 + i)]->y, -20.0f * float(i + 1));
        // The old values equal the spawn values: no tween from a previous life.
        EXPECT_EQ(all[size_t(3 + i)]->oldwx, all[size_t(3 + i)]->wx);
    }
}

TEST_F(SpawningTest, AlternatingEmissionSwitchesInwardsAndOutwardsAcrossUpdates) {
    Rig r;
    r.fx->setclass(SpawnType::Area);
    r.fx->sethandlecenter(0);
    r.fx->setemissiontype(3);
    Set(*r.fx, kEffectWidth, {{0, 100}});
    Set(*r.fx, kEffectHeight, {{0, 100}});
    // Away from the origin, world and local positions differ, so a direction computed from mixed
    // coordinates would show.
    r.fx->x = 200;
    r.fx->y = 100;
    // With one spawn in each update, the alternation has to be remembered from one update to the
    // next and cannot restart.
    Set(*r.em, kEmitterAmount, {{0, 30}});  // one per update
    r.Start();
    r.Run(6);
    std::vector<veParticle*> all = Particles(*r.em);
    ASSERT_EQ(all.size(), 6u);
    for (size_t i = 0; i < all.size(); ++i) {
        const veParticle& p = *all[i];
        // The angle points from the particle to the emitter for even particles and the other way
        // for odd ones.
        const float inwards = GetDirection(p.oldwx, p.oldwy, r.em->wx, r.em->wy);
        const float outwards = GetDirection(r.em->wx, r.em->wy, p.oldwx, p.oldwy);
        EXPECT_FLOAT_EQ(p.emissionangle, i % 2 == 0 ? inwards : outwards) << "particle " << i;
    }
}

TEST_F(SpawningTest, SplatterOffsetsAreWholePixelsInsideTheRadius) {
    Rig r;
    r.fx->x = 0.5f;  // offsets from a point that is not whole
    Set(*r.em, kEmitterAmount, {{0, 300}});
    Set(*r.em, kEmitterSplatter, {{0, 10}});
    r.Start();
    r.pm->Update();
    std::vector<veParticle*> all = Particles(*r.em);
    ASSERT_EQ(all.size(), 10u);
    bool moved = false;
    for (veParticle* p : all) {
        // Taking off the effect's 0.5 leaves the splatter alone; rounding the final position
        // instead of the offset would leave a fraction here.
        const float ox = p->x - 0.5f, oy = p->y;
        EXPECT_EQ(ox, std::trunc(ox));
        EXPECT_EQ(oy, std::trunc(oy));
        EXPECT_LT(std::hypot(ox, oy), 10.0f);
        moved = moved || ox != 0 || oy != 0;
    }
    // Without this, a splatter that does nothing would pass the checks above with offsets of 0.
    EXPECT_TRUE(moved);
}

// The draws of one update of a point emitter of the default graphs spawning one
// particle, made by hand: the amount variation, then life, size, the splatter
// pairs and the emission range. Speed, spin, weight and direction variation
// are bypassed.
TEST_F(SpawningTest, SplatterDrawsItsPairsInThePartOrder) {
    struct Case {
        const char* name;
        rig::Keys splatter;
        bool drawn;
        float radius;
    };
    // A single key of 0 turns the splatter off, while two keys of 0 keep the graph active with a
    // radius of 0.
    const Case cases[] = {
        {"radius 10", {{0, 10}}, true, 10},
        {"radius 0 that is not bypassed draws one pair", {{0, 0}, {5000, 0}}, true, 0},
        {"bypassed", {{0, 0}}, false, 0},
    };
    for (const Case& c : cases) {
        // Seeded before the rig is built, so a draw made while building or compiling would also
        // show up as a different state at the end.
        SeedRnd(1234);
        Rig r;
        Set(*r.em, kEmitterAmount, {{0, 30}});
        Set(*r.em, kEmitterSplatter, c.splatter);
        r.Start();
        ASSERT_EQ(r.em->bypass_splatter, c.drawn ? 0 : 1) << c.name;
        r.pm->Update();
        ASSERT_EQ(r.pm->GetParticlesInUse(), 1) << c.name;
        const veParticle& p = *Particles(*r.em)[0];

        ParkMillerRandom mine(1234);
        // A range of 0 to 0 still advances the generator, so these draws have to be repeated
        // although their results are not used.
        mine.RandomBetween(0, 0);   // amount variation
        mine.RandomBetween(-0.0f, 0);  // life
        mine.RandomBetween(0, 0);   // size x
        int ox = 0, oy = 0, pairs = 0;
        if (c.drawn) {
            // Pairs on or outside the circle are drawn again. With radius 0 the distance 0 >= 0
            // would repeat for ever, so the second condition ends the loop after one pair.
            do {
                // The cast cuts towards zero, which is what makes the offsets whole pixels.
                ox = int(mine.RandomBetween(-c.radius, c.radius));
                oy = int(mine.RandomBetween(-c.radius, c.radius));
                ++pairs;
            } while (GetDistance(0, 0, float(ox), float(oy)) >= c.radius && c.radius > 0);
        }
        mine.RandomBetween(0, 0);  // emission range
        // Equal states prove the same number of draws, which equal positions alone would not.
        EXPECT_EQ(EngineRandom().State(), mine.State()) << c.name;
        EXPECT_EQ(p.x, float(ox)) << c.name;
        EXPECT_EQ(p.y, float(oy)) << c.name;
        if (c.drawn && c.radius == 0) {
            EXPECT_EQ(pairs, 1);
        }
    }
}

TEST_F(SpawningTest, SpawnValuesComeFromTheStartOfTheGraphsAndTheEffect) {
    Rig r;
    Set(*r.em, kEmitterAmount, {{0, 30}});
    Set(*r.em, kEmitterBaseSpeed, {{0, 90}});
    Set(*r.em, kEmitterVelocity, {{0, 2}, {1, 0}});
    Set(*r.em, kEmitterAlpha, {{0, 0.5f}, {1, 1}});
    Set(*r.em, kEmitterR, {{0, 10.9f}, {1, 200}});
    Set(*r.em, kEmitterG, {{0, 20}});
    Set(*r.em, kEmitterB, {{0, 30}});
    Set(*r.em, kEmitterSizex, {{0, 64}});
    Set(*r.em, kEmitterScalex, {{0, 1}, {1, 3}});
    Set(*r.fx, kEffectVelocity, {{0, 1.5f}});
    Set(*r.fx, kEffectAlpha, {{0, 0.5f}});
    Set(*r.fx, kEffectSizex, {{0, 2}});
    r.em->setangleoffset(90);
    r.Start();
    r.pm->Update();
    ASSERT_EQ(r.pm->GetParticlesInUse(), 1);
    const veParticle& p = *Particles(*r.em)[0];
    // Graphs of two keys give their value one millisecond into their first
    // segment: the first key's value moved 1/1001 of the way to the second.
    const float step = 1.0f / 1001;
    EXPECT_EQ(p.lifetime, 1000);
    // The emitter's 90 times the effect's 1.5; the velocity graph enters the speed but not the
    // base speed.
    EXPECT_FLOAT_EQ(p.basespeed, 135);
    EXPECT_FLOAT_EQ(p.speed, 135 * (2 - 2 * step));
    // The emitter's value, about 0.5005, is multiplied by the effect's 0.5.
    EXPECT_FLOAT_EQ(p.alpha, (0.5f + 0.5f * step) * 0.5f);
    EXPECT_EQ(p.red, 11);  // 10.9 + 189.1 / 1001, truncated
    EXPECT_EQ(p.green, 20);
    EXPECT_EQ(p.blue, 30);
    EXPECT_FLOAT_EQ(p.width, 64);
    // Width 64 over the 32 pixel shape gives 2, times about 1.002 from the scale graph and 2 from
    // the effect's size, about 4.008.
    EXPECT_FLOAT_EQ(p.scalex, 64.0f / 32 * (1 + 2 * step) * 2);
    EXPECT_FLOAT_EQ(p.scaley, p.scalex);
    // The angle offset of 90 is added to the direction of flight.
    EXPECT_FLOAT_EQ(p.angle, 90 + p.direction);
    EXPECT_EQ(p.emitter, r.em.get());
    EXPECT_EQ(p.PM, r.pm.get());
    EXPECT_EQ(p.parent, r.em.get());
}

TEST_F(SpawningTest, RandomColourReadsEveryTableWithinItsOwnLength) {
    for (UpdateMode mode : {UpdateMode::Compiled, UpdateMode::Interpolated}) {
        Rig r(1000, mode);
        Set(*r.em, kEmitterAmount, {{0, 3000}});
        Set(*r.em, kEmitterR, {{0, 0}, {0.5f, 100}, {1, 200}});
        Set(*r.em, kEmitterG, {{0, 7}});
        Set(*r.em, kEmitterB, {{0, 9}});
        r.em->setrandomcolor(1);
        r.Start();
        // Green and blue compiled apart, to one entry: the index drawn over the
        // 1001 entries of red must not read past them.
        r.em->c_g = SingleValueTable(7);
        r.em->c_b = SingleValueTable(9);
        ASSERT_EQ(r.em->c_r->lastframe, 1000);
        r.pm->Update();
        std::vector<veParticle*> all = Particles(*r.em);
        ASSERT_EQ(all.size(), 100u);
        int reds_differ = 0;
        for (veParticle* p : all) {
            EXPECT_GE(p->red, 0);
            EXPECT_LE(p->red, 200);
            // An index such as 600 drawn for red lies past the single entry of green, and must
            // still give 7.
            EXPECT_EQ(p->green, 7) << "mode " << int(mode);
            EXPECT_EQ(p->blue, 9) << "mode " << int(mode);
            reds_differ += p->red != all[0]->red;
        }
        // At least one red has to differ from the first, or the index was not random.
        EXPECT_GT(reds_differ, 0);
        // The colour stays for the particle's life.
        const int red0 = all[0]->red;
        r.pm->Update();
        EXPECT_EQ(all[0]->red, red0);
    }
}

TEST_F(SpawningTest, LockAngleAndRandomAngle) {
    {
        Rig r;
        Set(*r.em, kEmitterAmount, {{0, 30}});
        Set(*r.em, kEmitterBaseSpeed, {{0, 100}});
        Set(*r.em, kEmitterVelocity, {{0, 1}});
        Set(*r.em, kEmitterBaseWeight, {{0, 10}});
        Set(*r.em, kEmitterWeight, {{0, 1}});
        Set(*r.em, kEmitterDirection, {{0, 30}});
        r.em->setlockangle(1);
        r.em->setangleoffset(45);
        r.Start();
        r.pm->Update();
        const veParticle& p = *Particles(*r.em)[0];
        // The offset of 45 must not be added when the angle is locked to the direction of flight.
        EXPECT_NEAR(p.angle, p.direction, 1e-3);
    }
    {
        Rig r;
        Set(*r.em, kEmitterAmount, {{0, 3000}});
        // With this angle type the offset is the width of a random range: 100 particles get angles
        // from 0 up to, but not including, 90.
        r.em->setangletype(1);
        r.em->setangleoffset(90);
        r.Start();
        r.pm->Update();
        for (veParticle* p : Particles(*r.em)) {
            EXPECT_GE(p->angle, 0.0f);
            EXPECT_LT(p->angle, 90.0f);
        }
    }
}

TEST_F(SpawningTest, AnEffectWithoutAManagerIsAFatalError) {
    Rig r;
    r.Start();
    r.fx->PM = nullptr;
    try {
        // Called directly, so the missing manager is met in the spawn step itself.
        r.em->updatespawns(nullptr);
        FAIL() << "no error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "No Partical Manager assigned to effect");
    }
    // Gives the effect its manager back before the rig is torn down.
    r.fx->PM = r.pm.get();
}

TEST_F(SpawningTest, SubEffectsAreCopiedForEveryParticle) {
    for (UpdateMode mode : {UpdateMode::Compiled, UpdateMode::Interpolated}) {
        Rig r(1000, mode);
        Set(*r.em, kEmitterAmount, {{0, 60}});
        veEffectPtr sub = CreateDefaultEffect(r.em.get());
        rig::AddEmitter(*sub);
        // Added before Start(), so that the sub-effect is compiled together with the effect.
        r.em->addeffect(sub);
        r.Start();
        r.pm->Update();
        std::vector<veParticle*> all = Particles(*r.em);
        ASSERT_EQ(all.size(), 2u);
        for (veParticle* p : all) {
            ASSERT_EQ(p->children.size(), 1u);
            auto* copy = dynamic_cast<veEffect*>(p->children.front());
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, sub.get());
            // The copy hangs below the particle and so follows it, while parentEmitter still names
            // the emitter it was copied for.
            EXPECT_EQ(copy->parent, p);
            EXPECT_EQ(copy->parentEmitter, r.em.get());
            // The rig assigned its manager before the sub-effect was added, so the copy has to get
            // it by the time it is spawned.
            EXPECT_EQ(copy->PM, r.pm.get());
            // The light copy keeps no graph keys of its own but the angle.
            EXPECT_EQ(copy->amount_keys.empty(), mode == UpdateMode::Compiled) << "mode " << int(mode);
        }
    }
}

}  // namespace
