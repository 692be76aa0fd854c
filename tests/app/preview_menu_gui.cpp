// The Preview menu on the main window: the choices kept in "config.ini" from
// one run to the next, Create Icon reading the preview's frame, and the
// checkered background at 200 % as a user sees it.
#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/wx.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/effect_preview.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/preview_commands.h"
#include "app/startup_values.h"
#include "engine/particle_manager.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh working folder, where the window keeps "config.ini".
class PreviewMenuGuiTest : public MainWindowTest {
protected:
    PreviewMenuGuiTest() : MainWindowTest("ve_prevmenu") {}
    // The fixture's own SetUp runs first. The ASSERT ends the test here if the start-up values
    // cannot be built, as the window tests below rely on them.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(BuildStartupValues());  // the checker tile and the developer list
    }
    // Undoes SetUp in reverse: the fixture takes down its part before the start-up values are
    // reset, so they stay in place until it is done.
    void TearDown() override {
        MainWindowTest::TearDown();
        ResetStartupValues();
    }

    void Open() { NewWindow(); }
    void Show() {
        Open();
        win->SetSize(1024, 768);
        win->Show();
        EXPECT_TRUE(WaitShown(win, 600, 400));
        PumpEvents(5);
    }

    // The checked items of a group.
    template <size_t N>
    std::vector<int> Checked(const std::array<int, N>& group) const {
        // The ids come out in the group's order. Comparing the result with a one-element vector
        // therefore proves two things: that item is checked, and no other item of its group is.
        std::vector<int> out;
        for (int id : group)
            if (win->GetMenuBar()->IsChecked(id)) out.push_back(id);
        return out;
    }
};

TEST_F(PreviewMenuGuiTest, ChoicesAreKeptInConfigForTheNextStart) {
    Open();
    // The order matters for the two backgrounds. Bg75Grey sets the shade to 192, and BgCheckered
    // after it takes over the check mark but leaves that shade alone, so both values can be looked
    // for in the stored settings.
    for (int id : {CmdId::Bg75Grey, CmdId::BgCheckered, CmdId::Zoom200, CmdId::Ups120, CmdId::Autoplay2s})
        win->ProcessCommand(id);
    EXPECT_EQ(Checked(kBackgroundIds), std::vector<int>{CmdId::BgCheckered});
    Close();
    // One exit with code 0 is expected from closing the window.
    EXPECT_EQ(Exits(), std::vector<int>{0});

    // Reading the file into separate settings tests what was written on its own, before a second
    // window reads it. A wrong value here points at the saving, a wrong one further down at the
    // restoring.
    tAppSettings stored;
    ASSERT_EQ(stored.LoadConfig("config.ini"), 1);
    EXPECT_EQ(stored.BackgroundShade, 192);
    EXPECT_EQ(stored.UseChecker, 1);
    EXPECT_FLOAT_EQ(stored.Zoom, 2.0f);
    EXPECT_EQ(stored.updatefrequency, 120);
    // The delay is kept in milliseconds, so the 2 s choice is stored as 2000, the same number the
    // timer's interval shows after the restart.
    EXPECT_EQ(stored.autoplay, 2000);

    Open();
    EXPECT_EQ(Checked(kBackgroundIds), std::vector<int>{CmdId::BgCheckered});
    EXPECT_EQ(Checked(kZoomIds), std::vector<int>{CmdId::Zoom200});
    EXPECT_EQ(Checked(kUpsIds), std::vector<int>{CmdId::Ups120});
    EXPECT_EQ(Checked(kAutoplayIds), std::vector<int>{CmdId::Autoplay2s});
    EXPECT_EQ(win->PreviewPane->usechecker, 1);
    // The shade comes back even though the checker covers for it in the menu.
    EXPECT_EQ(win->PreviewPane->clsblue, 192);
    EXPECT_FLOAT_EQ(win->PreviewPane->pm->GetOrigin_Z(), 2.0f);
    EXPECT_DOUBLE_EQ(win->PreviewPane->Stage.GetUpdateFrequency(), 120.0);
    EXPECT_EQ(win->autoplaytimer->GetInterval(), 2000);

    // A plain shade chosen this time comes back checked alone.
    win->ProcessCommand(CmdId::Bg25Grey);
    Close();
    Open();
    // Choosing a shade has to switch the checker off in the stored settings too; otherwise the
    // restart would bring back BgCheckered.
    EXPECT_EQ(Checked(kBackgroundIds), std::vector<int>{CmdId::Bg25Grey});
    EXPECT_EQ(win->PreviewPane->usechecker, 0);
    EXPECT_EQ(win->PreviewPane->clsblue, 64);
}

TEST_F(PreviewMenuGuiTest, AboutAndHelpGoThroughThePrompts) {
    Open();
    win->ProcessCommand(CmdId::About);
    win->ProcessCommand(CmdId::Help);
    // An ASSERT, because the lines below index the list. The prompts are recorded in the order of
    // the commands, About at 0 and Help at 1.
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].kind, ScriptedPrompts::Kind::About);
    EXPECT_EQ(prompts.about.name, "Vantorel Editor");
    EXPECT_EQ(prompts.about.version, "v1.34");
    EXPECT_EQ(prompts.about.developers, DeveloperNames());
    // Without this the comparison above would also pass with two empty lists.
    EXPECT_FALSE(prompts.about.developers.empty());
    EXPECT_EQ(prompts.asked[1].kind, ScriptedPrompts::Kind::Url);
    EXPECT_TRUE(prompts.asked[1].text.starts_with("https://")) << prompts.asked[1].text;
}

TEST_F(PreviewMenuGuiTest, CreateIconReadsThePreviewAndShowsItInTheTree) {
    // Outside a private display the test returns here and passes without checking anything.
    if (!InPrivateDisplay()) return;
    Show();
    win->ProcessCommand(CmdId::AddEffect);
    ASSERT_NE(win->ef, nullptr);
    // Held separately so that the checks below stay with the effect just added.
    const tEffectPtr effect = win->ef;
    EXPECT_TRUE(win->preview_menu_createicon->IsEnabled());
    win->Play(nullptr, 0, 0);  // nothing plays: the background alone
    win->ProcessCommand(CmdId::Bg25Grey);
    win->ProcessCommand(CmdId::CreateIcon);

    // The sizes are checked first because the pixel loops take their bounds from the pixmaps: an
    // empty one would pass them without a single comparison.
    ASSERT_EQ(effect->iconpixmap.Width(), 16);
    ASSERT_EQ(effect->iconpixmap.Height(), 16);
    ASSERT_EQ(effect->ThumbNail.Width(), 64);
    ASSERT_EQ(effect->ThumbNail.Height(), 64);
    // The mask drops the top byte and compares the other three. A 25 % shade is 64, or 0x40, in
    // each channel, and as the three are equal their order does not matter.
    for (const Pixmap* p : {&effect->iconpixmap, &effect->ThumbNail})
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x)
                ASSERT_EQ(p->ReadPixel(x, y) & 0xFFFFFF, 0x404040u) << x << "," << y;

    const wxTreeItemId item(effect->node.GetID());
    // The tree item has to point at the effect's own entry in the image list; the pixels of that
    // entry are then checked as well.
    EXPECT_EQ(win->EffectsLibTree->GetItemImage(item), effect->icon);
    wxImageList* images = win->EffectsLibTree->GetImageList();
    ASSERT_NE(images, nullptr);
    ASSERT_LT(effect->icon, images->GetImageCount());
    const wxImage shown = images->GetBitmap(effect->icon).ConvertToImage();
    EXPECT_EQ(shown.GetRed(8, 8), 64);
    EXPECT_EQ(shown.GetGreen(8, 8), 64);
    EXPECT_EQ(shown.GetBlue(8, 8), 64);
}

TEST_F(PreviewMenuGuiTest, ScreenshotOfTheCheckeredBackgroundAtDoubleZoom) {
    if (!InPrivateDisplay()) return;
    Show();
    win->ProcessCommand(CmdId::AddEffect);
    win->ProcessCommand(CmdId::BgCheckered);
    win->ProcessCommand(CmdId::Zoom200);
    for (int i = 0; i < 5; ++i) {
        win->PreviewPane->pm->Update();
        // Nothing may have changed since the last pass, and an unchanged frame is not drawn, so
        // each round asks for the drawing explicitly.
        win->PreviewPane->RedrawNextPass();
        win->PreviewPane->render();
        PumpEvents(2);
    }
    const wxImage shot = SaveWindowShot(win, "preview_checkered_200.png");
    ASSERT_TRUE(shot.IsOk());
    // The checker's two shades both show in the preview's corner.
    const wxPoint corner = win->PreviewPane->GetScreenPosition() - win->GetScreenPosition();
    std::vector<unsigned> shades;
    // Collects the different red values along 64 pixels of one row, two pixels below the preview's
    // top edge. The row must cross from one checker square into the next within that width.
    for (int x = 0; x < 64; ++x) {
        const unsigned v = shot.GetRed(corner.x + x, corner.y + 2);
        if (std::find(shades.begin(), shades.end(), v) == shades.end()) shades.push_back(v);
    }
    // More than two shades are accepted, so other values in the row do no harm.
    EXPECT_GE(shades.size(), 2u);
}

}  // namespace
