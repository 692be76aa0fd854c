#pragma once
// The colour band's edits of an emitter's red, green and blue graphs, as
// functions the colour panel calls and tests drive without a window. Each
// command changes the band and the keys and returns the undo text, or nothing
// when it had nothing to act on. The panel then ends every change the same
// way: CompileColourGraphs, the preview update, and the snapshot with the
// text (compiled first: a snapshot shares the compiled tables).
//
// A notch stands for up to three keys; a channel whose graph has no key at
// the notch's frame is left alone by every edit.
#include <optional>
#include <string>

#include "editing/colour_band.h"
#include "engine/emitter_graphs.h"
#include "engine/update_mode.h"

// Undo texts, after the emitter's name.
inline constexpr const char* kColourNodeMoved = " emitter colour node moved";
inline constexpr const char* kColourNodeDeleted = " emitter colour node deleted";
inline constexpr const char* kColourNodeModified = " emitter colour node modified";
inline constexpr const char* kColourNodeAdded = " emitter colour node added";
inline constexpr const char* kColoursCleared = " emitter colours cleared";
inline constexpr const char* kColourHueAdjusted = " emitter colour hue adjusted";
std::string ColourHistoryText(const veEntity& emitter, const char* what);

// After the keys changed. Update mode 0 (compiled) builds the three colour
// tables and analyses the emitter; otherwise the particles run on live
// interpolation, so the quick tables are built and nothing is bypassed (the
// analysis would read the quick tables' age-0 values and stop, for one, an
// animation whose frame rate starts at 0).
void CompileColourGraphs(veEmitterGraphs& emitter, UpdateMode updatemode);

// The band shows the emitter: its notches replaced by the emitter's keys.
void LoadColourNotches(tColorband& band, const veEmitterGraphs& emitter);

// One step of a drag: the selected notch goes to x (panel pixels) and its keys
// take its position as frame, the three graphs sorted again. False, changing
// nothing, without a selected notch, on a band of no width or when the notch
// stays where it was.
bool DragColourNotch(tColorband& band, veEmitterGraphs& emitter, float x);

// The selected notch and its keys go.
std::optional<std::string> DeleteColourNotch(tColorband& band, veEmitterGraphs& emitter);
// The selected notch and its keys take the colour (channels 0..255).
std::optional<std::string> EditColourNotch(tColorband& band, veEmitterGraphs& emitter, int red, int green,
                                           int blue);
// A notch with new keys where the menu was opened (ex, panel pixels), or at 0
// on an empty band; it becomes the selected notch. A click in the band's
// margin gives a position just outside 0..1. Nothing happens on a band of no
// width that has notches.
std::optional<std::string> AddColourNotch(tColorband& band, veEmitterGraphs& emitter, int red, int green, int blue,
                                          float ex);
// The three graphs and the band hold one white key (notch) at 0, selected.
std::string ClearColourNotches(tColorband& band, veEmitterGraphs& emitter);

// Hue dialog. While it is open, every notch shows its colour from before the
// dialog shifted by the slider's degrees; the keys stay as they were.
void ShiftColourHues(tColorband& band, int degrees);
// OK: the shifted colours become the notches' own and their keys take them.
std::string ApplyColourHue(tColorband& band, veEmitterGraphs& emitter);
// Cancel: the colours from before the dialog.
void CancelColourHue(tColorband& band);

// The popup menu's items the band enables; "Clear All" and "Adjust Hue" are
// always enabled.
struct ColourPopupItems {
    bool deleteitem = false;
    bool edititem = false;
    bool additem = false;
    bool operator==(const ColourPopupItems&) const = default;
};

// The colour panel's band and mouse state. The panel forwards each mouse
// event; a drag updates the keys on every motion and leaves one undo text for
// its release.
class ColourBandControl {
public:
    tColorband colorgadget;
    int Left_mouse_state = 0;  // 1 while the left button is held
    int ex = 0, ey = 0;        // last mouse position over the panel
    int PopUpActive = 0;       // 1 from a right press until the next hover
    std::string colourhistorytext;  // the text of a drag in progress

    // True when a drag moved the selected notch's keys: the panel compiles
    // and updates the preview (the snapshot waits for the release). Without
    // the left button held the notch under the mouse becomes selected.
    bool Motion(int x, int y, veEmitterGraphs* emitter);
    void LeftDown();
    // Ends a drag with nothing selected; returns its undo text (empty when
    // nothing moved).
    std::string LeftUp();
    ColourPopupItems RightDown();
    // The hover selection ends unless a drag or the popup menu holds it.
    void Leave();
};
