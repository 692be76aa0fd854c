// The undo history on a fake clock: snapshots of the root effect, bursts of
// edits, undo and redo, cutting the redo branch, clearing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model.h"
#include "document_fixture.h"
#include "engine/particle_manager.h"
#include "platform/clock.h"
#include "support/fake_clock.h"

namespace {

// "s<i>", appended: `"s" + std::to_string(i)` trips GCC 12's -Wrestrict at -O3.
std::string SnapshotTitle(int i) {
    std::string t = "s";
    t += std::to_string(i);
    return t;
}

class HistoryTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetSystemClock(&clock);
        pm.Create(16, 1);
        fx = Effect("Fire");
        Emitter(*fx, "Flame");
    }
    void TearDown() override {
        SetSystemClock(nullptr);
        DocumentTest::TearDown();
    }

    // Edits the amount and records it at a time on the clock.
    int Edit(int64_t ms, float amount, const std::string& title) {
        clock.Set(ms);
        fx->amount_keys[0]->value = amount;
        return fx->saveHistory(title, &pm, store);
    }
    tEffectslibraryPtr List() const { return store.getHistory(fx->historyId); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const LibraryItem& s : List()->effects) out.push_back(s.effect->historyTitle);
        return out;
    }
    float AmountAt(int position) const { return List()->effects[size_t(position)].effect->amount_keys[0]->value; }

    FakeClock clock;
    veParticleManager pm;
    tEffectHistories store;
    tEffectPtr fx;
};

TEST_F(HistoryTest, FirstSnapshotThenABurstOfEdits) {
    clock.Set(1000);
    EXPECT_EQ(fx->saveHistory("Original Effect", &pm, store), 0);
    EXPECT_EQ(fx->historyId, 1);
    EXPECT_EQ(fx->selected, 1);
    ASSERT_NE(List(), nullptr);
    const tEffectPtr first = List()->getLastEffect();
    EXPECT_EQ(first->historyTime, 0);
    EXPECT_EQ(first->historyId, 1);
    EXPECT_EQ(first->historyIndex, 0);
    EXPECT_EQ(first->node, fx->node);  // snapshots keep the live items
    EXPECT_EQ(first->emittercount(), 1);
    EXPECT_EQ(first->selected, 1);

    EXPECT_EQ(Edit(1100, 2, "typed 1"), 1);
    // Within 250 ms of the last snapshot, which is current: it takes the new
    // state, title and time, and nothing is added.
    EXPECT_EQ(Edit(1350, 3, "typed 15"), 0);
    EXPECT_EQ(Edit(1351, 4, "typed 150"), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Original Effect", "typed 150"}));
    EXPECT_EQ(AmountAt(1), 4);
    EXPECT_EQ(List()->getLastEffect()->historyTime, 1351);
    EXPECT_EQ(List()->getLastEffect()->historyIndex, 1);
    EXPECT_EQ(List()->selectedHistoryIndex, 1);
    EXPECT_EQ(AmountAt(0), 1);  // the original state is untouched

    EXPECT_EQ(Edit(1602, 5, "later"), 2);  // 251 ms after the last
    EXPECT_EQ(List()->getLastEffect()->historyTime, 1602);
}

TEST_F(HistoryTest, TheFirstSnapshotIsNeverOverwritten) {
    clock.Set(0);
    EXPECT_EQ(fx->saveHistory("Original Effect", &pm, store), 0);
    EXPECT_EQ(Edit(100, 2, "edit"), 1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Original Effect", "edit"}));
    EXPECT_EQ(AmountAt(0), 1);
    EXPECT_EQ(Edit(200, 3, "edit again"), 0);
    EXPECT_EQ(AmountAt(1), 3);
}

TEST_F(HistoryTest, ANewEditAfterUndoCutsTheRedoBranch) {
    for (int i = 0; i < 5; ++i) Edit(1000 * (i + 1), float(i), SnapshotTitle(i));
    ASSERT_EQ(List()->effects.size(), 5u);
    EXPECT_EQ(fx->undo(store), 3);
    EXPECT_EQ(fx->undo(store), 2);
    // Within 250 ms of the last snapshot, but the live effect has left the list.
    EXPECT_EQ(Edit(5100, 9, "new"), 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"s0", "s1", "s2", "new"}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(List()->effects[size_t(i)].effect->historyIndex, i);
    EXPECT_EQ(fx->canRedo(store), 0);
    EXPECT_EQ(fx->canUndo(store), 1);
}

TEST_F(HistoryTest, UndoRedoTable) {
    // With snapshots 0..4, from each current position.
    struct Case {
        int current;
        int canUndo, canRedo;
        int undo, afterUndo;  // result and new position
        int redo, afterRedo;
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1, 1},  // undo at 0 stays
        {1, 1, 1, 0, 0, 2, 2},  // undo to 0 also returns 0
        {2, 1, 1, 1, 1, 3, 3},
        {4, 1, 0, 3, 3, 0, 4},  // redo at the last stays
    };
    for (int i = 0; i < 5; ++i) Edit(1000 * (i + 1), float(i), SnapshotTitle(i));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        List()->selectedHistoryIndex = c.current;
        EXPECT_EQ(fx->canUndo(store), c.canUndo);
        EXPECT_EQ(fx->canRedo(store), c.canRedo);
        EXPECT_EQ(fx->undo(store), c.undo);
        EXPECT_EQ(List()->selectedHistoryIndex, c.afterUndo);
        List()->selectedHistoryIndex = c.current;
        EXPECT_EQ(fx->redo(store), c.redo);
        EXPECT_EQ(List()->selectedHistoryIndex, c.afterRedo);
    }

    // A root without a history answers no and changes nothing.
    tEffectPtr fresh = Effect("Fresh");
    EXPECT_EQ(fresh->canUndo(store), 0);
    EXPECT_EQ(fresh->canRedo(store), 0);
    EXPECT_EQ(fresh->undo(store), 0);
    EXPECT_EQ(fresh->redo(store), 0);
    fresh->clearHistory(store);
    EXPECT_EQ(fresh->historyId, 0);
    EXPECT_EQ(store.lastId, 1);
}

TEST_F(HistoryTest, ClearThenRecordUnderTheSameId) {
    Edit(1000, 1, "Original Effect");
    Edit(2000, 2, "edit");
    const tEffectPtr dropped = List()->getLastEffect();
    fx->clearHistory(store);
    EXPECT_EQ(fx->historyId, 1);
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->effects.empty());
    EXPECT_EQ(List()->selectedHistoryIndex, -1);
    EXPECT_EQ(List()->index, -1);
    EXPECT_EQ(dropped->rest->destroyed, 1);
    EXPECT_EQ(fx->canUndo(store), 0);
    EXPECT_EQ(fx->canRedo(store), 0);

    EXPECT_EQ(Edit(2100, 3, "after clear"), 0);
    EXPECT_EQ(fx->historyId, 1);
    EXPECT_EQ(store.lastId, 1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"after clear"}));
    EXPECT_EQ(List()->getLastEffect()->historyTime, 2100);
}

TEST_F(HistoryTest, NestedEffectsRecordIntoTheirRootsList) {
    // Fire > Flame > Spark > Glint > Ember: Ember is two sub-effect levels down.
    tEmitter& flame = dynamic_cast<tEmitter&>(*fx->children.front());
    tEffectPtr spark = SubEffect(flame, "Spark");
    tEffectPtr ember = SubEffect(*Emitter(*spark, "Glint"), "Ember");
    clock.Set(5000);
    EXPECT_EQ(ember->saveHistory("Ember effect amount graph node moved", &pm, store), 0);
    EXPECT_EQ(ember->historyId, 0);
    EXPECT_EQ(fx->historyId, 1);
    EXPECT_EQ(List()->getLastEffect()->GetName(), "Fire");
    EXPECT_EQ(spark->canUndo(store), 0);
    clock.Set(6000);
    EXPECT_EQ(spark->saveHistory("again", &pm, store), 1);
    EXPECT_EQ(ember->canUndo(store), 1);

    // A member records into its super effect's list.
    tEffectPtr member = Effect("Member");
    tEffectPtr super = Super("Group", {member});
    EXPECT_EQ(member->saveHistory("Member effect removed", &pm, store), 0);
    EXPECT_EQ(super->historyId, 2);
    EXPECT_EQ(store.getHistory(2)->getLastEffect()->GetName(), "Group");
}

TEST_F(HistoryTest, AResetStoreStartsANewList) {
    Edit(1000, 1, "Original Effect");
    Edit(2000, 2, "edit");
    store.reset();
    EXPECT_EQ(Edit(3000, 3, "after reset"), 0);
    EXPECT_EQ(fx->historyId, 1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"after reset"}));
    EXPECT_EQ(List()->getLastEffect()->historyTime, 0);
}

}  // namespace
