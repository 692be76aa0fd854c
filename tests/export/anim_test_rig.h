#pragma once
// The animation export's tests run without a display: the recording renderer
// draws, the extended driver's OpenGL calls go to a table of no-ops, and the
// document's busy boxes and messages are recorded.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/ports.h"
#include "export/anim_session.h"
#include "platform/gl_funcs.h"
#include "platform/gl_renderer.h"
#include "platform/render_ext.h"
#include "support/anim_fixture.h"
#include "support/engine_fixture.h"
#include "support/scripted_prompts.h"

// Keeps the extended driver's colour bytes and blend mode with every draw.
class ExtRecorder : public RecordingRenderer {
public:
    struct Ext {
        std::array<uint8_t, 4> color;
        BlendMode blend;
    };
    std::vector<Ext> ext;
    void DrawSubImageRect(RendererImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                          float sh, float hx, float hy, int frame) override {
        RecordingRenderer::DrawSubImageRect(image, x, y, w, h, sx, sy, sw, sh, hx, hy, frame);
        ext.push_back({ColorBytesEXT(), GetBlendEXT()});
    }
};

inline GLStateFuncs NoGL() {
    GLStateFuncs f;
    f.Enable = [](GLenum) {};
    f.Disable = [](GLenum) {};
    f.BlendFunc = [](GLenum, GLenum) {};
    f.AlphaFunc = [](GLenum, GLclampf) {};
    f.Color4ubv = [](const GLubyte*) {};
    f.ClearColor = [](GLclampf, GLclampf, GLclampf, GLclampf) {};
    f.ReadPixels = [](GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) {};
    return f;
}

// Drawing without a display: the recorder is the current renderer, the
// extended driver's OpenGL calls go nowhere and the document's messages are
// recorded.
template <class Recorder>
class HeadlessDrawTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_gl_ = GLState();
        GLState() = NoGL();
        ResetRenderExtState();
        GLMax2D().InvalidateBlend();
        SetCurrentRenderer(&rec_);
        SetPrompts(&messages_);
    }
    void TearDown() override {
        ResetPrompts();
        SetCurrentRenderer(nullptr);
        ResetRenderExtState();
        GLMax2D().InvalidateBlend();
        GLState() = saved_gl_;
        EngineTest::TearDown();
    }

    GLStateFuncs saved_gl_;
    Recorder rec_;
    ScriptedPrompts messages_;
};

// The fixture over any viewer and recorder: AnimTest is the usual one.
template <class Viewer, class Recorder>
class AnimTestOf : public HeadlessDrawTest<Recorder> {
protected:
    void SetUp() override {
        HeadlessDrawTest<Recorder>::SetUp();
        viewer_.cw = 640;
        viewer_.ch = 480;
        viewer_.MakeManager();
    }
    void TearDown() override {
        dialog_.onClose();
        HeadlessDrawTest<Recorder>::TearDown();
    }

    // The effect's stored settings, then the dialog opened on it.
    void Open(const tEffectPtr& fx, int frames, int offset = 0, int seed = 0, bool loop = false) {
        fx->setframes(frames);
        fx->setframeoffset(offset);
        fx->setseed(seed);
        fx->setlooped(loop ? 1 : 0);
        dialog_.Open(fx);
    }
    AnimationManager& pm() { return *viewer_.pm; }

    Viewer viewer_;
    int autoscale_ = 1;
    AnimDialogState dialog_{viewer_, AnimSettings{&autoscale_}};
};
using AnimTest = AnimTestOf<AnimViewerState, ExtRecorder>;
