// What the Preview menu's commands work on (app/preview_commands.h), the
// frame's timers and window events that act on the preview, and the Help
// menu's commands; the window gives the commands its menus, timers and canvas.
#include <wx/menu.h>

#include "app/effect_preview.h"
#include "app/main_window.h"
#include "app/startup_values.h"
#include "gui/wx_prompts.h"

namespace {
constexpr char kHelpPage[] = "https://vantorel.example.com/editor/help";
constexpr char kAboutText[] =
    "A desktop editor for 2-D particle effects.\n"
    "Build effects, watch them play live and export them as sprite sheets, frames and animations.";
}  // namespace

// Bundles references to the session, the settings, the canvas and this window as the port for each
// command. The pointer is dereferenced here, so PreviewPane must already exist.
PreviewMenu MainWindow::previewMenu() { return {session, settings, *PreviewPane, *this, this}; }

// ---------------------------------------------------------------------------
// PreviewMenuPort

void MainWindow::CheckMenuItem(int id, bool checked) {
    // wxMenuBar::Check expects a known id, so an id that is in no menu is passed over.
    if (wxMenuBar* bar = GetMenuBar(); bar && bar->FindItem(id)) bar->Check(id, checked);
}

// With no menu bar, or no item of that id, the answer is false.
bool MainWindow::MenuItemChecked(int id) const {
    const wxMenuBar* bar = GetMenuBar();
    return bar && bar->FindItem(id) && bar->IsChecked(id);
}

void MainWindow::SetRedrawInterval(int ms) { PreviewPane->SetRedrawInterval(ms); }

void MainWindow::RunStatusTimer(bool run) {
    if (run) {
        // A timer that has not run yet reports no positive interval, so the first start uses
        // kPreviewStatusInterval and later starts keep the interval in use.
        const int interval = PreviewPane->statustimer.GetInterval();
        PreviewPane->statustimer.Start(interval > 0 ? interval : kPreviewStatusInterval, wxTIMER_CONTINUOUS);
    } else {
        PreviewPane->statustimer.Stop();
    }
}

void MainWindow::SetAutoplayTimer(int ms) {
    // Zero or less means autoplay is off.
    if (ms > 0) {
        autoplaytimer->Start(ms, wxTIMER_CONTINUOUS);
    } else {
        autoplaytimer->Stop();
    }
}

Pixmap MainWindow::GrabPreviewFrame() { return PreviewPane->GrabFrame(); }

void MainWindow::RedrawPreview() {
    // The mark must come before Refresh, which only queues the paint; false leaves the background
    // unerased.
    PreviewPane->RedrawNextPass();
    PreviewPane->Refresh(false);
}

// ---------------------------------------------------------------------------
// Timers and window events

bool MainWindow::TryBefore(wxEvent& event) {
    // TryBefore runs ahead of the handlers, so the preview is awake by the time a menu command
    // reaches its own. The base call then lets the event travel on.
    if (event.GetEventType() == wxEVT_MENU && PreviewPane) PreviewPane->Wake();
    return wxFrame::TryBefore(event);
}

void MainWindow::onIconize(wxIconizeEvent& event) {
    ::onIconize(previewMenu());
    // Without Skip the event would end here and the default handling would not see it.
    event.Skip();
}

// The leading :: picks the free function; the plain name would find this member instead.
void MainWindow::onAutoSave(wxTimerEvent&) { ::onAutoSave(session, autosave); }

void MainWindow::onAutoPlay(wxTimerEvent&) { ::onAutoPlay(session); }

// ---------------------------------------------------------------------------
// Help menu

void MainWindow::onAbout() {
    AboutBox box;
    box.name = "Vantorel Editor";
    box.version = "v1.34";
    box.developers = DeveloperNames();
    box.description = kAboutText;
    GetPrompts().ShowAbout(box, Over(this));
}

void MainWindow::onHelp() { GetPrompts().OpenUrl(kHelpPage); }
