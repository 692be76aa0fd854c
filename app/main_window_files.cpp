// What the File menu's commands work on: the window's session and settings,
// and the window as the commands' port.
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <array>

#include "app/effect_panel.h"
#include "app/effect_preview.h"
#include "app/graph_panel.h"
#include "app/import_effects_dialog.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/particle_panel.h"
#include "document/library_commands.h"

namespace {

// Menu labels read "&" as the mnemonic mark: a path shows as it is.
wxString MenuText(const std::string& text) {
    wxString label = wxString::FromUTF8(text);
    // A folder named "A&B" becomes "A&&B" in the label, which the menu draws as "A&B".
    label.Replace("&", "&&");
    return label;
}

}  // namespace

// The leading :: selects the free function of the same name. Without it the lookup would stop at
// this member, which takes no session. The forwarders below follow the same pattern.
void MainWindow::createnewlib() { ::createnewlib(session); }

tEffectslibraryPtr MainWindow::loadeffectslibrary(const std::string& path) {
    return ::loadeffectslibrary(session, path);
}

void MainWindow::importeffects(const std::vector<tEffectPtr>& effects, const std::vector<TAnimImagePtr>& shapes) {
    ::importeffects(session, effects, shapes);
}

void MainWindow::ReAssignShapes(veEffect& effect) { ::ReAssignShapes(session, effect); }

void MainWindow::loadrecent(const std::string& path) { ::loadrecent(files, path); }

// Reads the name through effectslib, so a library must be in place before this is called.
void MainWindow::SetTitleName() { SetTitle(wxString::FromUTF8(TitleName(effectslib->name, dirty))); }

// Menu items are made lazily: a slot gets one the first time its path is not empty, and later
// calls only change its label. The second array holds the addresses of the member pointers, so a
// new item is stored in the member itself and found again by the next call.
void MainWindow::UpdateRecentMenu() {
    const std::array<const std::string*, 4> paths = {&settings.Recent1, &settings.Recent2, &settings.Recent3,
                                                     &settings.Recent4};
    const std::array<wxMenuItem**, 4> items = {&file_menu_recent1, &file_menu_recent2, &file_menu_recent3,
                                               &file_menu_recent4};
    for (int n = 1; n <= 4; ++n) {
        const std::string& path = *paths[size_t(n - 1)];
        wxMenuItem*& item = *items[size_t(n - 1)];
        const wxString label = MenuText(RecentLabel(n, path));
        if (item) {
            item->SetItemLabel(label);
        } else if (!path.empty()) {
            // Slot 1 gets the id Recent1 and slot 4 gets Recent1 + 3, so the four command ids must
            // be consecutive.
            item = file_menu_recent->Append(CmdId::Recent1 - 1 + n, label, "Open Recent File");
        }
    }
}

// ---------------------------------------------------------------------------
// FileCommandsPort

void MainWindow::StopAutoSaveTimer() {
    // The interval is kept for RestartAutoSaveTimer, which starts the timer with it again.
    autosaveinterval_ = autosavetimer->GetInterval();
    autosavetimer->Stop();
}

void MainWindow::RestartAutoSaveTimer() {
    // Without a positive remembered interval the setting in minutes is used: 5 gives 5 * 60000 =
    // 300000 ms.
    autosavetimer->Start(autosaveinterval_ > 0 ? autosaveinterval_ : autosaveevery * 60000, wxTIMER_CONTINUOUS);
}

void MainWindow::DisableRename() { edit_menu_rename->Enable(false); }

void MainWindow::CheckExampleLibrary(bool checked) { file_menu_exampleeffects->Check(checked); }

// Returns false and leaves the caller's list untouched when the dialog cannot be created or is not
// confirmed. On Ok the list is replaced, not added to.
bool MainWindow::SelectEffectsToImport(tEffectslibrary& other, std::vector<tEffectPtr>& checked) {
    ImportEffectsDialog dialog;
    if (!dialog.Create(this, wxID_ANY, kImportDialogTitle, wxDefaultPosition,
                       wxSize(kImportDialogWidth, kImportDialogHeight)))
        return false;
    dialog.filleffectslist(other);
    if (GetPrompts().ShowModal(dialog) != PromptAnswer::Ok) return false;
    checked = dialog.getchecked();
    return true;
}

// ---------------------------------------------------------------------------
// EditorView: what replacing the library shows

void MainWindow::DisablePropertyTabs() {
    particlepropertiespanel->Enable(false);
    effectpropertiespanel->Enable(false);
    effectpropertiespanel->disableEffectPropertyTab();
    particlepropertiespanel->disableParticlePropertyTab();
    particlepropertiespanel->ShowColourBand();
}

void MainWindow::DisableGraphPanel() { propertygraphpanel->DisableGraphPanel(); }

// Adding an emitter and creating an icon are turned off while nothing is selected. The library
// panel's enableaddemitter callback switches the first one on or off as well.
void MainWindow::ShowNothingSelected() {
    edit_menu_addparticle->Enable(false);
    preview_menu_createicon->Enable(false);
}
