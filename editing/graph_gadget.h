#pragma once
// The model of the curve widget that edits one attribute graph: a value axis
// over a time axis, one node per key with optional Bezier handles, scrolling,
// zoom, hit testing and the clamped moves that keep every node inside the
// graph's ranges. Plain C++: the view (graph_view.h) draws it and the editor
// panel feeds it mouse positions.
#include <memory>
#include <string>
#include <vector>

#include "engine/attribute_graph.h"

class tGraphnode;

// Step counts a gadget accepts: far more grid rows or columns than any
// attribute needs, few enough that walking them all stays cheap.
inline constexpr int kMaxGraphSteps = 10000;

// A node's position or one of its handles, in graph units (time, value).
// Handles carry a link to the node that owns them; q0 and q1 of a node's own
// point are its left and right handles (both null when it is not a curve).
class tPoint : public vePoint {
public:
    tGraphnode* node = nullptr;  // not owning: the node owns its handles

    static std::shared_ptr<tPoint> Create(float x, float y);
};
using tPointPtr = std::shared_ptr<tPoint>;

class tGraphnode {
public:
    tPoint p;                  // x = time, y = value
    int selected = 0;          // under the mouse
    veAttributeNodePtr data;   // the key this node edits; null until attached
    int isCurve = 0;

    // Sign of p.x minus the other node's; -1 when there is no other node.
    int compare(const tGraphnode* other) const;
    // A new node at the same place with the same curve and new handles;
    // `selected` and `data` are not copied.
    std::shared_ptr<tGraphnode> Copy() const;

    // The handles as the widget's points (null when the node is not a curve).
    tPoint* LeftHandle() const { return static_cast<tPoint*>(p.q0.get()); }
    tPoint* RightHandle() const { return static_cast<tPoint*>(p.q1.get()); }
    bool HasHandles() const { return p.q0 && p.q1; }
};
using tGraphnodePtr = std::shared_ptr<tGraphnode>;

class tGraphGadget {
public:
    virtual ~tGraphGadget() = default;

    float yfrom = 0, yto = 0;  // value range: bottom and top of the value axis
    float xfrom = 0, xto = 0;  // time range: left and right end of the time axis
    float xf = 1, yf = 1;      // factors on the numbers of the time and value labels
    int ysteps = 0, xsteps = 0;
    float xoffset = 0, yoffset = 0;  // scroll offsets, pixels
    float maxx = 0, maxy = 0;        // largest scroll offsets
    float rangeoffsetx = 0, rangeoffsety = 0;  // always -xfrom and -yfrom
    int canvaswidth = 0, canvasheight = 0;
    tGraphnodePtr selectednode;  // under the mouse, or being dragged
    tPointPtr selectedcurve;     // handle under the mouse, or being dragged
    tGraphnodePtr nodecycler;    // last node reached by cyclenodes
    int ex = 0, ey = 0;          // last mouse position given to selectnode or movenode
    int loopmarker = 0;          // time of the loop marker; 0 for none
    std::string xtooltip;        // unit text of the value axis
    std::string ytooltip;        // unit text of the time axis
    int xtooltipwidth = 0, ytooltipwidth = 0, titlewidth = 0;
    std::vector<tGraphnodePtr> nodes;  // ascending in time
    float GutterSize = 30;
    float GridSizeX = 30, GridSizeY = 20;
    float DefaultGridSizeX = 30, DefaultGridSizeY = 20;
    float NodeSize = 8;
    float zoom = 1;
    int drawgrid = 1;
    float SCROLLSPEED = 10;
    int status = 0;  // 1 enabled, 0 disabled (drawn faded)
    std::string title, titlename;

    // Stores ranges, step counts (truncated) and label factors and sizes the
    // grid for the current zoom; does not run init. Ranges that are empty or
    // not finite become one unit long, step counts outside 1..kMaxGraphSteps
    // are brought into it.
    virtual tGraphGadget& Create(float yfrom, float yto, float xfrom, float xto, float xsteps, float ysteps, float xf,
                                 float yf);
    virtual void init();
    virtual void ConvertValuestoCoords(float time, float value, float& x, float& y) const;
    virtual void ConvertCoordstoValues(float x, float y, float& time, float& value) const;
    virtual void selectnode(int x, int y);
    virtual void movenode(tGraphnode* node, int x, int y);
    virtual void movecurve(tPoint* handle, int x, int y);
    virtual void inputnodevalues(tGraphnode* node, float time, float value);
    virtual void Enable(int on) { status = on; }
    virtual void Disable() { status = 0; }
    virtual void focus(float time, float value);
    virtual tGraphnodePtr addnodeatpoint(int x, int y);
    virtual void getGridCoords(float x, float y, float& time, float& value) const;
    virtual void deletenode(tGraphnodePtr node);
    virtual void initnodecurve(tGraphnode* node);
    virtual void ToggleNodeCurve(tGraphnode* node);
    virtual void sortnodes();
    virtual void clearnodes();
    virtual tGraphnodePtr cyclenodes();
    virtual tGraphnodePtr prevnode(const tGraphnode* node) const;
    virtual void setxtooltip(const std::string& text) { xtooltip = text; }
    virtual void setytooltip(const std::string& text) { ytooltip = text; }
    virtual void setxtooltipwidth();
    virtual void setytooltipwidth();
    virtual void settitlewidth();
    virtual void settitle(const std::string& name);
    virtual void scrollx(float pixels);
    virtual void scrolly(float pixels);
    virtual void SetZoom(float z);
    virtual void setcanvaswidth(int w) { canvaswidth = w; }
    virtual void setcanvasheight(int h) { canvasheight = h; }
    virtual void setloopmarker(int time) { loopmarker = time; }
    virtual void setranges(float unused);
    virtual void setxsteps(int steps) { xsteps = steps; }
    virtual void setysteps(int steps) { ysteps = steps; }

private:
    // Steps shared by movenode and inputnodevalues: clamp, pin the first node,
    // carry the handles along, re-sort.
    void placenode(tGraphnode* node, float time, float value);
};

// Number to text with a fixed number of decimals (truncating, see the .cpp).
std::string FormatDecimals(float value, int decimals);
void SetGraphTooltips(const std::string& valuetip, const std::string& timetip, tGraphGadget& gadget);
void SetGraphLoopMarker(int time, tGraphGadget& gadget);
