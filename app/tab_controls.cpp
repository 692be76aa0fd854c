/*
 * Copies the set parts of a view into a wx control, finding the control's kind by dynamic_cast.
 * Parts that are unset, or that the control's kind has no use for, change nothing.
 */
#include "app/tab_controls.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "document/property_edit.h"

bool ShowControlView(wxWindow& control, const ControlView& view) {
    bool relabelled = false;
    if (view.enabled) control.Enable(*view.enabled);
    if (view.checked) {
        if (auto* box = dynamic_cast<wxCheckBox*>(&control)) box->SetValue(*view.checked);
        // A radio button is cleared by ticking another of its group.
        if (auto* radio = dynamic_cast<wxRadioButton*>(&control); radio && *view.checked) radio->SetValue(true);
    }
    if (view.text) {
        const wxString text = wxString::FromUTF8(*view.text);
        if (auto* field = dynamic_cast<wxTextCtrl*>(&control)) {
            // Equal text is left alone so that the cursor stays put while the user types.
            // ChangeValue, unlike SetValue, sends no text event.
            if (field->GetValue() != text) field->ChangeValue(text);
        } else if (auto* label = dynamic_cast<wxControl*>(&control); label && label->GetLabelText() != text) {
            label->SetLabelText(text);  // a shape's name may hold a "&"
            relabelled = true;
        }
    }
    if (view.value) {
        if (auto* slider = dynamic_cast<wxSlider*>(&control)) slider->SetValue(*view.value);
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(&control)) spin->SetValue(*view.value);
        // An index outside the choices keeps the old selection: with three choices, 0 to 2 are
        // taken and -1 or 3 ignored.
        if (auto* choices = dynamic_cast<wxRadioBox*>(&control);
            choices && *view.value >= 0 && *view.value < int(choices->GetCount()))
            choices->SetSelection(*view.value);
    }
    return relabelled;
}

int NumberInField(const wxTextCtrl& field) { return NumberFieldValue(field.GetValue().utf8_string()); }
