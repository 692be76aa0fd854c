/*
 * Checks how an effect's keys become lookup tables and how those tables read back. Keys are added
 * to a graph, a compile call samples them into a table, and the get functions index that table
 * while the interpolate functions work out a value for a given time, so the two can be compared.
 * Compile calls also travel on, from a super effect to its members and from an effect to its
 * emitters; the test subclasses stand in for those surroundings by overriding the hooks.
 */
#include "engine/effect_graphs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/emitter_graphs.h"
#include "support/engine_fixture.h"

namespace {

// The graphs with the effect around them reduced to what they ask for.
class TestEffect : public veEffectGraphs {
public:
    bool super = false;
    // Plain pointers: the listed objects belong to the test body and must outlive the compile
    // calls.
    std::vector<veEffectGraphs*> members;
    std::vector<veEmitterGraphs*> emitters;

protected:
    bool GraphIsSuper() const override { return super; }
    void ForEachGraphMember(const std::function<void(veEffectGraphs&)>& f) override {
        for (auto* m : members) f(*m);
    }
    void ForEachGraphEmitter(const std::function<void(veEmitterGraphs&)>& f) override {
        for (auto* e : emitters) f(*e);
    }
};

class TestEmitter : public veEmitterGraphs {
public:
    const veEffectGraphs* effect = nullptr;

protected:
    const veEffectGraphs* GraphParentEffect() const override { return effect; }
};

class EffectGraphsTest : public EngineTest {};

TEST_F(EffectGraphsTest, EmptyGraphsGiveZeroButGlobalZoomGivesOne) {
    veEffectGraphs effect;
    effect.compile_all();
    EXPECT_EQ(effect.interpolate_globalz(0), 1.0f);
    EXPECT_EQ(effect.interpolate_globalz(5000), 1.0f);
    ASSERT_EQ(effect.c_globalz->changes.size(), 1u);
    EXPECT_EQ(effect.get_globalz(0), 1.0f);
    EXPECT_EQ(effect.get_globalz(700), 1.0f);
    EXPECT_EQ(effect.interpolate_amount(0), 0.0f);
    EXPECT_EQ(effect.get_amount(0), 0.0f);
    // Never compiled: reads give the empty value rather than failing.
    veEffectGraphs fresh;
    EXPECT_EQ(fresh.get_globalz(3), 1.0f);
    EXPECT_EQ(fresh.get_life(3), 0.0f);
}

// The sampling step shows in the table sizes. With a last key at 1000 ms, one entry per
// millisecond gives 1001, both ends included; one per 30 ms gives 35, as 1000 / 30 rounds up to 34
// steps plus the entry at 0.
TEST_F(EffectGraphsTest, AngleStretchAndZoomAreSampledEveryMillisecond) {
    veEffectGraphs effect;
    effect.addstretch(0, 0);
    effect.addstretch(1000, 2);
    effect.addamount(0, 0);
    effect.addamount(1000, 2);
    effect.addangle(0, 0);
    effect.addangle(1000, 360);
    effect.compile_all();
    EXPECT_EQ(effect.c_stretch->changes.size(), 1001u);
    EXPECT_EQ(effect.c_angle->changes.size(), 1001u);
    EXPECT_EQ(effect.c_amount->changes.size(), 35u);
    EXPECT_EQ(effect.get_stretch(500), effect.interpolate_stretch(500));
    // The index counts 30 ms steps: 500 / 30 is 16 in integers, and entry 16 stands for 480 ms.
    EXPECT_EQ(effect.get_amount(500 / 30), effect.interpolate_amount(480));
    EXPECT_EQ(effect.effectangle_keys.size(), 2u);
}

TEST_F(EffectGraphsTest, AlphaCurvesStayWithinTheClampButKeysDoNot) {
    veEffectGraphs effect;
    // Control points at 5 and -5 would pull the curve far outside 0 to 1 between these two keys,
    // the one segment the loop samples.
    effect.addalpha(0, 0.5f)->SetCurvePoints(0, 0, 300, 5);
    effect.addalpha(1000, 0.5f)->SetCurvePoints(700, -5, 1000, 0);
    effect.addalpha(2000, 1.5f);
    for (int age = 0; age < 1000; age += 10) {
        const float v = effect.interpolate_alpha(age);
        ASSERT_GE(v, 0.0f) << age;
        ASSERT_LE(v, 1.0f) << age;
    }
    EXPECT_EQ(effect.interpolate_alpha(2000), 1.5f);
    EXPECT_EQ(effect.interpolate_alpha(9000), 1.5f);
}

// A super effect hands compile calls on and builds no table for itself, even though it has a life
// key here. A table pointer stays null until its graph is compiled, which tells the two apart.
TEST_F(EffectGraphsTest, SuperEffectsCompileTheirMembersOnly) {
    TestEffect member;
    member.addlife(0, 1);
    TestEffect super;
    super.super = true;
    super.addlife(0, 1);
    super.members.push_back(&member);
    super.compile_all();
    EXPECT_NE(member.c_life, nullptr);
    EXPECT_EQ(super.c_life, nullptr);

    TestEmitter emitter;
    member.emitters.push_back(&emitter);
    super.compile_quick();
    EXPECT_NE(emitter.c_alpha, nullptr);  // reached through the member
    EXPECT_EQ(super.c_amount, nullptr);
}

// The emitter's tables are as long as its longest life times the effect's life value, so the
// effect's life table must exist first. Uncompiled, it would read 0 and the 3000 ms expected here
// could not come out.
TEST_F(EffectGraphsTest, CompileAllCompilesEmittersAfterTheLifeTable) {
    TestEffect effect;
    effect.addlife(0, 2);
    TestEmitter emitter;
    emitter.effect = &effect;
    emitter.addlife(0, 1000);
    emitter.addlifevariation(0, 500);
    emitter.addalpha(0, 1);
    emitter.addalpha(1, 0);
    effect.emitters.push_back(&emitter);
    effect.compile_all();
    ASSERT_NE(emitter.c_alpha, nullptr);
    EXPECT_EQ(emitter.c_alpha->changes.size(), 3001u);  // (1000 + 500) x 2

    // compile_quick leaves the effect's tables and clears the emitter's bypasses.
    const auto life_table = effect.c_life;
    emitter.bypass_stretch = 1;
    effect.compile_quick();
    EXPECT_EQ(effect.c_life, life_table);
    EXPECT_EQ(emitter.c_alpha->changes.size(), 1u);
    EXPECT_EQ(emitter.bypass_stretch, 0);
}

// Every row of the table reaches its own list and table: a row pointing at
// another row's member would show up here.
TEST_F(EffectGraphsTest, EveryRowOwnsItsListAndTable) {
    veEffectGraphs effect;
    // Two rows sharing a member would collapse into one set entry and leave the count short.
    std::set<const void*> lists, tables;
    for (int i = 0; i < kEffectGraphCount; ++i) {
        const auto g = EffectGraph(i);
        lists.insert(&effect.Keys(g));
        tables.insert(&effect.Table(g));
        effect.AddKey(g, 100, float(i));
    }
    EXPECT_EQ(lists.size(), size_t(kEffectGraphCount));
    EXPECT_EQ(tables.size(), size_t(kEffectGraphCount));
    for (int i = 0; i < kEffectGraphCount; ++i) {
        ASSERT_EQ(effect.Keys(EffectGraph(i)).size(), 1u);
    }
    // The spelled-out methods land on their rows.
    EXPECT_EQ(&effect.Keys(kEffectAngle), &effect.effectangle_keys);
    // Adding appends: this key at 0 lands behind the one at 100, so a list keeps the order of
    // adding until it is sorted.
    const auto added = effect.addglobalz(0, 3);
    EXPECT_EQ(added, effect.globalz_keys.back());
    effect.compile_angle();
    EXPECT_EQ(effect.Table(kEffectAngle), effect.c_angle);
    EXPECT_EQ(effect.get_angle(100), float(kEffectAngle));
}

TEST_F(EffectGraphsTest, SortallOrdersEveryGraph) {
    veEffectGraphs effect;
    for (int i = 0; i < kEffectGraphCount; ++i) {
        const auto g = EffectGraph(i);
        effect.AddKey(g, 0, 1);
        effect.AddKey(g, 1000, 3);
        effect.AddKey(g, 500, 2);
    }
    effect.sortall();
    for (int i = 0; i < kEffectGraphCount; ++i) {
        const auto& keys = effect.Keys(EffectGraph(i));
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(keys[1]->frame, 500.0f) << EffectGraphInfo(EffectGraph(i)).name;
        EXPECT_EQ(keys[2]->frame, 1000.0f) << EffectGraphInfo(EffectGraph(i)).name;
    }
}

// Keys are duplicated, so an edit to one side leaves the other alone, while compiled tables are
// shared until one side compiles again. Compiling puts a new table in place instead of writing
// into the old one, so the source still reads 1 after the copy compiles its 9.
TEST_F(EffectGraphsTest, CopiesDuplicateKeysAndShareTables) {
    veEffectGraphs source;
    source.addsizex(0, 1)->SetCurvePoints(1, 2, 3, 4);
    source.compile_all();
    veEffectGraphs copy(source);
    ASSERT_EQ(copy.sizex_keys.size(), 1u);
    EXPECT_NE(copy.sizex_keys[0].get(), source.sizex_keys[0].get());
    EXPECT_EQ(copy.sizex_keys[0]->c1y, 4.0f);
    EXPECT_EQ(copy.c_sizex, source.c_sizex);
    copy.sizex_keys[0]->value = 9;
    EXPECT_EQ(source.sizex_keys[0]->value, 1.0f);
    copy.compile_sizex();
    EXPECT_NE(copy.c_sizex, source.c_sizex);
    EXPECT_EQ(source.get_sizex(0), 1.0f);
}

}  // namespace
