#pragma once
// The export options dialog: the generated form (ExportOptionsBase: controls,
// layout and trampolines to virtual handlers that only log until overridden)
// and ExportOptions, whose handlers run the rules of ExportOptionsForm.

#include "export/export_options.h"
#include "gui/form_dialog.h"

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxButton;
class wxStdDialogButtonSizer;

inline constexpr int kExportOptionsWidth = 196, kExportOptionsHeight = 315;

class ExportOptionsBase : public FormDialog {
public:
    ExportOptionsBase(wxWindow* parent, const wxString& title);

    wxChoice* cmb_ColourOption = nullptr;
    wxChoice* cmb_SaveOption = nullptr;
    wxCheckBox* chk_transparency = nullptr;
    wxCheckBox* chk_4xaa = nullptr;
    wxChoice* cmb_borderoptions = nullptr;
    wxStaticText* m_staticText2 = nullptr;
    wxSpinCtrl* spn_framestep = nullptr;
    wxCheckBox* chk_specifycolumns = nullptr;
    wxSpinCtrl* spn_columns = nullptr;
    wxStdDialogButtonSizer* m_sdbSizer1 = nullptr;
    wxButton* m_sdbSizer1OK = nullptr;
    wxButton* m_sdbSizer1Cancel = nullptr;

    virtual void OnSaveChoice(wxCommandEvent& event) { Unhandled("OnSaveChoice", event); }
    virtual void OnSpecifyColumns(wxCommandEvent& event) { Unhandled("OnSpecifyColumns", event); }
    virtual void OnColumnsSpin(wxSpinEvent& event);
    virtual void OnColumnsTxt(wxCommandEvent& event) { Unhandled("OnColumnsTxt", event); }

protected:
    void Unhandled(const char* handler, wxEvent& event);
};

class ExportOptions : public ExportOptionsBase {
public:
    // record 0 is the rendered-animation preview: its title is "Preview
    // Seamless" and the save choice and "Specify Columns" are disabled.
    ExportOptions(wxWindow* parent, int record);

    ExportOptionsForm form;

    virtual void OnInit();
    void OnSaveChoice(wxCommandEvent& event) override;
    void OnSpecifyColumns(wxCommandEvent& event) override;

    // The options the dialog starts from, with the enable states of the save choice.
    void Show(const ExportOptionsForm& options);
    void ReadForm();
    void ShowForm();

    std::string getcolourOption() const { return form.getcolourOption(); }
    std::string getSaveOption() const { return form.getSaveOption(); }
    std::string getborder() const { return form.getborder(); }
    bool gettransparencyoption() const { return form.gettransparencyoption(); }
    int getframestep() const { return form.getframestep(); }
    int getcolumns() const { return form.getcolumns(); }

private:
    bool preview_ = false;
};
