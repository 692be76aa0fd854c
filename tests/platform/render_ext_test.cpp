// The extended driver's colour bytes and blend table, with the OpenGL calls
// recorded through the state table instead of a display.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/gl_funcs.h"
#include "platform/gl_renderer.h"
#include "platform/render_ext.h"

namespace {

// The recording functions capture nothing, so they reach the log through this function.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// The log holds call names without colour values. These keep the arguments of the latest colour
// and clear colour calls, and stay as they are between tests.
std::array<GLubyte, 4> last_color{};
std::array<float, 4> last_clear{};

// An enum without a name here is logged as its decimal number, so an unexpected call still shows
// in a failed comparison.
std::string Name(GLenum e) {
    switch (e) {
        case GL_BLEND: return "BLEND";
        case GL_ALPHA_TEST: return "ALPHA_TEST";
        case GL_GEQUAL: return "GEQUAL";
        case GL_ZERO: return "ZERO";
        case GL_ONE: return "ONE";
        case GL_SRC_ALPHA: return "SRC_ALPHA";
        case GL_ONE_MINUS_SRC_ALPHA: return "ONE_MINUS_SRC_ALPHA";
        case GL_ONE_MINUS_SRC_COLOR: return "ONE_MINUS_SRC_COLOR";
        case GL_DST_COLOR: return "DST_COLOR";
        default: return std::to_string(e);
    }
}

GLStateFuncs Recorder() {
    GLStateFuncs f;
    f.Enable = [](GLenum e) { Calls().push_back("Enable " + Name(e)); };
    f.Disable = [](GLenum e) { Calls().push_back("Disable " + Name(e)); };
    f.BlendFunc = [](GLenum s, GLenum d) { Calls().push_back("BlendFunc " + Name(s) + " " + Name(d)); };
    f.AlphaFunc = [](GLenum fn, GLclampf ref) {
        char buf[16];
        // %g drops trailing zeros, so a reference of 0.5 is logged as "0.5", the form the blend
        // table expects.
        std::snprintf(buf, sizeof buf, "%g", double(ref));
        Calls().push_back("AlphaFunc " + Name(fn) + " " + buf);
    };
    f.Color4ubv = [](const GLubyte* c) {
        Calls().push_back("Color4ubv");
        last_color = {c[0], c[1], c[2], c[3]};
    };
    f.ClearColor = [](GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
        Calls().push_back("ClearColor");
        last_clear = {r, g, b, a};
    };
    // Nothing is written to the caller's buffer. The entry just proves whether a grab reached
    // OpenGL.
    f.ReadPixels = [](GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) { Calls().push_back("ReadPixels"); };
    return f;
}

class RenderExtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real table is saved before the recorder replaces it. The driver is then reset,
        // installed and bound, and the log is cleared last so that a test sees its own calls only.
        saved_ = GLState();
        GLState() = Recorder();
        ResetRenderExtState();
        // The plain renderer is shared between tests and remembers its last mode. Without this, a
        // mode left by an earlier test could make the first SetBlend send nothing.
        GLMax2D().InvalidateBlend();
        SetGraphicsDriverEXT(GLSprite2DDriverEXT());
        BindSprite2DDriverEXT();
        Calls().clear();
    }
    void TearDown() override {
        // The reset comes while the recorder is still in place, so whatever it sends can't reach
        // OpenGL, which has no display here.
        ResetRenderExtState();
        GLState() = saved_;
    }
    GLStateFuncs saved_;
};

TEST_F(RenderExtTest, InstallsOneDriverAndRefusesNull) {
    EXPECT_EQ(GLSprite2DDriverEXT(), GLSprite2DDriverEXT());
    EXPECT_EQ(GetGraphicsDriverEXT(), GLSprite2DDriverEXT());
    try {
        SetGraphicsDriverEXT(nullptr);
        FAIL() << "a null driver was accepted";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Couldnt't set extended drivers");
    }
    // The refused null is still what the getter returns: the earlier driver is not kept after the
    // exception.
    EXPECT_EQ(GetGraphicsDriverEXT(), nullptr);

    // Nothing bound: the module functions reach no OpenGL state.
    ResetRenderExtState();
    SetBlendEXT(BlendMode::Alpha);
    SetAlphaEXT(1);
    SetColorEXT(1, 2, 3);
    SetClsColorEXT(1, 2, 3, 1);
    EXPECT_TRUE(GrabPixmapEXT(0, 0, 4, 4).IsNull());
    // A mode set while nothing is bound is not remembered either, so the getter still says Unset.
    EXPECT_EQ(GetBlendEXT(), BlendMode::Unset);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(RenderExtTest, ColourIsPremultipliedAndClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool colour_first;
        float alpha;
        int r, g, b;
        std::array<int, 4> bytes;
    } cases[] = {
        {"half alpha, then colour", false, 0.5f, 255, 128, 0, {127, 64, 0, 127}},
        {"colour, then half alpha", true, 0.5f, 255, 128, 0, {127, 64, 0, 127}},
        {"alpha above 1 acts as 1", false, 1.5f, 255, 128, 0, {255, 128, 0, 255}},
        {"negative alpha acts as 0", false, -0.2f, 255, 128, 0, {0, 0, 0, 0}},
        {"NaN alpha acts as 0", true, nan, 255, 128, 0, {0, 0, 0, 0}},
        {"colour clamped, alpha after", true, 0.5f, 300, -5, 128, {127, 0, 64, 127}},
        {"colour clamped, alpha before", false, 1.0f, 300, -5, 128, {255, 0, 128, 255}},
    };
    // Each byte is the clamped colour times the clamped alpha, cut to an integer: 255 * 0.5 =
    // 127.5 gives 127 and 128 * 0.5 gives 64. A colour of 300 counts as 255 and -5 as 0. The
    // result must be the same whichever of colour and alpha is set first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset drops the colour and alpha of the previous case. It also leaves no driver
        // bound, so the driver has to be installed and bound again or the setters would do
        // nothing.
        ResetRenderExtState();
        SetGraphicsDriverEXT(GLSprite2DDriverEXT());
        BindSprite2DDriverEXT();
        if (c.colour_first) {
            SetColorEXT(c.r, c.g, c.b);
            SetAlphaEXT(c.alpha);
        } else {
            SetAlphaEXT(c.alpha);
            SetColorEXT(c.r, c.g, c.b);
        }
        const auto& bytes = ColorBytesEXT();
        EXPECT_EQ((std::array<int, 4>{bytes[0], bytes[1], bytes[2], bytes[3]}), c.bytes);
        // The bytes the driver reports and the bytes OpenGL received must agree.
        EXPECT_EQ((std::array<int, 4>{last_color[0], last_color[1], last_color[2], last_color[3]}), c.bytes);
    }
    // The colour keeps the alpha byte of the last SetAlpha.
    SetAlphaEXT(0.25f);
    // With alpha 0.25, 200, 100 and 40 become 50, 25 and 10, and the alpha byte is 255 * 0.25 =
    // 63.75, cut to 63.
    SetColorEXT(200, 100, 40);
    EXPECT_EQ((std::array<int, 4>{last_color[0], last_color[1], last_color[2], last_color[3]}),
              (std::array<int, 4>{50, 25, 10, 63}));
    // The driver keeps the values as they were set, 200 and not 50. A later alpha can then be
    // applied to the full colour instead of to one already multiplied.
    EXPECT_FLOAT_EQ(GLSprite2DDriverEXT()->currentalpha, 0.25f);
    EXPECT_EQ(GLSprite2DDriverEXT()->currentred, 200);
}

TEST_F(RenderExtTest, ClearColourIsClamped) {
    // Channels are divided by 255 after clamping: 300 gives 1, -1 gives 0 and 51 gives 0.2.
    SetClsColorEXT(300, -1, 51, 2.0f);
    EXPECT_EQ(last_clear, (std::array<float, 4>{1.0f, 0.0f, 0.2f, 1.0f}));
    SetClsColorEXT(0, 255, 0, -0.5f);
    EXPECT_EQ(last_clear[3], 0.0f);
    // Comparisons with NaN are false, so a clamp must handle it on purpose for it to end as 0.
    SetClsColorEXT(0, 255, 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(last_clear[3], 0.0f);
}

TEST_F(RenderExtTest, BlendTableSendsTheModesCalls) {
    const std::string no_blend = "Disable BLEND|Disable ALPHA_TEST";
    // Alpha mode takes the source with factor ONE because the colour bytes are already multiplied
    // by alpha; SRC_ALPHA would apply it twice.
    struct Case {
        BlendMode mode;
        std::string calls;
    } cases[] = {
        {BlendMode::Mask, "Disable BLEND|Enable ALPHA_TEST|AlphaFunc GEQUAL 0.5"},
        {BlendMode::Solid, no_blend},
        {BlendMode::Alpha, "Enable BLEND|BlendFunc ONE ONE_MINUS_SRC_ALPHA|Disable ALPHA_TEST"},
        {BlendMode::Light, "Enable BLEND|BlendFunc ONE ONE|Disable ALPHA_TEST"},
        {BlendMode::Shade, "Enable BLEND|BlendFunc DST_COLOR ZERO|Disable ALPHA_TEST"},
        {BlendMode::Screen, "Enable BLEND|BlendFunc ONE ONE_MINUS_SRC_COLOR|Disable ALPHA_TEST"},
        {BlendMode::Unset, no_blend},
        {BlendMode::Reset, no_blend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // A mode equal to the current one sends nothing, so another value is set first to make the
        // mode under test a change. Clearing the log then removes the calls of that first mode.
        SetBlendEXT(BlendMode(7));
        Calls().clear();
        SetBlendEXT(c.mode);
        std::string joined;
        // Joining the log into one string checks the order and number of calls along with their
        // arguments.
        for (const std::string& s : Calls()) joined += (joined.empty() ? "" : "|") + s;
        EXPECT_EQ(joined, c.calls);
        EXPECT_EQ(GetBlendEXT(), c.mode);
    }
}

TEST_F(RenderExtTest, SameModeIsCachedUntilReset) {
    SetBlendEXT(BlendMode::Alpha);
    EXPECT_EQ(Calls().size(), 3u);
    Calls().clear();
    SetBlendEXT(BlendMode::Alpha);
    EXPECT_TRUE(Calls().empty());

    // The plain renderer gets a real mode first, so the Reset read below can only come from the
    // extended reset, which clears both remembered modes.
    GLMax2D().SetBlend(BlendMode::Alpha);
    ResetBlendStateEXT();
    EXPECT_EQ(GetBlendEXT(), BlendMode::Reset);
    EXPECT_EQ(GLMax2D().GetBlend(), BlendMode::Reset);
    Calls().clear();
    // The mode is the same as before the reset, yet all three calls go out again.
    SetBlendEXT(BlendMode::Alpha);
    EXPECT_EQ(Calls().size(), 3u);

    // The plain renderer's own reset lets its next mode through as well.
    GLMax2D().SetBlend(BlendMode::Light);
    ResetBlendState();
    EXPECT_EQ(GLMax2D().GetBlend(), BlendMode::Reset);
    Calls().clear();
    GLMax2D().SetBlend(BlendMode::Light);
    EXPECT_EQ(Calls().size(), 3u);
}

}  // namespace
