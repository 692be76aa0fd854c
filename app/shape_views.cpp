/*
 * Paints the selected emitter's picture with a draggable handle in a plain panel, and plays a
 * shape's frames in a dialog with an OpenGL canvas. In the panel, each paint stores the box size,
 * and drags pass that size on so that mouse and picture share one scale. In the dialog, buttons
 * and timer ticks change the current frame and then ask for a repaint, during which the canvas
 * reads shape, frame and checkbox back from the dialog. The timer belongs to the canvas, but the
 * dialog starts it and stops it on closing.
 */
#include "app/shape_views.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>

#include "app/startup_values.h"
#include "document/shape_views.h"
#include "gui/pixmap_bitmap.h"

namespace {

// These are the control ids that the Bind calls in OnInit filter on. AnimDirection has no handler:
// stepAnimation reads that checkbox at each tick.
enum ShapePropertiesId : int { PrevFrame = 0, NextFrame = 1, Animate = 2, AnimDirection = 3, Shade = 4, Checker = 5 };
// In milliseconds, so playback runs at about 30 frames a second at most (1000 / 33).
constexpr int kAnimationInterval = 33;

wxString FrameText(int frame) { return wxString::Format("Frame: %d", frame); }

}  // namespace

// ---------------------------------------------------------------------------
// The shape box

ShapePreview::ShapePreview(wxWindow* parent, wxWindowID id, EditorSession& session, const wxPoint& pos,
                           const wxSize& size)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER), session_(session) {
    oninit();
}

ShapePreview::~ShapePreview() {
    // wx keeps track of the capturing window, so a box destroyed in mid-drag must give the mouse
    // back first.
    if (HasCapture()) ReleaseMouse();
}

void ShapePreview::oninit() {
    // wxAutoBufferedPaintDC requires this background style; it must be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ShapePreview::OnPaint, this);
    // onMouse acts on left press, left release and motion. The other types end there without
    // effect, because it does not call Skip.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                             wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION,
                             wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &ShapePreview::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ShapePreview::onCaptureLost, this);
}

void ShapePreview::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    cw = size.x;
    ch = size.y;
    PaintBox(dc, cw, ch);
}

// LayoutShapeBox decides what is visible and where; this method only draws it, back to front.
// Without an emitter the box is plain button-face colour; with one it is black, then the frame,
// then the handle's cross.
void ShapePreview::PaintBox(wxDC& dc, int w, int h) {
    const veEmitter* em = session_.em.get();
    const ShapeBoxPicture pic = LayoutShapeBox(em, w, h);
    if (!pic.paint) return;

    // The pen takes the brush's colour because DrawRectangle outlines with the pen, and another
    // colour would leave a border.
    auto fill = [&](const wxColour& colour) {
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour));
        dc.DrawRectangle(0, 0, w, h);
    };
    fill(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    if (!pic.emitter) return;
    fill(*wxBLACK);
    if (pic.frame) {
        // The box shows frame 0 only. The visible part is cut out in the frame's own pixels and
        // then stretched to the whole box: a 64 x 64 cut in a 128 x 128 box is doubled. The
        // pointers are followed unchecked, so pic.frame must imply an emitter with a loaded image.
        const Pixmap cut = em->image->Image->FramePixmap(0).Window(pic.x, pic.y, pic.w, pic.h).Resize(w, h);
        const wxBitmap bitmap = PixmapBitmap(cut);
        if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, true);
    }
    if (pic.cross) {
        // Two arms of five pixels each, crossing at the handle.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
        // With the handle at (20, 10) the arms cover x 18 to 22 on row 10 and y 8 to 12 in column
        // 20.
        dc.DrawRectangle(pic.hx - 2, pic.hy, 5, 1);
        dc.DrawRectangle(pic.hx, pic.hy - 2, 1, 5);
    }
}

void ShapePreview::onMouse(wxMouseEvent& event) {
    if (!IsEnabled()) return;
    if (event.LeftDown()) {
        left_mouse_state = 1;
        // Capture keeps motion and the release coming while the pointer is outside the box, so
        // positions during a drag can be negative or beyond cw and ch.
        if (!HasCapture()) CaptureMouse();
    } else if (event.LeftUp()) {
        left_mouse_state = 0;
        if (HasCapture()) ReleaseMouse();
    } else if (event.Dragging() || event.Moving()) {
        // A button pressed elsewhere and dragged into the box leaves the state at 0, so it does
        // not move the handle.
        if (left_mouse_state != 1 || !session_.em) return;
        const wxPoint at = event.GetPosition();
        if (DragShapeHandle(session_, at.x, at.y, cw, ch)) Refresh();
    }
}

// wx has already taken the capture away here, so the drag is only marked as ended and ReleaseMouse
// must not be called.
void ShapePreview::onCaptureLost(wxMouseCaptureLostEvent&) { left_mouse_state = 0; }

// ---------------------------------------------------------------------------
// The Shape Properties dialog

ShapePropertiesBase::ShapePropertiesBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                         const wxSize& size, long style) {
    // During construction the virtual OnInit resolves to this class's own version. A derived class
    // with its own OnInit needs the default constructor followed by Create.
    Create(parent, id, title, pos, size, style);
}

bool ShapePropertiesBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style) {
    if (!wxDialog::Create(parent, id, title, pos, size, style)) return false;
    OnInit();
    return true;
}

// Builds the controls with placeholder texts; OpenShapeProperties fills in the shape's values
// later. Nothing is deleted by hand: the dialog owns its child windows, and SetSizer hands it the
// main sizer with all those nested in it.
void ShapePropertiesBase::OnInit() {
    auto* main = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->SetMinSize(210, 100);

    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, "Info");
    txt_Dimensions = new wxStaticText(info->GetStaticBox(), wxID_ANY, "Size: 0 x 0");
    txt_Frames = new wxStaticText(info->GetStaticBox(), wxID_ANY, "Frames: 0");
    info->Add(txt_Dimensions, 0, wxALL, 3);
    info->Add(txt_Frames, 0, wxALL, 3);

    auto* shade = new wxStaticBoxSizer(wxVERTICAL, this, "Background Shade");
    // The range matches a colour channel, and the start at 0 matches the canvas's initial black.
    sld_backgroundshade = new wxSlider(shade->GetStaticBox(), Shade, 0, 0, 255);
    chk_backgroundchecker = new wxCheckBox(shade->GetStaticBox(), Checker, "Use Checkered Background");
    shade->Add(sld_backgroundshade, 0, wxEXPAND | wxALL, 3);
    shade->Add(chk_backgroundchecker, 0, wxALL, 3);

    auto* frames = new wxStaticBoxSizer(wxVERTICAL, this, "Frames");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    btn_prevframe = new wxButton(frames->GetStaticBox(), PrevFrame, "<", wxDefaultPosition, wxSize(20, 20),
                                 wxBU_EXACTFIT);
    btn_nextframe = new wxButton(frames->GetStaticBox(), NextFrame, ">", wxDefaultPosition, wxSize(20, 20),
                                 wxBU_EXACTFIT);
    btn_Animate = new wxToggleButton(frames->GetStaticBox(), Animate, "Animate");
    txt_CurrentFrame = new wxStaticText(frames->GetStaticBox(), wxID_ANY, FrameText(0));
    row->Add(btn_prevframe, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(btn_nextframe, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(btn_Animate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(txt_CurrentFrame, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    chk_animdirection = new wxCheckBox(frames->GetStaticBox(), AnimDirection, "Reverse Animation");
    frames->Add(row, 0, wxALL, 1);
    frames->Add(chk_animdirection, 0, wxALL, 3);

    left->Add(info, 0, wxEXPAND | wxALL, 3);
    left->Add(shade, 0, wxEXPAND | wxALL, 3);
    left->Add(frames, 0, wxEXPAND | wxALL, 3);

    szr_shapepane = new wxBoxSizer(wxVERTICAL);
    szr_shapepane->SetMinSize(256, 256);
    // By now the checkboxes that the canvas reads while painting and ticking exist.
    gl_shapepreview = new ShapePropertiesPreview(this, this);
    szr_shapepane->Add(gl_shapepreview, 1, wxEXPAND);

    main->Add(left, 0, wxEXPAND);
    main->Add(szr_shapepane, 1, wxEXPAND | wxALL, 3);
    SetSizer(main);

    Bind(wxEVT_BUTTON, &ShapePropertiesBase::onPrevFrame, this, PrevFrame);
    Bind(wxEVT_BUTTON, &ShapePropertiesBase::onNextFrame, this, NextFrame);
    Bind(wxEVT_TOGGLEBUTTON, &ShapePropertiesBase::onAnimate, this, Animate);
    Bind(wxEVT_SLIDER, &ShapePropertiesBase::onBackgroundShade, this, Shade);
    Bind(wxEVT_CHECKBOX, &ShapePropertiesBase::onBackgroundChecker, this, Checker);
    // Closed for good: nothing keeps a hidden dialog.
    Bind(wxEVT_CLOSE_WINDOW, &ShapePropertiesBase::onClose, this);
}

// Neither setter repaints or updates a label; after the dialog is shown, a change becomes visible
// through showFrame.
void ShapePropertiesBase::setcurrentshape(const TAnimImagePtr& shape) { currentshape = shape; }

void ShapePropertiesBase::setcurrentframe(int frame) { currentframe = frame; }

void ShapePropertiesBase::showFrame() {
    // No background erase is asked for, since render clears the canvas itself.
    gl_shapepreview->Refresh(false);
    txt_CurrentFrame->SetLabel(FrameText(currentframe));
}

void ShapePropertiesBase::onPrevFrame(wxCommandEvent&) {
    // Without a shape the count passed is 0, which the stepping functions have to accept.
    currentframe = PreviousShapeFrame(currentframe, currentshape ? currentshape->frames : 0);
    showFrame();
}

void ShapePropertiesBase::onNextFrame(wxCommandEvent&) {
    currentframe = NextShapeFrame(currentframe, currentshape ? currentshape->frames : 0);
    showFrame();
}

void ShapePropertiesBase::onAnimate(wxCommandEvent&) {
    // The flag flips on each toggle event instead of reading the button. Calling SetValue on the
    // button raises no event and would put the two out of step.
    animating = animating ? 0 : 1;
    if (animating) gl_shapepreview->timer.Start(kAnimationInterval, wxTIMER_CONTINUOUS);
    else gl_shapepreview->timer.Stop();
}

void ShapePropertiesBase::onBackgroundShade(wxCommandEvent&) {
    gl_shapepreview->setBackgroundShade(sld_backgroundshade->GetValue());
    gl_shapepreview->Refresh(false);
}

// A repaint is enough, because render reads the checkbox itself.
void ShapePropertiesBase::onBackgroundChecker(wxCommandEvent&) { gl_shapepreview->Refresh(false); }

void ShapePropertiesBase::stepAnimation() {
    const int frames = currentshape ? currentshape->frames : 0;
    // The direction is read at each step, so ticking the box during playback turns it round at the
    // next tick.
    currentframe = chk_animdirection->IsChecked() ? PreviousShapeFrame(currentframe, frames)
                                                  : NextShapeFrame(currentframe, frames);
    showFrame();
}

void ShapePropertiesBase::onClose(wxCloseEvent&) {
    // Destroy may delete the dialog later, from the event loop, so the ticks are ended first.
    gl_shapepreview->timer.Stop();
    Destroy();
}

// ---------------------------------------------------------------------------
// Its canvas

ShapePropertiesPreview::ShapePropertiesPreview(ShapePropertiesBase* dialog, wxWindow* parent, wxWindowID id)
    : GLCanvasTarget(parent, id),
      dialog_(dialog) {
    oninit();
}

ShapePropertiesPreview::~ShapePropertiesPreview() { timer.Stop(); }

void ShapePropertiesPreview::oninit() {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // SetOwner picks the timer's id, so it has to come before the Bind that filters on GetId.
    timer.SetOwner(this);
    Bind(wxEVT_TIMER, &ShapePropertiesPreview::onTick, this, timer.GetId());
    Bind(wxEVT_PAINT, &ShapePropertiesPreview::OnPaint, this);
}

// Equal channels give a grey: 0 is black, 128 a middle grey, 255 white.
void ShapePropertiesPreview::setBackgroundShade(int v) { clsred = clsgreen = clsblue = v; }

bool ShapePropertiesPreview::MakeCurrent() { return MakeSharedCurrent(); }

void ShapePropertiesPreview::OnPaint(wxPaintEvent&) {
    // A paint handler must create this even when it draws nothing; otherwise Windows keeps sending
    // paint events.
    wxPaintDC dc(this);
    if (!BeginPaintPass(cw, ch)) return;
    GLMax2D().SetViewport(0, 0, cw, ch);
    render();
}

void ShapePropertiesPreview::render() {
    Renderer2D& r = CurrentRenderer();
    // The main preview's drawing state is its own: it is put back afterwards.
    const RendererDrawState saved = RendererDrawState::Save(r);
    r.SetClsColor(clsred, clsgreen, clsblue);
    r.SetBlend(BlendMode::Alpha);
    r.Cls();
    // Neutral values replace whatever the main preview left in the shared renderer, so the frame
    // is drawn untinted, unturned and at its own size.
    r.SetAlpha(1);
    r.SetRotation(0);
    r.SetScale(1, 1);
    r.SetColor(255, 255, 255);
    // The tiles go over the shade; without the tile picture the shade alone remains.
    if (dialog_->chk_backgroundchecker->IsChecked() && CheckerImage()) r.TileImage(*CheckerImage());
    TAnimImage* shape = dialog_->currentshape.get();
    if (shape && shape->Image && shape->frames > 0) {
        shape->Image->SetHandle(0, 0);
        // With 8 frames the index is held to 0 to 7, so a current frame of 9 draws frame 7. The
        // test for frames > 0 keeps the clamp's upper bound from falling below its lower one.
        DrawShapeFrame(*shape, 0, 0, std::clamp(dialog_->currentframe, 0, shape->frames - 1));
    }
    // Drawing is flushed while this canvas's state still holds, and only then is the saved state
    // put back.
    r.Flush();
    saved.Restore(r);
    r.Flip(1);
}

void ShapePropertiesPreview::onTick(wxTimerEvent&) { dialog_->stepAnimation(); }

// Returns null for a null shape. The dialog destroys itself when closed, so callers must not keep
// the pointer beyond that.
ShapePropertiesBase* OpenShapeProperties(wxWindow* parent, const TAnimImagePtr& shape, const wxString& label) {
    if (!shape) return nullptr;
    auto* dialog = new ShapePropertiesBase(parent, wxID_ANY, label + " Properties");
    dialog->setcurrentshape(shape);
    dialog->setcurrentframe(0);
    dialog->txt_Dimensions->SetLabel(wxString::Format("Size: %d x %d", shape->width, shape->height));
    dialog->txt_Frames->SetLabel(wxString::Format("Frames: %d", shape->frames));
    dialog->SetMinSize(wxSize(500, 300));
    dialog->SetMaxSize(wxSize(1024, 768));
    // The extra width makes room for the controls on the left: a 400 x 300 shape asks for 620 x
    // 330.
    dialog->SetSize(shape->width + 220, shape->height + 30);
    dialog->CentreOnParent();
    // A single frame leaves nothing to step through, and with the toggle disabled the timer is not
    // started.
    if (shape->frames == 1) {
        dialog->btn_prevframe->Enable(false);
        dialog->btn_nextframe->Enable(false);
        dialog->btn_Animate->Enable(false);
        dialog->chk_animdirection->Enable(false);
    }
    dialog->Show();
    return dialog;
}
