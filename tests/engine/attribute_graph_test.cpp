/*
 * Checks that a list of keys gives one and the same value however it is read: evaluated directly,
 * through a compiled table, or through a flat array of keys. EvaluateGraph is first pinned to
 * hand-computed values and then serves as the reference against which the tables are compared,
 * entry by entry. MakeKeys turns plain rows into the node list those functions take, and a
 * GraphEval carries the clamp range and the mode of the graph. Later tests cover table sizes and
 * bounds, index clamping on reads, reuse of a table's storage, and the node and Bezier helpers.
 * Some tests also change engine settings, such as the thread count or the lookup step, before they
 * compile.
 */
#include "engine/attribute_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

// Adds nothing to EngineTest; it only gives these tests a suite name of their own.
class AttributeGraphTest : public EngineTest {};

// One row of test data for MakeKeys. The curve fields have defaults, so a plain key can be written
// as {frame, value}. The frame is in milliseconds for a base graph and a fraction of the lifetime
// for an over-lifetime graph.
struct Key {
    float frame, value;
    int curve = 0;
    float c0x = 0, c0y = 0, c1x = 0, c1y = 0;
};

veAttributeList MakeKeys(const std::vector<Key>& keys) {
    veAttributeList list;
    for (const Key& k : keys) {
        // Each key gets its own node, so a test may change or compare nodes without touching
        // another list built from the same rows.
        auto node = std::make_shared<veAttributeNode>();
        node->frame = k.frame;
        node->value = k.value;
        node->isCurve = k.curve;
        node->c0x = k.c0x;
        node->c0y = k.c0y;
        node->c1x = k.c1x;
        node->c1y = k.c1y;
        list.push_back(node);
    }
    return list;
}

// The linear value the rule gives inside a segment, computed the same way.
float Linear(float prev_value, float prev_time, float key_time, float key_value, int age) {
    // The tests pass -1 as prev_time for the segment that starts at a first key on frame 0. With
    // the next key at 1000, age 0 then gives p = 1/1001 and not 0. key_time must differ from
    // prev_time, since their difference is the divisor.
    const float p = (float(age) - prev_time) / (key_time - prev_time);
    return prev_value - p * (prev_value - key_value);
}

// The fields are, in order, the lower and upper bound for curve values, whether frames are
// fractions of a lifetime, and whether curve flags are ignored.
const GraphEval kUnit{0.0f, 1.0f, false, false};

// A lifetime of 0 goes with the base-graph cases, whose key times do not depend on it.
struct EvalCase {
    std::string name;
    std::vector<Key> keys;
    GraphEval shape;
    int age;
    float lifetime;
    float expected;
};

TEST_F(AttributeGraphTest, EvaluatesByTheOneRule) {
    // The two cubic cases show that the bounds act differently. Near p = 0.5 the first curve
    // reaches about 7.6 and is cut to the upper bound 1. The second falls to about -7.4 and is cut
    // to 0, and a clamped 0 counts as no curve value, so the linear result of about 0.4 is used
    // instead. The single-key cases rise from 0 at time 0: at age 250 of 500 the value is half of
    // 10.
    const std::vector<EvalCase> cases = {
        {"two keys, age 0 is one ms into the segment", {{0, 0}, {1000, 1}}, kUnit, 0, 0, 1.0f / 1001.0f},
        {"two keys, mid segment", {{0, 0}, {1000, 1}}, kUnit, 500, 0, Linear(0, -1, 1000, 1, 500)},
        {"two keys, at the last key", {{0, 0}, {1000, 1}}, kUnit, 1000, 0, 1},
        {"two keys, after the last key", {{0, 0}, {1000, 1}}, kUnit, 5000, 0, 1},
        {"single key, rise from 0 before it", {{500, 10}}, {0, 2000, false, false}, 250, 0, 5},
        {"single key, at it", {{500, 10}}, {0, 2000, false, false}, 500, 0, 10},
        {"single key, long after", {{500, 10}}, {0, 2000, false, false}, 99999, 0, 10},
        {"empty graph", {}, kUnit, 300, 0, 0},
        {"key values are never clamped", {{0, 0}, {100, 1.5f}}, kUnit, 100, 0, 1.5f},
        {"cubic overshoot returns the clamp bound",
         {{0, 0.5f, 1, 0, 0, 300, 10}, {1000, 0.5f, 1, 700, 10, 0, 0}},
         kUnit,
         500,
         0,
         1.0f},
        {"cubic undershoot clamped to 0 falls back to linear",
         {{0, 0.2f, 1, 0, 0, 300, -10}, {1000, 0.6f, 1, 700, -10, 0, 0}},
         kUnit,
         500,
         0,
         Linear(0.2f, -1, 1000, 0.6f, 500)},
        {"linear-only graphs ignore curve flags",
         {{0, 0, 1, 0, 0, 0.3f, 500}, {1, 255, 1, 0.7f, 500, 0, 0}},
         {0, 255, true, true},
         500,
         1000,
         Linear(0, -1, 1000, 255, 500)},
        {"over-lifetime keys sit at frame x lifetime",
         {{0, 0}, {1, 1}},
         {0, 1, true, false},
         1000,
         2000,
         1001.0f / 2001.0f},
        {"two keys at one frame: the second rules",
         {{0, 0}, {500, 3}, {500, 7}, {1000, 7}},
         {0, 20, false, false},
         500,
         0,
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected values repeat the float arithmetic of the rule but not necessarily its
        // exact order of operations, hence a comparison within a few units in the last place.
        EXPECT_FLOAT_EQ(EvaluateGraph(MakeKeys(c.keys), c.shape, c.age, c.lifetime), c.expected);
    }
}

TEST_F(AttributeGraphTest, CurveSegmentsFollowTheBezierOfTheirKeys) {
    // Only the later key is a curve: quadratic through its left control point.
    auto keys = MakeKeys({{0, 0}, {1000, 1, 1, 500, 0.9f, 0, 0}});
    // Age 500 in the segment from -1 to 1000 gives p = 501/1001, about 0.5005. This p is used
    // directly as the curve parameter, so only the y of the control points enters the expected
    // value, not their x.
    const float p = (500.0f + 1.0f) / 1001.0f;
    const float u = 1 - p;
    const float quad = u * u * 0.0f + 2 * p * u * 0.9f + p * p * 1.0f;
    EXPECT_NEAR(EvaluateGraph(keys, kUnit, 500), quad, 1e-6);
    // Both curves: cubic through previous.c1 and current.c0.
    keys = MakeKeys({{0, 0, 1, 0, 0, 100, 0.8f}, {1000, 1, 1, 900, 0.1f, 0, 0}});
    const float cubic = u * u * u * 0.0f + 3 * p * u * u * 0.8f + 3 * p * p * u * 0.1f + p * p * p * 1.0f;
    EXPECT_NEAR(EvaluateGraph(keys, kUnit, 500), cubic, 1e-6);
    // No previous key: no curve, the linear rise from 0.
    EXPECT_EQ(CurveValueBetween(nullptr, keys[0].get(), 0.5f, 0, 1), 0.0f);
}

// Compiled entries are the interpolated values at the sample times, for any
// sorted key set, curved or not.
TEST_F(AttributeGraphTest, CompiledTablesEqualInterpolationAtEverySample) {
    // A fixed seed makes every run build the same key sets, so a failing round can be repeated by
    // its number.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool over_lifetime = round % 2 == 1;
        const float span = over_lifetime ? 1.0f : 3000.0f;
        const int count = 1 + int(unit(rng) * 6);
        std::vector<Key> raw;
        for (int i = 0; i < count; ++i) {
            // Values spread over about -10 to 30 while the shape clamps to 0 to 20. Some keys thus
            // lie outside the bounds, which must cut curve values but never the key values
            // themselves.
            Key k{unit(rng) * span, unit(rng) * 40 - 10};
            k.curve = unit(rng) < 0.5f ? 1 : 0;
            k.c0x = k.frame - unit(rng) * span * 0.2f;
            k.c0y = unit(rng) * 60 - 20;
            k.c1x = k.frame + unit(rng) * span * 0.2f;
            k.c1y = unit(rng) * 60 - 20;
            raw.push_back(k);
        }
        // The keys are sorted before the nodes are made, so raw and keys have the same order and
        // raw.back() is the key that supplies the final table entry.
        std::sort(raw.begin(), raw.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
        const auto keys = MakeKeys(raw);
        // Every fifth round ignores the curve flags. Since 5 is odd, those rounds fall on base and
        // over-lifetime graphs alike.
        const GraphEval shape{0.0f, 20.0f, over_lifetime, round % 5 == 0};

        if (!over_lifetime) {
            const auto table = CompileBaseGraph(keys, shape, LookupStep(), 0.0f);
            ASSERT_GE(table->lastframe, 0);
            ASSERT_EQ(table->changes.size(), size_t(table->lastframe) + 1);
            for (int i = 0; i < table->lastframe; ++i) {
                // The comparison is exact, not approximate: a table entry has to be the very float
                // that direct evaluation gives. The factor 30 is the lookup step in milliseconds,
                // so entry 4 stands for age 120.
                ASSERT_EQ(table->changes[size_t(i)], EvaluateGraph(keys, shape, i * 30)) << "sample " << i;
            }
            // The last entry is not a sample at a multiple of the step but the value of the last
            // key, which is why the loop stops before lastframe.
            EXPECT_EQ(table->changes.back(), raw.back().value);
            EXPECT_EQ(table->life, 0);
        } else {
            const int life = 1 + int(unit(rng) * 5000);
            // The fraction has to be dropped: a lifetime of 1200.75 gives life 1200 and entries 0
            // to 1200. The comparison below therefore evaluates with the whole number.
            const auto table = CompileOverLifetimeGraph(keys, shape, float(life) + 0.75f);
            ASSERT_EQ(table->lastframe, life);
            EXPECT_EQ(table->life, life);
            for (int i = 0; i < life; ++i) {
                ASSERT_EQ(table->changes[size_t(i)], EvaluateGraph(keys, shape, i, float(life))) << "sample " << i;
            }
            EXPECT_EQ(table->changes.back(), raw.back().value);
        }
    }
}

// Keys as files may hold them: out of order, on the same frame, before 0,
// with a gap in the list; and tables long enough to be filled by several
// threads. Every entry is still the value the rule gives at its age.
TEST_F(AttributeGraphTest, CompiledTablesEqualInterpolationForAnyKeysAndLongTables) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Allows up to three threads, so the long tables of the later rounds are filled in parts. Each
    // part has to start at the right key on its own, without having walked the earlier ages.
    Engine().CompileThreads = 3;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Key> raw;
        const int count = 2 + int(unit(rng) * 6);
        for (int i = 0; i < count; ++i) {
            // Frames run from about -0.1 to 1.1, so keys can lie before birth and after the end of
            // life.
            Key k{unit(rng) * 1.2f - 0.1f, unit(rng) * 30 - 5};
            if (i > 0 && unit(rng) < 0.2f) k.frame = raw.back().frame;  // same frame as the one before
            k.curve = unit(rng) < 0.6f ? 1 : 0;
            k.c0y = unit(rng) * 50 - 20;
            k.c1y = unit(rng) * 50 - 20;
            raw.push_back(k);
        }
        // Every third round keeps the random order. In the others, sorting happens before the
        // nodes are made, so keys that share a frame have the same order in raw and in keys.
        if (round % 3 != 0)
            std::sort(raw.begin(), raw.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
        auto keys = MakeKeys(raw);
        // There are at least two keys, so the empty slot lands between two of them and the last
        // slot still holds a node. The check of the final entry relies on that.
        if (round % 4 == 1) keys.insert(keys.begin() + 1, nullptr);
        const GraphEval shape{-2.0f, 18.0f, true, round % 5 == 2};
        // Long enough for three threads in the later rounds.
        const int life = round < 8 ? 1 + int(unit(rng) * 3000) : 700000 + int(unit(rng) * 100000);
        const auto table = CompileOverLifetimeGraph(keys, shape, float(life));
        ASSERT_EQ(table->lastframe, life);
        for (int i = 0; i < life; ++i)
            ASSERT_EQ(table->changes[size_t(i)], EvaluateGraph(keys, shape, i, float(life))) << "sample " << i;
        EXPECT_EQ(table->changes.back(), raw.back().value);

        // The live mode's flat copy of the keys (gaps left out) reads the same,
        // before the first key and past the last one too.
        std::vector<FlatKey> flat;
        for (const auto& k : keys)
            if (k) flat.push_back(FlatKey::Of(*k));
        // Runs from two ages before birth to one past the lifetime when the life is short. The cap
        // of 5000 keeps the long rounds from evaluating every age a second time.
        for (int i = -2; i < std::min(life, 5000) + 2; ++i)
            ASSERT_EQ(EvaluateFlatKeys(flat.data(), flat.size(), shape, i, float(life)),
                      EvaluateGraph(keys, shape, i, float(life)))
                << "flat sample " << i;

        // The same keys as a base graph sampled every millisecond.
        std::vector<Key> base = raw;
        for (Key& k : base) k.frame *= 4000;
        const auto bkeys = MakeKeys(base);
        const GraphEval bshape{-2.0f, 18.0f, false, false};
        // The step here is 1 ms, so the index is the age itself. Scaled by 4000, the last key may
        // lie at or before 0; the table then has no samples before its final entry and the loop
        // does not run.
        const auto fine = CompileBaseGraph(bkeys, bshape, OverLifetimeLookupStep(), 0.0f);
        for (int i = 0; i < fine->lastframe; ++i)
            ASSERT_EQ(fine->changes[size_t(i)], EvaluateGraph(bkeys, bshape, i)) << "fine sample " << i;
    }
}

// A recompile refills the table it replaces only when nothing else holds it:
// a copy sharing the old table keeps its entries.
TEST_F(AttributeGraphTest, RecompilingRefillsOnlyATableNobodyElseHolds) {
    const GraphEval shape{0, 1, true, false};
    const auto keys_a = MakeKeys({{0, 1}, {0.5f, 0.2f, 1, 0, 0.9f, 0.6f, 0.1f}, {1, 0}});
    const auto keys_b = MakeKeys({{0, 0}, {0.25f, 1}, {1, 0.5f}});
    // The ASSERT lines leave only this lambda, which must return void for them to compile. A
    // failure inside it does not stop the calling test.
    auto expect_table = [&](const veEmitterArrayPtr& table, const veAttributeList& keys, int life) {
        ASSERT_EQ(table->changes.size(), size_t(life) + 1);
        EXPECT_EQ(table->lastframe, life);
        EXPECT_EQ(table->life, life);
        for (int i = 0; i < life; ++i)
            ASSERT_EQ(table->changes[size_t(i)], EvaluateGraph(keys, shape, i, float(life))) << "sample " << i;
        EXPECT_EQ(table->changes.back(), keys.back()->value);
    };
    // Long enough for the storage of large tables.
    const int life = 700000;
    veEmitterArrayPtr held = CompileOverLifetimeGraph(keys_a, shape, float(life));
    veEmitterArrayPtr current = held;
    // The old table is handed over to be refilled, but held still refers to it, so the call has to
    // come back with a different table. Refilling here would overwrite the entries that held
    // reads.
    current = CompileOverLifetimeGraph(keys_b, shape, float(life), std::move(current));
    EXPECT_NE(current, held);
    expect_table(held, keys_a, life);
    expect_table(current, keys_b, life);

    held.reset();
    const veEmitterArray* refilled = current.get();
    // With held released, current is the sole owner and the address must stay the same. The first
    // life shrinks the table to 3001 entries and the second grows it beyond its first size, so
    // both directions of resizing are covered.
    for (int next_life : {3000, life + 5000}) {
        const auto& keys = next_life == 3000 ? keys_a : keys_b;
        current = CompileOverLifetimeGraph(keys, shape, float(next_life), std::move(current));
        EXPECT_EQ(current.get(), refilled);
        expect_table(current, keys, next_life);
    }
}

TEST_F(AttributeGraphTest, TableSizesFollowTheLastKeyInListOrder) {
    const GraphEval shape{0, 2000, false, false};
    // The size is the number of steps that start before the last key, plus one entry for the key
    // itself. For 1000 at step 30 that is 34 samples, 0 to 990, and 35 entries; for 500 it is 17
    // samples and 18 entries.
    EXPECT_EQ(CompileBaseGraph(MakeKeys({{0, 0}, {1000, 1}}), shape, 30, 0)->changes.size(), 35u);
    const auto single = CompileBaseGraph(MakeKeys({{500, 10}}), shape, 30, 0);
    ASSERT_EQ(single->changes.size(), 18u);
    EXPECT_EQ(single->changes.back(), 10.0f);
    EXPECT_EQ(single->GetLastFrame(), 17);
    // The last key in list order decides, not the largest frame.
    EXPECT_EQ(CompileBaseGraph(MakeKeys({{1000, 1}, {60, 4}}), shape, 30, 0)->changes.size(), 3u);
    const auto at_zero = CompileBaseGraph(MakeKeys({{0, 7}}), shape, 30, 0);
    ASSERT_EQ(at_zero->changes.size(), 1u);
    EXPECT_EQ(at_zero->changes[0], 7.0f);
    const auto empty = CompileBaseGraph({}, shape, 30, 1.0f);
    ASSERT_EQ(empty->changes.size(), 1u);
    EXPECT_EQ(empty->changes[0], 1.0f);
    const auto fine = CompileBaseGraph(MakeKeys({{0, 0}, {1000, 2}}), shape, OverLifetimeLookupStep(), 0);
    EXPECT_EQ(fine->changes.size(), 1001u);

    const GraphEval ol{0, 1, true, false};
    EXPECT_EQ(CompileOverLifetimeGraph(MakeKeys({{0, 1}, {1, 0}}), ol, 3000)->changes.size(), 3001u);
    // Without a lifetime there is nothing to sample, so the single entry is the value of the last
    // key.
    const auto no_life = CompileOverLifetimeGraph(MakeKeys({{0, 1}, {1, 0.25f}}), ol, 0);
    ASSERT_EQ(no_life->changes.size(), 1u);
    EXPECT_EQ(no_life->changes[0], 0.25f);
    const auto ol_empty = CompileOverLifetimeGraph({}, ol, 3000);
    ASSERT_EQ(ol_empty->changes.size(), 1u);
    EXPECT_EQ(ol_empty->changes[0], 0.0f);
    EXPECT_EQ(ol_empty->life, 0);
}

// Keys and lifetimes from files can lie far beyond the editor's reach: the
// tables stay bounded and later ages read the last entry.
TEST_F(AttributeGraphTest, HugeFramesAndLivesGiveBoundedTables) {
    const GraphEval shape{0, 2000, false, false};
    const auto far_key = CompileBaseGraph(MakeKeys({{0, 0}, {1e9f, 5}}), shape, 30, 0);
    EXPECT_EQ(far_key->changes.size(), 3335u);  // samples 0 .. 99990, then the last key
    EXPECT_EQ(ReadBaseTable(far_key.get(), INT_MAX, 0), 5.0f);
    const auto inf_key = CompileBaseGraph(MakeKeys({{std::numeric_limits<float>::infinity(), 5}}), shape, 30, 0);
    EXPECT_EQ(inf_key->changes.size(), 3335u);
    // A frame that is not a number gives no samples, unlike an infinite one, which fills the table
    // up to its limit.
    const auto nan_key = CompileBaseGraph(MakeKeys({{std::nanf(""), 5}}), shape, 30, 0);
    EXPECT_EQ(nan_key->changes.size(), 1u);

    const GraphEval ol{0, 1, true, false};
    const auto huge = CompileOverLifetimeGraph(MakeKeys({{0, 1}, {1, 0}}), ol, 1e12f);
    ASSERT_EQ(huge->changes.size(), 4000001u);
    EXPECT_EQ(huge->life, 4000000);
    // Any lifetime still reads by fraction of its life.
    EXPECT_EQ(ReadOverLifetimeTable(huge.get(), 1e9f, 1e9f, 0), 0.0f);
    // The age is scaled to the table and not used as an index: 5e8 of 1e9 is half, so entry
    // 2000000 of 4000000 is read.
    EXPECT_NEAR(ReadOverLifetimeTable(huge.get(), 5e8f, 1e9f, 0), 0.5f, 1e-5);
    EXPECT_EQ(ReadOverLifetimeTable(huge.get(), 1e30f, 1.0f, 0), 0.0f);
    EXPECT_EQ(CompileOverLifetimeGraph(MakeKeys({{0, 1}}), ol, std::nanf(""))->changes.size(), 1u);
}

TEST_F(AttributeGraphTest, SamplingStepsBelowOneMillisecondStillEnd) {
    SetLookupStep(0.25f);
    const auto table = CompileBaseGraph(MakeKeys({{0, 0}, {10, 1}}), {0, 1, false, false}, LookupStep(), 0);
    // A step of 0.25 acts like 1 ms: ten samples, 0 to 9, and the last key make 11 entries, not
    // 41.
    EXPECT_EQ(table->changes.size(), 11u);
}

TEST_F(AttributeGraphTest, TableReadsClampTheirIndex) {
    auto table = std::make_shared<veEmitterArray>();
    table->Create(4);
    table->changes = {1, 2, 3, 4};
    table->life = 3;
    EXPECT_EQ(ReadBaseTable(table.get(), 2, 9), 3.0f);
    EXPECT_EQ(ReadBaseTable(table.get(), 50, 9), 4.0f);
    EXPECT_EQ(ReadBaseTable(table.get(), -5, 9), 1.0f);
    EXPECT_EQ(ReadBaseTable(nullptr, 0, 9), 9.0f);
    // The arguments are the table, the age, the lifetime and the value for a missing table. A
    // lifetime of 0 must not be divided by, so it selects entry 0 whatever the age.
    EXPECT_EQ(ReadOverLifetimeTable(table.get(), 500, 0, 9), 1.0f);      // no lifetime: entry 0
    EXPECT_EQ(ReadOverLifetimeTable(table.get(), 1000, 1000, 9), 4.0f);  // end of life: final entry
    EXPECT_EQ(ReadOverLifetimeTable(table.get(), 400, 1000, 9), 2.0f);   // int(0.4 * 3) = 1
    EXPECT_EQ(ReadOverLifetimeTable(table.get(), 9000, 1000, 9), 4.0f);
    EXPECT_EQ(ReadOverLifetimeTable(table.get(), -9000, 1000, 9), 1.0f);
    // A table without entries counts as missing: clamping alone would have no valid index to fall
    // back on.
    veEmitterArray never_built;
    EXPECT_EQ(ReadBaseTable(&never_built, 0, 9), 9.0f);
}

TEST_F(AttributeGraphTest, SaturateToIntKeepsTheIntRange) {
    const double inf = std::numeric_limits<double>::infinity();
    // A plain cast of a double outside the int range, or of one that is not a number, is undefined
    // in C++. The helper drops the fraction toward zero, holds the result at the nearest end of
    // the range and turns a non-number into 0.
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {1e30, INT_MAX},
        {-1e30, INT_MIN},
        {std::nan(""), 0},
        {-std::nan(""), 0},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        // The edges of the range, on both sides.
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483647.9, -2147483647},
        {-2147483649.0, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(SaturateToInt(c.in), c.out) << c.in;
}

TEST_F(AttributeGraphTest, NodesCompareToggleAndSort) {
    veAttributeNode a, b;
    a.frame = 10;
    b.frame = 20;
    EXPECT_EQ(a.compare(&b), -1);
    EXPECT_EQ(b.compare(&a), 1);
    EXPECT_EQ(a.compare(&a), 0);
    // A null partner makes the node count as the earlier one.
    EXPECT_EQ(a.compare(nullptr), -1);

    a.SetCurvePoints(1, 2, 3, 4);
    EXPECT_EQ(a.isCurve, 1);
    EXPECT_EQ(a.c0x, 1);
    EXPECT_EQ(a.c0y, 2);
    EXPECT_EQ(a.c1x, 3);
    EXPECT_EQ(a.c1y, 4);
    a.ToggleCurve();
    EXPECT_EQ(a.isCurve, 0);
    EXPECT_EQ(a.c1y, 4);  // control points stay
    a.ToggleCurve();
    EXPECT_EQ(a.isCurve, 1);

    // Two keys share frame 300, with values 1 and 3. The sort has to keep them in that order,
    // since the later of two keys on one frame decides the value there.
    auto keys = MakeKeys({{300, 1}, {100, 2}, {300, 3}, {0, 4}});
    const auto* first_300 = keys[0].get();
    SortKeys(keys);
    std::vector<float> values;
    for (const auto& k : keys) values.push_back(k->value);
    EXPECT_EQ(values, (std::vector<float>{4, 2, 1, 3}));
    EXPECT_EQ(keys[2].get(), first_300);  // nodes keep their identity

    const auto copy = DuplicateKeys(keys);
    ASSERT_EQ(copy.size(), keys.size());
    EXPECT_NE(copy[0].get(), keys[0].get());
    EXPECT_EQ(copy[0]->value, keys[0]->value);
}

TEST_F(AttributeGraphTest, BezierPointsClampXAlwaysAndYOnRequest) {
    vePoint p0, p1, p2, p3;
    p0.x = 0, p0.y = 0;
    p1.x = -50, p1.y = 10;
    p2.x = 100, p2.y = 0;
    // At t = 0.1 the x is 0.18 * -50 + 0.01 * 100 = -8, left of the first point, and is raised to
    // 0. The y is 0.18 * 10 = 1.8 and stays above the limit of 1 because the last argument is 0.
    const vePoint early = QuadraticBezierPoint(p0, p1, p2, 0.1f, 0, 1, 0);
    EXPECT_EQ(early.x, 0.0f);  // raised to the first point's x
    EXPECT_GT(early.y, 1.0f);  // no y clamp
    EXPECT_EQ(QuadraticBezierPoint(p0, p1, p2, 0.5f, 0, 1, 1).y, 1.0f);
    const vePoint mid = QuadraticBezierPoint(p0, p1, p2, 0.5f, 0, 0, 0);
    EXPECT_FLOAT_EQ(mid.x, 0.25f * 0 + 0.5f * -50 + 0.25f * 100);
    EXPECT_FLOAT_EQ(mid.y, 5.0f);
    EXPECT_EQ(mid.q0, nullptr);

    p1.x = 30, p1.y = 0;
    p2.x = 60, p2.y = 0;
    p3.x = 90, p3.y = -40;
    // At t = 1 the curve is at its end point, so y would be -40; with the last argument set it is
    // held at the lower limit, -10.
    const vePoint c = CubicBezierPoint(p0, p1, p2, p3, 1.0f, -10, 10, 1);
    EXPECT_FLOAT_EQ(c.x, 90.0f);
    EXPECT_FLOAT_EQ(c.y, -10.0f);
    const auto made = vePoint::Create(3, 4);
    EXPECT_EQ(made->x, 3.0f);
    EXPECT_EQ(made->selected, 0);
}

TEST_F(AttributeGraphTest, CurvesAreDrawnAsLinesWithinTheLimits) {
    const RecordingRenderer& recorder = gfx_;
    vePoint p0, p1, p2;
    p0.x = 0, p0.y = 50;
    p1.x = 50, p1.y = -100;
    p2.x = 100, p2.y = 50;
    // The upper limit is passed before the lower one here, the reverse of the two point functions.
    DrawQuadraticBezierCurve(p0, p1, p2, 40, 0);

    ASSERT_GE(recorder.draws.size(), 100u);
    for (const auto& d : recorder.draws) {
        ASSERT_EQ(d.kind, RecordedDraw::Line);
    }
    // The first point keeps its y; every later one is held within [0, 40].
    EXPECT_EQ(recorder.draws.front().x, 0.0f);
    EXPECT_EQ(recorder.draws.front().y, 50.0f);
    EXPECT_EQ(recorder.draws.back().w, 100.0f);
    EXPECT_EQ(recorder.draws.back().h, 40.0f);
    // Around the middle the curve reaches y = 0.25 * 50 - 0.5 * 100 + 0.25 * 50 = -25, so the
    // lower limit shows as 0.
    EXPECT_EQ(recorder.draws[50].h, 0.0f);
    // A line record keeps its start in x and y and its end in w and h. Each line must start
    // exactly where the one before ended, or the curve would show gaps.
    for (size_t i = 1; i < recorder.draws.size(); ++i) {
        EXPECT_EQ(recorder.draws[i].x, recorder.draws[i - 1].w);
        EXPECT_EQ(recorder.draws[i].y, recorder.draws[i - 1].h);
    }
}

}  // namespace
