#pragma once
// The animation dialog without its window: the viewer's state (frame size,
// position, zoom, the recording manager and its effect copy, the export
// options), the dialog's controls as plain values, and every command of the
// dialog as a function over them. The wx dialog and canvas only copy their
// controls into the form, call a command and show the form again; tests call
// the commands directly.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "document/model.h"
#include "export/anim_recording.h"
#include "export/export_options.h"
#include "platform/renderer.h"

class AnimDialogState;

// --- the dialog's limits, applied in one place each ----------------------------

inline constexpr int kMaxAnimFrames = kSnapshotFrames;
inline constexpr int kMaxFrameOffset = 100000;
inline constexpr int kMaxAnimSize = 8192;
inline constexpr int kRecordingParticles = 10000;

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

// --- export option texts, by index ------------------------------------------------

inline constexpr std::string_view kColourOptionTexts[] = {"Full Colour", "Grey Scale", "1 Colour", "1 Colour Alpha",
                                                          "Greyscale Alpha"};
inline constexpr std::string_view kSaveOptionTexts[] = {"Save as Sprite Sheet", "Save as Strip",
                                                        "Save Frames Separately", "Save as gif"};
inline constexpr std::string_view kBorderOptionTexts[] = {"No Border", "Transparent Border", "Non-Seamless Border",
                                                          "Seamless Border"};
// The text of an option index; empty when a file stored an index beyond the list.
std::string OptionText(std::span<const std::string_view> texts, int index);
// The export options an effect stores, as the options dialog shows them.
ExportOptionsForm StoredExportForm(const tEffect& effect);

// --- the export's ways out ---------------------------------------------------------------

// The save dialog of the export: title, starting folder and filter.
struct ExportSaveRequest {
    std::string title, folder, filter;
};
struct ExportSaveAnswer {
    bool ok = false;  // false: cancelled
    std::string path;
    int filterIndex = 0;
};
// Asks for the file an export writes. The program sets one that goes through
// its prompts; the window's default shows the toolkit's save dialog.
using AnimationFileChooser = std::function<ExportSaveAnswer(const ExportSaveRequest&)>;
void SetAnimationFileChooser(AnimationFileChooser chooser);  // an empty one restores the default
const AnimationFileChooser& GetAnimationFileChooser();

// The progress shown while the frames render.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void Update(int value) = 0;
};

inline constexpr const char* kExportOptionsTitle = "Export Options";
inline constexpr const char* kPreviewOptionsTitle = "Preview Seamless";
inline constexpr const char* kSaveAnimationTitle = "Save Animation as...";
inline constexpr const char* kExportProgressTitle = "Please wait...";
inline constexpr const char* kExportProgressMessage = "Rendering";
inline constexpr const char* kSavingAnimationBusy = "Please wait, saving animation...";
// Exported frames are rendered in tiles of at most this size.
inline constexpr int kExportTile = 256;

// --- the viewer ------------------------------------------------------------------------

struct AnimScrollBar {
    bool enabled = false;
    int position = 0, thumb = 0, range = 0, page = 0;
    friend bool operator==(const AnimScrollBar&, const AnimScrollBar&) = default;
};

// The animation viewer's state; the wx canvas derives from it.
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
    int currentcolouroption = 0;
    std::string currentcolouroption_str;
    int currentsaveoption = 0;
    std::string currentsaveoption_str;
    int currenttransparencyoption = 0, currentaaoption = 0;
    int currentborderoption = 0;
    std::string currentborderoption_str;
    int currentframestep = 0, currentsheetcolumns = 0, currentspecifycolumns = 0;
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
    // around the frame's centre) and adds the copies across the edges.
    virtual void MakeSeamless();
    // Undoes the wrap; the copies stay, and plain drawing skips them.
    virtual void RestoreParticleCoords();
    // Export of the snapshots. record 1 asks for a file and writes it (the
    // result is null); record 0 renders into memory and returns the frames as
    // one animation image. nodialog 1 uses the current options without asking.
    virtual RendererImagePtr recordanimation(int record, int nodialog);
    // Clears (to the background colour, or to it with alpha 0 when
    // transparent) and draws a snapshot for reading back.
    virtual void rendersnapshot(int frame, int ignored, int transparent, int ignored2);
    // The export options as the options dialog starts from them, and taken from it.
    ExportOptionsForm ExportForm() const;
    void TakeExportForm(const ExportOptionsForm& form);

    // The export's ways out. The window shows the options dialog, the save
    // dialog and the progress; here the options are taken as they are, the
    // file comes from the chooser set (none: cancelled) and no progress shows.
    virtual bool ShowExportOptions(ExportOptionsForm& form, int record);
    virtual ExportSaveAnswer AskExportFile(const ExportSaveRequest& request);
    virtual std::unique_ptr<ExportProgress> ShowExportProgress(int maximum);
    // The canvas becomes the graphics target (cw and ch its size in pixels).
    virtual void MakeExportTarget() {}

    // What the window does: repaint, run or stop the 30 ms playback timer.
    virtual void RequestRefresh() { ++refreshes; }
    virtual void StartPlayback() { playing = true; }
    virtual void StopPlayback() { playing = false; }
};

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
inline constexpr const char* kAutofitBusy = "Please wait...";
inline constexpr const char* kSeamlessBusy = "Please wait, Making it Seamless...";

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
    // Runs a copy of the effect from the Seed field's seed and records the frames.
    void preloadeffect(tEffect& source, int frames);
    // Re-reads Frames and Frame Offset and pre-renders.
    void UpdateEffectPreview();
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
