// The graph view on the toolkit: painted into a bitmap through the device
// context painter, and its scroll bars on real scroll bars.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/scrolbar.h>

#include <filesystem>

#include "editing/graph_view.h"
#include "gui/wx_graph_painter.h"
#include "support/wx_test.h"

namespace {

// Runs the graph view against the real toolkit: one test paints a small graph into a bitmap and
// samples single pixels, the other attaches real scroll bars and reads back what the view set on
// them. Expected pixel positions come from the view's own conversion, which uses the offsets left
// by the paint, so drawing comes first. Both tests compare the toolkit's assert count from before
// and after, which catches values that a control or device context rejects.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb At(const wxImage& image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }

// Lets a failed colour comparison print its channels; it sits in Rgb's namespace so that the test
// library finds it.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

TEST(GraphViewGuiTest, PaintsTheCurvedFixtureGraphOnTheDeviceContext) {
    const int asserts = WxTestAssertCount();
    constexpr int kWidth = 640, kHeight = 400;
    // An alpha-over-life graph: values 0..1 in 10 rows, life 0..1 in 20 columns.
    wxgraph view;
    view.Create(0, 1, 0, 1, 20, 10, 1, 1);
    view.setcanvaswidth(kWidth);
    view.setcanvasheight(kHeight);
    view.SetZoom(1);
    view.Enable(1);
    SetGraphTooltips("Visibility of Particle", "Life of Particle", view);
    view.settitle("Alpha Overtime");
    veAttributeList keys;
    AppendKey(keys, 0, 0);
    AppendKey(keys, 0.3f, 1)->SetCurvePoints(0.2f, 1, 0.4f, 1);
    AppendKey(keys, 1, 0.2f);
    LoadGraphNodes(view, keys);
    // Index 2 is the last key, at time 1. The mouse position set below is well inside the canvas,
    // away from the edges and gutters.
    view.nodes[2]->selected = 1;
    view.ex = 300;
    view.ey = 300;

    GraphPanelState panel;
    panel.cw = kWidth;
    panel.ch = kHeight;
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        // The bitmap stays selected into this context until the block ends, and it must be
        // released before it is converted to an image.
        wxMemoryDC dc(bitmap);
        WxGraphPainter painter(dc);
        view.drawDC(painter, panel);
    }
    const wxImage image = bitmap.ConvertToImage();

    // The graph fits: value 0 sits on the bottom gutter (row 370), time 0 at the left one.
    auto pixel = [&](float t, float v) {
        float x, y;
        // Valid only after drawDC, which settles the offsets. Columns are 30 pixels and rows 20,
        // so time 0.3 and value 1 give x = 30 + 180 = 210 and y = 370 - 200 = 170.
        view.ConvertValuestoCoords(t, v, x, y);
        return wxPoint(int(x), int(y));
    };
    EXPECT_EQ(pixel(0, 0), wxPoint(30, 370));
    const wxPoint key = pixel(0.3f, 1);
    const wxPoint selected = pixel(1, 0.2f);
    EXPECT_EQ(At(image, key.x, key.y), (Rgb{255, 0, 0})) << "key marker";
    EXPECT_EQ(At(image, selected.x, selected.y), (Rgb{0, 255, 0})) << "key under the mouse";
    // Row 200 lies between the grid rows at 190 and 210, so no grid line can supply the colour.
    EXPECT_EQ(At(image, 29, 200), (Rgb{255, 180, 0})) << "value axis";
    EXPECT_EQ(At(image, 400, 370), (Rgb{255, 180, 0})) << "time axis";
    // Column 45 is halfway between the grid columns at 30 and 60, and row 355 is clear of the rows
    // at 350 and 370.
    EXPECT_EQ(At(image, 45, 355), (Rgb{255, 255, 255})) << "between grid lines";
    EXPECT_EQ(At(image, 60, 355), (Rgb{240, 240, 240})) << "a grid column";
    // The curved key's handle circles, at its control points, in the curve colour.
    const wxPoint handle = pixel(0.2f, 1);
    // The handle is centred on (150, 170), which is also on a grid column, so the sample two
    // pixels down must show the curve colour and not the grid's 240.
    EXPECT_EQ(At(image, handle.x, handle.y + 2), (Rgb{200, 200, 200}));
    EXPECT_EQ(WxTestAssertCount(), asserts);

    std::filesystem::create_directories(VE_ARTEFACT_DIR);
    const auto out = std::filesystem::path(VE_ARTEFACT_DIR) / "graph_view.png";
    // The checks above do not end the test when they fail, so the picture is written even for a
    // wrong paint.
    ASSERT_TRUE(bitmap.SaveFile(wxString(out.string()), wxBITMAP_TYPE_PNG));
}

TEST(GraphViewGuiTest, ScrollBarsOfAGraphSmallerThanTheCanvasStayValid) {
    const int asserts = WxTestAssertCount();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "graph bars", wxDefaultPosition, wxSize(400, 300));
    auto* hbar = new wxScrollBar(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 16), wxSB_HORIZONTAL);
    auto* vbar = new wxScrollBar(frame, wxID_ANY, wxPoint(0, 20), wxSize(16, 200), wxSB_VERTICAL);
    frame->Show();
    ASSERT_TRUE(WaitShown(frame));
    // The view is given the addresses of these adapters, so they have to stay alive while it uses
    // its bars.
    WxGraphScrollBar x(hbar), y(vbar);

    wxgraph view;
    view.Create(0, 2, 0, 1, 10, 20, 1, 1);
    view.setcanvaswidth(400);
    view.setcanvasheight(300);
    view.SetZoom(1);
    view.setxbar(&x);
    view.setybar(&y);
    EXPECT_EQ(hbar->GetThumbSize(), 400);
    // The graph needs just 390, less than the thumb of 400, so the range has to be raised to the
    // thumb's size.
    EXPECT_GE(hbar->GetRange(), hbar->GetThumbSize());
    // The 400 pixel graph gives 20 + 400 - 300 + 20 = 140 to scroll; the canvas height of 300 and
    // a further 30 make 470.
    EXPECT_EQ(vbar->GetRange(), 470);
    EXPECT_EQ(vbar->GetThumbPosition(), 140);

    // A canvas not yet sized gives no thumb or page below one.
    view.setcanvaswidth(0);
    view.setcanvasheight(0);
    view.resizebars();
    EXPECT_GE(hbar->GetThumbSize(), 1);
    EXPECT_GE(hbar->GetPageSize(), 1);

    hbar->SetThumbPosition(0);
    // Reads the thumb back into the view's offset, the opposite direction to resizebars.
    view.setxoffset();
    EXPECT_EQ(view.xoffset, 0);
    EXPECT_EQ(WxTestAssertCount(), asserts);
    frame->Destroy();
    PumpEvents();
}

}  // namespace
