// The editor's particle drawing, on the recording renderer with the extended
// driver's OpenGL calls recorded through the state table: what is drawn, where,
// in which order, and how the two blend caches are reset around a pass.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/copies.h"
#include "engine/editor_particle_manager.h"
#include "engine/effect.h"
#include "engine/emitter.h"
#include "engine/engine_state.h"
#include "engine/particle.h"
#include "engine/shapes.h"
#include "platform/gl_funcs.h"
#include "platform/gl_renderer.h"
#include "platform/random.h"
#include "platform/recording_renderer.h"
#include "platform/render_ext.h"

namespace {

// A function-local static can be reached from the captureless lambdas in GLRecorder and from
// DrawRecorder alike, so OpenGL calls, draws and colour restores fall into one sequence. Nothing
// empties it by itself: a test clears it right before the stretch it compares.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A constant without a case comes out as its decimal number, so an unexpected mode still shows up
// in a failed comparison instead of being lost.
std::string Name(GLenum e) {
    switch (e) {
        case GL_BLEND: return "BLEND";
        case GL_ALPHA_TEST: return "ALPHA_TEST";
        case GL_ONE: return "ONE";
        case GL_ONE_MINUS_SRC_ALPHA: return "ONE_MINUS_SRC_ALPHA";
        case GL_SRC_ALPHA: return "SRC_ALPHA";
        default: return std::to_string(e);
    }
}

// Color and AlphaFunc are logged without their arguments: the log proves order only, and colour
// values are checked through DrawRecorder's ext list. ReadPixels leaves the caller's buffer
// untouched.
GLStateFuncs GLRecorder() {
    GLStateFuncs f;
    f.Enable = [](GLenum e) { Calls().push_back("Enable " + Name(e)); };
    f.Disable = [](GLenum e) { Calls().push_back("Disable " + Name(e)); };
    f.BlendFunc = [](GLenum s, GLenum d) { Calls().push_back("BlendFunc " + Name(s) + " " + Name(d)); };
    f.AlphaFunc = [](GLenum, GLclampf) { Calls().push_back("AlphaFunc"); };
    f.Color4ubv = [](const GLubyte*) { Calls().push_back("Color"); };
    f.ClearColor = [](GLclampf, GLclampf, GLclampf, GLclampf) { Calls().push_back("ClearColor"); };
    f.ReadPixels = [](GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) {};
    return f;
}

// Keeps, with every draw, the extended driver's colour bytes and blend mode,
// and logs draws and colour restores among the OpenGL calls.
class DrawRecorder : public RecordingRenderer {
public:
    struct Ext {
        std::array<uint8_t, 4> color;
        BlendMode blend;
    };
    // Entry i belongs to draws[i] only as long as both lists are cleared together, as the
    // fixture's Draw does.
    std::vector<Ext> ext;
    // Runs after the draw has been recorded and logged, so a test can change state in the middle
    // of a pass. Empty means no hook.
    std::function<void()> on_draw;

    void DrawSubImageRect(RendererImage& image, float x, float y, float w, float h, float sx, float sy, float sw,
                          float sh, float hx, float hy, int frame) override {
        // The driver's colour and mode are read at the moment of the draw, because the next
        // particle may overwrite them.
        RecordingRenderer::DrawSubImageRect(image, x, y, w, h, sx, sy, sw, sh, hx, hy, frame);
        ext.push_back({ColorBytesEXT(), GetBlendEXT()});
        Calls().push_back("Draw");
        if (on_draw) on_draw();
    }
    // Logs every SetColor on the plain renderer, including a test's own. Particle colours go
    // through the extended driver and appear as "Color", which keeps the two apart in the log.
    void SetColor(int r, int g, int b) override {
        RecordingRenderer::SetColor(r, g, b);
        Calls().push_back("Restore colour");
    }
};

// A sheet of four 8 x 8 frames side by side.
TAnimImagePtr FourFrames() {
    // With frames 8 pixels wide, frame n starts at source x = 8n, so a recorded sx of 24 means
    // frame 3.
    Pixmap sheet(32, 8);
    sheet.Clear(0xFFFFFFFF);
    return LoadShapeFromStream(ShapeSource(sheet), 8, 8, 4, 0, "");
}

// fmod keeps the sign of its argument, hence the added turn and the second fmod: -5 gives -5, then
// 355; 370 gives 10, then 370, then 10 again.
float Degrees360(float a) { return std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f); }

class EditorDrawingTest : public ::testing::Test {
protected:
    // The order matters. The recorder replaces the OpenGL table before the two resets, so whatever
    // they send is recorded instead of reaching a real context. The driver state is reset before
    // Create, since Create keeps a driver that is already set. The log is cleared last, so no test
    // sees the calls of the setup.
    void SetUp() override {
        saved_gl_ = GLState();
        GLState() = GLRecorder();
        ResetRenderExtState();
        GLMax2D().InvalidateBlend();
        SetCurrentRenderer(&rec_);
        shape_ = FourFrames();
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // shape_ without checking it.
        ASSERT_TRUE(shape_);
        fx_ = std::make_shared<veEffect>();
        em_ = std::make_shared<veEmitter>();
        em_->blendmode = BlendMode::Alpha;
        pm_ = std::make_unique<tParticleManager>();
        pm_->Create(64, 1);
        // The centre is (100, 50): with the camera untouched, world (0, 0) is drawn there, which
        // is where the 100 in the expected positions comes from.
        pm_->SetScreenSize(200, 100);
        fx_->assignParticleManager(pm_.get());
        Calls().clear();
    }
    // The manager goes first, while the effect, emitter and shape its particles refer to still
    // exist. The renderer pointer is dropped before rec_ is destroyed, and the real OpenGL table
    // returns last, after the resets that could still call through it.
    void TearDown() override {
        pm_.reset();
        SetCurrentRenderer(nullptr);
        ResetRenderExtState();
        GLMax2D().InvalidateBlend();
        GLState() = saved_gl_;
    }

    // A particle at rest at world (x, y), one update old.
    veParticle* Place(float x, float y, int z = 0, veEffect* owner = nullptr, int grouped = 0) {
        veParticle* p = pm_->GrabParticle(owner ? owner : fx_.get(), grouped, z);
        EXPECT_NE(p, nullptr);
        p->emitter = em_.get();
        p->avatar = shape_;
        // At age 0 the particle would not be drawn unless its emitter is marked single.
        p->age = 30;
        // Old and current position are equal, so the tween cannot move the particle until a test
        // sets them apart.
        p->wx = p->oldwx = x;
        p->wy = p->oldwy = y;
        // This is the culling margin around the viewport, so it decides how far outside a particle
        // is still drawn.
        p->Image_Diameter = 8;
        return p;
    }
    // Draws one pass and returns what the recording renderer saw.
    const std::vector<RecordedDraw>& Draw(float tween) {
        // The result refers to rec_.draws itself, so the next call overwrites it. A test that
        // compares two passes must take a copy.
        rec_.draws.clear();
        rec_.ext.clear();
        pm_->DrawParticles(tween, 0);
        return rec_.draws;
    }

    GLStateFuncs saved_gl_;
    DrawRecorder rec_;
    TAnimImagePtr shape_;
    std::shared_ptr<veEffect> fx_;
    std::shared_ptr<veEmitter> em_;
    std::unique_ptr<tParticleManager> pm_;
};

TEST_F(EditorDrawingTest, CreateKeepsLayerZeroAndInstallsTheDriverOnce) {
    // The fixture's Create ran with no driver set, so the default one found here was installed by
    // it.
    EXPECT_EQ(GetGraphicsDriverEXT(), GLSprite2DDriverEXT());
    SetBlendEXT(BlendMode::Light);
    EXPECT_EQ(GetBlendEXT(), BlendMode::Light) << "the installed driver is bound";

    // A driver set before is kept.
    struct Other : TSprite2DDriverEXT {
        void SetBlend(BlendMode mode) override { blend_mode = mode; }
        void SetAlpha(float) override {}
        void SetColor(int, int, int) override {}
        void SetClsColor(int, int, int, float) override {}
        Pixmap GrabPixmap(int, int, int, int) override { return {}; }
    } other;
    SetGraphicsDriverEXT(&other);
    tParticleManager second;
    // A pool of four particles and three requested effect layers.
    second.Create(4, 3);
    EXPECT_EQ(GetGraphicsDriverEXT(), &other);
    // Also takes the pointer to the local driver out of the global state before that object goes
    // out of scope.
    ResetRenderExtState();

    // Three layers asked for, lists for one: effects and particles of any
    // layer run and draw on layer 0.
    EXPECT_EQ(second.effectlayers, 3);
    EXPECT_EQ(second.InUse.size(), 1u);
    EXPECT_EQ(second.effects.size(), 1u);
    EXPECT_EQ(second.GetParticlesUnUsed(), 4);
    auto fx = std::make_shared<veEffect>();
    fx->assignParticleManager(&second);
    second.AddEffect(fx, 2);
    ASSERT_EQ(second.effects[0].size(), 1u);
    EXPECT_NE(second.GrabParticle(fx.get(), 0, 4), nullptr);
    // The first index is the effect layer, the second the particle's z-layer: only the effect
    // layer collapses to 0, while z 4 is kept.
    EXPECT_EQ(second.InUse[0][4].size(), 1u);
    second.removeeffect(fx.get());
    EXPECT_TRUE(second.effects[0].empty());
}

TEST_F(EditorDrawingTest, FrameIndexWrapsAndIsClampedToTheShape) {
    // An animated frame is tweened, wrapped by the four frames and then truncated: -1 to 0 at 0.5
    // is -0.5, wraps to 3.5 and gives 3. Adding 4 to the remainder of -4.0 without a second wrap
    // would give 4, one past the last frame. A still particle ignores the old frame and the tween,
    // and clamps instead of wrapping.
    struct Case {
        const char* what;
        int animating;
        float old_frame, frame, tween;
        int expected;
    } cases[] = {
        {"tweened -0.5 wraps to the last frame", 1, -1, 0, 0.5f, 3},
        {"tweened 4.0 wraps to 0", 1, 4, 4, 0.5f, 0},
        {"tweened -4.0 gives 0, not 4", 1, -4, -4, 0.5f, 0},
        {"tweened 5.5 wraps to 1", 1, 5, 6, 0.5f, 1},
        {"tween 0 is the old frame", 1, 1, 3, 0.0f, 1},
        {"between frames truncates", 1, 1, 3, 0.75f, 2},
        {"still: the current frame", 0, 0, 2, 0.5f, 2},
        {"still: past the shape clamps to the last", 0, 0, 7, 0.5f, 3},
        {"still: negative clamps to 0", 0, 0, -2, 0.5f, 0},
    };
    veParticle* p = Place(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->animating = c.animating;
        p->oldcurrentframe = c.old_frame;
        p->currentframe = c.frame;
        const auto& draws = Draw(c.tween);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].sx, float(c.expected * 8));
    }

    // A shape without frames draws nothing at all.
    auto empty = std::make_shared<TAnimImage>(*shape_);
    // Changed on a copy, so shape_ keeps its four frames.
    empty->frames = 0;
    p->avatar = empty;
    // Both paths need the check: there is no wrapping by 0 frames, and clamping to the last frame
    // would give -1.
    p->animating = 1;
    EXPECT_TRUE(Draw(0.5f).empty());
    p->animating = 0;
    EXPECT_TRUE(Draw(0.5f).empty());
}

TEST_F(EditorDrawingTest, RotationTweensTheShortWayAndRelativeReplacesTheOwnAngle) {
    // A difference beyond 180 is taken the other way round. From 359 to 1 it is -358, which
    // becomes 2, so half way is 360, the same as 0. From 350 to 10 it is -340, which becomes 20,
    // so a quarter is 355. Exactly 180 is left as it is: 10 + 90 = 100.
    struct Case {
        const char* what;
        int relative;
        float old_rel, rel, tween, expected;
    } cases[] = {
        {"359 to 1 turns through 0", 1, 359, 1, 0.5f, 0},
        {"1 to 359 turns back through 0", 1, 1, 359, 0.25f, 0.5f},
        {"350 to 10 at a quarter", 1, 350, 10, 0.25f, 355},
        {"10 to 20, no wrap", 1, 10, 20, 0.5f, 15},
        {"10 to 190, exactly 180, no wrap", 1, 10, 190, 0.5f, 100},
        {"not relative: the own angle, 40 to 60", 0, 359, 1, 0.5f, 50},
    };
    veParticle* p = Place(0, 0);
    // Half way this is 50. In the relative rows it must leave no trace, so a sum of both angles
    // would fail them.
    p->oldangle = 40;
    p->angle = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        em_->anglerelative = c.relative;
        p->oldrelativeangle = c.old_rel;
        p->relativeangle = c.rel;
        const auto& draws = Draw(c.tween);
        ASSERT_EQ(draws.size(), 1u);
        // Compared within one turn, because 360 and 0 are the same rotation but different numbers.
        EXPECT_NEAR(Degrees360(draws[0].rotation), c.expected, 1e-3);
    }
}

// The engine's manager and the editor's work a particle out alike (place,
// handle, rotation, scale, frame); they differ only in the driver they draw
// through and in the relative angle, which the engine adds to the own angle.
TEST_F(EditorDrawingTest, EngineAndEditorManagersPoseAParticleAlike) {
    veParticleManager engine;
    engine.Create(8, 1);
    engine.SetScreenSize(200, 100);
    auto enginefx = std::make_shared<veEffect>();
    enginefx->assignParticleManager(&engine);
    for (veParticleManager* m : {static_cast<veParticleManager*>(pm_.get()), &engine}) {
        // Set once only, so the previous camera still has its starting values and the rows compare
        // the tweening of the camera too.
        m->SetOrigin(6, -4, 1.5f);
        m->SetAngle(30);
    }
    veParticle* ed = Place(10, -5);
    veParticle* en = engine.GrabParticle(enginefx.get(), 0, 0);
    ASSERT_NE(en, nullptr);

    struct Case {
        const char* what;
        int handlecenter, relative, animating;
        float oldframe, frame, oldz, z, oldrel, rel, tween;
    } cases[] = {
        {"at rest, own handle, still frame", 0, 0, 0, 0, 2, 1, 1, 0, 0, 0.5f},
        {"centred handle, frame wrapping backwards", 1, 0, 1, -1, 0, 1, 1, 0, 0, 0.5f},
        {"growing z, frame past the shape", 0, 0, 0, 0, 9, 1, 2, 0, 0, 0.25f},
        {"relative angle across 0", 0, 1, 1, 1, 3, 1, 1, 350, 10, 0.25f},
        {"tween 0: the previous update", 1, 1, 1, 0, 2, 0.5f, 1, 10, 20, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        em_->handlecenter = c.handlecenter;
        em_->anglerelative = c.relative;
        // Both particles get identical values and share em_, so any difference in the draws comes
        // from the managers.
        for (veParticle* p : {ed, en}) {
            p->emitter = em_.get();
            p->avatar = shape_;
            p->age = 30;
            p->oldwx = 4, p->wx = 10, p->oldwy = -9, p->wy = -5;
            p->oldangle = 40, p->angle = 60;
            p->oldscalex = 1, p->scalex = 2, p->oldscaley = 0.5f, p->scaley = 1;
            p->oldz = c.oldz, p->z = c.z;
            p->animating = c.animating;
            p->oldcurrentframe = c.oldframe, p->currentframe = c.frame;
            p->oldrelativeangle = c.oldrel, p->relativeangle = c.rel;
            p->handlex = 3, p->handley = 1;
            p->Image_Diameter = 8;
        }
        // A real copy, since the list it comes from is cleared for the engine's pass.
        const std::vector<RecordedDraw> edited = Draw(c.tween);
        rec_.draws.clear();
        engine.DrawParticles(c.tween, 0);
        ASSERT_EQ(edited.size(), 1u);
        ASSERT_EQ(rec_.draws.size(), 1u);
        const RecordedDraw &a = edited[0], &b = rec_.draws[0];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.hx, b.hx);
        EXPECT_EQ(a.hy, b.hy);
        EXPECT_EQ(a.sx, b.sx) << "the same frame";
        EXPECT_EQ(a.scale_x, b.scale_x);
        EXPECT_EQ(a.scale_y, b.scale_y);
        // The own angle tweened from 40 to 60: 45 at tween 0.25 and 40 at tween 0. When the angle
        // is not relative both managers use the own angle, so the difference is 0.
        const float own = c.relative ? 40 + c.tween * 20 : 0;
        EXPECT_NEAR(b.rotation - a.rotation, own, 1e-3);
    }
}

TEST_F(EditorDrawingTest, CameraIsTweenedAndCullingIsStrict) {
    veParticle* p = Place(0, 0);
    // Half way the x scale is 2 and z is 1.5, and the drawn scale is their product, 3. The y scale
    // stands still at 2, so only z changes it.
    p->oldscalex = 1, p->scalex = 3;
    p->oldscaley = 2, p->scaley = 2;
    p->oldz = 1, p->z = 2;

    // Camera moved since the last update: half way at tween 0.5.
    pm_->SetOrigin(100, 0, 1);
    auto draws = Draw(0.5f);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].x, 50);  // centre 100, camera at x 50
    EXPECT_FLOAT_EQ(draws[0].y, 50);
    EXPECT_FLOAT_EQ(draws[0].scale_x, 2 * 1.5f);
    EXPECT_FLOAT_EQ(draws[0].scale_y, 2 * 1.5f);
    draws = Draw(1.0f);
    ASSERT_EQ(draws.size(), 1u);
    // At tween 1 the camera is fully at x 100, so the particle sits at 100 - 100 = 0.
    EXPECT_FLOAT_EQ(draws[0].x, 0);

    // Zooming scales positions about the centre, and sizes.
    pm_->SetOrigin(0, 0, 1);
    // The second call turns the first into the previous camera, so the zoom runs from 1 to 2 and
    // is 1.5 half way. World x 10 then lands at 100 + 15 = 115.
    pm_->SetOrigin(0, 0, 2);
    p->wx = p->oldwx = 10;
    draws = Draw(0.5f);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].x, 100 + 10 * 1.5f);
    // Own scale 2, z 1.5 and zoom 1.5 multiply to 4.5.
    EXPECT_FLOAT_EQ(draws[0].scale_x, 2 * 1.5f * 1.5f);

    // Setting the same camera twice makes previous and current equal, so the tween has no part in
    // the culling cases.
    pm_->SetOrigin(0, 0, 1);
    pm_->SetOrigin(0, 0, 1);

    // Margin of the particle's diameter (8) round the 200 x 100 viewport; the
    // edges themselves are outside.
    struct Case {
        float x, y;
        bool drawn;
    } cases[] = {
        {-108, 0, false}, {-107.5f, 0, true}, {108, 0, false}, {107.5f, 0, true},
        {0, -58, false},  {0, -57.5f, true},  {0, 58, false},  {0, 57.5f, true},
    };
    pm_->SetScreenPosition(0, 0);
    // World x -108 is screen x -8, exactly the margin, and is skipped; -107.5 is -7.5 and is
    // drawn. The far side mirrors this at 208, and vertically the limits are -8 and 108 around the
    // centre 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world (" << c.x << ", " << c.y << ")");
        p->wx = p->oldwx = c.x;
        p->wy = p->oldwy = c.y;
        EXPECT_EQ(Draw(0.5f).size(), c.drawn ? 1u : 0u);
    }

    // A turned camera turns positions and adds its angle to the sprite's.
    pm_->SetAngle(90);
    // Twice again, so that the angle is 90 at any tween.
    pm_->SetAngle(90);
    p->wx = p->oldwx = 10;
    p->wy = p->oldwy = 0;
    p->oldangle = p->angle = 10;
    draws = Draw(0.5f);
    ASSERT_EQ(draws.size(), 1u);
    // A quarter turn takes the offset (10, 0) to (0, 10), hence screen (100, 60), and the rotation
    // is 90 + 10.
    EXPECT_NEAR(draws[0].x, 100, 1e-4);
    EXPECT_NEAR(draws[0].y, 60, 1e-4);
    EXPECT_NEAR(draws[0].rotation, 100, 1e-4);
}

TEST_F(EditorDrawingTest, NewParticlesWaitAFrameUnlessSingle) {
    veParticle* p = Place(0, 0);
    p->age = 0;
    EXPECT_TRUE(Draw(0.5f).empty());
    em_->singleparticle = 1;
    EXPECT_EQ(Draw(0.5f).size(), 1u);
    // Without an emitter there is no single flag and no blend mode to read, and the particle is
    // passed over.
    p->emitter = nullptr;
    EXPECT_TRUE(Draw(0.5f).empty());
}

TEST_F(EditorDrawingTest, HandleColourAndBlendComeFromTheParticleAndEmitter) {
    veParticle* p = Place(0, 0);
    p->handlex = 3, p->handley = 5;
    p->alpha = 0.5f;
    p->red = 255, p->green = 128, p->blue = 0;
    em_->blendmode = BlendMode::Screen;
    auto draws = Draw(0.5f);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].hx, 3);
    EXPECT_EQ(draws[0].hy, 5);
    // Each channel is multiplied by alpha and truncated: 255 * 0.5 = 127.5 gives 127, and 128 *
    // 0.5 gives 64. The alpha byte is 127 by the same rule.
    EXPECT_EQ(rec_.ext[0].color, (std::array<uint8_t, 4>{127, 64, 0, 127})) << "premultiplied";
    EXPECT_EQ(rec_.ext[0].blend, BlendMode::Screen);

    // Centred: the frame's middle for a sheet, the image's own for one frame.
    em_->handlecenter = 1;
    draws = Draw(0.5f);
    // The particle's own handle (3, 5) no longer counts; half of an 8 x 8 frame does, not half of
    // the 32-pixel sheet.
    EXPECT_EQ(draws[0].hx, 4);
    EXPECT_EQ(draws[0].hy, 4);
    // Odd sides show that the halves are whole numbers: 9 gives 4 and 7 gives 3.
    Pixmap odd(9, 7);
    odd.Clear(0xFFFFFFFF);
    p->avatar = LoadShapeFromStream(ShapeSource(odd), 0, 0, 1, 0, "");
    ASSERT_TRUE(p->avatar);
    draws = Draw(0.5f);
    EXPECT_EQ(draws[0].hx, 4);
    EXPECT_EQ(draws[0].hy, 3);
}

TEST_F(EditorDrawingTest, DrawsZLayersThenGroupedParticlesWithTheirSubEffects) {
    // Ungrouped, listed out of z order.
    Place(2, 0, 2);
    Place(0, 0, 0);
    Place(1, 0, 1);
    // Grouped: an effect with a particle on z 1 and one on z 0 carrying a
    // sub-effect, then a second effect.
    auto a = std::make_shared<veEffect>();
    auto b = std::make_shared<veEffect>();
    auto sub = std::make_shared<veEffect>();
    for (auto* e : {a.get(), b.get(), sub.get()}) e->assignParticleManager(pm_.get());
    pm_->AddEffect(a, 0);
    pm_->AddEffect(b, 0);
    // Placed before the z 0 particle of the same effect, so drawing in order of creation would
    // fail.
    Place(11, 0, 1, a.get(), 1);
    veParticle* carrier = Place(10, 0, 0, a.get(), 1);
    carrier->AddChild(sub.get());
    // This z of 5 counts only within the sub-effect. The particle is drawn right after its carrier
    // and so before the one at x 11, whose z is 1.
    Place(20, 0, 5, sub.get(), 1);
    Place(30, 0, 0, b.get(), 1);

    // World x serves as the particle's label. Ungrouped ones come first by z (0, 1, 2), then
    // effect a by z with the sub-effect after its carrier (10, 20, 11), then effect b (30),
    // although its particle is on z 0.
    const std::vector<float> expected = {0, 1, 2, 10, 20, 11, 30};
    // Layers 3 and -1 do not exist in this manager and must draw the same as layer 0. The
    // fixture's Draw cannot be used, as it passes 0.
    for (int layer : {0, 3, -1}) {
        SCOPED_TRACE(layer);
        rec_.draws.clear();
        pm_->DrawParticles(0.5f, layer);
        std::vector<float> order;
        for (const auto& d : rec_.draws) order.push_back(d.x - 100);
        EXPECT_EQ(order, expected);
    }
}

TEST_F(EditorDrawingTest, BlendCachesAreResetBeforeAndAfterAPass) {
    Place(0, 0);
    // Distinct values unlike those the particle is drawn with, so a setting the pass failed to
    // restore would show.
    rec_.SetAlpha(0.25f);
    rec_.SetRotation(33);
    rec_.SetScale(2, 4);
    rec_.SetColor(1, 2, 3);
    // Needed after SetColor above, which itself logs a "Restore colour".
    Calls().clear();

    Draw(0.5f);
    const std::vector<std::string> first = {
        // extended driver to the reset mode, then the plain one to it
        "Disable BLEND", "Disable ALPHA_TEST", "Disable BLEND", "Disable ALPHA_TEST",
        // the particle: premultiplied alpha, alpha, colour, draw
        "Enable BLEND", "BlendFunc ONE ONE_MINUS_SRC_ALPHA", "Disable ALPHA_TEST", "Color", "Color", "Draw",
        "Restore colour"};
    EXPECT_EQ(Calls(), first);
    EXPECT_EQ(rec_.GetAlpha(), 0.25f);
    EXPECT_EQ(rec_.GetRotation(), 33);
    EXPECT_EQ(rec_.GetScaleX(), 2);
    EXPECT_EQ(rec_.GetScaleY(), 4);
    EXPECT_EQ(rec_.GetColor().b, 3);
    // Left at the reset mode, the plain renderer finds its next real mode different from the
    // cached one and sends it.
    EXPECT_EQ(GLMax2D().GetBlend(), BlendMode::Reset);

    // The next pass sends the same mode again, though the driver cached it
    // (the plain renderer is still at the reset mode).
    Calls().clear();
    Draw(0.5f);
    // One pair of disables drops out, eleven entries becoming nine. Blending is enabled again all
    // the same, which a stale cached mode in the driver would have prevented.
    EXPECT_EQ(Calls(), std::vector<std::string>(first.begin() + 2, first.end()));

    // The plain renderer sets a real mode while the pass runs (its own
    // drawing shares OpenGL): after the restore it is reset again.
    rec_.on_draw = [] { GLMax2D().SetBlend(BlendMode::Alpha); };
    Calls().clear();
    Draw(0.5f);
    const std::vector<std::string> tail = {"Restore colour", "Disable BLEND", "Disable ALPHA_TEST"};
    // Keeps end() - 3 below from reaching before the start of the log. Only the tail is compared,
    // since the hook's own SetBlend adds calls in the middle.
    ASSERT_GE(Calls().size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(Calls().end() - 3, Calls().end()), tail);
    EXPECT_EQ(GLMax2D().GetBlend(), BlendMode::Reset);
}

// A seeded play of emitters on several z-layers with every blend mode of the
// driver, plain and grouped sub-effects, drawn between two updates: every
// draw in order with its renderer state and the driver's colour and mode.
// Golden value: a change here changes what the preview and the export show.
TEST_F(EditorDrawingTest, ASeededPlayDrawsWhatItAlwaysHas) {
    // Clears the graph first, so the listed keys replace whatever keys the default object came
    // with.
    auto keys = [](auto& owner, auto graph, std::initializer_list<std::pair<float, float>> list) {
        owner.Keys(graph).clear();
        for (const auto& [frame, value] : list) owner.AddKey(graph, frame, value);
    };
    // The nonzero variation graphs make the play depend on the random sequence, and the keys that
    // change in value make the particles differ with age.
    auto busy = [&](veEmitter& e, BlendMode blend, int z, float amount) {
        keys(e, kEmitterAmount, {{0, amount}});
        keys(e, kEmitterLife, {{0, 700}});
        keys(e, kEmitterLifeVariation, {{0, 200}});
        keys(e, kEmitterBaseSpeed, {{0, 80}});
        keys(e, kEmitterVelVariation, {{0, 30}});
        keys(e, kEmitterBaseSpin, {{0, 60}});
        keys(e, kEmitterSpinVariation, {{0, 60}});
        keys(e, kEmitterSpin, {{0, 1}});
        keys(e, kEmitterBaseWeight, {{0, 30}});
        keys(e, kEmitterWeight, {{0, 1}});
        keys(e, kEmitterAlpha, {{0, 0.2f}, {0.3f, 1}, {1, 0}});
        keys(e, kEmitterScalex, {{0, 0.5f}, {1, 1.5f}});
        keys(e, kEmitterR, {{0, 255}, {1, 30}});
        keys(e, kEmitterG, {{0, 40}, {1, 250}});
        keys(e, kEmitterSizex, {{0, 8}});
        keys(e, kEmitterSizey, {{0, 8}});
        keys(e, kEmitterEmissionRange, {{0, 180}});
        e.setuseeffectemission(0);
        e.setimage(shape_);
        e.setanimate(1);
        e.SetBlendMode(blend);
        e.setzlayer(z);
    };
    ResetEngineState();
    // Seeded before anything is created. Any later change in how many random numbers are taken, or
    // in which order, shifts all that follow and with them the golden value.
    SeedRnd(3);
    tParticleManager pm;
    pm.Create(600, 1);
    pm.SetScreenSize(320, 240);
    veEffectPtr fx = CreateDefaultEffect(nullptr);
    fx->assignParticleManager(&pm);
    fx->setclass(SpawnType::Area);
    keys(*fx, kEffectWidth, {{0, 120}});
    keys(*fx, kEffectHeight, {{0, 80}});
    const BlendMode blends[] = {BlendMode::Mask,  BlendMode::Solid, BlendMode::Alpha,
                                BlendMode::Light, BlendMode::Shade, BlendMode::Screen};
    std::vector<veEmitterPtr> emitters;
    for (int i = 0; i < 6; ++i) {
        veEmitterPtr e = CreateDefaultEmitter(fx.get());
        // The z-layers come out as 0, 4, 8, 3, 7, 2: all different and not in the order of the
        // emitters, so sorting by z matters.
        busy(*e, blends[i], (i * 4) % 9, 15);
        fx->AddChild(e.get());
        emitters.push_back(e);
    }
    // Emitter 0 carries the plain sub-effect in Alpha mode, emitter 1 the grouped one in Screen
    // mode.
    for (int grouped : {0, 1}) {
        veEffectPtr sub = CreateDefaultEffect(emitters[size_t(grouped)].get());
        veEmitterPtr se = CreateDefaultEmitter(sub.get());
        busy(*se, grouped ? BlendMode::Screen : BlendMode::Alpha, 2, 20);
        sub->AddChild(se.get());
        sub->SetGroupParticles(grouped);
        emitters[size_t(grouped)]->addeffect(sub);
    }
    // Grouped particles carrying grouped sub-effects draw after all the rest.
    emitters[1]->SetGroupParticles(1);
    fx->compile_all();
    pm.AddEffect(fx, 0);
    for (int i = 0; i < 50; ++i) {
        // Moves x from -20 to 16 in steps of 4 and then jumps back, so the effect is in motion
        // through all 50 updates.
        fx->SetX(float(i % 10) * 4 - 20);
        pm.Update();
    }
    rec_.draws.clear();
    rec_.ext.clear();
    pm.DrawParticles(0.5f, 0);
    // Guards the golden value against a play that has almost died out and would cover little.
    ASSERT_GT(rec_.draws.size(), 150u);
    // The loop below indexes ext by the draw's number, so a shorter list would be read past its
    // end.
    ASSERT_EQ(rec_.ext.size(), rec_.draws.size());

    // Each byte is xored in and then multiplied, so the result depends on the order as well as the
    // values: two swapped draws change it. Overflow wraps, as unsigned arithmetic defines.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    for (size_t i = 0; i < rec_.draws.size(); ++i) {
        const RecordedDraw& d = rec_.draws[i];
        // Fields are mixed one by one, which keeps padding bytes of the record out. The raw bits
        // count, without tolerance, so a difference in the last bit of one float changes the
        // result.
        for (float v : {d.x, d.y, d.w, d.h, d.sx, d.sy, d.sw, d.sh, d.hx, d.hy, d.rotation, d.scale_x, d.scale_y})
            mix(&v, sizeof v);
        mix(rec_.ext[i].color.data(), 4);
        // Takes BlendMode to be as wide as an int.
        mix(&rec_.ext[i].blend, sizeof(int));
        mix(&d.frame, sizeof(int));
    }
    // On failure the computed value is printed in hex, in the form of the constant.
    EXPECT_EQ(h, 0xf426459df097fe07ull) << std::hex << h;
    // Called while the effects and emitters still exist: pm is declared before them and is
    // therefore destroyed after them.
    pm.ClearAll();
}

}  // namespace
