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
class wxDialog;
class wxMenu;
class wxMenuItem;

// Asks for a colour, starting from r, g, b; false when cancelled. The
// default shows the toolkit's colour dialog; tests replace it.
using ColourChooser = std::function<bool(wxWindow* parent, int& r, int& g, int& b)>;
void SetColourChooser(ColourChooser chooser);  // an empty one restores the default
bool ChooseColour(wxWindow* parent, int& r, int& g, int& b);

// Shows the export's modal dialogs (the options) and returns the id of the
// button that closed it. The program routes it through its prompts; the
// default shows the dialog.
using AnimModalShower = std::function<int(wxDialog&)>;
void SetAnimModalShower(AnimModalShower shower);  // an empty one restores the default
int ShowAnimModal(wxDialog& dialog);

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
    // (the chooser set, else the toolkit's), progress, and this canvas as its target.
    bool ShowExportOptions(ExportOptionsForm& form, int record) override;
    ExportSaveAnswer AskExportFile(const ExportSaveRequest& request) override;
    std::unique_ptr<ExportProgress> ShowExportProgress(int maximum) override;
    void MakeExportTarget() override;

    // GraphicsTarget: the shared context on this canvas.
    bool MakeCurrent() override;

private:
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void Changed() {
        if (changed) changed();
    }
};
