// The attribute list's rows for effects and emitters (texts, order, marks,
// hiding), choosing a row, finding a remembered row again and the aspect toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/attribute_list.h"
#include "editing/graph_editor.h"
#include "engine/attribute_names.h"
#include "support/session_rig.h"

namespace {

// Collecting the texts in row order lets one comparison check wording, order and row count
// together.
std::vector<std::string> Texts(const std::vector<AttributeListRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.text);
    return out;
}

// The codes are compared apart from the texts, because a text can carry a mark or change with the
// spawn class while its code stays the same.
std::vector<int> Codes(const std::vector<AttributeListRow>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.code);
    return out;
}

class AttributeListTest : public SessionTest {
protected:
    // The base class sets up the session first, then the names and the editor are prepared on top
    // of it. TearDown goes the other way round and resets the names before the session ends.
    void SetUp() override {
        SessionTest::SetUp();
        BuildAttributeNames();
        editor.OnInit();
        // The width given here comes back as the graph's canvaswidth of 640 when a row is chosen.
        editor.OnSize(640, 400);
    }
    void TearDown() override {
        ResetAttributeNames();
        SessionTest::TearDown();
    }

    // Members are initialised in the order they are declared, so updatemode has to stand before
    // the editor that is constructed with it.
    int updatemode = 0;
    GraphEditor editor{s, updatemode};
};

TEST_F(AttributeListTest, AnEmitterShowsTwentyNineRowsInItsOrder) {
    tEmitter& em = *f.smoke;
    em.setuniform(0);
    em.setuseeffectemission(0);
    // The second argument is the hiding switch: 0 returns the rows whether or not they are at
    // their defaults, 1 leaves out those that are.
    const std::vector<AttributeListRow> rows = EmitterAttributeRows(em, 0);
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{
                               "Life", "Amount", "Width", "Height", "Velocity", "Spin", "Weight", "Splatter",
                               "Emission Range", "Emission Angle", "Life Variation", "Amount Variation",
                               "Width Variation", "Height Variation", "Velocity Variation", "Spin Variation",
                               "Weight Variation", "Motion Randomness", "Alpha Overtime", "Width Overtime",
                               "Height Overtime", "Velocity Overtime", "Spin Overtime", "Weight Overtime",
                               "Direction Overtime", "Motion Randomness Overtime", "Frame Rate", "Stretch",
                               "Velocity Adjuster"}));
    EXPECT_EQ(Codes(rows), (std::vector<int>{54, 53, 35, 36, 30, 37, 57, 68, 56, 55, 38, 39, 42, 43, 40,
                                             44, 58, 62, 45, 48, 49, 46, 51, 59, 61, 63, 64, 65, 60}));
    // The icons follow the kinds: 1 for base, 2 for variation, 0 for over lifetime. "Velocity
    // Adjuster" comes after the overtime rows but has icon 1, so the icon cannot be told from the
    // place in the list.
    const std::vector<int> icons = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                    2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].icon, icons[i]) << rows[i].text;
        EXPECT_TRUE(rows[i].emitter);
    }
    // All at their defaults: hiding leaves nothing.
    EXPECT_TRUE(EmitterAttributeRows(em, 1).empty());

    // A uniform emitter that takes the effect's emission.
    em.setuniform(1);
    // Taking the effect's emission removes the "Emission Range" and "Emission Angle" rows, which
    // is why "Life Variation" moves up to place 7.
    em.setuseeffectemission(1);
    const std::vector<AttributeListRow> uniform = EmitterAttributeRows(em, 0);
    // Three Width and Height pairs become one Size row each and the two emission rows go: 29 - 3 -
    // 2 = 24.
    EXPECT_EQ(uniform.size(), 24u);
    EXPECT_EQ(Texts(uniform)[2], "Size");
    EXPECT_EQ(Texts(uniform)[3], "Velocity");
    EXPECT_EQ(Texts(uniform)[7], "Life Variation");
    EXPECT_EQ(Texts(uniform)[9], "Size Variation");
    EXPECT_EQ(Texts(uniform)[15], "Size Overtime");
    EXPECT_EQ(Codes(uniform)[2], 32);
    EXPECT_EQ(Codes(uniform)[9], 41);
    EXPECT_EQ(Codes(uniform)[15], 47);
}

TEST_F(AttributeListTest, AnEffectShowsFifteenRowsAndItsSpawnClassTexts) {
    tEffect& ef = *f.fire;
    // Class and aspect are set before the rows are built because both change the list: an unlocked
    // aspect gives separate particle width and height rows, and the class names the size rows.
    ef.setlockaspect(0);
    ef.setclass(SpawnType::Area);
    const std::vector<AttributeListRow> rows = EffectAttributeRows(ef, 0);
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{
                               "Effect Angle", "Area Width", "Area Height", "Effect Emission Range",
                               "Effect Emission Angle", "Global Alpha", "Global Spin", "Global Weight",
                               "Global Velocity", "Global Stretch", "Global Zoom", "Global Particle Width",
                               "Global Particle Height", "Global Amount", "Global Life"}));
    EXPECT_EQ(Codes(rows), (std::vector<int>{13, 10, 11, 9, 8, 7, 6, 12, 5, 66, 67, 3, 4, 1, 2}));
    EXPECT_EQ(rows[0].icon, 1);
    EXPECT_EQ(rows[5].icon, 3);
    EXPECT_FALSE(rows[0].emitter);

    const struct {
        SpawnType spawnclass;
        int lockaspect;
        std::vector<std::string> sized;  // the rows that depend on the class and the aspect
    } cases[] = {
        {SpawnType::Point, 1, {"Global Particle Size"}},
        {SpawnType::Line, 0, {"Line Length", "Global Particle Width", "Global Particle Height"}},
        {SpawnType::Ellipse, 1, {"Ellipse Width", "Ellipse Height", "Global Particle Size"}},
    };
    // The same effect is used for each case, so both settings are made anew and nothing carries
    // over from the case before. The rows are then filtered by the words that only size rows
    // contain.
    for (const auto& c : cases) {
        ef.setclass(c.spawnclass);
        ef.setlockaspect(c.lockaspect);
        std::vector<std::string> sized;
        for (const auto& row : EffectAttributeRows(ef, 0))
            if (row.text.find("Width") != std::string::npos || row.text.find("Height") != std::string::npos ||
                row.text.find("Length") != std::string::npos || row.text.find("Size") != std::string::npos)
                sized.push_back(row.text);
        // A point shows no extent row, a line shows one and an ellipse two. A locked aspect joins
        // particle width and height into "Global Particle Size".
        EXPECT_EQ(sized, c.sized) << "class " << int(c.spawnclass);
    }
    ef.setclass(SpawnType::Line);
    // The line's length has the same code as the area's width, so changing the class renames the
    // row but keeps it on one graph.
    EXPECT_EQ(EffectAttributeRows(ef, 0)[1].code, 10);
}

// A graph counts as default when it has a single key with the default value. A second key or
// another value marks the row, while the key's frame has no influence.
TEST_F(AttributeListTest, RowsWhoseGraphLeftItsDefaultAreMarkedAndKeptWhenHiding) {
    f.smoke->basespin_keys[0]->value = 90;                 // one key off its default value
    f.smoke->addalpha(1, 0);                               // two keys
    // Clearing first makes the next call leave one key. Added to an existing key it would be the
    // second, and that alone would mark the row.
    f.smoke->emissionrange_keys.clear();
    f.smoke->addemissionrange(0, 0);                       // one key at the default
    f.fire->alpha_keys[0]->frame = 500;                    // the frame does not count
    f.fire->addspin(1000, 1);
    EXPECT_EQ(Texts(EmitterAttributeRows(*f.smoke, 1)), (std::vector<std::string>{"Spin *", "Alpha Overtime *"}));
    EXPECT_EQ(Texts(EffectAttributeRows(*f.fire, 1)), (std::vector<std::string>{"Global Spin *"}));
    EXPECT_EQ(AttributeIsDefault(*f.fire, 3), 1);
    f.fire->sizey_keys[0]->value = 2;
    // Width and height have graphs of their own: changing the sizey key takes code 4 off its
    // default and leaves code 3 as it was.
    EXPECT_EQ(AttributeIsDefault(*f.fire, 4), 0);
    EXPECT_EQ(AttributeIsDefault(*f.fire, 3), 1);

    // Removing the cause and refilling drops the mark.
    f.smoke->basespin_keys[0]->value = 0;
    EXPECT_EQ(Texts(EmitterAttributeRows(*f.smoke, 1)), (std::vector<std::string>{"Alpha Overtime *"}));
    // Place 4 is right for a uniform emitter, where one Size row stands before Velocity and Spin.
    // With separate Width and Height rows Spin would be at place 5.
    EXPECT_EQ(Texts(EmitterAttributeRows(*f.smoke, 0))[4], "Spin");
}

TEST_F(AttributeListTest, ChoosingARowOpensItsGraphAndIsRemembered) {
    f.smoke->basespin_keys[0]->value = 90;
    f.smoke->addbasespin(2000, -30);
    // The effect's length is what the loop marker shows further down, so it is set before the row
    // is chosen.
    f.fire->setEffectlength(4000);
    rig.Select(f.smoke->node);
    // The text is passed with its mark, as the list shows it. The code is still found, and the
    // marked text is also what the title and the remembered row keep.
    ASSERT_TRUE(onattributeselect(s, editor, "Spin *"));
    EXPECT_EQ(s.currentvar, 37);
    EXPECT_TRUE(editor.IsGraphPanelEnabled());
    const wxgraph& g = *editor.graphgadget;
    EXPECT_EQ(g.title, "Spin * | Zoom: 100%");
    EXPECT_EQ(g.status, 1);
    EXPECT_EQ(g.yfrom, -2000.0f);
    EXPECT_EQ(g.yto, 2000.0f);
    EXPECT_EQ(g.xto, 100000.0f);
    EXPECT_EQ(g.xf, 0.001f);
    EXPECT_EQ(g.loopmarker, 4000);
    // The names do not follow the axes: xtooltip holds the text for the values and ytooltip the
    // text for time. An over-lifetime row likewise puts "Life of Particle" into ytooltip.
    EXPECT_EQ(g.xtooltip, "Degrees per second");
    EXPECT_EQ(g.ytooltip, "Time in seconds (coverted to millisecs)");
    EXPECT_EQ(g.canvaswidth, 640);
    ASSERT_EQ(g.nodes.size(), 2u);
    // The node points at the emitter's own second key rather than at a copy, which ties the drawn
    // node to the key it stands for.
    EXPECT_EQ(g.nodes[1]->data, f.smoke->basespin_keys[1]);
    EXPECT_EQ(f.smoke->currentattribute, (AttributeRow{37, "Spin *"}));
    // The choice is remembered on the selected emitter alone. Its parent effect keeps its own
    // memory, which is still empty here.
    EXPECT_FALSE(f.fire->currentattribute);

    ASSERT_TRUE(onattributeselect(s, editor, "Life"));
    EXPECT_EQ(editor.graphgadget->yto, 100000.0f);
    EXPECT_EQ(editor.graphgadget->yf, 0.001f);
    ASSERT_TRUE(onattributeselect(s, editor, "Alpha Overtime"));
    EXPECT_EQ(editor.graphgadget->xto, 1.0f);
    EXPECT_EQ(editor.graphgadget->xsteps, 20);
    // The time axis now covers a particle's life from 0 to 1, so the marker is 0 although the
    // effect's length is still 4000.
    EXPECT_EQ(editor.graphgadget->loopmarker, 0);
    EXPECT_EQ(editor.graphgadget->ytooltip, "Life of Particle");

    // A text that names no emitter row changes nothing.
    EXPECT_FALSE(onattributeselect(s, editor, "Global Alpha"));
    EXPECT_FALSE(onattributeselect(s, editor, "Sparkle"));
    EXPECT_EQ(s.currentvar, 45);
    EXPECT_EQ(f.smoke->currentattribute->code, 45);

    // An effect's "Line Length" row is code 10; nothing opens without a selection.
    rig.Select(f.fire->node);
    ASSERT_TRUE(onattributeselect(s, editor, "Line Length"));
    EXPECT_EQ(s.currentvar, 10);
    EXPECT_EQ(f.fire->currentattribute, (AttributeRow{10, "Line Length"}));
    s.ClearSelection();
    EXPECT_FALSE(onattributeselect(s, editor, "Global Alpha"));
}

TEST_F(AttributeListTest, ANewPanelStaysDisabledOnATextWithoutCode) {
    rig.Select(f.fire->node);
    // Taking the mark off does not help, as no effect row has this text. The new panel stays as it
    // was: disabled, status 0 and no attribute chosen.
    EXPECT_FALSE(onattributeselect(s, editor, "Global Sparkle *"));
    EXPECT_FALSE(editor.IsGraphPanelEnabled());
    EXPECT_EQ(editor.graphgadget->status, 0);
    EXPECT_EQ(s.currentvar, 0);
    EXPECT_FALSE(f.fire->currentattribute);
}

// The result is the place in the current rows, or nothing. A remembered code decides first, and
// the text serves when that code is 0.
TEST(FindAttributeRowTest, ARememberedRowIsFoundByCodeOrByTextNeverByPlace) {
    const std::vector<AttributeListRow> rows = {
        {"Life", 54, 1, true}, {"Spin *", 37, 1, true}, {"Ellipse Width", 10, 1, false}, {"Size", 32, 1, true}};
    const struct {
        AttributeRow remembered;
        std::optional<size_t> row;
    } cases[] = {
        {{37, "Spin"}, 1},          // the mark came since
        {{54, "Life *"}, 0},        // the mark went since
        {{10, "Area Width"}, 2},    // the spawn class changed
        {{0, "Spin"}, 1},           // by text alone
        {{35, "Width"}, std::nullopt},  // uniform since: no row shows it
        {{45, "Alpha Overtime"}, std::nullopt},  // hidden
    };
    // The code 35 case shows that a lookup does not pass from Width to the Size row, code 32, and
    // that "Width" does not match a part of "Ellipse Width".
    for (const auto& c : cases) EXPECT_EQ(FindAttributeRow(rows, c.remembered), c.row) << c.remembered.text;
}

TEST_F(AttributeListTest, ToggleAspectInvertsTheFlagAndReachesThePreviewWithoutSnapshot) {
    rig.Select(f.flame->node);
    // The number of snapshots is taken before the toggle, so the later comparison shows that the
    // change added no undo step.
    const size_t snapshots = f.lib->history.getHistory(f.fire->historyId)->effects.size();
    EXPECT_TRUE(AspectTicked(s));
    ASSERT_TRUE(onToggleAspect(s));
    EXPECT_EQ(f.flame->getuniform(), 0);
    EXPECT_FALSE(AspectTicked(s));
    // The preview plays an effect of its own, so the flag has to be passed on to the matching
    // child there. Checking only the edited emitter would miss a preview left behind.
    EXPECT_EQ(static_cast<const veEmitter*>(rig.preview.playing->children.at(0))->getuniform(), 0);
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(f.lib->history.getHistory(f.fire->historyId)->effects.size(), snapshots);
    // With uniform off, the row after "Life" and "Amount" is "Width", where a uniform emitter has
    // "Size".
    EXPECT_EQ(Texts(SelectionAttributeRows(s, 0))[2], "Width");

    rig.Select(f.fire->node);
    // For an effect the same command changes the aspect lock instead of an emitter's uniform flag,
    // and again both the edited effect and the playing one must follow.
    ASSERT_TRUE(onToggleAspect(s));
    EXPECT_EQ(f.fire->getlockaspect(), 0);
    EXPECT_EQ(rig.preview.playing->getlockaspect(), 0);
    s.ClearSelection();
    // Without a selection there is nothing to toggle, so the call reports false and the row list
    // is empty.
    EXPECT_FALSE(onToggleAspect(s));
    EXPECT_TRUE(SelectionAttributeRows(s, 0).empty());
}

}  // namespace
