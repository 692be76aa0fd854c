// The animation command in the main window: CTRL+A on the selected effect
// pauses the preview and opens the modal dialog on its recording; playback
// shows the frames one after the other; closing stores the dialog's settings
// in the effect and the preview plays again.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <functional>
#include <memory>
#include <string>

#include "app/effect_preview.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "document/editor_session.h"
#include "engine/engine_state.h"
#include "export/anim_dialog.h"
#include "gui/wx_prompts.h"
#include "platform/resources.h"
#include "resources/resource_table.h"
#include "support/anim_fixture.h"
#include "support/private_display.h"
#include "support/session_rig.h"
#include "support/temp_folder.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

// The open animation dialog, if any.
AnimDialog* OpenAnimDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<AnimDialog*>(w); d && d->IsModal()) return d;
    return nullptr;
}

// Runs steps inside the dialog's modal loop, one per tick, each until it says it is done.
class ModalScript : public wxTimer {
public:
    std::vector<std::function<bool(AnimDialog&)>> steps;
    size_t next = 0;
    int ticks = 0;
    void Notify() override {
        if (next >= steps.size()) return;
        if (++ticks > 2000) {  // 20 s: give up and close
            ADD_FAILURE() << "the script stalled at step " << next;
            if (AnimDialog* d = OpenAnimDialog()) d->Close();
            Stop();
            return;
        }
        AnimDialog* d = OpenAnimDialog();
        if (!d) return;
        if (next < steps.size() && steps[next](*d)) ++next;
    }
};

class AnimDialogGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TempWorkingFolder>("ve_anim");
        ASSERT_TRUE(folder_->ok());
        RegisterResources(EmbeddedResourceTable());
        static const bool handlers = (wxInitAllImageHandlers(), true);
        (void)handlers;
        asserts_ = WxTestAssertCount();
        // The dialog opens as it does for the user, in its own modal loop.
        SetPrompts(&prompts_);
    }
    void TearDown() override {
        if (win_) {
            win_->Destroy();
            PumpEvents();
        }
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        ResetPrompts();
        ResetEngineState();
        ClearResources();
        folder_.reset();
    }

    std::unique_ptr<TempWorkingFolder> folder_;
    int asserts_ = 0;
    WxPrompts prompts_;
    MainWindow* win_ = nullptr;
};

TEST_F(AnimDialogGuiTest, CtrlAOpensTheDialogPlaysAndClosingStoresTheSettings) {
    if (!InPrivateDisplay()) return;
    FixtureLibrary f;
    tEffectPtr busy = animfix::BusyEffect(40, 800);
    busy->setframes(16);
    busy->setseed(3);
    busy->setanimwidth(200);
    busy->setanimheight(160);
    f.lib->addeffect(busy);

    win_ = new MainWindow(nullptr, wxID_ANY, wxEmptyString);
    win_->Show();
    ASSERT_TRUE(WaitShown(win_));
    ReplaceLibrary(win_->session, f.lib);
    win_->EffectsLibTree->SelectItem(WxLibraryTree::Wx(busy->node));
    ASSERT_EQ(win_->ef, busy);
    EffectPreview* preview = win_->PreviewPane;
    // The tests pump events themselves; a 1 ms redraw would keep every pump
    // busy. The command restarts the timer at the interval it had.
    preview->SetRedrawInterval(60000);
    preview->timer.Stop();
    preview->statustimer.Stop();
    win_->Raise();
    win_->EffectsLibTree->SetFocus();
    PumpEvents(10);

    bool opened = false, paused = false;
    int firstframe = -1, laterframe = -1;
    std::string title;
    ModalScript script;
    script.steps = {
        [&](AnimDialog& d) {
            opened = true;
            title = d.GetTitle().utf8_string();
            paused = preview->stopdrawing == 1 && !preview->timer.IsRunning();
            return WaitShown(d.canvas, 100, 100);
        },
        [&](AnimDialog& d) {
            firstframe = d.canvas->currentframe;
            wxCommandEvent play(wxEVT_BUTTON, d.btn_play->GetId());
            play.SetEventObject(d.btn_play);
            d.btn_play->GetEventHandler()->ProcessEvent(play);
            return true;
        },
        [&](AnimDialog& d) {
            // A few 30 ms ticks of playback.
            if (d.canvas->currentframe < firstframe + 3) return false;
            laterframe = d.canvas->currentframe;
            wxCommandEvent pause(wxEVT_BUTTON, d.btn_pause->GetId());
            pause.SetEventObject(d.btn_pause);
            d.btn_pause->GetEventHandler()->ProcessEvent(pause);
            d.canvas->Refresh(false);
            d.canvas->Update();
            PumpEvents(3);
            SaveWindowShot(&d, "animation_dialog.png");
            // A new frame count without Update, and a seed.
            d.txt_frames->ChangeValue("24");
            d.txt_rndseed->ChangeValue("77");
            d.Close();
            return true;
        },
    };
    script.Start(10);

    wxUIActionSimulator sim;
    sim.MouseMove(win_->EffectsLibTree->GetScreenRect().GetPosition() + wxPoint(20, 20));
    PumpEvents(5);
    sim.Char('a', wxMOD_CONTROL);
    for (int i = 0; i < 3000 && script.next < script.steps.size(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    script.Stop();
    PumpEvents(5);

    EXPECT_TRUE(opened);
    EXPECT_EQ(title, "Animation - Busy");
    EXPECT_TRUE(paused) << "the preview draws nothing while the dialog is open";
    EXPECT_GE(laterframe, firstframe + 3) << "playback moves on";
    EXPECT_EQ(OpenAnimDialog(), nullptr);

    EXPECT_EQ(busy->getframes(), 24);
    EXPECT_EQ(busy->getseed(), 77);
    EXPECT_EQ(busy->getanimwidth(), 200);
    EXPECT_EQ(win_->dirty, 1);
    // The preview runs again from a fresh copy.
    EXPECT_EQ(preview->stopdrawing, 0);
    EXPECT_TRUE(preview->timer.IsRunning());
    EXPECT_EQ(preview->timer.GetInterval(), 60000);
    preview->timer.Stop();
    ASSERT_NE(preview->effect, nullptr);
    EXPECT_EQ(preview->effect->GetName(), "Busy");
}

}  // namespace
