#pragma once
// The graph editor on screen: the "Graph" tab's panel that paints the widget,
// reads mouse events and the pop-up's commands and hands them to the editor
// (graph_editor.h), and the value dialog.
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <memory>

#include "editing/graph_editor.h"
#include "gui/form_dialog.h"
#include "gui/wx_graph_painter.h"

// Ids of the pop-up's items.
namespace GraphMenuId {
enum : int {
    Input = 6049,
    Curve = 6050,
    Delete = 5038,
    Reset = 6079,
    Zoom25 = 6097,
    Zoom50 = 6098,
    Zoom100 = 6099,
    Zoom150 = 6100,
    Zoom200 = 6101,
    CopyGraph = 6103,
    PasteGraph = 6104,
};
}  // namespace GraphMenuId

class tGraph : public wxPanel, public GraphEditor {
public:
    // updatemode is the settings' update mode; the session and it outlive the panel.
    tGraph(wxWindow* parent, EditorSession& session, const int& updatemode, wxWindowID id = wxID_ANY);
    ~tGraph() override;

    wxMenu* popmenu = nullptr;
    wxMenuItem* popmenu_input = nullptr;
    wxMenuItem* popmenu_curve = nullptr;
    wxMenuItem* popmenu_delete = nullptr;
    wxMenuItem* popmenu_reset = nullptr;
    wxMenu* popmenu_zoom = nullptr;
    wxMenuItem* popmenu_25zoom = nullptr;
    wxMenuItem* popmenu_50zoom = nullptr;
    wxMenuItem* popmenu_100zoom = nullptr;
    wxMenuItem* popmenu_150zoom = nullptr;
    wxMenuItem* popmenu_200zoom = nullptr;
    wxMenuItem* popmenu_copygraph = nullptr;
    wxMenuItem* popmenu_pastegraph = nullptr;

    // The tab's scroll bars: every widget opened from now on moves them.
    void SetScrollBars(wxScrollBar* horizontal, wxScrollBar* vertical);
    // The pop-up's items as the editor's menu state says.
    void SyncMenu();

    void OnInit();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void onGraphInput(wxCommandEvent& event);
    void onNodeIsCurve(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    void onMouse(wxMouseEvent& event);
    void onResetGraph(wxCommandEvent& event);
    void on25Zoom(wxCommandEvent& event);
    void on50Zoom(wxCommandEvent& event);
    void on100Zoom(wxCommandEvent& event);
    void on150Zoom(wxCommandEvent& event);
    void on200Zoom(wxCommandEvent& event);
    void onCopyGraph(wxCommandEvent& event);
    void onPasteGraph(wxCommandEvent& event);

    // The panel's reading of a mouse event.
    static GraphMouseEvent Translate(const wxMouseEvent& event);

protected:
    void RepaintGraph() override;
    void EnableGraphWindow(bool on) override;
    bool AskGraphValues(GraphInputTexts& texts) override;
    void PopupGraphMenu(int x, int y) override;
    void CaptureGraphMouse() override;
    void ReleaseGraphMouse() override;

private:
    void onCaptureLost(wxMouseCaptureLostEvent& event);

    std::unique_ptr<WxGraphScrollBar> xscroll_, yscroll_;
};

// The value dialog's form: a value and a frame field under their labels and
// a Cancel / OK row.
class GraphInputBase : public FormDialog {
public:
    GraphInputBase() = default;

    wxStaticText* lbl_Value = nullptr;
    wxTextCtrl* txt_value = nullptr;
    wxStaticText* lbl_frame = nullptr;
    wxTextCtrl* txt_frame = nullptr;
    wxBoxSizer* szr_confirm = nullptr;
    wxButton* szr_confirmCancel = nullptr;
    wxButton* szr_confirmOK = nullptr;
    wxTextValidator numbervalidator;

    GraphInputBase* Create(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                           int height, long style);
    virtual void OnInit();
};

class GraphInput : public GraphInputBase {
public:
    // The dialog of the graph editor: "Input Graph Values", 374 by 180.
    explicit GraphInput(wxWindow* parent);
};
