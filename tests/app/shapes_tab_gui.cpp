// The Shapes tab and the shape views in the main window: shapes imported
// through the File menu show in the list and the tree (animated ones with the
// movie icon), a shape assigned from the list paints in the Particle tab's
// box with its handle marked, and the Shape Properties dialog plays frames.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>
#include <wx/wx.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/effect_preview.h"
#include "app/main_window.h"
#include "app/menu_tables.h"
#include "app/particle_panel.h"
#include "app/shape_list.h"
#include "app/shape_views.h"
#include "app/shapes_panel.h"
#include "app/startup_values.h"
#include "document/anim_shape_file.h"
#include "document/working_file.h"
#include "gui/load_shape_dialog.h"
#include "gui/wx_prompts.h"
#include "platform/resources.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/scripted_prompts.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFrameColours[] = {0xFFE04020, 0xFF20C040, 0xFF3060E0, 0xFFE0D020};

// A row of frames of fw x fh, each of its own colour, with a white dot in
// the top-left corner of every frame.
Pixmap Strip(int fw, int fh, int frames) {
    Pixmap p(fw * frames, fh);
    for (int f = 0; f < frames; ++f) {
        p.Window(f * fw, 0, fw, fh).Clear(kFrameColours[f % 4]);
        p.Window(f * fw, 0, 4, 4).Clear(0xFFFFFFFF);
    }
    return p;
}

wxColour Pixel(const wxImage& image, wxPoint at) {
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

// Under GTK 3 windows paint on the frame clock: events are pumped for a
// while so that what was asked for is on the screen before it is grabbed.
void Settle(int ms = 300) {
    for (int t = 0; t < ms; t += 10) {
        PumpEvents(1);
        wxMilliSleep(10);
    }
}

bool Near(const wxColour& a, uint32_t argb) {
    const int r = int((argb >> 16) & 255), g = int((argb >> 8) & 255), b = int(argb & 255);
    return std::abs(a.Red() - r) + std::abs(a.Green() - g) + std::abs(a.Blue() - b) <= 12;
}

class ShapesTabGuiTest : public LibraryWindowTest {
protected:
    ShapesTabGuiTest() : LibraryWindowTest("ve_shapestab") {}
    void SetUp() override {
        LibraryWindowTest::SetUp();
        ASSERT_TRUE(BuildStartupValues());
        ASSERT_TRUE(CreateWorkingFile());
        NewQuietWindow();
        win->PreviewPane->statustimer.Stop();
        win->autosavetimer->Stop();
        win->settings.importoption = "FULLCOLOUR";
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<ShapePropertiesBase*>(w)) w->Destroy();
        LibraryWindowTest::TearDown();
        ResetStartupValues();
    }

    // The fixture library, with wx image lists, in the window.
    void Open() {
        win->BuildImageLists(*f.lib);
        OpenLibrary();
        win->BuildShapeList();
    }
    std::string File(const std::string& name) { return (folder_->path() / name).string(); }
    void Choose(const std::vector<std::string>& paths) {
        FileAnswer a;
        a.ok = true;
        a.paths = paths;
        a.path = paths.front();
        prompts.files.push_back(a);
    }
    // The library open, the four frames of "burst.vpa" imported as they are
    // into burst, and the window shown.
    void ShowWithBurst(TAnimImagePtr& burst) {
        Open();
        ASSERT_TRUE(SaveAnimationShapeFile(File("burst.vpa"), Strip(32, 64, 4), 32, 64, 4));
        Choose({File("burst.vpa")});
        win->settings.importoption = "PASSTHROUGH";
        EXPECT_TRUE(win->ProcessCommand(CmdId::ImportAnimation));
        burst = f.lib->shapelist.back();
        win->SetSize(1100, 800);
        win->Show();
        ASSERT_TRUE(WaitShown(win, 800, 600));
    }
    long ItemOf(const std::string& label) const { return win->shapelistpanel->s_shapelist->FindItem(-1, wxString::FromUTF8(label)); }
    void SelectItem(long item) {
        win->shapelistpanel->s_shapelist->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        win->shapelistpanel->s_shapelist->SelectedItem = item;  // as the selection event leaves it
    }
    void Popup(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(win->shapelistpanel->s_shapelist);
        win->shapelistpanel->s_shapelist->GetEventHandler()->ProcessEvent(e);
    }
    wxImage LargeImage(long item) const {
        wxListItem info;
        info.SetId(item);
        info.SetMask(wxLIST_MASK_IMAGE);
        win->shapelistpanel->s_shapelist->GetItem(info);
        return win->shapelistpanel->s_shapelist->GetImageList(wxIMAGE_LIST_NORMAL)->GetBitmap(info.GetImage()).ConvertToImage();
    }
};

TEST_F(ShapesTabGuiTest, ImportedShapesShowInTheListAndTheTree) {
    Open();
    ASSERT_EQ(win->shapelistpanel->s_shapelist->GetItemCount(), 2);
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemText(0), "dot.png");
    // The tree shows the fixed images after the shapes' own.
    EXPECT_EQ(win->EffectsLibTree->GetImageList(), dynamic_cast<WxParticleImageList&>(*f.lib->imagelist).SmallImageImage);
    EXPECT_EQ(win->EffectsLibTree->GetImageList()->GetImageCount(), 8);

    ASSERT_TRUE(Strip(32, 64, 1).SavePNG(File("still.png")));
    ASSERT_TRUE(SaveAnimationShapeFile(File("burst.vpa"), Strip(32, 64, 4), 32, 64, 4));
    Choose({File("still.png")});
    EXPECT_TRUE(win->ProcessCommand(CmdId::ImportShape));
    ASSERT_EQ(prompts.asked.size(), 2u);  // the file dialog and the busy box
    EXPECT_EQ(prompts.asked[0].text, "Load a Particle Shape");
    EXPECT_TRUE(prompts.asked[0].file.multiple);
    EXPECT_EQ(prompts.asked[0].file.filter, ImportShapeWildcard());
    EXPECT_EQ(prompts.asked[1].text, "Please wait, Loading shape...");
    Choose({File("burst.vpa")});
    EXPECT_TRUE(win->ProcessCommand(CmdId::ImportAnimation));
    EXPECT_EQ(prompts.asked[2].text, "Load a Particle Animation");
    EXPECT_EQ(prompts.asked[2].file.filter, ImportAnimationWildcard());
    EXPECT_TRUE(win->autosavetimer->IsRunning());
    win->autosavetimer->Stop();

    ASSERT_EQ(win->shapelistpanel->s_shapelist->GetItemCount(), 4);
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemText(2), "still.png");
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemText(3), "burst");  // ".vpa" is not shown
    EXPECT_EQ(win->settings.shapefolder, folder_->path().string());
    EXPECT_EQ(win->settings.animationsfolder, folder_->path().string());
    EXPECT_EQ(win->dirty, 1);

    // The still shows itself; the animation shows the movie icon, in the list and (inverted) in the tree.
    const wxImage still = LargeImage(2);
    EXPECT_TRUE(Near(Pixel(still, {16, 20}), kFrameColours[0]));
    const wxImage movie = LoadResourceBitmap("movie.png").ConvertToImage();
    const wxImage burst = LargeImage(3);
    int same = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) same += Pixel(burst, {x, y}) == Pixel(movie, {x, y});
    EXPECT_EQ(same, 32 * 32);
    const TAnimImagePtr anim = f.lib->shapelist[3];
    EXPECT_EQ(anim->smallindex, 9);
    const wxImage small = win->EffectsLibTree->GetImageList()->GetBitmap(anim->smallindex).ConvertToImage();
    const wxImage reduced = movie.Scale(16, 16, wxIMAGE_QUALITY_BILINEAR);
    EXPECT_NEAR(small.GetRed(8, 8), 255 - reduced.GetRed(8, 8), 40);

    // Files dropped on the list: PNG and ".vpa" only.
    ASSERT_TRUE(Strip(16, 16, 1).SavePNG(File("drop.png")));
    ASSERT_TRUE(Strip(16, 16, 1).SavePNG(File("DROP2.PNG")));
    wxArrayString dropped;
    dropped.Add(File("drop.png"));
    dropped.Add(File("DROP2.PNG"));
    auto* target = dynamic_cast<DnDFile*>(win->shapelistpanel->s_shapelist->GetDropTarget());
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->OnDropFiles(0, 0, dropped));
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemCount(), 5);
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemText(4), "drop.png");

    // Delete asks about a shape in use; Clear Unused then drops the new ones.
    prompts.answers = {PromptAnswer::No};
    SelectItem(0);
    Popup(CmdId::DeleteShape);
    EXPECT_EQ(prompts.asked.back().caption, "Please Confirm");
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemCount(), 5);
    Popup(CmdId::ClearUnusedShapes);
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemCount(), 2);
    EXPECT_EQ(f.lib->shapelist.size(), 2u);
}

TEST_F(ShapesTabGuiTest, ImportOptionItemsSetTheOption) {
    EXPECT_TRUE(win->ProcessCommand(CmdId::ImportGreyscale));
    EXPECT_EQ(win->settings.importoption, "GREYSCALE");
    EXPECT_TRUE(win->MenuItemChecked(CmdId::ImportGreyscale));
    EXPECT_FALSE(win->MenuItemChecked(CmdId::ImportFullColour));
    EXPECT_TRUE(win->ProcessCommand(CmdId::ImportFullColour));
    EXPECT_EQ(win->settings.importoption, "FULLCOLOUR");
    EXPECT_FALSE(win->MenuItemChecked(CmdId::ImportGreyscale));
    EXPECT_TRUE(win->MenuItemChecked(CmdId::ImportFullColour));

    // The frame-size dialog as Import Animation shows it.
    LoadShapeDialogBase dialog(win, wxID_ANY, "Enter Animation Dimensions", wxDefaultPosition, wxSize(318, 105),
                               wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
    EXPECT_EQ(dialog.txt_width->GetValue(), "128");
    EXPECT_EQ(dialog.txt_height->GetValue(), "128");
    EXPECT_EQ(dialog.txt_frames->GetValue(), "1");
    EXPECT_EQ(dialog.txt_width->GetSize().x, 50);
    EXPECT_EQ(dialog.GetSize(), wxSize(318, 105));
    dialog.txt_frames->ChangeValue("8");
    EXPECT_EQ(dialog.Dimensions().frames, "8");

    // Asked through the prompts, the answer cuts the sheet.
    ASSERT_TRUE(Strip(32, 64, 4).SavePNG(File("sheet.png")));
    prompts.dimensions.push_back(AnimationDimensions{"32", "64", "4"});
    Choose({File("sheet.png")});
    EXPECT_TRUE(win->ProcessCommand(CmdId::ImportAnimation));
    EXPECT_EQ(prompts.Texts(ScriptedPrompts::Kind::Dimensions), std::vector<std::string>{"sheet.png"});
    ASSERT_EQ(win->effectslib->shapelist.size(), 1u);
    EXPECT_EQ(win->effectslib->shapelist[0]->frames, 4);
    EXPECT_EQ(win->effectslib->shapelist[0]->importoption, "FULLCOLOUR");
}

// On wx the frame size is asked with that form, titled for the sheet and over
// the window: OK gives the fields as typed, Cancel nothing.
TEST_F(ShapesTabGuiTest, FrameSizeIsAskedWithTheFormOverTheWindow) {
    WxPrompts onwx;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::string title;
        wxWindow* parent = nullptr;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<LoadShapeDialogBase*>(w); d && d->IsModal()) {
                    title = d->GetTitle().utf8_string();
                    parent = d->GetParent();
                    d->txt_width->ChangeValue("32");
                    d->txt_frames->ChangeValue("8");
                    d->EndModal(ok ? wxID_OK : wxID_CANCEL);
                    return;
                }
        });
        timer.Start(10);
        const std::optional<AnimationDimensions> answer = onwx.AskAnimationDimensions("sheet.png", Over(win));
        timer.Stop();
        EXPECT_EQ(title, "Enter Dimensions for sheet.png");
        EXPECT_EQ(parent, win);
        ASSERT_EQ(answer.has_value(), ok);
        if (ok) {
            EXPECT_EQ(answer->width, "32");
            EXPECT_EQ(answer->height, "128");
            EXPECT_EQ(answer->frames, "8");
        }
    }
}

// What the box paints, drawn into a bitmap of its size.
wxImage BoxPicture(ShapePreview* box) {
    wxBitmap bitmap(128, 128, 24);
    {
        wxMemoryDC dc(bitmap);
        box->PaintBox(dc, 128, 128);
    }
    return bitmap.ConvertToImage();
}

TEST_F(ShapesTabGuiTest, AssignedShapePaintsInTheBoxWithItsHandle) {
    if (!InPrivateDisplay()) return;
    TAnimImagePtr burst;
    ASSERT_NO_FATAL_FAILURE(ShowWithBurst(burst));
    Select(f.flame->node);
    SelectItem(ItemOf("burst"));
    Popup(CmdId::AssignShape);
    EXPECT_EQ(f.flame->image, burst);
    EXPECT_EQ(win->EffectsLibTree->GetItemImage(WxLibraryTree::Wx(f.flame->node)), burst->smallindex);

    // The Particle tab's box: the frame stretched over it, the handle marked.
    f.flame->sethandlecenter(0);
    f.flame->SetHandleX(16);
    f.flame->SetHandleY(32);
    f.flame->setframe(2);
    win->propertiesNotebook->SetSelection(1);
    win->particlepropertiespanel->Enable(true);
    Settle();
    ShapePreview* box = win->particlepropertiespanel->pp_shapecanvas;
    ASSERT_EQ(box->GetClientSize(), wxSize(128, 128));
    EXPECT_EQ(box->cw, 128);  // painted on screen
    wxImage picture = BoxPicture(box);
    EXPECT_TRUE(Near(Pixel(picture, {100, 100}), kFrameColours[2]));
    EXPECT_TRUE(Near(Pixel(picture, {2, 2}), 0xFFFFFFFF));  // the frame's corner dot, stretched
    for (wxPoint red : {wxPoint(64, 64), wxPoint(62, 64), wxPoint(66, 64), wxPoint(64, 62), wxPoint(64, 66)})
        EXPECT_TRUE(Near(Pixel(picture, red), 0xFFFF0000)) << red.x << "," << red.y;
    for (wxPoint off : {wxPoint(67, 64), wxPoint(61, 64), wxPoint(64, 67), wxPoint(63, 63)})
        EXPECT_FALSE(Near(Pixel(picture, off), 0xFFFF0000)) << off.x << "," << off.y;

    // A frame from a file beyond the shape's four paints the last one.
    f.flame->setframe(99);
    picture = BoxPicture(box);
    EXPECT_TRUE(Near(Pixel(picture, {100, 100}), kFrameColours[3]));

    // Dragging in the box moves the handle; a click alone does not.
    auto mouse = [&](wxEventType type, wxPoint at, bool left) {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.m_leftDown = left;
        e.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(e);
    };
    mouse(wxEVT_LEFT_DOWN, {10, 10}, true);
    mouse(wxEVT_LEFT_UP, {10, 10}, false);
    EXPECT_EQ(f.flame->GetHandleX(), 16);
    mouse(wxEVT_LEFT_DOWN, {10, 10}, true);
    mouse(wxEVT_MOTION, {96, 32}, true);
    mouse(wxEVT_LEFT_UP, {96, 32}, false);
    EXPECT_EQ(f.flame->GetHandleX(), 24);
    EXPECT_EQ(f.flame->GetHandleY(), 16);
    EXPECT_FALSE(box->HasCapture());
    mouse(wxEVT_MOTION, {0, 0}, false);  // no button held: nothing moves
    EXPECT_EQ(f.flame->GetHandleX(), 24);

    // The Shapes tab as the user sees it.
    win->propertiesNotebook->SetSelection(3);
    Settle();
    EXPECT_EQ(win->shapelistpanel->s_shapelist->GetItemText(ItemOf("burst.vpa")), "burst.vpa");  // the page lists names
    ASSERT_TRUE(SaveWindowShot(win, "shapes_tab.png").IsOk());
}

// Keeps what a pass drew before the buffers are swapped.
class GrabbingTarget : public GraphicsTarget {
public:
    explicit GrabbingTarget(GraphicsTarget& canvas) : canvas_(canvas) {}
    bool MakeCurrent() override { return canvas_.MakeCurrent(); }
    void Present() override { frame = GLMax2D().GrabPixmap(0, 0, PixelWidth(), PixelHeight()); }
    int PixelWidth() const override { return canvas_.PixelWidth(); }
    int PixelHeight() const override { return canvas_.PixelHeight(); }
    Pixmap frame;

private:
    GraphicsTarget& canvas_;
};

Pixmap RenderedFrame(ShapePropertiesPreview* canvas) {
    GrabbingTarget target(*canvas);
    if (!GLMax2D().SetGraphics(&target)) return {};
    SetCurrentRenderer(&GLMax2D());
    GLMax2D().SetVirtualResolution(float(target.PixelWidth()), float(target.PixelHeight()));
    GLMax2D().SetViewport(0, 0, target.PixelWidth(), target.PixelHeight());
    canvas->render();
    GLMax2D().SetGraphics(nullptr);
    return target.frame;
}

bool NearArgb(uint32_t got, uint32_t want) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(int((got >> shift) & 255) - int((want >> shift) & 255));
    return d <= 12;
}

TEST_F(ShapesTabGuiTest, ShapePropertiesPlayTheFrames) {
    if (!InPrivateDisplay()) return;
    TAnimImagePtr burst;
    ASSERT_NO_FATAL_FAILURE(ShowWithBurst(burst));

    // Activating the item opens its properties, not modal, sized to the frame within the limits.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, win->shapelistpanel->s_shapelist->GetId());
    activate.SetEventObject(win->shapelistpanel->s_shapelist);
    activate.m_itemIndex = ItemOf("burst");
    win->shapelistpanel->s_shapelist->GetEventHandler()->ProcessEvent(activate);
    ShapePropertiesBase* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<ShapePropertiesBase*>(w)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "burst Properties");
    EXPECT_FALSE(dialog->IsModal());
    EXPECT_EQ(dialog->currentshape, burst);
    EXPECT_EQ(dialog->txt_Dimensions->GetLabel(), "Size: 32 x 64");
    EXPECT_EQ(dialog->txt_Frames->GetLabel(), "Frames: 4");
    EXPECT_EQ(dialog->GetSize(), wxSize(500, 300));
    EXPECT_TRUE(dialog->btn_Animate->IsEnabled());
    ASSERT_TRUE(WaitShown(dialog, 400, 200));
    Settle();

    auto click = [&](wxWindow* control, wxEventType type) {
        wxCommandEvent e(type, control->GetId());
        e.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(e);
    };
    click(dialog->btn_prevframe, wxEVT_BUTTON);
    EXPECT_EQ(dialog->currentframe, 3);
    EXPECT_EQ(dialog->txt_CurrentFrame->GetLabel(), "Frame: 3");
    click(dialog->btn_nextframe, wxEVT_BUTTON);
    click(dialog->btn_nextframe, wxEVT_BUTTON);
    EXPECT_EQ(dialog->currentframe, 1);
    // Reversed, the timer's steps run back through 0 to the last frame.
    dialog->chk_animdirection->SetValue(true);
    dialog->btn_Animate->SetValue(true);
    click(dialog->btn_Animate, wxEVT_TOGGLEBUTTON);
    EXPECT_EQ(dialog->animating, 1);
    EXPECT_TRUE(dialog->gl_shapepreview->timer.IsRunning());
    EXPECT_EQ(dialog->gl_shapepreview->timer.GetInterval(), 33);
    wxTimerEvent tick(dialog->gl_shapepreview->timer);
    for (int i = 0; i < 2; ++i) dialog->gl_shapepreview->GetEventHandler()->ProcessEvent(tick);
    EXPECT_EQ(dialog->currentframe, 3);
    EXPECT_EQ(dialog->txt_CurrentFrame->GetLabel(), "Frame: 3");
    click(dialog->btn_Animate, wxEVT_TOGGLEBUTTON);
    EXPECT_FALSE(dialog->gl_shapepreview->timer.IsRunning());

    // The frame at its own size in the top-left corner, on a grey of the slider's value.
    dialog->sld_backgroundshade->SetValue(128);
    click(dialog->sld_backgroundshade, wxEVT_SLIDER);
    EXPECT_EQ(dialog->gl_shapepreview->clsred, 128);
    Pixmap frame = RenderedFrame(dialog->gl_shapepreview);
    ASSERT_FALSE(frame.IsNull());
    EXPECT_TRUE(NearArgb(frame.ReadPixel(16, 40), kFrameColours[3]));
    EXPECT_TRUE(NearArgb(frame.ReadPixel(2, 2), 0xFFFFFFFF));
    EXPECT_TRUE(NearArgb(frame.ReadPixel(40, 40), 0xFF808080));
    EXPECT_TRUE(NearArgb(frame.ReadPixel(16, 70), 0xFF808080));
    // The checker covers the background.
    dialog->chk_backgroundchecker->SetValue(true);
    click(dialog->chk_backgroundchecker, wxEVT_CHECKBOX);
    frame = RenderedFrame(dialog->gl_shapepreview);
    int grey = 0;
    for (int x = 40; x < 200; x += 4) grey += NearArgb(frame.ReadPixel(x, 100), 0xFF808080);
    EXPECT_LT(grey, 10);
    EXPECT_TRUE(NearArgb(frame.ReadPixel(16, 40), kFrameColours[3]));

    // The dialog keeps its shape when the library lets go of it.
    prompts.answers = {PromptAnswer::Yes};
    SelectItem(ItemOf("burst"));
    Popup(CmdId::DeleteShape);
    EXPECT_EQ(f.lib->shapelist.size(), 2u);
    EXPECT_EQ(dialog->currentshape, burst);

    dialog->gl_shapepreview->Refresh();
    Settle();
    ASSERT_TRUE(SaveWindowShot(dialog, "shape_properties.png").IsOk());
}

TEST_F(ShapesTabGuiTest, OneFrameShapesCannotBeStepped) {
    const TAnimImagePtr dot = f.dot;
    ShapePropertiesBase* dialog = OpenShapeProperties(win, dot, "dot.png");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->btn_prevframe->IsEnabled());
    EXPECT_FALSE(dialog->btn_nextframe->IsEnabled());
    EXPECT_FALSE(dialog->btn_Animate->IsEnabled());
    EXPECT_FALSE(dialog->chk_animdirection->IsEnabled());
    EXPECT_TRUE(dialog->sld_backgroundshade->IsEnabled());
    EXPECT_EQ(dialog->GetMinSize(), wxSize(500, 300));
    EXPECT_EQ(dialog->GetMaxSize(), wxSize(1024, 768));
    dialog->Close();
    PumpEvents();
    for (wxWindow* w : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<ShapePropertiesBase*>(w), nullptr);
}

}  // namespace
