#pragma once
// The few drawing calls the graph view and the colour band make, so that
// they paint on the GUI toolkit's device context in the editor and on a
// recorder in tests and benchmarks. Coordinates are whole pixels, y downward.
// The graph view's scroll bars are reached the same way.
#include <string>

struct GraphColour {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    bool operator==(const GraphColour&) const = default;
};

// Every pen is solid; every brush solid.
struct GraphPen {
    GraphColour colour;
    int width = 1;
    bool operator==(const GraphPen&) const = default;
};

struct GraphBrush {
    GraphColour colour;
    bool operator==(const GraphBrush&) const = default;
};

// The toolkit's sans-serif family, normal style and weight, not underlined.
struct GraphFont {
    int pointsize = 7;
    bool operator==(const GraphFont&) const = default;
};

class GraphPainter {
public:
    virtual ~GraphPainter() = default;
    virtual void SetPen(const GraphPen& pen) = 0;
    virtual void SetBrush(const GraphBrush& brush) = 0;
    virtual void SetFont(const GraphFont& font) = 0;
    virtual void SetTextBackground(const GraphColour& colour) = 0;
    virtual void SetTextForeground(const GraphColour& colour) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void DrawRectangle(int x, int y, int width, int height) = 0;
    virtual void DrawCircle(int x, int y, int radius) = 0;
    virtual void DrawText(const std::string& text, int x, int y) = 0;
    // Fills the rectangle, without an outline, from `from` at its left edge to
    // `to` at its right.
    virtual void GradientFillLinear(int x, int y, int width, int height, const GraphColour& from,
                                    const GraphColour& to) = 0;
};

// The toolkit's scroll-bar calls the view makes; the editor wraps its scroll
// bars in it, tests record.
class GraphScrollBar {
public:
    virtual ~GraphScrollBar() = default;
    virtual void SetScrollbar(int position, int thumbsize, int range, int pagesize, bool refresh) = 0;
    virtual void SetThumbPosition(int position) = 0;
    virtual int GetThumbPosition() const = 0;
};
