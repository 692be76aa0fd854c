/*
 * Edits the selected emitter's particle properties on a scrolling page of shape, colour, general
 * and angle boxes. A control's event reaches a small handler that reads the value and passes it to
 * Edit, which gives it to EditParticleProperty together with the session. The result is a view of
 * the tab, and ShowView applies it through ControlWindow, the map from abstract controls to real
 * windows. Enabling, disabling and refilling the page take the same road through ShowView. The
 * constructor builds every control before it connects the events, and the handlers rely on that.
 */
#include "app/particle_panel.h"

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

#include "app/settings.h"
#include "app/shape_views.h"
#include "app/startup_log.h"
#include "app/tab_controls.h"
#include "document/editor_session.h"
#include "editing/wx_colour_panel.h"

namespace {

using C = ParticleControl;

// Fills in the panel class so that a row needs only the id, the event kind and the method. It is
// undefined after the table to keep the short name from leaking.
#define ROW(id, kind, method) VE_HANDLER_ROW(ParticlePanel, id, kind, method)
// Each id here must be the one its control is created with in the constructor, and the handler's
// parameter must suit the event kind: scroll kinds take wxScrollEvent, the spin control
// wxSpinEvent and the others wxCommandEvent. A new interactive control needs a row here, a case in
// ControlWindow and a handler.
const HandlerRow<ParticlePanel> kRows[] = {
    ROW(CtrlId::PrevFrame, Button, onPreviousFrame),
    ROW(CtrlId::NextFrame, Button, onNextFrame),
    ROW(CtrlId::Animate, CheckBox, onAnimate),
    ROW(CtrlId::Once, CheckBox, onOnce),
    ROW(CtrlId::RandomStartFrame, CheckBox, onRandomStartFrame),
    ROW(CtrlId::ReverseAnimation, CheckBox, onReverseAnimation),
    ROW(CtrlId::RandomColor, CheckBox, onRandomColor),
    ROW(CtrlId::ColorRepeat, AnyScroll, onColorRepeat),
    ROW(CtrlId::AlphaRepeat, AnyScroll, onAlphaRepeat),
    ROW(CtrlId::AutoCenter, CheckBox, onAutoCenter),
    ROW(CtrlId::HandleX, Text, onHandlex),
    ROW(CtrlId::HandleY, Text, onHandley),
    ROW(CtrlId::Layer, SpinCtrl, onLayerUpdated),
    ROW(CtrlId::GroupParticles, CheckBox, onGroupParticles),
    ROW(CtrlId::AngleAlign, RadioButton, onAngleAlign),
    ROW(CtrlId::AngleRandom, RadioButton, onAngleRandom),
    ROW(CtrlId::AngleSpecify, RadioButton, onAngleSpecify),
    ROW(CtrlId::Degrees, Text, onDegrees),
    ROW(CtrlId::Additive, CheckBox, onAdditive),
    ROW(CtrlId::Relative, CheckBox, onRelative),
    ROW(CtrlId::Single, CheckBox, onSingle),
    ROW(CtrlId::OneShot, CheckBox, onOneShot),
    ROW(CtrlId::LockAngle, CheckBox, onLockAngle),
    ROW(CtrlId::AngleRelative, CheckBox, onAngleRelative),
    ROW(CtrlId::UseEffectEmission, CheckBox, onUseEffectEmission),
};
#undef ROW

}  // namespace

// Returns the same rows the constructor connects, so a caller that walks them sees the real
// connections.
std::span<const HandlerRow<ParticlePanel>> ParticlePanel::EventTable() { return kRows; }

// The single path from a handler to the session. An empty result means there is nothing to show,
// and the page stays as it is. Otherwise the returned view is applied, which can alter controls
// other than the one used, and the shape canvas is repainted only when the edit asks for it.
void ParticlePanel::Edit(ParticleControl control, int value) {
    const std::optional<ParticleEdit> e = EditParticleProperty(session_, control, value);
    if (!e) return;
    ShowView(e->view);
    if (e->repaintshape) RepaintShape();
}

// Lets view code name controls without knowing wxWidgets. The switch has no default label, so
// compilers that check enum switches can report a control left out; such a value would get null at
// run time.
wxWindow* ParticlePanel::ControlWindow(ParticleControl control) {
    switch (control) {
        // The member is a sizer, not a window, so its static box stands for it. The test covers
        // calls made before the sizer exists.
        case C::ShapeBox: return szr_pp_shape ? szr_pp_shape->GetStaticBox() : nullptr;
        case C::ShapeCanvas: return pp_shapecanvas;
        case C::ShapeWidth: return pp_shapewidth;
        case C::ShapeHeight: return pp_shapeheight;
        case C::PrevFrame: return pp_prevframe_btn;
        case C::NextFrame: return pp_nextframe_btn;
        case C::CurrentFrame: return pp_currentframe;
        case C::Animate: return pp_animate_chk;
        case C::Once: return pp_once_chk;
        case C::RandomStartFrame: return pp_rndstartframe_chk;
        case C::ReverseAnimation: return pp_reverseanim_chk;
        case C::LayerLabel: return pp_layer_lbl;
        case C::Layer: return pp_layer;
        case C::GroupParticles: return pp_groupparticles_chk;
        case C::ColourBand: return pp_colorbarpanel;
        case C::RandomColor: return pp_randomcolor_chk;
        case C::ColorRepeatLabel: return pp_colorrepeat;
        case C::ColorRepeat: return pp_colorrepeat_sld;
        case C::AlphaRepeatLabel: return pp_alpharepeat;
        case C::AlphaRepeat: return pp_alpharepeat_sld;
        case C::AutoCenter: return pp_handlecenter_chk;
        case C::HandleXLabel: return pp_handlex_lbl;
        case C::HandleX: return pp_handlex;
        case C::HandleYLabel: return pp_handley_lbl;
        case C::HandleY: return pp_handley;
        case C::Additive: return pp_additive_chk;
        case C::Relativity: return pp_relative_chk;
        case C::Single: return pp_single_chk;
        case C::OneShot: return pp_oneshot_chk;
        case C::AngleAlign: return pp_anglealign_rb;
        case C::AngleRandom: return pp_anglerandom_rb;
        case C::AngleSpecify: return pp_anglespecify_rb;
        case C::Degrees: return pp_degrees;
        case C::LockAngle: return pp_lockangle_chk;
        case C::AngleRelative: return pp_anglerelative_chk;
        case C::UseEffectEmission: return pp_useeffectemission_chk;
    }
    return nullptr;
}

void ParticlePanel::ShowView(const ParticleTabView& view) {
    // The lambda hands ShowTabView a way to find each window, and the result tells whether a
    // label's text changed.
    const bool relabelled = ShowTabView(view, [this](ParticleControl c) { return ControlWindow(c); });
    // Labels of a new width move their neighbours.
    if (relabelled && szr_pp_main) {
        // The containing window is the scrolled page, not this panel. Layout moves the neighbours,
        // then FitInside recomputes the virtual size so the scrollbars match; for instance,
        // "Width: 0px" growing to "Width: 1024px" pushes the height label to the right.
        wxWindow* page = szr_pp_main->GetContainingWindow();
        page->Layout();
        page->FitInside();
    }
}

// ---------------------------------------------------------------------------
// Building, enabling and filling

ParticlePanel::ParticlePanel(wxWindow* notebook, EditorSession& session, tAppSettings& settings,
                             const wxValidator& numbers)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), session_(session) {
    // The boxes scroll when the notebook is smaller than they are.
    auto* page = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL | wxHSCROLL);
    // A scrolled window does not scroll until it has a rate; this makes one step 10 pixels in both
    // directions.
    page->SetScrollRate(10, 10);
    szr_pp_main = new wxBoxSizer(wxHORIZONTAL);

    // "Shape": the preview, then its rows top to bottom.
    szr_pp_shape = new wxStaticBoxSizer(wxVERTICAL, page, "Shape");
    szr_pp_shape->SetMinSize(150, 150);
    // The controls of a boxed group are created as children of its static box, as wxWidgets
    // advises for static box sizers. A side effect is that disabling the box disables everything
    // in it.
    wxStaticBox* shapebox = szr_pp_shape->GetStaticBox();
    WriteStartupLog("Initialising shape canvas");
    pp_shapecanvas = new ShapePreview(shapebox, wxID_ANY, session, wxDefaultPosition, wxSize(128, 128));
    // The size given to the constructor is only a starting value. The minimum keeps the sizer from
    // squeezing the canvas below 128 by 128.
    pp_shapecanvas->SetMinSize(wxSize(128, 128));
    szr_pp_shape->Add(pp_shapecanvas, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);

    auto* sizes = new wxBoxSizer(wxHORIZONTAL);
    // These texts, like the frame label below, are placeholders until a view fills them in.
    pp_shapewidth = new wxStaticText(shapebox, wxID_ANY, "Width: 0px");
    pp_shapeheight = new wxStaticText(shapebox, wxID_ANY, "Height: 0px");
    sizes->Add(pp_shapewidth, 0, wxRIGHT, 6);
    sizes->Add(pp_shapeheight, 0);
    szr_pp_shape->Add(sizes, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 2);

    auto* frames = new wxBoxSizer(wxHORIZONTAL);
    // wxBU_EXACTFIT lets a button be narrower than the platform's standard width, which the 20
    // pixel size needs.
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

    // The layer field accepts 0 to 8 and starts at 0.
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
    // Proportion 0 keeps the shape box at its own width, while the attributes column, added later
    // with proportion 1, takes what remains.
    szr_pp_main->Add(szr_pp_shape, 0, wxALL, 1);

    // The right side: colour, general and angle settings stacked.
    auto* szr_pp_attributes = new wxBoxSizer(wxVERTICAL);
    WriteStartupLog("Initialising colourbar");
    auto* szr_pp_colorbar = new wxStaticBoxSizer(wxVERTICAL, page, "Color Overtime");
    wxStaticBox* colourbox = szr_pp_colorbar->GetStaticBox();
    // The update mode is read from the settings while the panel is being built; nothing else in
    // this constructor uses them.
    pp_colorbarpanel = new tColourPanel(colourbox, session, settings.UpdateMode);
    // A width of -1 sets no minimum, so the band simply follows the box through wxEXPAND, with at
    // least 30 pixels of height.
    pp_colorbarpanel->SetMinSize(wxSize(-1, 30));
    szr_pp_colorbar->Add(pp_colorbarpanel, 0, wxEXPAND | wxALL, 2);

    pp_randomcolor_chk = new wxCheckBox(colourbox, CtrlId::RandomColor, "Random colour from gradient");
    szr_pp_colorbar->Add(pp_randomcolor_chk, 0, wxLEFT | wxRIGHT, 2);
    auto* repeats = new wxBoxSizer(wxHORIZONTAL);
    pp_colorrepeat = new wxStaticText(colourbox, wxID_ANY, "C. Repeat");
    // The three numbers are value, minimum and maximum: the slider starts at 1 and runs to 10, so
    // a repeat count of 0 cannot be chosen. The alpha slider has the same range.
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
    pp_handlecenter_chk = new wxCheckBox(generalbox, CtrlId::AutoCenter, "Auto Center");
    pp_handlex_lbl = new wxStaticText(generalbox, wxID_ANY, "Handle x");
    // A wxWidgets window keeps its own clone of a validator, so one numbers object can serve all
    // three text fields and need not outlive this constructor.
    pp_handlex = new wxTextCtrl(generalbox, CtrlId::HandleX, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                                numbers);
    pp_handley_lbl = new wxStaticText(generalbox, wxID_ANY, "Handle y");
    pp_handley = new wxTextCtrl(generalbox, CtrlId::HandleY, wxEmptyString, wxDefaultPosition, wxSize(50, -1), 0,
                                numbers);
    handle->Add(pp_handlecenter_chk, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handlex_lbl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handlex, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handley_lbl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    handle->Add(pp_handley, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_generalsettings->Add(handle, 0, wxLEFT | wxRIGHT, 2);
    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    pp_additive_chk = new wxCheckBox(generalbox, CtrlId::Additive, "Additive");
    pp_relative_chk = new wxCheckBox(generalbox, CtrlId::Relative, "Relativity");
    pp_single_chk = new wxCheckBox(generalbox, CtrlId::Single, "Single");
    pp_oneshot_chk = new wxCheckBox(generalbox, CtrlId::OneShot, "One Shot");
    // The first three boxes get a 4 pixel gap on their right; the last is added separately,
    // without one.
    for (wxCheckBox* box : {pp_additive_chk, pp_relative_chk, pp_single_chk})
        flags->Add(box, 0, wxRIGHT, 4);
    flags->Add(pp_oneshot_chk, 0);
    szr_pp_generalsettings->Add(flags, 0, wxLEFT | wxRIGHT, 2);
    szr_pp_attributes->Add(szr_pp_generalsettings, 0, wxEXPAND | wxALL, 1);

    szr_pp_anglesettings = new wxStaticBoxSizer(wxVERTICAL, page, "Angle Settings");
    wxStaticBox* anglebox = szr_pp_anglesettings->GetStaticBox();
    auto* types = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a group, and the radio buttons created next join it, so choosing one clears
    // the others. A button placed before this one would fall outside the group, so the creation
    // order matters.
    pp_anglealign_rb = new wxRadioButton(anglebox, CtrlId::AngleAlign, "Align", wxDefaultPosition, wxDefaultSize,
                                         wxRB_GROUP);
    pp_anglerandom_rb = new wxRadioButton(anglebox, CtrlId::AngleRandom, "Random");
    pp_anglespecify_rb = new wxRadioButton(anglebox, CtrlId::AngleSpecify, "Specify");
    for (wxRadioButton* radio : {pp_anglealign_rb, pp_anglerandom_rb, pp_anglespecify_rb})
        types->Add(radio, 0, wxRIGHT, 4);
    szr_pp_anglesettings->Add(types, 0, wxLEFT | wxRIGHT, 2);
    auto* degrees = new wxBoxSizer(wxHORIZONTAL);
    // One field serves the angle choices above: an offset for Align, a range for Random and the
    // angle itself for Specify.
    pp_degrees = new wxTextCtrl(anglebox, CtrlId::Degrees, "0", wxDefaultPosition, wxSize(50, -1), 0,
                                numbers);
    pp_lockangle_chk = new wxCheckBox(anglebox, CtrlId::LockAngle, "Lock angle to motion");
    pp_anglerelative_chk = new wxCheckBox(anglebox, CtrlId::AngleRelative, "Relative");
    degrees->Add(pp_degrees, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    degrees->Add(pp_lockangle_chk, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    degrees->Add(pp_anglerelative_chk, 0, wxALIGN_CENTER_VERTICAL);
    szr_pp_anglesettings->Add(degrees, 0, wxLEFT | wxRIGHT, 2);
    pp_useeffectemission_chk = new wxCheckBox(anglebox, CtrlId::UseEffectEmission, "Use effect emission settings");
    szr_pp_anglesettings->Add(pp_useeffectemission_chk, 0, wxLEFT | wxRIGHT, 2);
    szr_pp_attributes->Add(szr_pp_anglesettings, 0, wxEXPAND | wxALL, 1);

    szr_pp_main->Add(szr_pp_attributes, 1, wxEXPAND);
    // The page now owns the whole sizer tree, so the sizer members stay valid for as long as the
    // page does.
    page->SetSizer(szr_pp_main);
    // Sets the first virtual size from the sizer's minimum, which is why the sizer has to be
    // attached beforehand.
    page->FitInside();
    // The outer sizer ties the page to the panel's size. When the notebook shrinks, the page
    // shrinks with it and scrolls, instead of being cut off.
    auto* pagesizer = new wxBoxSizer(wxVERTICAL);
    pagesizer->Add(page, 1, wxEXPAND);
    SetSizer(pagesizer);

    // Every pointer in this table must already be set, so it comes after all the controls. Labels
    // that name a field or slider repeat its tip, so hovering over either one explains it.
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
    for (const auto& t : tips) t.control->SetToolTip(t.tip);
    // Connected last: an event raised while the controls were being created could otherwise reach
    // a handler that reads a member not yet set.
    ConnectRows<ParticlePanel>(*this, *this, kRows);
}

// Sets the state control by control through a view. This is separate from calling Enable on the
// whole panel, and the window does both when the selection changes.
void ParticlePanel::disableParticlePropertyTab() { ShowView(EnableParticleTab(false)); }

void ParticlePanel::enableParticlePropertyTab() { ShowView(EnableParticleTab(true)); }

// With no emitter selected there is nothing to read, so the page keeps its last values; callers
// disable the tab separately.
void ParticlePanel::updateParticlePropertyTab() {
    if (!session_.em) return;
    ShowView(FillParticleTab(*session_.em));
}

// Shows only the handle part of the view, which is less work than refilling the tab. The repaint
// is outside the test, so the canvas is refreshed even when no emitter is selected.
void ParticlePanel::ShowEmitterHandle() {
    if (session_.em) ShowView(ShowParticleHandle(*session_.em));
    RepaintShape();
}

// Only queues a paint, so several calls in a row can end in a single redraw. Passing false skips
// erasing the background, which avoids flicker.
void ParticlePanel::RepaintShape() {
    if (pp_shapecanvas) pp_shapecanvas->Refresh(false);
}

// The band finds the selected emitter by itself, so the session's selection has to be updated
// before this call.
void ParticlePanel::ShowColourBand() { pp_colorbarpanel->ShowSelectedEmitter(); }

// ---------------------------------------------------------------------------
// Handlers: each reads its control

void ParticlePanel::onPreviousFrame(wxCommandEvent&) { Edit(C::PrevFrame, 0); }
// A button has no value to read, so 0 only fills the argument; the control alone tells the
// direction.
void ParticlePanel::onNextFrame(wxCommandEvent&) { Edit(C::NextFrame, 0); }
// The check box's bool becomes the int Edit takes, 1 when ticked and 0 when not. The other check
// box handlers work the same way.
void ParticlePanel::onAnimate(wxCommandEvent&) { Edit(C::Animate, pp_animate_chk->GetValue()); }
void ParticlePanel::onOnce(wxCommandEvent&) { Edit(C::Once, pp_once_chk->GetValue()); }
void ParticlePanel::onRandomStartFrame(wxCommandEvent&) {
    Edit(C::RandomStartFrame, pp_rndstartframe_chk->GetValue());
}
void ParticlePanel::onReverseAnimation(wxCommandEvent&) {
    Edit(C::ReverseAnimation, pp_reverseanim_chk->GetValue());
}
void ParticlePanel::onRandomColor(wxCommandEvent&) {
    Edit(C::RandomColor, pp_randomcolor_chk->GetValue());
}
// A disabled page's sliders change nothing.
void ParticlePanel::onColorRepeat(wxScrollEvent&) {
    // The label stands in for the state of the page. IsEnabled is also false when a parent is
    // disabled, so disabling the whole panel for a selected effect stops this too. With the page
    // enabled, a slider at 3 calls Edit with 3.
    if (pp_colorrepeat->IsEnabled()) Edit(C::ColorRepeat, pp_colorrepeat_sld->GetValue());
}
// Tests its own label, so the two repeat sliders can be enabled independently.
void ParticlePanel::onAlphaRepeat(wxScrollEvent&) {
    if (pp_alpharepeat->IsEnabled()) Edit(C::AlphaRepeat, pp_alpharepeat_sld->GetValue());
}
void ParticlePanel::onAutoCenter(wxCommandEvent&) {
    Edit(C::AutoCenter, pp_handlecenter_chk->GetValue());
}
// The value comes from the text as it stands, so a half-typed number is applied as well: typing 64
// can pass 6 first and then 64. Edit takes an int, so the handle moves in whole pixels.
void ParticlePanel::onHandlex(wxCommandEvent&) { Edit(C::HandleX, NumberInField(*pp_handlex)); }
void ParticlePanel::onHandley(wxCommandEvent&) { Edit(C::HandleY, NumberInField(*pp_handley)); }
// Reads the control instead of the event, so the value used is the one on show, within the
// spinner's 0 to 8.
void ParticlePanel::onLayerUpdated(wxSpinEvent&) { Edit(C::Layer, pp_layer->GetValue()); }
void ParticlePanel::onLayerUp(wxCommandEvent&) {}
void ParticlePanel::onLayerDown(wxCommandEvent&) {}
void ParticlePanel::onGroupParticles(wxCommandEvent&) {
    Edit(C::GroupParticles, pp_groupparticles_chk->GetValue());
}
// wxWidgets sends a radio event for the button that becomes selected, not for the one that is
// cleared, so the value is a constant 1 and the control tells which angle type was chosen.
void ParticlePanel::onAngleAlign(wxCommandEvent&) { Edit(C::AngleAlign, 1); }
void ParticlePanel::onAngleRandom(wxCommandEvent&) { Edit(C::AngleRandom, 1); }
void ParticlePanel::onAngleSpecify(wxCommandEvent&) { Edit(C::AngleSpecify, 1); }
// Goes through the same field reader as the handles, and the session receives a whole number of
// degrees.
void ParticlePanel::onDegrees(wxCommandEvent&) { Edit(C::Degrees, NumberInField(*pp_degrees)); }
void ParticlePanel::onAdditive(wxCommandEvent&) { Edit(C::Additive, pp_additive_chk->GetValue()); }
// The names differ here: the window id is CtrlId::Relative while the abstract control is
// Relativity. AngleRelative below is another setting, about the angle alone.
void ParticlePanel::onRelative(wxCommandEvent&) { Edit(C::Relativity, pp_relative_chk->GetValue()); }
void ParticlePanel::onSingle(wxCommandEvent&) { Edit(C::Single, pp_single_chk->GetValue()); }
void ParticlePanel::onOneShot(wxCommandEvent&) { Edit(C::OneShot, pp_oneshot_chk->GetValue()); }
void ParticlePanel::onLockAngle(wxCommandEvent&) { Edit(C::LockAngle, pp_lockangle_chk->GetValue()); }
void ParticlePanel::onAngleRelative(wxCommandEvent&) {
    Edit(C::AngleRelative, pp_anglerelative_chk->GetValue());
}
// Sits in the angle box, but its tip describes a choice between the effect's emission attributes
// and the emitter's own.
void ParticlePanel::onUseEffectEmission(wxCommandEvent&) {
    Edit(C::UseEffectEmission, pp_useeffectemission_chk->GetValue());
}
