#pragma once
// The two views of a shape on its own: the Particle tab's shape box, which
// paints the selected emitter's frame and lets the user drag its handle, and
// the Shape Properties dialog, which plays a shape's frames on a background.
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "document/editor_session.h"
#include "gui/gl_canvas.h"

class wxButton;
class wxDC;
class wxCheckBox;
class wxSlider;
class wxStaticText;
class wxToggleButton;
class wxBoxSizer;

// The Particle tab's shape box (MainWindow::pp_shapecanvas).
class ShapePreview : public wxPanel {
public:
    ShapePreview(wxWindow* parent, wxWindowID id, EditorSession& session, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    ~ShapePreview() override;

    int cw = 0, ch = 0;            // the box's size at the last paint
    int left_mouse_state = 0;      // 1 while the left button is held after a press in the box

    virtual void oninit();
    void OnPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    // What a paint of a w x h box draws.
    void PaintBox(wxDC& dc, int w, int h);

private:
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    EditorSession& session_;
};

class ShapePropertiesPreview;

// The Shape Properties dialog: size, frame count, background and playback.
class ShapePropertiesBase : public wxDialog {
public:
    ShapePropertiesBase() = default;
    ShapePropertiesBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

    // Controls, in layout order.
    wxStaticText* txt_Dimensions = nullptr;
    wxStaticText* txt_Frames = nullptr;
    wxSlider* sld_backgroundshade = nullptr;      // id 4
    wxCheckBox* chk_backgroundchecker = nullptr;  // id 5
    wxButton* btn_prevframe = nullptr;            // id 0
    wxButton* btn_nextframe = nullptr;            // id 1
    wxToggleButton* btn_Animate = nullptr;        // id 2
    wxStaticText* txt_CurrentFrame = nullptr;
    wxCheckBox* chk_animdirection = nullptr;      // id 3
    wxBoxSizer* szr_shapepane = nullptr;
    ShapePropertiesPreview* gl_shapepreview = nullptr;

    TAnimImagePtr currentshape;
    int currentframe = 0;
    int animating = 0;

    virtual void OnInit();
    virtual void setcurrentshape(const TAnimImagePtr& shape);
    virtual void setcurrentframe(int frame);

    void onPrevFrame(wxCommandEvent& event);
    void onNextFrame(wxCommandEvent& event);
    void onAnimate(wxCommandEvent& event);
    void onBackgroundShade(wxCommandEvent& event);
    void onBackgroundChecker(wxCommandEvent& event);

    // One animation step: back with "Reverse Animation", else on.
    void stepAnimation();

private:
    void showFrame();
    void onClose(wxCloseEvent& event);
};

// The dialog's OpenGL canvas.
class ShapePropertiesPreview : public GLCanvasTarget {
public:
    ShapePropertiesPreview(ShapePropertiesBase* dialog, wxWindow* parent, wxWindowID id = wxID_ANY);
    ~ShapePropertiesPreview() override;

    int clsred = 0, clsgreen = 0, clsblue = 0;
    int cw = 0, ch = 0;
    wxTimer timer;

    virtual void oninit();
    virtual void setBackgroundShade(int v);
    void OnPaint(wxPaintEvent& event);
    virtual void render();
    void onTick(wxTimerEvent& event);

    bool MakeCurrent() override;

private:
    ShapePropertiesBase* dialog_;
};

// Opens the dialog for the shape over the parent, titled label + " Properties",
// and shows it without making it modal; returns it.
ShapePropertiesBase* OpenShapeProperties(wxWindow* parent, const TAnimImagePtr& shape, const wxString& label);
