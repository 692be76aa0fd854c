// The History tab's commands over a session with fake ports: rows and their
// sides, restores, Undo and Redo, Clear History, New Effect and the scroll rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/history_tab.h"
#include "document/property_edit.h"
#include "support/session_rig.h"

namespace {

using Side = HistorySide;

// Drives the tab's commands through the session and reads the result from view.history, the
// library, the tree and the selection, which have to agree after each restore. Edits change the
// selected effect and then record it, which refills the rows. A restore puts a new effect object
// in the library, so tests fetch the live one again through TopFire() or the library instead of
// relying on f.fire.
class HistoryTabTest : public SessionTest {
protected:
    // One edit of the selected effect's amount, a second after the last.
    void Edit(float amount, const std::string& text) {
        // One second is well past the 250 ms within which a new snapshot overwrites the current
        // last one, so every call adds a row of its own.
        clock.Advance(1000);
        // The value has to change before FinishLiveEdit, because the snapshot records the state
        // after the edit. Going through s.ef also reaches the restored effect after an undo.
        s.ef->amount_keys[0]->value = amount;
        FinishLiveEdit(s, text);
    }
    static std::vector<Side> Sides(const HistoryTab& tab) {
        std::vector<Side> out;
        for (const HistoryRow& r : tab.rows) out.push_back(r.side);
        return out;
    }
    static std::vector<std::string> Texts(const HistoryTab& tab) {
        std::vector<std::string> out;
        for (const HistoryRow& r : tab.rows) out.push_back(r.text);
        return out;
    }
    // The effect at the top level where Fire was.
    tEffectPtr TopFire() const { return f.lib->effects[0].effect; }
};

TEST_F(HistoryTabTest, EditsAddRowsUndoRecoloursAndANewEditCutsTheRedoRows) {
    rig.Select(f.fire->node);
    Edit(2, "Effect amount a");
    Edit(3, "Effect amount b");
    Edit(4, "Effect amount c");
    EXPECT_EQ(Texts(view.history),
              (std::vector<std::string>{"Original Effect", "Effect amount a", "Effect amount b", "Effect amount c"}));
    // Three edits on top of the row made by selecting give four rows, oldest first, with the
    // newest one current.
    EXPECT_EQ(Sides(view.history), (std::vector<Side>{Side::Undo, Side::Undo, Side::Undo, Side::Current}));
    EXPECT_EQ(view.history.refresh, 1);
    EXPECT_EQ(view.history.canundo, 1);
    EXPECT_EQ(view.history.canredo, 0);

    // Two steps back from row 3 make row 1 current, the state in which the amount was 2.
    onUndo(s);
    onUndo(s);
    // Rows and texts stay the same after an undo, so no refill is asked for; the sides and the
    // selected row carry the change.
    EXPECT_EQ(view.history.refresh, 0);
    EXPECT_EQ(Sides(view.history), (std::vector<Side>{Side::Undo, Side::Current, Side::Redo, Side::Redo}));
    EXPECT_EQ(view.history.selectrow, 1);
    EXPECT_EQ(view.history.canredo, 1);
    // The library holds a copy of the snapshot in Fire's place, selected.
    const tEffectPtr restored = TopFire();
    EXPECT_NE(restored, f.fire);
    EXPECT_FLOAT_EQ(restored->amount_keys[0]->value, 2);
    EXPECT_EQ(s.ef, restored);
    EXPECT_EQ(s.rootef, restored);
    EXPECT_EQ(s.selectedtreenode, restored->node);
    EXPECT_EQ(rig.tree.GetSelection(), restored->node);
    EXPECT_EQ(view.panels.back(), "effect 0");
    EXPECT_EQ(rig.preview.playing->GetName(), "Fire");
    EXPECT_FLOAT_EQ(static_cast<veEffect&>(*rig.preview.playing).amount_keys[0]->value, 2);

    // Row 1 is current here, so rows 2 and 3 are dropped and the new edit becomes row 2.
    Edit(5, "Effect amount d");
    EXPECT_EQ(Texts(view.history), (std::vector<std::string>{"Original Effect", "Effect amount a", "Effect amount d"}));
    EXPECT_EQ(Sides(view.history), (std::vector<Side>{Side::Undo, Side::Undo, Side::Current}));

    onRedo(s);  // nothing to redo
    EXPECT_EQ(TopFire(), restored);
}

TEST_F(HistoryTabTest, StaleUndoAndRedoDoNothing) {
    rig.Select(f.fire->node);
    // The count of tab updates shows that a command with no step to take does not even refresh the
    // tab.
    const int shown = view.histories;
    onUndo(s);  // only "Original Effect": no step back
    onRedo(s);
    EXPECT_EQ(TopFire(), f.fire);
    EXPECT_EQ(view.histories, shown);
    s.ClearSelection();
    onUndo(s);
    EXPECT_EQ(TopFire(), f.fire);
}

TEST_F(HistoryTabTest, ARestoreSelectsTheEmitterSelectedWhenTheSnapshotWasTaken) {
    rig.Select(f.smoke->node);
    clock.Advance(1000);
    s.em->SetHandleX(7);
    FinishLiveEdit(s, "Smoke emitter handle x set to 7");
    rig.Select(f.spark->node);
    // Spark is nested in Fire, so this edit lands in the same list as Smoke's, as row 2. One undo
    // then returns to row 1, recorded while Smoke was selected.
    Edit(9, "Effect amount 9");

    onUndo(s);
    ASSERT_NE(s.em, nullptr);
    EXPECT_EQ(s.em->GetName(), "Smoke");
    EXPECT_EQ(s.em->GetHandleX(), 7);
    EXPECT_EQ(s.ef, TopFire());
    EXPECT_EQ(s.rootef, TopFire());
    EXPECT_EQ(s.selectedtreenode, s.em->node);
    EXPECT_EQ(rig.tree.GetSelection(), s.em->node);
    EXPECT_EQ(view.status, "Fire > Smoke");
    EXPECT_EQ(view.panels.back(), "emitter 0");

    // And back: the sub-effect selected when the last snapshot was taken.
    onRedo(s);
    ASSERT_NE(s.ef, nullptr);
    EXPECT_EQ(s.ef->GetName(), "Spark");
    EXPECT_EQ(s.em, nullptr);
    EXPECT_EQ(s.rootef, TopFire());
    EXPECT_EQ(rig.tree.GetSelection(), s.ef->node);
}

TEST_F(HistoryTabTest, UndoAfterItemsWereMadeAgainTouchesOnlyLiveItems) {
    rig.Select(f.smoke->node);
    Edit(2, "Effect amount 2");
    // Moving re-creates the items the snapshots remember.
    ASSERT_TRUE(MoveLinkUp(*f.fire, f.smoke.get()));
    ASSERT_TRUE(MoveTreeItemUp(rig.tree, f.smoke->node));
    ASSERT_TRUE(MoveLinkDown(f.lib->effects, LibraryItem(f.fire)));
    ASSERT_TRUE(MoveTreeItemDown(rig.tree, f.fire->node));
    onUndo(s);
    const tEffectPtr restored = f.lib->effects[1].effect;
    EXPECT_EQ(restored->GetName(), "Fire");
    EXPECT_EQ(s.rootef, restored);
    EXPECT_EQ(rig.tree.GetSelection(), restored->node);
    // Smoke was selected when the snapshot was taken, but the move replaced its item, so the
    // selection falls back to the restored root.
    EXPECT_EQ(s.selectedtreenode, restored->node);
    // Editing and moving again work on the restored items.
    Edit(3, "Effect amount 3");
    ASSERT_TRUE(MoveLinkUp(f.lib->effects, LibraryItem(restored)));
    EXPECT_TRUE(MoveTreeItemUp(rig.tree, restored->node));
    onUndo(s);
    EXPECT_EQ(TopFire()->GetName(), "Fire");
}

TEST_F(HistoryTabTest, ARestoreKeepsTheLiveThumbnailsAndShowsTheRestoredName) {
    const Pixmap fireThumb(64, 64), sparkThumb(64, 64);
    f.fire->ThumbNail = fireThumb;
    f.spark->ThumbNail = sparkThumb;
    rig.Select(f.fire->node);
    Edit(2, "Effect amount 2");
    EXPECT_TRUE(onTreeLabelEdit(s, f.fire->node, "Blaze", false));
    onUndo(s);
    const tEffectPtr restored = TopFire();
    ASSERT_FALSE(restored->ThumbNail.IsNull());
    // Equal pixel pointers prove that the restored effect shares the live picture's buffer, which
    // a check of size or content would not.
    EXPECT_EQ(restored->ThumbNail.PixelPtr(), fireThumb.PixelPtr());
    const auto* flame = static_cast<const veEmitter*>(restored->children.front());
    // Spark sits under the Flame emitter, so this covers thumbnails carried over below the root as
    // well.
    const auto* spark = AsEditorEffect(flame->effects.front().get());
    ASSERT_NE(spark, nullptr);
    ASSERT_FALSE(spark->ThumbNail.IsNull());
    EXPECT_EQ(spark->ThumbNail.PixelPtr(), sparkThumb.PixelPtr());
    // Renaming records no snapshot: the restore brings the old name back, on the item too.
    EXPECT_EQ(restored->GetName(), "Fire");
    EXPECT_EQ(rig.tree.GetItemText(restored->node), "Fire");
}

TEST_F(HistoryTabTest, ARefillScrollsToTheCurrentRowOnlyWhenFarAboveTheLast) {
    rig.Select(f.rain->node);
    for (int i = 1; i < 20; ++i) Edit(float(i), "Effect amount " + std::to_string(i));
    const tEffectslibraryPtr list = f.lib->history.getHistory(f.rain->historyId);
    // With 20 rows the last index is 19. Row 11 is 8 above it and is scrolled to; row 12 is 7
    // above it, so the list scrolls to the end instead.
    const struct {
        int current;
        int scrollto;
    } cases[] = {{5, 5}, {11, 11}, {12, 19}, {15, 19}, {19, 19}};
    for (const auto& c : cases) {
        // Setting the index directly tries each position without running restores, which would
        // replace the effect and change the selection.
        list->selectedHistoryIndex = c.current;
        const HistoryTab tab = updateHistoryTab(s, 1);
        ASSERT_EQ(tab.rows.size(), 20u);
        EXPECT_EQ(tab.scrollto, c.scrollto) << c.current;
        EXPECT_EQ(tab.selectrow, -1) << c.current;
    }
}

TEST_F(HistoryTabTest, ClearHistoryLeavesTheListEmptyUntilTheNextEdit) {
    rig.Select(f.rain->node);
    Edit(2, "Effect amount 2");
    onClearHistory(s);
    // A cleared list still has a root, unlike the tab without a selection, where hasroot is false
    // as well.
    EXPECT_TRUE(view.history.hasroot);
    EXPECT_TRUE(view.history.rows.empty());
    EXPECT_EQ(view.history.canundo, 0);
    EXPECT_EQ(view.history.canredo, 0);
    // The first edit after a clear becomes the sole row; no "Original Effect" row is put back in
    // front of it.
    Edit(3, "Effect amount 3");
    EXPECT_EQ(Texts(view.history), std::vector<std::string>{"Effect amount 3"});
    EXPECT_EQ(Sides(view.history), std::vector<Side>{Side::Current});
}

TEST_F(HistoryTabTest, NewEffectFromTheRememberedRowOfTheCurrentRootOnly) {
    rig.Select(f.fire->node);
    Edit(2, "Effect amount 2");
    // The rows are copied because later commands refill view.history, while the snapshots are
    // still needed further down.
    const std::vector<HistoryRow> rows = view.history.rows;
    onHistorySelected(s, rows[0].snapshot);
    // Cleared so that the later check proves that making the new effect marks the session as
    // changed.
    s.dirty = 0;
    onHistoryNewEffect(s);
    ASSERT_EQ(f.lib->effects.size(), 4u);
    const tEffectPtr copy = f.lib->effects[3].effect;
    EXPECT_EQ(copy->GetName(), "Fire1");
    // Row 0 holds the state before the edit, so the copy has amount 1 although the live Fire has
    // 2.
    EXPECT_FLOAT_EQ(copy->amount_keys[0]->value, 1);
    EXPECT_EQ(s.ef, copy);  // selected, with a history of its own
    EXPECT_NE(copy->historyId, TopFire()->historyId);
    EXPECT_EQ(s.dirty, 1);
    EXPECT_EQ(TopFire()->GetName(), "Fire");

    // Selecting it refilled the rows: no row is remembered any more.
    onHistoryNewEffect(s);
    EXPECT_EQ(f.lib->effects.size(), 4u);

    // A row of another root's list is not acted on.
    s.historyrow = rows[1].snapshot;
    onHistoryNewEffect(s);
    EXPECT_EQ(f.lib->effects.size(), 4u);
    // Replacing the library forgets the row.
    rig.Select(f.drops->node);
    s.historyrow = view.history.rows[0].snapshot;
    // Passing the same library again is enough: the remembered row is dropped by the replacement
    // itself, not because the contents differ.
    ReplaceLibrary(s, f.lib);
    EXPECT_EQ(s.historyrow, nullptr);
}

TEST_F(HistoryTabTest, TheHistoryAndShapesPagesRefreshThemselves) {
    rig.Select(f.rain->node);
    const int shown = view.histories;
    onTabClicked(s, "Graph");
    EXPECT_EQ(view.histories, shown);
    EXPECT_EQ(view.shapelists, 0);
    onTabClicked(s, "History");
    EXPECT_EQ(view.histories, shown + 1);
    EXPECT_EQ(view.history.refresh, 1);
    onTabClicked(s, "Shapes");
    EXPECT_EQ(view.shapelists, 1);
    // Without a selection the refill leaves the list empty.
    s.ClearSelection();
    const HistoryTab tab = updateHistoryTab(s, 1);
    EXPECT_FALSE(tab.hasroot);
    EXPECT_TRUE(tab.rows.empty());
}

}  // namespace
