// The export on a real canvas: the frames of a small effect are drawn in
// tiles with OpenGL, read back and written; the files are read again.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/wx.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/library_files.h"
#include "document/ports.h"
#include "engine/engine_state.h"
#include "export/anim_dialog.h"
#include "export/autofit.h"
#include "export/extra_settings.h"
#include "export/seamless_preview.h"
#include "export/export_layout.h"
#include "export/export_options_dialog.h"
#include "platform/image_gate.h"
#include "platform/render_ext.h"
#include "support/anim_fixture.h"
#include "support/temp_folder.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

// What one export picks in the options dialog. The three ints are list positions, so a default
// Choice takes the first entry of each list, with transparency on and anti-aliasing off.
struct Choice {
    int colour = 0, save = 0, border = 0;
    bool transparency = true, aa = false;
};

// Each test gets its own folder, effect and dialog, with the dialog's canvas as the current
// renderer. Prompts are answered from messages_, so a test queues its answers first and then
// triggers the command that asks.
class ExportGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TempWorkingFolder>("ve_export_gui");
        ASSERT_TRUE(folder_->ok());
        // The count at the start of this test; TearDown compares against it, so earlier asserts in
        // the same process are not blamed on this one.
        asserts_ = WxTestAssertCount();
        SetPrompts(&messages_);
        fx_ = animfix::BusyEffect(60, 900);
        fx_->setframes(6);
        fx_->setanimwidth(96);
        fx_->setanimheight(64);
        fx_->setseed(11);
        fx_->setzoom(0.5f);
        // The settings get the address of animfolder_, so the folder an export stores there can be
        // read by the test. The member has to outlive the dialog.
        dialog_ = new AnimDialog(nullptr, "Animation - Busy", AnimSettings{nullptr, &animfolder_}, nullptr);
        dialog_->Show();
        // An OpenGL context can only be made current on a window that is really on screen, so this
        // wait comes before SetGraphics.
        ASSERT_TRUE(WaitShown(dialog_->canvas, 300, 300));
        ASSERT_TRUE(GLMax2D().SetGraphics(dialog_->canvas));
        SetCurrentRenderer(&GLMax2D());
        dialog_->Open(fx_);
    }
    // Runs even when SetUp stopped at a failed ASSERT, so it must cope with a half-built fixture.
    // Renderer, prompts and engine state are global and are reset here, or they would leak into
    // the next test.
    void TearDown() override {
        // Null when SetUp failed before creating the dialog, or when the test deleted it itself.
        if (dialog_) {
            dialog_->session->onClose();
            dialog_->Destroy();
            // Destroy only schedules the deletion of a top-level window; the events must run for
            // the dialog to go before the renderer is taken away.
            PumpEvents();
        }
        SetCurrentRenderer(nullptr);
        ResetPrompts();
        ResetRenderExtState();
        ResetEngineState();
        // Checked after the dialog has gone, so asserts raised while it closes count too.
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        folder_.reset();
    }

    // Works the options dialog as a user would, then answers the save dialog with the path.
    void Export(const Choice& c, const std::string& path, int filter = kFilterPNG) {
        // The answer runs later, inside recordanimation, so the choice is captured by value. What
        // it sees of the dialog goes into fixture members for the test to check afterwards.
        messages_.dialogs.push_back([c, this](ModalForm& d) {
            auto* o = dynamic_cast<ExportOptions*>(&d);
            // Any other form is cancelled, and title_ then keeps its old value.
            if (!o) return PromptAnswer::Cancel;
            title_ = o->GetTitle().utf8_string();
            o->cmb_ColourOption->SetSelection(c.colour);
            o->cmb_SaveOption->SetSelection(c.save);
            // SetSelection sends no event in wxWidgets. The event is built by hand so that the
            // dialog reacts to the save mode as it does for a user.
            wxCommandEvent choice(wxEVT_CHOICE, o->cmb_SaveOption->GetId());
            choice.SetEventObject(o->cmb_SaveOption);
            o->cmb_SaveOption->GetEventHandler()->ProcessEvent(choice);
            // Read after the event, because the save mode decides which controls are enabled.
            transparencyEnabled_ = o->chk_transparency->IsEnabled();
            columnsEnabled_ = o->spn_columns->IsEnabled();
            o->cmb_borderoptions->SetSelection(c.border);
            // Set after the save mode's event, so that its handler cannot override the test's
            // choice.
            o->chk_transparency->SetValue(c.transparency);
            o->chk_4xaa->SetValue(c.aa);
            return PromptAnswer::Ok;
        });
        messages_.files.push_back({true, path, filter});
        // Both answers must already be queued here, since the options and the path are asked for
        // during this call.
        dialog_->canvas->recordanimation(1, 0);
        PumpEvents();
    }
    // Only builds the path and creates nothing, so a name with a subfolder points into a folder
    // that does not exist.
    std::string In(const std::string& name) const { return (folder_->path() / name).string(); }

    std::unique_ptr<TempWorkingFolder> folder_;
    ScriptedPrompts messages_;
    std::string animfolder_, title_;
    // columnsEnabled_ starts as true so that a later false proves the options dialog was really
    // worked.
    bool transparencyEnabled_ = false, columnsEnabled_ = true;
    tEffectPtr fx_;
    // A plain pointer: the window is ended by Destroy in TearDown. A test that deletes it earlier
    // must set this to null.
    AnimDialog* dialog_ = nullptr;
    int asserts_ = 0;
};

// Cells of the 6 frames of 96 x 64: the sheet layout gives 2 columns and 4 rows.
constexpr int kSheetW = 2 * 96, kSheetH = 4 * 64;

TEST_F(ExportGuiTest, TransparentSheetHasItsLayoutAndSomeAlphaWithAndWithoutAntiAliasing) {
    // Both passes use the same dialog, so the second also shows that an export leaves the canvas
    // fit for another.
    for (bool aa : {false, true}) {
        SCOPED_TRACE(aa ? "x4 anti-aliasing" : "plain");
        const std::string path = In(aa ? "busy_aa" : "busy");
        Choice c;
        c.aa = aa;
        Export(c, path);
        EXPECT_EQ(title_, "Export Options");
        // The streamed part is evaluated only when the assertion fails, so reading element 0 is
        // fine although the list is normally empty.
        ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
        const Pixmap sheet = DecodeImageFile(path + ".png");
        ASSERT_FALSE(sheet.IsNull());
        EXPECT_EQ(sheet.Width(), kSheetW);
        EXPECT_EQ(sheet.Height(), kSheetH);
        int clear = 0, partial = 0, visible = 0;
        for (int y = 0; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x) {
                // ReadPixel gives alpha in the top byte, then red, green and blue.
                const uint32_t a = sheet.ReadPixel(x, y) >> 24;
                clear += a == 0;
                partial += a > 0 && a < 255;
                // Counts the partly transparent pixels as well, so clear and visible together make
                // up the whole sheet.
                visible += a > 0;
            }
        EXPECT_GT(visible, 200) << "the particles are drawn";
        EXPECT_GT(partial, 0) << "soft edges keep their alpha";
        EXPECT_GT(clear, 0) << "the background is transparent";
        // The canvas is back to the effect's own frame size and out of its rendering state, also
        // after the anti-aliased pass.
        EXPECT_EQ(dialog_->canvas->currentwidth, 96);
        EXPECT_EQ(dialog_->canvas->rendering, 0);
        EXPECT_EQ(animfolder_, folder_->path().string());
        if (!aa) {
            std::filesystem::create_directories(VE_ARTEFACT_DIR);
            sheet.SavePNG((std::filesystem::path(VE_ARTEFACT_DIR) / "export_sheet.png").string());
        }
    }
}

TEST_F(ExportGuiTest, SeamlessAntiAliasedGreyScaleIsGreyEverywhere) {
    dialog_->session->form.seamless = true;
    // Setting the form's field alone triggers nothing; the handler is called as the control would
    // do it.
    dialog_->session->OnSeamless();
    Choice c;
    // Entry 1 is the grey scale, as the option's text confirms at the end of the test.
    c.colour = 1;
    c.aa = true;
    c.border = 3;
    const std::string path = In("grey");
    Export(c, path);
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    const Pixmap sheet = DecodeImageFile(path + ".png");
    ASSERT_FALSE(sheet.IsNull());
    EXPECT_EQ(sheet.Width(), kSheetW);
    int visible = 0;
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
            const uint32_t p = sheet.ReadPixel(x, y);
            // The casts keep the lowest 8 bits: 0x80404040 gives 0x40 for each of red, green and
            // blue, whatever the alpha.
            const uint8_t r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
            // An ASSERT stops at the first coloured pixel instead of reporting up to 192 * 256 of
            // them.
            ASSERT_TRUE(r == g && g == b) << x << "," << y;
            visible += (p >> 24) > 0;
        }
    EXPECT_GT(visible, 200);
    EXPECT_EQ(dialog_->canvas->exportoptions.getcolourOption(), "Grey Scale") << "the choice outlives the pre-renders";
    EXPECT_TRUE(dialog_->canvas->exportoptions.aa);
}

TEST_F(ExportGuiTest, OpaqueGifAndAnUnwritablePath) {
    const std::string gif = In("busy.gif");
    Choice c;
    // Entry 3 is the animated GIF. Its path already carries the extension, while the PNG tests
    // pass a bare name and find ".png" added.
    c.save = 3;
    Export(c, gif, 0);
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    EXPECT_FALSE(transparencyEnabled_) << "a GIF is opaque";
    EXPECT_FALSE(columnsEnabled_);
    EXPECT_TRUE(std::filesystem::exists(gif));

    // The folder "missing" is never created, so writing there must fail.
    const std::string bad = In("missing/busy");
    Export(Choice{}, bad);
    // Exactly one message, and an ASSERT because the next line reads element 0.
    ASSERT_EQ(messages_.Shown().size(), 1u);
    EXPECT_EQ(messages_.Shown()[0], "Error: Couldn't save the animation to " + bad + ".png");
    EXPECT_FALSE(std::filesystem::exists(bad + ".png"));
}

// --- an effect of the example library ---------------------------------------------------------

// Shapes read from a library file draw in the export as in the preview: each
// frame of the example explosion's opaque sheet, from the flash to the smoke
// that stays, shows its particles. The sheet is kept as an artefact.
TEST_F(ExportGuiTest, AnExampleEffectExportsAnOpaqueSheetWithParticlesInEveryFrame) {
    const tEffectslibraryPtr examples = OpenEffectsLibrary(VE_EXAMPLE_LIBRARY, nullptr, 0);
    ASSERT_TRUE(examples);
    const tEffectPtr explosion = examples->effects.at(1).effect;
    // The effect is fetched by position, so its name is checked in case the library's order
    // changes.
    ASSERT_EQ(explosion->GetName(), "Explosion");
    constexpr int kSide = 128, kFrames = 8;
    explosion->setframes(kFrames);
    explosion->setanimwidth(kSide);
    explosion->setanimheight(kSide);
    explosion->setzoom(0.5f);
    // A fixed seed gives the same particles on every run, which the pixel counts below rely on.
    explosion->setseed(5);
    dialog_->Open(explosion);
    Choice c;
    // Without transparency the alpha says nothing about particles, so the test below goes by the
    // colour channels.
    c.transparency = false;
    const std::string path = In("explosion");
    Export(c, path);
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    const Pixmap sheet = DecodeImageFile(path + ".png");
    ASSERT_FALSE(sheet.IsNull());
    // The expected size and cell positions come from the export's own layout function, so the test
    // follows the layout if that changes.
    const ExportLayout layout = LayoutExport(SaveMode::SpriteSheet, kSide, kSide, kFrames, 0, false);
    ASSERT_EQ(sheet.Width(), layout.width);
    ASSERT_EQ(sheet.Height(), layout.height);
    for (int k = 0; k < kFrames; ++k) {
        int lit = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t p = sheet.ReadPixel(int(layout.CellX(k, kSide)) + x, int(layout.CellY(k, kSide)) + y);
                // The comparison applies to the whole sum and adds 0 or 1: channels of 20, 20 and
                // 20 give 60 and do not count, 21, 20 and 20 do.
                lit += int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) > 60;
            }
        // 128 * 128 / 50 is 327 in whole numbers, so each frame needs at least 328 lit pixels,
        // about 2% of its cell.
        EXPECT_GT(lit, kSide * kSide / 50) << "frame " << k;
    }
    std::filesystem::create_directories(VE_ARTEFACT_DIR);
    EXPECT_TRUE(sheet.SavePNG((std::filesystem::path(VE_ARTEFACT_DIR) / "example_explosion_sheet.png").string()));
}

// --- Auto Fit on the real canvas ------------------------------------------------------------

void Click(wxButton* button) {
    // ProcessEvent runs the handler before it returns, so a test can check the outcome right after
    // Click.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Fitted, the visible pixels of frames first to last together reach
// (nearly) two opposite edges of the w x h frame and stay inside it.
void ExpectFitted(AnimViewerState& v, int w, int h, int first, int last) {
    // One box widened by all the frames: one frame may reach the left edge and another the right,
    // and together they count as fitted.
    PixelBox box;
    v.MakeExportTarget();
    Renderer2D& r = CurrentRenderer();
    for (int frame = first; frame <= last; ++frame) {
        // Viewport and virtual resolution both match the canvas, so one drawing unit is one pixel.
        // They are set anew for each frame, so no frame depends on state left by the one before.
        r.SetViewport(0, 0, v.cw, v.ch);
        r.SetVirtualResolution(float(v.cw), float(v.ch));
        v.pm->SetScreenSize(w, h);
        v.pm->SetOrigin(0, 0, v.currentzoom);
        v.rendersnapshot(frame, 0, 1, 0);
        WidenPixelBox(r.GrabPixmap(0, 0, w, h), 0, box);
    }
    // Still unset means that no frame showed a pixel, and the edge checks would then compare a
    // marker instead of a position.
    ASSERT_NE(box.left, kBoxUnset);
    // Three pixels of slack on each side: for 96 x 64, wide needs left <= 3 and right >= 92, tall
    // needs top <= 3 and bottom >= 60. One direction is enough, because a single zoom scales both.
    const bool wide = box.left <= 3 && box.right >= w - 4, tall = box.top <= 3 && box.bottom >= h - 4;
    EXPECT_TRUE(wide || tall) << box.left << ".." << box.right << " x " << box.top << ".." << box.bottom;
}

TEST_F(ExportGuiTest, AutoFitChangesTheZoomAndPositionFieldsOrSaysItCannot) {
    if (!InPrivateDisplay()) return;  // it grabs the screen
    AnimDialog& d = *dialog_;
    // The effect moved far off the frame first.
    d.txt_x->ChangeValue("300");
    // ChangeValue sends no event, so the Enter key is sent by hand to make the dialog take the new
    // position.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, d.txt_x->GetId());
    enter.SetEventObject(d.txt_x);
    d.txt_x->GetEventHandler()->ProcessEvent(enter);
    ASSERT_EQ(d.canvas->currentx, 300);

    Click(d.btn_autofit);
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    AnimViewerState& v = *d.canvas;
    // 0.5 is the zoom that SetUp gave the effect.
    EXPECT_NE(v.currentzoom, 0.5f);
    // The text and the slider are derived from the canvas's own zoom, so this checks that the
    // fields follow the canvas, not which zoom was found.
    EXPECT_EQ(d.txt_zoom->GetValue().utf8_string(), ZoomText(v.currentzoom));
    EXPECT_EQ(d.sld_zoom->GetValue(), ZoomPercent(v.currentzoom));
    EXPECT_EQ(d.txt_x->GetValue().utf8_string(), std::to_string(v.currentx));
    EXPECT_EQ(d.txt_y->GetValue().utf8_string(), std::to_string(v.currenty));
    EXPECT_LT(std::abs(v.currentx), 300) << "the effect is moved back into the frame";
    EXPECT_EQ(v.pm->x, float(v.currentx));
    EXPECT_EQ(d.m_slider1->GetValue(), v.currentframe + v.currentoffset);

    ExpectFitted(v, 96, 64, v.currentframe, v.currentframe);
    d.canvas->Refresh(false);
    // Refresh only marks the canvas as dirty; Update paints it now, so the shot shows the dialog's
    // own drawing after the test's snapshots.
    d.canvas->Update();
    PumpEvents(3);
    SaveWindowShot(&d, "animation_autofit.png");

    // An effect that never shows a pixel: nothing to fit, nothing changes.
    tEffectPtr ghost = CreateEditorEffect(nullptr);
    ghost->setname("Ghost");
    tEmitterPtr e = animfix::AddEmitter(*ghost, "Unseen", animfix::DotShape("dot.png"), 60, 900, BlendMode::Alpha, 0);
    // The only alpha key is 0, so particles are emitted but stay invisible.
    animfix::Keys(*e, kEmitterAlpha, {{0, 0}});
    ghost->setframes(4);
    ghost->setzoom(0.5f);
    ghost->compile_all();
    d.Open(ghost);
    Click(d.btn_autofit);
    // The whole list is compared, which also shows that the first, successful fit left no message.
    EXPECT_EQ(messages_.Shown(), (std::vector<std::string>{std::string(": ") + kAutofitFailed}));
    // v is still the same canvas, now with the zoom that Open took from the ghost effect.
    EXPECT_EQ(v.currentzoom, 0.5f);
    EXPECT_EQ(d.txt_zoom->GetValue().utf8_string(), "50%");
}

TEST_F(ExportGuiTest, AutoFitFitsTheExampleCampfireASuperEffect) {
    if (!InPrivateDisplay()) return;  // it grabs the screen
    const tEffectslibraryPtr examples = OpenEffectsLibrary(VE_EXAMPLE_LIBRARY, nullptr, 0);
    ASSERT_TRUE(examples);
    const tEffectPtr campfire = examples->effects.at(0).effect;
    ASSERT_EQ(campfire->GetName(), "Campfire");
    ASSERT_TRUE(campfire->issuper);
    AnimDialog& d = *dialog_;
    d.Open(campfire);
    AnimViewerState& v = *d.canvas;
    // Read after Open, which takes over the effect's own zoom, so the comparison below sees only
    // what the fit changed.
    const float zoom = v.currentzoom;

    Click(d.btn_autofit);
    ASSERT_TRUE(messages_.Shown().empty()) << messages_.Shown()[0];
    EXPECT_NE(v.currentzoom, zoom);
    // Autofit fits the box of every frame.
    ExpectFitted(v, v.currentwidth, v.currentheight, 0, v.currentframes - 1);
    // The frame slider and the frame field show the same fitted frame.
    EXPECT_EQ(d.m_slider1->GetValue(), v.currentframe + v.currentoffset);
    // Frames count from 0 inside and from 1 in the field: frame 0 is shown as "1".
    EXPECT_EQ(d.txt_currentframe->GetValue().utf8_string(), std::to_string(v.currentframe + 1));
    d.canvas->Refresh(false);
    d.canvas->Update();
    PumpEvents(3);
    SaveWindowShot(&d, "animation_autofit_campfire.png");
}

// --- the pop-up's preview and extra settings ---------------------------------------------------

void Menu(AnimationViewer* canvas, int id) {
    // The command goes straight to the canvas, so no real pop-up menu has to open and wait for a
    // user.
    wxCommandEvent menu(wxEVT_MENU, id);
    menu.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(menu);
}

// How a shot of frames of 96 x 64 tiles: pixels unlike the ones a frame to
// the right and below, pixels drawn, and pixels drawn in the last tiles.
struct TilingCount {
    int differ = 0, lit = 0, litfar = 0;
};
// Compares each pixel with those one tile to the right and one below, so the loops stop one tile
// short of both edges. An invalid image, or one no larger than a tile, gives only zeros; callers
// must check lit as well as differ.
TilingCount Tiling(const wxImage& shot) {
    TilingCount t;
    if (!shot.IsOk()) return t;
    const int w = shot.GetWidth(), h = shot.GetHeight();
    for (int y = 0; y + 64 < h; ++y)
        for (int x = 0; x + 96 < w; ++x) {
            // wxImage keeps three bytes per pixel, red, green and blue, with no padding between
            // rows.
            const unsigned char* p = shot.GetData() + 3 * (y * w + x);
            const unsigned char* right = shot.GetData() + 3 * (y * w + x + 96);
            const unsigned char* below = shot.GetData() + 3 * ((y + 64) * w + x);
            t.differ += std::memcmp(p, right, 3) != 0 || std::memcmp(p, below, 3) != 0;
            const bool on = p[0] + p[1] + p[2] > 30;
            t.lit += on;
            // A band one tile wide and high, just before the last columns and rows: with w = 400,
            // x runs from 208 to 303. Its partners one tile on reach the far edge.
            t.litfar += on && x >= w - 96 - 96 && y >= h - 64 - 64;
        }
    return t;
}

TEST_F(ExportGuiTest, SeamlessPreviewTilesTheRenderedFramesFromTheTopLeftCorner) {
    AnimDialog& d = *dialog_;
    d.session->form.seamless = true;
    d.session->OnSeamless();
    d.session->UpdateEffectPreview();
    ASSERT_EQ(d.canvas->pm->NormalRender, 0);

    std::vector<std::string> shown;
    wxImage shot;
    int tiles = 0;
    // Serves both dialogs of the command: it accepts the options, then inspects the preview. It
    // records every title, so an unexpected dialog shows up in the final comparison.
    const auto work = [&](ModalForm& dialog) {
        shown.push_back(dialog.FormTitle());
        auto* preview = dynamic_cast<SeamlessPreview*>(&dialog);
        if (!preview) return dialog.FormTitle() == kPreviewOptionsTitle ? PromptAnswer::Ok : PromptAnswer::Cancel;
        EXPECT_EQ(d.canvas->renderedpreview, preview);
        SeamlessCanvas* c = preview->canvas;
        EXPECT_EQ(c->seamless, 1);
        EXPECT_EQ(c->anim->Frames(), 6);
        EXPECT_EQ(c->anim->Width(), 96);
        preview->Show();
        preview->Raise();
        if (!WaitShown(c, 200, 200)) {
            // The ASSERT macros return nothing and so cannot be used in a lambda that returns an
            // answer; the failure is recorded and the dialog cancelled by hand.
            ADD_FAILURE() << "the preview did not show";
            return PromptAnswer::Cancel;
        }
        c->timer.Stop();  // one known frame
        c->Refresh(false);
        c->Update();
        PumpEvents(3);
        // What a repaint draws, read back before the flip.
        if (!GLMax2D().SetGraphics(c)) {
            ADD_FAILURE() << "the preview's canvas takes no drawing";
            return PromptAnswer::Cancel;
        }
        SetCurrentRenderer(&GLMax2D());
        GLMax2D().SetVirtualResolution(float(c->cw), float(c->ch));
        GLMax2D().SetViewport(0, 0, c->cw, c->ch);
        c->currentframe = 2;
        c->draw();
        const Pixmap drawn = GLMax2D().GrabPixmap(0, 0, c->cw, c->ch);
        std::filesystem::create_directories(VE_ARTEFACT_DIR);
        drawn.SavePNG((std::filesystem::path(VE_ARTEFACT_DIR) / "seamless_preview.png").string());
        // Copied without alpha into an image that outlives the preview, because the tiles are
        // compared after the dialog has closed.
        shot = wxImage(drawn.Width(), drawn.Height());
        for (int y = 0; y < drawn.Height(); ++y)
            for (int x = 0; x < drawn.Width(); ++x) {
                const uint32_t p = drawn.ReadPixel(x, y);
                shot.SetRGB(x, y, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
            }
        // Both divisions round up, so partly visible tiles count: a canvas of 500 x 300 gives 6 *
        // 5 = 30.
        tiles = (c->cw + 95) / 96 * ((c->ch + 63) / 64);
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, preview->GetId());
        close.SetEventObject(preview);
        // The close handler has run when this returns, so both pointers can be checked at once.
        preview->GetEventHandler()->ProcessEvent(close);
        EXPECT_EQ(preview->canvas, nullptr) << "closing drops the canvas";
        EXPECT_EQ(d.canvas->renderedpreview, nullptr);
        return PromptAnswer::Cancel;
    };
    // Queued twice because the command opens two dialogs one after the other.
    messages_.dialogs = {work, work};
    Menu(d.canvas, AnimMenuId::PreviewSeamless);
    PumpEvents();
    EXPECT_EQ(shown, (std::vector<std::string>{kPreviewOptionsTitle, kSeamlessPreviewTitle}));
    EXPECT_GT(tiles, 8) << "the canvas holds many frames";
    ASSERT_TRUE(shot.IsOk());
    // The frame repeats every 96 x 64 pixels from the top-left corner over the
    // whole canvas, and something is drawn in the last tiles too.
    const TilingCount t = Tiling(shot);
    EXPECT_EQ(t.differ, 0);
    // An empty canvas would also repeat perfectly, so the match only counts if something is lit.
    EXPECT_GT(t.lit, 200);
    EXPECT_GT(t.litfar, 0);

    // Cancelling the options opens no preview.
    shown.clear();
    messages_.dialogs = {[&](ModalForm& dialog) {
        shown.push_back(dialog.FormTitle());
        return PromptAnswer::Cancel;
    }};
    Menu(d.canvas, AnimMenuId::PreviewSeamless);
    EXPECT_EQ(shown, (std::vector<std::string>{kPreviewOptionsTitle}));
}

TEST_F(ExportGuiTest, ExtraSettingsShowTheSettingsAndEachClickFlipsOne) {
    // The settings point at these two locals, so a change made in the dialog shows up here. They
    // start with different values, so mixed-up boxes would be noticed.
    int autoscale = 1, centred = 0;
    dialog_->session->settings.autoscale = &autoscale;
    dialog_->session->settings.autofitcentered = &centred;
    // Both start as the opposite of what is expected, so the checks fail if the dialog never
    // opened.
    bool autoscaleShown = false, centredShown = true;
    std::string title;
    messages_.dialogs.push_back([&](ModalForm& dialog) {
        auto* s = dynamic_cast<ExtraSettings*>(&dialog);
        if (!s) return PromptAnswer::Cancel;
        title = s->GetTitle().utf8_string();
        autoscaleShown = s->chk_autoscale->GetValue();
        centredShown = s->chk_autofitcentered->GetValue();
        const auto click = [](wxCheckBox* box) {
            // A real click changes the box and then sends the event; SetValue alone sends none.
            box->SetValue(!box->GetValue());
            wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
            e.SetEventObject(box);
            box->GetEventHandler()->ProcessEvent(e);
        };
        click(s->chk_autofitcentered);
        EXPECT_EQ(centred, 1) << "at once";
        click(s->chk_autoscale);
        click(s->chk_autoscale);
        EXPECT_EQ(autoscale, 1) << "two clicks restore";
        // The dialog is left with Cancel, and the flipped setting must survive that.
        return PromptAnswer::Cancel;
    });
    Menu(dialog_->canvas, AnimMenuId::ExtraSettings);
    EXPECT_EQ(title, "Extra Settings");
    EXPECT_TRUE(autoscaleShown);
    EXPECT_FALSE(centredShown);
    EXPECT_EQ(centred, 1) << "there is no cancel";
    EXPECT_EQ(autoscale, 1);
}

// The dialog goes with the focus in a field: its lost focus on the way runs
// no command, neither this dialog's nor its base's.
TEST_F(ExportGuiTest, ClosingWithAFieldFocusedRunsNoCommand) {
    if (!InPrivateDisplay()) return;  // the focus must stay in this dialog
    std::vector<std::string> log;
    // The test takes an empty debug log as the sign that no command ran.
    Engine().DebugLog = [&log](const std::string& line) { log.push_back(line); };
    dialog_->Raise();
    dialog_->txt_frames->SetFocus();
    // Focus arrives through events, so it is awaited for at most 100 rounds; the ASSERT after the
    // loop catches the case where it never came.
    for (int i = 0; i < 100 && wxWindow::FindFocus() != dialog_->txt_frames; ++i) PumpEvents();
    ASSERT_EQ(wxWindow::FindFocus(), dialog_->txt_frames);
    dialog_->session->onClose();
    delete dialog_;  // as the main window's dialog goes at the end of its scope
    // Keeps TearDown from closing and destroying the dialog a second time.
    dialog_ = nullptr;
    PumpEvents();
    // front() is evaluated only on failure, when the log has at least one line.
    EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
