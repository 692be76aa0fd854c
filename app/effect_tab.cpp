// The "Effect" page of the main window: its layout, the view of the tab's
// effect it shows (document/effect_props.h) and its handlers, which read
// their control and call the tab's commands.
#include "app/effect_tab.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/event_table.h"
#include "app/main_window.h"
#include "app/tab_controls.h"
#include "editing/graph_gadget.h"
#include "editing/wx_graph_panel.h"

namespace {

using C = EffectControl;

// Runs a handler's command and shows what follows it on the page.
void EditEffect(MainWindow& w, EffectControl control, int value) {
    // An empty result means there is nothing to show, so the page stays as the user left it and
    // the graph is not touched.
    const std::optional<EffectEdit> e = EditEffectProperty(w.session, control, value);
    if (!e) return;
    // The view may set the very control whose handler is running. It is applied without raising
    // change events, so writing a value back into a field does not start a second edit.
    ShowEffectTabView(w, e->view);
    // The marker is present only in some results, and the graph pointer may be null, so both are
    // tested before either is used.
    if (e->loopmarker && w.propertygraph) {
        // Whatever attribute the widget shows.
        SetGraphLoopMarker(*e->loopmarker, *w.propertygraph->graphgadget);
        // The marker was set on the gadget, so the panel that holds it is asked to repaint. False
        // tells wx not to erase the background first.
        w.propertygraph->Refresh(false);
    }
}

}  // namespace

// The one place that ties an EffectControl to a member of the window. The switch has no default,
// so a compiler that warns about unhandled enumerators points here when a control is added to the
// enum without its case.
wxWindow* EffectTabWindow(MainWindow& w, EffectControl control) {
    switch (control) {
        case C::EffectType: return w.ep_effect_type;
        case C::HandleCenter: return w.ep_handlecenter_chk;
        case C::HandleX: return w.ep_handlex;
        case C::HandleY: return w.ep_handley;
        // This and TraversalPanel stand for whole groups: in wx, disabling or hiding a panel does
        // the same to the controls inside it, whatever their own state.
        case C::EmissionPanel: return w.ep_emissionpanel;
        case C::GridEmission: return w.ep_gridemission_chk;
        // The labels beside the grid and arc fields have entries of their own, so a view can
        // address them apart from the fields. The handle and loop labels have none and cannot be
        // reached through a view.
        case C::GridXLabel: return w.ep_gridx_lbl;
        case C::GridX: return w.ep_gridx;
        case C::GridYLabel: return w.ep_gridy_lbl;
        case C::GridY: return w.ep_gridy;
        case C::ReverseSpawn: return w.ep_reversespawn_chk;
        case C::Inwards: return w.ep_inwards_chk;
        case C::Outwards: return w.ep_outwards_chk;
        case C::Specified: return w.ep_specified_chk;
        case C::ArcLabel: return w.ep_ellipsearc_lbl;
        case C::Arc: return w.ep_ellipsearc;
        case C::TraversalPanel: return w.ep_traversalpanel;
        case C::TraverseEdge: return w.ep_useedgetraversal_chk;
        case C::DistanceSetByLife: return w.ep_distancesetbylife_chk;
        case C::LoopAround: return w.ep_looparound_rb;
        case C::Kill: return w.ep_kill_rb;
        case C::LetFree: return w.ep_letfree_rb;
        case C::Loop: return w.ep_loop;
        case C::Count: break;
    }
    // Reached for Count, which names no control, and for a value outside the enum.
    return nullptr;
}

// A view names its controls by enum only. The lambda looks each one up in this window, so the code
// that builds views needs no wx types.
void ShowEffectTabView(MainWindow& w, const EffectTabView& view) {
    ShowTabView(view, [&w](EffectControl c) { return EffectTabWindow(w, c); });
}

// ---------------------------------------------------------------------------
// Layout

void MainWindow::layoutEffecttab() {
    // The panel must exist before this runs, since it is the parent of the groups below. They are
    // created from top to bottom, and in wx the order of creation among siblings is also the
    // default order of the Tab key.
    wxPanel* page = effectpropertiespanel;
    szr_ep_main = new wxBoxSizer(wxVERTICAL);

    szr_ep_effecttype = new wxBoxSizer(wxHORIZONTAL);
    const wxString types[] = {"Point", "Area", "Line", "Ellipse"};
    // The 4 is the length of the array above and must change with it. The 1 with wxRA_SPECIFY_ROWS
    // puts all the buttons in a single row.
    ep_effect_type = new wxRadioBox(page, CtrlId::EffectType, "Effect Type", wxDefaultPosition, wxDefaultSize, 4,
                                    types, 1, wxRA_SPECIFY_ROWS);
    ep_effect_type->SetToolTip("Set the effect type");
    szr_ep_effecttype->Add(ep_effect_type, 0, wxALL, 2);
    szr_ep_main->Add(szr_ep_effecttype, 0, wxALL, 2);

    // A number field of the page: numbers only, its first text and width.
    auto field = [this](wxWindow* parent, int id, const char* text, int width, const char* tip) {
        // A height of -1 lets wx choose it. The control keeps its own clone of the validator, so
        // one member can serve all the number fields.
        auto* f = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxSize(width, -1), 0, numbervalidator);
        f->SetToolTip(tip);
        return f;
    };
    // A box starts unticked, and a field shows the text given here, until a view sets them.
    auto check = [](wxWindow* parent, int id, const char* label, const char* tip) {
        auto* c = new wxCheckBox(parent, id, label);
        c->SetToolTip(tip);
        return c;
    };
    auto label = [](wxWindow* parent, const char* text, const char* tip) {
        // Labels take wxID_ANY because no event row refers to them; those a view needs are found
        // through their members.
        auto* l = new wxStaticText(parent, wxID_ANY, text);
        // A null tip means no tooltip, as for the two handle labels and the arc label.
        if (tip) l->SetToolTip(tip);
        return l;
    };
    // Vertical centring has a meaning only inside a horizontal sizer, so these flags are for the
    // controls within a row; the rows and groups themselves are added with wxEXPAND or plain
    // wxALL.
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;

    szr_ep_handle = new wxStaticBoxSizer(wxHORIZONTAL, page, "Handle");
    // Controls inside a static box are made children of the box, not of the page. The variable is
    // reused for each later group and has to be set again before that group's controls are
    // created, or they would land in the previous box.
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

    szr_ep_emissionpanel = new wxBoxSizer(wxVERTICAL);
    // The group sits on a panel of its own so that it can be switched as one unit. Its static box
    // is therefore a child of this panel, because a sizer may only manage children of the window
    // it is set on.
    ep_emissionpanel = new wxPanel(page, wxID_ANY);
    szr_ep_emissiontype = new wxStaticBoxSizer(wxVERTICAL, ep_emissionpanel, "Emission Settings");
    box = szr_ep_emissiontype->GetStaticBox();
    szr_ep_emissiontyperow1 = new wxBoxSizer(wxHORIZONTAL);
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
    szr_ep_emissiontyperow2 = new wxBoxSizer(wxHORIZONTAL);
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
    // The panel takes ownership of this sizer and of the rows nested in it. The page's own sizers
    // hold only the panel, through the wrapper added next.
    ep_emissionpanel->SetSizer(szr_ep_emissiontype);
    szr_ep_emissionpanel->Add(ep_emissionpanel, 1, wxEXPAND);
    szr_ep_main->Add(szr_ep_emissionpanel, 0, wxEXPAND | wxALL, 2);

    szr_ep_traversalpanel = new wxBoxSizer(wxVERTICAL);
    ep_traversalpanel = new wxPanel(page, wxID_ANY);
    szr_ep_edgetraversal = new wxStaticBoxSizer(wxVERTICAL, ep_traversalpanel, "Edge Traversal Settings");
    box = szr_ep_edgetraversal->GetStaticBox();
    szr_ep_edgetraversalrow1 = new wxBoxSizer(wxHORIZONTAL);
    ep_useedgetraversal_chk = check(box, CtrlId::TraverseEdge, "Traverse Line",
                                    "Toggle edge traversal to make the particles travel along the line");
    szr_ep_edgetraversalrow1->Add(ep_useedgetraversal_chk, 0, centred, 2);
    ep_distancesetbylife_chk =
        check(box, CtrlId::DistanceSetByLife, "Distance Set By life",
              "Toggle to make the distance along the line be dictated by the life of the particle");
    szr_ep_edgetraversalrow1->Add(ep_distancesetbylife_chk, 0, centred, 2);
    // The box is captured by value, so the helper has to be defined after the variable was set to
    // this group's box. Setting it again for the loop group does not affect the helper.
    auto radio = [box](int id, const char* text, const char* tip, long style) {
        auto* r = new wxRadioButton(box, id, text, wxDefaultPosition, wxDefaultSize, style);
        r->SetToolTip(tip);
        return r;
    };
    // wxRB_GROUP opens a new group, and the two buttons created after it without the flag join it,
    // which makes the three exclusive. Keep this one first and create no other radio button
    // between them.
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

    szr_ep_loopsettings = new wxStaticBoxSizer(wxHORIZONTAL, page, "Loop Settings");
    box = szr_ep_loopsettings->GetStaticBox();
    const char* looptip =
        "Set the time in millisecs the the effect should loop back to the beginning. Set to 0 to not loop.";
    ep_loop_lbl = label(box, "Effect length (millisecs)", looptip);
    szr_ep_loopsettings->Add(ep_loop_lbl, 0, centred, 2);
    // Created without the field helper, which would fix the width; this field keeps the default
    // size.
    ep_loop = new wxTextCtrl(box, CtrlId::EffectLength, "0", wxDefaultPosition, wxDefaultSize, 0, numbervalidator);
    ep_loop->SetToolTip(looptip);
    szr_ep_loopsettings->Add(ep_loop, 0, centred, 2);
    szr_ep_main->Add(szr_ep_loopsettings, 0, wxEXPAND | wxALL, 2);

    // Set last, when the tree of sizers is complete. The page now owns them; SetSizer does not
    // position anything itself, so the controls get their places at the next size event or Layout
    // call.
    page->SetSizer(szr_ep_main);
}

// ---------------------------------------------------------------------------
// Enabling and filling

void MainWindow::disableEffectPropertyTab() { ShowEffectTabView(*this, EnableEffectTab(false)); }

// Enabling, like disabling, takes no effect into account: the flag alone makes the view. Filling
// the fields from an effect is the work of updateEffectPropertyTab.
void MainWindow::enableEffectPropertyTab() { ShowEffectTabView(*this, EnableEffectTab(true)); }

void MainWindow::updateEffectPropertyTab() {
    // Looked up afresh on each call, so no pointer to an effect is kept here that a change of
    // library could leave dangling.
    const tEffect* effect = EffectTabEffect(session);
    if (!effect) {
        disableEffectPropertyTab();
        return;
    }
    // Selecting an emitter first after a library was opened must not leave the page greyed.
    effectpropertiespanel->Enable(true);
    // Applied after the panel is enabled, because in wx a child of a disabled window stays
    // disabled whatever its own setting.
    ShowEffectTabView(*this, FillEffectTab(effect));
}

// These six switch one part of the page each, by a view made from the flag alone. They neither
// read the session nor edit an effect.
void MainWindow::disableEffectTypes() { ShowEffectTabView(*this, EnableEffectTypes(false)); }
void MainWindow::enableEffectTypes() { ShowEffectTabView(*this, EnableEffectTypes(true)); }
void MainWindow::disableTraverseEdgeSettings() { ShowEffectTabView(*this, EnableTraverseEdgeSettings(false)); }
void MainWindow::enableTraverseEdgeSettings() { ShowEffectTabView(*this, EnableTraverseEdgeSettings(true)); }
void MainWindow::disableEndBehaviour() { ShowEffectTabView(*this, EnableEndBehaviour(false)); }
void MainWindow::enableEndBehaviour() { ShowEffectTabView(*this, EnableEndBehaviour(true)); }

// ---------------------------------------------------------------------------
// Handlers: each reads its control

// No control of the page sends these: the type is the radio box's.
void MainWindow::onPoint(wxCommandEvent&) {}
void MainWindow::onArea(wxCommandEvent&) {}
void MainWindow::onLine(wxCommandEvent&) {}
void MainWindow::onEllipse(wxCommandEvent&) {}

// The handlers below ignore the event and read the control itself, so they also work when called
// directly. None calls Skip, so wx takes the event as handled.
void MainWindow::onEffectType(wxCommandEvent&) { EditEffect(*this, C::EffectType, ep_effect_type->GetSelection()); }
// This field's id, 6083, is also that of AngleRelative. A binding has to name the kind of event as
// well as the id, or it would catch both controls.
void MainWindow::onEllipseArc(wxCommandEvent&) { EditEffect(*this, C::Arc, NumberInField(*ep_ellipsearc)); }
void MainWindow::onGridEmission(wxCommandEvent&) {
    // The tick arrives as an int, 1 when set and 0 when clear, like that of the other check boxes
    // read this way.
    EditEffect(*this, C::GridEmission, ep_gridemission_chk->GetValue());
}
void MainWindow::onGridx(wxCommandEvent&) { EditEffect(*this, C::GridX, NumberInField(*ep_gridx)); }
void MainWindow::onGridy(wxCommandEvent&) { EditEffect(*this, C::GridY, NumberInField(*ep_gridy)); }
// For the three direction boxes the control alone says which was clicked. The value is a constant
// 0, and the tick of the box is not read.
void MainWindow::onGridInwards(wxCommandEvent&) { EditEffect(*this, C::Inwards, 0); }
void MainWindow::onGridOutwards(wxCommandEvent&) { EditEffect(*this, C::Outwards, 0); }
void MainWindow::onGridSpecified(wxCommandEvent&) { EditEffect(*this, C::Specified, 0); }
void MainWindow::onTraverseEdge(wxCommandEvent&) {
    EditEffect(*this, C::TraverseEdge, ep_useedgetraversal_chk->GetValue());
}
void MainWindow::onDistanceSetByLife(wxCommandEvent&) {
    EditEffect(*this, C::DistanceSetByLife, ep_distancesetbylife_chk->GetValue());
}
// wx sends a radio button event for the button that becomes selected, not for the one that loses
// the selection, so the value is a constant 1.
void MainWindow::onKill(wxCommandEvent&) { EditEffect(*this, C::Kill, 1); }
void MainWindow::onLetFree(wxCommandEvent&) { EditEffect(*this, C::LetFree, 1); }
void MainWindow::onLoopAround(wxCommandEvent&) { EditEffect(*this, C::LoopAround, 1); }
// The length is in milliseconds, and 0 stands for no loop.
void MainWindow::onEffectLength(wxCommandEvent&) { EditEffect(*this, C::Loop, NumberInField(*ep_loop)); }
void MainWindow::onEffectHandleX(wxCommandEvent&) { EditEffect(*this, C::HandleX, NumberInField(*ep_handlex)); }
void MainWindow::onEffectHandleY(wxCommandEvent&) { EditEffect(*this, C::HandleY, NumberInField(*ep_handley)); }
void MainWindow::onEffectHandleCenter(wxCommandEvent&) {
    EditEffect(*this, C::HandleCenter, ep_handlecenter_chk->GetValue());
}
void MainWindow::onReverseSpawn(wxCommandEvent&) {
    EditEffect(*this, C::ReverseSpawn, ep_reversespawn_chk->GetValue());
}
