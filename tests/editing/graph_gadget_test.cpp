// The curve widget's model: pixel conversions, hit test, clamped drags,
// scrolling and zoom, number and title texts, node cycling.
#include "editing/graph_gadget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The editor's placeholder graph: values 0..2 over 20 rows, time 0..1 over 10 columns.
struct Axes {
    // The value range comes before the time range but the column count comes before the row count.
    // This is the argument order of Create, so swapped pairs would still compile.
    float yfrom, yto, xfrom, xto, xsteps, ysteps;
};
constexpr Axes kPlaceholder{0, 2, 0, 1, 10, 20};
// A cell here is 0.05 of time by 0.2 of value. The negative start of the range makes the
// conversions subtract yfrom rather than scale the value alone.
constexpr Axes kVelocityOvertime{-20, 20, 0, 1, 20, 200};
constexpr Axes kLife{0, 100000, 0, 100000, 200, 200};

// Sizes and zoom go in before the offsets, because the grid and scroll limits follow from them.
// The offsets are written straight to the fields, so they skip the clamping in scrollx and scrolly
// and a test must pass values that make sense for its canvas.
tGraphGadget MakeGadget(const Axes& a, int width, int height, float zoom = 1, float xoffset = 0, float yoffset = 0) {
    tGraphGadget g;
    g.Create(a.yfrom, a.yto, a.xfrom, a.xto, a.xsteps, a.ysteps, 1, 1);
    g.setcanvaswidth(width);
    g.setcanvasheight(height);
    g.SetZoom(zoom);
    g.xoffset = xoffset;
    g.yoffset = yoffset;
    return g;
}

// Puts a node in exactly where asked, with no clamping, selection or data, unlike addnodeatpoint.
// Sorting reorders the shared pointers, so the returned one still names the same node.
tGraphnodePtr AddNode(tGraphGadget& g, float t, float v, bool curve = false) {
    auto n = std::make_shared<tGraphnode>();
    n->p.x = t;
    n->p.y = v;
    g.nodes.push_back(n);
    // The handles are placed a fixed number of pixels aside, so their time distance depends on the
    // gadget's current zoom: 20 of 300 pixels is about 0.067 on the placeholder graph at zoom 1.
    if (curve) g.ToggleNodeCurve(n.get());
    g.sortnodes();
    return n;
}

// The pixel of a point, rounded: the tests click where a node is drawn.
struct Pixel {
    int x, y;
};
// Rounding shifts a point by up to half a pixel. On the placeholder graph at zoom 1 that is about
// 0.0017 of time and 0.0025 of value, which is why the drag tests compare with 2e-3 and 2e-2.
Pixel PixelOf(const tGraphGadget& g, float t, float v) {
    float x, y;
    g.ConvertValuestoCoords(t, v, x, y);
    return {int(std::lround(x)), int(std::lround(y))};
}

// The time and value go in, px and py are the pixels expected for them; the way back must then
// return the time and value.
struct ConversionCase {
    const char* name;
    Axes axes;
    int width, height;
    float zoom, xoffset, yoffset;
    float time, value;
    float px, py;
};

TEST(GraphGadgetTest, ConvertsBetweenGraphUnitsAndPixelsBothWays) {
    const ConversionCase cases[] = {
        // Grid 30 x 20; maxy = 20*20 + 2*20 + 30 - 300 = 170.
        {"origin", kPlaceholder, 400, 300, 1, 0, 0, 0, 0, 30, 440},
        {"middle", kPlaceholder, 400, 300, 1, 0, 0, 0.5f, 1, 180, 240},
        {"top right", kPlaceholder, 400, 300, 1, 0, 0, 1, 2, 330, 40},
        {"scrolled", kPlaceholder, 400, 300, 1, 15, 100, 0.5f, 1, 165, 140},
        // Half zoom: grid 15 x 10, maxy = 200 + 20 + 30 - 300 = -50.
        {"zoom 0.5", kPlaceholder, 400, 300, 0.5f, 0, 0, 0.5f, 1, 105, 120},
        // A canvas larger than the graph: maxy = 470 - 800 = -330.
        {"large canvas top", kPlaceholder, 1000, 800, 1, 0, 0, 1, 2, 330, 40},
        {"large canvas origin", kPlaceholder, 1000, 800, 1, 0, 0, 0, 0, 30, 440},
        // A range below zero: maxy = 4000 + 40 + 30 - 300 = 3770.
        {"negative range", kVelocityOvertime, 400, 300, 1, 0, 1900, 0.25f, 0, 180, 140},
        {"milliseconds", kLife, 400, 300, 1, 0, 0, 1500, 50000, 120, 2040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tGraphGadget g = MakeGadget(c.axes, c.width, c.height, c.zoom, c.xoffset, c.yoffset);
        float x, y;
        // The left margin stays 30 pixels at either zoom, while the top margin is two rows and
        // shrinks with it. For "zoom 0.5", x = 30 + 0.5 * 150 = 105 and y = 200 + 20 - 100 = 120.
        // The offsets are subtracted last: "scrolled" gives 180 - 15 = 165 and 240 - 100 = 140.
        g.ConvertValuestoCoords(c.time, c.value, x, y);
        EXPECT_NEAR(x, c.px, 1e-3);
        EXPECT_NEAR(y, c.py, 1e-3);
        float t, v;
        g.ConvertCoordstoValues(x, y, t, v);
        // Float error grows with the size of the numbers, so the tolerance follows the range: 1e-5
        // for a time range of 0..1, but 1 for one of 0..100000.
        const float tscale = std::fabs(c.axes.xto - c.axes.xfrom), vscale = std::fabs(c.axes.yto - c.axes.yfrom);
        EXPECT_NEAR(t, c.time, 1e-5 * tscale);
        EXPECT_NEAR(v, c.value, 1e-5 * vscale);
        float gt, gv;
        g.getGridCoords(x, y, gt, gv);
        // Exact equality is wanted here: for points inside the ranges both functions must give the
        // same result, not just a close one.
        EXPECT_EQ(gt, t);
        EXPECT_EQ(gv, v);
    }
}

TEST(GraphGadgetTest, HitTestReachesFourPixelsAndPrefersEarlierNodesAndNodesOverHandles) {
    // A vertical offset of 170 equals maxy, so the graph is scrolled to its bottom and value 1
    // lands at y = 240 - 170 = 70.
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto node = AddNode(g, 0.5f, 1);  // at pixel (180, 70)
    ASSERT_EQ(PixelOf(g, 0.5f, 1).x, 180);
    ASSERT_EQ(PixelOf(g, 0.5f, 1).y, 70);
    struct Probe {
        int x, y;
        bool hit;
    };
    // The reach is a square with its edges included, not a circle: (184, 74) hits although it is
    // more than five pixels away, and 5 pixels along one axis already miss.
    const Probe probes[] = {
        {180, 70, true}, {184, 70, true}, {176, 70, true}, {180, 74, true}, {180, 66, true}, {184, 74, true},
        {185, 70, false}, {175, 70, false}, {180, 75, false}, {180, 65, false}, {185, 75, false},
    };
    // The node stays in place between probes, so a miss after a hit also shows that selectnode
    // clears the old selection. The position is stored in ex and ey on a miss too.
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        g.selectnode(p.x, p.y);
        EXPECT_EQ(g.ex, p.x);
        EXPECT_EQ(g.ey, p.y);
        EXPECT_EQ(g.selectednode == node, p.hit);
        EXPECT_EQ(node->selected, p.hit ? 1 : 0);
        EXPECT_EQ(g.selectedcurve, nullptr);
    }

    // Two nodes two pixels apart: the earlier one in time wins.
    auto later = AddNode(g, 0.5f + 2.0f / 300.0f, 1);
    // The click is right on the later node and two pixels off the earlier one. Both are in reach,
    // and the order of the list decides, not the distance.
    g.selectnode(182, 70);
    EXPECT_EQ(g.selectednode, node);
    EXPECT_EQ(later->selected, 0);

    // A handle of an earlier node lying on a later node wins over that node;
    // a node wins over its own handle.
    tGraphGadget h = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto a = AddNode(h, 0.3f, 1, true);
    auto b = AddNode(h, 0.4f, 1);
    // Moves the right handle of the first node from its default place onto the second node, 30
    // pixels away from its own node, so that node itself is out of reach of the click.
    a->p.q1->x = 0.4f;
    a->p.q1->y = 1;
    const Pixel pb = PixelOf(h, 0.4f, 1);
    // The nodes are tried in time order, each with its handles before the next node. The handle is
    // therefore found before b is looked at, and selectednode stays null because a handle and a
    // node are not selected by the same click.
    h.selectnode(pb.x, pb.y);
    EXPECT_EQ(h.selectednode, nullptr);
    ASSERT_NE(h.selectedcurve, nullptr);
    EXPECT_EQ(h.selectedcurve.get(), a->RightHandle());
    EXPECT_EQ(a->p.q1->selected, 1);
    EXPECT_EQ(b->selected, 0);

    // The left handle now covers its own node. The node is tested before its handles, since
    // otherwise a key under its own handle could not be picked up.
    a->p.q0->x = 0.3f;
    a->p.q0->y = 1;
    const Pixel pa = PixelOf(h, 0.3f, 1);
    h.selectnode(pa.x, pa.y);
    EXPECT_EQ(h.selectednode, a);
    EXPECT_EQ(h.selectedcurve, nullptr);
    EXPECT_EQ(a->p.q1->selected, 0) << "every flag is cleared first";
}

TEST(GraphGadgetTest, DraggingPinsTheFirstNodeClampsAndCarriesHandles) {
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto first = AddNode(g, 0, 1, true);
    auto second = AddNode(g, 0.6f, 0.5f);
    // Positions from before the drag; the handles have to move by the node's actual change, 0 in
    // time and 0.5 in value.
    const float q0x = first->p.q0->x, q0y = first->p.q0->y, q1x = first->p.q1->x;

    // Sideways and up: the first node keeps time 0, its handles follow the value only.
    Pixel to = PixelOf(g, 0.5f, 1.5f);
    // The target pixel is (180, -30), above the canvas. It still converts to value 1.5, which is
    // in range and accepted, while the time 0.5 is dropped because this is the first node of the
    // list.
    g.movenode(first.get(), to.x, to.y);
    EXPECT_EQ(g.ex, to.x);
    EXPECT_EQ(g.ey, to.y);
    EXPECT_EQ(first->p.x, 0);
    EXPECT_NEAR(first->p.y, 1.5f, 1e-5);
    EXPECT_FLOAT_EQ(first->p.q0->x, q0x);
    EXPECT_FLOAT_EQ(first->p.q1->x, q1x);
    EXPECT_NEAR(first->p.q0->y, q0y + 0.5f, 1e-5);

    // Any other node is clamped into both ranges, without snapping.
    struct Drag {
        float t, v;
        float wantt, wantv;
    };
    const Drag drags[] = {
        {0.3337f, 0.777f, 0.3337f, 0.777f},
        {1.4f, 0.5f, 1, 0.5f},
        {0.5f, 2.6f, 0.5f, 2},
        {0.5f, -0.4f, 0.5f, 0},
    };
    for (const auto& d : drags) {
        to = PixelOf(g, d.t, d.v);
        float exactt, exactv;
        // The exact time of the rounded pixel: 0.3337 is drawn at 130.11, rounds to 130 and reads
        // back as 0.3333. Equality below shows that movenode stores this and does not pull it to
        // the column at 0.3.
        g.ConvertCoordstoValues(float(to.x), float(to.y), exactt, exactv);
        g.movenode(second.get(), to.x, to.y);
        EXPECT_NEAR(second->p.x, d.wantt, 2e-3);
        EXPECT_NEAR(second->p.y, d.wantv, 2e-2);
        // A clamped time differs from the converted one, so the exact comparison holds just for
        // targets strictly inside the range.
        if (d.wantt > 0 && d.wantt < 1) {
            EXPECT_EQ(second->p.x, exactt) << "no snapping";
        }
    }

    // Typed values follow the same rules.
    g.inputnodevalues(second.get(), 5, -3);
    // Time 5 and value -3 are cut to the nearest ends, 1 and 0. Typed numbers skip the pixels, so
    // the results can be compared exactly.
    EXPECT_EQ(second->p.x, 1);
    EXPECT_EQ(second->p.y, 0);
    g.inputnodevalues(first.get(), 0.7f, 1.25f);
    EXPECT_EQ(first->p.x, 0);
    EXPECT_EQ(first->p.y, 1.25f);
}

// The list is sorted again during the move, so a caller must hold the node by pointer and not by
// index. Here b goes from index 1 to 2 and back.
TEST(GraphGadgetTest, DraggingPastANeighbourResortsAndKeepsTheSameNode) {
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto a = AddNode(g, 0, 1);
    auto b = AddNode(g, 0.3f, 1);
    auto c = AddNode(g, 0.6f, 1);
    Pixel to = PixelOf(g, 0.8f, 1);
    g.movenode(b.get(), to.x, to.y);
    EXPECT_EQ(g.nodes, (std::vector<tGraphnodePtr>{a, c, b}));
    to = PixelOf(g, 0.1f, 1);
    // 0.1 is still right of the node at 0, so b does not become the first node, which would pin it
    // to the start.
    g.movenode(b.get(), to.x, to.y);
    EXPECT_EQ(g.nodes, (std::vector<tGraphnodePtr>{a, b, c}));
    EXPECT_NEAR(b->p.x, 0.1f, 2e-3);
    EXPECT_EQ(g.prevnode(b.get()), a);
    EXPECT_EQ(g.prevnode(a.get()), nullptr);
    // A node that is not in the list gives null just as the first node does, so null alone does
    // not tell the two cases apart.
    tGraphnode stranger;
    EXPECT_EQ(g.prevnode(&stranger), nullptr);
}

// A handle crossing its node would make the curve run backwards in time, so the node's time is a
// limit for each side in addition to the ranges of the graph.
TEST(GraphGadgetTest, HandlesStayOnTheirSideOfTheNode) {
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto n = AddNode(g, 0.5f, 1, true);
    struct Case {
        tPoint* handle;
        float t, v;
        float wantt, wantv;
    };
    const Case cases[] = {
        {n->LeftHandle(), 0.7f, 1.5f, 0.5f, 1.5f},    // left handle pulled right stops at the node
        {n->LeftHandle(), 0.2f, 0.5f, 0.2f, 0.5f},
        {n->RightHandle(), 0.3f, 0.2f, 0.5f, 0.2f},   // right handle pulled left stops at the node
        {n->RightHandle(), 1.5f, 3.0f, 1.0f, 2.0f},   // and both stay inside the ranges
    };
    for (const auto& c : cases) {
        const Pixel to = PixelOf(g, c.t, c.v);
        // The call names the handle alone; the handle carries its side and a link to its node. The
        // last case exceeds both ranges, and 1.5 and 3.0 are cut to 1 and 2.
        g.movecurve(c.handle, to.x, to.y);
        EXPECT_NEAR(c.handle->x, c.wantt, 2e-3);
        EXPECT_NEAR(c.handle->y, c.wantv, 2e-2);
    }
    EXPECT_EQ(n->p.x, 0.5f) << "moving a handle leaves its node";
}

TEST(GraphGadgetTest, AddsNodesClampedToTheEdgesAndSelected) {
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto middle = AddNode(g, 0.5f, 1);
    // Gives the existing node an attribute key, so that the null check below shows a new node does
    // not take over the data of a neighbour. Binding a key is left to the caller.
    middle->data = std::make_shared<veAttributeNode>();
    struct Case {
        int x, y;
        float wantt, wantv;
    };
    // With the offset of 170 the value is (270 - y) / 200 and the time (x - 30) / 300. The first
    // click reads 1.2 and 2.35 and is cut to 1 and 2; the last reads 60 / 300 = 0.2 and 150 / 200
    // = 0.75 and is kept.
    const Case cases[] = {
        {390, -200, 1, 2},   // beyond the end of time and the top
        {2, 290, 0, 0},      // before the start and below the bottom
        {90, 120, 0.2f, 0.75f},
    };
    for (const auto& c : cases) {
        auto n = g.addnodeatpoint(c.x, c.y);
        ASSERT_NE(n, nullptr);
        EXPECT_NEAR(n->p.x, c.wantt, 1e-5);
        EXPECT_NEAR(n->p.y, c.wantv, 1e-5);
        EXPECT_EQ(n->selected, 1);
        EXPECT_EQ(g.selectednode, n);
        EXPECT_EQ(n->data, nullptr);
        EXPECT_EQ(n->isCurve, 0);
    }
    ASSERT_EQ(g.nodes.size(), 4u);
    // Neighbours may share a time, so the order is non-decreasing rather than strict.
    for (size_t i = 1; i < g.nodes.size(); ++i) EXPECT_LE(g.nodes[i - 1]->p.x, g.nodes[i]->p.x);
}

TEST(GraphGadgetTest, CurvesToggleWithHandlesTwentyPixelsAside) {
    // Zoom 2 tells a fixed pixel distance from a fixed time distance: the 20 pixels are now 20 /
    // 600 of the time range, half of what they are at zoom 1.
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 2, 0, 0);
    auto n = AddNode(g, 0.5f, 1);
    g.ToggleNodeCurve(n.get());
    ASSERT_EQ(n->isCurve, 1);
    ASSERT_TRUE(n->HasHandles());
    float px, py, lx, ly, rx, ry;
    g.ConvertValuestoCoords(n->p.x, n->p.y, px, py);
    g.ConvertValuestoCoords(n->p.q0->x, n->p.q0->y, lx, ly);
    g.ConvertValuestoCoords(n->p.q1->x, n->p.q1->y, rx, ry);
    EXPECT_NEAR(lx, px - 20, 1e-3);
    EXPECT_NEAR(rx, px + 20, 1e-3);
    EXPECT_NEAR(ly, py, 1e-3);
    EXPECT_NEAR(ry, py, 1e-3);
    EXPECT_EQ(n->LeftHandle()->side, 0);
    EXPECT_EQ(n->RightHandle()->side, 1);
    // The link back is a plain pointer to the node that holds the handle, so it has to be set anew
    // whenever a node is copied.
    EXPECT_EQ(n->LeftHandle()->node, n.get());
    EXPECT_EQ(n->RightHandle()->node, n.get());

    auto copy = n->Copy();
    n->selected = 1;
    n->data = std::make_shared<veAttributeNode>();
    // Taken after the original was selected and bound to a key, to show that neither is copied.
    // Two nodes sharing one key would both edit it.
    auto copy2 = n->Copy();
    EXPECT_EQ(copy2->selected, 0);
    EXPECT_EQ(copy2->data, nullptr);
    EXPECT_EQ(copy->isCurve, 1);
    // The handles are copied as new objects; sharing them would let a drag on the copy bend the
    // original.
    EXPECT_NE(copy->p.q0, n->p.q0);
    EXPECT_EQ(copy->p.q0->x, n->p.q0->x);
    EXPECT_EQ(copy->p.q1->y, n->p.q1->y);
    EXPECT_EQ(copy->LeftHandle()->node, copy.get());
    EXPECT_EQ(copy->RightHandle()->side, 1);
    // A copy compares equal although it is another object, so compare does not go by identity.
    // Null is accepted and gives -1.
    EXPECT_EQ(copy->compare(n.get()), 0);
    EXPECT_EQ(copy->compare(nullptr), -1);

    // Turning the curve off drops the handles, and a selection of one of them.
    g.selectedcurve = std::static_pointer_cast<tPoint>(n->p.q1);
    // Without clearing selectedcurve, the shared pointer would keep alive a handle that no node
    // holds any more, and a drag would move it unseen.
    g.ToggleNodeCurve(n.get());
    EXPECT_EQ(n->isCurve, 0);
    EXPECT_FALSE(n->p.q0 || n->p.q1);
    EXPECT_EQ(g.selectedcurve, nullptr);
}

// nodecycler remembers the node returned last, and each call steps to the one after it. An empty
// graph gives null.
TEST(GraphGadgetTest, CyclesThroughNodesAndForgetsRemovedOnes) {
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300);
    EXPECT_EQ(g.cyclenodes(), nullptr);
    auto a = AddNode(g, 0, 1);
    auto b = AddNode(g, 0.3f, 1);
    auto c = AddNode(g, 0.6f, 1);
    EXPECT_EQ(g.cyclenodes(), a);
    EXPECT_EQ(g.cyclenodes(), b);
    EXPECT_EQ(g.cyclenodes(), c);
    EXPECT_EQ(g.cyclenodes(), a) << "wraps";
    g.cyclenodes();  // b
    // Deletes the node the cycler stands on. The cycler is reset, so the next call starts from the
    // first node instead of going on to c.
    g.deletenode(b);
    EXPECT_EQ(g.nodecycler, nullptr);
    EXPECT_EQ(g.cyclenodes(), a);

    auto foreign = std::make_shared<tGraphnode>();
    g.nodecycler = foreign;
    // A cycler that is not in the list has no successor. The call returns null and leaves it as it
    // is, so further calls would give null too until it is reset.
    EXPECT_EQ(g.cyclenodes(), nullptr);
    EXPECT_EQ(g.nodecycler, foreign);
}

TEST(GraphGadgetTest, RemovingNodesLeavesNoStaleSelection) {
    tGraphGadget g = MakeGadget(kPlaceholder, 400, 300, 1, 0, 170);
    auto a = AddNode(g, 0, 1, true);
    auto b = AddNode(g, 0.5f, 1, true);

    // Deleting a node drops a handle selection of that node only.
    g.selectedcurve = std::static_pointer_cast<tPoint>(b->p.q0);
    // The selected handle belongs to b, so removing a must leave it; removing b below must drop
    // it.
    g.deletenode(a);
    EXPECT_EQ(g.selectedcurve.get(), b->LeftHandle());
    EXPECT_EQ(g.selectednode, nullptr);
    g.deletenode(b);
    EXPECT_EQ(g.selectedcurve, nullptr);
    EXPECT_TRUE(g.nodes.empty());
    g.deletenode(nullptr);  // nothing to remove

    auto c = AddNode(g, 0, 1, true);
    auto d = AddNode(g, 0.5f, 1);
    g.selectnode(PixelOf(g, 0.5f, 1).x, PixelOf(g, 0.5f, 1).y);
    ASSERT_EQ(g.selectednode, d);
    // Sets up references of several kinds before clearing: d was selected by the click, a handle
    // of c is selected here, and cyclenodes sets the cycler. Any of them left over would point at
    // a node no longer in the graph.
    g.selectedcurve = std::static_pointer_cast<tPoint>(c->p.q1);
    g.cyclenodes();
    g.clearnodes();
    EXPECT_TRUE(g.nodes.empty());
    EXPECT_EQ(g.selectednode, nullptr);
    EXPECT_EQ(g.selectedcurve, nullptr);
    EXPECT_EQ(g.nodecycler, nullptr);
}

TEST(GraphGadgetTest, ScrollingClampsAndFocusCentresThePoint) {
    // 20 x 200 cells: maxx = 600 + 60 + 30 - 400 = 290, maxy = 3770.
    tGraphGadget g = MakeGadget(kVelocityOvertime, 400, 300);
    // The argument is a distance added to the offset, not a new position. The result is kept
    // within 0..maxx: 100 - 250 gives 0, and 0 + 1000 gives 290.
    g.scrollx(100);
    EXPECT_EQ(g.xoffset, 100);
    g.scrollx(-250);
    EXPECT_EQ(g.xoffset, 0);
    g.scrollx(1000);
    EXPECT_EQ(g.xoffset, 290);
    g.scrolly(5000);
    EXPECT_EQ(g.yoffset, 3770);
    g.scrolly(-10);
    EXPECT_EQ(g.yoffset, 3760);

    // The point goes one cell right of and below the exact middle. Unscrolled it is at (330, 2040)
    // and the target is (230, 170), so the offsets become 100 and 1870.
    g.focus(0.5f, 0);
    float x, y;
    g.ConvertValuestoCoords(0.5f, 0, x, y);
    EXPECT_NEAR(x, 400 / 2 + 30, 1e-3);
    EXPECT_NEAR(y, 300 / 2 + 20, 1e-3);
    // Unscrolled this point is at (36, 40), left of and above the target, so centring would need
    // negative offsets and both are cut to 0.
    g.focus(0.01f, 20);
    EXPECT_EQ(g.xoffset, 0) << "near the start";
    EXPECT_EQ(g.yoffset, 0) << "at the top";

    // All rows fit: the vertical scroll does nothing.
    tGraphGadget small = MakeGadget(kPlaceholder, 1000, 800);
    // maxy is 470 - 800 = -330 here. A starting offset other than 0 shows that the call leaves the
    // offset alone rather than resetting or clamping it.
    small.yoffset = 7;
    small.scrolly(50);
    EXPECT_EQ(small.yoffset, 7);

    // Zoom resizes the grid and the scroll limits.
    g.SetZoom(0.5f);
    EXPECT_EQ(g.GridSizeX, 15);
    EXPECT_EQ(g.GridSizeY, 10);
    // The limit is the columns plus two spare ones and a fixed 30 pixels, less the canvas. It
    // comes to -40 here: a negative limit means that the graph fits and is not cut to 0.
    EXPECT_EQ(g.maxx, 300 + 30 + 30 - 400);
    EXPECT_EQ(g.maxy, 2000 + 20 + 30 - 300);
}

TEST(GraphGadgetTest, CreateKeepsRangesAndStepsPositive) {
    struct Case {
        const char* name;
        float yfrom, yto, xfrom, xto, xsteps, ysteps;
        float wantyto, wantxto;
        int wantxsteps, wantysteps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // An end that is not above its start, or is not finite, becomes the start plus 1: 2..0 turns
    // into 2..3. Steps are cut to whole numbers from 1 to kMaxGraphSteps, but infinity counts as
    // invalid and gives 1, not the maximum.
    const Case cases[] = {
        {"valid, steps truncated", -20, 20, 0, 1, 20.9f, 200.5f, 20, 1, 20, 200},
        {"empty ranges, zero steps", 5, 5, 3, 3, 0, 0, 6, 4, 1, 1},
        {"reversed range, negative steps", 2, 0, 0, 1, -4, -1, 3, 1, 1, 1},
        {"non-finite", 0, inf, 0, nan, nan, inf, 1, 1, 1, 1},
        {"too many steps", 0, 1, 0, 1, 1e9f, 20000, 1, 1, kMaxGraphSteps, kMaxGraphSteps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tGraphGadget g;
        g.Create(c.yfrom, c.yto, c.xfrom, c.xto, c.xsteps, c.ysteps, 0.001f, 1);
        EXPECT_EQ(g.yto, c.wantyto);
        EXPECT_EQ(g.xto, c.wantxto);
        EXPECT_EQ(g.xsteps, c.wantxsteps);
        EXPECT_EQ(g.ysteps, c.wantysteps);
        // The offset is what moves the start of a range to zero: -20 gives 20.
        EXPECT_EQ(g.rangeoffsetx, -g.xfrom);
        EXPECT_EQ(g.rangeoffsety, -g.yfrom);
        EXPECT_EQ(g.xf, 0.001f);
        g.setcanvaswidth(400);
        g.setcanvasheight(300);
        g.init();
        float t, v;
        g.ConvertCoordstoValues(100, 100, t, v);
        // Converting a pixel scales by the range over the steps, so zero steps or a non-finite end
        // that got through Create would show here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(t) && std::isfinite(v));
    }
}

TEST(GraphGadgetTest, FormatsNumbersByTruncating) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Digits are cut towards zero, so -3.9 gives -3. The float nearest 0.7 lies just below it and
    // prints as 0.6. The sign has to survive a whole part of 0, as in -0.05, and NaN prints as
    // zero.
    const Case cases[] = {
        {12.5f, 2, "12.50"}, {0.05f, 2, "0.05"},  {-0.05f, 2, "-0.05"}, {-0.2f, 1, "-0.2"},
        {3.9f, 0, "3"},      {-3.9f, 0, "-3"},    {0.7f, 1, "0.6"},     {0, 2, "0.00"},
        {100, 0, "100"},     {1.5f, 1, "1.5"},    {1500, 2, "1500.00"}, {-2500, 1, "-2500.0"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDecimals(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
}

TEST(GraphGadgetTest, TitlesCarryTheZoomAndTextsTheirEstimatedWidths) {
    struct Case {
        float zoom;
        const char* name;
        const char* title;
        int width;
    };
    const Case cases[] = {
        // L5 i3 f5 e5, " | " 15, Z5 o5 o5 m8, ":" 5, " " 5, then the digits (1 counts 3) and "%".
        {1, "Life", "Life | Zoom: 100%", 84},
        {0.25f, "Life", "Life | Zoom: 25%", 18 + 15 + 23 + 10 + 15},
        {1.5f, "Spin *", "Spin * | Zoom: 150%", 5 + 5 + 3 + 5 + 5 + 5 + 15 + 23 + 10 + 3 + 10 + 5},
    };
    for (const auto& c : cases) {
        tGraphGadget g;
        // The zoom is set first because settitle writes the current percentage into the text and
        // measures the result.
        g.SetZoom(c.zoom);
        g.settitle(c.name);
        EXPECT_EQ(g.titlename, c.name);
        EXPECT_EQ(g.title, c.title);
        EXPECT_EQ(g.titlewidth, c.width) << c.title;
    }

    tGraphGadget g;
    SetGraphTooltips("Life of Particle", "1 ms", g);
    EXPECT_EQ(g.xtooltip, "Life of Particle");
    EXPECT_EQ(g.ytooltip, "1 ms");
    // 18 for "Life", 10 for "of", 34 for "Particle" and 5 for each of the two spaces.
    EXPECT_EQ(g.xtooltipwidth, 72);
    EXPECT_EQ(g.ytooltipwidth, 5 + 5 + 8 + 5) << "only titles count 1 as narrow";
    SetGraphLoopMarker(1500, g);
    EXPECT_EQ(g.loopmarker, 1500);
}

}  // namespace
