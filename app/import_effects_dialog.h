#pragma once
// The dialog of the Import command: a check list of another library's
// effects with "Select All" and "Unselect All". On OK the command takes the
// checked effects, and the shapes they draw with are marked for it.

#include <vector>

#include "document/model.h"
#include "gui/form_dialog.h"

class wxButton;
class wxCheckListBox;
class wxStdDialogButtonSizer;

// Builds the controls and routes the buttons to virtual handlers, which
// only log that they want overriding.
class ImportEffectsLibraryBase : public FormDialog {
public:
    ImportEffectsLibraryBase() = default;
    // Creates the dialog and builds its controls (OnInit).
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    wxCheckListBox* lst_effects = nullptr;
    wxButton* btn_SelectAll = nullptr;
    wxButton* btn_UnselectAll = nullptr;
    wxStdDialogButtonSizer* m_sdbSizer1 = nullptr;
    wxButton* m_sdbSizer1OK = nullptr;
    wxButton* m_sdbSizer1Cancel = nullptr;

    virtual void OnInit();
    virtual void OnSelectAll(wxCommandEvent& event);
    virtual void OnUnSelectAll(wxCommandEvent& event);

private:
    void _OnSelectAll(wxCommandEvent& event) { OnSelectAll(event); }
    void _OnUnSelectAll(wxCommandEvent& event) { OnUnSelectAll(event); }
};

class ImportEffectsDialog : public ImportEffectsLibraryBase {
public:
    // The other library's effects in the order of the rows; each effect's
    // `index` is its row.
    std::vector<tEffectPtr> effects;

    void OnInit() override;
    // One unchecked row per effect: the top-level effects, then each
    // folder's effects.
    virtual void filleffectslist(const tEffectslibrary& library);
    // Every row checked (unchecked).
    virtual void onselectall(wxCommandEvent& event);
    virtual void onUnselectall(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event) override { onselectall(event); }
    void OnUnSelectAll(wxCommandEvent& event) override { onUnselectall(event); }
    // The effects of checked rows in row order; the shapes each draws with
    // are marked (setusedshapes).
    virtual std::vector<tEffectPtr> getchecked();
    virtual void setusedshapes(const tEffect& effect);
};
