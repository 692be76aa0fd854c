/*
 * Checks how an emitter's graphs are compiled and how the result decides which work may be
 * bypassed. Base graphs have keys in milliseconds of effect time, while over-lifetime graphs have
 * keys from 0 to 1 and are sampled over the longest life a particle can have. That length comes
 * from the life and life variation tables times the parent effect's life, so those must be
 * compiled before the over-lifetime tables. The full compile also sets the bypass flags and
 * reaches sub-effects, whereas the quick one keeps just the values at age 0.
 */
#include "engine/emitter_graphs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/effect_graphs.h"
#include "support/engine_fixture.h"

namespace {

class TestEmitter : public veEmitterGraphs {
public:
    const veEffectGraphs* effect = nullptr;
    std::vector<veEffectGraphs*> subs;

protected:
    const veEffectGraphs* GraphParentEffect() const override { return effect; }
    void ForEachGraphSubEffect(const std::function<void(veEffectGraphs&)>& f) override {
        for (auto* s : subs) f(*s);
    }
};

// The effect's life is a constant 1, so lives set on the emitter count unscaled unless a test
// replaces it. It is compiled here because emitters read its table, not its keys.
class EmitterGraphsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        effect.addlife(0, 1);
        effect.compile_all();
        emitter.effect = &effect;
    }

    veEffectGraphs effect;
    TestEmitter emitter;
};

// The bypass flags as one value. Read fills it by position, and as all fields are ints a swapped
// pair would still compile, so both orders must be changed together.
struct Flags {
    int lifevariation = 0, stretch = 0, framerate = 0, splatter = 0, weight = 0, speed = 0, spin = 0,
        directionvariation = 0, colour = 0, scalex = 0, scaley = 0;
};

Flags Read(const veEmitterGraphs& e) {
    return {e.bypass_lifevariaton, e.bypass_stretch, e.bypass_framerate, e.bypass_splatter,
            e.bypass_weight,       e.bypass_speed,   e.bypass_spin,      e.bypass_directionvariation,
            e.bypass_colour,       e.bypass_scalex,  e.bypass_scaley};
}

// Compared as text, so a failing case prints the flags by name.
std::string Describe(const Flags& f) {
    return "lifevariation " + std::to_string(f.lifevariation) + " stretch " + std::to_string(f.stretch) +
           " framerate " + std::to_string(f.framerate) + " splatter " + std::to_string(f.splatter) + " weight " +
           std::to_string(f.weight) + " speed " + std::to_string(f.speed) + " spin " + std::to_string(f.spin) +
           " directionvariation " + std::to_string(f.directionvariation) + " colour " + std::to_string(f.colour) +
           " scalex " + std::to_string(f.scalex) + " scaley " + std::to_string(f.scaley);
}

// Keys every case starts from: each graph that can be bypassed holds
// something that keeps its work on, so a case changes only what it tests.
void Busy(veEmitterGraphs& e) {
    e.addlife(0, 1000);
    e.addlifevariation(0, 100);
    e.addstretch(0, 1);
    e.addframerate(0, 30);
    e.addsplatter(0, 5);
    // In each pair of base and variation one side is zero and the other is not: weight 10 and 0,
    // speed 100 and 0, spin 0 and 10. Either one alone must keep the work on.
    e.addbaseweight(0, 10);
    e.addweightvariation(0, 0);
    e.addweight(0, 1);
    e.addweight(1, 2);
    e.addbasespeed(0, 100);
    e.addvelvariation(0, 0);
    e.addbasespin(0, 0);
    e.addspinvariation(0, 10);
    e.adddirectionvariation(0, 1);
    e.addr(0, 255);
    e.addr(1, 0);
    e.addscalex(0, 1);
    e.addscalex(1, 2);
    e.addscaley(0, 1);
    e.addscaley(1, 2);
}

// The change is applied after Busy and before compile_all, so it edits keys, not tables.
struct BypassCase {
    std::string name;
    std::function<void(veEmitterGraphs&)> change;
    Flags expected;
};

TEST_F(EmitterGraphsTest, AnalyseEmitterSetsTheBypassFlags) {
    // Builds the expected flags from all zeros, so a case also fails if it sets a flag it does not
    // name.
    auto only = [](auto set) {
        Flags f;
        set(f);
        return f;
    };
    const std::vector<BypassCase> cases = {
        {"nothing to skip", [](veEmitterGraphs&) {}, Flags{}},
        {"zero single keys skip variation, speed, spin and direction",
         [](veEmitterGraphs& e) {
             for (auto g : {kEmitterLifeVariation, kEmitterBaseSpeed, kEmitterVelVariation, kEmitterBaseSpin,
                            kEmitterSpinVariation, kEmitterDirectionVariation}) {
                 e.Keys(g).clear();
                 e.AddKey(g, 0, 0);
             }
         },
         only([](Flags& f) { f.lifevariation = f.speed = f.spin = f.directionvariation = 1; })},
        {"a second life variation key keeps the variation",
         [](veEmitterGraphs& e) {
             // Both values are 0, yet the flag stays off: a second key is enough to keep the
             // variation.
             e.lifevariation_keys.clear();
             e.addlifevariation(0, 0);
             e.addlifevariation(500, 0);
         },
         Flags{}},
        // Entry 0 of an over-lifetime table is the value one millisecond into
        // the first segment: 0 here, although the graph rises to 5 later.
        {"stretch is judged by its first entry only",
         [](veEmitterGraphs& e) {
             e.stretch_keys.clear();
             e.addstretch(0, 0);
             e.addstretch(0.5f, 0);
             e.addstretch(1, 5);
         },
         only([](Flags& f) { f.stretch = 1; })},
        {"a stretch rising from its first key is not skipped",
         [](veEmitterGraphs& e) {
             // One millisecond into a life of 1100 the graph has already risen slightly above 0,
             // and any value other than 0 keeps the stretch.
             e.stretch_keys.clear();
             e.addstretch(0, 0);
             e.addstretch(1, 5);
         },
         Flags{}},
        {"no frame rate keys: one entry 0", [](veEmitterGraphs& e) { e.framerate_keys.clear(); },
         only([](Flags& f) { f.framerate = 1; })},
        // A non-empty over-lifetime graph is sampled across the whole life, so
        // its table never has one entry while particles live.
        {"a single zero frame rate key still samples the life",
         [](veEmitterGraphs& e) {
             e.framerate_keys.clear();
             e.addframerate(0, 0);
         },
         Flags{}},
        {"splatter 0 is skipped",
         [](veEmitterGraphs& e) {
             e.splatter_keys.clear();
             e.addsplatter(0, 0);
         },
         only([](Flags& f) { f.splatter = 1; })},
        {"no base weight nor variation",
         [](veEmitterGraphs& e) {
             // The weight variation is already 0 from Busy, so this removes the last source of
             // weight; the two weight keys over life cannot keep it on.
             e.baseweight_keys.clear();
             e.addbaseweight(0, 0);
         },
         only([](Flags& f) { f.weight = 1; })},
        {"no weight over life alone", [](veEmitterGraphs& e) { e.weight_keys.clear(); },
         only([](Flags& f) { f.weight = 1; })},
        {"only the red list is counted for colour",
         [](veEmitterGraphs& e) {
             e.r_keys.clear();
             e.addr(0, 200);
             e.addg(0, 10);
             e.addg(1, 20);
             e.addb(0, 30);
             e.addb(0.5f, 40);
         },
         only([](Flags& f) { f.colour = 1; })},
        {"scale lists of one key, whatever the value",
         [](veEmitterGraphs& e) {
             // The rule is fewer than two keys: one key of 7 is skipped here, and so is an empty
             // list.
             e.scalex_keys.clear();
             e.addscalex(0, 7);
             e.scaley_keys.clear();
         },
         only([](Flags& f) { f.scalex = f.scaley = 1; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEmitter e;
        e.effect = &effect;
        Busy(e);
        c.change(e);
        e.compile_all();
        EXPECT_EQ(Describe(Read(e)), Describe(c.expected));
    }
}

// A copy of the graphs takes the whole analysis, the life variation flag too
// (the engine's and the editor's copies leave that one out).
TEST_F(EmitterGraphsTest, ACopyOfTheGraphsTakesTheWholeAnalysis) {
    const Flags all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    emitter.bypass_lifevariaton = emitter.bypass_stretch = emitter.bypass_framerate = emitter.bypass_splatter = 1;
    emitter.bypass_weight = emitter.bypass_speed = emitter.bypass_spin = emitter.bypass_directionvariation = 1;
    emitter.bypass_colour = emitter.bypass_scalex = emitter.bypass_scaley = 1;
    emitter.b_red = 10;
    emitter.b_green = 20;
    emitter.b_blue = 30;
    // Confirms that the assignments above cover every flag; one left out would otherwise look like
    // a copying error.
    ASSERT_EQ(Describe(Read(emitter)), Describe(all));

    auto expect_all = [&](const veEmitterGraphs& copy, const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(Describe(Read(copy)), Describe(all));
        EXPECT_EQ(copy.b_red, 10);
        EXPECT_EQ(copy.b_green, 20);
        EXPECT_EQ(copy.b_blue, 30);
    };
    expect_all(veEmitterGraphs(emitter), "constructed");
    veEmitterGraphs assigned;
    assigned = emitter;
    expect_all(assigned, "assigned");
}

TEST_F(EmitterGraphsTest, ColourBypassKeepsTheColourAtAgeZero) {
    Busy(emitter);
    emitter.r_keys.clear();
    // The colour is stored as integers with the fraction cut off, so 200.7 is kept as 200.
    emitter.addr(0, 200.7f);
    emitter.addg(0, 10);
    emitter.addg(1, 20);
    emitter.addb(0, 30);
    emitter.compile_all();
    ASSERT_EQ(emitter.bypass_colour, 1);
    EXPECT_EQ(emitter.b_red, 200);
    EXPECT_EQ(emitter.b_green, 10);
    EXPECT_EQ(emitter.b_blue, 30);
    emitter.ResetByPassers();
    EXPECT_EQ(Describe(Read(emitter)), Describe(Flags{}));
    EXPECT_EQ(emitter.b_red, 0);
}

// The length is the sum of life and variation times the effect's life: (1000 + 500) x 2 = 3000,
// with one entry per millisecond plus the one at 0.
TEST_F(EmitterGraphsTest, LongestLifeSizesTheOverLifetimeTables) {
    effect.life_keys.clear();
    effect.addlife(0, 2);
    effect.compile_all();
    emitter.addlife(0, 1000);
    emitter.addlifevariation(0, 500);
    emitter.addalpha(0, 1);
    emitter.addalpha(1, 0);
    emitter.compile_all();
    EXPECT_EQ(emitter.getlongestlife(), 3000.0f);
    EXPECT_EQ(emitter.c_alpha->changes.size(), 3001u);
    EXPECT_EQ(emitter.c_alpha->life, 3000);
    EXPECT_EQ(emitter.get_alpha(1500, 1500), 0.0f);  // end of its own life: the last key
    // A particle's age is scaled from its own life to the table's: 750 of 1500 is half way, which
    // is entry 1500 of 3000.
    EXPECT_EQ(emitter.get_alpha(750, 1500), emitter.interpolate_alpha(1500, 3000));

    // The maximum over the tables' indices, each clamped to its own table.
    effect.life_keys.clear();
    // The effect's life peaks at 600 ms, index 20, where the emitter's single-key tables have long
    // ended and give their last values. The variation of 500 is still in its table, so the result
    // is (1000 + 500) x 3 = 4500.
    effect.addlife(0, 1);
    effect.addlife(600, 3);
    effect.compile_all();
    emitter.compile_life();
    EXPECT_EQ(emitter.getlongestlife(), 1500.0f * 3);
}

// Without a parent the effect's factor counts as 1: 1000 + 200 = 1200. Graphs that were never
// compiled give a length of 0.
TEST_F(EmitterGraphsTest, LongestLifeWithoutAnEffectUsesTheEmittersOwnLife) {
    TestEmitter orphan;
    orphan.addlife(0, 1000);
    orphan.addlifevariation(0, 200);
    orphan.addalpha(0, 1);
    orphan.addalpha(1, 0);
    orphan.compile_all();
    EXPECT_EQ(orphan.getlongestlife(), 1200.0f);
    EXPECT_EQ(orphan.c_alpha->changes.size(), 1201u);
    veEmitterGraphs bare;  // never compiled
    EXPECT_EQ(bare.getlongestlife(), 0.0f);
}

// A life of two billion milliseconds would need as many entries, so the table stops at 4000001.
// Reads still cover the whole life because the age is scaled to the table: half way lands in its
// middle and gives about 0.5, with one step now spanning 500 ms.
TEST_F(EmitterGraphsTest, HugeLivesGiveBoundedTables) {
    emitter.addlife(0, 1e9f);
    emitter.addlifevariation(0, 1e9f);
    emitter.addalpha(0, 1);
    emitter.addalpha(1, 0);
    emitter.compile_life();
    emitter.compile_lifevariation();
    emitter.compile_alpha();
    EXPECT_EQ(emitter.c_alpha->changes.size(), 4000001u);
    EXPECT_EQ(emitter.get_alpha(2e9f, 2e9f), 0.0f);
    EXPECT_NEAR(emitter.get_alpha(1e9f, 2e9f), 0.5f, 1e-5);
}

// The emitter has no life keys, so the length can come only from the particle's 2000 ms. Sampling
// is one millisecond ahead, hence 1001 / 2001, about 150.02. The result is a straight line despite
// the control points, as colour graphs ignore curves.
TEST_F(EmitterGraphsTest, RandomiseFollowsTheParticlesOwnLife) {
    emitter.addr(0, 100)->SetCurvePoints(0, 0, 0.3f, 255);
    emitter.addr(1, 200)->SetCurvePoints(0.7f, 0, 1, 0);
    veEntity particle;
    particle.lifetime = 2000;
    EXPECT_FLOAT_EQ(emitter.randomise_r(particle, 1000), 100.0f + 100.0f * 1001.0f / 2001.0f);
    EXPECT_FLOAT_EQ(emitter.interpolate_r(1000, 2000), emitter.randomise_r(particle, 1000));
}

// The quick compile replaces tables by a single entry, so every age reads the same: 900 of 1000
// gives what age 0 gives, although alpha rises to 1. Graphs outside its set keep their earlier
// table, as spin does.
TEST_F(EmitterGraphsTest, CompileQuickHoldsTheAgeZeroValues) {
    emitter.addlife(0, 1000);
    emitter.addalpha(0, 0.25f);
    emitter.addalpha(1, 1);
    emitter.addspin(0, 1);
    emitter.addspin(1, 5);
    emitter.addsplatter(0, 7);
    emitter.addsplatter(1000, 9);
    emitter.compile_all();
    const auto spin_table = emitter.c_spin;
    emitter.Compile_Quick();
    ASSERT_EQ(emitter.c_alpha->changes.size(), 1u);
    EXPECT_EQ(emitter.get_alpha(900, 1000), emitter.interpolate_alpha(0, 1000));
    EXPECT_EQ(emitter.c_r->changes.size(), 1u);
    EXPECT_EQ(emitter.c_spin, spin_table);  // spin is not among them
    ASSERT_EQ(emitter.c_splatter->changes.size(), 1u);
    EXPECT_EQ(emitter.get_splatter(20), emitter.interpolate_splatter(0));
}

TEST_F(EmitterGraphsTest, EveryRowOwnsItsListAndTable) {
    std::set<const void*> lists, tables;
    for (int i = 0; i < kEmitterGraphCount; ++i) {
        const auto g = EmitterGraph(i);
        lists.insert(&emitter.Keys(g));
        tables.insert(&emitter.Table(g));
        emitter.AddKey(g, 0, float(i));
    }
    EXPECT_EQ(lists.size(), size_t(kEmitterGraphCount));
    EXPECT_EQ(tables.size(), size_t(kEmitterGraphCount));
    for (int i = 0; i < kEmitterGraphCount; ++i) ASSERT_EQ(emitter.Keys(EmitterGraph(i)).size(), 1u);
    // Filling every row leaves this list empty, so no row refers to it. The as list is likewise
    // outside the table and is reached through its own method.
    EXPECT_TRUE(emitter.cvelvar_keys.empty());
    emitter.addas(0, 1);
    EXPECT_EQ(emitter.as_keys.size(), 1u);

    int base = 0, over = 0, linear = 0;
    for (const auto& row : kEmitterGraphs) {
        (row.info.time == GraphTime::Base ? base : over) += 1;
        linear += row.info.linear_only;
    }
    // These totals change when a graph is added or its kind is altered. The three linear ones are
    // the graphs that take no curves.
    EXPECT_EQ(base, 19);
    EXPECT_EQ(over, 13);
    EXPECT_EQ(linear, 3);
    emitter.compile_all();
    EXPECT_EQ(emitter.get_b(0, 1), float(kEmitterB));
    EXPECT_EQ(emitter.get_emissionrange(0), float(kEmitterEmissionRange));
}

TEST_F(EmitterGraphsTest, SortallOrdersEveryList) {
    for (int i = 0; i < kEmitterGraphCount; ++i) {
        const auto g = EmitterGraph(i);
        emitter.AddKey(g, 0, 1);
        emitter.AddKey(g, 1, 3);
        emitter.AddKey(g, 0.5f, 2);
    }
    // The as list has no row, so a sort that merely walked the table would miss it; it goes in
    // backwards to show that.
    emitter.addas(1, 3);
    emitter.addas(0.5f, 2);
    emitter.sortall();
    for (int i = 0; i < kEmitterGraphCount; ++i) {
        const auto& keys = emitter.Keys(EmitterGraph(i));
        EXPECT_EQ(keys[1]->frame, 0.5f) << EmitterGraphInfo(EmitterGraph(i)).name;
    }
    EXPECT_EQ(emitter.as_keys[0]->frame, 0.5f);
}

// The sub-effect is never compiled directly, so its table can come only from the emitter passing
// the call on.
TEST_F(EmitterGraphsTest, CompileAllReachesTheSubEffects) {
    veEffectGraphs sub;
    sub.addamount(0, 1);
    emitter.subs.push_back(&sub);
    emitter.compile_all();
    EXPECT_NE(sub.c_amount, nullptr);
}

}  // namespace
