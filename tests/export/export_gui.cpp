// The export on a real canvas: the frames of a small effect are drawn in
// tiles with OpenGL, read back and written; the files are read again.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/wx.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "document/ports.h"
#include "engine/engine_state.h"
#include "export/anim_dialog.h"
#include "export/autofit.h"
#include "export/export_layout.h"
#include "export/export_options_dialog.h"
#include "platform/image_gate.h"
#include "platform/render_ext.h"
#include "support/anim_fixture.h"
#include "support/temp_folder.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

class Messages : public MessageSink {
public:
    void ShowMessage(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + "|" + text);
    }
    std::unique_ptr<BusyBox> ShowBusy(const std::string&) override { return nullptr; }
    std::vector<std::string> messages;
};

struct Choice {
    int colour = 0, save = 0, border = 0;
    bool transparency = true, aa = false;
};

class ExportGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TempWorkingFolder>("ve_export_gui");
        ASSERT_TRUE(folder_->ok());
        asserts_ = WxTestAssertCount();
        SetDocumentMessages(&messages_);
        fx_ = animfix::BusyEffect(60, 900);
        fx_->setframes(6);
        fx_->setanimwidth(96);
        fx_->setanimheight(64);
        fx_->setseed(11);
        fx_->setzoom(0.5f);
        dialog_ = new AnimDialog(nullptr, "Animation - Busy", AnimGLHost{kCanvasGLAttribs, SharedGLContext},
                                 AnimSettings{nullptr, &animfolder_}, nullptr);
        dialog_->Show();
        ASSERT_TRUE(WaitShown(dialog_->canvas, 300, 300));
        ASSERT_TRUE(GLMax2D().SetGraphics(dialog_->canvas));
        SetCurrentRenderer(&GLMax2D());
        dialog_->Open(fx_);
    }
    void TearDown() override {
        SetAnimModalShower(nullptr);
        SetAnimationFileChooser(nullptr);
        if (dialog_) {
            dialog_->session->onClose();
            dialog_->Destroy();
            PumpEvents();
        }
        SetCurrentRenderer(nullptr);
        SetDocumentMessages(nullptr);
        ResetRenderExtState();
        ResetEngineState();
        EXPECT_EQ(WxTestAssertCount(), asserts_) << "wx asserted";
        folder_.reset();
    }

    // Works the options dialog as a user would, then answers the save dialog with the path.
    void Export(const Choice& c, const std::string& path, int filter = kFilterPNG) {
        SetAnimModalShower([c, this](wxDialog& d) {
            auto* o = dynamic_cast<ExportOptions*>(&d);
            if (!o) return int(wxID_CANCEL);
            title_ = o->GetTitle().utf8_string();
            o->cmb_ColourOption->SetSelection(c.colour);
            o->cmb_SaveOption->SetSelection(c.save);
            wxCommandEvent choice(wxEVT_CHOICE, o->cmb_SaveOption->GetId());
            choice.SetEventObject(o->cmb_SaveOption);
            o->cmb_SaveOption->GetEventHandler()->ProcessEvent(choice);
            transparencyEnabled_ = o->chk_transparency->IsEnabled();
            columnsEnabled_ = o->spn_columns->IsEnabled();
            o->cmb_borderoptions->SetSelection(c.border);
            o->chk_transparency->SetValue(c.transparency);
            o->chk_4xaa->SetValue(c.aa);
            return int(wxID_OK);
        });
        SetAnimationFileChooser([path, filter](const ExportSaveRequest&) {
            return ExportSaveAnswer{true, path, filter};
        });
        dialog_->canvas->recordanimation(1, 0);
        PumpEvents();
    }
    std::string In(const std::string& name) const { return (folder_->path() / name).string(); }

    std::unique_ptr<TempWorkingFolder> folder_;
    Messages messages_;
    std::string animfolder_, title_;
    bool transparencyEnabled_ = false, columnsEnabled_ = true;
    tEffectPtr fx_;
    AnimDialog* dialog_ = nullptr;
    int asserts_ = 0;
};

// Cells of the 6 frames of 96 x 64: the sheet layout gives 2 columns and 4 rows.
constexpr int kSheetW = 2 * 96, kSheetH = 4 * 64;

TEST_F(ExportGuiTest, TransparentSheetHasItsLayoutAndSomeAlphaWithAndWithoutAntiAliasing) {
    for (bool aa : {false, true}) {
        SCOPED_TRACE(aa ? "x4 anti-aliasing" : "plain");
        const std::string path = In(aa ? "busy_aa" : "busy");
        Choice c;
        c.aa = aa;
        Export(c, path);
        EXPECT_EQ(title_, "Export Options");
        ASSERT_TRUE(messages_.messages.empty()) << messages_.messages[0];
        const Pixmap sheet = DecodeImageFile(path + ".png");
        ASSERT_FALSE(sheet.IsNull());
        EXPECT_EQ(sheet.Width(), kSheetW);
        EXPECT_EQ(sheet.Height(), kSheetH);
        int clear = 0, partial = 0, visible = 0;
        for (int y = 0; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x) {
                const uint32_t a = sheet.ReadPixel(x, y) >> 24;
                clear += a == 0;
                partial += a > 0 && a < 255;
                visible += a > 0;
            }
        EXPECT_GT(visible, 200) << "the particles are drawn";
        EXPECT_GT(partial, 0) << "soft edges keep their alpha";
        EXPECT_GT(clear, 0) << "the background is transparent";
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
    dialog_->session->OnSeamless();
    Choice c;
    c.colour = 1;
    c.aa = true;
    c.border = 3;
    const std::string path = In("grey");
    Export(c, path);
    ASSERT_TRUE(messages_.messages.empty()) << messages_.messages[0];
    const Pixmap sheet = DecodeImageFile(path + ".png");
    ASSERT_FALSE(sheet.IsNull());
    EXPECT_EQ(sheet.Width(), kSheetW);
    int visible = 0;
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
            const uint32_t p = sheet.ReadPixel(x, y);
            const uint8_t r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
            ASSERT_TRUE(r == g && g == b) << x << "," << y;
            visible += (p >> 24) > 0;
        }
    EXPECT_GT(visible, 200);
    EXPECT_EQ(dialog_->canvas->currentcolouroption_str, "Grey Scale") << "the choice outlives the pre-renders";
    EXPECT_EQ(dialog_->canvas->currentaaoption, 1);
}

TEST_F(ExportGuiTest, OpaqueGifAndAnUnwritablePath) {
    const std::string gif = In("busy.gif");
    Choice c;
    c.save = 3;
    Export(c, gif, 0);
    ASSERT_TRUE(messages_.messages.empty()) << messages_.messages[0];
    EXPECT_FALSE(transparencyEnabled_) << "a GIF is opaque";
    EXPECT_FALSE(columnsEnabled_);
    EXPECT_TRUE(std::filesystem::exists(gif));

    const std::string bad = In("missing/busy");
    Export(Choice{}, bad);
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0], "Error|Couldn't save the animation to " + bad + ".png");
    EXPECT_FALSE(std::filesystem::exists(bad + ".png"));
}

// --- Auto Fit on the real canvas ------------------------------------------------------------

void Click(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

TEST_F(ExportGuiTest, AutoFitChangesTheZoomAndPositionFieldsOrSaysItCannot) {
    AnimDialog& d = *dialog_;
    // The effect moved far off the frame first.
    d.txt_x->ChangeValue("300");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, d.txt_x->GetId());
    enter.SetEventObject(d.txt_x);
    d.txt_x->GetEventHandler()->ProcessEvent(enter);
    ASSERT_EQ(d.canvas->currentx, 300);

    Click(d.btn_autofit);
    ASSERT_TRUE(messages_.messages.empty()) << messages_.messages[0];
    AnimViewerState& v = *d.canvas;
    EXPECT_NE(v.currentzoom, 0.5f);
    EXPECT_EQ(d.txt_zoom->GetValue().utf8_string(), ZoomText(v.currentzoom));
    EXPECT_EQ(d.sld_zoom->GetValue(), ZoomPercent(v.currentzoom));
    EXPECT_EQ(d.txt_x->GetValue().utf8_string(), std::to_string(v.currentx));
    EXPECT_EQ(d.txt_y->GetValue().utf8_string(), std::to_string(v.currenty));
    EXPECT_LT(std::abs(v.currentx), 300) << "the effect is moved back into the frame";
    EXPECT_EQ(v.pm->x, float(v.currentx));
    EXPECT_EQ(d.m_slider1->GetValue(), v.currentframe + v.currentoffset);

    // Fitted, the visible pixels of the biggest frame reach (nearly) two
    // opposite edges of the frame and stay inside it.
    PixelBox box;
    v.MakeExportTarget();
    Renderer2D& r = CurrentRenderer();
    r.SetViewport(0, 0, v.cw, v.ch);
    r.SetVirtualResolution(float(v.cw), float(v.ch));
    v.pm->SetScreenSize(96, 64);
    v.pm->SetOrigin(0, 0, v.currentzoom);
    v.rendersnapshot(v.currentframe, 0, 1, 0);
    WidenPixelBox(r.GrabPixmap(0, 0, 96, 64), 0, box);
    ASSERT_NE(box.left, kBoxUnset);
    const bool wide = box.left <= 3 && box.right >= 92, tall = box.top <= 3 && box.bottom >= 60;
    EXPECT_TRUE(wide || tall) << box.left << ".." << box.right << " x " << box.top << ".." << box.bottom;
    d.canvas->Refresh(false);
    d.canvas->Update();
    PumpEvents(3);
    SaveWindowShot(&d, "animation_autofit.png");

    // An effect that never shows a pixel: nothing to fit, nothing changes.
    tEffectPtr ghost = CreateEditorEffect(nullptr);
    ghost->setname("Ghost");
    tEmitterPtr e = animfix::AddEmitter(*ghost, "Unseen", animfix::DotShape("dot.png"), 60, 900, 3, 0);
    animfix::Keys(*e, kEmitterAlpha, {{0, 0}});
    ghost->setframes(4);
    ghost->setzoom(0.5f);
    ghost->compile_all();
    d.Open(ghost);
    Click(d.btn_autofit);
    EXPECT_EQ(messages_.messages, (std::vector<std::string>{std::string("|") + kAutofitFailed}));
    EXPECT_EQ(v.currentzoom, 0.5f);
    EXPECT_EQ(d.txt_zoom->GetValue().utf8_string(), "50%");
}

}  // namespace
