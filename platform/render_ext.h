#pragma once
// A small driver layer beside the 2-D renderer for drawing with premultiplied
// colour: its own blend table (premultiplied alpha and light, plus screen), a
// colour multiplied by the alpha, and a clear colour with alpha. It draws
// nothing itself; the 2-D renderer draws with the OpenGL state it leaves.
#include <array>
#include <cstdint>

#include "platform/blend_mode.h"
#include "platform/pixmap.h"

class TGraphicsDriverEXT {
public:
    virtual ~TGraphicsDriverEXT() = default;
    virtual void SetBlend(BlendMode mode) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetColor(int r, int g, int b) = 0;
    virtual void SetClsColor(int r, int g, int b, float alpha) = 0;
};

class TSprite2DDriverEXT : public TGraphicsDriverEXT {
public:
    // A null pixmap when the size is not positive or the rectangle misses the
    // frame buffer; a rectangle partly outside it is clipped to it.
    virtual Pixmap GrabPixmap(int x, int y, int width, int height) = 0;

    BlendMode blend_mode = BlendMode::Unset;  // the last mode set
};

class TGLSprite2DDriverEXT : public TSprite2DDriverEXT {
public:
    // Mask, solid, premultiplied alpha, premultiplied light, shade and
    // screen; anything else turns blending and the alpha test off. Setting
    // the cached mode again sends nothing to OpenGL.
    void SetBlend(BlendMode mode) override;
    void SetAlpha(float alpha) override;
    void SetColor(int r, int g, int b) override;
    void SetClsColor(int r, int g, int b, float alpha) override;
    Pixmap GrabPixmap(int x, int y, int width, int height) override;
    TGLSprite2DDriverEXT* Create() { return this; }

    float currentalpha = 0;
    int currentred = 0, currentgreen = 0, currentblue = 0;
};

TGLSprite2DDriverEXT* GLSprite2DDriverEXT();
// Raises the fatal "Couldnt't set extended drivers" when driver is null.
void SetGraphicsDriverEXT(TGraphicsDriverEXT* driver);
TGraphicsDriverEXT* GetGraphicsDriverEXT();
void BindSprite2DDriverEXT();

// These forward to the bound driver; with none bound they do nothing (and
// GetBlendEXT reads Unset, GrabPixmapEXT a null pixmap).
void SetBlendEXT(BlendMode mode);
void SetAlphaEXT(float alpha);
void SetColorEXT(int r, int g, int b);
void SetClsColorEXT(int r, int g, int b, float alpha);
Pixmap GrabPixmapEXT(int x, int y, int width, int height);
BlendMode GetBlendEXT();

// Make the next real mode reach OpenGL on the plain renderer / on both sides
// after the other one has changed the shared OpenGL state.
void ResetBlendState();
void ResetBlendStateEXT();

// The RGBA bytes last sent to OpenGL as the current colour.
const std::array<uint8_t, 4>& ColorBytesEXT();

// Forgets the drivers and the colour; for tests.
void ResetRenderExtState();
