// MainWindow's "Particle" tab: its layout, the view of the selected emitter
// applied to the controls, and the handlers, which read their control and
// call the tab's commands (document/particle_props.h).
#include "app/particle_tab.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/event_table.h"
#include "app/main_window.h"
#include "app/shape_views.h"
#include "app/startup_log.h"
#include "app/tab_controls.h"
#include "editing/wx_colour_panel.h"

namespace {

using C = ParticleControl;

// Runs a handler's command and shows what follows it on the page.
void EditParticle(MainWindow& w, ParticleControl control, int value) {
    // The command gets the session, the control and its new value. Its result is optional: when
    // filled, it holds a view for the tab and a flag saying whether the shape preview must be
    // redrawn.
    const std::optional<ParticleEdit> e = EditParticleProperty(w.session, control, value);
    // An empty result leaves the page as it stands: no control is rewritten and the preview isn't
    // redrawn.
    if (!e) return;
    // The command's view is applied in full, so an edit to one control can also change the text,
    // value or state of others. Handlers therefore don't adjust neighbouring controls themselves.
    ShowParticleTabView(w, e->view);
    // Refresh(false) marks the preview for repainting without erasing its background first, which
    // avoids flicker. The drawing itself happens later, in the paint event. The pointer test lets
    // an edit pass while there is no canvas.
    if (e->repaintshape && w.pp_shapecanvas) w.pp_shapecanvas->Refresh(false);
}

}  // namespace

// Ties the toolkit-free control names used by views and commands to the window's members.
// ShowParticleTabView looks its controls up here, so a new control needs a case here as well as
// its creation in layoutParticleTab. A member that is still null comes back as null.
wxWindow* ParticleTabWindow(MainWindow& w, ParticleControl control) {
    // There is no default label, so a compiler that checks switches over enums can report a
    // control that was added to the enum but not here.
    switch (control) {
        // A static box sizer is not a window, so the box it draws stands in for it. The sizer must
        // be tested first because the box is fetched through it; the cases below just hand over
        // their pointer.
        case C::ShapeBox: return w.szr_pp_shape ? w.szr_pp_shape->GetStaticBox() : nullptr;
        case C::ShapeCanvas: return w.pp_shapecanvas;
        case C::ShapeWidth: return w.pp_shapewidth;
        case C::ShapeHeight: return w.pp_shapeheight;
        case C::PrevFrame: return w.pp_prevframe_btn;
        case C::NextFrame: return w.pp_nextframe_btn;
        case C::CurrentFrame: return w.pp_currentframe;
        case C::Animate: return w.pp_animate_chk;
        case C::Once: return w.pp_once_chk;
        case C::RandomStartFrame: return w.pp_rndstartframe_chk;
        case C::ReverseAnimation: return w.pp_reverseanim_chk;
        case C::LayerLabel: return w.pp_layer_lbl;
        case C::Layer: return w.pp_layer;
        case C::GroupParticles: return w.pp_groupparticles_chk;
        case C::ColourBand: return w.pp_colorbarpanel;
        case C::RandomColor: return w.pp_randomcolor_chk;
        // The plain names pp_colorrepeat and pp_alpharepeat are the text labels; the sliders
        // beside them end in _sld. Swapping the two would send a label's text to a slider.
        case C::ColorRepeatLabel: return w.pp_colorrepeat;
        case C::ColorRepeat: return w.pp_colorrepeat_sld;
        case C::AlphaRepeatLabel: return w.pp_alpharepeat;
        case C::AlphaRepeat: return w.pp_alpharepeat_sld;
        case C::AutoCenter: return w.pp_handlecenter_chk;
        case C::HandleXLabel: return w.pp_handlex_lbl;
        case C::HandleX: return w.pp_handlex;
        case C::HandleYLabel: return w.pp_handley_lbl;
        case C::HandleY: return w.pp_handley;
        case C::Additive: return w.pp_additive_chk;
        case C::Relativity: return w.pp_relative_chk;
        case C::Single: return w.pp_single_chk;
        case C::OneShot: return w.pp_oneshot_chk;
        case C::AngleAlign: return w.pp_anglealign_rb;
        case C::AngleRandom: return w.pp_anglerandom_rb;
        case C::AngleSpecify: return w.pp_anglespecify_rb;
        case C::Degrees: return w.pp_degrees;
        case C::LockAngle: return w.pp_lockangle_chk;
        case C::AngleRelative: return w.pp_anglerelative_chk;
        case C::UseEffectEmission: return w.pp_useeffectemission_chk;
    }
    // Reached for a value that matches no case above.
    return nullptr;
}

// The one route by which a view reaches the controls: edits, enabling, disabling and filling come
// through here. ShowTabView applies the view through the lookup it is given and reports whether a
// label changed, which decides if the page is laid out again.
void ShowParticleTabView(MainWindow& w, const ParticleTabView& view) {
    const bool relabelled = ShowTabView(view, [&w](ParticleControl c) { return ParticleTabWindow(w, c); });
    // Labels of a new width move their neighbours.
    if (relabelled && w.szr_pp_main) {
        // The containing window is the scrolled page, known to the sizer once SetSizer has run at
        // the end of layoutParticleTab. Before that the sizer exists but has no window, so a view
        // that changes labels must not be shown while the tab is still being built.
        wxWindow* page = w.szr_pp_main->GetContainingWindow();
        // Layout places the controls at their new positions; FitInside then recomputes the
        // scrollable area from the sizer, so the scrollbars match the new width.
        page->Layout();
        page->FitInside();
    }
}

// ---------------------------------------------------------------------------
// Building, enabling and filling

void MainWindow::layoutParticleTab() {
    // The boxes scroll when the notebook is smaller than they are.
    auto* page = new wxScrolledWindow(particlepropertiespanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL | wxHSCROLL);
    // Scrolling moves in steps of 10 pixels both ways. A rate of 0 would switch scrolling off in
    // that direction, and boxes outside the visible part could not be reached.
    page->SetScrollRate(10, 10);
    // Two columns side by side: the shape box on the left, the stacked settings on the right.
    // Windows made below belong to their parent window and nested sizers to the sizer they are
    // added to, so nothing here is deleted by hand.
    szr_pp_main = new wxBoxSizer(wxHORIZONTAL);

    // "Shape": the preview, then its rows top to bottom.
    szr_pp_shape = new wxStaticBoxSizer(wxVERTICAL, page, "Shape");
    // The box is kept at least 150 pixels each way, wider than the 128 pixel preview with its
    // border of 2 on both sides (132).
    szr_pp_shape->SetMinSize(150, 150);
    // The controls of a group are children of its static box, not of the page. Disabling or hiding
    // the box thus carries them along, and they are drawn above it.
    wxStaticBox* shapebox = szr_pp_shape->GetStaticBox();
    WriteStartupLog("Initialising shape canvas");
    pp_shapecanvas = new ShapePreview(shapebox, wxID_ANY, session, wxDefaultPosition, wxSize(128, 128));
    // The minimum stops the sizer from squeezing the preview below 128 by 128. As it is added with
    // proportion 0 and without wxEXPAND, it doesn't grow either.
    pp_shapecanvas->SetMinSize(wxSize(128, 128));
    szr_pp_shape->Add(pp_shapecanvas, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);

    auto* sizes = new wxBoxSizer(wxHORIZONTAL);
    // Starting texts, shown until a view replaces them. A longer text, such as "Width: 1024px",
    // needs more room, which is why ShowParticleTabView lays the page out again after a label
    // change.
    pp_shapewidth = new wxStaticText(shapebox, wxID_ANY, "Width: 0px");
    pp_shapeheight = new wxStaticText(shapebox, wxID_ANY, "Height: 0px");
    sizes->Add(pp_shapewidth, 0, wxRIGHT, 6);
    sizes->Add(pp_shapeheight, 0);
    szr_pp_shape->Add(sizes, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 2);

    auto* frames = new wxBoxSizer(wxHORIZONTAL);
    // Controls with a handler below carry a CtrlId, while plain labels take wxID_ANY.
    // wxBU_EXACTFIT lets the button be as small as 20 by 20 instead of asking for the platform's
    // standard button width.
    pp_prevframe_btn = new wxButton(shapebox, CtrlId::PrevFrame, "<", wxDefaultPosition, wxSize(20, 20),
                                    wxBU_EXACTFIT);
    pp_nextframe_btn = new wxButton(shapebox, CtrlId::NextFrame, ">", wxDefaultPosition, wxSize(20, 20),
                                    wxBU_EXACTFIT);
    pp_currentframe = new wxStaticText(shapebox, wxID_ANY, "Frame: 0");
    frames->Add(pp_prevframe_btn, 0, wxALIGN_CENTER_VERTICAL);
    frames->Add(pp_nextframe_btn, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    frames->Add(pp_currentframe, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_shape->Add(frames, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 2);

    auto* animation = new wxBoxSizer(wxHORIZONTAL);
    pp_animate_chk = new wxCheckBox(shapebox, CtrlId::Animate, "Animate");
    pp_once_chk = new wxCheckBox(shapebox, CtrlId::Once, "Once");
    animation->Add(pp_animate_chk, 0, wxRIGHT, 6);
    animation->Add(pp_once_chk, 0);
    szr_pp_shape->Add(animation, 0, wxLEFT | wxRIGHT, 2);

    // The two long labels sit one above the other to keep the box narrow.
    auto* startandreverse = new wxBoxSizer(wxVERTICAL);
    pp_rndstartframe_chk = new wxCheckBox(shapebox, CtrlId::RandomStartFrame, "Random Start Frame");
    pp_reverseanim_chk = new wxCheckBox(shapebox, CtrlId::ReverseAnimation, "Reverse Animation");
    startandreverse->Add(pp_rndstartframe_chk, 0);
    startandreverse->Add(pp_reverseanim_chk, 0);
    szr_pp_shape->Add(startandreverse, 0, wxLEFT | wxRIGHT, 2);

    // The spin control runs from 0 to 8, nine layers in all, and starts at 0. It keeps its value
    // in that range, so onLayerUpdated does no check of its own.
    auto* layer = new wxBoxSizer(wxHORIZONTAL);
    pp_layer_lbl = new wxStaticText(shapebox, wxID_ANY, "Layer");
    // As narrow as the toolkit's spin buttons allow (they need more than 50 pixels).
    pp_layer = new wxSpinCtrl(shapebox, CtrlId::Layer, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 8,
                              0);
    layer->Add(pp_layer_lbl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    layer->Add(pp_layer, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_shape->Add(layer, 0, wxLEFT | wxRIGHT, 2);

    pp_groupparticles_chk = new wxCheckBox(shapebox, CtrlId::GroupParticles, "Group Particles");
    szr_pp_shape->Add(pp_groupparticles_chk, 0, wxLEFT | wxRIGHT, 2);
    // Proportion 0 keeps this column at its own width; spare width goes to the right column, which
    // is added with proportion 1.
    szr_pp_main->Add(szr_pp_shape, 0, wxALL, 1);

    // The right side: colour, general and angle settings stacked.
    szr_pp_attributes = new wxBoxSizer(wxVERTICAL);
    WriteStartupLog("Initialising colourbar");
    szr_pp_colorbar = new wxStaticBoxSizer(wxVERTICAL, page, "Color Overtime");
    wxStaticBox* colourbox = szr_pp_colorbar->GetStaticBox();
    pp_colorbarpanel = new tColourPanel(colourbox, session, settings.UpdateMode);
    // The -1 leaves the width open and 30 fixes the least height. wxEXPAND then stretches the band
    // across the box, so it widens with the page.
    pp_colorbarpanel->SetMinSize(wxSize(-1, 30));
    szr_pp_colorbar->Add(pp_colorbarpanel, 0, wxEXPAND | wxALL, 2);

    pp_randomcolor_chk = new wxCheckBox(colourbox, CtrlId::RandomColor, "Random colour from gradient");
    szr_pp_colorbar->Add(pp_randomcolor_chk, 0, wxLEFT | wxRIGHT, 2);
    auto* repeats = new wxBoxSizer(wxHORIZONTAL);
    pp_colorrepeat = new wxStaticText(colourbox, wxID_ANY, "C. Repeat");
    // Both sliders start at 1 and run from 1 to 10 in whole steps, so a repeat count of 0 can't be
    // chosen with them.
    pp_colorrepeat_sld = new wxSlider(colourbox, CtrlId::ColorRepeat, 1, 1, 10, wxDefaultPosition, wxSize(100, -1),
                                      wxSL_HORIZONTAL);
    pp_alpharepeat = new wxStaticText(colourbox, wxID_ANY, "A. Repeat");
    pp_alpharepeat_sld = new wxSlider(colourbox, CtrlId::AlphaRepeat, 1, 1, 10, wxDefaultPosition, wxSize(100, -1),
                                      wxSL_HORIZONTAL);
    repeats->Add(pp_colorrepeat, 0, wxALIGN_CENTER_VERTICAL);
    repeats->Add(pp_colorrepeat_sld, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    repeats->Add(pp_alpharepeat, 0, wxALIGN_CENTER_VERTICAL);
    repeats->Add(pp_alpharepeat_sld, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_colorbar->Add(repeats, 0, wxLEFT | wxRIGHT, 2);
    szr_pp_attributes->Add(szr_pp_colorbar, 0, wxEXPAND | wxALL, 1);

    szr_pp_generalsettings = new wxStaticBoxSizer(wxVERTICAL, page, "General Settings");
    wxStaticBox* generalbox = szr_pp_generalsettings->GetStaticBox();
    auto* handle = new wxBoxSizer(wxHORIZONTAL);
    // Creation order sets the order in which the Tab key visits the controls: "Auto Center", then
    // x, then y. Controls added here should be created in the order they appear.
    pp_handlecenter_chk = new wxCheckBox(generalbox, CtrlId::AutoCenter, "Auto Center");
    pp_handlex_lbl = new wxStaticText(generalbox, wxID_ANY, "Handle x");
    // The text control keeps its own clone of the validator, so one numbervalidator can serve both
    // handle fields and the degrees field without their sharing state.
    pp_handlex = new wxTextCtrl(generalbox, CtrlId::HandleX, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                                numbervalidator);
    pp_handley_lbl = new wxStaticText(generalbox, wxID_ANY, "Handle y");
    pp_handley = new wxTextCtrl(generalbox, CtrlId::HandleY, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                                numbervalidator);
    handle->Add(pp_handlecenter_chk, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handlex_lbl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handlex, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handley_lbl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handley, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_generalsettings->Add(handle, 0, wxLEFT | wxRIGHT, 2);
    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    pp_additive_chk = new wxCheckBox(generalbox, CtrlId::Additive, "Additive");
    // The names differ on the two sides: the window id is Relative, but the view and the command
    // know this box as Relativity. AngleRelative is another control, in the angle box.
    pp_relative_chk = new wxCheckBox(generalbox, CtrlId::Relative, "Relativity");
    pp_single_chk = new wxCheckBox(generalbox, CtrlId::Single, "Single");
    pp_oneshot_chk = new wxCheckBox(generalbox, CtrlId::OneShot, "One Shot");
    // The first three boxes get a gap of 4 pixels on their right; the last is added apart so that
    // the row doesn't end in an empty gap.
    for (wxCheckBox* box : {pp_additive_chk, pp_relative_chk, pp_single_chk})
        flags->Add(box, 0, wxRIGHT, 4);
    flags->Add(pp_oneshot_chk, 0);
    szr_pp_generalsettings->Add(flags, 0, wxLEFT | wxRIGHT, 2);
    szr_pp_attributes->Add(szr_pp_generalsettings, 0, wxEXPAND | wxALL, 1);

    szr_pp_anglesettings = new wxStaticBoxSizer(wxVERTICAL, page, "Angle Settings");
    wxStaticBox* anglebox = szr_pp_anglesettings->GetStaticBox();
    auto* types = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a radio group, and the radio buttons created after it join until another
    // one carries the flag. Choosing one clears the other two, so these three must stay together,
    // with the flag on the first.
    pp_anglealign_rb = new wxRadioButton(anglebox, CtrlId::AngleAlign, "Align", wxDefaultPosition, wxDefaultSize,
                                         wxRB_GROUP);
    pp_anglerandom_rb = new wxRadioButton(anglebox, CtrlId::AngleRandom, "Random");
    pp_anglespecify_rb = new wxRadioButton(anglebox, CtrlId::AngleSpecify, "Specify");
    for (wxRadioButton* radio : {pp_anglealign_rb, pp_anglerandom_rb, pp_anglespecify_rb})
        types->Add(radio, 0, wxRIGHT, 4);
    szr_pp_anglesettings->Add(types, 0, wxLEFT | wxRIGHT, 2);
    auto* degrees = new wxBoxSizer(wxHORIZONTAL);
    // One number field serves the three angle types. Going by the tips below, it is an offset for
    // "Align", a range for "Random" and the angle itself for "Specify".
    pp_degrees = new wxTextCtrl(anglebox, CtrlId::Degrees, "0", wxDefaultPosition, wxSize(50, -1), 0,
                                numbervalidator);
    pp_lockangle_chk = new wxCheckBox(anglebox, CtrlId::LockAngle, "Lock angle to motion");
    pp_anglerelative_chk = new wxCheckBox(anglebox, CtrlId::AngleRelative, "Relative");
    degrees->Add(pp_degrees, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    degrees->Add(pp_lockangle_chk, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    degrees->Add(pp_anglerelative_chk, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_anglesettings->Add(degrees, 0, wxLEFT | wxRIGHT, 2);
    pp_useeffectemission_chk = new wxCheckBox(anglebox, CtrlId::UseEffectEmission, "Use effect emission settings");
    szr_pp_anglesettings->Add(pp_useeffectemission_chk, 0, wxLEFT | wxRIGHT, 2);
    szr_pp_attributes->Add(szr_pp_anglesettings, 0, wxEXPAND | wxALL, 1);

    // The right column takes the width the shape box leaves over, and wxEXPAND gives it the full
    // height.
    szr_pp_main->Add(szr_pp_attributes, 1, wxEXPAND);
    // This hands the sizer to the page and must come before FitInside, which takes the scrollable
    // size from the page's sizer.
    page->SetSizer(szr_pp_main);
    page->FitInside();
    // A second sizer makes the scrolled page fill the notebook's panel and follow its size. When
    // the panel becomes smaller than the boxes, the page shrinks with it and shows scrollbars.
    auto* pagesizer = new wxBoxSizer(wxVERTICAL);
    pagesizer->Add(page, 1, wxEXPAND);
    particlepropertiespanel->SetSizer(pagesizer);

    // The table copies the pointers as they are now, so it has to come after the last control is
    // created. A label and its field are separate windows and need a row each to show the same tip
    // over both.
    const struct {
        wxWindow* control;
        const char* tip;
    } tips[] = {
        {pp_prevframe_btn, "Scroll backward through the available frames for this particle"},
        {pp_nextframe_btn, "Scroll forward through the available frames for this particle"},
        {pp_animate_chk, "Allows the particle to animate. Use the Framerate attribute to control the framerate"},
        {pp_once_chk, "Check this if you only want the animation to playback once."},
        {pp_rndstartframe_chk, "Toggle to make the particle choose a random frame from the those available"},
        {pp_reverseanim_chk, "Toggle to alternate the direction the particle will animate in"},
        {pp_layer_lbl, "Set the layer that the particle is drawn on. Higher numbers are drawn on top"},
        {pp_layer, "Set the layer that the particle is drawn on. Higher numbers are drawn on top"},
        {pp_groupparticles_chk,
         "Check to add the particles to one large pool, otherwise they're kept in the emitters own pool"},
        {pp_randomcolor_chk, "Toggle to make the engine select a random colour from the gradient"},
        {pp_colorrepeat, "Use the slider to adjust how many times the colour repeats over the life of the particle"},
        {pp_colorrepeat_sld,
         "Use the slider to adjust how many times the colour repeats over the life of the particle"},
        {pp_alpharepeat, "Use the slider to adjust how many times the alpha repeats over the life of the particle"},
        {pp_alpharepeat_sld,
         "Use the slider to adjust how many times the alpha repeats over the life of the particle"},
        {pp_handlecenter_chk, "Set the handle of the particle to the center"},
        {pp_handlex_lbl, "Set the x handle of the particle"},
        {pp_handlex, "Set the x handle of the particle"},
        {pp_handley_lbl, "Set the y handle of the particle"},
        {pp_handley, "Set the y handle of the particle"},
        {pp_additive_chk, "Toggle the blendmode, LightBlend or Alphablend"},
        {pp_relative_chk, "Force the particle to remain relative to its parent"},
        {pp_single_chk, "Toogle to make the emitter spawn one particle only"},
        {pp_oneshot_chk, "Toggle to make the single particle decay and die"},
        {pp_anglealign_rb, "Align the particles with the emission angle. Offset it using the field below."},
        {pp_anglerandom_rb, "Choose a random angle from the range entered below"},
        {pp_anglespecify_rb, "Use a specific angle according to the value entered below"},
        {pp_degrees, "The angle used to offset or set the random range of degrees for the options above"},
        {pp_lockangle_chk, "Lock the angle to the direction of travel"},
        {pp_anglerelative_chk, "Check to make the angle of the particle stay relative to the parent effect"},
        {pp_useeffectemission_chk, "Use the effect emission attributes, as opposed to the emitters own."},
    };
    // The pointers are used without a test, so a row for a control that isn't built would crash
    // here.
    for (const auto& t : tips) t.control->SetToolTip(t.tip);
}

// Enabling and disabling use the same path as an edit: a view is built from the flag alone and
// then applied.
void MainWindow::disableParticlePropertyTab() { ShowParticleTabView(*this, EnableParticleTab(false)); }

// EnableParticleTab is given no emitter, so this makes the controls usable but can't fill in an
// emitter's values; updateParticlePropertyTab does that.
void MainWindow::enableParticlePropertyTab() { ShowParticleTabView(*this, EnableParticleTab(true)); }

void MainWindow::updateParticlePropertyTab() {
    // With no emitter selected there is nothing to read, and FillParticleTab needs a real object.
    // The controls then keep what they last showed; they are not cleared.
    if (!em) return;
    ShowParticleTabView(*this, FillParticleTab(*em));
}

// ---------------------------------------------------------------------------
// Handlers: each reads its control

void MainWindow::onPreviousFrame(wxCommandEvent&) { EditParticle(*this, C::PrevFrame, 0); }
// A button has no value to read, so 0 just fills the parameter. The control passed along tells the
// command which of the two frame buttons was pressed.
void MainWindow::onNextFrame(wxCommandEvent&) { EditParticle(*this, C::NextFrame, 0); }
// The box has already toggled when its event arrives, so GetValue gives the new state. The bool
// becomes an int: ticked sends 1, unticked sends 0. The other check box handlers work the same
// way.
void MainWindow::onAnimate(wxCommandEvent&) { EditParticle(*this, C::Animate, pp_animate_chk->GetValue()); }
void MainWindow::onOnce(wxCommandEvent&) { EditParticle(*this, C::Once, pp_once_chk->GetValue()); }
void MainWindow::onRandomStartFrame(wxCommandEvent&) {
    EditParticle(*this, C::RandomStartFrame, pp_rndstartframe_chk->GetValue());
}
void MainWindow::onReverseAnimation(wxCommandEvent&) {
    EditParticle(*this, C::ReverseAnimation, pp_reverseanim_chk->GetValue());
}
void MainWindow::onRandomColor(wxCommandEvent&) {
    EditParticle(*this, C::RandomColor, pp_randomcolor_chk->GetValue());
}
// A disabled page's sliders change nothing.
void MainWindow::onColorRepeat(wxScrollEvent&) {
    // The label is tested, not the slider, so a view has to enable or disable the two together.
    // IsEnabled is also false when a parent window is disabled. With the label enabled and the
    // slider at 3, the command receives 3.
    if (pp_colorrepeat->IsEnabled()) EditParticle(*this, C::ColorRepeat, pp_colorrepeat_sld->GetValue());
}
void MainWindow::onAlphaRepeat(wxScrollEvent&) {
    // Tests its own label, so colour and alpha repeats can be switched off separately.
    if (pp_alpharepeat->IsEnabled()) EditParticle(*this, C::AlphaRepeat, pp_alpharepeat_sld->GetValue());
}
void MainWindow::onAutoCenter(wxCommandEvent&) {
    EditParticle(*this, C::AutoCenter, pp_handlecenter_chk->GetValue());
}
// EditParticle takes an int, so the handle reaches the command as a whole number. The text is read
// from the control itself, not from the event.
void MainWindow::onHandlex(wxCommandEvent&) { EditParticle(*this, C::HandleX, NumberInField(*pp_handlex)); }
void MainWindow::onHandley(wxCommandEvent&) { EditParticle(*this, C::HandleY, NumberInField(*pp_handley)); }
// The layer is read from the control after the change, so the event's own position is not needed.
void MainWindow::onLayerUpdated(wxSpinEvent&) { EditParticle(*this, C::Layer, pp_layer->GetValue()); }
void MainWindow::onGroupParticles(wxCommandEvent&) {
    EditParticle(*this, C::GroupParticles, pp_groupparticles_chk->GetValue());
}
// A radio button sends its event when it becomes selected, so the value is a constant 1. The
// command sees three separate controls, not one control with three values, and gets no call for
// the button that was cleared.
void MainWindow::onAngleAlign(wxCommandEvent&) { EditParticle(*this, C::AngleAlign, 1); }
void MainWindow::onAngleRandom(wxCommandEvent&) { EditParticle(*this, C::AngleRandom, 1); }
void MainWindow::onAngleSpecify(wxCommandEvent&) { EditParticle(*this, C::AngleSpecify, 1); }
// The same call is made whichever angle type is chosen; the number's meaning is left to the
// command.
void MainWindow::onDegrees(wxCommandEvent&) { EditParticle(*this, C::Degrees, NumberInField(*pp_degrees)); }
void MainWindow::onAdditive(wxCommandEvent&) { EditParticle(*this, C::Additive, pp_additive_chk->GetValue()); }
// The member is called pp_relative_chk, but the command must be given Relativity; passing
// AngleRelative would edit the angle setting instead.
void MainWindow::onRelative(wxCommandEvent&) { EditParticle(*this, C::Relativity, pp_relative_chk->GetValue()); }
void MainWindow::onSingle(wxCommandEvent&) { EditParticle(*this, C::Single, pp_single_chk->GetValue()); }
void MainWindow::onOneShot(wxCommandEvent&) { EditParticle(*this, C::OneShot, pp_oneshot_chk->GetValue()); }
void MainWindow::onLockAngle(wxCommandEvent&) { EditParticle(*this, C::LockAngle, pp_lockangle_chk->GetValue()); }
void MainWindow::onAngleRelative(wxCommandEvent&) {
    // This is the "Relative" box of the angle settings, apart from the "Relativity" box handled by
    // onRelative.
    EditParticle(*this, C::AngleRelative, pp_anglerelative_chk->GetValue());
}
void MainWindow::onUseEffectEmission(wxCommandEvent&) {
    EditParticle(*this, C::UseEffectEmission, pp_useeffectemission_chk->GetValue());
}
