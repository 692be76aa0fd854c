#pragma once
// The "Particle" tab: the selected emitter's shape, colour, general and
// angle settings. The page shows its view (document/particle_props.h) and
// its handlers read their control and call the tab's commands.
#include <wx/panel.h>

#include <span>

#include "app/event_table.h"
#include "document/particle_props.h"

class EditorSession;
class ShapePreview;
class tAppSettings;
class tColourPanel;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxScrollEvent;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class ParticlePanel : public wxPanel {
public:
    // A page of the notebook; the session and the settings outlive it. The
    // number fields take `numbers` as their validator.
    ParticlePanel(wxWindow* notebook, EditorSession& session, tAppSettings& settings, const wxValidator& numbers);

    // The window of a control.
    wxWindow* ControlWindow(ParticleControl control);
    // The controls take what the view sets, raising no change events.
    void ShowView(const ParticleTabView& view);

    // What a selection shows on the page.
    void disableParticlePropertyTab();
    void enableParticlePropertyTab();
    void updateParticlePropertyTab();  // from the selected emitter
    void ShowEmitterHandle();          // its handle fields and "Auto Center"
    void RepaintShape();               // the shape preview
    void ShowColourBand();             // the selected emitter's colours, or none

    static std::span<const HandlerRow<ParticlePanel>> EventTable();
    void onPreviousFrame(wxCommandEvent& event);
    void onNextFrame(wxCommandEvent& event);
    void onAnimate(wxCommandEvent& event);
    void onOnce(wxCommandEvent& event);
    void onRandomStartFrame(wxCommandEvent& event);
    void onReverseAnimation(wxCommandEvent& event);
    void onRandomColor(wxCommandEvent& event);
    void onColorRepeat(wxScrollEvent& event);
    void onAlphaRepeat(wxScrollEvent& event);
    void onAutoCenter(wxCommandEvent& event);
    void onHandlex(wxCommandEvent& event);
    void onHandley(wxCommandEvent& event);
    void onLayerUpdated(wxSpinEvent& event);
    // No event reaches these two: the spin control's own buttons move the layer.
    void onLayerUp(wxCommandEvent& event);
    void onLayerDown(wxCommandEvent& event);
    void onGroupParticles(wxCommandEvent& event);
    void onAngleAlign(wxCommandEvent& event);
    void onAngleRandom(wxCommandEvent& event);
    void onAngleSpecify(wxCommandEvent& event);
    void onDegrees(wxCommandEvent& event);
    void onAdditive(wxCommandEvent& event);
    void onRelative(wxCommandEvent& event);
    void onSingle(wxCommandEvent& event);
    void onOneShot(wxCommandEvent& event);
    void onLockAngle(wxCommandEvent& event);
    void onAngleRelative(wxCommandEvent& event);
    void onUseEffectEmission(wxCommandEvent& event);

    // The page's sizer and its "Shape" box with the shape preview.
    wxBoxSizer* szr_pp_main = nullptr;
    wxStaticBoxSizer* szr_pp_shape = nullptr;
    ShapePreview* pp_shapecanvas = nullptr;
    wxStaticText* pp_shapewidth = nullptr;
    wxStaticText* pp_shapeheight = nullptr;
    wxButton* pp_prevframe_btn = nullptr;  // id 6024
    wxButton* pp_nextframe_btn = nullptr;  // id 6025
    wxStaticText* pp_currentframe = nullptr;
    wxCheckBox* pp_animate_chk = nullptr;        // id 6026
    wxCheckBox* pp_once_chk = nullptr;           // id 6084
    wxCheckBox* pp_rndstartframe_chk = nullptr;  // id 6027
    wxCheckBox* pp_reverseanim_chk = nullptr;    // id 6028
    wxStaticText* pp_layer_lbl = nullptr;
    wxSpinCtrl* pp_layer = nullptr;                // id 6006
    wxCheckBox* pp_groupparticles_chk = nullptr;  // id 6109
    // The right side: the "Color Overtime" box with the colour band.
    tColourPanel* pp_colorbarpanel = nullptr;  // the emitter's colour over the particle's life
    wxCheckBox* pp_randomcolor_chk = nullptr;  // id 6029
    wxStaticText* pp_colorrepeat = nullptr;
    wxSlider* pp_colorrepeat_sld = nullptr;  // id 6061
    wxStaticText* pp_alpharepeat = nullptr;
    wxSlider* pp_alpharepeat_sld = nullptr;  // id 6062
    wxStaticBoxSizer* szr_pp_generalsettings = nullptr;
    wxCheckBox* pp_handlecenter_chk = nullptr;  // id 6077
    wxStaticText* pp_handlex_lbl = nullptr;
    wxTextCtrl* pp_handlex = nullptr;  // id 6004
    wxStaticText* pp_handley_lbl = nullptr;
    wxTextCtrl* pp_handley = nullptr;       // id 6005
    wxCheckBox* pp_additive_chk = nullptr;  // id 6030
    wxCheckBox* pp_relative_chk = nullptr;  // id 6031
    wxCheckBox* pp_single_chk = nullptr;    // id 6032
    wxCheckBox* pp_oneshot_chk = nullptr;   // id 6073
    wxStaticBoxSizer* szr_pp_anglesettings = nullptr;
    wxRadioButton* pp_anglealign_rb = nullptr;        // id 6007
    wxRadioButton* pp_anglerandom_rb = nullptr;       // id 6008
    wxRadioButton* pp_anglespecify_rb = nullptr;      // id 6009
    wxTextCtrl* pp_degrees = nullptr;                 // id 6010
    wxCheckBox* pp_lockangle_chk = nullptr;           // id 6011
    wxCheckBox* pp_anglerelative_chk = nullptr;       // id 6083
    wxCheckBox* pp_useeffectemission_chk = nullptr;  // id 6012

private:
    // Runs a handler's command and shows what follows it on the page.
    void Edit(ParticleControl control, int value);

    EditorSession& session_;
};
