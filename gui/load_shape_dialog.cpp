/*
 * Builds a small form of three text boxes in a row above OK and Cancel, and hands the typed text
 * back unparsed. The constructor fills the form, so it is ready for ShowModal() at once, and
 * Dimensions() has to be read while the dialog still exists.
 */
#include "gui/load_shape_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

LoadShapeDialogBase::LoadShapeDialogBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style)
    : FormDialog(parent, id, title, pos, size, style) {
    // A virtual call in a constructor reaches this class's version, so an override in a subclass
    // does not run here.
    OnInit();
}

void LoadShapeDialogBase::OnInit() {
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxBoxSizer(wxHORIZONTAL);
    auto field = [&](const char* label, const char* value) {
        // Narrow margins: the three rows fit the dialog's 318 pixels.
        fields->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        auto* text = new wxTextCtrl(this, wxID_ANY, value, wxDefaultPosition, wxSize(50, -1));
        fields->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 4);
        return text;
    };
    txt_width = field("Width", "128");
    txt_height = field("Height", "128");
    txt_frames = field("Frames", "1");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    main->Add(fields, 0, wxALIGN_CENTER_HORIZONTAL);
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(main);
    Layout();
}

AnimationDimensions LoadShapeDialogBase::Dimensions() const {
    // Nothing is checked: an empty box gives an empty string, and "abc" comes back as "abc".
    return {txt_width->GetValue().utf8_string(), txt_height->GetValue().utf8_string(),
            txt_frames->GetValue().utf8_string()};
}
