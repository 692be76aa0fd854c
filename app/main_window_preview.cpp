// MainWindow's Preview menu, the frame's timers and window events that act
// on the preview, and the Help menu. The handlers call the commands of
// app/preview_commands.h; the window gives them its menus, timers and canvas.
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

PreviewMenu MainWindow::previewMenu() { return {session, settings, *PreviewPane, *this, this}; }

// ---------------------------------------------------------------------------
// PreviewMenuPort

void MainWindow::CheckMenuItem(int id, bool checked) {
    if (wxMenuBar* bar = GetMenuBar(); bar && bar->FindItem(id)) bar->Check(id, checked);
}

bool MainWindow::MenuItemChecked(int id) const {
    const wxMenuBar* bar = GetMenuBar();
    return bar && bar->FindItem(id) && bar->IsChecked(id);
}

void MainWindow::SetRedrawInterval(int ms) { PreviewPane->SetRedrawInterval(ms); }

void MainWindow::RunStatusTimer(bool run) {
    if (run) {
        const int interval = PreviewPane->statustimer.GetInterval();
        PreviewPane->statustimer.Start(interval > 0 ? interval : kPreviewStatusInterval, wxTIMER_CONTINUOUS);
    } else {
        PreviewPane->statustimer.Stop();
    }
}

void MainWindow::SetAutoplayTimer(int ms) {
    if (ms > 0) {
        autoplaytimer->Start(ms, wxTIMER_CONTINUOUS);
    } else {
        autoplaytimer->Stop();
    }
}

Pixmap MainWindow::GrabPreviewFrame() { return PreviewPane->GrabFrame(); }

void MainWindow::RedrawPreview() {
    PreviewPane->RedrawNextPass();
    PreviewPane->Refresh(false);
}

// ---------------------------------------------------------------------------
// Preview menu

void MainWindow::onBlack(wxCommandEvent&) { onBackground(previewMenu(), CmdId::BgBlack); }
void MainWindow::on25Grey(wxCommandEvent&) { onBackground(previewMenu(), CmdId::Bg25Grey); }
void MainWindow::on50Grey(wxCommandEvent&) { onBackground(previewMenu(), CmdId::Bg50Grey); }
void MainWindow::on75Grey(wxCommandEvent&) { onBackground(previewMenu(), CmdId::Bg75Grey); }
void MainWindow::onWhite(wxCommandEvent&) { onBackground(previewMenu(), CmdId::BgWhite); }
void MainWindow::onCheckered(wxCommandEvent&) { onBackground(previewMenu(), CmdId::BgCheckered); }
void MainWindow::onUsePicture(wxCommandEvent&) { ::onUsePicture(previewMenu()); }
void MainWindow::onLoadPicture(wxCommandEvent&) { ::onLoadPicture(previewMenu()); }
void MainWindow::onCreateIcon(wxCommandEvent&) { ::onCreateIcon(previewMenu()); }
void MainWindow::onPause(wxCommandEvent&) { ::onPause(previewMenu()); }
void MainWindow::onTween(wxCommandEvent&) { ::onTween(previewMenu()); }
void MainWindow::onHideStatus(wxCommandEvent&) { ::onHideStatus(previewMenu()); }
void MainWindow::OnSyncRefreshRate(wxCommandEvent&) { ::OnSyncRefreshRate(previewMenu()); }

void MainWindow::on25Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom25); }
void MainWindow::on50Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom50); }
void MainWindow::on75Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom75); }
void MainWindow::on100Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom100); }
void MainWindow::on150Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom150); }
void MainWindow::on200Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom200); }
void MainWindow::on300Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom300); }
void MainWindow::on500Zoom(wxCommandEvent&) { onZoom(previewMenu(), CmdId::Zoom500); }

void MainWindow::on30UPS(wxCommandEvent&) { onUpdatesPerSecond(previewMenu(), CmdId::Ups30); }
void MainWindow::on60UPS(wxCommandEvent&) { onUpdatesPerSecond(previewMenu(), CmdId::Ups60); }
void MainWindow::on120UPS(wxCommandEvent&) { onUpdatesPerSecond(previewMenu(), CmdId::Ups120); }
void MainWindow::on200UPS(wxCommandEvent&) { onUpdatesPerSecond(previewMenu(), CmdId::Ups200); }

void MainWindow::onAutoplay1s(wxCommandEvent&) { onAutoplayChoice(previewMenu(), CmdId::Autoplay1s); }
void MainWindow::onAutoplay2s(wxCommandEvent&) { onAutoplayChoice(previewMenu(), CmdId::Autoplay2s); }
void MainWindow::onAutoplay5s(wxCommandEvent&) { onAutoplayChoice(previewMenu(), CmdId::Autoplay5s); }
void MainWindow::onAutoplay10s(wxCommandEvent&) { onAutoplayChoice(previewMenu(), CmdId::Autoplay10s); }
void MainWindow::onAutoplayDisabled(wxCommandEvent&) { onAutoplayChoice(previewMenu(), CmdId::AutoplayDisabled); }

void MainWindow::onCompiledMode(wxCommandEvent&) { ::onCompiledMode(previewMenu()); }
void MainWindow::onInterpolatedMode(wxCommandEvent&) { ::onInterpolatedMode(previewMenu()); }

// ---------------------------------------------------------------------------
// Timers and window events

bool MainWindow::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU && PreviewPane) PreviewPane->Wake();
    return wxFrame::TryBefore(event);
}

void MainWindow::onIconize(wxIconizeEvent& event) {
    ::onIconize(previewMenu());
    event.Skip();
}

void MainWindow::onAutoSave(wxTimerEvent&) { ::onAutoSave(session, autosave); }

void MainWindow::onAutoPlay(wxTimerEvent&) { ::onAutoPlay(session); }

// ---------------------------------------------------------------------------
// Help menu

void MainWindow::onAbout(wxCommandEvent&) {
    AboutBox box;
    box.name = "Vantorel Editor";
    box.version = "v1.34";
    box.developers = DeveloperNames();
    box.description = kAboutText;
    GetPrompts().ShowAbout(box, Over(this));
}

void MainWindow::onHelp(wxCommandEvent&) { GetPrompts().OpenUrl(kHelpPage); }
