/*
 * Builds the import dialog and keeps its check list matched to a vector of effects. Create() comes
 * first, as it makes the controls; filleffectslist() then adds the rows, and getchecked() reads
 * the marks back. The link between the two is each effect's index, which holds its row number.
 */
#include "app/import_effects_dialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "document/library_commands.h"

bool ImportEffectsLibraryBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                      const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style)) return false;
    // OnInit() is virtual and runs here, not in a constructor, so it reaches the derived class's
    // version and finds a window that can be the controls' parent.
    OnInit();
    return true;
}

void ImportEffectsLibraryBase::OnInit() {
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    lst_effects = new wxCheckListBox(this, wxID_ANY);
    left->Add(lst_effects, 1, wxALL | wxEXPAND, 4);
    main->Add(left, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    btn_SelectAll = new wxButton(this, wxID_ANY, "Select All");
    btn_UnselectAll = new wxButton(this, wxID_ANY, "Unselect All");
    buttons->Add(btn_SelectAll, 1, wxALL, 5);
    buttons->Add(btn_UnselectAll, 1, wxALL, 5);
    right->Add(buttons, 0, wxEXPAND);
    m_sdbSizer1 = new wxStdDialogButtonSizer();
    m_sdbSizer1OK = new wxButton(this, wxID_OK);
    m_sdbSizer1->AddButton(m_sdbSizer1OK);
    m_sdbSizer1Cancel = new wxButton(this, wxID_CANCEL);
    m_sdbSizer1->AddButton(m_sdbSizer1Cancel);
    // Arranges the buttons in the platform's usual order, so it has to follow the last
    // AddButton().
    m_sdbSizer1->Realize();
    right->Add(m_sdbSizer1, 0, wxALL | wxEXPAND, 4);
    main->Add(right, 0, wxEXPAND);
    SetSizer(main);
    Layout();

    // The bound methods forward to the virtual handlers, so a click in ImportEffectsDialog ends in
    // onselectall() or onUnselectall().
    btn_SelectAll->Bind(wxEVT_BUTTON, &ImportEffectsLibraryBase::_OnSelectAll, this);
    btn_UnselectAll->Bind(wxEVT_BUTTON, &ImportEffectsLibraryBase::_OnUnSelectAll, this);
}

void ImportEffectsLibraryBase::OnSelectAll(wxCommandEvent& event) {
    wxLogDebug("Please override ImportEffectsLibrary.OnSelectAll()");
    event.Skip();
}

void ImportEffectsLibraryBase::OnUnSelectAll(wxCommandEvent& event) {
    wxLogDebug("Please override ImportEffectsLibrary.OnUnSelectAll()");
    event.Skip();
}

void ImportEffectsDialog::OnInit() {
    ImportEffectsLibraryBase::OnInit();
    // The base has just made an empty check list, so the vector must start empty too.
    effects.clear();
}

void ImportEffectsDialog::filleffectslist(const tEffectslibrary& library) {
    for (const tEffectPtr& effect : ImportableEffects(library)) {
        effects.push_back(effect);
        // Append() returns the new row's number: in an empty list the third effect gets index 2.
        effect->index = lst_effects->Append(wxString::FromUTF8(effect->GetName()));
    }
}

void ImportEffectsDialog::onselectall(wxCommandEvent&) {
    for (const tEffectPtr& effect : effects) lst_effects->Check(unsigned(effect->index), true);
}

void ImportEffectsDialog::onUnselectall(wxCommandEvent&) {
    for (const tEffectPtr& effect : effects) lst_effects->Check(unsigned(effect->index), false);
}

std::vector<tEffectPtr> ImportEffectsDialog::getchecked() {
    std::vector<tEffectPtr> checked;
    for (const tEffectPtr& effect : effects) {
        if (!lst_effects->IsChecked(unsigned(effect->index))) continue;
        checked.push_back(effect);
        // Only checked effects have their shapes marked, so reading the list also has this side
        // effect.
        setusedshapes(*effect);
    }
    return checked;
}

// The leading colons are needed: without them the name would find this method, which would call
// itself without end.
void ImportEffectsDialog::setusedshapes(const tEffect& effect) { ::setusedshapes(effect); }
