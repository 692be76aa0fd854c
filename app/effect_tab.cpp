// The "Effect" page of the main window: its layout, the view of the tab's
// effect it shows (document/effect_props.h) and its handlers, which read
// their control and run the document's edit.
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
#include "editing/graph_gadget.h"
#include "editing/wx_graph_panel.h"

namespace {

using C = EffectControl;

std::string Text(const wxTextCtrl* field) { return field->GetValue().utf8_string(); }

}  // namespace

// ---------------------------------------------------------------------------
// Layout

void MainWindow::layoutEffecttab() {
    wxPanel* page = effectpropertiespanel;
    szr_ep_main = new wxBoxSizer(wxVERTICAL);

    szr_ep_effecttype = new wxBoxSizer(wxHORIZONTAL);
    const wxString types[] = {"Point", "Area", "Line", "Ellipse"};
    ep_effect_type = new wxRadioBox(page, CtrlId::EffectType, "Effect Type", wxDefaultPosition, wxDefaultSize, 4,
                                    types, 1, wxRA_SPECIFY_ROWS);
    ep_effect_type->SetToolTip("Set the effect type");
    szr_ep_effecttype->Add(ep_effect_type, 0, wxALL, 2);
    szr_ep_main->Add(szr_ep_effecttype, 0, wxALL, 2);

    // A number field of the page: numbers only, its first text and width.
    auto field = [this](wxWindow* parent, int id, const char* text, int width, const char* tip) {
        auto* f = new wxTextCtrl(parent, id, text, wxDefaultPosition, wxSize(width, -1), 0, numbervalidator);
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
        if (tip) l->SetToolTip(tip);
        return l;
    };
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;

    szr_ep_handle = new wxStaticBoxSizer(wxHORIZONTAL, page, "Handle");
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
    auto radio = [box](int id, const char* text, const char* tip, long style) {
        auto* r = new wxRadioButton(box, id, text, wxDefaultPosition, wxDefaultSize, style);
        r->SetToolTip(tip);
        return r;
    };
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
    ep_loop = new wxTextCtrl(box, CtrlId::EffectLength, "0", wxDefaultPosition, wxDefaultSize, 0, numbervalidator);
    ep_loop->SetToolTip(looptip);
    szr_ep_loopsettings->Add(ep_loop, 0, centred, 2);
    szr_ep_main->Add(szr_ep_loopsettings, 0, wxEXPAND | wxALL, 2);

    page->SetSizer(szr_ep_main);
    effecttab = FillEffectTab(nullptr);
}

// ---------------------------------------------------------------------------
// What the page shows

void MainWindow::applyEffectTab(bool values) {
    struct Row {
        EffectControl c;
        wxWindow* window;
    };
    const Row rows[] = {
        {C::EffectType, ep_effect_type},       {C::HandleCenter, ep_handlecenter_chk},
        {C::HandleX, ep_handlex},              {C::HandleY, ep_handley},
        {C::EmissionPanel, ep_emissionpanel},  {C::GridEmission, ep_gridemission_chk},
        {C::GridXLabel, ep_gridx_lbl},         {C::GridX, ep_gridx},
        {C::GridYLabel, ep_gridy_lbl},         {C::GridY, ep_gridy},
        {C::ReverseSpawn, ep_reversespawn_chk}, {C::Inwards, ep_inwards_chk},
        {C::Outwards, ep_outwards_chk},        {C::Specified, ep_specified_chk},
        {C::ArcLabel, ep_ellipsearc_lbl},      {C::Arc, ep_ellipsearc},
        {C::TraversalPanel, ep_traversalpanel}, {C::TraverseEdge, ep_useedgetraversal_chk},
        {C::DistanceSetByLife, ep_distancesetbylife_chk}, {C::LoopAround, ep_looparound_rb},
        {C::Kill, ep_kill_rb},                 {C::LetFree, ep_letfree_rb},
        {C::Loop, ep_loop},
    };
    for (const Row& r : rows) {
        r.window->Enable(effecttab[r.c].enabled);
        if (!values) continue;
        const EffectControlState& state = effecttab[r.c];
        if (auto* text = dynamic_cast<wxTextCtrl*>(r.window)) {
            // ChangeValue: filling runs no handler.
            text->ChangeValue(wxString::FromUTF8(state.text));
        } else if (auto* box = dynamic_cast<wxCheckBox*>(r.window)) {
            box->SetValue(state.checked);
        } else if (auto* button = dynamic_cast<wxRadioButton*>(r.window)) {
            // A radio button is cleared by ticking another of its group.
            if (state.checked) button->SetValue(true);
        }
    }
    if (values && effecttab.effecttype >= 0 && effecttab.effecttype < int(ep_effect_type->GetCount()))
        ep_effect_type->SetSelection(effecttab.effecttype);
}

void MainWindow::disableEffectPropertyTab() {
    effecttab.EnablePage(false);
    applyEffectTab(false);
}

void MainWindow::enableEffectPropertyTab() {
    effecttab.EnablePage(true);
    applyEffectTab(false);
}

void MainWindow::updateEffectPropertyTab() {
    const tEffect* effect = EffectTabEffect(session);
    if (!effect) {
        disableEffectPropertyTab();
        return;
    }
    // Selecting an emitter first after a library was opened must not leave the page greyed.
    effectpropertiespanel->Enable(true);
    enableEffectPropertyTab();
    effecttab = FillEffectTab(effect);
    applyEffectTab(true);
}

void MainWindow::disableEffectTypes() {
    effecttab.EnableEffectTypes(false);
    applyEffectTab(false);
}
void MainWindow::enableEffectTypes() {
    effecttab.EnableEffectTypes(true);
    applyEffectTab(false);
}
void MainWindow::disableTraverseEdgeSettings() {
    effecttab.EnableTraverseEdgeSettings(false);
    applyEffectTab(false);
}
void MainWindow::enableTraverseEdgeSettings() {
    effecttab.EnableTraverseEdgeSettings(true);
    applyEffectTab(false);
}
void MainWindow::disableEndBehaviour() {
    effecttab.EnableEndBehaviour(false);
    applyEffectTab(false);
}
void MainWindow::enableEndBehaviour() {
    effecttab.EnableEndBehaviour(true);
    applyEffectTab(false);
}

void MainWindow::runEffectEdit(const std::function<EffectEdit(tEffect&)>& edit) {
    const std::optional<EffectEdit> done = EditEffectTab(session, edit);
    if (!done) return;
    const tEffect& effect = *EffectTabEffect(session);
    // The emission boxes show the type the click led to.
    const EmissionBoxes boxes = EmissionTypeBoxes(effect.getemissiontype());
    effecttab[C::Inwards].checked = boxes.inwards;
    effecttab[C::Outwards].checked = boxes.outwards;
    effecttab[C::Specified].checked = boxes.specified;
    ep_inwards_chk->SetValue(boxes.inwards);
    ep_outwards_chk->SetValue(boxes.outwards);
    ep_specified_chk->SetValue(boxes.specified);
    if (done->arctext) ep_ellipsearc->ChangeValue(wxString::FromUTF8(*done->arctext));
    if (done->loopmarker && propertygraph) {
        // Whatever attribute the widget shows.
        SetGraphLoopMarker(*done->loopmarker, *propertygraph->graphgadget);
        propertygraph->Refresh(false);
    }
    if (done->regroup) {
        effecttab.SetGroups(effect);
        applyEffectTab(false);
    }
}

// ---------------------------------------------------------------------------
// Handlers

// No control of the page sends these: the type is the radio box's.
void MainWindow::onPoint(wxCommandEvent&) {}
void MainWindow::onArea(wxCommandEvent&) {}
void MainWindow::onLine(wxCommandEvent&) {}
void MainWindow::onEllipse(wxCommandEvent&) {}

void MainWindow::onEffectType(wxCommandEvent&) {
    const int index = ep_effect_type->GetSelection();
    runEffectEdit([index](tEffect& e) { return ::onEffectType(e, index); });
}
void MainWindow::onEllipseArc(wxCommandEvent&) {
    const std::string text = Text(ep_ellipsearc);
    runEffectEdit([&text](tEffect& e) { return ::onEllipseArc(e, text); });
}
void MainWindow::onGridEmission(wxCommandEvent&) {
    const bool on = ep_gridemission_chk->GetValue();
    runEffectEdit([on](tEffect& e) { return ::onGridEmission(e, on); });
}
void MainWindow::onGridx(wxCommandEvent&) {
    const std::string text = Text(ep_gridx);
    runEffectEdit([&text](tEffect& e) { return ::onGridx(e, text); });
}
void MainWindow::onGridy(wxCommandEvent&) {
    const std::string text = Text(ep_gridy);
    runEffectEdit([&text](tEffect& e) { return ::onGridy(e, text); });
}
void MainWindow::onGridInwards(wxCommandEvent&) { runEffectEdit([](tEffect& e) { return ::onGridInwards(e); }); }
void MainWindow::onGridOutwards(wxCommandEvent&) { runEffectEdit([](tEffect& e) { return ::onGridOutwards(e); }); }
void MainWindow::onGridSpecified(wxCommandEvent&) {
    runEffectEdit([](tEffect& e) { return ::onGridSpecified(e); });
}
void MainWindow::onTraverseEdge(wxCommandEvent&) {
    const bool on = ep_useedgetraversal_chk->GetValue();
    runEffectEdit([on](tEffect& e) { return ::onTraverseEdge(e, on); });
}
void MainWindow::onDistanceSetByLife(wxCommandEvent&) {
    const bool on = ep_distancesetbylife_chk->GetValue();
    runEffectEdit([on](tEffect& e) { return ::onDistanceSetByLife(e, on); });
}
void MainWindow::onKill(wxCommandEvent&) { runEffectEdit([](tEffect& e) { return ::onKill(e); }); }
void MainWindow::onLetFree(wxCommandEvent&) { runEffectEdit([](tEffect& e) { return ::onLetFree(e); }); }
void MainWindow::onLoopAround(wxCommandEvent&) { runEffectEdit([](tEffect& e) { return ::onLoopAround(e); }); }
void MainWindow::onEffectLength(wxCommandEvent&) {
    const std::string text = Text(ep_loop);
    runEffectEdit([&text](tEffect& e) { return ::onEffectLength(e, text); });
}
void MainWindow::onEffectHandleX(wxCommandEvent&) {
    const std::string text = Text(ep_handlex);
    runEffectEdit([&text](tEffect& e) { return ::onEffectHandleX(e, text); });
}
void MainWindow::onEffectHandleY(wxCommandEvent&) {
    const std::string text = Text(ep_handley);
    runEffectEdit([&text](tEffect& e) { return ::onEffectHandleY(e, text); });
}
void MainWindow::onEffectHandleCenter(wxCommandEvent&) {
    const bool on = ep_handlecenter_chk->GetValue();
    runEffectEdit([on](tEffect& e) { return ::onEffectHandleCenter(e, on); });
}
void MainWindow::onReverseSpawn(wxCommandEvent&) {
    const bool on = ep_reversespawn_chk->GetValue();
    runEffectEdit([on](tEffect& e) { return ::onReverseSpawn(e, on); });
}
