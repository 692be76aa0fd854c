#pragma once
// The animation viewer's state without its window: the frame size, position
// and zoom, the recording manager and its effect copy, the background and
// the export options, with the viewer's drawing, autofit, seamless tiling
// and export as functions over them. The wx canvas (export/animation_viewer.h)
// derives from it and adds the window, the timer and the menu.
#include <memory>
#include <optional>

#include "document/model.h"
#include "export/anim_recording.h"
#include "export/export_job.h"
#include "export/export_options.h"
#include "platform/renderer.h"

class AnimDialogState;

// The recording manager's particle pool.
inline constexpr int kRecordingParticles = 10000;

inline constexpr const char* kAutofitBusy = "Please wait...";
inline constexpr const char* kSeamlessBusy = "Please wait, Making it Seamless...";

struct AnimScrollBar {
    bool enabled = false;
    int position = 0, thumb = 0, range = 0, page = 0;
    friend bool operator==(const AnimScrollBar&, const AnimScrollBar&) = default;
};

class AnimViewerState {
public:
    AnimViewerState() = default;
    virtual ~AnimViewerState();
    AnimViewerState(const AnimViewerState&) = delete;
    AnimViewerState& operator=(const AnimViewerState&) = delete;

    int clsred = 0, clsgreen = 0, clsblue = 0;  // background of the frame area and of exported frames
    int usechecker = 0;
    int cw = 0, ch = 0;  // canvas client size in pixels
    // The effect copy of the last pre-render; also holds the dialog's settings.
    tEffectPtr EffectPreview;
    std::unique_ptr<AnimationManager> pm;
    float currentzoom = 1;
    int currentframe = 0;   // shown, 0-based
    int currentoffset = 0;  // of the last pre-render
    int currentframes = 1;  // of the last pre-render
    int currentwidth = 128, currentheight = 128;
    int canvaswidth = 0, canvasheight = 0;    // the frame area on the canvas
    int canvasxrange = 0, canvasyrange = 0;   // how far the zoomed frame exceeds the canvas
    int scrollx = 0, scrolly = 0;
    float canvaszoom = 1;
    // The export options; closing the dialog stores them in the effect.
    ExportOptionValues exportoptions;
    int currentx = 0, currenty = 0;
    int Left_mouse_state = 0;
    int rendering = 0;  // set while an export renders: the viewer's own drawing stops
    // The dialog the viewer belongs to: its pre-render, Seamless box and settings.
    AnimDialogState* dialog = nullptr;

    // The dialog's scroll bars as SetCanvasSize leaves them.
    AnimScrollBar hscroll, vscroll;
    RendererImagePtr checker;  // the chequered tile
    bool playing = false;      // the playback timer runs
    int refreshes = 0;         // repaints asked for

    // The headless part of the canvas's initialisation: a fresh recording manager.
    void MakeManager();
    // Frame area, canvas ranges and scroll bars from the frame size and canvas zoom.
    virtual void SetCanvasSize();
    // One pass: the grey edges, the frame area in the background colour (or
    // the checker) and the shown frame, drawn through the current renderer.
    virtual void render();
    virtual void drawedges(int r, int g, int b);
    virtual void UpdateEffectBGColour();
    // Popup menu backgrounds.
    void SetBackground(int r, int g, int b);
    void onBlack() { SetBackground(0, 0, 0); }
    void on25Grey() { SetBackground(64, 64, 64); }
    void on50Grey() { SetBackground(128, 128, 128); }
    void on75Grey() { SetBackground(192, 192, 192); }
    void onWhite() { SetBackground(255, 255, 255); }
    void onCheckered();
    ExportBackground Background() const { return {clsred, clsgreen, clsblue}; }

    // Export options and background colour from an effect (closing the
    // dialog writes them back: AnimDialogState::WriteBack).
    void LoadOptions(const tEffect& effect);

    // The frame whose snapshot has the largest effect radius (the first of equals).
    virtual int GetBiggestFrame() const;
    // Chooses the zoom and position that make the effect fill the frame, from
    // the visible pixels of every frame drawn off screen; the shown frame
    // becomes the biggest one. 0 when there is nothing to fit: then only the
    // shown frame may have changed.
    virtual int FitEffectToFrame();
    // Sets left and top to kBoxUnset and widens the box by the pixels with
    // alpha above threshold of every frame, drawn in a width x height area at
    // the top left of the canvas with the effect's origin at its centre.
    virtual void GetEffectBox(int& left, int& right, int& top, int& bottom, int threshold, double width,
                              double height);
    // Wraps every recorded position into the frame (multiplied by the zoom,
    // around the frame's centre) and adds the copies across the edges. An
    // anti-aliased export wraps them into a frame of `scale` times the size and zoom.
    virtual void MakeSeamless(int scale = 1);
    // Undoes the wrap; the copies stay, and plain drawing skips them.
    virtual void RestoreParticleCoords();
    // Export of the snapshots. record 1 asks for a file and writes it (the
    // result is null); record 0 renders into memory and returns the frames as
    // one animation image. nodialog 1 uses the current options without asking.
    virtual RendererImagePtr recordanimation(int record, int nodialog);
    // Clears (to the background colour, or to it with alpha 0 when
    // transparent) and draws a snapshot for reading back.
    virtual void rendersnapshot(int frame, int ignored, int transparent, int ignored2);

    // The export's ways out. The window shows the options dialog, the save
    // dialog and the progress; here the options are taken as they are, the
    // file comes from the chooser set (none: cancelled) and no progress shows.
    virtual bool ShowExportOptions(ExportOptionsForm& form, int record);
    virtual ExportSaveAnswer AskExportFile(const ExportSaveRequest& request);
    virtual std::unique_ptr<ProgressBox> ShowExportProgress(int maximum);
    // The canvas becomes the graphics target (cw and ch its size in pixels).
    virtual void MakeExportTarget() {}

    // What the window does: repaint, run or stop the 30 ms playback timer.
    virtual void RequestRefresh() { ++refreshes; }
    virtual void StartPlayback() { playing = true; }
    virtual void StopPlayback() { playing = false; }

private:
    // The export the dialog shows, with the options chosen; a recording job
    // asks for its file, and is none when that is cancelled.
    std::optional<ExportJob> MakeExportJob(const ExportOptionValues& options, bool record);
};
