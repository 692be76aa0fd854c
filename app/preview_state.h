#pragma once
// The preview's fields that the Preview menu changes, apart from the canvas
// so that the menu's commands run without a window: the background, the
// pause and render-tweening flags and the fixed-rate timer.
#include "app/tweener.h"
#include "platform/clock.h"
#include "platform/renderer.h"

inline constexpr int kPreviewTweenInterval = 1;     // ms between passes with render tweening
inline constexpr int kPreviewPlainInterval = 30;    // ms between passes without it
inline constexpr int kPreviewStatusInterval = 100;  // ms between status-bar refreshes
inline constexpr int kPreviewRestInterval = 100;    // ms between passes while nothing plays (as often as the status bar)

// What the pace of the redraw timer depends on.
struct PreviewActivity {
    bool playing = false;   // the manager runs an effect or holds particles
    bool paused = false;
    bool stopped = false;   // no passes at all (the animation dialog is open)
    bool onscreen = false;  // the canvas has pixels on screen
};

// The redraw timer's interval: the one chosen (1 ms with render tweening, 30
// without) while an effect plays on screen; otherwise a pass has nothing to
// draw and the timer rests, never ticking faster than the chosen interval.
inline int RedrawTimerInterval(const PreviewActivity& a, int chosen) {
    const bool moving = a.playing && !a.paused && !a.stopped && a.onscreen;
    return moving || chosen > kPreviewRestInterval ? chosen : kPreviewRestInterval;
}

struct PreviewState {
    explicit PreviewState(Clock& clock = SystemClock()) : Stage(clock) {}

    int clsred = 0, clsgreen = 0, clsblue = 0;  // background (clear) colour
    int usechecker = 0;                         // the checker tile behind the particles
    tTweener Stage;                             // the fixed-rate timer
    int paused = 0;                             // no drawing and no swap
    int use_tween = 1;                          // only the redraw interval depends on it
    RendererImagePtr BackgroundPicture;         // null when none is loaded
    int UsePicture = 0;                         // the picture tiled behind the particles
};
