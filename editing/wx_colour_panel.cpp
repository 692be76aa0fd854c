/*
 * Hosts the colour band editor in a wxWidgets panel, along with the dialog that adjusts hue.
 * Native events are translated and handed to ColourEditor, which holds the editing logic; the
 * methods for repainting, mouse capture, the menu and the prompts do the toolkit's part. The hue
 * dialog runs modally and sends each slider movement straight back to the panel, so the band can
 * react before the dialog is closed.
 */
#include "editing/wx_colour_panel.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "engine/engine_state.h"
#include "gui/wx_graph_painter.h"
#include "gui/wx_prompts.h"

// ---------------------------------------------------------------------------
// The panel

tColourPanel::tColourPanel(wxWindow* parent, EditorSession& s, const int& updatemode, wxWindowID id)
    : wxPanel(parent, id), ColourEditor(s, updatemode) {
    OnInit();
}

tColourPanel::~tColourPanel() {
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture, which a
    // drag in progress would leave in place.
    if (HasCapture()) ReleaseMouse();
    delete popmenu;
}

void tColourPanel::OnInit() {
    // The panel paints every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    popmenu = new wxMenu;
    popmenu_delete = popmenu->Append(ColourMenuId::Delete, "Delete");
    popmenu_edit = popmenu->Append(ColourMenuId::Edit, "Edit");
    popmenu_add = popmenu->Append(ColourMenuId::Add, "Add");
    popmenu_clear = popmenu->Append(ColourMenuId::ClearAll, "Clear All");
    popmenu_hue = popmenu->Append(ColourMenuId::AdjustHue, "Adjust Hue");
    const wxSize size = GetClientSize();
    cw = size.x;
    ch = size.y;
    // The band is created from the client size read just above; OnSize and OnPaint later pass on
    // the current size.
    colorgadget = CreateColorband(4, 4, cw - 4, ch - 4);

    Bind(wxEVT_SIZE, &tColourPanel::OnSize, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
          wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOUSEWHEEL, wxEVT_ENTER_WINDOW,
          wxEVT_LEAVE_WINDOW})
        Bind(type, &tColourPanel::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &tColourPanel::onCaptureLost, this);
    Bind(wxEVT_PAINT, &tColourPanel::OnPaint, this);
    Bind(wxEVT_MENU, &tColourPanel::onDelete, this, ColourMenuId::Delete);
    Bind(wxEVT_MENU, &tColourPanel::onEdit, this, ColourMenuId::Edit);
    Bind(wxEVT_MENU, &tColourPanel::onAdd, this, ColourMenuId::Add);
    Bind(wxEVT_MENU, &tColourPanel::onClear, this, ColourMenuId::ClearAll);
    Bind(wxEVT_MENU, &tColourPanel::onAdjustHue, this, ColourMenuId::AdjustHue);
}

void tColourPanel::SyncMenu() {
    // Copies the editor's menu flags into the native items. PopupColourMenu calls this just before
    // showing the menu, so the items match the flags of that moment.
    popmenu_delete->Enable(menu.deleteitem);
    popmenu_edit->Enable(menu.edititem);
    popmenu_add->Enable(menu.additem);
    popmenu_clear->Enable(true);
    popmenu_hue->Enable(true);
}

// Reduces the many toolkit events to the few kinds the editor knows. Unmapped ones, such as the
// wheel or the right button's release, still arrive as Other with their position.
ColourMouseEvent tColourPanel::Translate(const wxMouseEvent& e) {
    ColourMouseEvent c;
    c.x = e.GetX();
    c.y = e.GetY();
    const wxEventType type = e.GetEventType();
    if (type == wxEVT_MOTION) {
        c.kind = ColourMouseEvent::Motion;
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        // The second press of a double click is a press too.
        c.kind = ColourMouseEvent::LeftDown;
    } else if (type == wxEVT_LEFT_UP) {
        c.kind = ColourMouseEvent::LeftUp;
    } else if (type == wxEVT_RIGHT_DOWN) {
        c.kind = ColourMouseEvent::RightDown;
    } else if (type == wxEVT_LEAVE_WINDOW) {
        c.kind = ColourMouseEvent::Leave;
    } else {
        c.kind = ColourMouseEvent::Other;
    }
    return c;
}

void tColourPanel::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    ColourEditor::OnSize(size.x, size.y);
    Refresh(false);
    event.Skip();
}

void tColourPanel::OnPaint(wxPaintEvent&) {
    // With the paint background style nothing is erased beforehand, so the picture is composed off
    // screen and copied over at once, without flicker.
    wxBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The size is passed on again so that the band matches the area about to be painted, even if
    // no size event came first.
    ColourEditor::OnSize(size.x, size.y);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    WxGraphPainter painter(dc);
    Paint(painter, GraphColour{face.Red(), face.Green(), face.Blue(), 255});
}

void tColourPanel::onMouse(wxMouseEvent& event) {
    if (IsEnabled()) ColourEditor::onMouse(Translate(event));
    // Skipped even when handled, so the toolkit's own processing, such as taking the focus on a
    // click, still takes place.
    event.Skip();
}

// wxWidgets requires a window that captures the mouse to handle this event. It carries no
// position, so the last known ex and ey stand in for the release point; with no left press in
// progress nothing happens.
void tColourPanel::onCaptureLost(wxMouseCaptureLostEvent&) {
    // The drag ends where it is, as a release would end it.
    if (Left_mouse_state) ColourEditor::onMouse({ColourMouseEvent::LeftUp, ex, ey});
}

void tColourPanel::onDelete(wxCommandEvent&) { ColourEditor::onDelete(); }
void tColourPanel::onEdit(wxCommandEvent&) { ColourEditor::onEdit(); }
void tColourPanel::onAdd(wxCommandEvent&) { ColourEditor::onAdd(); }
void tColourPanel::onClear(wxCommandEvent&) { ColourEditor::onClear(); }
void tColourPanel::onAdjustHue(wxCommandEvent&) { ColourEditor::onAdjustHue(); }

void tColourPanel::RepaintColourBand() { Refresh(false); }

void tColourPanel::CaptureColourMouse() {
    // Captures stack in wxWidgets, so a second one would need a second release. The matching check
    // in ReleaseColourMouse is there because releasing without holding the capture is an error.
    if (!HasCapture()) CaptureMouse();
}

void tColourPanel::ReleaseColourMouse() {
    if (HasCapture()) ReleaseMouse();
}

void tColourPanel::PopupColourMenu(int x, int y) {
    SyncMenu();
    PopupMenu(popmenu, x, y);
}

// The three channels are both the starting colour and the result. On cancel they stay untouched
// and false is returned.
bool tColourPanel::AskColour(int& red, int& green, int& blue, bool preset) {
    const std::optional<PromptColour> c =
        GetPrompts().AskColour({red, green, blue}, preset, Over(wxGetTopLevelParent(this)));
    if (!c) return false;
    red = c->red;
    green = c->green;
    blue = c->blue;
    return true;
}

bool tColourPanel::RunHueDialog() {
    // The dialog lives on the stack, which works because ShowModal returns only after it is
    // closed. The result tells the caller just whether OK was chosen.
    tHueDialog dialog(this);
    return GetPrompts().ShowModal(dialog) == PromptAnswer::Ok;
}

// ---------------------------------------------------------------------------
// The hue dialog

HueDialogBase* HueDialogBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y,
                                     int width, int height, long style) {
    wxDialog::Create(parent, id, title, wxPoint(x, y), wxSize(width, height), style);
    return this;
}

// Needs the dialog window to exist already, since the slider and buttons are created as its
// children; that is why the tHueDialog constructor calls Create first.
void HueDialogBase::OnInit() {
    szr_main = new wxBoxSizer(wxVERTICAL);
    szr_slider = new wxBoxSizer(wxVERTICAL);
    hueslider = new wxSlider(this, wxID_ANY, 0, 0, 360, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    szr_slider->Add(hueslider, 1, wxEXPAND | wxALL, 4);
    szr_main->Add(szr_slider, 1, wxEXPAND | wxALL, 4);
    szr_confirm = new wxStdDialogButtonSizer;
    szr_confirmCancel = new wxButton(this, wxID_CANCEL);
    szr_confirmOK = new wxButton(this, wxID_OK);
    szr_confirm->AddButton(szr_confirmCancel);
    szr_confirm->AddButton(szr_confirmOK);
    // Realize arranges the buttons in the platform's usual order, so the order of adding them does
    // not matter. It has to come after both were added.
    szr_confirm->Realize();
    szr_main->Add(szr_confirm, 1, wxEXPAND | wxALL, 4);
    SetSizer(szr_main);
    Layout();
    // One drag can raise several of these events, so the handler must cope with the same value
    // arriving more than once.
    for (const wxEventTypeTag<wxScrollEvent>& type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
          wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        hueslider->Bind(type, &HueDialogBase::_onScroll, this);
}

void HueDialogBase::onScroll(wxScrollEvent& event) {
    // The fallback only logs and passes the event on; tHueDialog replaces it with the version that
    // reaches the panel.
    EngineDebugLog("Please override HueDialog.onScroll()");
    event.Skip();
}

tHueDialog::tHueDialog(tColourPanel* parent) : panel_(parent) {
    Create(parent, wxID_ANY, "Adjust Hue", -1, -1, 404, 96, wxDEFAULT_DIALOG_STYLE);
    OnInit();
}

void tHueDialog::OnInit() { HueDialogBase::OnInit(); }

// Passes the slider's absolute position, from 0 to 360, not the change since the last event.
void tHueDialog::onScroll(wxScrollEvent&) { panel_->onScroll(hueslider->GetValue()); }
