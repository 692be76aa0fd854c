// The "Effect" tab without a window: what the page shows for an effect, the
// groups its type and traversal flags switch, and its edits with their texts
// and endings.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/effect_props.h"
#include "support/session_rig.h"

namespace {

using C = EffectControl;
using Seq = PropertySequence;

// Gives a case its own effect, so an edit made for one table row can't colour the result of the
// next.
tEffectPtr NewEffect() { return FixtureLibrary::Effect("Plain"); }

// The emission boxes as a view ticks them.
EmissionBoxes BoxesOf(const EffectTabView& v) {
    // value() throws when a box's checked state is unset, so this helper also demands that the
    // view speaks for all three boxes. A view that left one box out would fail the test instead of
    // passing as unticked.
    return {v[C::Inwards].checked.value(), v[C::Outwards].checked.value(), v[C::Specified].checked.value()};
}

// The stored type is one number for three boxes: 0 is inwards, 1 outwards, 2 specified and 3
// inwards with outwards. A click toggles a direction, but the last one ticked can't be cleared:
// from 3 a click on Inwards leaves 1, while from 0 the same click leaves 0. Specified excludes
// both directions, so from 2 a click on Outwards gives 1 and not 3.
TEST(EffectTabEditTest, EmissionBoxesFollowTheTypeAndTheBoxClicked) {
    constexpr C In = C::Inwards, Out = C::Outwards, Specified = C::Specified;
    const struct {
        int before;
        C clicked;
        int after;
        const char* name;
        EmissionBoxes boxes;  // ticked afterwards
    } cases[] = {
        {0, In, 0, "inwards", {true, false, false}},
        {0, Out, 3, "inwards and outwards", {true, true, false}},
        {0, Specified, 2, "specified", {false, false, true}},
        {1, In, 3, "inwards and outwards", {true, true, false}},
        {1, Out, 1, "outwards", {false, true, false}},
        {1, Specified, 2, "specified", {false, false, true}},
        {3, In, 1, "outwards", {false, true, false}},
        {3, Out, 0, "inwards", {true, false, false}},
        {3, Specified, 2, "specified", {false, false, true}},
        {2, In, 0, "inwards", {true, false, false}},
        {2, Out, 1, "outwards", {false, true, false}},
        {2, Specified, 2, "specified", {false, false, true}},
    };
    for (const auto& c : cases) {
        const tEffectPtr e = NewEffect();
        e->setemissiontype(c.before);
        // The value passed is 0 for every click, so the outcome has to come from the type stored
        // before and the box clicked, not from a tick state handed in by the page.
        const EffectEdit edit = SetEffectProperty(*e, c.clicked, 0);
        const std::string where = std::to_string(c.before) + " box " + std::to_string(int(c.clicked));
        EXPECT_EQ(e->getemissiontype(), c.after) << where;
        EXPECT_EQ(edit.historytext, std::string("Effect emission type set to ") + c.name) << where;
        EXPECT_EQ(edit.sequence, Seq::Live) << where;
        // The same boxes are asked for by three routes: the plain mapping from the type, the view
        // returned with the edit, and a full fill of the changed effect. A page that applies just
        // the edit's view must end up like one filled anew.
        EXPECT_EQ(EmissionTypeBoxes(e->getemissiontype()), c.boxes) << where;
        EXPECT_EQ(BoxesOf(edit.view), c.boxes) << where;
        EXPECT_EQ(BoxesOf(FillEffectTab(e.get())), c.boxes) << where;
    }
}

// The arc is held in 0..360, and the field is rewritten just when clamping changed the number read
// from it. "400" becomes 360 and the field is replaced, while "360" is already in range and stays
// as typed. "-" reads as 0 and "12.7" as 12, yet neither field is touched, so the page doesn't
// overwrite text that reads as a number in range. The history text carries the stored arc in nine
// digits, hence 360.000000 but 12.0000000.
TEST(EffectTabEditTest, TheArcIsClampedAndItsFieldRewritten) {
    const struct {
        const char* typed;
        int arc;
        const char* replaced;  // nullptr: the field keeps what was typed
        const char* text;
    } cases[] = {
        {"400", 360, "360.000000", "Ellipse Arc changed to 360.000000degrees"},
        {"-5", 0, "0.00000000", "Ellipse Arc changed to 0.00000000degrees"},
        {"180", 180, nullptr, "Ellipse Arc changed to 180.000000degrees"},
        {"360", 360, nullptr, "Ellipse Arc changed to 360.000000degrees"},
        {"-", 0, nullptr, "Ellipse Arc changed to 0.00000000degrees"},
        {"99999999999", 360, "360.000000", "Ellipse Arc changed to 360.000000degrees"},
        {"12.7", 12, nullptr, "Ellipse Arc changed to 12.0000000degrees"},
    };
    for (const auto& c : cases) {
        const tEffectPtr e = NewEffect();
        const EffectEdit edit = SetEffectProperty(*e, C::Arc, NumberFieldValue(c.typed));
        EXPECT_EQ(e->GetEllipseArc(), c.arc) << c.typed;
        // The offset follows from the clamped arc and not from what was typed: 180 gives 90 - 90 =
        // 0, "400" gives 90 - 180 = -90, and 12 gives 84. An edit that stored the arc without
        // renewing the offset would fail here.
        EXPECT_EQ(e->ellipseoffset, int(90 - float(c.arc) / 2)) << c.typed;
        EXPECT_EQ(edit.historytext, c.text) << c.typed;
        const std::optional<std::string>& arctext = edit.view[C::Arc].text;
        EXPECT_EQ(arctext.has_value(), c.replaced != nullptr) << c.typed;
        // The check above doesn't end the test when it fails, so the optional is tested again
        // before it is dereferenced.
        if (c.replaced && arctext) {
            EXPECT_EQ(*arctext, c.replaced);
        }
        EXPECT_EQ(edit.sequence, Seq::Live);
    }
}

// Each row is one edit on a fresh effect: the control, its value, the value read back from the
// effect, the history text and the sequence. The type has a sequence of its own. Grid, handle and
// spawn direction edits ask for a restart, while loop length, traversal and end behaviour are
// live.
TEST(EffectTabEditTest, EachEditSetsItsValueAndWritesItsText) {
    const struct {
        C control;
        int value;  // a number field's as NumberFieldValue reads its text
        // Each lambda has a type of its own, and std::function lets them share one array. Reading
        // through the effect rather than the edit's view shows that the value was really stored.
        // Number fields come out as NumberFieldValue reads them: "7x" gives 7, and "99999999999"
        // stops at 2147483647, the largest int.
        std::function<int(const tEffect&)> read;
        int expected;
        const char* text;
        Seq sequence;
    } cases[] = {
        {C::EffectType, 0, [](const tEffect& e) { return int(e.getclass()); }, 0, "Type of effect changed to point",
         Seq::EffectType},
        {C::EffectType, 1, [](const tEffect& e) { return int(e.getclass()); }, 1, "Type of effect changed to area",
         Seq::EffectType},
        {C::EffectType, 2, [](const tEffect& e) { return int(e.getclass()); }, 2, "Type of effect changed to line",
         Seq::EffectType},
        {C::EffectType, 3, [](const tEffect& e) { return int(e.getclass()); }, 3, "Type of effect changed to ellipse",
         Seq::EffectType},
        {C::GridEmission, 1, [](const tEffect& e) { return e.getemitatpoints(); }, 1,
         "Effect grid emission set to True", Seq::Restart},
        {C::GridEmission, 0, [](const tEffect& e) { return e.getemitatpoints(); }, 0,
         "Effect grid emission set to false", Seq::Restart},
        {C::GridX, NumberFieldValue("12"), [](const tEffect& e) { return e.getmgx(); }, 12,
         "Effect grid x value set to 12", Seq::Restart},
        {C::GridY, NumberFieldValue("7x"), [](const tEffect& e) { return e.getmgy(); }, 7,
         "Effect grid y value set to 7", Seq::Restart},
        {C::HandleX, NumberFieldValue("-30"), [](const tEffect& e) { return e.gethandlex(); }, -30,
         "Effect handle x offset to -30", Seq::Restart},
        {C::HandleY, NumberFieldValue("99999999999"), [](const tEffect& e) { return e.gethandley(); }, 2147483647,
         "Effect handle y offset to 2147483647", Seq::Restart},
        {C::HandleCenter, 1, [](const tEffect& e) { return e.gethandlecenter(); }, 1,
         "Effect handle set to auto centre", Seq::Restart},
        {C::HandleCenter, 0, [](const tEffect& e) { return e.gethandlecenter(); }, 0,
         "Effect handle set to auto centre", Seq::Restart},
        {C::ReverseSpawn, 1, [](const tEffect& e) { return e.spawndirection; }, -1,
         "Effect spawn direction reversed", Seq::Restart},
        {C::ReverseSpawn, 0, [](const tEffect& e) { return e.spawndirection; }, 1, "Effect spawn direction normal",
         Seq::Restart},
        {C::Loop, NumberFieldValue("1500"), [](const tEffect& e) { return e.getEffectlength(); }, 1500,
         "Effect length before looping set to 1500", Seq::Live},
        {C::TraverseEdge, 1, [](const tEffect& e) { return e.gettraverseedge(); }, 1,
         "Effect traverse edge set to on", Seq::Live},
        {C::TraverseEdge, 0, [](const tEffect& e) { return e.gettraverseedge(); }, 0,
         "Effect traverse edge set to off", Seq::Live},
        {C::DistanceSetByLife, 1, [](const tEffect& e) { return e.getdistancesetbylife(); }, 1,
         "Effect distance set by life set to on", Seq::Live},
        {C::DistanceSetByLife, 0, [](const tEffect& e) { return e.getdistancesetbylife(); }, 0,
         "Effect distance set by life set to off", Seq::Live},
        {C::LoopAround, 1, [](const tEffect& e) { return e.getendbehaviour(); }, 1,
         "Effect line traversal end behaviour set to loop around", Seq::Live},
        {C::Kill, 1, [](const tEffect& e) { return e.getendbehaviour(); }, 0,
         "Effect line traversal end behaviour set to kill", Seq::Live},
        {C::LetFree, 1, [](const tEffect& e) { return e.getendbehaviour(); }, 2,
         "Effect line traversal end behaviour set to free", Seq::Live},
    };
    for (const auto& c : cases) {
        const tEffectPtr e = NewEffect();
        // Flags start set, so that clearing one shows.
        e->setendbehaviour(1);
        e->settraverseedge(1);
        e->setdistancesetbylife(1);
        e->setemitatpoints(1);
        e->sethandlecenter(1);
        e->setreversespawn(1);
        // Called after the reverse flag is set, because it takes no argument and can work only
        // from what the effect holds. The row that switches reversal off expects spawndirection to
        // be 1 again, against the -1 that a reversed effect carries.
        e->setspawndirection();
        const EffectEdit edit = SetEffectProperty(*e, c.control, c.value);
        EXPECT_EQ(c.read(*e), c.expected) << c.text;
        EXPECT_EQ(edit.historytext, c.text);
        EXPECT_EQ(edit.sequence, c.sequence) << c.text;
    }
}

// The loop marker is optional in an edit: empty means that it stays where it is, which differs
// from a move to 0. The edits here pile up on one effect, so each regrouping is compared with the
// state left by all the edits before it.
TEST(EffectTabEditTest, OnlyTheLoopLengthMovesTheLoopMarkerAndOnlyTypeAndTraversalRegroup) {
    const tEffectPtr e = NewEffect();
    // The edit's view sets the groups as the effect now sets them.
    const auto regroups = [&e](const EffectEdit& edit) { return edit.view.controls == EffectTabGroups(*e).controls; };
    EXPECT_EQ(SetEffectProperty(*e, C::Loop, NumberFieldValue("2500")).loopmarker, 2500);
    // An empty field reads as 0 and still moves the marker. An unset optional wouldn't equal 0, so
    // this line tells the two apart.
    EXPECT_EQ(SetEffectProperty(*e, C::Loop, NumberFieldValue("")).loopmarker, 0);
    EXPECT_FALSE(SetEffectProperty(*e, C::GridX, 3).loopmarker);
    // The argument is evaluated first, so the edit has already changed the effect when the lambda
    // asks for its groups. Whole control arrays are compared: the edit's view must hold the groups
    // and nothing else.
    EXPECT_TRUE(regroups(SetEffectProperty(*e, C::EffectType, 2)));
    EXPECT_TRUE(regroups(SetEffectProperty(*e, C::TraverseEdge, 1)));
    EXPECT_TRUE(regroups(SetEffectProperty(*e, C::DistanceSetByLife, 1)));
    // These views must differ from the groups, because neither the end behaviour nor the arc
    // decides which controls are usable.
    EXPECT_FALSE(regroups(SetEffectProperty(*e, C::Kill, 1)));
    EXPECT_FALSE(regroups(SetEffectProperty(*e, C::Arc, 90)));
}

// --- the page's groups ------------------------------------------------------------

// The controls a user can reach, as letters: G grid emission, X grid x, Y grid
// y, R reverse spawn, E the emission boxes, A the arc, T traverse line, D
// distance set by life, B the end-behaviour buttons. Type, handle and loop
// are always usable on a filled page.
std::string Usable(const EffectTabView& v) {
    // The order of this table is the order of the letters in the result, so the expected strings
    // in kGroupCases have to be spelled in it: a line effect gives "GXRET", never "GXRTE". One
    // control stands for each group, and the checks below tie the other members to it.
    const struct {
        char letter;
        EffectControl c;
    } letters[] = {{'G', C::GridEmission}, {'X', C::GridX},      {'Y', C::GridY},
                   {'R', C::ReverseSpawn}, {'E', C::Inwards},    {'A', C::Arc},
                   {'T', C::TraverseEdge}, {'D', C::DistanceSetByLife}, {'B', C::Kill}};
    std::string out;
    for (const auto& l : letters)
        if (v.Usable(l.c)) out += l.letter;
    // The groups switch their members together.
    EXPECT_EQ(v.Usable(C::GridX), v.Usable(C::GridXLabel));
    EXPECT_EQ(v.Usable(C::GridY), v.Usable(C::GridYLabel));
    EXPECT_EQ(v.Usable(C::Inwards), v.Usable(C::Outwards));
    EXPECT_EQ(v.Usable(C::Inwards), v.Usable(C::Specified));
    EXPECT_EQ(v.Usable(C::Arc), v.Usable(C::ArcLabel));
    EXPECT_EQ(v.Usable(C::Kill), v.Usable(C::LoopAround));
    EXPECT_EQ(v.Usable(C::Kill), v.Usable(C::LetFree));
    return out;
}

// A starting or target state of the page: the effect type as a number (0 point, 1 area, 2 line, 3
// ellipse), the two traversal flags, and the letters that Usable must return for it.
struct GroupCase {
    int cls, traverse, distance;
    const char* usable;
};
// The flags matter for a line alone. With traversal off it shows "GXRET" whatever the distance
// flag is; traversal on adds D and B, and distance set by life then takes B away again. An area
// stays at "GXYRE" with traversal on, and a point reaches none of these controls even with both
// flags set.
const GroupCase kGroupCases[] = {
    {0, 0, 0, ""},          {0, 1, 1, ""},           {1, 0, 0, "GXYRE"},     {1, 1, 0, "GXYRE"},
    {2, 0, 0, "GXRET"},     {2, 0, 1, "GXRET"},      {2, 1, 0, "GXRETDB"},   {2, 1, 1, "GXRETD"},
    {3, 0, 0, "GXREA"},     {3, 1, 0, "GXREA"},
};

// Sets the state directly on the effect and fills the page once, so this covers the fill alone.
// The test after it reaches the same states through edits.
TEST(EffectTabViewTest, TypeAndTraversalFlagsSwitchTheGroupsWhenFilled) {
    for (const GroupCase& c : kGroupCases) {
        const tEffectPtr e = NewEffect();
        e->setclass(SpawnType(c.cls));
        e->settraverseedge(c.traverse);
        e->setdistancesetbylife(c.distance);
        const EffectTabView v = FillEffectTab(e.get());
        const std::string where = std::to_string(c.cls) + std::to_string(c.traverse) + std::to_string(c.distance);
        EXPECT_EQ(Usable(v), c.usable) << where;
        EXPECT_EQ(v[C::EffectType].value, c.cls);
        for (EffectControl always : {C::EffectType, C::HandleCenter, C::HandleX, C::HandleY, C::Loop})
            EXPECT_TRUE(v.Usable(always)) << where << " " << int(always);
    }
}

// Ten states to ten states makes a hundred changes, including those from a state to itself.
TEST(EffectTabViewTest, AnEditRegroupsThePageAsAFillWould) {
    // From every starting fill, a type change (then a traversal and a
    // distance change) leaves the page as a fill of the changed effect.
    for (const GroupCase& from : kGroupCases) {
        for (const GroupCase& to : kGroupCases) {
            const tEffectPtr e = NewEffect();
            e->setclass(SpawnType(from.cls));
            e->settraverseedge(from.traverse);
            e->setdistancesetbylife(from.distance);
            // The page is filled once and afterwards only has the edits' views applied, so a
            // control that an edit forgets to switch keeps its old state. From "GXRETDB" to
            // "GXYRE", for example, Y has to go on and T, D and B off; a view that named only the
            // controls to enable would leave those three usable.
            EffectTabView v = FillEffectTab(e.get());
            v.Apply(SetEffectProperty(*e, C::EffectType, to.cls).view);
            v.Apply(SetEffectProperty(*e, C::TraverseEdge, to.traverse).view);
            v.Apply(SetEffectProperty(*e, C::DistanceSetByLife, to.distance).view);
            EXPECT_EQ(Usable(v), to.usable) << from.usable << " -> " << to.usable;
        }
    }
}

// Values are set on the effect and read as the page's text and ticks. The numbers differ from each
// other, so two fields swapped by the fill would show.
TEST(EffectTabViewTest, TheFillShowsTheEffectsValues) {
    const tEffectPtr e = NewEffect();
    // The field must read "270": the fraction is dropped, not rounded, and a fill writes a plain
    // whole number, unlike the "360.000000" that a clamping edit puts in the same field.
    e->SetEllipseArc(270.9f);
    e->sethandlex(12);
    e->sethandley(-4);
    e->setmgx(5);
    e->setmgy(6);
    e->setEffectlength(2000);
    e->sethandlecenter(1);
    e->setemitatpoints(1);
    e->setreversespawn(0);
    e->setendbehaviour(1);
    e->setdistancesetbylife(1);
    e->settraverseedge(0);
    const EffectTabView v = FillEffectTab(e.get());
    EXPECT_EQ(v[C::Arc].text, "270");
    EXPECT_EQ(v[C::HandleX].text, "12");
    EXPECT_EQ(v[C::HandleY].text, "-4");
    EXPECT_EQ(v[C::GridX].text, "5");
    EXPECT_EQ(v[C::GridY].text, "6");
    EXPECT_EQ(v[C::Loop].text, "2000");
    EXPECT_EQ(v[C::HandleCenter].checked, true);
    EXPECT_EQ(v[C::GridEmission].checked, true);
    EXPECT_EQ(v[C::ReverseSpawn].checked, false);
    EXPECT_EQ(v[C::LoopAround].checked, true);
    // The buttons not chosen must be unticked explicitly. An unset state doesn't compare equal to
    // false, and when applied to a page it couldn't clear a button ticked for an earlier effect.
    EXPECT_EQ(v[C::Kill].checked, false);
    EXPECT_EQ(v[C::LetFree].checked, false);
    EXPECT_EQ(v[C::DistanceSetByLife].checked, true);
    EXPECT_EQ(v[C::TraverseEdge].checked, false);
}

TEST(EffectTabViewTest, WithoutAnEffectOrWithAStrangeTypeNothingIsGuessed) {
    const EffectTabView none = FillEffectTab(nullptr);
    // With no effect, every control has to be switched off by name. Leaving them unset would keep
    // the page usable for the effect shown before.
    for (size_t i = 0; i < kEffectControls; ++i) EXPECT_EQ(none.controls[i].enabled, false) << i;
    EXPECT_EQ(none[C::EffectType].value, std::nullopt);

    // A type from a file that the radio box has no choice for leaves it alone.
    const tEffectPtr e = NewEffect();
    e->setclass(SpawnType(7));
    EXPECT_EQ(FillEffectTab(e.get())[C::EffectType].value, std::nullopt);
}

// --- the edits on the session -------------------------------------------------------

class EffectTabSessionTest : public SessionTest {
protected:
    // The base SetUp has to run first, since it prepares the fixture library and rig used by the
    // next lines. The clock then moves on, so that a test's first edit doesn't fall at the same
    // moment as the selection.
    void SetUp() override {
        SessionTest::SetUp();
        SelectUnmarked(f.fire->node);
        clock.Advance(1000);
    }
    // Reads the history of the Fire effect whatever is selected. Tests that select one of its
    // emitters, or an emitter of its sub-effect, use it too, because those edits are recorded
    // there as well. back() needs at least one snapshot, so call it after an edit.
    std::string LastSnapshotText() const {
        return f.lib->history.getHistory(f.fire->historyId)->effects.back().effect->historyTitle;
    }
    size_t Snapshots() const { return f.lib->history.getHistory(f.fire->historyId)->effects.size(); }
};

// The edits follow one another on the same effect, each a second after the last. Every one must
// start exactly one new play and leave exactly one snapshot bearing its own text.
TEST_F(EffectTabSessionTest, RestartEditsPlayAFreshCopyAndRecordOnce) {
    const struct {
        C control;
        int value;
        const char* text;
    } cases[] = {
        {C::GridEmission, 1, "Effect grid emission set to True"},
        {C::GridX, 4, "Effect grid x value set to 4"},
        {C::GridY, 3, "Effect grid y value set to 3"},
        {C::HandleX, 10, "Effect handle x offset to 10"},
        {C::HandleY, 20, "Effect handle y offset to 20"},
        {C::HandleCenter, 0, "Effect handle set to auto centre"},
        {C::ReverseSpawn, 1, "Effect spawn direction reversed"},
    };
    // The position is set once, on the copy playing before the first edit. That each later play
    // starts at 15 shows it being handed on from copy to copy.
    rig.preview.playing->SetX(15);
    for (const auto& c : cases) {
        clock.Advance(1000);
        // The counts are taken anew for each row, so a row that played twice can't make up for one
        // that didn't play at all.
        const size_t plays = rig.preview.plays.size(), snapshots = Snapshots();
        const int titles = view.titles, histories = view.histories;
        const std::optional<EffectEdit> edit = EditEffectProperty(s, c.control, c.value);
        ASSERT_TRUE(edit) << c.text;
        EXPECT_EQ(edit->historytext, c.text);
        EXPECT_EQ(rig.preview.plays.size(), plays + 1) << c.text;
        EXPECT_EQ(rig.preview.plays.back().x, 15) << c.text;
        EXPECT_EQ(view.titles, titles + 1) << c.text;
        EXPECT_EQ(view.histories, histories + 1) << c.text;
        EXPECT_EQ(Snapshots(), snapshots + 1) << c.text;
        EXPECT_EQ(LastSnapshotText(), c.text);
        EXPECT_EQ(s.dirty, 1);
    }
    // The fresh copy carries the edits.
    const veEffect& copy = *rig.preview.playing;
    // This copy was started by the last edit, the reversed direction. Finding the grid and handle
    // values of earlier rows in it shows that a restart copies the effect with all its edits so
    // far.
    EXPECT_EQ(copy.getmgx(), 4);
    EXPECT_EQ(copy.getmgy(), 3);
    EXPECT_EQ(copy.gethandley(), 20);
    EXPECT_EQ(copy.spawndirection, -1);
}

// Live edits must change the copy that is already playing: the object stays the same and no play
// is added. The arc arrives clamped, 400 as 360. The effect starts with emission type 0, so a
// click on Outwards gives 3, both directions.
TEST_F(EffectTabSessionTest, LiveEditsReachTheRunningCopy) {
    const veEffect* copy = rig.preview.playing.get();
    const size_t plays = rig.preview.plays.size();
    ASSERT_TRUE(EditEffectProperty(s, C::Arc, 400));
    clock.Advance(1000);
    ASSERT_TRUE(EditEffectProperty(s, C::Outwards, 0));
    EXPECT_EQ(rig.preview.playing.get(), copy);
    EXPECT_EQ(rig.preview.plays.size(), plays);
    EXPECT_EQ(copy->GetEllipseArc(), 360);
    EXPECT_EQ(copy->getemissiontype(), 3);
    EXPECT_EQ(LastSnapshotText(), "Effect emission type set to inwards and outwards");
    EXPECT_EQ(view.titles, 1);  // only the first change marks the title
}

// A type edit restarts the preview at its present position and refills the attribute rows. The
// second half makes the same edit with an emitter selected: the effect changes and the step is
// recorded, but the rows aren't filled again.
TEST_F(EffectTabSessionTest, TheTypeEditRestartsAndRefillsTheEffectRowsOnlyForAnEffect) {
    rig.preview.playing->SetY(-8);
    const size_t plays = rig.preview.plays.size();
    const int rows = view.attributelists;
    ASSERT_TRUE(EditEffectProperty(s, C::EffectType, 3));
    EXPECT_EQ(f.fire->getclass(), SpawnType::Ellipse);
    EXPECT_EQ(rig.preview.plays.size(), plays + 1);
    EXPECT_EQ(rig.preview.plays.back().y, -8);
    EXPECT_EQ(rig.preview.playing->getclass(), SpawnType::Ellipse);
    EXPECT_EQ(LastSnapshotText(), "Type of effect changed to ellipse");
    EXPECT_EQ(view.history.refresh, 1);
    EXPECT_EQ(view.titles, 1);
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(view.attributelists, rows + 1);

    // With an emitter selected, the emitter's rows stay as they are.
    rig.Select(f.smoke->node);
    clock.Advance(1000);
    ASSERT_TRUE(EditEffectProperty(s, C::EffectType, 1));
    EXPECT_EQ(f.fire->getclass(), SpawnType::Area);  // the emitter's effect
    EXPECT_EQ(LastSnapshotText(), "Type of effect changed to area");
    EXPECT_EQ(view.attributelists, rows + 1);
}

TEST_F(EffectTabSessionTest, NothingSelectedNothingRuns) {
    // Kill would store 0, so the effect starts at 1 to make an edit that ran without a selection
    // visible.
    f.fire->setendbehaviour(1);
    s.ClearSelection();
    const size_t plays = rig.preview.plays.size();
    EXPECT_FALSE(EditEffectProperty(s, C::Kill, 1));
    EXPECT_EQ(f.fire->getendbehaviour(), 1);
    EXPECT_EQ(s.dirty, 0);
    EXPECT_EQ(rig.preview.plays.size(), plays);
    EXPECT_EQ(EffectTabEffect(s), nullptr);
    // Controls without a handler change nothing either.
    rig.Select(f.fire->node);
    // The counts and the fill are taken after the selection, so that only the four attempted edits
    // lie between them and the checks.
    const int histories = view.histories;
    const EffectTabView before = FillEffectTab(f.fire.get());
    for (C c : {C::EmissionPanel, C::TraversalPanel, C::GridXLabel, C::ArcLabel})
        EXPECT_FALSE(EditEffectProperty(s, c, 1)) << int(c);
    EXPECT_EQ(FillEffectTab(f.fire.get()).controls, before.controls);
    EXPECT_EQ(view.histories, histories);
    EXPECT_EQ(s.dirty, 0);
}

// With an emitter selected the tab works on the effect that owns it, here the sub-effect Spark and
// not the root effect Fire. Fire's own end behaviour stays 0, yet the step is found in Fire's
// history.
TEST_F(EffectTabSessionTest, TheTabShowsAndEditsTheEmittersEffect) {
    rig.Select(f.glint->node);  // an emitter of the sub-effect Spark
    EXPECT_EQ(EffectTabEffect(s), f.spark.get());
    f.spark->setmgx(9);
    EXPECT_EQ(FillEffectTab(EffectTabEffect(s))[C::GridX].text, "9");
    ASSERT_TRUE(EditEffectProperty(s, C::LetFree, 1));
    EXPECT_EQ(f.spark->getendbehaviour(), 2);
    EXPECT_EQ(f.fire->getendbehaviour(), 0);
    EXPECT_EQ(LastSnapshotText(), "Effect line traversal end behaviour set to free");
}

}  // namespace
