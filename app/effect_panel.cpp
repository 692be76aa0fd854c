/*
 * Builds a page of wxWidgets controls for one effect's settings and carries values both ways
 * between those controls and the document. A user's change enters through a handler, which passes
 * a control name and an integer to Edit; that runs the session command and shows the view that
 * comes back. Filling, enabling and disabling take the same way out: each makes a view and hands
 * it to ShowView, which finds the widgets through ControlWindow. The constructor has to create the
 * widgets before any of this can work, so it connects the handler table as its last step.
 */
#include "app/effect_panel.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/graph_panel.h"
#include "app/tab_controls.h"

namespace {

using C = EffectControl;

// Supplies the panel class, so that a row gives just the id, the event kind and the method. It is
// undefined straight after the table to keep so short a name out of the rest of the code.
#define ROW(id, kind, method) VE_HANDLER_ROW(EffectPanel, id, kind, method)
// The constructor connects the page from this table and EventTable hands out the same one, so a
// new control needs its row here as well as its widget. The kind has to suit the widget created
// under that id: Inwards, Outwards and Specified are check boxes, while Kill, Let Free and Loop
// Around are radio buttons.
const HandlerRow<EffectPanel> kRows[] = {
    ROW(CtrlId::Point, RadioButton, onPoint),
    ROW(CtrlId::Area, RadioButton, onArea),
    ROW(CtrlId::Line, RadioButton, onLine),
    ROW(CtrlId::Ellipse, RadioButton, onEllipse),
    ROW(CtrlId::EllipseArc, Text, onEllipseArc),
    ROW(CtrlId::EffectType, RadioBox, onEffectType),
    ROW(CtrlId::GridEmission, CheckBox, onGridEmission),
    ROW(CtrlId::GridX, Text, onGridx),
    ROW(CtrlId::GridY, Text, onGridy),
    ROW(CtrlId::GridInwards, CheckBox, onGridInwards),
    ROW(CtrlId::GridOutwards, CheckBox, onGridOutwards),
    ROW(CtrlId::GridSpecified, CheckBox, onGridSpecified),
    ROW(CtrlId::TraverseEdge, CheckBox, onTraverseEdge),
    ROW(CtrlId::DistanceSetByLife, CheckBox, onDistanceSetByLife),
    ROW(CtrlId::Kill, RadioButton, onKill),
    ROW(CtrlId::LetFree, RadioButton, onLetFree),
    ROW(CtrlId::LoopAround, RadioButton, onLoopAround),
    ROW(CtrlId::EffectLength, Text, onEffectLength),
    ROW(CtrlId::EffectHandleX, Text, onEffectHandleX),
    ROW(CtrlId::EffectHandleY, Text, onEffectHandleY),
    ROW(CtrlId::EffectHandleCenter, CheckBox, onEffectHandleCenter),
    ROW(CtrlId::ReverseSpawn, CheckBox, onReverseSpawn),
};
#undef ROW

}  // namespace

// The span views the static table without copying it, so it stays valid for as long as the program
// runs.
std::span<const HandlerRow<EffectPanel>> EffectPanel::EventTable() { return kRows; }

// The single route from a handler to the document. For example, 8 in the x field arrives as
// control GridX with value 8, and a ticked box arrives as 1. The handlers change no other widget
// themselves; whatever must follow on the page comes back in the view.
void EffectPanel::Edit(EffectControl control, int value) {
    const std::optional<EffectEdit> e = EditEffectProperty(session_, control, value);
    // Without a result, both the page and the graph stay as they are.
    if (!e) return;
    ShowView(e->view);
    // Tests whether a marker came back, not its value, so a marker at zero would still reach the
    // graph. Edits that bring none leave the graph's marker alone.
    if (e->loopmarker) graph_.ShowLoopMarker(*e->loopmarker);
}

// Maps each control name to its widget. The switch has no default, which lets compilers warn when
// a new enumerator is left without a case. The pointers are null until the constructor has made
// the widgets.
wxWindow* EffectPanel::ControlWindow(EffectControl control) {
    switch (control) {
        case C::EffectType: return ep_effect_type;
        case C::HandleCenter: return ep_handlecenter_chk;
        case C::HandleX: return ep_handlex;
        case C::HandleY: return ep_handley;
        // This is the container of the whole group, as is TraversalPanel below. Disabling or
        // hiding a wxPanel takes the controls inside it along.
        case C::EmissionPanel: return ep_emissionpanel;
        case C::GridEmission: return ep_gridemission_chk;
        case C::GridXLabel: return ep_gridx_lbl;
        case C::GridX: return ep_gridx;
        case C::GridYLabel: return ep_gridy_lbl;
        case C::GridY: return ep_gridy;
        case C::ReverseSpawn: return ep_reversespawn_chk;
        case C::Inwards: return ep_inwards_chk;
        case C::Outwards: return ep_outwards_chk;
        case C::Specified: return ep_specified_chk;
        case C::ArcLabel: return ep_ellipsearc_lbl;
        case C::Arc: return ep_ellipsearc;
        case C::TraversalPanel: return ep_traversalpanel;
        case C::TraverseEdge: return ep_useedgetraversal_chk;
        case C::DistanceSetByLife: return ep_distancesetbylife_chk;
        case C::LoopAround: return ep_looparound_rb;
        case C::Kill: return ep_kill_rb;
        case C::LetFree: return ep_letfree_rb;
        case C::Loop: return ep_loop;
        // Count stands for no widget and falls through to the null result.
        case C::Count: break;
    }
    return nullptr;
}

// Passes a lookup instead of the panel itself, so the code that applies a view needs to know
// nothing of this class's members.
void EffectPanel::ShowView(const EffectTabView& view) {
    ShowTabView(view, [this](EffectControl c) { return ControlWindow(c); });
}

// ---------------------------------------------------------------------------
// Layout

EffectPanel::EffectPanel(wxWindow* notebook, EditorSession& session, GraphPanel& graph, const wxValidator& numbers)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      session_(session),
      graph_(graph) {
    wxPanel* page = this;
    // The order in which groups are added to this sizer is their order down the page.
    auto* szr_ep_main = new wxBoxSizer(wxVERTICAL);

    auto* szr_ep_effecttype = new wxBoxSizer(wxHORIZONTAL);
    const wxString types[] = {"Point", "Area", "Line", "Ellipse"};
    // The order of the labels matters: onEffectType sends the zero-based selection, so Point is 0
    // and Ellipse is 3. The count of 4 must match the array, and the 1 with wxRA_SPECIFY_ROWS puts
    // all choices in one row.
    ep_effect_type = new wxRadioBox(page, CtrlId::EffectType, "Effect Type", wxDefaultPosition, wxDefaultSize, 4,
                                    types, 1, wxRA_SPECIFY_ROWS);
    ep_effect_type->SetToolTip("Set the effect type");
    szr_ep_effecttype->Add(ep_effect_type, 0, wxALL, 2);
    szr_ep_main->Add(szr_ep_effecttype, 0, wxALL, 2);

    // A number field of the page: numbers only, its first text and width.
    auto field = [&numbers](wxWindow* parent, int id, const char* text, int width, const char* tip) {
        // A height of -1 leaves the control its default height. The control keeps its own clone of
        // the validator, so one validator can serve every field.
        auto* f = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxSize(width, -1), 0, numbers);
        f->SetToolTip(tip);
        return f;
    };
    auto check = [](wxWindow* parent, int id, const char* label, const char* tip) {
        auto* c = new wxCheckBox(parent, id, label);
        c->SetToolTip(tip);
        return c;
    };
    auto label = [](wxWindow* parent, const char* text, const char* tip) {
        auto* l = new wxStaticText(parent, wxID_ANY, text);
        // A null tip means no tooltip, as for Handle X, Handle Y and Arc Degrees.
        if (tip) l->SetToolTip(tip);
        return l;
    };
    // Vertical centring has meaning only in a horizontal sizer, so use this flag set only for
    // items added to a row.
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;

    auto* szr_ep_handle = new wxStaticBoxSizer(wxHORIZONTAL, page, "Handle");
    // Controls inside a static box take the box as their parent. This variable is pointed at a new
    // box for each group, so a group's controls must be created after its assignment.
    wxWindow* box = szr_ep_handle->GetStaticBox();
    ep_handlecenter_chk = check(box, CtrlId::EffectHandleCenter, "Auto Center",
                                "Set the handle of the effect to its center");
    szr_ep_handle->Add(ep_handlecenter_chk, 0, centred, 2);
    szr_ep_handle->Add(label(box, "Handle X", nullptr), 0, centred, 2);
    ep_handlex = field(box, CtrlId::EffectHandleX, "0", 50, "Set the x handle of the effect");
    szr_ep_handle->Add(ep_handlex, 0, centred, 2);
    szr_ep_handle->Add(label(box, "Handle Y", nullptr), 0, centred, 2);
    ep_handley = field(box, CtrlId::EffectHandleY, "0", 50, "Set the y handle of the effect");
    szr_ep_handle->Add(ep_handley, 0, centred, 2);
    szr_ep_main->Add(szr_ep_handle, 0, wxEXPAND | wxALL, 2);

    auto* szr_ep_emissionpanel = new wxBoxSizer(wxVERTICAL);
    // A panel of its own lets the whole group be addressed as one window through ControlWindow.
    // The static box and its controls are therefore children of this panel, not of the page.
    ep_emissionpanel = new wxPanel(page, wxID_ANY);
    auto* szr_ep_emissiontype = new wxStaticBoxSizer(wxVERTICAL, ep_emissionpanel, "Emission Settings");
    box = szr_ep_emissiontype->GetStaticBox();
    auto* szr_ep_emissiontyperow1 = new wxBoxSizer(wxHORIZONTAL);
    ep_gridemission_chk =
        check(box, CtrlId::GridEmission, "Grid emission",
              "Toggle make the particles spawn randomly in the area or arranged in a grid pattern");
    szr_ep_emissiontyperow1->Add(ep_gridemission_chk, 0, centred, 2);
    const char* gridxtip = "Set the number of points along the length of the grid for grid emiession";
    ep_gridx_lbl = label(box, "x", gridxtip);
    szr_ep_emissiontyperow1->Add(ep_gridx_lbl, 0, centred, 2);
    ep_gridx = field(box, CtrlId::GridX, "1", 60, gridxtip);
    szr_ep_emissiontyperow1->Add(ep_gridx, 0, centred, 2);
    const char* gridytip = "Set the number of points along the height of the grid for grid emiession";
    ep_gridy_lbl = label(box, "y", gridytip);
    szr_ep_emissiontyperow1->Add(ep_gridy_lbl, 0, centred, 2);
    ep_gridy = field(box, CtrlId::GridY, "1", 60, gridytip);
    szr_ep_emissiontyperow1->Add(ep_gridy, 0, centred, 2);
    ep_reversespawn_chk =
        check(box, CtrlId::ReverseSpawn, "Reverse Spawn Direction",
              "If grid emission is on, make the particles spawn in the opposite direction on the grid");
    szr_ep_emissiontyperow1->Add(ep_reversespawn_chk, 0, centred, 2);
    auto* szr_ep_emissiontyperow2 = new wxBoxSizer(wxHORIZONTAL);
    ep_inwards_chk =
        check(box, CtrlId::GridInwards, "Inwards", "Force the particles to emit towards the handle of the effect");
    szr_ep_emissiontyperow2->Add(ep_inwards_chk, 0, centred, 2);
    ep_outwards_chk = check(box, CtrlId::GridOutwards, "Outwards",
                            "Force the particles to emit away from the handle of the effect");
    szr_ep_emissiontyperow2->Add(ep_outwards_chk, 0, centred, 2);
    ep_specified_chk = check(box, CtrlId::GridSpecified, "Specified",
                             "Force the particles to emit according to the emission angle attribute");
    szr_ep_emissiontyperow2->Add(ep_specified_chk, 0, centred, 2);
    ep_ellipsearc_lbl = label(box, "Arc Degrees", nullptr);
    szr_ep_emissiontyperow2->Add(ep_ellipsearc_lbl, 0, centred, 2);
    ep_ellipsearc = field(box, CtrlId::EllipseArc, "360", 50,
                          "Set the range in degrees that particles spawn around the ellipse");
    szr_ep_emissiontyperow2->Add(ep_ellipsearc, 0, centred, 2);
    szr_ep_emissiontype->Add(szr_ep_emissiontyperow1, 0, wxEXPAND);
    szr_ep_emissiontype->Add(szr_ep_emissiontyperow2, 0, wxEXPAND);
    // The inner sizer lays out the panel's contents, while the sizer around the panel only places
    // the panel on the page.
    ep_emissionpanel->SetSizer(szr_ep_emissiontype);
    szr_ep_emissionpanel->Add(ep_emissionpanel, 1, wxEXPAND);
    szr_ep_main->Add(szr_ep_emissionpanel, 0, wxEXPAND | wxALL, 2);

    auto* szr_ep_traversalpanel = new wxBoxSizer(wxVERTICAL);
    ep_traversalpanel = new wxPanel(page, wxID_ANY);
    auto* szr_ep_edgetraversal = new wxStaticBoxSizer(wxVERTICAL, ep_traversalpanel, "Edge Traversal Settings");
    box = szr_ep_edgetraversal->GetStaticBox();
    auto* szr_ep_edgetraversalrow1 = new wxBoxSizer(wxHORIZONTAL);
    ep_useedgetraversal_chk = check(box, CtrlId::TraverseEdge, "Traverse Line",
                                    "Toggle edge traversal to make the particles travel along the line");
    szr_ep_edgetraversalrow1->Add(ep_useedgetraversal_chk, 0, centred, 2);
    ep_distancesetbylife_chk =
        check(box, CtrlId::DistanceSetByLife, "Distance Set By life",
              "Toggle to make the distance along the line be dictated by the life of the particle");
    szr_ep_edgetraversalrow1->Add(ep_distancesetbylife_chk, 0, centred, 2);
    // Copies the box pointer as it stands here, so the later switch to the loop box does not
    // affect it. It must stay below the assignment of the traversal box.
    auto radio = [box](int id, const char* text, const char* tip, long style) {
        auto* r = new wxRadioButton(box, id, text, wxDefaultPosition, wxDefaultSize, style);
        r->SetToolTip(tip);
        return r;
    };
    // wxRB_GROUP starts a group, and the next two buttons join it by being created after it
    // without that style. Creating Kill or Let Free earlier would leave it outside the group, and
    // the three would no longer exclude one another.
    ep_looparound_rb = radio(CtrlId::LoopAround, "Loop Around",
                             "Make the particles loop back round to the start of the line", wxRB_GROUP);
    szr_ep_edgetraversalrow1->Add(ep_looparound_rb, 0, centred, 2);
    ep_kill_rb = radio(CtrlId::Kill, "Kill", "When the particle reaches the end of the line kill it", 0);
    szr_ep_edgetraversalrow1->Add(ep_kill_rb, 0, centred, 2);
    ep_letfree_rb =
        radio(CtrlId::LetFree, "Let Free", "When the particle reaches the end of the line let it free", 0);
    szr_ep_edgetraversalrow1->Add(ep_letfree_rb, 0, centred, 2);
    szr_ep_edgetraversal->Add(szr_ep_edgetraversalrow1, 0, wxEXPAND);
    ep_traversalpanel->SetSizer(szr_ep_edgetraversal);
    szr_ep_traversalpanel->Add(ep_traversalpanel, 1, wxEXPAND);
    szr_ep_main->Add(szr_ep_traversalpanel, 0, wxEXPAND | wxALL, 2);

    auto* szr_ep_loopsettings = new wxStaticBoxSizer(wxHORIZONTAL, page, "Loop Settings");
    box = szr_ep_loopsettings->GetStaticBox();
    const char* looptip =
        "Set the time in millisecs the the effect should loop back to the beginning. Set to 0 to not loop.";
    ep_loop_lbl = label(box, "Effect length (millisecs)", looptip);
    szr_ep_loopsettings->Add(ep_loop_lbl, 0, centred, 2);
    // Created without the field helper, since it keeps the default width.
    ep_loop = new wxTextCtrl(box, CtrlId::EffectLength, "0", wxDefaultPosition, wxDefaultSize, 0, numbers);
    ep_loop->SetToolTip(looptip);
    szr_ep_loopsettings->Add(ep_loop, 0, centred, 2);
    szr_ep_main->Add(szr_ep_loopsettings, 0, wxEXPAND | wxALL, 2);

    // The page takes ownership of the main sizer, and with it the nested ones, so nothing here is
    // deleted by hand.
    page->SetSizer(szr_ep_main);
    // Connected last, so no handler can run while a widget it reads is still null.
    ConnectRows<EffectPanel>(*this, *this, kRows);
}

// ---------------------------------------------------------------------------
// Enabling and filling

void EffectPanel::disableEffectPropertyTab() { ShowView(EnableEffectTab(false)); }

// Works from the flag alone and needs no effect; filling in an effect's values is left to
// updateEffectPropertyTab.
void EffectPanel::enableEffectPropertyTab() { ShowView(EnableEffectTab(true)); }

void EffectPanel::updateEffectPropertyTab() {
    // The null case returns early, so FillEffectTab is only reached with an effect.
    const tEffect* effect = EffectTabEffect(session_);
    if (!effect) {
        disableEffectPropertyTab();
        return;
    }
    // Selecting an emitter first after a library was opened must not leave the page greyed.
    Enable(true);
    // Comes after the page itself is enabled, because children of a disabled window stay unusable
    // whatever their own state.
    ShowView(FillEffectTab(effect));
}

// These paired methods, down to enableEndBehaviour, differ only in the part of the page and the
// flag. They change no widget directly, so the rules for what is enabled stay with the code that
// makes the views.
void EffectPanel::disableEffectTypes() { ShowView(EnableEffectTypes(false)); }
void EffectPanel::enableEffectTypes() { ShowView(EnableEffectTypes(true)); }
void EffectPanel::disableTraverseEdgeSettings() { ShowView(EnableTraverseEdgeSettings(false)); }
void EffectPanel::enableTraverseEdgeSettings() { ShowView(EnableTraverseEdgeSettings(true)); }
void EffectPanel::disableEndBehaviour() { ShowView(EnableEndBehaviour(false)); }
void EffectPanel::enableEndBehaviour() { ShowView(EnableEndBehaviour(true)); }

// ---------------------------------------------------------------------------
// Handlers: each reads its control

void EffectPanel::onPoint(wxCommandEvent&) {}
// The table names all four empty handlers, so removing one means removing its row too.
void EffectPanel::onArea(wxCommandEvent&) {}
void EffectPanel::onLine(wxCommandEvent&) {}
void EffectPanel::onEllipse(wxCommandEvent&) {}

void EffectPanel::onEffectType(wxCommandEvent&) { Edit(C::EffectType, ep_effect_type->GetSelection()); }
// The number goes on as read, with no clamping on this side.
void EffectPanel::onEllipseArc(wxCommandEvent&) { Edit(C::Arc, NumberInField(*ep_ellipsearc)); }
void EffectPanel::onGridEmission(wxCommandEvent&) {
    // The bool becomes the command's integer: 1 when ticked, 0 when clear.
    Edit(C::GridEmission, ep_gridemission_chk->GetValue());
}
void EffectPanel::onGridx(wxCommandEvent&) { Edit(C::GridX, NumberInField(*ep_gridx)); }
void EffectPanel::onGridy(wxCommandEvent&) { Edit(C::GridY, NumberInField(*ep_gridy)); }
// The box's state is not read here or in the next two handlers: a click sends the same call
// whether it ticked or cleared the box. What the three boxes show afterwards is up to the returned
// view.
void EffectPanel::onGridInwards(wxCommandEvent&) { Edit(C::Inwards, 0); }
void EffectPanel::onGridOutwards(wxCommandEvent&) { Edit(C::Outwards, 0); }
void EffectPanel::onGridSpecified(wxCommandEvent&) { Edit(C::Specified, 0); }
void EffectPanel::onTraverseEdge(wxCommandEvent&) {
    Edit(C::TraverseEdge, ep_useedgetraversal_chk->GetValue());
}
void EffectPanel::onDistanceSetByLife(wxCommandEvent&) {
    Edit(C::DistanceSetByLife, ep_distancesetbylife_chk->GetValue());
}
// Choosing one of the three radio buttons is the whole message, so the value is a constant 1.
void EffectPanel::onKill(wxCommandEvent&) { Edit(C::Kill, 1); }
void EffectPanel::onLetFree(wxCommandEvent&) { Edit(C::LetFree, 1); }
void EffectPanel::onLoopAround(wxCommandEvent&) { Edit(C::LoopAround, 1); }
void EffectPanel::onEffectLength(wxCommandEvent&) { Edit(C::Loop, NumberInField(*ep_loop)); }
void EffectPanel::onEffectHandleX(wxCommandEvent&) { Edit(C::HandleX, NumberInField(*ep_handlex)); }
void EffectPanel::onEffectHandleY(wxCommandEvent&) { Edit(C::HandleY, NumberInField(*ep_handley)); }
void EffectPanel::onEffectHandleCenter(wxCommandEvent&) {
    // This touches neither handle field; any change to them has to come back in the view.
    Edit(C::HandleCenter, ep_handlecenter_chk->GetValue());
}
void EffectPanel::onReverseSpawn(wxCommandEvent&) {
    Edit(C::ReverseSpawn, ep_reversespawn_chk->GetValue());
}
