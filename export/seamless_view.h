#pragma once
// The rendered-animation preview without its window: the animation image,
// how it is laid over the canvas and the frame it is at. The wx canvas
// repaints on a 1 ms timer and calls render.
#include "platform/renderer.h"

// The canvas size of the preview window as first shown.
inline constexpr int kSeamlessPreviewWidth = 700, kSeamlessPreviewHeight = 500;

// Moves the frame position on by half a frame, back to 0 past the last frame,
// and returns the frame to draw: each frame shows on two repaints, the last
// one on one.
int NextSeamlessFrame(float& currentframe, int frames);

class SeamlessCanvasState {
public:
    int cw = 0, ch = 0;  // client size in pixels
    RendererImagePtr anim;
    int seamless = 0;  // 1: the frame tiles the canvas from its top-left corner; 0: once, centred
    float currentframe = 0;

    // One repaint through the current renderer: cleared, then the next frame.
    // An image without frames draws nothing.
    void render();
    // The same without the flip: what render leaves in the back buffer.
    void draw();
};
