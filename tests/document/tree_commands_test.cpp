// The library tree's commands over a session with fake ports: the selection
// flow, the pop-up's right click and renaming in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/tree_commands.h"
#include "support/scripted_prompts.h"
#include "support/session_rig.h"

namespace {

// Runs each test on the base fixture's session, with the message prompts replaced by a recorder so
// that a refusal can be read back instead of waiting for a user.
class TreeCommandsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The prompts get the address of a member of this fixture, so TearDown has to reset them
        // before the fixture is destroyed.
        SetPrompts(&messages);
    }
    void TearDown() override {
        ResetPrompts();
        SessionTest::TearDown();
    }
    // The names of the copy's emitters that spawn.
    std::vector<std::string> Spawning() const {
        // Looks at the effect being played, not at the document, and skips children that are not
        // emitters. It reads playing without a null test, so call it only after a selection has
        // started an effect.
        std::vector<std::string> out;
        for (veEntity* c : rig.preview.playing->children)
            if (auto* em = dynamic_cast<veEmitter*>(c); em && em->getvisible()) out.push_back(em->GetName());
        return out;
    }

    ScriptedPrompts messages;
};

// The fixture nests Glint in Spark and Spark in Fire. One selection therefore fills three levels:
// the emitter, the effect that holds it and the root at the top, which owns the selection marks
// and the history.
TEST_F(TreeCommandsTest, AnEmitterSelectsItsEffectAndTheRootAndPlaysACopy) {
    rig.Select(f.glint->node);  // the emitter of the sub-effect Spark
    EXPECT_EQ(s.em, f.glint);
    EXPECT_EQ(s.ef, f.spark);
    EXPECT_EQ(s.rootef, f.fire);
    EXPECT_EQ(s.folder, nullptr);
    EXPECT_EQ(s.selectedtreenode, f.glint->node);
    EXPECT_EQ(s.selectedtreenodeEffect, f.spark->node);
    ASSERT_NE(rig.preview.playing, nullptr);
    // The names match but the pointers must differ: playing changes an effect's state, and that
    // must not reach the library being edited.
    EXPECT_NE(rig.preview.playing.get(), f.spark.get());  // a copy, never the document's effect
    EXPECT_EQ(rig.preview.playing->GetName(), "Spark");
    EXPECT_EQ(view.status, "Spark > Glint");
    EXPECT_EQ(view.panels, std::vector<std::string>{"emitter 1"});
    EXPECT_EQ(view.treeselections, 1);
    // The marks name what a snapshot taken now selects again.
    EXPECT_EQ(f.fire->getselectedemitter(), f.glint);
    EXPECT_EQ(f.fire->selected, 0);
    // The root's first snapshot is its only History row.
    ASSERT_EQ(view.history.rows.size(), 1u);
    EXPECT_EQ(view.history.rows[0].text, "Original Effect");
    EXPECT_EQ(view.history.rows[0].side, HistorySide::Current);
    // The first snapshot is the state to go back to, so on its own it leaves nothing to undo.
    EXPECT_EQ(view.history.canundo, 0);

    // A folder changes only the folder: the effect goes on playing.
    const size_t plays = rig.preview.plays.size();
    rig.Select(f.weather->node);
    EXPECT_EQ(s.folder, f.weather);
    EXPECT_EQ(s.em, f.glint);
    EXPECT_EQ(s.ef, f.spark);
    EXPECT_EQ(s.rootef, f.fire);
    // The count of plays is compared with the one taken before the click, since looking at the
    // playing effect alone would not reveal a restart.
    EXPECT_EQ(rig.preview.plays.size(), plays);
    EXPECT_EQ(view.histories, 1);

    // An effect clears the emitter and the folder.
    rig.Select(f.calm->node);
    EXPECT_EQ(s.ef, f.calm);
    // Calm is a member of Duo, so the effect and its root differ here as well, and the mark is set
    // on Duo.
    EXPECT_EQ(s.rootef, f.duo);
    EXPECT_EQ(s.em, nullptr);
    EXPECT_EQ(s.folder, nullptr);
    EXPECT_EQ(view.status, "Calm");
    EXPECT_EQ(view.panels.back(), "effect 1");
    EXPECT_EQ(rig.preview.playing->GetName(), "Calm");
    EXPECT_EQ(f.duo->getselectedeffect(), f.calm);
}

TEST_F(TreeCommandsTest, HiddenEmittersFollowTheSelectedEmitter) {
    // The setting is written straight into the session and nothing refreshes the preview. It takes
    // effect with the next selection, which is why each change is followed by a Select.
    s.hideemittersstatus = 1;
    rig.Select(f.smoke->node);
    EXPECT_EQ(Spawning(), std::vector<std::string>{"Smoke"});
    // Selecting the effect itself shows all its emitters again.
    rig.Select(f.fire->node);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Spawning(), (std::vector<std::string>{"Flame", "Smoke"}));
    s.hideemittersstatus = 0;
    rig.Select(f.smoke->node);
    EXPECT_EQ(Spawning(), (std::vector<std::string>{"Flame", "Smoke"}));
}

// In the interpolated mode a selection leaves the stale flag set, so the work is still pending
// when the mode changes. Selecting the emitter Drops afterwards then clears the flag of the effect
// Rain.
TEST_F(TreeCommandsTest, StaleTablesAreCompiledOnlyInTheCompiledMode) {
    f.rain->needsrecompile = 1;
    rig.preview.pm.SetUpdateMode(UpdateMode::Interpolated);
    rig.Select(f.rain->node);
    EXPECT_EQ(f.rain->needsrecompile, 1);
    rig.preview.pm.SetUpdateMode(UpdateMode::Compiled);
    rig.Select(f.drops->node);
    EXPECT_EQ(f.rain->needsrecompile, 0);
}

// The answer has three values: true for an effect, false for an emitter and nothing for a folder.
// A caller must tell the empty answer from false. The node is selected in all three cases.
TEST_F(TreeCommandsTest, RightClickSelectsAndSaysWhetherAnEmitterCanBeAdded) {
    EXPECT_EQ(onTreeRightClick(s, f.rain->node), std::optional<bool>(true));
    EXPECT_EQ(s.ef, f.rain);
    EXPECT_EQ(onTreeRightClick(s, f.drops->node), std::optional<bool>(false));
    EXPECT_EQ(s.em, f.drops);
    EXPECT_EQ(onTreeRightClick(s, f.weather->node), std::nullopt);
    EXPECT_EQ(s.selectedtreenode, f.weather->node);
}

TEST_F(TreeCommandsTest, VetoedSelectionsChangeNothing) {
    // With the veto set, a selection event must return before it touches the session or the view,
    // so both keep their starting values.
    s.vetotreeselect = 1;
    rig.Select(f.fire->node);
    EXPECT_EQ(s.ef, nullptr);
    EXPECT_FALSE(s.selectedtreenode.IsOk());
    EXPECT_EQ(view.treeselections, 0);
}

TEST_F(TreeCommandsTest, RenamingRefusesClashesInTheObjectsListWithoutRegardToCase) {
    tEffectPtr spark2 = CreateEditorEffect(f.flame.get());
    spark2->setname("Ember");
    f.flame->addeffect(spark2);
    f.weather->addeffect(FixtureLibrary::Effect("Drizzle"));
    // The added effects go into the session before the table is built, because the table copies
    // each object's tree node.
    ReplaceLibrary(s, f.lib);
    // Sub-effects and emitters are checked against their siblings, folders against folders, and
    // effects in folders or with members' parents against the top level only. Thus Rain may become
    // "Drizzle" beside a Drizzle but not "Fire". An object's own name counts as taken, even in
    // another case. Rows share one library, so accepted names stay for the rows after them.
    const struct {
        const char* what;
        TreeItemId item;
        const char* label;
        bool accepted;
        const char* message;
    } cases[] = {
        {"effect to another effect's name", f.fire->node, "duo", false, "That effect name already exists."},
        {"effect to its own name in another case", f.fire->node, "FIRE", false, "That effect name already exists."},
        {"folder effect to a folder sibling's name", f.rain->node, "Drizzle", true, nullptr},
        {"folder effect to a top-level name", f.rain->node, "Fire", false, "That effect name already exists."},
        {"member to a top-level name", f.calm->node, "Fire", false, "That effect name already exists."},
        {"member to its sibling's name", f.calm->node, "Glow", true, nullptr},
        {"sub-effect to a sibling's name", f.spark->node, "ember", false, "That effect name already exists."},
        {"sub-effect to a top-level name", f.spark->node, "Fire", true, nullptr},
        {"emitter to a sibling's name", f.flame->node, "SMOKE", false, "That emitter name already exists."},
        {"emitter to a free name", f.flame->node, "Blaze", true, nullptr},
        {"folder to its own name", f.weather->node, "weather", false, "That folder name already exists."},
        {"folder to an effect's name", f.weather->node, "Duo", true, nullptr},
    };
    for (const auto& c : cases) {
        // Messages and the dirty flag are reset for each row; otherwise an earlier row's refusal
        // or rename would satisfy or spoil this row's checks.
        messages.asked.clear();
        s.dirty = 0;
        const int titles = view.titles;
        const std::string before = rig.tree.GetItemText(c.item);
        // The last argument says whether the edit was cancelled. The result tells the tree whether
        // to keep the typed label.
        EXPECT_EQ(onTreeLabelEdit(s, c.item, c.label, false), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_TRUE(messages.Shown().empty()) << c.what;
            EXPECT_EQ(rig.tree.GetItemText(c.item), c.label) << c.what;
            EXPECT_EQ(s.dirty, 1) << c.what;
            EXPECT_EQ(view.titles, titles + 1) << c.what;
        } else {
            EXPECT_EQ(messages.Shown(), std::vector<std::string>{std::string(": ") + c.message}) << c.what;
            EXPECT_EQ(rig.tree.GetItemText(c.item), before) << c.what;
            EXPECT_EQ(s.dirty, 0) << c.what;
        }
    }
    // The loop read only the tree's text; these check that the accepted names reached the objects
    // too.
    EXPECT_EQ(f.rain->GetName(), "Drizzle");
    EXPECT_EQ(f.flame->GetName(), "Blaze");
    EXPECT_EQ(f.weather->name, "Duo");
    // A cancelled edit changes nothing.
    EXPECT_TRUE(onTreeLabelEdit(s, f.fire->node, "Other", true));
    // "Other" clashes with nothing, so it is the cancel flag that kept the old name. The call
    // still returns true and reports no refusal.
    EXPECT_EQ(f.fire->GetName(), "Fire");
}

}  // namespace
