#pragma once
// The animation dialog without its window: the dialog's controls as plain
// values, and every command of the dialog as a function over them and the
// viewer's state (export/anim_viewer_state.h). The wx dialog and canvas only
// copy their controls into the form, call a command and show the form again;
// tests call the commands directly.
#include <string>

#include "document/model.h"
#include "export/anim_recording.h"
#include "export/anim_viewer_state.h"

// --- the dialog's limits, applied in one place each ----------------------------

inline constexpr int kMaxAnimFrames = kSnapshotFrames;
inline constexpr int kMaxFrameOffset = 100000;
inline constexpr int kMaxAnimSize = 8192;

// Updates the pre-render runs per recorded frame, so that each frame covers
// about 1/30 s of effect time (33.3 ms at 30, 60 and 120 updates per second,
// 30 ms at 200), and that time in milliseconds.
int UpdatesPerRecordedFrame();
double RecordedFrameMs();

// Frames 1..1024: a stored 0 or negative count counts as 1, and no frame
// beyond the snapshot table is ever asked for.
int ClampAnimFrames(int frames);
// 0..100000, so that a stored offset cannot run the pre-render for hours.
int ClampFrameOffset(int offset);
// A frame side, 1..8192.
int ClampAnimSize(int size);
// The effect zoom, 0.01..9.99 (1 to 999 percent); a zoom that is not a number is 1.
float ClampAnimZoom(float zoom);
// A zoom as the whole percent it shows: 0.29 shows 29, although 0.29 x 100
// is a hair below 29 in floating point.
int ZoomPercent(float zoom);
// "29%".
std::string ZoomText(float zoom);

// --- the dialog ------------------------------------------------------------------------

enum class AnimControl { None, CurrentFrame, Frames, Width, Height, X, Y, Seed, LoopAnimation, Seamless, Zoom, FrameOffset };

// The dialog's controls as values: what they show and whether they are enabled.
struct AnimForm {
    int animzoom = 100;  // canvas zoom slider, 5..500
    std::string animzoomlvl = "100%";
    int frameslider = 1, frameslidermin = 1, frameslidermax = 100;
    std::string currentframe = "1";
    std::string frames = "30", width = "128", height = "128", x = "0", y = "0", rndseed = "0";
    bool seamless = false, loopanimation = false;
    int zoomslider = 50;  // effect zoom slider, 1..999
    std::string zoom = "100%";
    std::string frameoffset = "0";
    bool autofitEnabled = true, updateEnabled = true;
    // Where the last command moved the focus, and whether the text is selected there.
    AnimControl focus = AnimControl::None;
    bool selectfocus = false;

    // A slider keeps its value inside its range.
    void SetFrameSlider(int min, int max, int value);
    void MoveFocus(AnimControl to, bool select) {
        focus = to;
        selectfocus = select;
    }
};

// Settings of the editor the dialog reads (owned by the main window's settings).
struct AnimSettings {
    int* autoscale = nullptr;        // "-" and "+" rescale the zoom too
    std::string* animationsfolder = nullptr;  // where the export's save dialog starts; written after a save
    int* autofitcentered = nullptr;  // Auto Fit keeps the effect's origin at the frame's centre
    bool AutoScale() const { return autoscale ? *autoscale != 0 : true; }
    bool AutofitCentered() const { return autofitcentered && *autofitcentered != 0; }
};

inline constexpr const char* kPreRenderBusy = "Please wait, Pre Rendering...";
inline constexpr const char* kLoopBusy = "Please wait, Rendering Looped Frames...";
inline constexpr const char* kAutofitFailed = "Couldn't autofit, not enough pixels found to fit!";

class AnimDialogState {
public:
    AnimDialogState(AnimViewerState& viewer, AnimSettings settings = {}) : canvas(viewer), settings(settings) {
        viewer.dialog = this;
    }
    ~AnimDialogState() {
        if (canvas.dialog == this) canvas.dialog = nullptr;
    }
    AnimDialogState(const AnimDialogState&) = delete;
    AnimDialogState& operator=(const AnimDialogState&) = delete;

    AnimViewerState& canvas;
    AnimSettings settings;
    AnimForm form;
    tEffectPtr effect;  // the library's effect the dialog is about

    // Fills the viewer and the controls from the effect (its stored values
    // bounded to the dialog's limits) and pre-renders.
    void Open(const tEffectPtr& libraryeffect);
    // Stores the dialog's settings in the effect; true when any stored value
    // changed. A value the dialog only brought into its range is no change.
    bool WriteBack(tEffect& target) const;
    // Runs a copy of the effect from the Seed field's seed and records the
    // frames. Seamless frames are wrapped into the viewer's frame at `scale`
    // times its size and zoom (2 while an anti-aliased export renders them).
    void preloadeffect(tEffect& source, int frames, int scale = 1);
    // Re-reads Frames and Frame Offset and pre-renders.
    void UpdateEffectPreview(int scale = 1);
    // Closing: playback stops, the snapshots and the manager go, the copy is destroyed.
    void onClose();

    // --- the controls' handlers: each reads the form, which the window has
    // filled from its controls, and leaves in it what the controls show next.
    void OnFramesKillFocus();
    void OnRerenderText();  // Frames, Seed, Frame Offset: text changed
    void OnWidthEnter() { SetWidth(true); }
    void OnWidthKillFocus();
    void OnHeightEnter() { SetHeight(true); }
    void OnHeightKillFocus();
    void OnHalfSize();
    void OnDoubleSize();
    void OnXEnter() { SetX(true); }
    void OnXKillFocus();
    void OnYEnter() { SetY(true); }
    void OnYKillFocus();
    void OnPositionText();  // x, y: text changed
    void OnRndSeedKillFocus();
    void OnRndSeedDClick();
    void OnSeamless();
    void OnLoopAnimation();
    void OnZoomSlider();
    void OnZoomEnter() { SetZoomText(true); }
    void OnZoomKillFocus() { SetZoomText(false); }
    void OnZoomText();
    void OnSpinDown();
    void OnSpinUp();
    void OnFrameOffsetKillFocus();
    void OnAutoFit();
    void OnUpdate() { UpdateEffectPreview(); }
    void OnPlay() { canvas.StartPlayback(); }
    void OnPause() { canvas.StopPlayback(); }
    void OnRecord() { canvas.recordanimation(1, 0); }
    void OnFrameSlider();
    void OnCurrentFrameEnter();
    void OnCanvasZoom();
    void OnHScroll(int thumb);
    void OnVScroll(int thumb);
    // The viewer's playback tick and left-button drag (x, y in canvas pixels).
    void ontick();
    void OnLeftDown() { canvas.Left_mouse_state = 1; }
    void OnLeftUp() { canvas.Left_mouse_state = 0; }
    void OnDrag(int mousex, int mousey);
    // The extra settings: each click flips its setting at once.
    void OnAutoScale();
    void OnCenterAutofit();

private:
    void SetWidth(bool enter);
    void SetHeight(bool enter);
    void SetX(bool enter);
    void SetY(bool enter);
    void SetZoomText(bool enter);
    void ShowZoom();
    // The frame slider and the current-frame field show the viewer's frame.
    void ShowCurrentFrame();
    void SetZoom(float zoom);
    void Resize(int w, int h, float zoomfactor);
    void EnableUpdateWhenSeamless();

    bool optionsloaded_ = false;  // the viewer's options came from the effect once
};
