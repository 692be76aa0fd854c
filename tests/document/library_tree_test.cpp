// The library tree's module functions: names, list moves, item building,
// moving items and finding the root effect of an item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/library_tree.h"
#include "support/session_rig.h"

namespace {

// The number is counted up as a string of digits, so no integer type limits it: the row with
// twenty nines, beyond 64 bits, simply grows by one digit. Leading zeros are not kept, as "Fire09"
// gives "Fire10" and "Fire00" gives "Fire1". In "19" the 1 stays as text and the 9 becomes 10,
// which makes "110", while the one-digit name "7" does count up to "8".
TEST(NextItemNameTest, IncreasesTheTrailingNumberAsText) {
    const struct {
        const char* name;
        const char* next;
    } cases[] = {
        {"Fire", "Fire1"},
        {"Fire9", "Fire10"},
        {"Fire09", "Fire10"},
        {"Fire00", "Fire1"},
        {"Smoke 12", "Smoke 13"},
        {"", "1"},
        {"7", "8"},
        {"19", "110"},  // the first character is never part of the number
        {"Fx4294967295", "Fx4294967296"},
        {"Fx99999999999999999999", "Fx100000000000000000000"},
        {"New Effect", "New Effect1"},
    };
    for (const auto& c : cases) EXPECT_EQ(NextItemName(c.name), c.next) << c.name;
}

// FreeItemName returns a name that is not taken as it stands and otherwise goes on to its numbered
// successors. Here "Fire", "Fire1" and "Fire2" are refused because SameName ignores case, so
// "Fire3" comes back, while "Smoke" is free and returns unchanged.
TEST(NextItemNameTest, FreeNamesSkipEveryTakenOne) {
    const std::vector<std::string> taken{"Fire", "fire1", "FIRE2"};
    auto isTaken = [&](const std::string& n) {
        for (const std::string& t : taken)
            if (SameName(t, n)) return true;
        return false;
    };
    EXPECT_EQ(FreeItemName("Fire", isTaken), "Fire3");
    EXPECT_EQ(FreeItemName("Smoke", isTaken), "Smoke");
}

TEST(MoveLinkTest, MovesOnePlaceWithinTheList) {
    const struct {
        std::vector<int> list;
        int value;
        bool up;
        bool moved;
        std::vector<int> after;
    } cases[] = {
        {{}, 1, true, false, {}},
        {{1, 2, 3}, 9, true, false, {1, 2, 3}},
        {{1, 2, 3}, 1, true, false, {1, 2, 3}},
        {{1, 2, 3}, 2, true, true, {2, 1, 3}},
        {{1, 2, 3}, 3, true, true, {1, 3, 2}},
        {{1, 2, 3}, 3, false, false, {1, 2, 3}},
        {{1, 2, 3}, 1, false, true, {2, 1, 3}},
        {{1, 2, 3}, 2, false, true, {1, 3, 2}},
        {{}, 1, false, false, {}},
    };
    // The row is copied, not taken by const reference, because the move functions edit the list in
    // place and the result is then compared with the expected order.
    for (auto c : cases) {
        const bool moved = c.up ? MoveLinkUp(c.list, c.value) : MoveLinkDown(c.list, c.value);
        EXPECT_EQ(moved, c.moved) << c.value << (c.up ? " up" : " down");
        EXPECT_EQ(c.list, c.after) << c.value << (c.up ? " up" : " down");
    }
}

// Names reads the order from the effect's own child list, Texts reads it from the items in the
// tree. The model and the tree are moved by separate calls, so a test can check either side alone.
class LibraryTreeTest : public SessionTest {
protected:
    std::vector<std::string> Names(const tEffect& effect) const {
        std::vector<std::string> out;
        for (veEntity* c : effect.children) out.push_back(c->GetName());
        return out;
    }
    std::vector<std::string> Texts(TreeItemId parent) const {
        std::vector<std::string> out;
        for (TreeItemId i : rig.tree.GetChildren(parent)) out.push_back(rig.tree.GetItemText(i));
        return out;
    }
};

// The fixture's Fire holds Flame and Smoke, and Ash is added behind them. Smoke up gives Smoke,
// Flame, Ash; Flame down then gives Smoke, Ash, Flame. The repeated calls hit the ends of the list
// and must return false.
TEST_F(LibraryTreeTest, MoveLinkOverAnEffectsEmittersKeepsThemAlive) {
    tEmitterPtr third = FixtureLibrary::Emitter(*f.fire, "Ash", f.dot);
    EXPECT_TRUE(MoveLinkUp(*f.fire, f.smoke.get()));
    EXPECT_EQ(Names(*f.fire), (std::vector<std::string>{"Smoke", "Flame", "Ash"}));
    EXPECT_FALSE(MoveLinkUp(*f.fire, f.smoke.get()));
    EXPECT_TRUE(MoveLinkDown(*f.fire, f.flame.get()));
    EXPECT_EQ(Names(*f.fire), (std::vector<std::string>{"Smoke", "Ash", "Flame"}));
    EXPECT_FALSE(MoveLinkDown(*f.fire, f.flame.get()));
    // A member of a super effect is not among its children: nothing moves.
    EXPECT_FALSE(MoveLinkUp(*f.duo, f.glow.get()));
    // Drops the test's own reference to Ash. The child list hands out plain pointers, so the loop
    // below would read a dead object if the moves had lost the effect's ownership of it.
    third.reset();
    for (veEntity* c : f.fire->children) {
        EXPECT_EQ(c->parent, f.fire.get());
        EXPECT_EQ(static_cast<veEmitter*>(c)->parentEffect, f.fire.get());
    }
    EXPECT_EQ(f.fire->rest->childcount, 3);
    // The new emitter and the moves touched the effect and not the tree, so Fire's items are built
    // again to match it.
    RebuildEffectItems(rig.tree, *f.fire);
}

TEST_F(LibraryTreeTest, BuildingMirrorsTheLibrary) {
    EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *f.lib));
    const TreeItemId root = rig.tree.GetRootItem();
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"Fire", "Duo", "Weather"}));
    EXPECT_EQ(Texts(f.fire->node), (std::vector<std::string>{"Flame", "Smoke"}));
    EXPECT_EQ(Texts(f.flame->node), (std::vector<std::string>{"Spark"}));
    EXPECT_EQ(Texts(f.duo->node), (std::vector<std::string>{"Calm", "Glow"}));
    EXPECT_EQ(rig.tree.GetItemImage(f.duo->node), FixtureLibrary::kSuperEffectIcon);
    EXPECT_EQ(rig.tree.GetItemImage(f.smoke->node), 1);
    EXPECT_EQ(rig.tree.GetItemImage(f.weather->node), -1);

    // Without a library the effects of a list are built.
    MemoryTree other;
    const std::vector<tEffectPtr> list{f.rain, f.duo};
    BuildLibraryTree(nullptr, other.GetRootItem(), other, &list);
    EXPECT_EQ(other.GetChildren(other.GetRootItem()).size(), 2u);
    EXPECT_EQ(other.GetChildren(f.duo->node).size(), 2u);
    ReplaceLibrary(rig.session, f.lib);  // the objects' nodes point into the other tree now
}

TEST_F(LibraryTreeTest, EffectIconsComeFromTheIconPixmapOrTheDefault) {
    Pixmap icon(16, 16);
    f.spark->iconpixmap = icon;
    f.fire->icon = 0;
    // Spark lies below Fire through the emitter Flame, so one call on the top effect has to reach
    // the sub-effect too. Fire has no pixmap and falls back to the default; Spark's pixmap takes
    // index 9 and Duo's, assigned later, index 10.
    assignEffectIcon(rig.tree, *f.fire, *f.lib);
    EXPECT_EQ(rig.tree.GetItemImage(f.fire->node), FixtureLibrary::kEffectIcon);
    EXPECT_EQ(f.spark->icon, 9);  // appended to the small list
    EXPECT_EQ(rig.tree.GetItemImage(f.spark->node), 9);
    f.duo->iconpixmap = icon;
    assignEffectIcon(rig.tree, *f.duo, *f.lib);
    EXPECT_EQ(f.duo->icon, 10);
    EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *f.lib));
}

TEST_F(LibraryTreeTest, RootEffectOfEveryKindOfItem) {
    tEffectPtr sub2 = CreateEditorEffect(f.glint.get());
    sub2->setname("Deep");
    f.glint->addeffect(sub2);
    // Must run before the table is filled, since the rows copy item ids: until then the new
    // sub-effect has no item in this tree, and the rebuild may replace the items below Fire.
    RebuildEffectItems(rig.tree, *f.fire);
    const struct {
        const char* what;
        TreeItemId item;
        tEffectPtr root;
    } cases[] = {
        {"top-level effect", f.fire->node, f.fire},
        {"emitter", f.smoke->node, f.fire},
        {"sub-effect", f.spark->node, f.fire},
        {"emitter of a sub-effect", f.glint->node, f.fire},
        {"sub-effect two levels down", sub2->node, f.fire},
        {"super effect", f.duo->node, f.duo},
        {"member", f.calm->node, f.duo},
        {"member's emitter", f.breeze->node, f.duo},
        {"effect in a folder", f.rain->node, f.rain},
        {"emitter in a folder", f.drops->node, f.rain},
        {"folder", f.weather->node, nullptr},
        {"the root", rig.tree.GetRootItem(), nullptr},
        {"no item", TreeItemId(), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(GetRootEffect(rig.tree, c.item), c.root) << c.what;
}

TEST_F(LibraryTreeTest, MovingAnItemMakesItAgainWithItsChildrenAndSelectsIt) {
    // The second child becomes the first; the item is new, its subtree too.
    const TreeItemId oldDuo = f.duo->node, oldCalm = f.calm->node;
    // The library list and the tree are moved in two steps. Doing just one of them would leave
    // their orders different, and TreeMirrorsLibrary would fail.
    ASSERT_TRUE(MoveLinkUp(f.lib->effects, LibraryItem(f.duo)));
    EXPECT_TRUE(MoveTreeItemUp(rig.tree, f.duo->node));
    EXPECT_NE(f.duo->node, oldDuo);
    EXPECT_NE(f.calm->node, oldCalm);
    EXPECT_EQ(rig.tree.GetSelection(), f.duo->node);
    EXPECT_EQ(rig.session.ef, f.duo);  // the selection handler ran
    EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *f.lib));
    EXPECT_FALSE(MoveTreeItemUp(rig.tree, f.duo->node));

    // A folder moves with its effects; a super effect in it keeps its members.
    f.weather->addeffect(f.lib->effects[1].effect);  // Fire moves into the folder
    // The top level is now Duo, Fire, Weather, so index 1 is Fire. Without this erase it would
    // stand both at the top level and in the folder.
    f.lib->effects.erase(f.lib->effects.begin() + 1);
    tEffectPtr pair = FixtureLibrary::Effect("Pair");
    pair->MakeSuper();
    pair->AddGroupedEffect(FixtureLibrary::Effect("One"));
    f.weather->addeffect(pair);
    // The lists were changed without the tree, so the library is set again to give Pair, One and
    // the moved Fire their items before a move is tried.
    ReplaceLibrary(rig.session, f.lib);
    ASSERT_TRUE(MoveLinkUp(f.lib->effects, LibraryItem(f.weather)));
    EXPECT_TRUE(MoveTreeItemUp(rig.tree, f.weather->node));
    EXPECT_EQ(Texts(rig.tree.GetRootItem()), (std::vector<std::string>{"Weather", "Duo"}));
    EXPECT_EQ(Texts(f.weather->node), (std::vector<std::string>{"Rain", "Fire", "Pair"}));
    EXPECT_EQ(Texts(pair->node), (std::vector<std::string>{"One"}));
    EXPECT_EQ(rig.session.folder, f.weather);
    EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *f.lib));

    // Down: the emitter goes after its next sibling; the last cannot go down.
    ASSERT_TRUE(MoveLinkDown(*f.fire, f.flame.get()));
    EXPECT_TRUE(MoveTreeItemDown(rig.tree, f.flame->node));
    EXPECT_EQ(Texts(f.fire->node), (std::vector<std::string>{"Smoke", "Flame"}));
    EXPECT_EQ(Texts(f.flame->node), (std::vector<std::string>{"Spark"}));
    EXPECT_FALSE(MoveTreeItemDown(rig.tree, f.flame->node));
    EXPECT_EQ(rig.session.em, f.flame);
    EXPECT_TRUE(TreeMirrorsLibrary(rig.tree, *f.lib));
}

}  // namespace
