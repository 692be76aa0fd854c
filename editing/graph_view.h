#pragma once
// The graph widget as shown on the "Graph" tab: the whole picture (grid, axes,
// labels, keys, curves, handles, tips, loop marker, title) drawn through a
// GraphPainter, coupled to the tab's two scroll bars, and filled from an
// attribute graph's keys.
#include <string>

#include "editing/graph_gadget.h"
#include "gui/graph_painter.h"

// What the view's painting reads from the panel that hosts it: the panel's
// size and the drawing style, which the panel creates once.
struct GraphPanelState {
    GraphPanelState();

    int cw = 0, ch = 0;

    GraphColour backgroundcolour, gridcolour, gutterlinecolour, graphlinecolour, curvecolour, selectedcolour,
        finallinecolour, loopmarkercolour, fontcolour, tipcolour, nodecolour, fadedcolour;
    GraphPen backgroundpen, gridpen, gutterlinepen, graphlinepen, curvepen, selectedpen, finallinepen, loopmarkerpen,
        fontpen, tippen, nodepen, fadedpen;
    GraphBrush backgroundbrush, curvebrush, selectedbrush, tipbrush, nodebrush, fadedbrush;
    GraphFont font;
};

class wxgraph : public tGraphGadget {
public:
    GraphScrollBar* xbar = nullptr;  // not owning; null until set
    GraphScrollBar* ybar = nullptr;

    void focus(float time, float value) override;
    void scrollx(float pixels) override;
    void scrolly(float pixels) override;
    void SetZoom(float z) override;
    // Paints the whole widget; see the .cpp for the order of the steps.
    virtual void drawDC(GraphPainter& dc, const GraphPanelState& panel);
    virtual void setxbar(GraphScrollBar* bar);
    virtual void setybar(GraphScrollBar* bar);
    virtual void resizebars();
    virtual void setxoffset();
    virtual void setyoffset();
};

// One node per key (null entries skipped), handles from the key's control
// points, each node's data the key; then sorted.
void LoadGraphNodes(tGraphGadget& gadget, const veAttributeList& keys);

// A curve segment through points in pixels as 101 short lines, each point
// after the first held between the top and bottom rows of the value range.
void DrawGraphQuadCurve(const tPoint& p0, const tPoint& p1, const tPoint& p2, float bottomy, float topy,
                        GraphPainter& dc);
void DrawGraphCubicCurve(const tPoint& p0, const tPoint& p1, const tPoint& p2, const tPoint& p3, float bottomy,
                         float topy, GraphPainter& dc);
