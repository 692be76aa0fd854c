#pragma once
// The rendered-animation preview: a resizable window whose OpenGL canvas plays
// the animation the export rendered into memory, tiled over the whole canvas
// when it is seamless so that the user can see whether its edges join.
#include <wx/timer.h>

#include "export/animation_viewer.h"
#include "export/seamless_view.h"
#include "gui/form_dialog.h"
#include "gui/gl_canvas.h"

class wxBoxSizer;

inline constexpr const char* kSeamlessPreviewTitle = "Preview";
inline constexpr int kSeamlessPreviewDialogWidth = 706, kSeamlessPreviewDialogHeight = 490;
inline constexpr int kSeamlessRepaintInterval = 1;  // ms

class SeamlessCanvas : public GLCanvasTarget, public SeamlessCanvasState {
public:
    explicit SeamlessCanvas(wxWindow* parent);
    ~SeamlessCanvas() override;

    wxTimer timer;  // repaints

    virtual void OnInit();
    virtual void OnTick(wxTimerEvent& event);
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);

    bool MakeCurrent() override;
};

class SeamlessPreviewBase : public FormDialog {
public:
    SeamlessPreviewBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = kSeamlessPreviewTitle,
                        const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxSize(kSeamlessPreviewDialogWidth, kSeamlessPreviewDialogHeight),
                        long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                                     wxRESIZE_BORDER);

    wxBoxSizer* szr_canvas = nullptr;
};

class SeamlessPreview : public SeamlessPreviewBase {
public:
    // viewer: the animation viewer whose reference to the preview closing clears.
    SeamlessPreview(wxWindow* parent, AnimationViewer* viewer);

    SeamlessCanvas* canvas = nullptr;

    virtual void OnInit();
    // Stops the canvas, drops the image and the canvas, and ends the dialog.
    void onClose(wxCloseEvent& event);

private:
    AnimationViewer* viewer_;
};
