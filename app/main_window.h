#pragma once
// The editor's frame and the hub every panel and command reaches: the open
// library, the selection, the settings, the preview canvas and every control.
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <memory>

#include "app/settings.h"

class EffectPreview;
class veEffect;

inline constexpr int kAutoSaveTimerId = 6129;

class MainWindow : public wxFrame {
public:
    // Building the frame runs OnInit as its last step.
    MainWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~MainWindow() override;

    EffectPreview* PreviewPane = nullptr;
    wxBoxSizer* szr_Main = nullptr;
    wxBoxSizer* szr_left = nullptr;
    wxBoxSizer* szr_right = nullptr;

    std::shared_ptr<veEffect> ef;  // the selected effect (or the effect of the selected emitter)
    tAppSettings settings;

    wxTimer* autosavetimer = nullptr;  // id 6129
    int autosave = 0;
    int autosaveevery = 5;             // minutes
    wxTimer* autoplaytimer = nullptr;  // id 6130, started by the settings and the preview
    int dirty = 0;

    // Runs once, as the last step of building the frame.
    virtual void OnInit();
};
