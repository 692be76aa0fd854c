// "Hide Unselected Emitters" and the tree's drag and drop: each handler
// forwards to its command over the session (document/edit_commands.h).
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "app/main_window.h"
#include "app/menu_tables.h"
#include "document/edit_commands.h"

void MainWindow::onHideEmitters() {
    const bool on = ::onHideEmitters(session) != 0;
    CheckMenuItem(CmdId::HideEmitters, on);
    edit_menu_popup->Check(CmdId::HideEmittersPopup, on);
}

void MainWindow::onTreeBeginDrag(wxTreeEvent& event) {
    if (!CanDragTreeItem(session, WxLibraryTree::Doc(event.GetItem()))) return;
    draggeditem = event.GetItem();
    event.Allow();
}

void MainWindow::onTreeEndDrag(wxTreeEvent& event) {
    ::DropItem(session, WxLibraryTree::Doc(draggeditem), WxLibraryTree::Doc(event.GetItem()));
}
