// The example library the build writes: every effect in it plays and draws
// particles. Each one's picture after two seconds is kept as a test artefact.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/editor_copies.h"
#include "document/library_files.h"
#include "engine/editor_particle_manager.h"
#include "engine/engine_state.h"
#include "platform/gl_renderer.h"
#include "platform/random.h"
#include "platform/render_ext.h"
#include "support/gl_test_canvas.h"
#include "support/temp_folder.h"
#include "support/wx_test.h"

namespace {

// Plays the effects of the library at VE_EXAMPLE_LIBRARY and checks that they emit particles and
// light up pixels. Top-level effects and those inside folders are gathered into one list; a copy
// of each then runs in a particle manager of its own, is drawn on the test canvas and is read back
// as a pixmap. Engine state, random seed and render state are reset first, and the renderer has to
// be current before the drawing starts.
constexpr int kWidth = 400, kHeight = 300;

TEST(ExampleLibraryGui, EveryExampleEffectPlaysAndDraws) {
    ResetEngineState();
    SeedRnd(0);
    ResetRenderExtState();
    TempWorkingFolder dir("ve_examples");
    tEffectslibraryPtr lib = OpenEffectsLibrary(VE_EXAMPLE_LIBRARY, nullptr, 0);
    ASSERT_TRUE(lib);

    GLTestCanvas* canvas = GLTestCanvas::Create(kWidth, kHeight);
    ASSERT_TRUE(canvas->Begin());
    SetCurrentRenderer(&GLMax2D());

    std::vector<tEffectPtr> effects;
    for (const LibraryItem& item : lib->effects) {
        if (item.effect) effects.push_back(item.effect);
        if (item.folder) effects.insert(effects.end(), item.folder->effects.begin(), item.folder->effects.end());
    }
    EXPECT_GE(effects.size(), 8u);
    const std::filesystem::path artefacts = VE_ARTEFACT_DIR;
    std::filesystem::create_directories(artefacts);
    for (const tEffectPtr& effect : effects) {
        SCOPED_TRACE(effect->GetName());
        tParticleManager pm;
        pm.Create(6000, 1);
        pm.SetScreenSize(kWidth, kHeight);
        // The manager runs a copy, so playing does not advance the library's own effect, which
        // still supplies the name for the artefact.
        tEffectPtr copy = CopyEditorEffect(*effect, &pm, 0);
        pm.AddEffect(copy, 0);
        // The explosion's burst is over after a second; the rest run on.
        const int updates = effect->GetName() == "Explosion" ? 15 : 60;
        for (int i = 0; i < updates; ++i) pm.Update();
        EXPECT_GT(pm.GetParticlesInUse(), 20);

        SetClsColorEXT(8, 8, 16, 1.0f);
        GLMax2D().Cls();
        pm.DrawParticles(0.5f, 0);
        const Pixmap frame = GLMax2D().GrabPixmap(0, 0, kWidth, kHeight);
        ASSERT_FALSE(frame.IsNull());
        EXPECT_TRUE(frame.SavePNG((artefacts / ("example_" + effect->GetName() + ".png")).string()));
        // The clear colour sums to 8 + 8 + 16 = 32, under the limit of 3 * 40 = 120, so bare
        // background does not count as lit. More than 400 * 300 / 400 = 300 pixels have to pass.
        int lit = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t c = frame.ReadPixel(x, y);
                if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 40) ++lit;
            }
        EXPECT_GT(lit, kWidth * kHeight / 400);
        pm.ClearAll();
        pm.destroy();
    }
    SetCurrentRenderer(nullptr);
    canvas->Close();
    ResetRenderExtState();
    ResetEngineState();
}

}  // namespace
