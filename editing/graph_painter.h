#pragma once
// The few drawing calls the graph view and the colour band make, so that
// they paint on the GUI toolkit's device context in the editor and on a
// recorder in tests and benchmarks. Coordinates are whole pixels, y downward.
#include <string>
#include <vector>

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

// Records every drawing call with the pen, brush and text colour it was made with.
struct PaintOp {
    enum Kind { Line, Rectangle, Circle, Text, Gradient } kind = Line;
    int x = 0, y = 0;
    int x2 = 0, y2 = 0;          // Line: the end point
    int width = 0, height = 0;   // Rectangle, Gradient
    GraphColour from, to;        // Gradient
    int radius = 0;              // Circle
    std::string text;            // Text
    GraphPen pen;
    GraphBrush brush;
    GraphColour textcolour;
};

class RecordingGraphPainter : public GraphPainter {
public:
    std::vector<PaintOp> ops;
    GraphFont font;
    GraphColour textbackground;

    void SetPen(const GraphPen& pen) override { pen_ = pen; }
    void SetBrush(const GraphBrush& brush) override { brush_ = brush; }
    void SetFont(const GraphFont& f) override { font = f; }
    void SetTextBackground(const GraphColour& colour) override { textbackground = colour; }
    void SetTextForeground(const GraphColour& colour) override { text_ = colour; }
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRectangle(int x, int y, int width, int height) override;
    void DrawCircle(int x, int y, int radius) override;
    void DrawText(const std::string& text, int x, int y) override;
    void GradientFillLinear(int x, int y, int width, int height, const GraphColour& from,
                            const GraphColour& to) override;

    // The recorded calls of one kind drawn with a pen of the given colour.
    std::vector<PaintOp> With(PaintOp::Kind kind, const GraphColour& pencolour) const;
    std::vector<PaintOp> Of(PaintOp::Kind kind) const;

private:
    PaintOp Base(PaintOp::Kind kind) const;
    GraphPen pen_;
    GraphBrush brush_;
    GraphColour text_;
};
