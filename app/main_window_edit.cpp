// "Hide Unselected Emitters": its handler forwards to its command over the
// session (document/edit_commands.h).
#include <wx/menu.h>

#include "app/main_window.h"
#include "app/menu_tables.h"
#include "document/edit_commands.h"

void MainWindow::onHideEmitters() {
    const bool on = ::onHideEmitters(session) != 0;
    CheckMenuItem(CmdId::HideEmitters, on);
    edit_menu_popup->Check(CmdId::HideEmittersPopup, on);
}
