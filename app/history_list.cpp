/*
 * Shows an effect's snapshots as a one-column list and puts a snapshot back when its row is
 * selected. A refresh of 1 rebuilds the rows; any other value only restyles those already there
 * and moves the selection. Rows and snapshots_ are filled in step, so a row number is also the
 * index of its snapshot.
 */
#include "app/history_list.h"

#include <wx/menu.h>
#include <wx/settings.h>

namespace {

const wxColour kUndoBackground(245, 245, 245);

// A new row (refresh 1) still has the default look, so only what differs is set. With refresh 0
// the row may carry another side's style, which has to be undone: a Current row that turns into
// Redo loses its blue background only through the refresh test.
void StyleRow(wxListCtrl& list, long row, HistorySide side, int refresh) {
    switch (side) {
        case HistorySide::Redo:
            list.SetItemTextColour(row, *wxLIGHT_GREY);
            list.SetItemFont(row, *wxITALIC_FONT);
            if (refresh == 0) list.SetItemBackgroundColour(row, kUndoBackground);
            break;
        case HistorySide::Current:
            list.SetItemBackgroundColour(row, *wxBLUE);
            list.SetItemTextColour(row, *wxWHITE);
            if (refresh == 0) list.SetItemFont(row, *wxNORMAL_FONT);
            break;
        case HistorySide::Undo:
            list.SetItemBackgroundColour(row, kUndoBackground);
            if (refresh == 0) {
                list.SetItemFont(row, *wxNORMAL_FONT);
                list.SetItemTextColour(row, *wxBLACK);
            }
            break;
    }
}

}  // namespace

historylist::historylist(wxWindow* parent, wxWindowID id, EditorSession& session, wxMenu* popup)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL),
      session_(session),
      popup_(popup) {
    OnInit();
}

void historylist::OnInit() {
    Bind(wxEVT_LIST_ITEM_SELECTED, &historylist::onSelected, this);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &historylist::onRightClick, this);
}

void historylist::onSelected(wxListEvent& event) {
    if (quiet_) return;
    SelectedItem = event.GetItem();
    const long row = event.GetIndex();
    // A row without a snapshot, such as index -1, puts nothing back.
    if (row < 0 || size_t(row) >= snapshots_.size()) return;
    onHistorySelected(session_, snapshots_[size_t(row)]);
}

void historylist::onRightClick(wxListEvent&) {
    if (popup_) PopupMenu(popup_);
}

void historylist::ShowRows(const HistoryTab& tab, int width) {
    Fill(tab, width);
    // The list lays out changed rows only in idle time, and until then draws
    // none of them while a click still chooses the row under it: laid out
    // now, the rows are drawn as soon as the page shows.
    Update();
}

void historylist::Fill(const HistoryTab& tab, int width) {
    if (tab.refresh == 1) {
        ClearAll();
        snapshots_.clear();
        if (!tab.hasroot) return;
        InsertColumn(0, "Action", wxLIST_FORMAT_LEFT, width);
        for (const HistoryRow& row : tab.rows) {
            const long i = InsertItem(GetItemCount(), wxString::FromUTF8(row.text));
            StyleRow(*this, i, row.side, 1);
            snapshots_.push_back(row.snapshot);
        }
        if (tab.scrollto >= 0) EnsureVisible(tab.scrollto);
        return;
    }
    // Stops at the shorter of the tab's rows and the list's, as no rows are added here.
    for (size_t i = 0; i < tab.rows.size() && long(i) < GetItemCount(); ++i) StyleRow(*this, long(i), tab.rows[i].side, 0);
    if (tab.selectrow >= 0 && tab.selectrow < GetItemCount()) {
        // Selecting a row from code raises the same event as a click; without quiet_, onSelected
        // would put that snapshot back.
        quiet_ = true;
        SetItemState(tab.selectrow, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        quiet_ = false;
    }
}
