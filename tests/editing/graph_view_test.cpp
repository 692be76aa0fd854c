// The graph view's picture, scroll bars and loading, drawn on a recording painter.
#include "editing/graph_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/recording_graph_painter.h"

namespace {

// Checks the graph view without a toolkit window: a recording painter keeps the drawing operations
// as data, and fake scroll bars keep the values set on them. A test sets up axes and canvas
// through View, adds keys, paints, then filters the operations by kind, colour and size. Painting
// also moves the view's offsets, so pixel positions and scrolling are checked after it. Tests that
// loop over cases assign a new wxgraph first, so that nodes, offsets, selection and bars from the
// last case do not carry over.
struct Axes {
    float yfrom, yto, xfrom, xto, xsteps, ysteps, xf, yf;
};
// At zoom 1 a column is 30 pixels wide and a row 20 high, so this graph is 300 by 400 and fits a
// 1000 by 800 canvas.
constexpr Axes kPlaceholder{0, 2, 0, 1, 10, 20, 1, 1};
// 600 by 4000 pixels at zoom 1, larger than a 400 by 300 canvas both ways, so it can scroll.
constexpr Axes kVelocityOvertime{-20, 20, 0, 1, 20, 200, 1, 1};
// The last two values scale the axis labels: 1500 times 0.001 is labelled 1.5.
constexpr Axes kLife{0, 100000, 0, 100000, 200, 200, 0.001f, 0.001f};

// Keeps every set-up call in order and the latest thumb position. Tests also write thumbposition
// directly, standing in for a user who drags the bar.
class FakeBar : public GraphScrollBar {
public:
    struct SetUp {
        int position, thumb, range, page;
        bool refresh;
    };
    std::vector<SetUp> setups;
    int thumbposition = 0;

    void SetScrollbar(int position, int thumb, int range, int page, bool refresh) override {
        setups.push_back({position, thumb, range, page, refresh});
        thumbposition = position;
    }
    // Stores the position unclamped, so a value out of range would show up in a test instead of
    // being corrected here.
    void SetThumbPosition(int position) override { thumbposition = position; }
    int GetThumbPosition() const override { return thumbposition; }
};

class GraphViewTest : public ::testing::Test {
protected:
    // Puts the view into a drawable state. The panel's size has to match the canvas, because
    // drawDC is given both. Nodes from an earlier use are not cleared here.
    wxgraph& View(const Axes& a, int width, int height, float zoom = 1) {
        view.Create(a.yfrom, a.yto, a.xfrom, a.xto, a.xsteps, a.ysteps, a.xf, a.yf);
        view.setcanvaswidth(width);
        view.setcanvasheight(height);
        view.SetZoom(zoom);
        view.Enable(1);
        panel.cw = width;
        panel.ch = height;
        return view;
    }
    // Adds a node at time t and value v and sorts, so its index may differ from the order of the
    // calls. The returned pointer stays good when the vector is reordered.
    tGraphnodePtr Key(float t, float v) {
        auto n = std::make_shared<tGraphnode>();
        n->p.x = t;
        n->p.y = v;
        view.nodes.push_back(n);
        view.sortnodes();
        return n;
    }
    // Clears the record first, so that queries see one paint. The view is not reset: offsets moved
    // by this paint are the starting point of the next.
    const std::vector<PaintOp>& Paint() {
        painter.ops.clear();
        view.drawDC(painter, panel);
        return painter.ops;
    }
    // Height tells apart rectangles that share a colour: 8 for key markers, 15 for the title box,
    // 16 for unit tips and 32 for key tips.
    std::vector<PaintOp> Rects(const GraphColour& brush, int height) const {
        std::vector<PaintOp> found;
        for (const auto& op : painter.Of(PaintOp::Rectangle)) {
            if (op.brush.colour == brush && op.height == height) found.push_back(op);
        }
        return found;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& op : painter.Of(PaintOp::Text)) texts.push_back(op.text);
        return texts;
    }
    bool HasText(const std::string& text) const {
        const auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    wxgraph view;
    GraphPanelState panel;
    RecordingGraphPainter painter;
};

TEST_F(GraphViewTest, EmptyGraphDrawsGridAxesLabelsAndTitleOnly) {
    View(kPlaceholder, 1000, 800);
    view.settitle("Global Alpha");
    Paint();
    EXPECT_FALSE(painter.With(PaintOp::Line, panel.gridcolour).empty());
    EXPECT_EQ(painter.With(PaintOp::Line, panel.gutterlinecolour).size(), 4u) << "two range borders, two axes";
    EXPECT_TRUE(painter.With(PaintOp::Line, panel.graphlinecolour).empty());
    EXPECT_TRUE(painter.With(PaintOp::Line, panel.finallinecolour).empty());
    EXPECT_TRUE(Rects(panel.nodecolour, 8).empty());
    for (const char* label : {"0.0", "0.5", "1.0", "2.0"}) EXPECT_TRUE(HasText(label)) << label;
    EXPECT_TRUE(HasText("Global Alpha | Zoom: 100%"));
    // The first op fills the panel; the graph sits on the bottom gutter.
    ASSERT_FALSE(painter.ops.empty());
    EXPECT_EQ(painter.ops.front().kind, PaintOp::Rectangle);
    EXPECT_EQ(painter.ops.front().width, 1000);
    EXPECT_EQ(painter.font.pointsize, 7);
    // The graph is shorter than the canvas, so the paint itself has set the offset that rests it
    // on the bottom gutter.
    EXPECT_EQ(view.yoffset, view.maxy);
}

TEST_F(GraphViewTest, SingleKeyDrawsItsMarkerAndTheFinalLine) {
    View(kPlaceholder, 1000, 800);
    Key(0.5f, 1);  // pixel (180, 570) once the graph sits on the gutter
    Paint();
    const auto markers = Rects(panel.nodecolour, 8);
    ASSERT_EQ(markers.size(), 1u);
    // The marker is 8 pixels wide and centred on the key: 180 - 4 = 176 and 570 - 4 = 566.
    EXPECT_EQ(markers[0].x, 176);
    EXPECT_EQ(markers[0].y, 566);
    EXPECT_EQ(markers[0].width, 8);
    const auto finals = painter.With(PaintOp::Line, panel.finallinecolour);
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0].x, 180);
    EXPECT_EQ(finals[0].y, 570);
    // The line runs level from the last key for a whole panel width, so it reaches the right edge
    // wherever the key is.
    EXPECT_EQ(finals[0].x2, 180 + 1000);
    EXPECT_EQ(finals[0].y2, 570);
    EXPECT_TRUE(painter.With(PaintOp::Line, panel.graphlinecolour).empty());
}

// The handles between two keys choose the segment's shape: both give a cubic, one a quadratic,
// none a straight line. Both keys have value 1 and the handles lie far outside 0 to 2, so a curve
// must run into the limit. With the handle at 6, the middle of the quadratic is 0.25 + 3 + 0.25 =
// 3.5, above the top value 2.
TEST_F(GraphViewTest, SegmentsCurveThroughHandlesAndAreCutAtTheRange) {
    struct Case {
        const char* name;
        bool leftcurve, rightcurve;
        size_t lines;
        bool reachestop, reachesbottom;
    };
    const Case cases[] = {
        {"cubic", true, true, 101, true, true},
        {"quadratic through the right key's left handle", false, true, 101, false, true},
        {"quadratic through the left key's right handle", true, false, 101, true, false},
        {"straight", false, false, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = wxgraph();
        View(kPlaceholder, 1000, 800);  // value 2 at row 370, value 0 at row 770
        auto a = Key(0.2f, 1);
        auto b = Key(0.6f, 1);
        // Handles beyond the range, as a library file may hold them.
        if (c.leftcurve) {
            // Turning the curve on is what gives the node its handles, so it must come before they
            // are written.
            view.ToggleNodeCurve(a.get());
            a->p.q1->x = 0.3f;
            a->p.q1->y = 6;
        }
        if (c.rightcurve) {
            view.ToggleNodeCurve(b.get());
            b->p.q0->x = 0.5f;
            b->p.q0->y = -4;
        }
        Paint();
        const auto lines = painter.With(PaintOp::Line, panel.graphlinecolour);
        // A curve is always 101 short lines, even where it leaves the range: points beyond it are
        // held at the limit, not dropped.
        ASSERT_EQ(lines.size(), c.lines);
        // Time 0.2 is 30 + 0.2 * 300 = 90, and time 0.6 at the other end is 210.
        EXPECT_EQ(lines.front().x, 90);
        EXPECT_EQ(lines.front().y, 570);
        EXPECT_EQ(lines.back().x2, 210);
        EXPECT_EQ(lines.back().y2, 570);
        // Start at the opposite ends of the canvas, so the first line replaces both.
        int top = 800, bottom = 0;
        for (const auto& l : lines) {
            top = std::min(top, l.y2);
            bottom = std::max(bottom, l.y2);
        }
        EXPECT_GE(top, 370);
        EXPECT_LE(bottom, 770);
        // Equality in both directions: a curve that should be cut touches the limit exactly, and
        // one that should not stays clear of it.
        EXPECT_EQ(top == 370, c.reachestop);
        EXPECT_EQ(bottom == 770, c.reachesbottom);
        const size_t curved = size_t(c.leftcurve) + size_t(c.rightcurve);
        // A curved key shows both its handles, including the one on the side without a neighbour.
        EXPECT_EQ(painter.Of(PaintOp::Circle).size(), 2 * curved) << "a circle per handle";
    }
}

// Skipping lines keeps the drawn spacing at 30 pixels. At 50% a column is 15 pixels wide and every
// second one is drawn; at 25% it is 7.5 and every fourth is drawn.
TEST_F(GraphViewTest, ZoomBelowOneDrawsEverySecondOrFourthGridLineAndLabel) {
    struct Case {
        float zoom;
        size_t columns;
    };
    // 40 columns: indices 0..40 are walked; at 50 % the even ones, at 25 % every fourth.
    const Case cases[] = {{1, 41}, {0.5f, 21}, {0.25f, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        view = wxgraph();
        View({0, 2, 0, 1, 40, 20, 1, 1}, 1300, 800, c.zoom);
        Paint();
        std::vector<int> xs;
        for (const auto& l : painter.With(PaintOp::Line, panel.gridcolour)) {
            // Equal x at both ends picks out the vertical lines, leaving the value rows aside.
            if (l.x == l.x2) xs.push_back(l.x);
        }
        ASSERT_GE(xs.size(), c.columns);
        // One line more than the count is tolerated, but it too must lie on the 30 pixel raster
        // checked below.
        EXPECT_LE(xs.size(), c.columns + 1);
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 30 + 30 * int(i));
        std::set<int> labelxs;
        for (const auto& t : painter.Of(PaintOp::Text)) {
            // Time labels share row 800 - 20 = 780, which separates them from the value labels and
            // the title.
            if (t.y == int(800 - 30 / 1.5f)) labelxs.insert(t.x);
        }
        // Comparing whole sets also catches a label that has no line.
        EXPECT_EQ(labelxs, std::set<int>(xs.begin(), xs.end())) << "a time label on every line drawn";
    }
}

// The key stays at the same pixel in all cases; it is the mouse position that decides where the
// box goes. Normally it starts at 180 + 10, 570 - 35. Near the right it moves left to 180 - 62,
// and near the top it drops below the key to 570 + 10. The graph fits its canvas, so a mouse near
// an edge does not scroll it and shift these numbers.
TEST_F(GraphViewTest, KeyTipsMoveAwayFromTheRightAndTopEdges) {
    struct Case {
        const char* name;
        int ex, ey;
        int boxx, boxy, textx, timey, valuey;
    };
    // Key at pixel (180, 570): gx = 150, gy = 600.
    const Case cases[] = {
        {"near the top right", 950, 30, 118, 580, 121, 582, 596},
        {"near the right", 950, 400, 118, 540, 121, 545, 558},
        {"near the top", 400, 30, 195, 580, 198, 582, 596},
        {"elsewhere", 400, 400, 190, 535, 193, 540, 553},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = wxgraph();
        View(kPlaceholder, 1000, 800);
        auto key = Key(0.5f, 1);
        key->selected = 1;
        view.ex = c.ex;
        view.ey = c.ey;
        Paint();
        const auto tips = Rects(panel.tipcolour, 32);
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(tips[0].x, c.boxx);
        EXPECT_EQ(tips[0].y, c.boxy);
        // Both texts, 0.50 and 1.00, have four characters.
        EXPECT_EQ(tips[0].width, 6 * 4);
        const auto texts = painter.Of(PaintOp::Text);
        auto at = [&](const std::string& text) {
            for (const auto& t : texts) {
                if (t.text == text) return t;
            }
            // A missing text gives an empty operation, so the comparisons below fail without
            // reading out of bounds.
            return PaintOp{};
        };
        EXPECT_EQ(at("0.50").x, c.textx);
        EXPECT_EQ(at("0.50").y, c.timey);
        EXPECT_EQ(at("1.00").x, c.textx);
        EXPECT_EQ(at("1.00").y, c.valuey);
        const auto selected = Rects(panel.selectedcolour, 8);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0].x, 176);
        EXPECT_TRUE(Rects(panel.tipcolour, 16).empty()) << "no unit tip while a key is selected";
    }
}

// The key tip prints the stored numbers with two decimals, while the axis multiplies by its
// factor. A column stands for 100000 / 200 = 500, so the third one is labelled 1.5.
TEST_F(GraphViewTest, TipsShowRawValuesWhileAxisLabelsApplyTheirFactors) {
    View(kLife, 1000, 800);
    auto key = Key(1500, 50000);
    key->selected = 1;
    view.ex = view.ey = 400;
    Paint();
    EXPECT_TRUE(HasText("1500.00"));
    EXPECT_TRUE(HasText("50000.00"));
    EXPECT_TRUE(HasText("1.5")) << "time axis in seconds";
    // HasText compares whole strings, so the tip's 1500.00 does not count as a match here.
    EXPECT_FALSE(HasText("1500"));
}

// The first tooltip text belongs to the value gutter on the left and the second to the time gutter
// at the bottom. A box normally starts 10 pixels right of the mouse and 20 above it. Near the top
// it goes 20 below instead, and at the right end it is moved left by its own width.
TEST_F(GraphViewTest, UnitTipsShowOverTheGuttersOnly) {
    struct Case {
        const char* name;
        int ex, ey;
        bool keyselected;
        bool tip;
        int boxx, boxy, textx;
        bool valuetip;
    };
    // The width is summed letter by letter, the narrow i and t counting 3 and the others 5, which
    // makes 16.
    const int yw = 5 + 5 + 3 + 3;  // "Unit"
    const Case cases[] = {
        {"value gutter", 10, 100, false, true, 20, 80, 22, true},
        {"value gutter near the top", 10, 30, false, true, 20, 50, 22, true},
        {"time gutter", 100, 790, false, true, 110, 770, 114, false},
        {"time gutter at the right", 990, 790, false, true, 990 - yw, 770, 990 - yw + 2, false},
        {"inside the graph", 500, 400, false, false, 0, 0, 0, false},
        {"no mouse position yet", 0, 100, false, false, 0, 0, 0, false},
        {"a key is selected", 10, 100, true, false, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = wxgraph();
        View(kPlaceholder, 1000, 800);
        SetGraphTooltips("Percent %", "Unit", view);
        // A selected key shows its own tip, which suppresses the unit tip even with the mouse over
        // a gutter.
        Key(0.5f, 1)->selected = c.keyselected ? 1 : 0;
        view.ex = c.ex;
        view.ey = c.ey;
        Paint();
        const auto tips = Rects(panel.tipcolour, 16);
        ASSERT_EQ(tips.size(), c.tip ? 1u : 0u);
        // Cases without a tip leave their position columns at zero, so there is nothing further to
        // compare.
        if (!c.tip) continue;
        EXPECT_EQ(tips[0].x, c.boxx);
        EXPECT_EQ(tips[0].y, c.boxy);
        EXPECT_EQ(tips[0].width, c.valuetip ? view.xtooltipwidth : yw);
        bool found = false;
        for (const auto& t : painter.Of(PaintOp::Text)) {
            if (t.text == (c.valuetip ? "Percent %" : "Unit")) {
                found = true;
                EXPECT_EQ(t.x, c.textx);
                EXPECT_EQ(t.y, c.boxy);
            }
        }
        EXPECT_TRUE(found);
    }
}

// Disabling swaps the key, title, axis and text colours for the faded one. The loop marker keeps
// its own colour, so it is looked up by that.
TEST_F(GraphViewTest, DisabledViewFadesButKeepsTheLoopMarkerRed) {
    View(kLife, 1000, 800);
    view.settitle("Life");
    Key(0, 1000);
    Key(3000, 2000);
    SetGraphLoopMarker(1500, view);
    view.Disable();
    Paint();
    EXPECT_EQ(Rects(panel.fadedcolour, 8).size(), 2u);
    EXPECT_TRUE(Rects(panel.nodecolour, 8).empty());
    EXPECT_EQ(Rects(panel.fadedcolour, 15).size(), 1u) << "title box";
    EXPECT_TRUE(painter.With(PaintOp::Line, panel.gutterlinecolour).empty());
    const auto markers = painter.With(PaintOp::Line, panel.loopmarkercolour);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].x, 120);  // 1500 of 100000 ms over 200 columns of 30
    EXPECT_EQ(markers[0].x2, 120);
    EXPECT_EQ(markers[0].y, 0);
    // The marker runs from the top of the canvas to the bottom gutter, 800 - 30 = 770.
    EXPECT_EQ(markers[0].y2, 770);
    EXPECT_EQ(painter.Of(PaintOp::Text).front().textcolour, panel.fadedcolour);
}

// Each case damages a working graph in a way that could make a drawing loop endless or enormous.
// Near 1e8 neighbouring floats are 8 apart, while a row is 64 / 200 = 0.32, so adding a row to the
// value leaves it unchanged.
TEST_F(GraphViewTest, DegenerateGraphsStillFinishAPaint) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. It runs
        // after the key is added and before the paint.
        void (*spoil)(wxgraph&);
    };
    const Case cases[] = {
        // A step far below the float spacing of the values never moves on.
        {"step lost in rounding", [](wxgraph& g) { g.yfrom = 1e8f; g.yto = 1e8f + 64; g.setranges(0); }},
        {"step lost in rounding at zoom 0", [](wxgraph& g) { g.yfrom = 1e8f; g.yto = 1e8f + 64; g.SetZoom(0); }},
        {"no range", [](wxgraph& g) { g.xto = g.xfrom; }},
        {"not a number", [](wxgraph& g) { g.xto = std::numeric_limits<float>::quiet_NaN(); }},
        {"zero steps", [](wxgraph& g) { g.setysteps(0); g.setxsteps(0); }},
        {"huge steps", [](wxgraph& g) { g.setysteps(std::numeric_limits<int>::max()); g.init(); }},
        {"zoom 0", [](wxgraph& g) { g.SetZoom(0); }},
        {"negative zoom", [](wxgraph& g) { g.SetZoom(-0.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = wxgraph();
        View(kVelocityOvertime, 400, 300);
        Key(0.5f, 1);
        c.spoil(view);
        Paint();
        // Returning from Paint at all is half the check; the bound also rejects a paint that ends
        // only after a flood of lines.
        EXPECT_LT(painter.ops.size(), 2000u);
    }
}

// Checks the numbers given to the bars, then both directions of the link between bars and offsets.
// At zoom 1 the horizontal range is the graph width plus 90, so 600 gives 690. The vertical one is
// canvas + (20 + graph - canvas + 20) + 30, so 4000 gives 4070. The page is the canvas less 30
// across or 20 down, and neither thumb nor page falls below 1.
TEST_F(GraphViewTest, ScrollBarsSpanTheGraphAndStayValid) {
    struct Case {
        const char* name;
        Axes axes;
        int width, height;
        FakeBar::SetUp x, y;
        // Where the vertical thumb rests after set-up, the range less 30 and the canvas height:
        // 470 - 30 - 300 = 140.
        int ythumb;
    };
    const Case cases[] = {
        // Range 390 is shorter than the thumb of 400: it becomes 400.
        {"graph narrower than the canvas", kPlaceholder, 400, 300, {0, 400, 400, 370, true}, {0, 300, 470, 280, true}, 140},
        {"graph larger than the canvas", kVelocityOvertime, 400, 300, {0, 400, 690, 370, true},
         {0, 300, 4070, 280, true}, 3740},
        {"canvas not sized yet", kPlaceholder, 0, 0, {0, 1, 390, 1, true}, {0, 1, 470, 1, true}, 440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before View: the old view still points at the last round's bars, which are
        // gone, and SetZoom sets up the bars it has.
        view = wxgraph();
        View(c.axes, c.width, c.height);
        FakeBar xbar, ybar;
        view.setxbar(&xbar);
        view.setybar(&ybar);
        ASSERT_EQ(xbar.setups.size(), 1u);
        ASSERT_EQ(ybar.setups.size(), 1u);
        const auto& x = xbar.setups[0];
        const auto& y = ybar.setups[0];
        EXPECT_EQ(x.position, c.x.position);
        EXPECT_EQ(x.thumb, c.x.thumb);
        EXPECT_EQ(x.range, c.x.range);
        EXPECT_EQ(x.page, c.x.page);
        EXPECT_EQ(y.thumb, c.y.thumb);
        EXPECT_EQ(y.range, c.y.range);
        EXPECT_EQ(y.page, c.y.page);
        EXPECT_TRUE(x.refresh && y.refresh);
        EXPECT_EQ(ybar.thumbposition, c.ythumb);
        EXPECT_EQ(view.xoffset, 0) << "setting a bar up leaves the offsets";
    }

    // The bars follow scrolling, focus and zoom; the offsets follow the bars.
    view = wxgraph();
    View(kVelocityOvertime, 400, 300);
    FakeBar xbar, ybar;
    view.setxbar(&xbar);
    view.resizebars();
    // Still the one set-up made by setxbar; the call had no effect while the vertical bar was
    // missing.
    EXPECT_EQ(xbar.setups.size(), 1u) << "resizebars needs both bars";
    view.setybar(&ybar);
    view.resizebars();
    EXPECT_EQ(xbar.setups.size(), 2u);
    view.scrollx(55.7f);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(xbar.thumbposition, 55);
    view.scrolly(-30);
    // A negative scroll stops at the start of the bar.
    EXPECT_EQ(ybar.thumbposition, 0);
    view.focus(0.5f, 0);
    // focus centres the point. Time 0.5 is 300 pixels along, less half the canvas, 200, which
    // gives 100. Value 0 is 2000 pixels below the top value, plus 20 and less 150, which gives
    // 1870.
    EXPECT_EQ(xbar.thumbposition, 100);
    EXPECT_EQ(ybar.thumbposition, 1870);
    view.SetZoom(0.5f);
    // SetZoom sets the bars up again by itself, with no call to resizebars.
    EXPECT_EQ(xbar.setups.size(), 3u);
    EXPECT_EQ(xbar.setups.back().range, 400) << "360 wide at half zoom, shorter than the thumb";
    // The graph height and both margins halve with the zoom, while the canvas height and the final
    // 30 do not.
    EXPECT_EQ(ybar.setups.back().range, 300 + (10 + 2000 - 300 + 10) + 30);
    // Moving the bars does not touch the view; the offsets change when setxoffset and setyoffset
    // read them.
    xbar.thumbposition = 42;
    ybar.thumbposition = 7;
    view.setxoffset();
    view.setyoffset();
    EXPECT_EQ(view.xoffset, 42);
    EXPECT_EQ(view.yoffset, 7);
}

// Repainting is what scrolls: while a key is selected, a mouse close to an edge moves the offset
// by 10 per paint. The two axes act separately, so the case at the right edge leaves the vertical
// offset at 1000.
TEST_F(GraphViewTest, HoldingAKeyNearAnEdgeScrollsAndAFittingGraphCannotScroll) {
    struct Case {
        const char* name;
        int ex, ey;
        float wantx, wanty;
    };
    // From offsets (100, 1000): 10 pixels per repaint toward the edge.
    const Case cases[] = {
        {"bottom left", 20, 290, 90, 1010},
        {"top right", 395, 5, 110, 990},
        {"right", 395, 150, 110, 1000},
        {"middle", 200, 150, 100, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view = wxgraph();
        View(kVelocityOvertime, 400, 300);
        FakeBar xbar, ybar;
        view.setxbar(&xbar);
        view.setybar(&ybar);
        Key(0.5f, 0)->selected = 1;
        // Written straight to the view, so the bars still show their set-up positions. That is why
        // a thumb is compared below only on an axis that scrolled.
        view.xoffset = 100;
        view.yoffset = 1000;
        view.ex = c.ex;
        view.ey = c.ey;
        Paint();
        EXPECT_EQ(view.xoffset, c.wantx);
        EXPECT_EQ(view.yoffset, c.wanty);
        if (c.wanty != 1000) {
            EXPECT_EQ(ybar.thumbposition, int(c.wanty));
        }
        if (c.wantx != 100) {
            EXPECT_EQ(xbar.thumbposition, int(c.wantx));
        }
    }

    view = wxgraph();
    View(kPlaceholder, 1000, 800);
    view.xoffset = 55;
    view.yoffset = 12;
    // A graph that fits has its offsets overwritten on every paint, so the stale 55 and 12
    // disappear. This view has no bars, which the paint has to accept.
    Paint();
    EXPECT_EQ(view.xoffset, 0);
    EXPECT_EQ(view.yoffset, view.maxy);
}

// Keys are given out of time order with a null among them. Loading must skip the null, sort by
// time and keep each node tied to the key it came from.
TEST_F(GraphViewTest, LoadsKeysAsSortedNodesWithTheirHandles) {
    View(kPlaceholder, 400, 300);
    veAttributeList keys;
    auto late = AppendKey(keys, 0.8f, 1.5f);
    keys.push_back(nullptr);
    auto early = AppendKey(keys, 0.1f, 0.5f);
    // The first pair is the left handle, loaded into q0, and the second the right handle, loaded
    // into q1.
    early->SetCurvePoints(0.05f, 0.4f, 0.2f, 0.7f);
    LoadGraphNodes(view, keys);
    ASSERT_EQ(view.nodes.size(), 2u);
    const auto& first = view.nodes[0];
    const auto& second = view.nodes[1];
    // Compares the pointers, so an equal copy of the key would not pass.
    EXPECT_EQ(first->data, early);
    EXPECT_EQ(second->data, late);
    EXPECT_EQ(first->p.x, 0.1f);
    EXPECT_EQ(first->p.y, 0.5f);
    // Stops here for a node without a curve, because the handles are dereferenced next.
    ASSERT_EQ(first->isCurve, 1);
    EXPECT_EQ(first->p.q0->x, 0.05f);
    EXPECT_EQ(first->p.q0->y, 0.4f);
    EXPECT_EQ(first->p.q1->x, 0.2f);
    EXPECT_EQ(first->p.q1->y, 0.7f);
    // A handle refers back to the node that owns it, and side 1 marks the right one.
    EXPECT_EQ(first->LeftHandle()->node, first.get());
    EXPECT_EQ(first->RightHandle()->side, 1);
    EXPECT_EQ(second->isCurve, 0);
    EXPECT_FALSE(second->HasHandles());
}

}  // namespace
