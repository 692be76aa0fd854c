#pragma once
// The "Graph" tab: the graph editor of the attribute being edited and its
// two scroll bars, which move the curve widget's view.
#include <wx/panel.h>

#include <span>

#include "app/event_table.h"

class EditorSession;
class tAppSettings;
class tGraph;
class wxScrollBar;
class wxScrollEvent;

class GraphPanel : public wxPanel {
public:
    // A page of the notebook; the session and the settings outlive it.
    GraphPanel(wxWindow* notebook, EditorSession& session, tAppSettings& settings);

    tGraph* propertygraph = nullptr;      // the graph editor
    wxScrollBar* g_hscrollbar = nullptr;  // id 6059
    wxScrollBar* g_vscrollbar = nullptr;  // id 6060

    static std::span<const HandlerRow<GraphPanel>> EventTable();
    void onHScrollBar(wxScrollEvent& event);
    void onVScrollBar(wxScrollEvent& event);

    // Disabled and greyed until an attribute is chosen.
    void DisableGraphPanel();
    // The widget shows the effect's loop marker at `time`, whatever attribute it shows.
    void ShowLoopMarker(int time);
};
