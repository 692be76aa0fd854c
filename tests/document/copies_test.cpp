// Deep copies of editor effects and emitters, and the shape look-ups.
#include <gtest/gtest.h>

#include <string>

#include "document/editor_copies.h"
#include "document/model.h"
#include "document_fixture.h"
#include "engine/particle_manager.h"

namespace {

// Fire: emitters Flame (sub-effect Spark with emitter Glint) and Smoke.
// Duo: a super effect of Fire and Calm (emitter Breeze).
class CopiesTest : public DocumentTest {
protected:
    // The order matters here: the manager and its clock come first, each tree is built before it
    // is compiled, and Duo is made last because it takes Fire and Calm as finished members.
    void SetUp() override {
        DocumentTest::SetUp();
        pm.Create(16, 1);
        // ExpectCopied compares the dob of each effect and emitter copy with this clock, so a copy
        // is stamped with 4321, the manager's time.
        pm.CURRENT_TIME = 4321;
        spark = Shape("spark.png");
        smoke = Shape("smoke.png");

        fire = Effect("Fire");
        // The curve points give ExpectNewKeys real handle values to compare in c0x to c1y, beside
        // the frame and value of the key.
        fire->addlife(1000, 3)->SetCurvePoints(300, 2, 800, 4);
        fire->setmgx(7);
        fire->setreversespawn(1);
        fire->historyId = 12;
        fire->icon = 3;
        fire->selected = 1;
        fire->setframes(48);
        fire->setzoom(1.5f);
        fire->SetSeamless(1);
        fire->sheetcolumns = 6;
        fire->clsblue = 200;
        fire->transparencyoption = 0;
        fire->iconpixmap = Pixmap(16, 16);
        fire->iconpixmap.Clear(0xFF102030);
        // This value, the flags and history fields below and the current attribute are what a copy
        // drops. They are filled in so that WhatACopyDoesNotTake can tell a dropped value from one
        // that was never set.
        fire->ThumbNail = Pixmap(64, 64);
        fire->needsrecompile = 1;
        fire->imported = 1;
        fire->historyTitle = "Original Effect";
        fire->historyIndex = 4;
        fire->historyTime = 777;
        fire->currentattribute = AttributeRow{2, "Life"};

        flame = Emitter(*fire, "Flame");
        flame->setimage(spark);
        flame->addalpha(0.5f, 0.25f)->SetCurvePoints(0.1f, 0.2f, 0.3f, 0.4f);
        flame->setzlayer(3);
        flame->SetBlendMode(BlendMode::Alpha);
        flame->selected = 1;
        // Unlike bypass_colour on the next line, this flag is not carried over: ExpectCopied wants
        // 0 in the copy although Flame has 1.
        flame->bypass_lifevariaton = 1;
        flame->bypass_colour = 1;
        flame->b_red = 9;
        spk = SubEffect(*flame, "Spark");
        glint = Emitter(*spk, "Glint");
        glint->setimage(spark);
        smk = Emitter(*fire, "Smoke");
        smk->setimage(smoke);
        fire->compile_all();

        calm = Effect("Calm");
        breeze = Emitter(*calm, "Breeze");
        breeze->setimage(smoke);
        duo = Super("Duo", {fire, calm});
        duo->compile_all();
    }

    // Copy and source agree in structure, names, keys, settings and tables;
    // keys are new objects; shapes and tables are the same objects.
    void ExpectCopied(const veEffect& src, const veEffect& copy, int keep) {
        // The traces nest with the recursion, so a failure deep down prints its whole path, such
        // as effect Duo, effect Fire, emitter Flame.
        SCOPED_TRACE("effect " + src.GetName());
        EXPECT_EQ(copy.GetName(), src.GetName());
        EXPECT_EQ(copy.issuper, src.issuper);
        // Each row holds pointers to members, one for the key list and one for the table of a
        // graph, so a graph added to kEffectGraphs is checked without a change here.
        for (const auto& row : kEffectGraphs) {
            ExpectNewKeys(src.*row.keys, copy.*row.keys, row.info.name);
            EXPECT_EQ(copy.*row.table, src.*row.table) << row.info.name;
        }
        EXPECT_EQ(copy.getmgx(), src.getmgx());
        EXPECT_EQ(copy.getreversespawn(), src.getreversespawn());
        EXPECT_EQ(copy.spawndirection, src.getreversespawn() ? -1 : 1);  // set from it by the copy
        EXPECT_EQ(copy.ellipsearc, src.ellipsearc);
        EXPECT_EQ(copy.dob, pm.CURRENT_TIME);
        EXPECT_EQ(copy.PM, &pm);
        // A cast to a reference throws when the object is of another type, so this also proves
        // that nested copies are editor effects and not plain engine ones.
        const auto& s = dynamic_cast<const tEffect&>(src);
        const auto& c = dynamic_cast<const tEffect&>(copy);
        // The keep argument decides only this tree item, here and in the emitter overload; the
        // other checks are the same for both values.
        EXPECT_EQ(c.node, keep ? s.node : TreeItemId());
        EXPECT_EQ(c.historyId, s.historyId);
        EXPECT_EQ(c.icon, s.icon);
        EXPECT_EQ(c.selected, s.selected);
        EXPECT_EQ(c.getframes(), s.getframes());
        EXPECT_EQ(c.getzoom(), s.getzoom());
        EXPECT_EQ(c.GetSeamless(), s.GetSeamless());
        EXPECT_EQ(c.sheetcolumns, s.sheetcolumns);
        EXPECT_EQ(c.clsblue, s.clsblue);
        EXPECT_EQ(c.transparencyoption, s.transparencyoption);
        // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only
        // this call, and the callers go on with their next item.
        ASSERT_EQ(copy.effects.size(), src.effects.size());
        for (size_t i = 0; i < src.effects.size(); ++i) {
            EXPECT_EQ(copy.effects[i]->parent, &copy);  // members belong to the copy
            ExpectCopied(*src.effects[i], *copy.effects[i], keep);
        }
        ASSERT_EQ(copy.children.size(), src.children.size());
        for (size_t i = 0; i < src.children.size(); ++i) {
            // The casts also select the emitter overload of ExpectCopied, since the child list is
            // read through its base type.
            const auto& se = dynamic_cast<const tEmitter&>(*src.children.at(i));
            const auto& ce = dynamic_cast<const tEmitter&>(*copy.children.at(i));
            EXPECT_EQ(ce.parentEffect, &copy);
            EXPECT_EQ(ce.parent, &copy);
            ExpectCopied(se, ce, keep);
        }
    }

    // The two overloads call each other down the tree: Fire leads to Flame, Flame to Spark, Spark
    // to Glint, and Glint ends it with no sub-effects. Parent links are left to the effect
    // overload, so this one also suits an emitter copied on its own.
    void ExpectCopied(const tEmitter& src, const tEmitter& copy, int keep) {
        SCOPED_TRACE("emitter " + src.GetName());
        EXPECT_EQ(copy.GetName(), src.GetName());
        for (const auto& row : kEmitterGraphs) {
            ExpectNewKeys(src.*row.keys, copy.*row.keys, row.info.name);
            EXPECT_EQ(copy.*row.table, src.*row.table) << row.info.name;
        }
        EXPECT_EQ(copy.getimage(), src.getimage());
        EXPECT_EQ(copy.getzlayer(), src.getzlayer());
        EXPECT_EQ(copy.GetBlendMode(), src.GetBlendMode());
        EXPECT_EQ(copy.bypass_colour, src.bypass_colour);
        EXPECT_EQ(copy.b_red, src.b_red);
        EXPECT_EQ(copy.bypass_lifevariaton, 0);
        EXPECT_EQ(copy.selected, src.selected);
        EXPECT_EQ(copy.node, keep ? src.node : TreeItemId());
        EXPECT_EQ(copy.dob, pm.CURRENT_TIME);
        ASSERT_EQ(copy.effects.size(), src.effects.size());
        for (size_t i = 0; i < src.effects.size(); ++i) {
            EXPECT_EQ(copy.effects[i]->parentEmitter, &copy);
            ExpectCopied(*src.effects[i], *copy.effects[i], keep);
        }
    }

    // The first check compares the pointers, which must differ, and the second the contents, which
    // must not. Two empty lists pass.
    static void ExpectNewKeys(const veAttributeList& a, const veAttributeList& b, const char* graph) {
        ASSERT_EQ(a.size(), b.size()) << graph;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NE(a[i], b[i]) << graph;
            EXPECT_TRUE(a[i]->frame == b[i]->frame && a[i]->value == b[i]->value && a[i]->isCurve == b[i]->isCurve &&
                        a[i]->c0x == b[i]->c0x && a[i]->c0y == b[i]->c0y && a[i]->c1x == b[i]->c1x &&
                        a[i]->c1y == b[i]->c1y)
                << graph << " key " << i;
        }
    }

    // Declared ahead of the effects and emitters, so it is destroyed after them; copies keep its
    // address in PM.
    veParticleManager pm;
    TAnimImagePtr spark, smoke;
    tEffectPtr fire, spk, calm, duo;
    tEmitterPtr flame, glint, smk, breeze;
};

TEST_F(CopiesTest, DeepCopyKeepsOrClearsTreeItems) {
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        const tEffectPtr copy = CopyEditorEffect(*duo, &pm, keep);
        ExpectCopied(*duo, *copy, keep);
        EXPECT_EQ(copy->issuper, 1);
        // A super effect holds its members in effects and has no emitters of its own.
        EXPECT_TRUE(copy->children.empty());
    }
}

TEST_F(CopiesTest, WhatACopyDoesNotTake) {
    const tEffectPtr copy = CopyEditorEffect(*fire, &pm, 1);
    EXPECT_TRUE(copy->ThumbNail.IsNull());
    ASSERT_FALSE(copy->iconpixmap.IsNull());
    EXPECT_NE(copy->iconpixmap.PixelPtr(), fire->iconpixmap.PixelPtr());  // a separate pixmap
    EXPECT_EQ(copy->iconpixmap.ReadPixel(5, 5), 0xFF102030u);
    EXPECT_EQ(copy->needsrecompile, 0);
    EXPECT_EQ(copy->imported, 0);
    EXPECT_EQ(copy->historyTitle, "");
    EXPECT_EQ(copy->historyIndex, 0);
    EXPECT_EQ(copy->historyTime, 0);
    EXPECT_FALSE(copy->currentattribute);
    EXPECT_EQ(copy->parent, duo.get());  // a copy of a member points at the source's super effect

    // Recompiling the source later replaces the source's tables only.
    const veEmitterArrayPtr shared = copy->c_life;
    // Compiling installs a new table instead of rewriting the old one in place, which is why a
    // copy can share tables with its source.
    fire->compile_life();
    EXPECT_NE(fire->c_life, shared);
    EXPECT_EQ(copy->c_life, shared);
}

TEST_F(CopiesTest, EmitterCopyLeavesItsEffectToTheCaller) {
    const tEmitterPtr copy = CopyEditorEmitter(*flame, &pm, 0);
    EXPECT_EQ(copy->parentEffect, nullptr);
    EXPECT_EQ(copy->parent, nullptr);
    ExpectCopied(*flame, *copy, 0);
}

TEST_F(CopiesTest, ShapeUse) {
    tEffectslibrary lib;
    auto folder = Folder("F", {duo});
    lib.addfolder(folder);
    const TAnimImagePtr deep = Shape("deep.png"), unused = Shape("unused.png");
    // A shape three sub-effect levels down.
    tEffectPtr top = Effect("Top");
    tEffectPtr level = top;
    // Each round adds an emitter to the current effect and steps into its new sub-effect: E0 and
    // S0, E1 and S1, E2 and S2. The emitter that has the shape then goes into S2.
    for (int i = 0; i < 3; ++i) level = SubEffect(*Emitter(*level, "E" + std::to_string(i)), "S" + std::to_string(i));
    Emitter(*level, "bottom")->setimage(deep);
    lib.addeffect(top);

    EXPECT_EQ(EffectUsesShape(smoke.get(), *calm), 1);
    EXPECT_EQ(EffectUsesShape(smoke.get(), *duo), 1);  // through a member
    // Spark is used by Flame and Glint, both under Fire, so Calm alone must not report it.
    EXPECT_EQ(EffectUsesShape(spark.get(), *calm), 0);
    EXPECT_EQ(EffectUsesShape(deep.get(), *top), 1);
    EXPECT_EQ(IsShapeUsed(deep.get(), lib), 1);
    EXPECT_EQ(IsShapeUsed(spark.get(), lib), 1);  // only inside a folder's super effect
    EXPECT_EQ(IsShapeUsed(unused.get(), lib), 0);
}

}  // namespace
