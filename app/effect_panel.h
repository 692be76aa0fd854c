#pragma once
// The "Effect" tab: the type, handle, emission, edge traversal and loop
// settings of the tab's effect. The page shows its view
// (document/effect_props.h) and its handlers read their control and call
// the tab's commands.
#include <wx/panel.h>

#include <span>

#include "app/event_table.h"
#include "document/effect_props.h"

class EditorSession;
class GraphPanel;
class wxBoxSizer;
class wxCheckBox;
class wxRadioBox;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class EffectPanel : public wxPanel {
public:
    // A page of the notebook; the session and the graph page outlive it. The
    // number fields take `numbers` as their validator.
    EffectPanel(wxWindow* notebook, EditorSession& session, GraphPanel& graph, const wxValidator& numbers);

    // The window of a control.
    wxWindow* ControlWindow(EffectControl control);
    // The controls take what the view sets, raising no change events.
    void ShowView(const EffectTabView& view);

    // What a selection shows on the page.
    void disableEffectPropertyTab();
    void enableEffectPropertyTab();
    void updateEffectPropertyTab();  // from the tab's effect, or disabled without one
    void disableEffectTypes();
    void enableEffectTypes();
    void disableTraverseEdgeSettings();
    void enableTraverseEdgeSettings();
    void disableEndBehaviour();
    void enableEndBehaviour();

    static std::span<const HandlerRow<EffectPanel>> EventTable();
    // No control of the page sends these four: the type is the radio box's.
    void onPoint(wxCommandEvent& event);
    void onArea(wxCommandEvent& event);
    void onLine(wxCommandEvent& event);
    void onEllipse(wxCommandEvent& event);
    void onEllipseArc(wxCommandEvent& event);
    void onEffectType(wxCommandEvent& event);
    void onGridEmission(wxCommandEvent& event);
    void onGridx(wxCommandEvent& event);
    void onGridy(wxCommandEvent& event);
    void onGridInwards(wxCommandEvent& event);
    void onGridOutwards(wxCommandEvent& event);
    void onGridSpecified(wxCommandEvent& event);
    void onTraverseEdge(wxCommandEvent& event);
    void onDistanceSetByLife(wxCommandEvent& event);
    void onKill(wxCommandEvent& event);
    void onLetFree(wxCommandEvent& event);
    void onLoopAround(wxCommandEvent& event);
    void onEffectLength(wxCommandEvent& event);
    void onEffectHandleX(wxCommandEvent& event);
    void onEffectHandleY(wxCommandEvent& event);
    void onEffectHandleCenter(wxCommandEvent& event);
    void onReverseSpawn(wxCommandEvent& event);

    wxRadioBox* ep_effect_type = nullptr;  // id 6071
    wxCheckBox* ep_handlecenter_chk = nullptr;
    wxTextCtrl* ep_handlex = nullptr;
    wxTextCtrl* ep_handley = nullptr;
    wxPanel* ep_emissionpanel = nullptr;
    wxCheckBox* ep_gridemission_chk = nullptr;
    wxStaticText* ep_gridx_lbl = nullptr;
    wxTextCtrl* ep_gridx = nullptr;
    wxStaticText* ep_gridy_lbl = nullptr;
    wxTextCtrl* ep_gridy = nullptr;
    wxCheckBox* ep_reversespawn_chk = nullptr;
    wxCheckBox* ep_inwards_chk = nullptr;
    wxCheckBox* ep_outwards_chk = nullptr;
    wxCheckBox* ep_specified_chk = nullptr;
    wxStaticText* ep_ellipsearc_lbl = nullptr;
    wxTextCtrl* ep_ellipsearc = nullptr;  // id 6083, shared with the Particle tab's "Relative"
    wxPanel* ep_traversalpanel = nullptr;
    wxCheckBox* ep_useedgetraversal_chk = nullptr;
    wxCheckBox* ep_distancesetbylife_chk = nullptr;
    wxRadioButton* ep_looparound_rb = nullptr;
    wxRadioButton* ep_kill_rb = nullptr;
    wxRadioButton* ep_letfree_rb = nullptr;
    wxStaticText* ep_loop_lbl = nullptr;
    wxTextCtrl* ep_loop = nullptr;

private:
    // Runs a handler's command and shows what follows it on the page.
    void Edit(EffectControl control, int value);

    EditorSession& session_;
    GraphPanel& graph_;
};
