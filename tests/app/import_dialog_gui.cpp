// The import dialog: its rows, its buttons and the shapes the checked effects
// take along.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checklst.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/import_effects_dialog.h"
#include "support/session_rig.h"
#include "support/wx_test.h"

namespace {

// Drives one import dialog per test without showing it, by calling its methods and reading its
// public members. SetUp creates it with no parent, and a test that needs rows passes a library to
// filleffectslist. Checks are then set on the list, directly or through a button, and getchecked
// both returns the checked effects and sets `selected` on the shapes they use. Those marks live in
// the library, not in the dialog, so they must be read after getchecked and cleared between runs.
class ImportDialogGuiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Taken before the dialog exists, so an assert raised while it is created also counts in
        // TearDown's comparison.
        asserts_ = WxTestAssertCount();
        dialog_ = new ImportEffectsDialog;
        ASSERT_TRUE(dialog_->Create(nullptr, wxID_ANY, "Select Effects to Import", wxDefaultPosition,
                                    wxSize(360, 455)));
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion. Pumping events lets the deletion
        // happen before the assert count is compared.
        dialog_->Destroy();
        PumpEvents();
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        EngineTest::TearDown();
    }

    // Runs the handlers synchronously, so the checks have changed when it returns. A hand-made
    // event carries no source, hence SetEventObject.
    static void Click(wxButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    static std::vector<std::string> Names(const std::vector<tEffectPtr>& effects) {
        std::vector<std::string> out;
        for (const tEffectPtr& e : effects) out.push_back(e->GetName());
        return out;
    }
    // The names come in shapelist order, whatever order the rows were checked in.
    static std::vector<std::string> Marked(const tEffectslibrary& lib) {
        std::vector<std::string> out;
        for (const TAnimImagePtr& s : lib.shapelist)
            if (s->selected) out.push_back(s->name);
        return out;
    }

    ImportEffectsDialog* dialog_ = nullptr;
    int asserts_ = 0;
};

TEST_F(ImportDialogGuiTest, RowsListTopLevelEffectsThenEachFoldersEffects) {
    FixtureLibrary f;
    auto snow = FixtureLibrary::Effect("Snow");
    auto hail = FixtureLibrary::Effect("Hail");
    // Effects in a folder keep the order they were added in: Snow is expected at row 3 and Hail at
    // row 4.
    f.weather->addeffect(snow);
    f.weather->addeffect(hail);
    dialog_->filleffectslist(*f.lib);

    const std::vector<std::string> rows = {"Fire", "Duo", "Rain", "Snow", "Hail"};
    ASSERT_EQ(dialog_->lst_effects->GetCount(), rows.size());
    for (unsigned i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(dialog_->lst_effects->GetString(i).utf8_string(), rows[i]);
        EXPECT_FALSE(dialog_->lst_effects->IsChecked(i));
        EXPECT_EQ(dialog_->effects[i]->index, int(i)) << "an effect knows its row";
    }
    EXPECT_EQ(Names(dialog_->effects), rows);
}

TEST_F(ImportDialogGuiTest, CheckedRowsGiveTheirEffectsAndMarkTheShapesTheyDrawWith) {
    // Blast: Core (core.png) with the sub-effect Bits: Chip (chip.png);
    // Show: super effect of Shine: Glow (glow.png); Quiet: Idle (idle.png).
    tEffectslibrary lib;
    lib.Create();
    auto core = FixtureLibrary::Shape("core.png", 0), chip = FixtureLibrary::Shape("chip.png", 1),
         glow = FixtureLibrary::Shape("glow.png", 2), idle = FixtureLibrary::Shape("idle.png", 3);
    lib.shapelist = {core, chip, glow, idle};
    auto blast = FixtureLibrary::Effect("Blast");
    auto coreEm = FixtureLibrary::Emitter(*blast, "Core", core);
    // Bits hangs from the emitter Core, not from Blast itself, so chip.png is found only by
    // descending effect, emitter, sub-effect, emitter.
    auto bits = CreateEditorEffect(coreEm.get());
    bits->setname("Bits");
    coreEm->addeffect(bits);
    FixtureLibrary::Emitter(*bits, "Chip", chip);
    auto member = FixtureLibrary::Effect("Shine");
    FixtureLibrary::Emitter(*member, "Glow", glow);
    auto show = FixtureLibrary::Effect("Show");
    show->MakeSuper();
    // Shine is reachable only through Show. It is left out of lib.effects below, so it gets no row
    // and the rows are 0 Blast, 1 Show, 2 Quiet.
    show->AddGroupedEffect(member);
    auto quiet = FixtureLibrary::Effect("Quiet");
    FixtureLibrary::Emitter(*quiet, "Idle", idle);
    lib.effects = {blast, show, quiet};

    const struct {
        const char* what;
        std::vector<unsigned> rows;  // checked by hand
        const char* button;          // then pressed: "all", "none" or ""
        std::vector<std::string> checked, marked;
    } cases[] = {
        {"an effect with a sub-effect", {0}, "", {"Blast"}, {"core.png", "chip.png"}},
        {"a super effect", {1}, "", {"Show"}, {"glow.png"}},
        {"two rows", {2, 0}, "", {"Blast", "Quiet"}, {"core.png", "chip.png", "idle.png"}},
        {"Select All", {}, "all", {"Blast", "Show", "Quiet"}, {"core.png", "chip.png", "glow.png", "idle.png"}},
        {"Unselect All", {0, 1, 2}, "none", {}, {}},
        {"nothing checked", {}, "", {}, {}},
    };
    dialog_->filleffectslist(lib);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks outlast a case. Without this reset, core.png from the first case would still be
        // marked in the super effect case.
        for (const TAnimImagePtr& s : lib.shapelist) s->selected = 0;
        // Sets each row on or off, which also clears the previous case's checks. Check sends no
        // event, so the marks can't come from a click handler here.
        for (unsigned i = 0; i < dialog_->lst_effects->GetCount(); ++i)
            dialog_->lst_effects->Check(i, std::find(c.rows.begin(), c.rows.end(), i) != c.rows.end());
        if (std::string(c.button) == "all") Click(dialog_->btn_SelectAll);
        if (std::string(c.button) == "none") Click(dialog_->btn_UnselectAll);
        // Must come before Marked, since this call sets the marks.
        EXPECT_EQ(Names(dialog_->getchecked()), c.checked);
        EXPECT_EQ(Marked(lib), c.marked);
    }
}

TEST_F(ImportDialogGuiTest, HasItsButtonsAndSize) {
    EXPECT_EQ(dialog_->GetTitle(), "Select Effects to Import");
    EXPECT_EQ(dialog_->GetSize(), wxSize(360, 455));
    EXPECT_EQ(dialog_->btn_SelectAll->GetLabel(), "Select All");
    EXPECT_EQ(dialog_->btn_UnselectAll->GetLabel(), "Unselect All");
    EXPECT_EQ(dialog_->m_sdbSizer1OK->GetId(), wxID_OK);
    EXPECT_EQ(dialog_->m_sdbSizer1Cancel->GetId(), wxID_CANCEL);
    // Create alone adds no rows; this test never calls filleffectslist.
    EXPECT_EQ(dialog_->lst_effects->GetCount(), 0u);
}

}  // namespace
