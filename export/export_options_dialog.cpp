/*
 * Builds the export options form and keeps its controls in step with an ExportOptionsForm. The
 * base constructor creates the controls and binds their events to virtual handlers. ExportOptions
 * answers the save choice and the "Specify Columns" tick with one cycle: read the controls into
 * the form, let the form apply its rule, write values and enable states back. The getters answer
 * from the form and not from the controls, so ReadForm has to run after the last edit before they
 * are used.
 */
#include "export/export_options_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "engine/engine_state.h"
#include "export/anim_session.h"
#include "gui/form_fit.h"

namespace {

// The length goes along with the pointer because a string_view need not end in a zero byte. Index
// 0 is selected at once, since a fresh wxChoice has no selection and GetSelection would give -1.
// The parent window owns the returned control.
wxChoice* Choice(wxWindow* parent, std::span<const std::string_view> texts) {
    wxArrayString items;
    for (std::string_view t : texts) items.Add(wxString::FromUTF8(t.data(), t.size()));
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
    choice->SetSelection(0);
    return choice;
}

}  // namespace

ExportOptionsBase::ExportOptionsBase(wxWindow* parent, const wxString& title)
    : FormDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(kExportOptionsWidth, kExportOptionsHeight),
               wxDEFAULT_DIALOG_STYLE) {
    auto* main = new wxBoxSizer(wxVERTICAL);
    cmb_ColourOption = Choice(this, kColourOptionTexts);
    main->Add(cmb_ColourOption, 0, wxEXPAND | wxALL, 4);
    cmb_SaveOption = Choice(this, kSaveOptionTexts);
    main->Add(cmb_SaveOption, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    chk_transparency = new wxCheckBox(this, wxID_ANY, "Transparency");
    chk_transparency->SetValue(true);
    main->Add(chk_transparency, 0, wxALL, 4);
    chk_4xaa = new wxCheckBox(this, wxID_ANY, "x4 Anti Aliasing");
    main->Add(chk_4xaa, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    cmb_borderoptions = Choice(this, kBorderOptionTexts);
    main->Add(cmb_borderoptions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);

    auto* step = new wxBoxSizer(wxHORIZONTAL);
    spn_framestep = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxSize(60, -1), wxSP_ARROW_KEYS, 1,
                                   kMaxFrameStep, 1);
    SetMinSizeFitting(*spn_framestep, 60, -1);
    step->Add(spn_framestep, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_staticText2 = new wxStaticText(this, wxID_ANY, "Frame Step");
    step->Add(m_staticText2, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(step, 0, wxALL, 4);

    auto* sheet = new wxStaticBoxSizer(wxVERTICAL, this, "Sprite Sheet");
    wxWindow* box = sheet->GetStaticBox();
    // The sheet's controls are children of the static box itself, as wxWidgets advises for
    // controls inside a wxStaticBoxSizer.
    chk_specifycolumns = new wxCheckBox(box, wxID_ANY, "Specify Columns");
    sheet->Add(chk_specifycolumns, 0, wxALL, 4);
    spn_columns = new wxSpinCtrl(box, wxID_ANY, "4", wxDefaultPosition, wxSize(60, -1), wxSP_ARROW_KEYS, 1,
                                 kMaxSheetColumns, kDefaultSheetColumns);
    SetMinSizeFitting(*spn_columns, 60, -1);
    // Matches the tick box above, which starts unticked.
    spn_columns->Enable(false);
    sheet->Add(spn_columns, 0, wxALL, 4);
    main->Add(sheet, 0, wxEXPAND | wxALL, 4);

    m_sdbSizer1 = new wxStdDialogButtonSizer;
    m_sdbSizer1OK = new wxButton(this, wxID_OK);
    m_sdbSizer1->AddButton(m_sdbSizer1OK);
    m_sdbSizer1Cancel = new wxButton(this, wxID_CANCEL);
    m_sdbSizer1->AddButton(m_sdbSizer1Cancel);
    // Has to follow the AddButton calls: it arranges the buttons added so far in the platform's
    // order.
    m_sdbSizer1->Realize();
    main->Add(m_sdbSizer1, 0, wxEXPAND | wxALL, 4);

    // The toolkit's controls may need more room than the form's size.
    SetSizerGrowing(*this, main);

    // The handlers are looked up when an event arrives, not here, so the overrides of
    // ExportOptions run although the binding is made in the base constructor.
    cmb_SaveOption->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnSaveChoice(e); });
    chk_specifycolumns->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { OnSpecifyColumns(e); });
    spn_columns->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) { OnColumnsSpin(e); });
    spn_columns->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { OnColumnsTxt(e); });
}

void ExportOptionsBase::OnColumnsSpin(wxSpinEvent& event) { Unhandled("OnColumnsSpin", event); }

// Skip passes the event on to further handlers, so a handler that is not overridden does not
// swallow it.
void ExportOptionsBase::Unhandled(const char* handler, wxEvent& event) {
    EngineDebugLog(std::string("Please override ExportOptions.") + handler + "()");
    event.Skip();
}

// During construction the virtual OnInit resolves to this class's version, even when the object is
// of a class derived from this one.
ExportOptions::ExportOptions(wxWindow* parent, int record)
    : ExportOptionsBase(parent, record ? kExportOptionsTitle : kPreviewOptionsTitle), preview_(record == 0) {
    OnInit();
}

void ExportOptions::OnInit() {
    form.OnInit();
    spn_columns->Enable(false);
    spn_framestep->SetValue(1);
}

// The copy replaces the whole form, so ShowSaveChoice has to come after it, and ShowForm last,
// because it puts the finished form on screen.
void ExportOptions::Show(const ExportOptionsForm& options) {
    form = options;
    form.Bound();
    form.ShowSaveChoice();
    ShowForm();
}

// Disabled controls are read too, so a greyed value still reaches the form. The enable flags are
// not read back: they belong to the form alone. Bound comes last so that it sees the values just
// read.
void ExportOptions::ReadForm() {
    form.colour = cmb_ColourOption->GetSelection();
    form.save = cmb_SaveOption->GetSelection();
    form.border = cmb_borderoptions->GetSelection();
    form.transparency = chk_transparency->GetValue();
    form.aa = chk_4xaa->GetValue();
    form.framestep = spn_framestep->GetValue();
    form.specifycolumns = chk_specifycolumns->GetValue();
    form.columns = spn_columns->GetValue();
    form.Bound();
}

// These setters send no events, so the handlers can call this without being entered again.
void ExportOptions::ShowForm() {
    cmb_ColourOption->SetSelection(form.colour);
    cmb_SaveOption->SetSelection(form.save);
    cmb_borderoptions->SetSelection(form.border);
    chk_transparency->SetValue(form.transparency);
    chk_4xaa->SetValue(form.aa);
    spn_framestep->SetValue(form.framestep);
    chk_specifycolumns->SetValue(form.specifycolumns);
    spn_columns->SetValue(form.columns);
    chk_transparency->Enable(form.transparencyEnabled);
    // The preview overrides the form here: with specifyColumnsEnabled true and preview_ true the
    // box stays disabled. The column count below follows the form's flag alone.
    chk_specifycolumns->Enable(form.specifyColumnsEnabled && !preview_);
    spn_columns->Enable(form.columnsEnabled);
    cmb_SaveOption->Enable(!preview_);
}

// ReadForm has to come first because the frame step, colour and border controls have no handler
// here. With the frame step set to 3 while the form still holds 1, ShowForm would otherwise put
// the 1 back.
void ExportOptions::OnSaveChoice(wxCommandEvent&) {
    ReadForm();
    form.OnSaveChoice();
    ShowForm();
}

void ExportOptions::OnSpecifyColumns(wxCommandEvent&) {
    ReadForm();
    form.OnSpecifyColumns();
    ShowForm();
}
