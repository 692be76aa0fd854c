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
