// The editor's windows as a user opens them, with GLib's log watched: the
// main window at the sizes it takes, each page of its notebook, and every
// dialog of the editor's own, shown and laid out, write no warning or
// critical of GTK or GLib (a control squeezed below the room the toolkit
// needs draws clipped and makes GTK complain).
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/wx.h>

#include <functional>
#include <string>
#include <vector>

#include "app/effect_preview.h"
#include "app/import_effects_dialog.h"
#include "app/main_window.h"
#include "app/particle_panel.h"
#include "app/shape_list.h"
#include "app/shape_views.h"
#include "app/startup_values.h"
#include "document/library_tree.h"
#include "editing/wx_colour_panel.h"
#include "editing/wx_graph_panel.h"
#include "export/anim_dialog.h"
#include "export/export_options_dialog.h"
#include "export/extra_settings.h"
#include "export/seamless_preview.h"
#include "gui/load_shape_dialog.h"
#include "platform/gl_renderer.h"
#include "support/glib_log.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/stderr_capture.h"
#include "support/wx_test.h"

namespace {

class GLibLogGuiTest : public LibraryWindowTest {
protected:
    GLibLogGuiTest() : LibraryWindowTest("ve_gliblog") {}
    void SetUp() override {
        LibraryWindowTest::SetUp();
        ASSERT_TRUE(BuildStartupValues());  // the checker tile of the animation dialog
    }
    void TearDown() override {
        LibraryWindowTest::TearDown();
        ResetStartupValues();
    }
    // What the log got while `what` was shown.
    void ExpectQuiet(const std::string& what) {
        for (const std::string& message : log_.Take()) ADD_FAILURE() << what << ": " << message;
    }
    // A dialog shown as the editor shows it, laid out and drawn, then closed.
    void ShowDialog(wxDialog* dialog, const std::string& what) {
        ASSERT_NE(dialog, nullptr) << what;
        dialog->wxDialog::Show(true);
        EXPECT_TRUE(WaitShown(dialog)) << what;
        dialog->Refresh();
        PumpEvents(5);
        dialog->Destroy();
        PumpEvents(3);
        ExpectQuiet(what);
    }

    GLibLogCapture log_;
};

TEST_F(GLibLogGuiTest, TheEditorsWindowsWriteNoWarningOrCritical) {
    if (!InPrivateDisplay()) return;
    ASSERT_TRUE(log_.ok());
    NewQuietWindow();
    ReplaceLibrary(win->session, f.lib);
    win->BuildImageLists(*win->effectslib);  // the tree's and the shape list's pictures
    win->Show();
    ASSERT_TRUE(WaitShown(win));
    Select(f.flame->node);  // every page has its controls enabled
    // Each page shown while the window takes each size and is drawn at once,
    // before the toolkit has settled the new size, as a window manager's
    // maximise does; a tiny size lays the pages out to no pixels.
    for (size_t page = 0; page < win->propertiesNotebook->GetPageCount(); ++page) {
        win->propertiesNotebook->SetSelection(page);
        for (const wxSize size : {wxSize(1100, 800), wxSize(4, 26), wxSize(1000, 600), wxGetDisplaySize()}) {
            win->SetStatusText("", 1);  // the tick below has a new text to write
            win->SetSize(size);
            win->Update();
            PumpEvents(3);
            const std::string what = "the main window at " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                                     ", page " + win->propertiesNotebook->GetPageText(page).utf8_string();
            ExpectQuiet(what);
            // The preview's status line written at this size: a field with no
            // room must not reach the drawing library as a negative rectangle.
            const std::string written = StderrOf([&] {
                wxTimerEvent tick(win->PreviewPane->statustimer);
                win->PreviewPane->ProcessWindowEvent(tick);
            });
            EXPECT_EQ(written.find("Invalid rectangle"), std::string::npos) << what << ": " << written;
        }
    }
    win->SetSize(1100, 800);
    PumpEvents(3);
    // Once the status bar has room again, the next tick writes the line.
    ASSERT_TRUE(WaitShown(win->GetStatusBar(), 100, 10));
    win->SetStatusText("", 1);
    wxTimerEvent tick(win->PreviewPane->statustimer);
    win->PreviewPane->ProcessWindowEvent(tick);
    EXPECT_NE(win->GetStatusBar()->GetStatusText(1), "");

    ShowDialog(new ExportOptions(win, 1), "Export Options");
    ShowDialog(new ExportOptions(win, 0), "Preview Seamless");
    {
        auto* dialog = new ImportEffectsDialog;
        ASSERT_TRUE(dialog->Create(win, wxID_ANY, "Select Effects to Import", wxDefaultPosition, wxSize(360, 455)));
        dialog->filleffectslist(*f.lib);
        ShowDialog(dialog, "Select Effects to Import");
    }
    ShowDialog(new LoadShapeDialogBase(win, wxID_ANY, "Enter Animation Dimensions", wxDefaultPosition,
                                       wxSize(318, 105), wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP),
               "Enter Animation Dimensions");
    ShowDialog(OpenShapeProperties(win, f.lib->shapelist.front(), "shape"), "shape Properties");
    ShowDialog(new GraphInput(win), "Input Graph Values");
    ShowDialog(new tHueDialog(win->particlepropertiespanel->pp_colorbarpanel), "Adjust Hue");

    // The animation dialog on Fire, and the two dialogs its view opens.
    int autoscale = 1, centred = 0;
    std::string folder;
    auto* anim = new AnimDialog(win, "Animation - Fire", AnimSettings{&autoscale, &folder, &centred}, CheckerImage());
    GLMax2D().SetGraphics(anim->canvas);
    anim->Open(f.fire);
    anim->wxDialog::Show(true);
    ASSERT_TRUE(WaitShown(anim));
    PumpEvents(5);
    ExpectQuiet("Animation - Fire");
    ShowDialog(new ExtraSettings(anim, *anim->session), "Extra Settings");
    ShowDialog(new SeamlessPreview(anim, anim->canvas),
               "Preview Rendered Animation");
    anim->Destroy();
    PumpEvents(3);
    GLMax2D().SetGraphics(win->PreviewPane);
    ExpectQuiet("closing the animation dialog");
}

}  // namespace
