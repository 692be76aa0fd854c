// The colour band on the "Particle" tab of the main window: it shows the
// selected emitter's colour keys, its commands ask through the prompts and
// end as every property edit does, an undo shows the keys from before, and a
// screenshot of the band with a hovered marker and a drag with the mouse.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/slider.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/effect_preview.h"
#include "app/history_list.h"
#include "app/history_panel.h"
#include "app/main_window.h"
#include "app/particle_panel.h"
#include "document/history_tab.h"
#include "editing/wx_colour_panel.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

using Frames = std::vector<std::pair<float, float>>;

Frames KeysOf(const veAttributeList& keys) {
    Frames out;
    for (const auto& k : keys) out.emplace_back(k->frame, k->value);
    return out;
}

class ColourBandGuiTest : public LibraryWindowTest {
protected:
    ColourBandGuiTest() : LibraryWindowTest("ve_colourband") {}
    void SetUp() override {
        LibraryWindowTest::SetUp();
        // Flame: red at 0, green at 0.5, blue at 0.75 of the particle's life.
        tEmitter& em = *f.flame;
        em.r_keys.clear();
        em.g_keys.clear();
        em.b_keys.clear();
        const float keys[][4] = {{0, 255, 0, 0}, {0.5f, 0, 255, 0}, {0.75f, 0, 0, 255}};
        for (const auto& k : keys) {
            em.addr(k[0], k[1]);
            em.addg(k[0], k[2]);
            em.addb(k[0], k[3]);
        }
        f.fire->compile_all();
    }

    // The window with the fixture library open on the "Particle" page, shown.
    void Open() { LibraryWindowTest::Open(1); }
    tColourPanel& Band() { return *win->particlepropertiespanel->pp_colorbarpanel; }
    // A point of the band at a position of the particle's life, panel pixels.
    wxPoint At(float position) const {
        const tColorband& band = win->particlepropertiespanel->pp_colorbarpanel->colorgadget;
        return {int(band.x + position * band.width), int(band.y + band.height / 2)};
    }
    void Mouse(wxEventType type, wxPoint p) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.SetEventObject(&Band());
        Band().GetEventHandler()->ProcessEvent(e);
    }
    void Command(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(&Band());
        Band().GetEventHandler()->ProcessEvent(e);
    }
    const veEmitter& PlayingFlame() const {
        return *static_cast<const veEmitter*>(win->PreviewPane->effect->children.at(0));
    }
};

TEST_F(ColourBandGuiTest, TheBandFollowsTheSelectionAndItsCommandsAskThroughThePrompts) {
    Open();
    Select(f.fire->node);
    EXPECT_TRUE(Band().colorgadget.colours.empty());
    EXPECT_FALSE(Band().IsEnabled());
    Select(f.flame->node);
    ASSERT_EQ(Band().colorgadget.colours.size(), 3u);
    EXPECT_TRUE(Band().IsThisEnabled());
    EXPECT_EQ(Band().GetSize().y, 30);
    const std::pair<int, const char*> items[] = {
        {5038, "Delete"}, {5030, "Edit"}, {5118, "Add"}, {5034, "Clear All"}, {6102, "Adjust Hue"}};
    ASSERT_EQ(Band().popmenu->GetMenuItemCount(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        const wxMenuItem* item = Band().popmenu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), items[i].first);
        EXPECT_EQ(item->GetItemLabelText(), items[i].second);
    }
    ASSERT_EQ(PlayingFlame().GetName(), "Flame");

    // Edit on the green notch, preset with its colour.
    clock.Advance(1000);
    Mouse(wxEVT_MOTION, At(0.5f));
    ASSERT_EQ(Band().colorgadget.selectednotch, Band().colorgadget.colours[1]);
    prompts.colours.push_back(PromptColour{10, 20, 30});
    Command(ColourMenuId::Edit);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].kind, ScriptedPrompts::Kind::Colour);
    EXPECT_EQ(prompts.asked[0].preset, (PromptColour{0, 255, 0}));
    EXPECT_EQ(KeysOf(f.flame->g_keys)[1], (std::pair<float, float>{0.5f, 20}));
    EXPECT_EQ(KeysOf(PlayingFlame().g_keys), KeysOf(f.flame->g_keys));
    EXPECT_EQ(LastRow(), "Flame emitter colour node modified");
    EXPECT_EQ(win->dirty, 1);

    // Adjust Hue: the slider shifts the band while the dialog is open; OK keeps it.
    clock.Advance(1000);
    bool shifted = false;
    prompts.dialogs.push_back([&](ModalForm& d) {
        auto& hue = dynamic_cast<tHueDialog&>(d);
        EXPECT_EQ(hue.hueslider->GetMin(), 0);
        EXPECT_EQ(hue.hueslider->GetMax(), 360);
        EXPECT_EQ(hue.hueslider->GetValue(), 0);
        EXPECT_NE(hue.FindWindow(wxID_OK), nullptr);
        EXPECT_NE(hue.FindWindow(wxID_CANCEL), nullptr);
        hue.hueslider->SetValue(180);
        wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, hue.hueslider->GetId(), 180);
        e.SetEventObject(hue.hueslider);
        hue.hueslider->GetEventHandler()->ProcessEvent(e);
        // Red shows as cyan before OK; its key is still red.
        shifted = Band().colorgadget.colours[0]->color.g > 0.99f && f.flame->g_keys[0]->value == 0;
        return PromptAnswer::Ok;
    });
    Command(ColourMenuId::AdjustHue);
    EXPECT_TRUE(shifted);
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text, "Adjust Hue");
    EXPECT_EQ(KeysOf(f.flame->r_keys)[0], (std::pair<float, float>{0, 0}));
    EXPECT_EQ(KeysOf(f.flame->g_keys)[0], (std::pair<float, float>{0, 255}));
    EXPECT_EQ(LastRow(), "Flame emitter colour hue adjusted");

    // Undo shows the keys from before the hue.
    onUndo(win->session);
    PumpEvents();
    ASSERT_EQ(win->em->GetName(), "Flame");
    ASSERT_EQ(Band().colorgadget.colours.size(), 3u);
    EXPECT_NEAR(Band().colorgadget.colours[0]->color.r, 1, 1e-5);
    EXPECT_EQ(Band().colorgadget.colours[0]->echanger, win->em->r_keys[0]);
    EXPECT_EQ(Band().ShownEmitter(), win->em.get());
}

// Within a few steps of the wanted colour: the toolkit rounds its gradient.
bool Near(const wxImage& image, wxPoint p, const wxColour& want, int tolerance = 4) {
    return std::abs(image.GetRed(p.x, p.y) - want.Red()) <= tolerance &&
           std::abs(image.GetGreen(p.x, p.y) - want.Green()) <= tolerance &&
           std::abs(image.GetBlue(p.x, p.y) - want.Blue()) <= tolerance;
}

TEST_F(ColourBandGuiTest, ScreenshotOfTheBandAndADragWithTheMouse) {
    if (!InPrivateDisplay()) return;
    Open();
    Select(f.flame->node);
    PumpEvents(20);
    win->Raise();
    const tColorband& band = Band().colorgadget;
    ASSERT_GT(band.width, 200);

    // The mouse over the blue notch: its marker is outlined white.
    wxUIActionSimulator sim;
    sim.MouseMove(Band().ClientToScreen(At(0.75f)));
    for (int i = 0; i < 10000 && !band.selectednotch; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ASSERT_EQ(band.selectednotch, band.colours[2]);
    PumpEvents(10);
    Band().Update();
    const wxImage image = SaveWindowShot(win, "colour_band_tab.png");
    ASSERT_TRUE(image.IsOk());
    const wxPoint origin = Band().GetScreenPosition() - win->GetScreenPosition();
    auto px = [&](float position, int dx = 0) { return origin + At(position) + wxPoint(dx, 0); };
    const struct {
        const char* what;
        wxPoint at;
        wxColour want;
    } probes[] = {
        {"red beside its marker", px(0, 4), wxColour(250, 4, 0)},
        {"halfway from red to green", px(0.25f), wxColour(128, 127, 0)},
        {"halfway from green to blue", px(0.625f), wxColour(0, 128, 127)},
        {"blue after the last notch", px(0.9f), wxColour(0, 0, 255)},
        {"the green marker's black outline", px(0.5f, -2), wxColour(0, 0, 0)},
        {"the hovered blue marker's white outline", px(0.75f, -2), wxColour(255, 255, 255)},
        {"the hovered blue marker's fill", px(0.75f), wxColour(0, 0, 255)},
    };
    for (const auto& p : probes) {
        EXPECT_TRUE(Near(image, p.at, p.want))
            << p.what << ": " << int(image.GetRed(p.at.x, p.at.y)) << "," << int(image.GetGreen(p.at.x, p.at.y))
            << "," << int(image.GetBlue(p.at.x, p.at.y));
    }

    // The green notch dragged past the blue one with the mouse.
    const long rows = win->historypanel->h_historylist->GetItemCount();
    clock.Advance(1000);
    sim.MouseMove(Band().ClientToScreen(At(0.5f)));
    for (int i = 0; i < 10000 && band.selectednotch != band.colours[1]; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    ASSERT_EQ(band.selectednotch, band.colours[1]);
    // Each step waits for the X server to send it back (up to 10 s on a busy machine).
    auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
    };
    sim.MouseDown();
    waitFor([&] { return Band().Left_mouse_state == 1; });
    ASSERT_EQ(Band().Left_mouse_state, 1);
    sim.MouseMove(Band().ClientToScreen(At(0.7f)));
    waitFor([&] { return f.flame->g_keys[1]->frame > 0.6f; });
    sim.MouseMove(Band().ClientToScreen(At(0.9f)));
    waitFor([&] { return f.flame->g_keys.back()->frame > 0.85f; });
    EXPECT_EQ(win->historypanel->h_historylist->GetItemCount(), rows) << "nothing is recorded before the release";
    EXPECT_EQ(KeysOf(PlayingFlame().g_keys), KeysOf(f.flame->g_keys)) << "the preview follows the drag";
    sim.MouseUp();
    waitFor([&] { return win->historypanel->h_historylist->GetItemCount() > rows; });
    EXPECT_NEAR(f.flame->g_keys.back()->frame, 0.9f, 0.01f);
    EXPECT_EQ(f.flame->g_keys.back()->value, 255);
    EXPECT_EQ(win->historypanel->h_historylist->GetItemCount(), rows + 1);
    EXPECT_EQ(LastRow(), "Flame emitter colour node moved");
    EXPECT_EQ(band.selectednotch, nullptr);
    EXPECT_FALSE(Band().HasCapture());
}

}  // namespace
