/*
 * Runs a repeating timer that invalidates the canvas, so that each paint draws the animation's
 * current state. Nothing is drawn outside the paint handler. Closing the window takes the canvas
 * apart first and then detaches the window from its viewer.
 */
#include "export/seamless_preview.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <cmath>

SeamlessCanvas::SeamlessCanvas(wxWindow* parent) : GLCanvasTarget(parent, wxID_ANY) {
    OnInit();
}

// The timer sends its events to this canvas, so it has to stop before the canvas is gone.
SeamlessCanvas::~SeamlessCanvas() { timer.Stop(); }

void SeamlessCanvas::OnInit() {
    // Every pixel is painted by the render pass.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    timer.SetOwner(this);
    timer.Start(kSeamlessRepaintInterval, wxTIMER_CONTINUOUS);
    Bind(wxEVT_TIMER, &SeamlessCanvas::OnTick, this);
    Bind(wxEVT_PAINT, &SeamlessCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &SeamlessCanvas::OnSize, this);
    MakeCurrent();
}

bool SeamlessCanvas::MakeCurrent() { return MakeSharedCurrent(true); }

void SeamlessCanvas::OnTick(wxTimerEvent&) { Refresh(false); }

void SeamlessCanvas::OnSize(wxSizeEvent& event) {
    cw = PixelWidth();
    ch = PixelHeight();
    Refresh(false);
    event.Skip();
}

void SeamlessCanvas::OnPaint(wxPaintEvent&) {
    // Must exist even when nothing is drawn: on Windows the area otherwise stays invalid and paint
    // events keep coming.
    wxPaintDC dc(this);
    if (!BeginPaintPass(cw, ch)) return;
    GLMax2D().SetViewport(0, 0, cw, ch);
    if (anim) render();
}

SeamlessPreviewBase::SeamlessPreviewBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : FormDialog(parent, id, title, pos, size, style) {
    szr_canvas = new wxBoxSizer(wxVERTICAL);
    SetSizer(szr_canvas);
}

SeamlessPreview::SeamlessPreview(wxWindow* parent, AnimationViewer* viewer)
    : SeamlessPreviewBase(parent), viewer_(viewer) {
    OnInit();
}

void SeamlessPreview::OnInit() {
    canvas = new SeamlessCanvas(this);
    szr_canvas->Add(canvas, 1, wxEXPAND);
    Layout();
    canvas->Refresh(false);
    Bind(wxEVT_CLOSE_WINDOW, &SeamlessPreview::onClose, this);
}

void SeamlessPreview::onClose(wxCloseEvent&) {
    // The timer stops before the animation is released, so no further tick asks for a repaint. The
    // null pointer makes a second close skip this block.
    if (canvas) {
        canvas->timer.Stop();
        canvas->anim.reset();
        canvas->Destroy();
        canvas = nullptr;
    }
    // The viewer's pointer is cleared only while it still names this window, so a newer preview
    // stays registered.
    if (viewer_ && viewer_->renderedpreview == this) viewer_->renderedpreview = nullptr;
    if (IsModal()) EndModal(1);
    else Hide();
}
