// The colour band's model: notches from an emitter's red, green and blue
// keys, selection zones, the move rules, and the picture it paints.
#include "editing/colour_band.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/recording_graph_painter.h"

namespace {

// The band of a 208 x 30 panel: inset 4 pixels, 200 wide.
tColorband PanelBand() { return CreateColorband(4, 4, 200, 22); }

// Positions are compared exactly, in band order. This works because the expected numbers are the
// nearest floats to simple quotients, such as 180 / 200 for 0.9.
std::vector<float> Positions(const tColorband& band) {
    std::vector<float> out;
    for (const auto& n : band.colours) out.push_back(n->position);
    return out;
}

// The red keys decide which notches exist and where. Green and blue are looked up by equal frame,
// so a key of theirs without a red partner makes no notch, and a missing partner leaves the
// channel at 0.
TEST(ColourBandTest, NotchesComeFromTheRedKeysWithGreenAndBlueAtTheSameFrame) {
    veAttributeList red, green, blue;
    // Red keys out of order; green and blue keys at frames of their own.
    const auto r1 = AppendKey(red, 1, 51);
    const auto r0 = AppendKey(red, 0, 255);
    const auto r5 = AppendKey(red, 0.5f, 0);
    // Key values run to 255 and notch colours to 1, so 102 becomes 102 / 255 = 0.4 and 51 becomes
    // 0.2.
    const auto g0 = AppendKey(green, 0, 102);
    AppendKey(green, 0.25f, 255);  // no red key at 0.25: not shown
    const auto g1 = AppendKey(green, 1, 51);
    const auto b5 = AppendKey(blue, 0.5f, 255);
    const auto b1 = AppendKey(blue, 1, 51);

    tColorband band = PanelBand();
    band.addnotches(red, green, blue);

    // The keys were added in the order 1, 0, 0.5, yet the notches stand by position. The assertion
    // also guards the indexing below.
    ASSERT_EQ(Positions(band), (std::vector<float>{0, 0.5f, 1}));
    struct Want {
        veAttributeNodePtr r, g, b;
        float red, green, blue;
    };
    const Want want[] = {
        {r0, g0, nullptr, 1, 0.4f, 0},
        {r5, nullptr, b5, 0, 0, 1},
        {r1, g1, b1, 0.2f, 0.2f, 0.2f},
    };
    for (size_t i = 0; i < 3; ++i) {
        const tColornotch& n = *band.colours[i];
        // Each notch keeps the key it came from for each channel, or null where that channel had
        // no key at its frame. The null entries matter as much as the others.
        EXPECT_EQ(n.echanger, want[i].r) << i;
        EXPECT_EQ(n.echangeg, want[i].g) << i;
        EXPECT_EQ(n.echangeb, want[i].b) << i;
        EXPECT_FLOAT_EQ(n.color.r, want[i].red) << i;
        EXPECT_FLOAT_EQ(n.color.g, want[i].green) << i;
        EXPECT_FLOAT_EQ(n.color.b, want[i].blue) << i;
        EXPECT_EQ(n.color.a, 1.0f) << i;
        EXPECT_EQ(n.selected, 0) << i;
    }
    // The HSV copies the hue dialog starts from.
    EXPECT_NEAR(band.colours[0]->hsv.h, 24, 1e-4f);
    // The first notch is red 1 and green 0.4, which gives 60 * 0.4 = 24 degrees. Pure blue is 240.
    // The third is grey, so only its saturation of 0 is checked, since grey has no hue of its own.
    EXPECT_NEAR(band.colours[1]->hsv.h, 240, 1e-4f);
    EXPECT_EQ(band.colours[2]->hsv.s, 0);

    band.clearnotches();
    EXPECT_TRUE(band.colours.empty());
    EXPECT_EQ(band.selectednotch, nullptr);
}

TEST(ColourBandTest, NewNotchesAndTheirOrder) {
    const tColornotch blank;
    EXPECT_EQ(blank.position, 0);
    EXPECT_EQ(blank.echanger, nullptr);
    EXPECT_EQ(blank.color.r + blank.color.g + blank.color.b, 0);
    EXPECT_EQ(blank.color.a, 1);
    EXPECT_EQ(blank.hsv.h + blank.hsv.s + blank.hsv.v, 0);
    EXPECT_EQ(blank.hsv.a, 1);
    // Comparing with null gives -1, the same answer as for a notch that comes later.
    EXPECT_EQ(blank.compare(nullptr), -1);

    tColorband band = PanelBand();
    // The later notch is added first on purpose: the band must put it second, whatever the order
    // of the calls.
    const auto late = band.addcolornotch(0, 0, 255, 0.8f);
    const auto early = band.addcolornotch(255, 128, 0, 0.2f);
    EXPECT_EQ(band.colours, (std::vector<tColornotchPtr>{early, late}));
    EXPECT_EQ(early->compare(late.get()), -1);
    EXPECT_EQ(late->compare(early.get()), 1);
    EXPECT_EQ(late->compare(late.get()), 0);
    // Red 255 and green 128 without blue give a hue of 60 * 128 / 255 = 30.1176 degrees.
    EXPECT_NEAR(early->hsv.h, 30.1176f, 1e-3f);

    // An edit has to renew the HSV copy along with the colour. Otherwise the hue would still be
    // about 30 here instead of 120.
    band.editcolornotch(0, 255, 0, early.get());
    EXPECT_FLOAT_EQ(early->color.g, 1);
    EXPECT_NEAR(early->hsv.h, 120, 1e-4f);
    band.editcolornotch(1, 2, 3, nullptr);  // nothing to edit

    // The selection is set by hand so that the deletion has one to clear. The band must not go on
    // pointing at a notch it no longer holds.
    band.selectednotch = early;
    band.deletenotch(early.get());
    EXPECT_EQ(band.colours, (std::vector<tColornotchPtr>{late}));
    EXPECT_EQ(band.selectednotch, nullptr);
}

TEST(ColourBandTest, TheMouseSelectsTheFirstNotchWhoseZoneHoldsIt) {
    // A zone reaches 4 pixels to each side of the notch's centre: 0.5 * 200 + 4 = 104 gives 100 to
    // 108, and 0.52 gives a centre of 108.
    tColorband band = PanelBand();
    const auto a = band.addcolornotch(0, 0, 0, 0.5f);    // zone 100..108
    const auto b = band.addcolornotch(0, 0, 0, 0.52f);   // zone 104..112, overlapping
    struct Case {
        float x;
        tColornotchPtr want;
    };
    // Both ends belong to a zone. At 106 and 108 the two zones overlap and the first notch in the
    // band wins, so the second is reached only beyond 108.
    const Case cases[] = {{99.9f, nullptr}, {100, a}, {106, a}, {108, a}, {110, b}, {112, b}, {112.5f, nullptr}};
    for (const Case& c : cases) {
        band.selectnotch(c.x, 9999);  // the height is not looked at
        EXPECT_EQ(band.selectednotch, c.want) << c.x;
        // The flag on each notch has to agree with the band's pointer. Checking both notches shows
        // that a new choice, or a miss such as 112.5, takes the flag off the one selected before.
        EXPECT_EQ(a->selected, c.want == a) << c.x;
        EXPECT_EQ(b->selected, c.want == b) << c.x;
    }
    band.selectnotch(106, 0);
    band.unselectnotches();
    EXPECT_EQ(band.selectednotch, nullptr);
    EXPECT_EQ(a->selected, 0);
}

// A new position is (x - 4) / 200: 54 gives 0.25 and 184 gives 0.9. The right end at 204 is
// accepted as 1, but the left edge at 4 is refused, so no other notch can be dragged onto the
// first one's place.
TEST(ColourBandTest, MoveRules) {
    struct Case {
        const char* name;
        int notch;  // index in the band before the move
        float x;
        std::vector<float> positions;  // after
        int nowat;                     // the moved notch's index after
    };
    const Case cases[] = {
        {"the first notch is pinned to 0", 0, 104, {0, 0.5f, 0.75f}, 0},
        {"inside the band", 1, 54, {0, 0.25f, 0.75f}, 1},
        {"past its neighbour: the order follows", 1, 184, {0, 0.75f, 0.9f}, 2},
        {"before the first notch's place", 2, 5, {0, 0.005f, 0.5f}, 1},
        {"the right end is inside", 1, 204, {0, 0.75f, 1}, 2},
        {"beyond the right end: kept", 1, 205, {0, 0.5f, 0.75f}, 1},
        {"on the band's left edge: kept", 1, 4, {0, 0.5f, 0.75f}, 1},
        {"left of the band: kept", 2, -50, {0, 0.5f, 0.75f}, 2},
    };
    for (const Case& c : cases) {
        tColorband band = PanelBand();
        band.addcolornotch(255, 0, 0, 0);
        band.addcolornotch(0, 255, 0, 0.5f);
        band.addcolornotch(0, 0, 255, 0.75f);
        // The notch is held by pointer because the move may reorder the band, after which the old
        // index can name another notch.
        const tColornotchPtr moved = band.colours[size_t(c.notch)];
        band.movenotch(moved.get(), c.x);
        EXPECT_EQ(Positions(band), c.positions) << c.name;
        EXPECT_EQ(band.colours[size_t(c.nowat)], moved) << c.name;
    }

    // A first notch that a file put after 0 goes to 0 when it is moved.
    tColorband band = PanelBand();
    const auto first = band.addcolornotch(0, 0, 0, 0.3f);
    // The mouse at 150 would mean (150 - 4) / 200 = 0.73, but the first notch ignores it and goes
    // to 0.
    band.movenotch(first.get(), 150);
    EXPECT_EQ(first->position, 0);

    // A band of no width keeps every position.
    band = CreateColorband(4, 4, 0, 22);
    band.addcolornotch(0, 0, 0, 0);
    const auto other = band.addcolornotch(0, 0, 0, 0.5f);
    // With no width the formula would divide by zero: 0 / 0 at x 4 and 46 / 0 at x 50. Both moves
    // must leave the position at 0.5.
    band.movenotch(other.get(), 4);
    band.movenotch(other.get(), 50);
    EXPECT_EQ(other->position, 0.5f);
}

// The picture of a three-notch band: red at 0, green at 0.5 and blue at
// 0.75, the green one selected, in a 208 x 30 panel.
TEST(ColourBandTest, PaintsGradientsBetweenNotchesAndTheLastColourToTheEnd) {
    const GraphColour face{212, 208, 200, 255};
    const GraphColour red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    const GraphColour black{0, 0, 0, 255}, white{255, 255, 255, 255};
    tColorband band = PanelBand();
    band.addcolornotch(255, 0, 0, 0);
    // Only the notch's own flag is set and the band's selectednotch stays null, so the white
    // outline expected below comes from the flag.
    band.addcolornotch(0, 255, 0, 0.5f)->selected = 1;
    band.addcolornotch(0, 0, 255, 0.75f);

    RecordingGraphPainter dc;
    DrawColourBand(dc, band, 208, 30, true, face);

    // One background, three gradients and three markers make seven. The order counts too: markers
    // painted before the fills would be covered by them.
    ASSERT_EQ(dc.ops.size(), 7u);
    const PaintOp& background = dc.ops[0];
    EXPECT_EQ(background.kind, PaintOp::Rectangle);
    EXPECT_EQ((std::vector<int>{background.x, background.y, background.width, background.height}),
              (std::vector<int>{0, 0, 208, 30}));
    // The pen has the brush's colour, so the background shows no border.
    EXPECT_EQ(background.pen, (GraphPen{face, 1}));
    EXPECT_EQ(background.brush.colour, face);

    struct Fill {
        int x, width;
        GraphColour from, to;
    };
    // A fill starts at 4 + position * 200 and ends at the next notch: 104 to 154 is 50 wide. The
    // last one runs to the band's end at 204 in a single colour.
    const Fill fills[] = {{4, 100, red, green}, {104, 50, green, blue}, {154, 50, blue, blue}};
    for (size_t i = 0; i < 3; ++i) {
        const PaintOp& op = dc.ops[1 + i];
        EXPECT_EQ(op.kind, PaintOp::Gradient) << i;
        EXPECT_EQ((std::vector<int>{op.x, op.y, op.width, op.height}),
                  (std::vector<int>{fills[i].x, 4, fills[i].width, 22}))
            << i;
        EXPECT_EQ(op.from, fills[i].from) << i;
        EXPECT_EQ(op.to, fills[i].to) << i;
    }

    // A marker is 5 pixels wide and centred on its notch, so it starts 2 to the left: 104 - 2 =
    // 102. It also stands out 2 pixels above and below the 22 pixel band, hence 26 high.
    const int markerx[] = {2, 102, 152};
    const GraphColour fillcolour[] = {red, green, blue};
    const GraphColour outline[] = {black, white, black};
    for (size_t i = 0; i < 3; ++i) {
        const PaintOp& op = dc.ops[4 + i];
        EXPECT_EQ(op.kind, PaintOp::Rectangle) << i;
        EXPECT_EQ((std::vector<int>{op.x, op.y, op.width, op.height}), (std::vector<int>{markerx[i], 2, 5, 26})) << i;
        EXPECT_EQ(op.brush.colour, fillcolour[i]) << i;
        EXPECT_EQ(op.pen, (GraphPen{outline[i], 1})) << i;
    }
}

TEST(ColourBandTest, WhatIsLeftUnpainted) {
    const GraphColour face{212, 208, 200, 255};
    tColorband band = PanelBand();

    // No emitter, or no notches: the background only.
    band.addcolornotch(10, 20, 30, 0.5f);
    // The first round has a notch but no emitter, the second an emitter but no notches. Each
    // condition alone must be enough to stop after the background.
    for (bool emitter : {false, true}) {
        if (emitter) band.clearnotches();
        RecordingGraphPainter dc;
        DrawColourBand(dc, band, 208, 30, emitter, face);
        ASSERT_EQ(dc.ops.size(), 1u) << emitter;
        EXPECT_EQ(dc.ops[0].brush.colour, face);
    }

    // A lone notch at 0.5 paints its colour from the middle to the end and
    // nothing left of it; one at 1 paints no fill; channels above 1 paint 255.
    band.addcolornotch(10, 20, 30, 0.5f);
    RecordingGraphPainter half;
    DrawColourBand(half, band, 208, 30, true, face);
    const auto fills = half.Of(PaintOp::Gradient);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].x, 104);
    EXPECT_EQ(fills[0].width, 100);
    EXPECT_EQ(fills[0].from, (GraphColour{10, 20, 30, 255}));
    // Equal ends make the gradient a flat fill, because there is no next notch to blend towards.
    EXPECT_EQ(fills[0].to, fills[0].from);

    band.clearnotches();
    // Red comes in as 300 and green is set straight to 2, so both channels lie above 1. At
    // position 1 the fill to the end would have no width.
    band.addcolornotch(300, 0, 0, 1)->color.g = 2.0f;
    RecordingGraphPainter end;
    DrawColourBand(end, band, 208, 30, true, face);
    EXPECT_TRUE(end.Of(PaintOp::Gradient).empty());
    // The two rectangles are the background and the marker: a notch at the very end still gets its
    // marker, and that is where the limited colour can be seen.
    ASSERT_EQ(end.Of(PaintOp::Rectangle).size(), 2u);
    EXPECT_EQ(end.Of(PaintOp::Rectangle)[1].brush.colour, (GraphColour{255, 255, 0, 255}));
}

}  // namespace
