/*
 * Draws an editable curve graph through a GraphPainter and keeps two optional scroll bars in step
 * with the scroll offsets. The link runs both ways: focusing and scrolling move the thumbs, while
 * setxoffset and setyoffset copy the thumbs back into the offsets. LoadGraphNodes fills and sorts
 * the nodes, and drawDC relies on that order when it joins neighbouring keys. drawDC works from
 * back to front, so the gutters cover whatever has scrolled beneath them. It also changes offsets
 * and scroll limits, so a paint depends on the state the one before it left.
 */
#include "editing/graph_view.h"

#include <algorithm>

#include "engine/vemath.h"

namespace {

// Device coordinates are whole pixels, truncated toward zero; values a
// degenerate graph makes non-finite saturate instead of overflowing.
inline int Px(float v) { return SaturateToInt(v); }

GraphPen PenOf(GraphColour c) { return GraphPen{c, 1}; }
GraphBrush BrushOf(GraphColour c) { return GraphBrush{c}; }

// The grid's rows or columns: value v from `from` in steps of (to - from) /
// steps while v < to + step, with each one's index and pixel offset o. The
// walk is bounded by the step count (plus one for rounding, and never more
// than a gadget accepts), so a zero, tiny or non-finite step cannot hang a
// paint; it ends once o passes `olimit`, beyond which nothing would show.
template <class F>
void WalkGrid(float from, float to, int steps, float cellsize, float olimit, F f) {
    // With steps 0 this is infinite for a growing range, which ends the walk after one pass, or
    // NaN for an empty one, which fails the first comparison.
    const float step = (to - from) / float(steps);
    // From 0 to 1 in 4 steps, v takes 0, 0.25, 0.5, 0.75 and 1, so five passes are due and the
    // limit of 6 leaves one spare.
    const int limit = std::clamp(steps, 0, kMaxGraphSteps) + 2;
    float v = from, o = 0;
    // A reversed range makes no pass, since from is then not below to + step.
    for (int i = 0; i < limit && v < to + step && o <= olimit; ++i, v += step, o += cellsize) f(i, v, o);
}

// Decimals of the axis labels: two below a step of 0.1, one below 1.
int LabelDecimals(float step) {
    // The step is the one shown to the user, after scaling: 0 to 5 in 10 steps gives 0.5 and one
    // decimal. A NaN step fails both tests and gets none.
    if (step < 0.1f) return 2;
    if (step < 1.0f) return 1;
    return 0;
}

}  // namespace

// Pens and brushes are built from the colour members, and members are initialised in declaration
// order, so the colours must stay declared before them. Changing a colour later does not change
// its pen or brush.
GraphPanelState::GraphPanelState()
    : backgroundcolour{255, 255, 255, 255},
      gridcolour{240, 240, 240, 255},
      gutterlinecolour{255, 180, 0, 255},
      graphlinecolour{150, 150, 150, 255},
      curvecolour{200, 200, 200, 255},
      selectedcolour{0, 255, 0, 255},
      finallinecolour{200, 200, 200, 255},
      loopmarkercolour{255, 0, 0, 255},
      fontcolour{50, 50, 50, 255},
      tipcolour{255, 200, 0, 128},
      nodecolour{255, 0, 0, 255},
      fadedcolour{200, 200, 200, 255},
      backgroundpen(PenOf(backgroundcolour)),
      gridpen(PenOf(gridcolour)),
      gutterlinepen(PenOf(gutterlinecolour)),
      graphlinepen(PenOf(graphlinecolour)),
      curvepen(PenOf(curvecolour)),
      selectedpen(PenOf(selectedcolour)),
      finallinepen(PenOf(finallinecolour)),
      loopmarkerpen(PenOf(loopmarkercolour)),
      fontpen(PenOf(fontcolour)),
      tippen(PenOf(tipcolour)),
      nodepen(PenOf(nodecolour)),
      fadedpen(PenOf(fadedcolour)),
      backgroundbrush(BrushOf(backgroundcolour)),
      curvebrush(BrushOf(curvecolour)),
      selectedbrush(BrushOf(selectedcolour)),
      tipbrush(BrushOf(tipcolour)),
      nodebrush(BrushOf(nodecolour)),
      fadedbrush(BrushOf(fadedcolour)) {}

// The base call comes first because the thumbs are placed from the offsets it leaves behind. The
// same order holds in scrollx and scrolly.
void wxgraph::focus(float time, float value) {
    tGraphGadget::focus(time, value);
    if (xbar) xbar->SetThumbPosition(Px(xoffset));
    if (ybar) ybar->SetThumbPosition(Px(yoffset));
}

void wxgraph::scrollx(float pixels) {
    tGraphGadget::scrollx(pixels);
    if (xbar) xbar->SetThumbPosition(Px(xoffset));
}

void wxgraph::scrolly(float pixels) {
    tGraphGadget::scrolly(pixels);
    if (ybar) ybar->SetThumbPosition(Px(yoffset));
}

// The bars are measured again after the base call, so they use the cell sizes that hold at the new
// zoom. Both setters accept a null bar.
void wxgraph::SetZoom(float z) {
    tGraphGadget::SetZoom(z);
    setxbar(xbar);
    setybar(ybar);
}

namespace {
// The toolkit refuses (and asserts on) a thumb or page below 1 or a range
// shorter than the thumb, which a graph smaller than the canvas or a canvas
// not yet sized would give.
void SetUpBar(GraphScrollBar& bar, float thumb, float range, float page) {
    const int t = std::max(1, Px(thumb));
    const int p = std::max(1, Px(page));
    // The range is raised to the corrected thumb, not the raw one: a thumb of 500 with a range of
    // 300 gives 500, a bar with nothing to scroll.
    const int r = std::max(t, Px(range));
    bar.SetScrollbar(0, t, r, p, true);
}
}  // namespace

void wxgraph::setxbar(GraphScrollBar* bar) {
    xbar = bar;
    if (!xbar) return;
    const float cw = float(canvaswidth);
    // The canvas width cancels out, leaving GridSizeX * (xsteps + 2) + GutterSize. With cells of
    // 32, 20 steps, a gutter of 32 and a canvas of 400, the range is 736 and the thumb can travel
    // 336, the same value drawDC computes for maxx.
    SetUpBar(*xbar, cw, cw + (GridSizeX + GridSizeX * float(xsteps) - cw + GridSizeX) + GutterSize, cw - GridSizeX);
}

void wxgraph::setybar(GraphScrollBar* bar) {
    ybar = bar;
    if (!ybar) return;
    const float ch = float(canvasheight);
    SetUpBar(*ybar, ch, ch + (GridSizeY + GridSizeY * float(ysteps) - ch + GridSizeY) + GutterSize, ch - GridSizeY);
    // A larger yoffset shows lower values, so the bar starts towards its far end rather than at 0.
    // With cells of 32, 10 steps and a canvas 300 high, the position is 384 - 300 = 84.
    ybar->SetThumbPosition(Px(GridSizeY + GridSizeY * float(ysteps) - ch + GridSizeY));
}

void wxgraph::resizebars() {
    // With only one bar attached, neither is resized.
    if (xbar && ybar) {
        setxbar(xbar);
        setybar(ybar);
    }
}

void wxgraph::setxoffset() {
    // The thumb holds whole pixels, so any fraction in the offset is lost here. Without a bar the
    // offset stays as it was.
    if (xbar) xoffset = float(xbar->GetThumbPosition());
}

void wxgraph::setyoffset() {
    if (ybar) yoffset = float(ybar->GetThumbPosition());
}

// Nodes are appended, so whatever the gadget already holds stays and is sorted together with the
// new ones.
void LoadGraphNodes(tGraphGadget& gadget, const veAttributeList& keys) {
    for (const auto& key : keys) {
        if (!key) continue;
        auto node = std::make_shared<tGraphnode>();
        node->p.x = key->frame;
        node->p.y = key->value;
        if (key->isCurve) {
            // The node is made a curve before q0 and q1 are written through, as those writes need
            // the handle points to exist. The key's control points then replace whatever positions
            // they had.
            gadget.ToggleNodeCurve(node.get());
            node->p.q0->x = key->c0x;
            node->p.q0->y = key->c0y;
            node->p.q1->x = key->c1x;
            node->p.q1->y = key->c1y;
        }
        node->data = key;
        gadget.nodes.push_back(node);
    }
    // One sort after the loop is enough, and it is needed because drawDC connects each node to its
    // predecessor in the list.
    gadget.sortnodes();
}

namespace {
// Shared by both curve forms: point_at maps t to a point in pixels, and the lambda turns each
// piece of the plotted segment into a line between whole pixels.
void PaintCurve(const auto& point_at, float bottomy, float topy, GraphPainter& dc) {
    PlotCurveSegment(point_at, bottomy, topy,
                     [&](float x1, float y1, float x2, float y2) { dc.DrawLine(Px(x1), Px(y1), Px(x2), Px(y2)); });
}
}  // namespace

void DrawGraphQuadCurve(const tPoint& p0, const tPoint& p1, const tPoint& p2, float bottomy, float topy,
                        GraphPainter& dc) {
    PaintCurve([&](float t) { return QuadraticBezierPoint(p0, p1, p2, t, 0, 0, 0); }, bottomy, topy, dc);
}

void DrawGraphCubicCurve(const tPoint& p0, const tPoint& p1, const tPoint& p2, const tPoint& p3, float bottomy,
                         float topy, GraphPainter& dc) {
    PaintCurve([&](float t) { return CubicBezierPoint(p0, p1, p2, p3, t, 0, 0, 0); }, bottomy, topy, dc);
}

// Painting is not read-only: it can scroll the view and it updates xoffset, yoffset, maxx and
// maxy. The order of steps decides what covers what, so moving one changes the picture.
void wxgraph::drawDC(GraphPainter& dc, const GraphPanelState& panel) {
    const bool faded = status == 0;
    const GraphPen& fadedpen = panel.fadedpen;
    const GraphBrush& fadedbrush = panel.fadedbrush;
    // Only what is set through these two lambdas fades when status is 0. Direct calls on dc, as
    // for the grid, the segments and the handles, keep their colours.
    auto pen = [&](const GraphPen& p) { dc.SetPen(faded ? fadedpen : p); };
    auto brush = [&](const GraphBrush& b) { dc.SetBrush(faded ? fadedbrush : b); };
    auto pixel = [&](const vePoint& p) {
        tPoint out;
        ConvertValuestoCoords(p.x, p.y, out.x, out.y);
        return out;
    };
    // These are the canvas's measures; the panel's own cw and ch serve only the background fill.
    const float cw = float(canvaswidth), ch = float(canvasheight);

    // 1. Background.
    dc.SetBrush(panel.backgroundbrush);
    dc.SetPen(panel.backgroundpen);
    dc.DrawRectangle(0, 0, panel.cw, panel.ch);
    dc.SetFont(panel.font);

    // 2. Holding a key near an edge scrolls toward that edge on every repaint.
    for (const auto& n : nodes) {
        // The scroll is repeated for each selected key, so two selected keys would move the view
        // twice as far per paint.
        if (!n->selected) continue;
        if (float(ex) > cw - 10 && ey < 10) {
            scrollx(SCROLLSPEED);
            scrolly(-SCROLLSPEED);
        } else if (float(ex) > cw - 10) {
            scrollx(SCROLLSPEED);
        } else if (ey < 10) {
            scrolly(-SCROLLSPEED);
        }
        // This chain is separate from the one above so that the remaining corners combine: at the
        // top left, the first chain scrolls up and this one scrolls left.
        if (float(ey) > ch - 36 && ex < 40) {
            scrolly(SCROLLSPEED);
            scrollx(-SCROLLSPEED);
        } else if (float(ey) > ch - 36) {
            scrolly(SCROLLSPEED);
        } else if (ex < 40) {
            scrollx(-SCROLLSPEED);
        }
    }

    // 3. A graph that fits sits on the bottom gutter and at the left gutter.
    if (cw > float(xsteps) * GridSizeX + GutterSize) xoffset = 0;
    // With yoffset equal to maxy the two cancel in rowy, which puts row 0 exactly at ch -
    // GutterSize. maxy is still the value from the previous paint here, as step 12 renews it
    // later.
    if (ch > float(ysteps) * GridSizeY + GutterSize) yoffset = maxy;
    if (yoffset > maxy) yoffset = maxy;

    // 4. Grid; below 100 % only every second or fourth line.
    int skip = 1;
    // A zoom of 0.5 gives 2 and 0.25 gives 4, while 0.75 truncates to 1 and keeps every line. The
    // lower bound of 1 also keeps i % skip from dividing by zero.
    if (zoom < 1) skip = std::max(1, SaturateToInt(1.0f / zoom));
    // Pixels grow downwards, so the offset is subtracted: with ch 300, a gutter of 32, o 64 and
    // yoffset 20 below maxy, the row is at 224.
    auto rowy = [&](float o) { return ch - GutterSize - o + maxy - yoffset; };
    auto columnx = [&](float o) { return o + GutterSize - xoffset; };
    // Rows above the canvas (labels reach 10 pixels higher) and columns right
    // of it draw nothing; one pixel more allows for rounding.
    auto rowlimit = [&] { return ch - GutterSize + 10 + maxy - yoffset + 1; };
    // Solves columnx(o) = cw for o: a canvas of 400, a gutter of 32 and xoffset 20 give 388, plus
    // the spare pixel.
    const float columnlimit = cw - GutterSize + xoffset + 1;
    if (drawgrid != 0) {
        dc.SetPen(panel.gridpen);
        WalkGrid(yfrom, yto, ysteps, GridSizeY, rowlimit(), [&](int i, float, float o) {
            const float y = rowy(o);
            // Rows that fall within the bottom gutter may be drawn here, because step 13 paints
            // over them.
            if (i % skip == 0 && y > 0 && y < ch) dc.DrawLine(Px(GutterSize), Px(y), Px(cw), Px(y));
        });
        WalkGrid(xfrom, xto, xsteps, GridSizeX, columnlimit, [&](int i, float, float o) {
            const float x = columnx(o);
            if (i % skip == 0 && x > GutterSize - 1 && x < cw) dc.DrawLine(Px(x), 0, Px(x), Px(ch - GutterSize));
        });
    }

    // 5. Borders of the ranges: the top of the values and the end of the time.
    pen(panel.gutterlinepen);
    const float topy = rowy(float(ysteps) * GridSizeY);
    dc.DrawLine(Px(GutterSize), Px(topy), Px(cw), Px(topy));
    const float endx = columnx(float(xsteps) * GridSizeX);
    dc.DrawLine(Px(endx), 0, Px(endx), Px(ch - GutterSize));

    // 6. Segments between keys, and each curved key's handles.
    float bottomrow, toprow, unused;
    // Only the pixel rows are wanted, so the time passed is arbitrary. They bound the plotted
    // curves to the value range.
    ConvertValuestoCoords(0, yfrom, unused, bottomrow);
    ConvertValuestoCoords(0, yto, unused, toprow);
    const int half = Px(NodeSize * 0.5f);
    // The last key's position is kept in whole pixels, so each segment starts on the very pixel
    // where the one before ended. After the loop it gives step 7 its starting point.
    int lx = 0, ly = 0;
    const tGraphnode* previous = nullptr;
    for (const auto& n : nodes) {
        const tPoint s = pixel(n->p);
        if (previous) {
            dc.SetPen(panel.graphlinepen);
            tPoint last;
            last.x = float(lx);
            last.y = float(ly);
            // isCurve picks the shape, while HasHandles guards the dereferences of q0 and q1
            // below.
            const bool curve = n->isCurve && n->HasHandles();
            const bool previouscurve = previous->isCurve && previous->HasHandles();
            // A segment is shaped by the previous key's q1 and this key's q0. Both make it cubic,
            // either one alone makes it quadratic, and none leaves a straight line.
            if (curve && previouscurve) {
                DrawGraphCubicCurve(last, pixel(*previous->p.q1), pixel(*n->p.q0), s, bottomrow, toprow, dc);
            } else if (curve) {
                DrawGraphQuadCurve(last, pixel(*n->p.q0), s, bottomrow, toprow, dc);
            } else if (previouscurve) {
                DrawGraphQuadCurve(last, pixel(*previous->p.q1), s, bottomrow, toprow, dc);
            } else {
                dc.DrawLine(lx, ly, Px(s.x), Px(s.y));
            }
        }
        if (n->HasHandles()) {
            const tPoint left = pixel(*n->p.q0), right = pixel(*n->p.q1);
            dc.SetPen(panel.curvepen);
            dc.DrawLine(Px(s.x), Px(s.y), Px(left.x), Px(left.y));
            dc.DrawLine(Px(s.x), Px(s.y), Px(right.x), Px(right.y));
            for (const auto* q : {n->p.q0.get(), n->p.q1.get()}) {
                const tPoint h = pixel(*q);
                dc.SetPen(q->selected ? panel.selectedpen : panel.curvepen);
                dc.SetBrush(q->selected ? panel.selectedbrush : panel.curvebrush);
                dc.DrawCircle(Px(h.x), Px(h.y), half);
            }
        }
        lx = Px(s.x);
        ly = Px(s.y);
        previous = n.get();
    }

    // 7. The flat line after the last key.
    if (!nodes.empty()) {
        pen(panel.finallinepen);
        // Adding xoffset makes the line reach the right edge even from a scrolled-off key. With
        // xoffset 200 and a gutter of 32, column 0 is at -168, and a canvas of 400 puts the end at
        // 432.
        dc.DrawLine(lx, ly, Px(float(lx) + cw + xoffset), ly);
    }

    // 8. Loop marker, never faded.
    if (loopmarker != 0) {
        // A loopmarker of 0 means there is none, so the marker cannot stand at time 0.
        float mx, my;
        ConvertValuestoCoords(float(loopmarker), 0, mx, my);
        dc.SetPen(panel.loopmarkerpen);
        dc.DrawLine(Px(mx), 0, Px(mx), Px(ch - GutterSize));
    }

    // 9. Text colours.
    dc.SetTextBackground(panel.backgroundcolour);
    dc.SetTextForeground(faded ? panel.fadedcolour : panel.fontcolour);

    // 10. Keys: the one under the mouse with its tip, placed away from the edges.
    const int side = Px(NodeSize);
    // Carried on to step 17, where a selected key suppresses the gutter tips.
    bool anyselected = false;
    for (const auto& n : nodes) {
        const tPoint s = pixel(n->p);
        if (n->selected) {
            anyselected = true;
            const std::string t = FormatDecimals(n->p.x, 2), v = FormatDecimals(n->p.y, 2);
            // Six pixels are allowed per character of the longer text: "12.50" above "100.00"
            // gives 36.
            const int w = 6 * int(std::max(t.size(), v.size()));
            const int gx = Px(s.x - GutterSize), gy = Px(s.y + GutterSize);
            int bx, by, tx, ty, vy;
            // The mouse position, not the key's, picks the side: near the right edge the box goes
            // left, near the top it goes below. For a key at 200, 150 with a gutter of 32 and the
            // mouse elsewhere, gx is 168 and gy 182, so the box starts at 208, 117 and ends just
            // above the key.
            if (float(ex) > cw - 70 && ey < 60) {
                bx = gx - 32, by = gy - 20, tx = gx - 29, ty = gy - 18, vy = gy - 4;
            } else if (float(ex) > cw - 70) {
                bx = gx - 32, by = gy - 60, tx = gx - 29, ty = gy - 55, vy = gy - 42;
            } else if (ey < 60) {
                bx = gx + 45, by = gy - 20, tx = gx + 48, ty = gy - 18, vy = gy - 4;
            } else {
                bx = gx + 40, by = gy - 65, tx = gx + 43, ty = gy - 60, vy = gy - 47;
            }
            pen(panel.tippen);
            brush(panel.tipbrush);
            dc.DrawRectangle(bx, by, w, 32);
            dc.DrawText(t, tx, ty);
            dc.DrawText(v, tx, vy);
            pen(panel.selectedpen);
            brush(panel.selectedbrush);
        } else {
            pen(panel.nodepen);
            brush(panel.nodebrush);
        }
        // Drawn after the tip so the square stays on top of its own box. A NodeSize of 7 gives
        // half 3 and side 7, which centres it on the key.
        dc.DrawRectangle(Px(s.x) - half, Px(s.y) - half, side, side);
    }

    // 11. Value gutter and its labels.
    dc.SetPen(panel.backgroundpen);
    // This pen and brush also fill the time gutter in step 13, so nothing in between may replace
    // them.
    dc.SetBrush(panel.backgroundbrush);
    dc.DrawRectangle(0, 0, Px(GutterSize - 1), Px(ch));
    {
        // The step is scaled by yf first because the labels are: 0 to 1 in 10 steps with yf 100
        // counts by 10 and needs no decimals.
        const int decimals = LabelDecimals((yto - yfrom) / float(ysteps) * yf);
        WalkGrid(yfrom, yto, ysteps, GridSizeY, rowlimit(), [&](int i, float v, float o) {
            const float y = ch - GutterSize - 10 - o + maxy - yoffset;
            if (i % skip == 0 && y + 20 >= 0 && y < ch) dc.DrawText(FormatDecimals(v * yf, decimals), 2, Px(y));
        });
    }

    // 12.
    if ((float(ysteps) + 1) * GridSizeY > ch) maxy = (float(ysteps) + 1) * GridSizeY - ch + GridSizeY + GutterSize;

    // 13. Time gutter and its labels.
    dc.DrawRectangle(Px(GutterSize), Px(ch - GutterSize), Px(cw), Px(GutterSize));
    {
        const int decimals = LabelDecimals((xto - xfrom) / float(xsteps) * xf);
        WalkGrid(xfrom, xto, xsteps, GridSizeX, columnlimit, [&](int i, float v, float o) {
            const float x = columnx(o);
            if (i % skip == 0 && x >= 0 && x < cw) {
                dc.DrawText(FormatDecimals(v * xf, decimals), Px(x), Px(ch - GutterSize / 1.5f));
            }
        });
    }

    // 14. Axes.
    pen(panel.gutterlinepen);
    dc.DrawLine(Px(GutterSize - 1), 0, Px(GutterSize - 1), Px(ch - GutterSize - 1));
    dc.DrawLine(Px(GutterSize - 1), Px(ch - GutterSize), Px(cw), Px(ch - GutterSize));

    // 15.
    if ((float(xsteps) + 1) * GridSizeX > cw) maxx = (float(xsteps) + 1) * GridSizeX - cw + GridSizeX + GutterSize;

    // 16. Corner.
    dc.SetPen(panel.backgroundpen);
    dc.SetBrush(panel.backgroundbrush);
    // Must follow both gutters, as it hides time labels that slid left of the value axis. Starting
    // 2 pixels down leaves the time axis visible.
    dc.DrawRectangle(0, Px(ch - GutterSize + 2), Px(GutterSize), Px(GutterSize));

    // 17. Unit tips over the gutters while no key is under the mouse; never faded.
    if (ex != 0 && ey != 0 && !anyselected) {
        dc.SetPen(panel.tippen);
        dc.SetBrush(panel.tipbrush);
        if (float(ex) < GutterSize && float(ey) < ch - GutterSize) {
            // Near the top the tip drops below the mouse so that it stays on the canvas: ey 30
            // gives 50, ey 100 gives 80.
            const int ty = ey < 60 ? ey + 20 : ey - 20;
            dc.DrawRectangle(ex + 10, ty, xtooltipwidth, 16);
            dc.DrawText(xtooltip, ex + 12, ty);
        } else if (float(ey) > ch - GutterSize && float(ex) > GutterSize) {
            // The tip flips to the left of the mouse when it would not fit: at ex 350 with a width
            // of 80 and a canvas of 400, it starts at 270.
            if (float(ex) < cw - float(ytooltipwidth)) {
                dc.DrawRectangle(ex + 10, ey - 20, ytooltipwidth, 16);
                dc.DrawText(ytooltip, ex + 14, ey - 20);
            } else {
                dc.DrawRectangle(ex - ytooltipwidth, ey - 20, ytooltipwidth, 16);
                dc.DrawText(ytooltip, ex - ytooltipwidth + 2, ey - 20);
            }
        }
    }

    // 18. Title box.
    if (!title.empty()) {
        pen(panel.tippen);
        brush(panel.tipbrush);
        // Right-aligned, ending 4 pixels from the edge: a canvas of 400 and a titlewidth of 100
        // give a box from 288 to 396. The width is not measured here, so titlewidth must match the
        // title.
        dc.DrawRectangle(canvaswidth - titlewidth - 12, 4, titlewidth + 8, 15);
        dc.DrawText(title, canvaswidth - titlewidth - 10, 5);
    }
}
