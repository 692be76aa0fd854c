// MainWindow's handlers whose work lies with the library, the shapes and the
// History tab's commands. Each is connected already; one that has nothing
// to act on does nothing.
#include <wx/aui/auibook.h>
#include <wx/menu.h>

#include "app/main_window.h"
#include "app/shape_list.h"
#include "document/history_tab.h"
#include "gui/wx_prompts.h"

// ---------------------------------------------------------------------------
// Shape import (the library's file commands are in main_window_files.cpp)

void MainWindow::onImportGreyscale() {
    // The two options exclude each other, so each handler sets both check marks. The stored text
    // is what both import commands below pass on with the chosen files.
    CheckMenuItem(CmdId::ImportGreyscale, true);
    CheckMenuItem(CmdId::ImportFullColour, false);
    settings.importoption = "GREYSCALE";
}

void MainWindow::onImportFullColour() {
    CheckMenuItem(CmdId::ImportGreyscale, false);
    CheckMenuItem(CmdId::ImportFullColour, true);
    settings.importoption = "FULLCOLOUR";
}

namespace {
// A cancelled dialog gives an empty list. Otherwise the list of paths wins, and the single path is
// used only when that list is empty; if both are empty, so is the result.
std::vector<std::string> ChosenFiles(const FileAnswer& answer) {
    if (!answer.ok) return {};
    if (!answer.paths.empty()) return answer.paths;
    return answer.path.empty() ? std::vector<std::string>{} : std::vector<std::string>{answer.path};
}
}  // namespace

void MainWindow::OnImportShape() {
    // A modal dialog keeps handling timer events, so the timer is stopped to keep an auto-save
    // from running in the middle of the import. Start without arguments resumes with the interval
    // set before.
    autosavetimer->Stop();
    FileRequest request;
    request.title = "Load a Particle Shape";
    request.folder = settings.shapefolder;
    request.filter = ImportShapeWildcard();
    request.multiple = true;
    request.parent = Over(this);
    ImportShapeFiles(session, ChosenFiles(GetPrompts().AskFile(request)), settings.importoption,
                     settings.shapefolder);
    autosavetimer->Start();
}

void MainWindow::OnImportAnimation() {
    FileRequest request;
    request.title = "Load a Particle Animation";
    request.folder = settings.animationsfolder;
    request.filter = ImportAnimationWildcard();
    request.multiple = true;
    request.parent = Over(this);
    autosavetimer->Stop();
    const std::vector<std::string> paths = ChosenFiles(GetPrompts().AskFile(request));
    // Also called after a cancelled dialog, then with an empty list, so the timer restarts on that
    // path too.
    ImportAnimationFiles(session, paths, settings.importoption, settings.animationsfolder, Over(this));
    autosavetimer->Start();
}

// ---------------------------------------------------------------------------
// History tab

void MainWindow::onTabClicked(wxAuiNotebookEvent&) {
    const int page = propertiesNotebook->GetSelection();
    // With no page selected GetSelection gives -1, which would turn into a huge index when cast to
    // size_t. The caption identifies the page to the session, so renaming a tab in buildNotebook
    // changes what the command receives.
    if (page >= 0) ::onTabClicked(session, propertiesNotebook->GetPageText(size_t(page)).utf8_string());
}

// ---------------------------------------------------------------------------
// Window events

void MainWindow::onMaximize(wxMaximizeEvent&) {}
void MainWindow::onSize(wxSizeEvent&) {}
