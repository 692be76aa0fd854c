// The document model: default tests, library operations, selection marks and
// the root of an effect.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/editor_copies.h"
#include "document/model.h"
#include "document_fixture.h"
#include "engine/error_image.h"

namespace {

// --- default tests -------------------------------------------------------------

// How a case fills the graph under test, given its default value.
struct GraphCase {
    const char* what;
    std::vector<std::pair<float, float>> keys;  // frame, value offset from the default
    int expected;
};
const GraphCase kGraphCases[] = {
    {"empty graph", {}, 1},
    {"one key at the default, at another frame", {{500, 0}}, 1},
    {"one key at another value", {{0, 0.5f}}, 0},
    {"two keys at the default", {{0, 0}, {1000, 0}}, 0},
};

template <class Item, class Table, class Make>
void CheckDefaultTests(const Table& table, Make make) {
    const auto fresh = make();
    for (const auto& row : table) EXPECT_EQ(((*fresh).*row.test)(), 1) << "new item: " << row.name;

    for (const auto& row : table) {
        for (const GraphCase& c : kGraphCases) {
            SCOPED_TRACE(std::string(row.name) + ", " + c.what);
            const auto item = make();
            veAttributeList& keys = item->Keys(row.graph);
            keys.clear();
            for (const auto& [frame, offset] : c.keys) item->AddKey(row.graph, frame, row.value() + offset);
            EXPECT_EQ(((*item).*row.test)(), c.expected);
            // Every other test still looks only at its own graph.
            for (const auto& other : table) {
                if (other.graph != row.graph) {
                    EXPECT_EQ(((*item).*other.test)(), 1) << other.name;
                }
            }
        }
    }
}

TEST_F(DocumentTest, DefaultTestsOfEffectsAndEmitters) {
    CheckDefaultTests<tEffect>(kEffectDefaultTests, [] { return CreateEditorEffect(nullptr); });
    CheckDefaultTests<tEmitter>(kEmitterDefaultTests, [] { return CreateEditorEmitter(nullptr); });

    // The values a new item gets, where they are not 0 or 1.
    auto value = [](const auto& table, const char* name) {
        for (const auto& row : table)
            if (std::string(row.name) == name) return row.value();
        return -1.0f;
    };
    EXPECT_EQ(value(kEmitterDefaultTests, "LifeisDefault"), 1000);
    EXPECT_EQ(value(kEmitterDefaultTests, "SizexisDefault"), 200);
    EXPECT_EQ(value(kEmitterDefaultTests, "SizeyisDefault"), 200);
    EXPECT_EQ(value(kEmitterDefaultTests, "framerateisDefault"), 30);
    EXPECT_EQ(value(kEffectDefaultTests, "EffectAngleisDefault"), 0);
    EXPECT_EQ(value(kEffectDefaultTests, "GlobalzisDefault"), 1);
}

TEST_F(DocumentTest, NewItemsHaveTheirKeysAndSettings) {
    const tEffectPtr fx = CreateEditorEffect(nullptr);
    EXPECT_EQ(fx->GetName(), "New Effect");
    for (int g = 0; g < kEffectGraphCount; ++g) EXPECT_EQ(fx->Keys(EffectGraph(g)).size(), 1u) << g;
    EXPECT_EQ(fx->ellipsearc, 360);
    EXPECT_EQ(fx->handlecenter, 1);
    EXPECT_EQ(fx->parentEmitter, nullptr);

    auto error = Shape("error");
    SetErrorImage(error);
    const tEmitterPtr em = CreateEditorEmitter(fx.get());
    EXPECT_EQ(em->GetName(), "New Particle");
    for (int g = 0; g < kEmitterGraphCount; ++g) {
        const bool emission = g == kEmitterEmissionAngle || g == kEmitterEmissionRange;
        EXPECT_EQ(em->Keys(EmitterGraph(g)).size(), emission ? 0u : 1u) << kEmitterGraphs[g].info.name;
    }
    for (EmitterGraph g : {kEmitterR, kEmitterG, kEmitterB}) EXPECT_EQ(em->Keys(g)[0]->value, 255);
    EXPECT_EQ(em->useeffectemission, 1);
    EXPECT_EQ(em->GetBlendMode(), BlendMode::Light);
    EXPECT_EQ(em->handlecenter, 1);
    EXPECT_EQ(em->getimage(), error);
    EXPECT_EQ(em->parentEffect, fx.get());

    tEmitterPtr carrier = Emitter(*fx, "carrier");
    EXPECT_EQ(CreateEditorEffect(carrier.get())->parentEmitter, carrier.get());
    ResetErrorImage();
}

// The keys a new item starts with, by graph: (frame, value) of each graph's first key.
template <class Graph, class Item>
std::map<int, std::pair<float, float>> StartKeys(const Item& item, int graphs) {
    std::map<int, std::pair<float, float>> out;
    for (int g = 0; g < graphs; ++g) {
        const veAttributeList& keys = item.Keys(Graph(g));
        if (!keys.empty()) out[g] = {keys[0]->frame, keys[0]->value};
    }
    return out;
}

// The editor's new items hold the engine's default keys and a few of their own.
TEST_F(DocumentTest, NewItemsHoldTheEngineDefaultKeysAndTheEditorsOwn) {
    auto effect = StartKeys<EffectGraph>(*CreateDefaultEffect(nullptr), kEffectGraphCount);
    effect[kEffectStretch] = {0, 1};
    effect[kEffectGlobalz] = {0, 1};
    EXPECT_EQ(StartKeys<EffectGraph>(*CreateEditorEffect(nullptr), kEffectGraphCount), effect);

    auto emitter = StartKeys<EmitterGraph>(*CreateDefaultEmitter(nullptr), kEmitterGraphCount);
    emitter[kEmitterSplatter] = {0, 0};
    emitter[kEmitterStretch] = {0, 0};
    EXPECT_EQ(StartKeys<EmitterGraph>(*CreateEditorEmitter(nullptr), kEmitterGraphCount), emitter);
}

// --- library operations ----------------------------------------------------------

// Top level: A, folder F (B, A again, super S of M1 and M2), C, folder G (empty).
class LibraryTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        A = Effect("A");
        B = Effect("B");
        C = Effect("C");
        M1 = Effect("M1");
        M2 = Effect("M2");
        S = Super("S", {M1, M2});
        F = Folder("F", {B, A, S});
        G = Folder("G", {});
        lib.addeffect(A);
        lib.addfolder(F);
        lib.addeffect(C);
        lib.addfolder(G);
        X = Emitter(*C, "X");
        Sub = SubEffect(*X, "Sub");
    }
    tEffectslibrary lib;
    tEffectPtr A, B, C, M1, M2, S, Sub;
    tEmitterPtr X;
    tFolderPtr F, G;
};

TEST_F(LibraryTest, LastEffectAndContainingFolder) {
    EXPECT_EQ(lib.getLastEffect(), nullptr);  // the last entry is a folder
    EXPECT_EQ(tEffectslibrary().getLastEffect(), nullptr);
    lib.addeffect(B);
    EXPECT_EQ(lib.getLastEffect(), B);

    EXPECT_EQ(lib.GetContainingFolder(A.get()), nullptr);  // top level, though F holds it too
    EXPECT_EQ(lib.GetContainingFolder(S.get()), F);
    EXPECT_EQ(lib.GetContainingFolder(M1.get()), nullptr);  // members sit in their super effect
    EXPECT_EQ(lib.GetContainingFolder(Sub.get()), nullptr);

    EXPECT_EQ(FolderNameExists(lib.effects, "f"), 1);
    EXPECT_EQ(FolderNameExists(lib.effects, "A"), 0);  // an effect of that name does not count
    EXPECT_EQ(EffectNameExists(lib.effects, "c"), 1);
    EXPECT_EQ(EffectNameExists(lib.effects, "G"), 0);
    EXPECT_EQ(EffectNameExists(F->effects, "s"), 1);
}

TEST_F(LibraryTest, AddEffectNumbersSnapshotPositions) {
    tEffectslibrary list;
    EXPECT_EQ(list.addeffect(A), 0);
    EXPECT_EQ(list.index, 0);
    list.selectedHistoryIndex = 4;
    EXPECT_EQ(list.addeffect(B), 5);
    EXPECT_EQ(list.index, 5);
}

TEST_F(LibraryTest, RemoveEffectLeavesEveryList) {
    lib.removeeffect(A.get());
    EXPECT_EQ(lib.effects, (LibraryItemList{F, C, G}));
    EXPECT_EQ(F->effects, (std::vector<tEffectPtr>{B, S}));

    lib.removeeffect(Sub.get());  // a sub-effect leaves its emitter only
    EXPECT_TRUE(X->effects.empty());
    EXPECT_EQ(lib.effects.size(), 3u);

    lib.removeeffect(M1.get());  // members are not handled here
    EXPECT_EQ(S->effects.size(), 2u);
}

TEST_F(LibraryTest, ClearAllWithoutDestroyKeepsImportedEffects) {
    struct CountingLists : ParticleImageList {
        int cleared = 0;
        void ClearLists() override { ++cleared; }
    };
    auto lists = std::make_shared<CountingLists>();
    lib.Create([&](std::vector<TAnimImagePtr>& shapes) {
        lists->shapelist = &shapes;
        return lists;
    });
    EXPECT_EQ(lib.imagelist, lists);
    EXPECT_EQ(lists->shapelist, &lib.shapelist);
    lib.shapelist.push_back(Shape("spark"));
    lib.name = "fx.eff";
    lib.history.createHistory();
    C->imported = 1;
    B->imported = 1;
    tEmitterPtr onA = Emitter(*A, "onA");

    lib.ClearAll(0);
    EXPECT_TRUE(lib.effects.empty());
    EXPECT_TRUE(F->effects.empty());
    EXPECT_TRUE(lib.shapelist.empty());
    EXPECT_EQ(lib.name, "");
    EXPECT_EQ(lists->cleared, 1);
    EXPECT_EQ(lib.history.lastId, 0);
    EXPECT_TRUE(lib.history.histories.empty());
    // Imported effects now belong to another library and stay whole.
    EXPECT_EQ(C->rest->destroyed, 0);
    EXPECT_EQ(C->children.size(), 1u);
    EXPECT_EQ(B->rest->destroyed, 0);
    EXPECT_EQ(A->rest->destroyed, 1);
    EXPECT_TRUE(A->children.empty());
    EXPECT_EQ(S->rest->destroyed, 1);

    // Without a maker the lists hold indices only.
    tEffectslibrary plain;
    plain.Create();
    ASSERT_NE(plain.imagelist, nullptr);
    EXPECT_EQ(plain.imagelist->shapelist, &plain.shapelist);
    plain.ClearAll(1);
}

TEST_F(LibraryTest, ReplaceEffectPutsTheNewEffectWhereTheRootWas) {
    FakeTree tree;
    // From a sub-effect: its root C is replaced at the top level and its item rebuilt.
    tEffectPtr c2 = Effect("C2");
    const TreeItemId cItem = C->node;
    EXPECT_EQ(lib.replaceEffect(*Sub, c2, tree), c2);
    EXPECT_EQ(lib.effects, (LibraryItemList{A, F, c2, G}));
    EXPECT_EQ(c2->node, cItem);  // the live root's item, not the one the copy brought
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"select " + FakeTree::Id(cItem),
                                                    "rebuild C2 " + FakeTree::Id(cItem)}));

    // From a member: the super effect is replaced inside its folder.
    tEffectPtr s2 = Effect("S2");
    EXPECT_EQ(lib.replaceEffect(*M2, s2, tree), s2);
    EXPECT_EQ(F->effects, (std::vector<tEffectPtr>{B, A, s2}));

    // A root in neither place changes nothing and returns null.
    tree.calls.clear();
    tEffectPtr stray = Effect("Stray"), other = CreateEditorEffect(nullptr);
    EXPECT_EQ(lib.replaceEffect(*stray, other, tree), nullptr);
    EXPECT_EQ(lib.effects, (LibraryItemList{A, F, c2, G}));
    EXPECT_EQ(F->effects, (std::vector<tEffectPtr>{B, A, s2}));
    EXPECT_TRUE(tree.calls.empty());
    EXPECT_FALSE(other->node.IsOk());
}

TEST_F(LibraryTest, HistoryNodesFollowTheRootsItem) {
    const int id = lib.history.createHistory();
    tEffectslibraryPtr list = lib.history.getHistory(id);
    list->addeffect(Effect("s0"));
    list->addeffect(Effect("s1"));
    lib.updatehistorynodes(id, Item(99));
    for (const LibraryItem& s : list->effects) EXPECT_EQ(s.effect->node, Item(99));
    lib.updatehistorynodes(id + 1, Item(5));  // no such list: nothing happens
    EXPECT_EQ(lib.history.getHistory(0), nullptr);
}

// --- selection marks and the root ------------------------------------------------

// E: emitters X (no sub-effects) and Y (sub-effect S with emitter Z).
// P: super effect of M1 and M2; M2 has emitter W with sub-effect T.
class SelectionTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        E = Effect("E");
        X = Emitter(*E, "X");
        Y = Emitter(*E, "Y");
        S = SubEffect(*Y, "S");
        Z = Emitter(*S, "Z");
        M1 = Effect("M1");
        M2 = Effect("M2");
        W = Emitter(*M2, "W");
        T = SubEffect(*W, "T");
        P = Super("P", {M1, M2});
    }
    tEffectPtr E, S, P, M1, M2, T;
    tEmitterPtr X, Y, Z, W;
};

TEST_F(SelectionTest, MarkedItemIsFoundSelectedAndExpanded) {
    struct Case {
        const char* what;
        tEffect* root;
        int* mark;
        int result;
        TreeItemId item;  // selected and expanded; none when not ok
        veEntity* emitter;
        veEntity* effect;
    };
    const Case cases[] = {
        {"the effect itself", E.get(), &E->selected, 0, E->node, nullptr, E.get()},
        {"an emitter", E.get(), &Y->selected, 1, Y->node, Y.get(), nullptr},
        {"a sub-effect", E.get(), &S->selected, 0, S->node, nullptr, S.get()},
        {"an emitter of a sub-effect", E.get(), &Z->selected, 1, Z->node, Z.get(), nullptr},
        {"nothing", E.get(), nullptr, 0, TreeItemId(), nullptr, nullptr},
        {"a member", P.get(), &M1->selected, 0, M1->node, nullptr, M1.get()},
        {"an emitter of a member", P.get(), &W->selected, 1, W->node, W.get(), nullptr},
        {"a sub-effect of a member", P.get(), &T->selected, 0, T->node, nullptr, T.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        E->deselectall();
        P->deselectall();
        if (c.mark) *c.mark = 1;
        FakeTree tree;
        EXPECT_EQ(c.root->activateselected(tree), c.result);
        if (c.item.IsOk()) {
            EXPECT_EQ(tree.calls, (std::vector<std::string>{"select " + FakeTree::Id(c.item),
                                                            "expand " + FakeTree::Id(c.item)}));
        } else {
            EXPECT_TRUE(tree.calls.empty());
        }
        EXPECT_EQ(c.root->getselectedemitter().get(), c.emitter);
        EXPECT_EQ(c.root->getselectedeffect().get(), c.effect);
    }
}

TEST_F(SelectionTest, DeselectAllClearsTheWholeSubtree) {
    for (tEffect* e : {E.get(), S.get(), P.get(), M1.get(), M2.get(), T.get()}) e->selectthis();
    for (tEmitter* em : {X.get(), Y.get(), Z.get(), W.get()}) em->selected = 1;
    E->deselectall();
    P->deselectall();
    for (tEffect* e : {E.get(), S.get(), P.get(), M1.get(), M2.get(), T.get()}) EXPECT_EQ(e->selected, 0);
    for (tEmitter* em : {X.get(), Y.get(), Z.get(), W.get()}) EXPECT_EQ(em->selected, 0);
}

TEST_F(SelectionTest, RootEffect) {
    EXPECT_EQ(E->GetRootEffect(), E);
    EXPECT_EQ(S->GetRootEffect(), E);
    tEffectPtr deeper = SubEffect(*Z, "deeper");
    EXPECT_EQ(deeper->GetRootEffect(), E);
    EXPECT_EQ(M2->GetRootEffect(), P);
    EXPECT_EQ(T->GetRootEffect(), P);
    EXPECT_EQ(P->GetRootEffect(), P);
}

}  // namespace
