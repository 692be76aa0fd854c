#pragma once
// The extra settings of the animation dialog: whether halving or doubling the
// frame size rescales the zoom, and whether Auto Fit keeps the effect
// centred. The generated form (SettingsFrameBase) only logs until its
// handlers are overridden; ExtraSettings flips a setting on each click.
#include "gui/form_dialog.h"

class AnimDialogState;
class wxButton;
class wxCheckBox;
class wxStdDialogButtonSizer;

inline constexpr int kExtraSettingsWidth = 240, kExtraSettingsHeight = 175;
inline constexpr const char* kExtraSettingsTitle = "Extra Settings";

class SettingsFrameBase : public FormDialog {
public:
    SettingsFrameBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = kExtraSettingsTitle,
                      const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(kExtraSettingsWidth, kExtraSettingsHeight),
                      long style = wxDEFAULT_DIALOG_STYLE);

    wxCheckBox* chk_autoscale = nullptr;
    wxCheckBox* chk_autofitcentered = nullptr;
    wxStdDialogButtonSizer* szr_ok = nullptr;
    wxButton* szr_okOK = nullptr;

    virtual void OnClose(wxCloseEvent& event) { Unhandled("OnClose", event); }
    virtual void OnAutoScale(wxCommandEvent& event) { Unhandled("OnAutoScale", event); }
    virtual void OnCenterAutofit(wxCommandEvent& event) { Unhandled("OnCenterAutofit", event); }
    virtual void OnOK(wxCommandEvent& event) { Unhandled("OnOK", event); }

protected:
    void Unhandled(const char* handler, wxEvent& event);
};

class ExtraSettings : public SettingsFrameBase {
public:
    // The settings are the animation dialog's; each click changes them at once.
    ExtraSettings(wxWindow* parent, AnimDialogState& session);

    virtual void OnInit();
    void OnClose(wxCloseEvent& event) override;
    void OnAutoScale(wxCommandEvent& event) override;
    void OnCenterAutofit(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

private:
    void Finish();
    AnimDialogState& session_;
};
