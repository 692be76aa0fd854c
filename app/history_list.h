#pragma once
// The History tab's list: one row per snapshot of the selected root effect,
// coloured by its side of the current one. Selecting a row puts that
// snapshot back; a right click shows the History pop-up menu.
#include <wx/listctrl.h>

#include <vector>

#include "document/history_tab.h"

class wxMenu;

class historylist : public wxListCtrl {
public:
    // The pop-up menu is the main window's; its commands reach the window.
    historylist(wxWindow* parent, wxWindowID id, EditorSession& session, wxMenu* popup);

    wxListItem SelectedItem;  // the item of the last selection event

    virtual void OnInit();
    void onSelected(wxListEvent& event);
    void onRightClick(wxListEvent& event);

    // Shows the rows: built anew or recoloured as the tab says; a new column
    // is `width` pixels wide.
    void ShowRows(const HistoryTab& tab, int width);

private:
    void Fill(const HistoryTab& tab, int width);

    EditorSession& session_;
    wxMenu* popup_;
    std::vector<tEffectPtr> snapshots_;  // by row
    bool quiet_ = false;                 // a row selected from code puts nothing back
};
