#pragma once
// The "History" tab: the snapshots of the selected root effect
// (app/history_list.h) and what showing them changes around the page.
#include <wx/panel.h>

#include <functional>

class EditorSession;
class historylist;
class wxMenu;
struct HistoryTab;

class HistoryPanel : public wxPanel {
public:
    // A page of the notebook; the session outlives it. The pop-up menu is the
    // window's; its commands reach the window.
    HistoryPanel(wxWindow* notebook, EditorSession& session, wxMenu* popup);

    historylist* h_historylist = nullptr;  // id 6125
    // Told whether Undo and Redo apply, each time the rows of a root effect show.
    std::function<void(bool canundo, bool canredo)> showundoredo;

    // The rows of the selected root effect, filled again (refresh 1) or recoloured.
    void updateHistoryTab(int refresh);
    // The rows as the tab says, Undo and Redo following.
    void ShowHistory(const HistoryTab& tab);

private:
    EditorSession& session_;
};
