/*
 * Joins the graph editor to wxWidgets: wx events are reduced to plain calls on the GraphEditor
 * base, and the base's requests for a repaint, the mouse, the pop-up or the value dialog come back
 * through overridden virtuals. Mouse events pass through Translate, while menu commands go
 * straight to the base method of the same name. The base keeps the menu's state in its menu
 * member, and SyncMenu copies that onto the wx items before the pop-up opens. The value dialog is
 * built in two steps, Create and then OnInit, and AskGraphValues carries texts into it and back.
 */
#include "editing/wx_graph_panel.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>

#include <array>
#include <iterator>

namespace {

wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }

// Rows are matched by position with the zoomitems arrays in OnInit and SyncMenu and with
// menu.zoomchecked, so a reordered row would tick the wrong item. In a label, the text after the
// tab is the accelerator.
struct ZoomRow {
    int id;
    const char* label;
    const char* help;
};
// Accelerator texts follow the labels; there is no 75 % item and no CTRL+F3.
constexpr ZoomRow kZoomRows[] = {
    {GraphMenuId::Zoom25, "25%\tCTRL+F1", "Set the zoom of the graph to 25%"},
    {GraphMenuId::Zoom50, "50%\tCTRL+F2", "Set the zoom of the graph to 50%"},
    {GraphMenuId::Zoom100, "100%\tCTRL+F4", "Set the zoom of the graph to 100%"},
    {GraphMenuId::Zoom150, "150%\tCTRL+F5", "Set the zoom of the graph to 150%"},
    {GraphMenuId::Zoom200, "200%\tCTRL+F6", "Set the zoom of the graph to 200%"},
};
// This compares only the number of rows; their order has to be kept by hand.
static_assert(std::size(kZoomRows) == kGraphZooms.size());

}  // namespace

tGraph::tGraph(wxWindow* parent, EditorSession& s, const int& updatemode, wxWindowID id)
    : wxPanel(parent, id), GraphEditor(s, updatemode) {
    OnInit();
}

// wx must not lose a window that still holds the mouse capture, so it is given back first. The
// pop-up belongs to no menu bar, so the panel deletes it, and its items and the zoom submenu go
// with it.
tGraph::~tGraph() {
    if (HasCapture()) ReleaseMouse();
    delete popmenu;
}

void tGraph::OnInit() {
    // The panel paints every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base's width and height are filled in before its own OnInit runs; later sizes reach it
    // through OnSize.
    const wxSize size = GetClientSize();
    cw = size.x;
    ch = size.y;
    GraphEditor::OnInit();
    // The panel starts disabled, and onMouse passes nothing to the editor until
    // EnableGraphWindow(true) is called.
    Enable(false);

    popmenu = new wxMenu;
    popmenu_input = popmenu->Append(GraphMenuId::Input, "Input Values");
    popmenu_curve = popmenu->AppendCheckItem(GraphMenuId::Curve, "Curve");
    popmenu->AppendSeparator();
    popmenu_delete = popmenu->Append(GraphMenuId::Delete, "Delete");
    popmenu_reset = popmenu->Append(GraphMenuId::Reset, "Reset Graph");
    popmenu_zoom = new wxMenu;
    wxMenuItem** zoomitems[] = {&popmenu_25zoom, &popmenu_50zoom, &popmenu_100zoom, &popmenu_150zoom,
                                &popmenu_200zoom};
    // Each created item is stored through the pointer at the same index: i = 2 makes the "100%"
    // item and puts it in popmenu_100zoom.
    for (size_t i = 0; i < std::size(kZoomRows); ++i)
        *zoomitems[i] = popmenu_zoom->AppendCheckItem(kZoomRows[i].id, kZoomRows[i].label, kZoomRows[i].help);
    popmenu->AppendSubMenu(popmenu_zoom, "Zoom");
    popmenu_copygraph = popmenu->Append(GraphMenuId::CopyGraph, "Copy Graph Data");
    popmenu_pastegraph = popmenu->Append(GraphMenuId::PasteGraph, "Paste Graph Data");
    // SyncMenu dereferences the items without a check, so it can run only once they have been
    // created.
    SyncMenu();

    Bind(wxEVT_SIZE, &tGraph::OnSize, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
          wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK, wxEVT_MOUSEWHEEL,
          wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW})
        Bind(type, &tGraph::onMouse, this);
    // wx expects a window that captures the mouse to handle this event as well.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &tGraph::onCaptureLost, this);
    Bind(wxEVT_PAINT, &tGraph::OnPaint, this);
    Bind(wxEVT_MENU, &tGraph::onGraphInput, this, GraphMenuId::Input);
    Bind(wxEVT_MENU, &tGraph::onNodeIsCurve, this, GraphMenuId::Curve);
    Bind(wxEVT_MENU, &tGraph::onDelete, this, GraphMenuId::Delete);
    Bind(wxEVT_MENU, &tGraph::onResetGraph, this, GraphMenuId::Reset);
    Bind(wxEVT_MENU, &tGraph::on25Zoom, this, GraphMenuId::Zoom25);
    Bind(wxEVT_MENU, &tGraph::on50Zoom, this, GraphMenuId::Zoom50);
    Bind(wxEVT_MENU, &tGraph::on100Zoom, this, GraphMenuId::Zoom100);
    Bind(wxEVT_MENU, &tGraph::on150Zoom, this, GraphMenuId::Zoom150);
    Bind(wxEVT_MENU, &tGraph::on200Zoom, this, GraphMenuId::Zoom200);
    Bind(wxEVT_MENU, &tGraph::onCopyGraph, this, GraphMenuId::CopyGraph);
    Bind(wxEVT_MENU, &tGraph::onPasteGraph, this, GraphMenuId::PasteGraph);
}

// The panel owns the two wrappers, and hbar and vbar only point at them. A second call destroys
// the old wrappers, so both pointers are set again at once.
void tGraph::SetScrollBars(wxScrollBar* horizontal, wxScrollBar* vertical) {
    xscroll_ = std::make_unique<WxGraphScrollBar>(horizontal);
    yscroll_ = std::make_unique<WxGraphScrollBar>(vertical);
    hbar = xscroll_.get();
    vbar = yscroll_.get();
}

void tGraph::SyncMenu() {
    popmenu_input->Enable(menu.input);
    popmenu_curve->Enable(menu.curve);
    popmenu_delete->Enable(menu.del);
    popmenu_curve->Check(menu.curvechecked);
    wxMenuItem* zoomitems[] = {popmenu_25zoom, popmenu_50zoom, popmenu_100zoom, popmenu_150zoom, popmenu_200zoom};
    for (size_t i = 0; i < std::size(zoomitems); ++i) zoomitems[i]->Check(menu.zoomchecked[i]);
    popmenu_pastegraph->Enable(menu.paste);
}

// Presses of the right and middle buttons, their double clicks, and entering or leaving the window
// become Other; for those two buttons only the release has a kind of its own.
GraphMouseEvent tGraph::Translate(const wxMouseEvent& e) {
    GraphMouseEvent g;
    g.x = e.GetX();
    g.y = e.GetY();
    const wxEventType type = e.GetEventType();
    if (type == wxEVT_MOTION) {
        g.kind = GraphMouseEvent::Motion;
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        // The second press of a double click is a press too.
        g.kind = GraphMouseEvent::LeftDown;
    } else if (type == wxEVT_LEFT_UP) {
        g.kind = GraphMouseEvent::LeftUp;
    } else if (type == wxEVT_RIGHT_UP) {
        g.kind = GraphMouseEvent::RightUp;
    } else if (type == wxEVT_MIDDLE_UP) {
        g.kind = GraphMouseEvent::MiddleUp;
    } else if (type == wxEVT_MOUSEWHEEL) {
        g.kind = GraphMouseEvent::Wheel;
        g.rotation = e.GetWheelRotation();
    } else {
        g.kind = GraphMouseEvent::Other;
    }
    return g;
}

void tGraph::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    GraphEditor::OnSize(size.x, size.y);
    // Skipping lets wx go on with its own handling of the size event.
    event.Skip();
}

void tGraph::OnPaint(wxPaintEvent&) {
    // A frame passing through a tiny size (a window manager's first show or
    // maximise) can lay the panel out to no pixels: a buffer of no pixels
    // copied to the screen spoils the drawing of the whole frame.
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        // A paint handler has to create a paint DC even when it draws nothing, or some platforms
        // keep sending the paint event.
        wxPaintDC dc(this);
        return;
    }
    const wxgraph& g = *graphgadget;
    const std::array<float, 2> before = {g.maxx, g.maxy};
    {
        // The buffer is copied to the screen when dc is destroyed, so this block ends before
        // another repaint is requested.
        wxBufferedPaintDC dc(this);
        WxGraphPainter painter(dc);
        Paint(painter);
    }
    // The first paint after a new size or zoom settles the scroll limits the
    // picture is placed by: the next paint of part of the panel would leave
    // two pictures side by side, so all of it is drawn again.
    const std::array<float, 2> after = {g.maxx, g.maxy};
    // This settles by itself: if maxx goes from 500 to 800 in one paint, a second is queued, which
    // finds 800 before and after and asks for no more.
    if (after != before) Refresh(false);
}

void tGraph::onMouse(wxMouseEvent& event) {
    if (IsEnabled()) GraphEditor::onMouse(Translate(event));
    event.Skip();
}

// The capture is already gone here. If the editor answers the release by calling
// ReleaseGraphMouse, its HasCapture test avoids releasing it twice.
void tGraph::onCaptureLost(wxMouseCaptureLostEvent&) {
    // The drag ends where it is, as a release would end it.
    if (Left_mouse_state) GraphEditor::onMouse({GraphMouseEvent::LeftUp, 0, 0, 0});
}

// The handlers here hide the base methods of the same names, so the GraphEditor:: prefix is needed
// to reach the editor.
void tGraph::onGraphInput(wxCommandEvent&) { GraphEditor::onGraphInput(); }
void tGraph::onNodeIsCurve(wxCommandEvent&) { GraphEditor::onNodeIsCurve(); }
void tGraph::onDelete(wxCommandEvent&) { GraphEditor::onDelete(); }
void tGraph::onResetGraph(wxCommandEvent&) { GraphEditor::onResetGraph(); }
void tGraph::on25Zoom(wxCommandEvent&) { GraphEditor::on25Zoom(); }
void tGraph::on50Zoom(wxCommandEvent&) { GraphEditor::on50Zoom(); }
void tGraph::on100Zoom(wxCommandEvent&) { GraphEditor::on100Zoom(); }
void tGraph::on150Zoom(wxCommandEvent&) { GraphEditor::on150Zoom(); }
void tGraph::on200Zoom(wxCommandEvent&) { GraphEditor::on200Zoom(); }
void tGraph::onCopyGraph(wxCommandEvent&) { GraphEditor::onCopyGraph(); }
void tGraph::onPasteGraph(wxCommandEvent&) { GraphEditor::onPasteGraph(); }

// The background is not erased, as OnPaint covers the whole panel. Refresh only queues the paint,
// so several calls in a row can end in one.
void tGraph::RepaintGraph() { Refresh(false); }

void tGraph::EnableGraphWindow(bool on) { Enable(on); }

// texts is both input and output: it fills the dialog and is overwritten only on OK, so any other
// answer leaves it as it was. The fields come back as text, with no conversion to numbers here.
bool tGraph::AskGraphValues(GraphInputTexts& texts) {
    GraphInput dialog(wxGetTopLevelParent(this));
    dialog.lbl_Value->SetLabel(Wx(texts.valuelabel));
    dialog.lbl_frame->SetLabel(Wx(texts.framelabel));
    // ChangeValue sets the text without sending the text event that SetValue would send.
    dialog.txt_frame->ChangeValue(Wx(texts.frame));
    dialog.txt_value->ChangeValue(Wx(texts.value));
    if (GetPrompts().ShowModal(dialog) != PromptAnswer::Ok) return false;
    texts.frame = dialog.txt_frame->GetValue().utf8_string();
    texts.value = dialog.txt_value->GetValue().utf8_string();
    return true;
}

void tGraph::PopupGraphMenu(int x, int y) {
    // The items must be up to date first, because PopupMenu returns only after the menu is closed.
    SyncMenu();
    PopupMenu(popmenu, x, y);
}

void tGraph::CaptureGraphMouse() {
    // Captures must be paired with releases, so repeated calls take the mouse only once.
    if (!HasCapture()) CaptureMouse();
}

void tGraph::ReleaseGraphMouse() {
    if (HasCapture()) ReleaseMouse();
}

// ---------------------------------------------------------------------------
// The value dialog

GraphInputBase* GraphInputBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y,
                                       int width, int height, long style) {
    wxDialog::Create(parent, id, title, wxPoint(x, y), wxSize(width, height), style);
    return this;
}

void GraphInputBase::OnInit() {
    // Each text field takes its own copy of the validator, so the numeric style must be set before
    // the fields are created.
    numbervalidator.SetStyle(wxFILTER_NUMERIC);
    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxBoxSizer(wxVERTICAL);
    lbl_Value = new wxStaticText(this, wxID_ANY, "Value", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    txt_value = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, numbervalidator);
    lbl_frame = new wxStaticText(this, wxID_ANY, "Frame", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    txt_frame = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, numbervalidator);
    // The labels take the unit texts later, as wide as the fields.
    fields->Add(lbl_Value, 0, wxEXPAND | wxALL, 4);
    fields->Add(txt_value, 0, wxEXPAND | wxALL, 4);
    fields->Add(lbl_frame, 0, wxEXPAND | wxALL, 4);
    fields->Add(txt_frame, 0, wxEXPAND | wxALL, 4);
    main->Add(fields, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    szr_confirmCancel = new wxButton(this, wxID_CANCEL);
    szr_confirmOK = new wxButton(this, wxID_OK);
    szr_confirmOK->SetDefault();
    buttons->AddButton(szr_confirmCancel);
    buttons->AddButton(szr_confirmOK);
    // Realize puts the added buttons into the platform's usual order; until it runs they are not
    // in the layout.
    buttons->Realize();
    szr_confirm = buttons;
    main->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(main);
    Layout();
}

// The window must exist before OnInit gives it children. Called from a constructor, OnInit does
// not reach an override in a class derived from this one.
GraphInput::GraphInput(wxWindow* parent) {
    Create(parent, wxID_ANY, "Input Graph Values", -1, -1, 374, 180, wxDEFAULT_DIALOG_STYLE);
    OnInit();
}
