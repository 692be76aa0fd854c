/*
 * Maps graph units to panel pixels and back, and edits the nodes and handles through that mapping.
 * Mouse positions are turned into time and value, limited to the ranges, and stored; steps that
 * can change the time order sort the nodes again. Create sets ranges and grid, then init derives
 * the scroll limits from the grid and the canvas size. The conversions read maxy, so init has to
 * run again after the canvas, the steps or the grid change. The selection and cycling pointers
 * share ownership with the node list, so removing a node also has to drop them.
 */
#include "editing/graph_gadget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/vemath.h"

// Sets the position only; side and node are left to the caller, as in initnodecurve.
std::shared_ptr<tPoint> tPoint::Create(float x, float y) {
    auto p = std::make_shared<tPoint>();
    p->x = x;
    p->y = y;
    return p;
}

int tGraphnode::compare(const tGraphnode* other) const {
    if (!other) return -1;
    const float d = p.x - other->p.x;
    if (d > 0) return 1;
    if (d < 0) return -1;
    return 0;
}

// The copy gets handle objects of its own. Shared ones would move with the original's curve, and
// their node link could name only one of the two owners.
std::shared_ptr<tGraphnode> tGraphnode::Copy() const {
    auto copy = std::make_shared<tGraphnode>();
    copy->p.x = p.x;
    copy->p.y = p.y;
    copy->p.node = copy.get();
    copy->isCurve = isCurve;
    if (isCurve && HasHandles()) {
        auto left = tPoint::Create(p.q0->x, p.q0->y);
        auto right = tPoint::Create(p.q1->x, p.q1->y);
        left->side = 0;
        right->side = 1;
        left->node = right->node = copy.get();
        copy->p.q0 = left;
        copy->p.q1 = right;
    }
    return copy;
}

namespace {

inline float Clamp(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// Pixels per character: narrow letters 3, wide ones 8, the rest 5. UTF-8
// continuation bytes belong to the character before them.
int EstimateWidth(const std::string& text, bool narrow_one) {
    // Example: "Time" is 5 + 3 + 8 + 5 = 21 pixels.
    int width = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        switch (c) {
            case 'i': case 'j': case 'l': case 't': case 'I':
                width += 3;
                break;
            case 'w': case 'm': case 'W': case 'M':
                width += 8;
                break;
            case '1':
                width += narrow_one ? 3 : 5;
                break;
            default:
                width += 5;
        }
    }
    return width;
}

// The cast is unchecked: it relies on q0 and q1 holding tPoint objects, as ToggleNodeCurve and
// Copy create them.
std::shared_ptr<tPoint> AsHandle(const std::shared_ptr<vePoint>& p) { return std::static_pointer_cast<tPoint>(p); }

}  // namespace

tGraphGadget& tGraphGadget::Create(float yfrom_, float yto_, float xfrom_, float xto_, float xsteps_, float ysteps_,
                                   float xf_, float yf_) {
    // Every conversion divides by the ranges and the step counts, and the
    // grid walks step by them: keep both positive and finite.
    auto range = [](float& from, float& to) {
        if (!std::isfinite(from)) from = 0;
        if (!(std::isfinite(to) && to > from)) to = from + 1;
    };
    // A range of 5 to 5 becomes 5 to 6.
    range(yfrom_, yto_);
    range(xfrom_, xto_);
    yfrom = yfrom_;
    yto = yto_;
    xfrom = xfrom_;
    xto = xto_;
    xf = xf_;
    yf = yf_;
    // The finite test comes before the conversion to int. Step counts of 0 and 12000 become 1 and
    // 10000.
    auto steps = [](float n) { return std::isfinite(n) ? std::clamp(SaturateToInt(n), 1, kMaxGraphSteps) : 1; };
    setxsteps(steps(xsteps_));
    setysteps(steps(ysteps_));
    // Has to follow the assignments above, since it reads xfrom and yfrom; the argument is
    // ignored.
    setranges(0);
    GridSizeX = DefaultGridSizeX * zoom;
    GridSizeY = DefaultGridSizeY * zoom;
    return *this;
}

// The scrollable length is the grid plus two spare cells and the gutter, less the canvas. Ten
// columns of 30 pixels on a canvas 300 wide give 300 + 60 + 30 - 300 = 90.
void tGraphGadget::init() {
    maxx = float(xsteps) * GridSizeX + 2 * GridSizeX + GutterSize - float(canvaswidth);
    maxy = float(ysteps) * GridSizeY + 2 * GridSizeY + GutterSize - float(canvasheight);
}

// With time 0 to 1, ten columns of 30 pixels, a gutter of 30 and no scrolling, time 0.5 lands at x
// = 150 + 30 = 180. In y the canvas height cancels against maxy: at yoffset 0 the top value sits
// two rows below the upper edge, and at yoffset maxy the bottom value sits one gutter above the
// lower edge.
void tGraphGadget::ConvertValuestoCoords(float time, float value, float& x, float& y) const {
    x = ((time + rangeoffsetx) / std::fabs(xto - xfrom)) * float(xsteps) * GridSizeX + GutterSize - xoffset;
    y = float(canvasheight) - GutterSize - ((value + rangeoffsety) / std::fabs(yto - yfrom)) * float(ysteps) * GridSizeY +
        maxy - yoffset;
}

// Exact inverse of ConvertValuestoCoords, so x = 180 in its example gives 0.5 again. Nothing is
// clamped: a pixel in the gutter yields a time before xfrom, and callers that store the result
// limit it themselves.
void tGraphGadget::ConvertCoordstoValues(float x, float y, float& time, float& value) const {
    time = (std::fabs(xto - xfrom) / (float(xsteps) * GridSizeX)) * (x - GutterSize + xoffset) - rangeoffsetx;
    value = (std::fabs(yto - yfrom) / (float(ysteps) * GridSizeY)) * (float(canvasheight) - GutterSize - y + maxy - yoffset) -
            rangeoffsety;
}

void tGraphGadget::getGridCoords(float x, float y, float& time, float& value) const {
    ConvertCoordstoValues(x, y, time, value);
}

// Clears the old selection, then picks at most one node or handle. The target is a square of
// NodeSize pixels with its edges included, 4 pixels each way for a size of 8, and it doesn't grow
// with the zoom.
void tGraphGadget::selectnode(int x, int y) {
    ex = x;
    ey = y;
    for (const auto& n : nodes) {
        n->selected = 0;
        if (n->p.q0) n->p.q0->selected = 0;
        if (n->p.q1) n->p.q1->selected = 0;
    }
    selectednode = nullptr;
    selectedcurve = nullptr;
    const float half = NodeSize * 0.5f;
    auto hit = [&](const vePoint& p) {
        float px, py;
        ConvertValuestoCoords(p.x, p.y, px, py);
        return float(x) >= px - half && float(x) <= px + half && float(y) >= py - half && float(y) <= py + half;
    };
    // The earliest node wins, and a node wins over its own handles.
    for (const auto& n : nodes) {
        if (hit(n->p)) {
            n->selected = 1;
            selectednode = n;
            return;
        }
        // Handles are tested before the next node, so an earlier node's handle wins over a later
        // node at the same spot.
        for (const auto* q : {&n->p.q0, &n->p.q1}) {
            if (*q && hit(**q)) {
                (*q)->selected = 1;
                selectedcurve = AsHandle(*q);
                return;
            }
        }
    }
}

void tGraphGadget::placenode(tGraphnode* node, float time, float value) {
    if (!node) return;
    const float oldx = node->p.x, oldy = node->p.y;
    // The first node stays at the start of the time axis. Other nodes are clamped to xfrom or
    // later and the sort is stable, so a node dragged onto it stays behind it.
    if (!nodes.empty() && nodes.front().get() == node) {
        node->p.x = xfrom;
    } else {
        node->p.x = Clamp(time, xfrom, xto);
    }
    node->p.y = Clamp(value, yfrom, yto);
    if (node->isCurve && node->HasHandles()) {
        // The shift is measured after clamping, so the handles keep their distance from the node.
        // With xto 1, a node dragged from 0.9 to 1.3 moves its handles by 0.1.
        const float dx = node->p.x - oldx, dy = node->p.y - oldy;
        for (auto* q : {node->p.q0.get(), node->p.q1.get()}) {
            q->x += dx;
            q->y += dy;
        }
    }
    sortnodes();
}

void tGraphGadget::movenode(tGraphnode* node, int x, int y) {
    ex = x;
    ey = y;
    float t, v;
    ConvertCoordstoValues(float(x), float(y), t, v);
    placenode(node, t, v);
}

void tGraphGadget::inputnodevalues(tGraphnode* node, float time, float value) { placenode(node, time, value); }

void tGraphGadget::movecurve(tPoint* handle, int x, int y) {
    if (!handle) return;
    float t, v;
    ConvertCoordstoValues(float(x), float(y), t, v);
    handle->x = Clamp(t, xfrom, xto);
    handle->y = Clamp(v, yfrom, yto);
    if (const tGraphnode* owner = handle->node) {
        // A left handle can't pass to the right of its node, nor a right handle to its left. Node
        // order depends on node times alone, so no sort is needed.
        if (handle->side == 0 && handle->x > owner->p.x) handle->x = owner->p.x;
        if (handle->side == 1 && handle->x < owner->p.x) handle->x = owner->p.x;
    }
}

// The new node is selected so that a drag can continue with it. Its data stays null until the
// caller attaches a key. Appended before a stable sort, it lands after existing nodes of the same
// time.
tGraphnodePtr tGraphGadget::addnodeatpoint(int x, int y) {
    float t, v;
    ConvertCoordstoValues(float(x), float(y), t, v);
    if (t < xfrom) t = xfrom;
    if (t >= xto) t = xto;
    if (v <= yfrom) v = yfrom;
    if (v >= yto) v = yto;
    auto node = std::make_shared<tGraphnode>();
    node->p.x = t;
    node->p.y = v;
    nodes.push_back(node);
    node->selected = 1;
    selectednode = node;
    sortnodes();
    return node;
}

// Taking the pointer by value keeps the node alive through the erase, even when the caller passes
// selectednode itself. Null only sorts.
void tGraphGadget::deletenode(tGraphnodePtr node) {
    if (node) {
        if (nodecycler == node) nodecycler = nullptr;
        // A handle of a removed node must not stay selected: dragging it
        // would edit a key that is no longer in the graph.
        if (selectedcurve && selectedcurve->node == node.get()) selectedcurve = nullptr;
        nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
        selectednode = nullptr;
    }
    sortnodes();
}

// Places the handles 20 pixels to either side at the node's height, so their distance in graph
// units shrinks as the zoom grows. Both handles must already exist.
void tGraphGadget::initnodecurve(tGraphnode* node) {
    if (!node || !node->HasHandles()) return;
    float px, py;
    ConvertValuestoCoords(node->p.x, node->p.y, px, py);
    tPoint* left = node->LeftHandle();
    tPoint* right = node->RightHandle();
    ConvertCoordstoValues(px - 20, py, left->x, left->y);
    ConvertCoordstoValues(px + 20, py, right->x, right->y);
    left->side = 0;
    right->side = 1;
    left->node = right->node = node;
}

void tGraphGadget::ToggleNodeCurve(tGraphnode* node) {
    if (!node) return;
    if (!node->isCurve) {
        node->p.q0 = tPoint::Create(0, 0);
        node->p.q1 = tPoint::Create(0, 0);
        // The handles must be created first, as initnodecurve returns without them. Switching a
        // curve off discards them, so switching it on again starts from the default places.
        node->isCurve = 1;
        initnodecurve(node);
    } else {
        node->isCurve = 0;
        if (selectedcurve && selectedcurve->node == node) selectedcurve = nullptr;
        node->p.q0 = nullptr;
        node->p.q1 = nullptr;
    }
}

void tGraphGadget::sortnodes() {
    // Stable, so nodes with equal times keep their order instead of swapping during a drag.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const tGraphnodePtr& a, const tGraphnodePtr& b) { return a->compare(b.get()) < 0; });
}

void tGraphGadget::clearnodes() {
    nodes.clear();
    // Nothing may stay selected or cycled to once its node is gone.
    selectednode = nullptr;
    selectedcurve = nullptr;
    nodecycler = nullptr;
}

// For nodes A, B, C repeated calls give A, B, C, A.
tGraphnodePtr tGraphGadget::cyclenodes() {
    if (nodes.empty()) return nullptr;
    if (!nodecycler) {
        nodecycler = nodes.front();
        return nodecycler;
    }
    auto it = std::find(nodes.begin(), nodes.end(), nodecycler);
    if (it == nodes.end()) return nullptr;
    ++it;
    nodecycler = it == nodes.end() ? nodes.front() : *it;
    return nodecycler;
}

// Null for the first node as well as for one not in the list.
tGraphnodePtr tGraphGadget::prevnode(const tGraphnode* node) const {
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i].get() == node) return nodes[i - 1];
    }
    return nullptr;
}

void tGraphGadget::setxtooltipwidth() { xtooltipwidth = EstimateWidth(xtooltip, false); }
void tGraphGadget::setytooltipwidth() { ytooltipwidth = EstimateWidth(ytooltip, false); }
void tGraphGadget::settitlewidth() { titlewidth = EstimateWidth(title, true); }

// The zoom is written into the text, so a later zoom change shows only after another call;
// titlename keeps the bare name for that.
void tGraphGadget::settitle(const std::string& name) {
    titlename = name;
    title = name + " | Zoom: " + std::to_string(SaturateToInt(zoom * 100.0f)) + "%";
    settitlewidth();
}

void tGraphGadget::scrollx(float pixels) {
    xoffset += pixels;
    if (xoffset < 0) xoffset = 0;
    if (xoffset > maxx) xoffset = maxx;
}

void tGraphGadget::scrolly(float pixels) {
    // No vertical scrolling while the rows and the gutter fit the canvas height.
    if (!(float(canvasheight) < float(ysteps) * GridSizeY + GutterSize)) return;
    yoffset += pixels;
    if (yoffset < 0) yoffset = 0;
    if (yoffset > maxy) yoffset = maxy;
}

void tGraphGadget::SetZoom(float z) {
    zoom = z;
    GridSizeX = z * DefaultGridSizeX;
    GridSizeY = z * DefaultGridSizeY;
    // The limits depend on the grid sizes just set. The scroll offsets and the title are left as
    // they were.
    init();
}

// Scrolls the point near the middle of the canvas, as far as the limits allow: one gutter right of
// centre and one row below it. Here r and c are the value per row and the time per column. Needs
// current limits from init.
void tGraphGadget::focus(float time, float value) {
    const float r = (yto - yfrom) / float(ysteps);
    const float c = (xto - xfrom) / float(xsteps);
    yoffset = float(ysteps) * GridSizeY - float(canvasheight / 2) + GridSizeY -
              ((rangeoffsety / r) * GridSizeY + (value / r) * GridSizeY);
    xoffset = (rangeoffsetx / c) * GridSizeX + (time / c) * GridSizeX - float(canvaswidth / 2);
    if (xoffset < 0) xoffset = 0;
    if (xoffset > maxx) xoffset = maxx;
    if (yoffset < 0) yoffset = 0;
    if (yoffset > maxy) yoffset = maxy;
}

// Shifts each axis so that its lower end maps to 0: a range starting at -5 gets an offset of 5.
void tGraphGadget::setranges(float) {
    rangeoffsetx = 0 - xfrom;
    rangeoffsety = 0 - yfrom;
}

std::string FormatDecimals(float value, int decimals) {
    // Negative values are nudged away from zero so that -0.05 does not show as
    // -0.04; positive ones are not, so 0.7 (stored just below) shows 0.6.
    if (value < 0) value -= 0.000001f;
    if (decimals <= 0) return std::to_string(SaturateToInt(value));
    double power = 1.0;
    for (int i = 0; i < decimals; ++i) power *= 10.0;
    const double scaled = double(value) * power;
    int64_t n = 0;
    // Converting a double outside the int64 range is undefined, so large values are capped first.
    // The lower cap is -INT64_MAX because INT64_MIN can't be negated below. NaN fails the
    // comparison with itself and stays 0.
    if (scaled >= 9.2e18) {
        n = INT64_MAX;
    } else if (scaled <= -9.2e18) {
        n = -INT64_MAX;
    } else if (scaled == scaled) {
        n = int64_t(scaled);
    }
    const uint64_t magnitude = n < 0 ? uint64_t(-n) : uint64_t(n);
    const std::string digits = std::to_string(magnitude);
    const size_t places = size_t(decimals);
    // The sign comes from the truncated number, so -0.001 with two decimals shows "0.00" without a
    // minus.
    std::string text = n < 0 ? "-" : "";
    // Too few digits are padded: 0.05 with three decimals gives 50, then "0.050". Otherwise the
    // point is inserted: 12.5 with two decimals gives 1250, then "12.50".
    if (digits.size() <= places) {
        text.append("0.").append(places - digits.size(), '0').append(digits);
    } else {
        const size_t whole = digits.size() - places;
        text.append(digits, 0, whole).append(".").append(digits, whole, places);
    }
    return text;
}

// The texts are stored before their widths are measured.
void SetGraphTooltips(const std::string& valuetip, const std::string& timetip, tGraphGadget& gadget) {
    gadget.setxtooltip(valuetip);
    gadget.setytooltip(timetip);
    gadget.setxtooltipwidth();
    gadget.setytooltipwidth();
}

void SetGraphLoopMarker(int time, tGraphGadget& gadget) { gadget.setloopmarker(time); }
