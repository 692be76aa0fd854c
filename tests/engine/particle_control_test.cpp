/*
 * Runs small particle effects update by update and checks what happens to their particles: when
 * lives end or loop, how random walk, line traversal and graph repeats behave, and that the pool
 * gets each particle back. A test builds a Rig (manager, effect and one emitter), fills graphs
 * with Set, calls Start and then drives time with Update or Run. The update frequency, the random
 * seed and the table sampling step are set through free functions outside the rig, so their order
 * relative to building and starting it matters. The later tests compare whole runs, by hash or by
 * snapshot, to pin determinism and the agreement of the two update modes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/engine_state.h"
#include "particle_rig.h"
#include "platform/random.h"
#include "platform/recording_renderer.h"
#include "support/engine_fixture.h"

namespace {

using rig::Particles;
using rig::Rig;
using rig::Set;

class ParticleControlTest : public EngineTest {
protected:
};

// Keeps the tally of grabs and returns per particle; a return counts only when
// the particle was in use.
class TallyManager : public veParticleManager {
public:
    // A grab may give null, which is not counted, so the tally holds real particles only.
    veParticle* GrabParticle(veEffect* effect, int grouped, int layer) override {
        veParticle* p = veParticleManager::GrabParticle(effect, grouped, layer);
        if (p) ++grabs[p];
        return p;
    }
    // The state is read before the base call, which takes the particle back and would hide whether
    // it had been in use.
    void ReleaseParticle(veParticle* p) override {
        if (p && p->InUseByPool()) ++returns[p];
        veParticleManager::ReleaseParticle(p);
    }
    // Keyed by address. The pool hands the same particle out again, so a count above 1 is normal
    // and only the balance of the two maps tells anything.
    std::map<veParticle*, int> grabs, returns;
};

// The pool's books balance and no pooled particle is still listed by an emitter.
void ExpectPoolConsistent(veParticleManager& pm) {
    // The counters are kept apart from the list itself, so both are checked: every particle is in
    // use or unused, and the list is as long as its counter says.
    EXPECT_EQ(pm.unusedcount + pm.inusecount, pm.PoolSize());
    EXPECT_EQ(int(pm.UnUsed.size()), pm.unusedcount);
    for (veParticle* p : pm.UnUsed) {
        EXPECT_FALSE(p->InUseByPool());
        EXPECT_EQ(p->rest->link.owner, nullptr);
        EXPECT_EQ(p->emitter, nullptr);
    }
}

TEST_F(ParticleControlTest, ALifeEndsAtTheFirstUpdateItsAgeExceedsTheLifetime) {
    for (float frequency : {30.0f, 60.0f}) {
        SetUpdateFrequency(frequency);
        Rig r;
        // An amount is per second: 30 at 30 updates per second, or 60 at 60, spawns one particle
        // in each update.
        Set(*r.em, kEmitterAmount, {{0, frequency}});  // one per update
        r.Start();
        r.pm->Update();
        ASSERT_EQ(r.pm->GetParticlesInUse(), 1);
        // The pointer stays usable after the life ends, since the particle goes back to the pool
        // and is not deleted.
        veParticle* p = Particles(*r.em)[0];

        // The same clock in 32-bit float.
        float now = EngineUpdateTime();
        // The particle is born in the first update, when the clock already shows one update's
        // time.
        const float dob = now;
        int expected = 0;
        // The additions are repeated rather than multiplied out, because the rounding error that
        // builds up decides the last update. Thirty steps of 33.33 ms should make 1000 ms, and
        // whether the sum exceeds it hangs on that error.
        while (now - dob <= 1000.0f) {
            now += EngineUpdateTime();
            ++expected;
        }
        // The particle has to survive expected - 1 updates and end in the one after the loop.
        for (int i = 1; i < expected; ++i) {
            r.pm->Update();
            ASSERT_TRUE(p->InUseByPool()) << frequency << "/s update " << i;
            EXPECT_EQ(p->emitter, r.em.get());
        }
        r.pm->Update();
        EXPECT_FALSE(p->InUseByPool()) << frequency << "/s";
        EXPECT_EQ(p->emitter, nullptr);
        // At 30/s the float clock lags the exact one and the life ends an update late.
        EXPECT_EQ(expected, frequency == 30.0f ? 31 : 60);
        ExpectPoolConsistent(*r.pm);
    }
}

TEST_F(ParticleControlTest, SingleParticlesLoopTheirLifeUntilReleased) {
    Rig r;
    r.em->setsingleparticle(1);
    Set(*r.em, kEmitterLife, {{0, 500}});
    r.Start();
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    int restarts = 0;
    float last_age = 0;
    // An age of exactly 500 does not end a life. Lives of 16 updates restart at 16, 32 and 48,
    // which makes 3; lives of 15 would restart a fourth time at 60.
    for (int i = 0; i < 60; ++i) {
        r.pm->Update();
        // The age only falls when a life starts over. The previous age plus one step must have
        // passed the lifetime, so no life is cut short.
        if (p->age < last_age) {
            ++restarts;
            EXPECT_EQ(p->age, 0.0f);
            EXPECT_GT(last_age + EngineUpdateTime(), 500.0f);
        }
        last_age = p->age;
        ASSERT_TRUE(p->InUseByPool());
    }
    EXPECT_EQ(restarts, 3);  // 2000 ms of 500 ms lives

    // From here on the current life is finished but not looped.
    r.pm->ReleaseParticles();
    int updates = 0;
    // The limit of 100 keeps a particle that is never released from hanging the test.
    while (p->InUseByPool() && updates < 100) {
        // Taken before the update, so that after the loop it holds the last age seen while the
        // particle was in use.
        last_age = p->age;
        r.pm->Update();
        ++updates;
    }
    EXPECT_FALSE(p->InUseByPool());
    EXPECT_LE(last_age, 500.0f);          // the age ran on to its lifetime
    EXPECT_GE(updates, 1);
    EXPECT_EQ(r.pm->GetParticlesInUse(), 0);  // and no second particle was spawned
}

TEST_F(ParticleControlTest, TheRandomWalkStepsAboutEveryThirtyMilliseconds) {
    struct Case {
        float frequency;
        int period;  // updates between steps
    };
    // The timer counts whole milliseconds: 33 passes 30 at once, 16 needs two updates (32) and 8
    // needs four (32).
    for (const Case& c : {Case{30, 1}, Case{60, 2}, Case{120, 4}}) {
        SetUpdateFrequency(c.frequency);
        Rig r;
        Set(*r.em, kEmitterAmount, {{0, c.frequency}});
        Set(*r.em, kEmitterDirectionVariation, {{0, 5}});
        Set(*r.em, kEmitterDirectionVariationOt, {{0, 1}});
        r.Start();
        r.pm->Update();
        veParticle* p = Particles(*r.em)[0];
        std::vector<int> steps, expected;
        // A step is seen only as a change of randomdirection between updates. Collecting ones and
        // zeros lets a failure show the whole rhythm and not just a wrong total.
        float last = p->randomdirection;
        for (int i = 1; i <= 12; ++i) {
            r.pm->Update();
            steps.push_back(p->randomdirection != last ? 1 : 0);
            expected.push_back(i % c.period == 0 ? 1 : 0);
            last = p->randomdirection;
        }
        EXPECT_EQ(steps, expected) << c.frequency << "/s";
    }
}

TEST_F(ParticleControlTest, ZeroDirectionVariationAddsNothingButTheTimerRuns) {
    Rig r;
    Set(*r.em, kEmitterAmount, {{0, 30}});
    // Two keys keep the graph from being bypassed although its value is 0 throughout, so the
    // random walk code still runs; the assertion below confirms it.
    Set(*r.em, kEmitterDirectionVariation, {{0, 0}, {5000, 0}});  // not bypassed
    Set(*r.em, kEmitterDirection, {{0, 40}});
    r.Start();
    ASSERT_EQ(r.em->bypass_directionvariation, 0);
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    std::vector<int> timer;
    for (int i = 0; i < 3; ++i) {
        r.pm->Update();
        EXPECT_EQ(p->randomdirection, 0.0f);
        EXPECT_EQ(p->randomspeed, 0.0f);
        EXPECT_FLOAT_EQ(p->direction, 40.0f);
    }
    // At 30 updates per second the timer passes 30 ms and is cleared each time. One update of 8.33
    // ms then leaves 8, which shows both that it was cleared and that it still counts.
    SetUpdateFrequency(120);
    r.pm->Update();
    EXPECT_EQ(p->timetracker, 8);
}

// A line of 100 px traversed at 10 px per update.
struct LineCase {
    // 1 jumps back to the start and 0 ends the particle; the tests pair 2 with distancesetbylife,
    // where the age alone places the particle.
    int endbehaviour;
    int distancesetbylife;
};
// Call it before r.Start(); a test may override single settings in between. The step comes from
// 300 px per second at 30 updates per second.
Rig& TraversedLine(Rig& r, LineCase c) {
    r.fx->setclass(SpawnType::Line);
    r.fx->sethandlecenter(0);
    r.fx->settraverseedge(1);
    r.fx->setendbehaviour(c.endbehaviour);
    r.fx->setdistancesetbylife(c.distancesetbylife);
    Set(*r.fx, kEffectWidth, {{0, 100}});
    Set(*r.em, kEmitterAmount, {{0, 30}});
    Set(*r.em, kEmitterBaseSpeed, {{0, 300}});
    Set(*r.em, kEmitterVelocity, {{0, 1}});
    return r;
}

TEST_F(ParticleControlTest, ALoopedLineEndJumpsBackWithoutAStreak) {
    Rig r;
    TraversedLine(r, {1, 0});
    r.fx->setemitatpoints(1);  // starts at the left end
    r.fx->setmgx(1);
    r.em->setsingleparticle(1);
    r.Start();
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    EXPECT_EQ(p->directionlocked, 1);
    EXPECT_EQ(p->relative, 1);
    int jumps = 0;
    // Reaching the end takes 10 updates and passing it one more, so 25 updates have room for two
    // jumps but not for three.
    for (int i = 0; i < 25; ++i) {
        const float before = p->x;
        r.pm->Update();
        // Movement along the line only raises x, so a smaller x can only be the jump.
        if (p->x < before) {
            ++jumps;
            EXPECT_EQ(p->x, 0.0f);
            EXPECT_EQ(p->oldx, p->x);
            EXPECT_EQ(p->oldwx, p->wx);  // drawing does not tween across the line
            EXPECT_EQ(p->oldwy, p->wy);
        } else {
            // The particle may overshoot by one step of 10 px before the jump.
            EXPECT_LE(p->x, 100.0f + 10.0f);
        }
    }
    EXPECT_EQ(jumps, 2);
}

TEST_F(ParticleControlTest, AKilledLineEndEndsTheParticleAtItsNextUpdate) {
    Rig r;
    TraversedLine(r, {0, 0});
    r.Start();
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    int updates = 0;
    // Stops on the mark, on a return to the pool or at the limit; the assertion below accepts only
    // the mark.
    while (p->InUseByPool() && p->dead != 2 && updates < 30) {
        r.pm->Update();
        ++updates;
    }
    ASSERT_EQ(p->dead, 2);
    // The particle is left where it passed the end, and is not moved back, until the next update
    // returns it.
    EXPECT_GT(p->x, 100.0f);
    r.pm->Update();
    EXPECT_FALSE(p->InUseByPool());
}

TEST_F(ParticleControlTest, DistanceSetByLifeCrossesTheLineOnceAndAZeroLifeSitsAtTheEnd) {
    {
        Rig r;
        TraversedLine(r, {2, 1});
        // With no speed of its own the particle can only move because its age places it: after 15
        // updates, about 500 of 1000 ms, it is near x = 50.
        Set(*r.em, kEmitterBaseSpeed, {{0, 0}});
        r.Start();
        r.pm->Update();
        veParticle* p = Particles(*r.em)[0];
        EXPECT_EQ(p->x, 0.0f);
        r.Run(15);
        EXPECT_NEAR(p->x, p->age / 1000.0f * 100.0f, 1e-3);
    }
    {
        // A single particle of life 0 restarts its age at 0 at every update.
        Rig r;
        TraversedLine(r, {2, 1});
        // The share of life passed would be 0 / 0 here. It has to count as finished, putting the
        // particle at the end with a finite world position.
        Set(*r.em, kEmitterLife, {{0, 0}});
        r.fx->setmgx(1);  // one single particle on a line
        r.em->setsingleparticle(1);
        r.Start();
        r.Run(3);
        veParticle* p = Particles(*r.em)[0];
        EXPECT_EQ(p->lifetime, 0);
        EXPECT_EQ(p->x, 100.0f);
        EXPECT_TRUE(std::isfinite(p->wx));
    }
}

TEST_F(ParticleControlTest, AlphaRepeatRunsTheGraphSeveralTimesAtMostRepeatTimes) {
    Rig r;
    r.em->setsingleparticle(1);  // loops its age; the repeat age runs on
    r.em->setalpharepeat(3);
    Set(*r.em, kEmitterAlpha, {{0, 0}, {1, 1}});
    r.Start();
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    r.pm->Update();
    // Three times the rate of the age.
    EXPECT_NEAR(p->alpha, 3 * p->age / 1000.0f, 0.01);
    int drops = 0;
    float last = p->alpha;
    // 150 updates are 5000 ms, far more than the repeats need, so a further restart would show up
    // as an extra drop.
    for (int i = 0; i < 150; ++i) {
        r.pm->Update();
        // The graph only rises, so a fall means that it started again.
        if (p->alpha < last) ++drops;
        last = p->alpha;
    }
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(p->rest->acycles, 3);
    EXPECT_EQ(p->alpha, 1.0f);  // past the last cycle the graph holds its end
}

TEST_F(ParticleControlTest, ColourRepeatAndSpin) {
    Rig r;
    Set(*r.em, kEmitterAmount, {{0, 30}});
    r.em->setcolorrepeat(2);
    Set(*r.em, kEmitterR, {{0, 0}, {1, 200}});
    Set(*r.em, kEmitterBaseSpin, {{0, 90}});
    Set(*r.em, kEmitterSpin, {{0, 1}});
    r.Start();
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    const float angle0 = p->angle;
    // Three updates are about 100 ms: red should be near 200 * 2 * 0.1 = 40 and the angle 9
    // degrees further. The age is still in the first of the two colour cycles, which last 500 ms
    // each.
    r.Run(3);
    EXPECT_NEAR(p->red, int(200 * 2 * p->age / 1000.0f), 2);
    EXPECT_NEAR(p->angle - angle0, 3 * 90.0f / 30.0f, 1e-3);  // 90 degrees per second
}

TEST_F(ParticleControlTest, AParticleCarryingASubEffectOutlivesItsLifeAndReturnsOnce) {
    auto tally = std::make_unique<TallyManager>();
    // Taken before the manager is moved into the rig, which then owns it; the pointer is valid as
    // long as r is.
    TallyManager* pm = tally.get();
    Rig r(200, UpdateMode::Compiled, std::move(tally));
    // One carrier that lives one life of 100 ms.
    r.em->setsingleparticle(1);
    r.em->setoneshot(1);
    Set(*r.em, kEmitterLife, {{0, 100}});
    // The sub-effect gets the emitter as its parent and is filled before addeffect, and all of
    // that comes before Start.
    veEffectPtr sub = CreateDefaultEffect(r.em.get());
    veEmitterPtr subem = rig::AddEmitter(*sub);
    Set(*subem, kEmitterAmount, {{0, 60}});
    Set(*subem, kEmitterLife, {{0, 300}});
    r.em->addeffect(sub);
    r.Start();
    r.pm->Update();
    ASSERT_EQ(r.pm->GetParticlesInUse(), 1);
    veParticle* carrier = Particles(*r.em)[0];

    int updates = 0;
    // Makes sure the branch below was entered; otherwise its checks could be skipped without
    // notice.
    bool saw_dead_with_children = false;
    while (carrier->InUseByPool() && updates < 200) {
        r.pm->Update();
        ++updates;
        // Past its lifetime but still in use: the carrier is marked dead and waits for its
        // children, so it must still have some.
        if (carrier->InUseByPool() && carrier->age > float(carrier->lifetime)) {
            saw_dead_with_children = true;
            EXPECT_EQ(carrier->dead, 1);
            EXPECT_FALSE(carrier->children.empty());
        }
        ExpectPoolConsistent(*r.pm);
    }
    EXPECT_TRUE(saw_dead_with_children);
    EXPECT_FALSE(carrier->InUseByPool());
    EXPECT_GT(float(updates) * EngineUpdateTime(), 300.0f);  // its sub-effect's particles lived 300 ms

    r.Run(200);  // everything ends
    EXPECT_EQ(r.pm->GetParticlesInUse(), 0);
    ExpectPoolConsistent(*r.pm);
    // More than one particle was grabbed, so the sub-effect spawned its own and the tally covers
    // both levels.
    EXPECT_GT(pm->grabs.size(), 1u);
    // Indexing returns adds a 0 for a particle that never came back, which then fails against its
    // grabs.
    for (const auto& [p, n] : pm->grabs) EXPECT_EQ(pm->returns[p], n);
}

TEST_F(ParticleControlTest, DestroyingTheEffectReturnsEveryParticleOnce) {
    auto tally = std::make_unique<TallyManager>();
    TallyManager* pm = tally.get();
    Rig r(300, UpdateMode::Compiled, std::move(tally));
    Set(*r.em, kEmitterAmount, {{0, 60}});
    veEffectPtr sub = CreateDefaultEffect(r.em.get());
    veEmitterPtr subem = rig::AddEmitter(*sub);
    Set(*subem, kEmitterAmount, {{0, 30}});
    r.em->addeffect(sub);
    r.Start();
    r.Run(10);
    // Makes sure that enough particles are alive for the clearing to mean something.
    ASSERT_GT(r.pm->GetParticlesInUse(), 20);
    r.pm->ClearInUse();  // then the effect's destruction meets the same particles again
    r.pm->ClearAll();
    ExpectPoolConsistent(*r.pm);
    EXPECT_EQ(r.pm->GetParticlesInUse(), 0);
    // Fewer returns than grabs are accepted here; more would mean that a particle was taken back
    // while it was not handed out.
    for (const auto& [p, n] : pm->returns) EXPECT_LE(n, pm->grabs[p]);
}

TEST_F(ParticleControlTest, AParticleFromThePoolStartsLikeAFreshOne) {
    SetUpdateFrequency(60);
    // A pool of one particle forces the second spawn to reuse the first, so p sees both lives.
    Rig r(1);
    // An area whose particles do not move keeps the emission angle a particle has.
    r.fx->setclass(SpawnType::Area);
    Set(*r.em, kEmitterAmount, {{0, 60}});
    // At 60 updates per second the ages are 0, 16.7 and 33.3, so a life of 20 ms ends in the third
    // update, which also spawns the next particle.
    Set(*r.em, kEmitterLife, {{0, 20}});
    Set(*r.em, kEmitterDirectionVariation, {{0, 5}});
    r.em->setangletype(2);
    r.Start();
    r.pm->Update();
    veParticle* p = Particles(*r.em)[0];
    p->emissionangle = 123;  // as a previous life of another emitter may leave it
    r.pm->Update();
    // One update adds 16.67 ms, counted as 16. The value has to be nonzero here for the later
    // check for 0 to prove a reset.
    EXPECT_EQ(p->timetracker, 16);
    r.pm->Update();  // ends, then is spawned again
    ASSERT_TRUE(p->InUseByPool());
    ASSERT_EQ(Particles(*r.em).size(), 1u);
    EXPECT_EQ(p->age, 0.0f);
    EXPECT_EQ(p->emissionangle, 0.0f);
    EXPECT_EQ(p->timetracker, 0);
    EXPECT_EQ(p->randomdirection, 0.0f);
}

TEST_F(ParticleControlTest, SettersKeepTheOldValueExceptAtAgeZero) {
    veParticle p;
    // At age 0 the old position follows the new one, so a particle just placed is not drawn
    // sliding in from elsewhere.
    p.SetX(5);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.oldx, 5.0f);
    p.age = 10;
    p.SetY(3);
    // With an age above 0 the old value is what the field held before: 0 for y, and 1 for z, which
    // starts at 1.
    EXPECT_EQ(p.oldy, 0.0f);
    p.SetZ(2);
    EXPECT_EQ(p.oldz, 1.0f);
    EXPECT_EQ(p.z, 2.0f);
}

// --- determinism and the two update modes ----------------------------------------------

// Three emitters using most of what spawning draws at random.
void BuildBusyEffect(Rig& r) {
    veEffect& fx = *r.fx;
    fx.setclass(SpawnType::Area);
    // Keys of effect graphs and base values are in milliseconds of effect time, here falling to
    // 100 at 1000. Over-lifetime graphs such as kEmitterVelocity run from 0 to 1, the share of a
    // particle's life. The golden hashes below depend on all these numbers, so a changed key
    // changes them too.
    Set(fx, kEffectWidth, {{0, 200}, {1000, 100}});
    Set(fx, kEffectHeight, {{0, 80}});
    fx.setemissiontype(3);
    veEmitter& a = *r.em;
    Set(a, kEmitterAmount, {{0, 60}, {2000, 120}});
    Set(a, kEmitterAmountVariation, {{0, 20}});
    Set(a, kEmitterLifeVariation, {{0, 300}});
    Set(a, kEmitterBaseSpeed, {{0, 80}});
    Set(a, kEmitterVelVariation, {{0, 40}});
    Set(a, kEmitterVelocity, {{0, 1}, {1, 0.2f}});
    Set(a, kEmitterBaseSpin, {{0, 45}});
    Set(a, kEmitterSpinVariation, {{0, 90}});
    Set(a, kEmitterSpin, {{0, 1}, {1, -1}});
    Set(a, kEmitterBaseWeight, {{0, 20}});
    Set(a, kEmitterWeightVariation, {{0, 10}});
    Set(a, kEmitterWeight, {{0, 1}});
    Set(a, kEmitterDirectionVariation, {{0, 3}});
    Set(a, kEmitterDirectionVariationOt, {{0, 1}});
    Set(a, kEmitterSizexVariation, {{0, 16}});
    Set(a, kEmitterSplatter, {{0, 6}});
    Set(a, kEmitterAlpha, {{0, 0}, {0.3f, 1}, {1, 0}});
    a.setangletype(1);
    a.setangleoffset(360);
    a.setuseeffectemission(0);
    Set(a, kEmitterEmissionRange, {{0, 30}});

    // The second emitter covers what the first leaves out: random colour and start frame,
    // animation, a locked angle and separate x and y sizes.
    veEmitterPtr b = rig::AddEmitter(fx);
    b->setimage(rig::BareShape(16, 16, 8));
    b->setuniform(0);
    b->setrandomcolor(1);
    b->setrandomstartframe(1);
    b->setanimate(1);
    b->setlockangle(1);
    Set(*b, kEmitterAmount, {{0, 40}});
    Set(*b, kEmitterBaseSpeed, {{0, 120}});
    Set(*b, kEmitterVelocity, {{0, 1}});
    Set(*b, kEmitterBaseWeight, {{0, 50}});
    Set(*b, kEmitterWeight, {{0, 1}});
    Set(*b, kEmitterSizeyVariation, {{0, 10}});
    Set(*b, kEmitterR, {{0, 255}, {0.5f, 0}, {1, 128}});
    Set(*b, kEmitterG, {{0, 0}, {1, 255}});
    Set(*b, kEmitterStretch, {{0, 0.5f}});
    Set(*b, kEmitterScaley, {{0, 1}, {1, 2}});

    // The third has no variation graphs; it adds repeated alpha and colour, whose cycle counts and
    // repeat ages go into the hash.
    veEmitterPtr c = rig::AddEmitter(fx);
    Set(*c, kEmitterAmount, {{0, 25}});
    Set(*c, kEmitterBaseSpeed, {{0, 60}});
    Set(*c, kEmitterVelocity, {{0, 1}});
    Set(*c, kEmitterScalex, {{0, 0.5f}, {1, 2}});
    Set(*c, kEmitterR, {{0, 255}, {1, 0}});
    c->setalpharepeat(2);
    c->setcolorrepeat(3);
    Set(*c, kEmitterAlpha, {{0, 1}, {1, 0}});
}

// Works on raw bytes, so 0.0 and -0.0 differ here although they compare equal. The product wraps
// modulo 2^64, which is well defined for unsigned types.
void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
}
// Meant for plain numbers; a struct with padding would bring undefined bytes into the hash.
template <class T>
void Mix(uint64_t& h, T v) {
    Mix(h, &v, sizeof v);
}

// FNV-1a over every value of every particle in use, emitter by emitter.
uint64_t HashParticles(veEffect& fx) {
    uint64_t h = 1469598103934665603ull;
    // The cast relies on every child of the effect being an emitter. The result depends on the
    // order of emitters, particles and fields, so a reordering changes the hash as well.
    for (veEntity* ec : fx.children) {
        for (veParticle* p : Particles(*static_cast<veEmitter*>(ec))) {
            for (float v : {p->x, p->y, p->oldx, p->oldy, p->wx, p->wy, p->oldwx, p->oldwy, p->z, p->speed,
                            p->basespeed, p->direction, p->angle, p->oldangle, p->relativeangle, p->scalex,
                            p->scaley, p->width, p->height, p->alpha, p->weight, p->gravity, p->baseweight,
                            p->speedvec.x, p->speedvec.y, p->framerate, p->currentframe, p->dob, p->age,
                            p->rest->rptageA, p->rest->rptageC, p->weightvariation, p->scalevariationx, p->scalevariationy,
                            p->gsizex, p->gsizey, p->velvariation, p->velseed, p->spinvariation,
                            p->directionvariaion, p->randomdirection, p->randomspeed, p->emissionangle})
                Mix(h, v);
            // The braced list needs one common type, hence the int() around dead.
            for (int v : {p->red, p->green, p->blue, p->lifetime, int(p->dead), p->rest->acycles, p->rest->ccycles, p->timetracker,
                          p->relative, p->directionlocked, p->layer})
                Mix(h, v);
        }
    }
    return h;
}

uint64_t RunBusy(int seed, UpdateMode mode, int updates) {
    // Seeding comes before the rig is built, so whatever draws at random during setup or the run
    // starts from the same state.
    SeedRnd(seed);
    Rig r(150, mode);  // small enough that particles come back from the pool and it runs dry
    BuildBusyEffect(r);
    r.Start();
    r.Run(updates);
    // Guards against comparing hashes of nearly empty effects.
    EXPECT_GT(r.pm->GetParticlesInUse(), 100);
    return HashParticles(*r.fx);
}

TEST_F(ParticleControlTest, ARunFromASeedRepeats) {
    for (UpdateMode mode : {UpdateMode::Compiled, UpdateMode::Interpolated}) {
        // The same seed has to repeat the hash and another seed has to change it; without the
        // second check a hash that ignores the particles would pass.
        const uint64_t first = RunBusy(7, mode, 300);
        EXPECT_EQ(RunBusy(7, mode, 300), first) << "mode " << int(mode);
        EXPECT_NE(RunBusy(8, mode, 300), first) << "mode " << int(mode);
        // Seeding with 0 gives the generator state 4660.
        EXPECT_EQ(RunBusy(0, mode, 300), RunBusy(4660, mode, 300)) << "mode " << int(mode);
    }
    // Golden values: a change here changes every seeded export.
    EXPECT_EQ(RunBusy(7, UpdateMode::Compiled, 300), 0x748ff3ca8ed692daull);
    EXPECT_EQ(RunBusy(7, UpdateMode::Interpolated, 300), 0xf997607f6d7ecb29ull);
}

// The particle's alpha, red and x scale are its emitter's graphs at its age,
// evaluated from the keys.
void ExpectValuesOfItsGraphs(veEmitter& e, const veParticle& p, float effectalpha) {
    const float L = float(p.lifetime);
    EXPECT_EQ(p.alpha, e.GetGraph(kEmitterAlpha, p.age, L) * effectalpha);
    EXPECT_EQ(p.red, SaturateToInt(e.GetGraph(kEmitterR, p.age, L)));
    // For example, a graph value of 3 with gsizex 1 and a width of 16 gives 3 * 1 * 16 / 32 = 1.5.
    EXPECT_EQ(p.scalex, e.GetGraph(kEmitterScalex, p.age, L) * p.gsizex * p.width / 32.0f);
}

// An emitter whose over-lifetime tables were not all sampled alike (the step
// or the longest life changed between compiles) reads each table as its own
// reader does: within the table's own end, at the table's own life.
TEST_F(ParticleControlTest, TablesSampledUnalikeAreEachReadAsTheirReaderReadsThem) {
    struct Case {
        const char* what;
        float first_step, second_step;
        float first_life, second_life;
    };
    // The first case resamples with a finer step, leaving alpha and red with shorter tables than
    // the x scale. The second keeps the step but shortens the life, leaving them with longer ones.
    for (const Case& c : {Case{"one life, shorter tables", 4, 1, 400, 400}, Case{"two lives", 1, 1, 400, 150}}) {
        SCOPED_TRACE(c.what);
        // The step takes effect when a table is compiled, so it is set before Start for all tables
        // and changed afterwards for two of them.
        SetOverLifetimeLookupStep(c.first_step);
        Rig r;
        veEmitter& e = *r.em;
        Set(e, kEmitterAmount, {{0, 300}});
        Set(e, kEmitterLife, {{0, c.first_life}});
        Set(e, kEmitterAlpha, {{0, 0}, {1, 1}});
        Set(e, kEmitterR, {{0, 0}, {1, 255}});
        Set(e, kEmitterScalex, {{0, 1}, {1, 3}});
        r.Start();
        // Only the life and the scale are sampled again.
        SetOverLifetimeLookupStep(c.second_step);
        Set(e, kEmitterLife, {{0, c.second_life}});
        // The life is compiled before the scale, whose table is sampled over the longest life.
        e.CompileGraph(kEmitterLife);
        e.CompileGraph(kEmitterScalex);
        // Without a difference in size the test would not reach the case it is meant for.
        ASSERT_NE(e.Table(kEmitterAlpha)->changes.size(), e.Table(kEmitterScalex)->changes.size());
        size_t checked = 0, at_end = 0;
        for (int u = 0; u < 40; ++u) {
            const std::vector<veParticle*> before = Particles(e);
            r.pm->Update();
            for (veParticle* p : Particles(e)) {
                // Particles that first appear in this update are left out; the check is about
                // those the update carried on.
                if (std::find(before.begin(), before.end(), p) == before.end()) continue;
                ExpectValuesOfItsGraphs(e, *p, r.fx->currentalpha);
                ++checked;
                // Adds 1 for an age in the last quarter of life, where reading with another
                // table's end or life shows most.
                at_end += p->age > 0.75f * float(p->lifetime);
            }
        }
        EXPECT_GT(checked, 1000u);
        EXPECT_GT(at_end, 50u);
    }
}

// Tables compiled again between updates are read afresh by the particles
// already alive, also when a table (held by the emitter alone) is refilled
// where it was, and when every table changes from many entries to one and back.
TEST_F(ParticleControlTest, TablesCompiledAgainAreReadAtTheNextUpdate) {
    Rig r;
    veEmitter& e = *r.em;
    Set(e, kEmitterAmount, {{0, 300}});
    Set(e, kEmitterLife, {{0, 500}});
    Set(e, kEmitterAlpha, {{0, 0}, {1, 1}});
    Set(e, kEmitterR, {{0, 0}, {1, 255}});
    Set(e, kEmitterScalex, {{0, 1}, {1, 3}});
    r.Start();
    r.Run(10);
    struct Step {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*compile)(veEmitter&);
    };
    // The steps run in this order on one live emitter: the second shrinks the tables that the
    // third fills again, and the reversed alpha graph of the first stays in force.
    const Step steps[] = {
        {"alpha refilled in place",
         [](veEmitter& em) {
             // A raw pointer adds no holder. Keeping the shared one would leave the emitter no
             // longer alone with the table, and the refill in place would not be tested.
             const veEmitterArray* old = em.Table(kEmitterAlpha).get();
             Set(em, kEmitterAlpha, {{0, 1}, {1, 0.25f}});
             em.CompileGraph(kEmitterAlpha);
             // A failed assertion leaves only this lambda; the loop below goes on.
             ASSERT_EQ(em.Table(kEmitterAlpha).get(), old);
         }},
        {"quick: one entry each", [](veEmitter& em) { em.Compile_Quick(); }},
        {"all again", [](veEmitter& em) { em.compile_all(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.compile(e);
        const std::vector<veParticle*> before = Particles(e);
        // Exactly one update follows each compile, so a particle still reading an old table is
        // caught at once.
        r.pm->Update();
        size_t checked = 0;
        for (veParticle* p : Particles(e)) {
            if (std::find(before.begin(), before.end(), p) == before.end()) continue;
            ExpectValuesOfItsGraphs(e, *p, r.fx->currentalpha);
            ++checked;
        }
        EXPECT_GT(checked, 50u);
    }
}

// The default comparison covers every field exactly, so two runs agree only if they match bit for
// bit or as equal numbers, without tolerance.
struct Snapshot {
    float x, y, speed, direction, angle, scalex, scaley, alpha, weight, framerate;
    int red, green, blue;
    bool operator==(const Snapshot&) const = default;
};

std::vector<std::vector<Snapshot>> RunModes(UpdateMode mode) {
    // 8 ms updates and lives of 1024 ms: every age is a whole sample of the
    // over-lifetime tables, and every base graph is constant.
    SetUpdateFrequency(125);
    // Both modes start from the same seed and must draw equally often, or the variations of all
    // later particles would drift apart.
    SeedRnd(99);
    // 250 particles per second living 1024 ms are about 256 alive, so a pool of 2000 never runs
    // dry.
    Rig r(2000, mode);
    veEmitter& e = *r.em;
    Set(e, kEmitterAmount, {{0, 250}});
    Set(e, kEmitterLife, {{0, 1024}});
    Set(e, kEmitterBaseSpeed, {{0, 100}});
    Set(e, kEmitterVelVariation, {{0, 30}});
    Set(e, kEmitterVelocity, {{0, 1}, {0.4f, 3}, {1, 0.5f}});
    Set(e, kEmitterBaseWeight, {{0, 40}});
    Set(e, kEmitterWeight, {{0, 0.5f}, {1, 2}});
    Set(e, kEmitterBaseSpin, {{0, 30}});
    Set(e, kEmitterSpinVariation, {{0, 60}});
    Set(e, kEmitterSpin, {{0, 1}, {1, 3}});
    Set(e, kEmitterAlpha, {{0, 0}, {0.25f, 1}, {1, 0}});
    Set(e, kEmitterR, {{0, 255}, {1, 0}});
    Set(e, kEmitterG, {{0, 0}, {0.5f, 255}, {1, 20}});
    Set(e, kEmitterScalex, {{0, 1}, {1, 4}});
    Set(e, kEmitterScaley, {{0, 2}, {1, 1}});
    Set(e, kEmitterDirection, {{0, 0}, {1, 180}});
    Set(e, kEmitterDirectionVariation, {{0, 2}});
    Set(e, kEmitterDirectionVariationOt, {{0, 1}, {1, 3}});
    Set(e, kEmitterFramerate, {{0, 10}, {1, 40}});
    Set(e, kEmitterStretch, {{0, 1}, {1, 0.5f}});
    e.setuniform(0);
    r.em->setalpharepeat(2);
    r.Start();
    std::vector<std::vector<Snapshot>> frames;
    for (int i = 0; i < 200; ++i) {
        r.pm->Update();
        std::vector<Snapshot> frame;
        for (veParticle* p : Particles(e))
            frame.push_back({p->x, p->y, p->speed, p->direction, p->angle, p->scalex, p->scaley, p->alpha,
                             p->weight, p->framerate, p->red, p->green, p->blue});
        // One entry per update, so a mismatch can be traced to the first update where the modes
        // part.
        frames.push_back(frame);
    }
    return frames;
}

TEST_F(ParticleControlTest, CompiledAndLiveModesAgreeAtSampleAlignedAges) {
    const auto compiled = RunModes(UpdateMode::Compiled);
    const auto live = RunModes(UpdateMode::Interpolated);
    ASSERT_EQ(compiled.size(), live.size());
    size_t compared = 0;
    for (size_t f = 0; f < compiled.size(); ++f) {
        // An assertion, because the loop below indexes both frames with the size of the first.
        ASSERT_EQ(compiled[f].size(), live[f].size()) << "update " << f;
        for (size_t i = 0; i < compiled[f].size(); ++i) {
            EXPECT_EQ(compiled[f][i], live[f][i]) << "update " << f << " particle " << i;
            ++compared;
        }
    }
    // Two particles per update build up to about 256, giving some 35000 comparisons over 200
    // updates; the bound catches runs that spawn too little.
    EXPECT_GT(compared, 10000u);
}

}  // namespace
