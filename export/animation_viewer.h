#pragma once
// The animation dialog's OpenGL canvas: shows the recorded frames, plays them
// on a 30 ms timer, drags the effect with the left button and offers the
// background colours on a right-click menu. Its state and drawing are
// AnimViewerState's; this class adds the window, the timer and the menu.
#include <wx/timer.h>

#include <functional>

#include "export/anim_session.h"
#include "gui/gl_canvas.h"

class SeamlessPreview;
class wxMenu;
class wxMenuItem;

// Popup menu ids.
namespace AnimMenuId {
enum : int {
    Black = 6040,
    Grey25 = 6041,
    Grey50 = 6042,
    Grey75 = 6043,
    White = 6044,
    Checkered = 6045,
    ExtraSettings = 6120,
    PreviewSeamless = 6121,
    ChooseColour = 6122,
};
}

inline constexpr int kPlaybackInterval = 30;  // ms between played frames

class AnimationViewer : public GLCanvasTarget, public AnimViewerState {
public:
    explicit AnimationViewer(wxWindow* parent);
    ~AnimationViewer() override;

    wxTimer timer;  // playback
    wxMenu* popmenu = nullptr;
    wxMenuItem* popmenu_previewseamless = nullptr;
    SeamlessPreview* renderedpreview = nullptr;

    // The dialog's commands, and what the dialog does after one the canvas ran
    // (show the controls again). Set by the dialog.
    AnimDialogState* session = nullptr;
    std::function<void()> changed;

    virtual void oninit();
    virtual void OnPaint(wxPaintEvent& event);
    virtual void ontick(wxTimerEvent& event);
    virtual void onMouse(wxMouseEvent& event);
    virtual void onPreviewColourPicker(wxCommandEvent& event);
    virtual void onExtraSettings(wxCommandEvent& event);
    virtual void onPreviewSeamless(wxCommandEvent& event);

    void RequestRefresh() override;
    void StartPlayback() override;
    void StopPlayback() override;

    // The export's options dialog (parent: the animation dialog), save dialog
    // (over the window the animation dialog stands on), progress, and this
    // canvas as its target; each through the prompts in use.
    bool ShowExportOptions(ExportOptionsForm& form, int record) override;
    ExportSaveAnswer AskExportFile(const ExportSaveRequest& request) override;
    std::unique_ptr<ProgressBox> ShowExportProgress(int maximum) override;
    void MakeExportTarget() override;

    // GraphicsTarget: the shared context on this canvas.
    bool MakeCurrent() override;

private:
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void Changed() {
        if (changed) changed();
    }
};
