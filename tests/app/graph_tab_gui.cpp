// The "Graph" tab in the main window: the attribute list opens a graph of the
// selected emitter, a key dragged with the mouse changes what the preview
// plays and records one History row, a reselection keeps the page, the
// settings' graph zoom and hiding apply, and a screenshot of a curved graph.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/wx.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/effect_preview.h"
#include "app/graph_panel.h"
#include "app/history_list.h"
#include "app/history_panel.h"
#include "app/main_window.h"
#include "editing/wx_attributes_list.h"
#include "editing/wx_graph_panel.h"
#include "engine/attribute_names.h"
#include "engine/particle_manager.h"
#include "support/main_window_fixture.h"
#include "support/private_display.h"
#include "support/window_shot.h"
#include "support/wx_test.h"

namespace {

class GraphTabGuiTest : public LibraryWindowTest {
protected:
    GraphTabGuiTest() : LibraryWindowTest("ve_graphtab") {}

    AttributesList& List() { return *win->EffectsLibAttributesList; }
    tGraph& Graph() { return *win->propertygraphpanel->propertygraph; }
    // Selects the list's row of that text as a click would.
    void Choose(const std::string& text) {
        const long row = List().FindItem(-1, wxString::FromUTF8(text));
        ASSERT_GE(row, 0) << text;
        List().SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PumpEvents();
    }
    wxPoint At(float time, float value) {
        float x, y;
        Graph().graphgadget->ConvertValuestoCoords(time, value, x, y);
        return {int(x), int(y)};
    }
    void Mouse(wxEventType type, wxPoint p, bool left) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        e.SetLeftDown(left);
        e.SetEventObject(&Graph());
        Graph().GetEventHandler()->ProcessEvent(e);
    }
};

TEST_F(GraphTabGuiTest, DraggingAKeyChangesWhatThePreviewPlaysAndAddsOneHistoryRow) {
    Open();
    Select(f.smoke->node);
    EXPECT_FALSE(Graph().IsEnabled());
    win->propertiesNotebook->SetSelection(4);
    Choose("Amount");
    EXPECT_EQ(win->propertiesNotebook->GetSelection(), 0) << "choosing a row shows the Graph page";
    ASSERT_TRUE(Graph().IsEnabled());
    EXPECT_EQ(win->currentvar, 53);
    EXPECT_EQ(Graph().graphgadget->title, "Amount | Zoom: 100%");
    EXPECT_EQ(f.smoke->currentattribute, (AttributeRow{53, "Amount"}));

    // One second of the preview as it plays: one smoke particle a second.
    veParticleManager& pm = *win->PreviewPane->pm;
    auto spawnedInASecond = [&] {
        pm.ClearInUse();
        for (int i = 0; i < 30; ++i) pm.Update();
        return pm.GetParticlesInUse();
    };
    const int before = spawnedInASecond();
    const int rows = win->historypanel->h_historylist->GetItemCount();

    // Hover the key, press, drag it up to 400 a second, release.
    const wxPoint key = At(0, 1);
    Mouse(wxEVT_MOTION, key, false);
    ASSERT_NE(Graph().graphgadget->selectednode, nullptr);
    Mouse(wxEVT_LEFT_DOWN, key, true);
    Mouse(wxEVT_MOTION, At(0, 200), true);
    Mouse(wxEVT_MOTION, At(0, 400), true);
    EXPECT_EQ(win->historypanel->h_historylist->GetItemCount(), rows) << "nothing is recorded before the release";
    Mouse(wxEVT_LEFT_UP, At(0, 400), false);
    PumpEvents();

    EXPECT_NEAR(f.smoke->amount_keys[0]->value, 400, 3);
    const veEmitter& playing = *static_cast<const veEmitter*>(win->PreviewPane->effect->children.at(1));
    EXPECT_EQ(playing.amount_keys[0]->value, f.smoke->amount_keys[0]->value);
    EXPECT_EQ(playing.c_amount, f.smoke->c_amount);
    EXPECT_GT(spawnedInASecond(), before + 100);
    ASSERT_EQ(win->historypanel->h_historylist->GetItemCount(), rows + 1);
    EXPECT_EQ(win->historypanel->h_historylist->GetItemText(rows), "Smoke emitter amount graph node moved");
    EXPECT_EQ(win->dirty, 1);
    EXPECT_FALSE(Graph().HasCapture());
}

TEST_F(GraphTabGuiTest, ASelectionReopensTheRememberedRowWithoutTurningThePage) {
    Open();
    Select(f.smoke->node);
    Choose("Life");
    Select(f.flame->node);
    EXPECT_FALSE(Graph().IsEnabled()) << "a new selection greys the graph";
    EXPECT_EQ(Graph().graphgadget->status, 0);
    win->propertiesNotebook->SetSelection(2);
    Select(f.smoke->node);
    EXPECT_EQ(win->propertiesNotebook->GetSelection(), 2);
    EXPECT_TRUE(Graph().IsEnabled());
    EXPECT_EQ(win->currentvar, 54);
    const long row = List().FindItem(-1, "Life");
    EXPECT_EQ(List().GetItemState(row, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_EQ(List().focustab, 1);
    // The next choice by hand turns the page again.
    Choose("Spin");
    EXPECT_EQ(win->propertiesNotebook->GetSelection(), 0);

    // The aspect toggled since: the row is found by its code, not its place.
    Select(f.fire->node);
    Choose("Global Particle Size");
    f.fire->setlockaspect(0);
    Select(f.smoke->node);
    Select(f.fire->node);
    EXPECT_EQ(win->currentvar, 3);
    EXPECT_EQ(List().GetItemText(List().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)),
              "Global Particle Width");
}

TEST_F(GraphTabGuiTest, TheSettingsGiveTheGraphZoomAndHideUnusedRows) {
    std::ofstream("config.ini", std::ios::binary) << "GraphZoom=0.500000000\r\nhideunusedattributes=1\r\n";
    f.smoke->addalpha(1, 0);
    Open();
    EXPECT_EQ(Graph().zoom, 0.5f);
    Graph().SyncMenu();
    EXPECT_TRUE(Graph().popmenu_50zoom->IsChecked());
    EXPECT_FALSE(Graph().popmenu_100zoom->IsChecked());
    EXPECT_TRUE(List().popmenu_hideunusedattributes->IsChecked());
    Select(f.smoke->node);
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(List().GetItemText(0), "Alpha Overtime *");
    Choose("Alpha Overtime *");
    EXPECT_EQ(Graph().graphgadget->zoom, 0.5f);
    EXPECT_EQ(Graph().graphgadget->title, "Alpha Overtime * | Zoom: 50%");

    // The pop-up's item shows every row again and is kept.
    List().popmenu_hideunusedattributes->Check(false);
    wxCommandEvent e(wxEVT_MENU, AttributesMenuId::HideUnusedAttributes);
    List().GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(win->settings.hideunusedattributes, 0);
    EXPECT_EQ(List().GetItemCount(), 24);
    // The wheel's zoom is what the window stores.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition({300, 100});
    wheel.m_wheelRotation = 120;
    Graph().GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(Graph().zoom, 1.0f);
    win->savesettings();
    std::ifstream in("config.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("GraphZoom=1.00000000\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("hideunusedattributes=0\r\n"), std::string::npos) << text;
}

// Counts the pixels of the rectangle within a few levels of the colour.
int PixelsOf(const wxImage& image, const wxRect& r, const wxColour& c) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, image.GetWidth()); ++x) {
            const int d = std::abs(image.GetRed(x, y) - c.Red()) + std::abs(image.GetGreen(x, y) - c.Green()) +
                          std::abs(image.GetBlue(x, y) - c.Blue());
            if (d <= 6) ++n;
        }
    return n;
}

// Counts the grey pixels of the rectangle at least as dark as a segment's
// line where the toolkit smooths it (grid lines and handles are lighter).
int SegmentPixels(const wxImage& image, const wxRect& r) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.GetBottom() + 1, image.GetHeight()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.GetRight() + 1, image.GetWidth()); ++x) {
            const int red = image.GetRed(x, y), green = image.GetGreen(x, y), blue = image.GetBlue(x, y);
            if (std::max({red, green, blue}) <= 185 && std::abs(red - green) < 12 && std::abs(green - blue) < 12) ++n;
        }
    return n;
}

TEST_F(GraphTabGuiTest, ScreenshotOfTheGraphTabEditingACurvedGraph) {
    if (!InPrivateDisplay()) return;
    // Flame fades in along a curve, holds and fades out.
    f.flame->alpha_keys.clear();
    f.flame->addalpha(0, 0);
    f.flame->addalpha(0.2f, 0.9f)->SetCurvePoints(0.08f, 1, 0.32f, 0.8f);
    f.flame->addalpha(0.45f, 0.6f);
    f.flame->addalpha(0.6f, 0)->SetCurvePoints(0.55f, 0.4f, 0.65f, 0);
    Open();
    Select(f.flame->node);
    Choose("Alpha Overtime *");
    // The layout settles and the first paint sets the offsets of a graph that fits.
    PumpEvents(20);
    Graph().Update();
    const wxPoint hovered = At(0.45f, 0.6f);
    Mouse(wxEVT_MOTION, hovered, false);
    ASSERT_NE(Graph().graphgadget->selectednode, nullptr);
    PumpEvents(10);
    Graph().Update();
    ASSERT_EQ(At(0.45f, 0.6f), hovered);
    ASSERT_NE(Graph().graphgadget->selectednode, nullptr);
    const wxImage image = SaveWindowShot(win, "graph_tab.png");
    ASSERT_TRUE(image.IsOk());
    const wxPoint origin = Graph().GetScreenPosition() - win->GetScreenPosition();
    auto box = [&](wxPoint p, int half) { return wxRect(origin + p - wxPoint(half, half), wxSize(2 * half + 1, 2 * half + 1)); };

    // Key markers red, the hovered key green, handles in the curve colour.
    EXPECT_GE(PixelsOf(image, box(At(0.2f, 0.9f), 3), wxColour(255, 0, 0)), 30) << "key marker";
    EXPECT_GE(PixelsOf(image, box(hovered, 3), wxColour(0, 255, 0)), 30) << "hovered key";
    EXPECT_GE(PixelsOf(image, box(At(0.08f, 1), 4), wxColour(200, 200, 200)), 10) << "left handle";
    // The curve between the first two keys leaves the straight line between them.
    const wxPoint mid = At(0.1f, 0.45f);
    const int graphbottom = int(Graph().graphgadget->canvasheight - Graph().graphgadget->GutterSize) - 2;
    EXPECT_EQ(SegmentPixels(image, box(mid, 2)), 0) << "no straight segment";
    EXPECT_GE(SegmentPixels(image, wxRect(origin.x + mid.x - 1, origin.y, 3, graphbottom)), 1)
        << "the curve crosses the column";
    // The title box in the top right corner and a white canvas.
    const wxSize size = Graph().GetClientSize();
    EXPECT_LT(PixelsOf(image, wxRect(origin.x + size.x - 40, origin.y + 6, 20, 8), wxColour(255, 255, 255)), 160)
        << "title box";
    EXPECT_GT(PixelsOf(image, wxRect(origin + wxPoint(40, 40), wxSize(size.x - 100, size.y - 100)),
                       wxColour(255, 255, 255)),
              (size.x - 100) * (size.y - 100) / 2)
        << "white canvas";
}

}  // namespace
