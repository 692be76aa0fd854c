#pragma once
// The frame-size question of Import Animation: the width, height and frame
// count of an animation sheet, asked through the prompts
// (Prompts::AskAnimationDimensions).
#include "document/ports.h"
#include "gui/form_dialog.h"

class wxTextCtrl;

class LoadShapeDialogBase : public FormDialog {
public:
    LoadShapeDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    virtual void OnInit();

    wxTextCtrl* txt_width = nullptr;
    wxTextCtrl* txt_height = nullptr;
    wxTextCtrl* txt_frames = nullptr;

    AnimationDimensions Dimensions() const;
};
