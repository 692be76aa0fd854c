// The attribute code table against the engine's graphs and names, text to
// code, row marks and the gadgets the codes set up.
#include "editing/attribute_codes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "editing/graph_gadget.h"
#include "engine/attribute_names.h"

namespace {

// Each row is held against the graph info of its own owner, so a new code has to agree with the
// engine in code, clamp and time kind. The names are built before the loop because AttributeName
// is asked for each code, and they are reset at the end.
TEST(AttributeCodesTest, EveryLineEditsTheEngineGraphOfItsCodeWithinThatGraphsClamp) {
    BuildAttributeNames();
    // The uniform emitter's size rows edit the width graphs.
    const std::map<int, int> uniform = {{32, 35}, {41, 42}, {47, 48}};
    // insert returns false in second for a code already seen, which is how a repeated code is
    // caught. The item names go into sets without such a check, because rows may share one.
    std::set<int> codes;
    std::set<std::string> effectitems, emitteritems;
    for (const auto& c : AttributeCodes()) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(codes.insert(c.code).second) << "one line per code";
        EXPECT_FALSE(AttributeName(c.code).empty());
        const bool effect = c.owner == AttributeOwner::Effect;
        const GraphInfo& graph = effect ? EffectGraphInfo(c.effectgraph()) : EmitterGraphInfo(c.emittergraph());
        // A row listed in the map is expected to reach a graph with another code: row 32 must find
        // graph.code 35, while row 54 is not in the map and must find 54.
        const int graphcode = uniform.count(c.code) ? uniform.at(c.code) : c.code;
        EXPECT_EQ(graph.code, graphcode);
        EXPECT_EQ(c.yfrom, graph.ymin);
        EXPECT_EQ(c.yto, graph.ymax);
        // Comparing the two conditions checks both directions: an over-lifetime row needs an
        // over-lifetime graph, and a row of another kind must not have one.
        EXPECT_EQ(c.kind == AttributeKind::OverLifetime, graph.time == GraphTime::OverLifetime);
        // The effect test comes first, so an emitter row may not be of the Global kind whatever
        // its text. An effect row such as "Effect Angle" must not be Global either.
        EXPECT_EQ(c.kind == AttributeKind::Global, effect && std::string(c.text).rfind("Global", 0) == 0);
        // rfind with start 0 can only match at the beginning, so the result 0 means that the item
        // name starts with its owner's prefix.
        EXPECT_EQ(std::string(c.item).rfind(effect ? "effect_" : "emitter_", 0), 0u);
        // What a gadget needs: a range and a step count it accepts.
        EXPECT_LT(c.yfrom, c.yto);
        EXPECT_GE(c.ysteps, 1);
        EXPECT_LE(c.ysteps, kMaxGraphSteps);
        (effect ? effectitems : emitteritems).insert(c.item);
    }
    // There are 47 codes but 15 + 29 = 44 item names, so three rows reuse an item name that
    // another row of the same owner already has.
    EXPECT_EQ(codes.size(), 47u);
    EXPECT_EQ(effectitems.size(), 15u);
    EXPECT_EQ(emitteritems.size(), 29u);
    // Numbers that lie between used codes must give null, not a neighbouring row. Code 0 is among
    // them because the text lookup returns it for "no match".
    for (int none : {0, 14, 31, 33, 34, 50, 52, 69}) EXPECT_EQ(FindAttributeCode(none), nullptr) << none;
    // The assertion stops the test here on null, before the next line reads through the pointer.
    ASSERT_NE(FindAttributeCode(61), nullptr);
    EXPECT_STREQ(FindAttributeCode(61)->text, "Direction Overtime");
    ResetAttributeNames();
}

TEST(AttributeCodesTest, KindsSetTheTimeAxisIconAndLoopMarker) {
    struct Case {
        AttributeKind kind;
        int icon;
        const char* resource;
        float xto;
        int xsteps;
        float xf;
        const char* tip;
        bool loopmarker;
    };
    // The three kinds on the time axis share this text. It is compared character by character, so
    // it must change together with the table's text.
    const char* ms = "Time in seconds (coverted to millisecs)";
    const Case cases[] = {
        {AttributeKind::Global, 3, "graphgreen.png", 100000, 200, 0.001f, ms, true},
        {AttributeKind::Base, 1, "graph.png", 100000, 200, 0.001f, ms, true},
        {AttributeKind::Variation, 2, "graphorange.png", 100000, 200, 0.001f, ms, true},
        {AttributeKind::OverLifetime, 0, "graphmagenta.png", 1, 20, 1, "Life of Particle", false},
    };
    for (const auto& c : cases) {
        const AttributeKindInfo& k = AttributeKindOf(c.kind);
        // This shows that the entry found belongs to the kind asked for, which would fail if the
        // lookup and the table were ordered differently.
        EXPECT_EQ(k.kind, c.kind);
        EXPECT_EQ(k.icon, c.icon);
        EXPECT_STREQ(k.resource, c.resource);
        EXPECT_EQ(k.xfrom, 0);
        EXPECT_EQ(k.xto, c.xto);
        EXPECT_EQ(k.xsteps, c.xsteps);
        EXPECT_EQ(k.xf, c.xf);
        EXPECT_STREQ(k.timetip, c.tip);
        EXPECT_EQ(k.loopmarker, c.loopmarker);
    }
}

// The owner is part of the lookup: "Life" gives 54 for an emitter but 0 for an effect. Several
// texts may lead to one code, as "Line Length", "Area Width" and "Ellipse Width" all give 10.
TEST(AttributeCodesTest, RowTextsSelectCodesOfTheirOwnerFirstMatchWinning) {
    struct Case {
        const char* text;
        AttributeOwner owner;
        int code;
    };
    using O = AttributeOwner;
    const Case cases[] = {
        {"Global Amount", O::Effect, 1},          {"Global Particle Width", O::Effect, 3},
        {"Global Particle Size", O::Effect, 3},   {"Line Length", O::Effect, 10},
        {"Area Width", O::Effect, 10},            {"Ellipse Width", O::Effect, 10},
        {"Ellipse Height", O::Effect, 11},        {"Effect Angle", O::Effect, 13},
        {"Global Zoom", O::Effect, 67},           {"Life", O::Emitter, 54},
        {"Width", O::Emitter, 35},                {"Size", O::Emitter, 32},
        {"Size Overtime", O::Emitter, 47},        {"Velocity Adjuster", O::Emitter, 60},
        {"Life", O::Effect, 0},                   {"Global Life", O::Emitter, 0},
        {"Line Length", O::Emitter, 0},           {"Spin *", O::Emitter, 0},
        {"", O::Effect, 0},                       {"global amount", O::Effect, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttributeCodeForText(c.text, c.owner), c.code) << c.text;
    }
    // The lookup takes the text as it stands, so "Spin *" gives 0 in the table above. Only after
    // the mark is stripped does the same row give 37.
    EXPECT_EQ(AttributeCodeForText(StripAttributeMarks("Spin *"), AttributeOwner::Emitter), 37);
}

TEST(AttributeCodesTest, MarksAreAddedAndStripped) {
    EXPECT_EQ(MarkedAttributeText("Spin"), "Spin *");
    EXPECT_EQ(MarkedAttributeText("Global Alpha"), "Global Alpha *");
    struct Case {
        const char* text;
        const char* stripped;
    };
    const Case cases[] = {
        {"Spin *", "Spin"},
        {"Global Alpha *", "Global Alpha"},
        {"Life", "Life"},
        {"Size * *", "Size"},
        {"A*B", "A*B"},
        {"", ""},
    };
    // Stripping removes repeated marks at the end, so "Size * *" becomes "Size", but a star inside
    // the text stays, as in "A*B".
    for (const auto& c : cases) EXPECT_EQ(StripAttributeMarks(c.text), c.stripped) << c.text;
}

TEST(AttributeCodesTest, CodesSetUpTheirGadgets) {
    struct Case {
        int code;
        float yfrom, yto, xto;
        int xsteps, ysteps;
        float xf, yf;
    };
    const Case cases[] = {
        {54, 0, 100000, 100000, 200, 200, 0.001f, 0.001f},  // Life
        {45, 0, 1, 1, 20, 10, 1, 1},                         // Alpha Overtime
        {57, -2500, 2500, 100000, 200, 200, 0.001f, 1},     // Weight
        {7, 0, 1, 100000, 200, 10, 0.001f, 1},              // Global Alpha
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const AttributeCodeInfo* info = FindAttributeCode(c.code);
        ASSERT_NE(info, nullptr);
        tGraphGadget g;
        // The gadget gets its value range from the code's own row and its time range from the
        // row's kind: Global Alpha ends at 1 upwards but at 100000 along the time axis.
        CreateAttributeGadget(g, *info);
        EXPECT_EQ(g.yfrom, c.yfrom);
        EXPECT_EQ(g.yto, c.yto);
        EXPECT_EQ(g.xfrom, 0);
        EXPECT_EQ(g.xto, c.xto);
        EXPECT_EQ(g.xsteps, c.xsteps);
        EXPECT_EQ(g.ysteps, c.ysteps);
        EXPECT_EQ(g.xf, c.xf);
        EXPECT_EQ(g.yf, c.yf);
        // The offset is the negated lower bound, which moves the range to start at 0: Weight runs
        // from -2500, so its offset is 2500. For a range from 0 the offset compares equal to 0.
        EXPECT_EQ(g.rangeoffsety, -c.yfrom);
    }
}

}  // namespace
