/*
 * Steps the preview animation and paints it; the position moves on in draw, so drawing without the
 * flip advances the animation too.
 */
#include "export/seamless_view.h"

int NextSeamlessFrame(float& currentframe, int frames) {
    currentframe += 0.5f;
    // With 3 frames the position goes 0.5, 1, 1.5, 2, then 2.5 exceeds 2 and becomes 0, so frames
    // 0, 1, 1, 2, 0 are drawn.
    if (currentframe > float(frames - 1)) currentframe = 0;
    return int(currentframe);
}

void SeamlessCanvasState::render() {
    draw();
    CurrentRenderer().Flip(1);
}

void SeamlessCanvasState::draw() {
    Renderer2D& r = CurrentRenderer();
    r.Cls();
    if (!anim || anim->Frames() < 1) return;
    r.SetScale(1, 1);
    r.SetColor(255, 255, 255);
    r.SetAlpha(1);
    r.SetBlend(BlendMode::Alpha);
    r.SetRotation(0);
    const int frame = NextSeamlessFrame(currentframe, anim->Frames());
    if (seamless) {
        // The tiles start at the top-left corner, whatever handle the image had.
        anim->SetHandle(0, 0);
        r.TileImage(*anim, 0, 0, frame);
    } else {
        anim->MidHandle();
        r.DrawImage(*anim, float(cw / 2), float(ch / 2), frame);
    }
}
