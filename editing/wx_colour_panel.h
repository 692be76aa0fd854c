#pragma once
// The colour band on screen: the "Particle" tab's panel that paints the band,
// reads mouse events and the pop-up's commands and hands them to the colour
// editor (colour_editor.h), and the hue dialog.
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>

#include <functional>

#include "editing/colour_editor.h"
#include "gui/form_dialog.h"

// Ids of the pop-up's items.
namespace ColourMenuId {
enum : int {
    Delete = 5038,
    Edit = 5030,
    Add = 5118,
    ClearAll = 5034,
    AdjustHue = 6102,
};
}  // namespace ColourMenuId

class tColourPanel : public wxPanel, public ColourEditor {
public:
    // updatemode is the settings' update mode; the session and it outlive the panel.
    tColourPanel(wxWindow* parent, EditorSession& session, const int& updatemode, wxWindowID id = wxID_ANY);
    ~tColourPanel() override;

    wxMenu* popmenu = nullptr;
    wxMenuItem* popmenu_delete = nullptr;
    wxMenuItem* popmenu_edit = nullptr;
    wxMenuItem* popmenu_add = nullptr;
    wxMenuItem* popmenu_clear = nullptr;
    wxMenuItem* popmenu_hue = nullptr;

    // The pop-up's items as the editor's menu state says.
    void SyncMenu();

    void OnInit();
    void OnPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void onDelete(wxCommandEvent& event);
    void onEdit(wxCommandEvent& event);
    void onAdd(wxCommandEvent& event);
    void onClear(wxCommandEvent& event);
    void onAdjustHue(wxCommandEvent& event);

    // The panel's reading of a mouse event.
    static ColourMouseEvent Translate(const wxMouseEvent& event);

protected:
    void RepaintColourBand() override;
    void CaptureColourMouse() override;
    void ReleaseColourMouse() override;
    void PopupColourMenu(int x, int y) override;
    bool AskColour(int& red, int& green, int& blue, bool preset) override;
    bool RunHueDialog() override;

private:
    void OnSize(wxSizeEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
};

// The hue dialog's form: a slider of 0 to 360 degrees over a Cancel / OK row.
class HueDialogBase : public FormDialog {
public:
    HueDialogBase() = default;

    wxBoxSizer* szr_main = nullptr;
    wxBoxSizer* szr_slider = nullptr;
    wxSlider* hueslider = nullptr;
    wxStdDialogButtonSizer* szr_confirm = nullptr;
    wxButton* szr_confirmCancel = nullptr;
    wxButton* szr_confirmOK = nullptr;

    HueDialogBase* Create(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                          int height, long style);
    virtual void OnInit();
    void _onScroll(wxScrollEvent& event) { onScroll(event); }
    virtual void onScroll(wxScrollEvent& event);
};

class tHueDialog : public HueDialogBase {
public:
    // "Adjust Hue", 404 by 96, over the panel whose band it shifts.
    explicit tHueDialog(tColourPanel* parent);

    void OnInit() override;
    void onScroll(wxScrollEvent& event) override;

private:
    tColourPanel* panel_;
};
