#pragma once
// The editor's own dialogs as modal forms of the prompts (document/ports.h):
// a dialog derives from FormDialog and is shown with GetPrompts().ShowModal.
#include <wx/dialog.h>

#include "document/ports.h"

class FormDialog : public wxDialog, public ModalForm {
public:
    using wxDialog::wxDialog;

    std::string FormTitle() const override { return GetTitle().utf8_string(); }
    PromptAnswer RunModal() override { return ShowModal() == wxID_OK ? PromptAnswer::Ok : PromptAnswer::Cancel; }
};
