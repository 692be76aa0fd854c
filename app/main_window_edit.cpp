// The Edit menu's library commands and the tree's drag and drop: each
// handler forwards to its command over the session (document/edit_commands.h).
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "app/main_window.h"
#include "document/edit_commands.h"

void MainWindow::onCut(wxCommandEvent&) { ::onCut(session); }
void MainWindow::onCopy(wxCommandEvent&) { ::onCopy(session); }
void MainWindow::onPaste(wxCommandEvent&) { ::onPaste(session); }
void MainWindow::onClone(wxCommandEvent&) { ::onClone(session); }
void MainWindow::onDeleteEffect(wxCommandEvent&) { ::onDeleteEffect(session); }
void MainWindow::onAddEffect(wxCommandEvent&) { ::onAddEffect(session); }
void MainWindow::onAddSuperEffect(wxCommandEvent&) { ::onAddSuperEffect(session); }
void MainWindow::onAddParticle(wxCommandEvent&) { ::onAddParticle(session); }
void MainWindow::onAddFolder(wxCommandEvent&) { ::onAddFolder(session); }
void MainWindow::onRename(wxCommandEvent&) { ::onRename(session); }
void MainWindow::onMoveUp(wxCommandEvent&) { ::onMoveUp(session); }
void MainWindow::onMoveDown(wxCommandEvent&) { ::onMoveDown(session); }

void MainWindow::onHideEmitters(wxCommandEvent&) {
    const bool on = ::onHideEmitters(session) != 0;
    edit_menu_hideemitters->Check(on);
    edit_menu_popup_hideemitters->Check(on);
}

void MainWindow::onTreeBeginDrag(wxTreeEvent& event) {
    if (!CanDragTreeItem(session, WxLibraryTree::Doc(event.GetItem()))) return;
    draggeditem = event.GetItem();
    event.Allow();
}

void MainWindow::onTreeEndDrag(wxTreeEvent& event) {
    ::DropItem(session, WxLibraryTree::Doc(draggeditem), WxLibraryTree::Doc(event.GetItem()));
}
