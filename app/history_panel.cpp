/*
 * Fills the page with the history list and passes the tab's contents to it. updateHistoryTab goes
 * to the document function, ShowHistory to the list.
 */
#include "app/history_panel.h"

#include <wx/sizer.h>

#include "app/event_table.h"
#include "app/history_list.h"
#include "document/history_tab.h"

HistoryPanel::HistoryPanel(wxWindow* notebook, EditorSession& session, wxMenu* popup)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), session_(session) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    h_historylist = new historylist(this, CtrlId::HistoryList, session, popup);
    column->Add(h_historylist, 1, wxEXPAND);
    SetSizer(column);
}

void HistoryPanel::updateHistoryTab(int refresh) { ::updateHistoryTab(session_, refresh); }

void HistoryPanel::ShowHistory(const HistoryTab& tab) {
    h_historylist->ShowRows(tab, GetSizer()->GetSize().GetWidth());
    // Without a root effect the callback is not called, so its receiver hears of no change.
    if (tab.hasroot && showundoredo) showundoredo(tab.canundo != 0, tab.canredo != 0);
}
