// The colour band painted on the toolkit's device context: the gradients
// between an emitter's colour keys, the markers and the background.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>

#include "editing/colour_edit.h"
#include "gui/wx_graph_painter.h"
#include "support/wx_test.h"

namespace {

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb At(const wxImage& image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }

// Within a step or two of the wanted colour: the toolkit rounds its gradient.
bool Near(const Rgb& got, const Rgb& want, int tolerance = 3) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

TEST(ColourBandGuiTest, PaintsTheGradientsOfAThreeKeyEmitter) {
    const int asserts = WxTestAssertCount();
    // A 408 x 30 panel: the band runs from x 4 to 404. Red at 0, green at
    // 0.5 and blue at 0.75 over the particle's life; the blue one is hovered.
    constexpr int kWidth = 408, kHeight = 30;
    veEmitterGraphs em;
    const float keys[][4] = {{0, 255, 0, 0}, {0.5f, 0, 255, 0}, {0.75f, 0, 0, 255}};
    for (const auto& k : keys) {
        em.addr(k[0], k[1]);
        em.addg(k[0], k[2]);
        em.addb(k[0], k[3]);
    }
    tColorband band = CreateColorband(4, 4, kWidth - 4, kHeight - 4);
    LoadColourNotches(band, em);
    band.setwidth(kWidth - 8);
    band.setheight(kHeight - 8);
    band.selectnotch(304, 10);
    ASSERT_NE(band.selectednotch, nullptr);

    const GraphColour face{212, 208, 200, 255};
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        WxGraphPainter painter(dc);
        DrawColourBand(painter, band, kWidth, kHeight, true, face);
    }
    const wxImage image = bitmap.ConvertToImage();

    struct Probe {
        const char* what;
        int x, y;
        Rgb want;
    };
    const Probe probes[] = {
        {"background above the band", 100, 1, {212, 208, 200}},
        {"background right of the band", 406, 15, {212, 208, 200}},
        {"red next to its marker", 8, 15, {250, 5, 0}},
        {"halfway from red to green", 104, 15, {128, 127, 0}},
        {"halfway from green to blue", 254, 15, {0, 128, 127}},
        {"blue after the last notch", 360, 15, {0, 0, 255}},
        {"blue at the band's end", 403, 25, {0, 0, 255}},
        {"the red marker's fill above the band", 4, 3, {255, 0, 0}},
        {"the green marker's black outline", 202, 15, {0, 0, 0}},
        {"the hovered blue marker's white outline", 302, 15, {255, 255, 255}},
        {"the hovered blue marker's fill below the band", 304, 26, {0, 0, 255}},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(At(image, p.x, p.y), p.want)) << p.what << ": " << At(image, p.x, p.y);
    }
    EXPECT_EQ(WxTestAssertCount(), asserts);

    std::filesystem::create_directories(VE_ARTEFACT_DIR);
    const auto out = std::filesystem::path(VE_ARTEFACT_DIR) / "colour_band.png";
    ASSERT_TRUE(bitmap.SaveFile(wxString(out.string()), wxBITMAP_TYPE_PNG));
}

}  // namespace
