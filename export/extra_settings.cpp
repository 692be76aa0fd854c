/*
 * Shows two tick boxes that act on the animation dialog's session at once, with no separate apply
 * step. The boxes are loaded from the session's settings at construction, and OK and the close box
 * both end in Finish. The session is held by reference and has to outlive the dialog.
 */
#include "export/extra_settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <string>

#include "engine/engine_state.h"
#include "export/anim_session.h"
#include "gui/form_fit.h"

SettingsFrameBase::SettingsFrameBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style)
    : FormDialog(parent, id, title, pos, size, style) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Extra Settings");
    chk_autoscale = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Automatically Re-scale Effect");
    box->Add(chk_autoscale, 0, wxALL, 5);
    chk_autofitcentered = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Keep Effect Centered on Autofit");
    box->Add(chk_autofitcentered, 0, wxALL, 5);
    main->Add(box, 1, wxEXPAND | wxALL, 5);

    szr_ok = new wxStdDialogButtonSizer;
    szr_okOK = new wxButton(this, wxID_OK);
    szr_ok->AddButton(szr_okOK);
    szr_ok->Realize();
    main->Add(szr_ok, 0, wxEXPAND | wxALL, 5);
    // The toolkit's controls may need more room than the form's size.
    SetSizerGrowing(*this, main);

    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) { OnClose(e); });
    chk_autoscale->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { OnAutoScale(e); });
    chk_autofitcentered->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { OnCenterAutofit(e); });
    // The override does not skip the event, so wxDialog's own handling of wxID_OK does not run as
    // well and Finish alone ends the dialog.
    szr_okOK->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnOK(e); });
}

void SettingsFrameBase::Unhandled(const char* handler, wxEvent& event) {
    EngineDebugLog(std::string("Please override SettingsFrame.") + handler + "()");
    event.Skip();
}

ExtraSettings::ExtraSettings(wxWindow* parent, AnimDialogState& session)
    : SettingsFrameBase(parent), session_(session) {
    OnInit();
}

// SetValue sends no check box event, so loading the boxes does not change the settings.
void ExtraSettings::OnInit() {
    chk_autoscale->SetValue(session_.settings.AutoScale());
    chk_autofitcentered->SetValue(session_.settings.AutofitCentered());
}

// The event's tick state is not passed on. Box and setting therefore agree only because OnInit
// started them equal.
void ExtraSettings::OnAutoScale(wxCommandEvent&) { session_.OnAutoScale(); }

void ExtraSettings::OnCenterAutofit(wxCommandEvent&) { session_.OnCenterAutofit(); }

void ExtraSettings::OnOK(wxCommandEvent&) { Finish(); }

void ExtraSettings::OnClose(wxCloseEvent&) { Finish(); }

void ExtraSettings::Finish() {
    // There is nothing to cancel: the settings changed with each click.
    if (IsModal()) EndModal(1);
    else Hide();
}
