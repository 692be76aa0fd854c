/*
 * Keeps the current pen, brush and text colour as a canvas would, and turns each draw call into a
 * PaintOp appended to ops, so ops stays in drawing order. The setters add no entry; they only
 * change what later calls are stamped with through Base. A test reads ops directly, or picks from
 * it by kind with Of or by kind and pen colour with With.
 */
#pragma once
// A graph painter that records every drawing call with the pen, brush and
// text colour it was made with.
#include <string>
#include <utility>
#include <vector>

#include "gui/graph_painter.h"

// One draw call. Fields that its kind does not use keep their defaults, so a Line has radius 0 and
// an empty text.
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
    // Font and text background hold just the last value set and are not copied into the ops. If
    // the font changes between two texts, only the second font can be seen here.
    GraphFont font;
    GraphColour textbackground;

    void SetPen(const GraphPen& pen) override { pen_ = pen; }
    void SetBrush(const GraphBrush& brush) override { brush_ = brush; }
    void SetFont(const GraphFont& f) override { font = f; }
    void SetTextBackground(const GraphColour& colour) override { textbackground = colour; }
    void SetTextForeground(const GraphColour& colour) override { text_ = colour; }

    void DrawLine(int x1, int y1, int x2, int y2) override {
        PaintOp op = Base(PaintOp::Line);
        op.x = x1;
        op.y = y1;
        op.x2 = x2;
        op.y2 = y2;
        ops.push_back(std::move(op));
    }
    void DrawRectangle(int x, int y, int width, int height) override {
        PaintOp op = Base(PaintOp::Rectangle);
        op.x = x;
        op.y = y;
        op.width = width;
        op.height = height;
        ops.push_back(std::move(op));
    }
    void DrawCircle(int x, int y, int radius) override {
        PaintOp op = Base(PaintOp::Circle);
        op.x = x;
        op.y = y;
        op.radius = radius;
        ops.push_back(std::move(op));
    }
    void DrawText(const std::string& text, int x, int y) override {
        PaintOp op = Base(PaintOp::Text);
        op.x = x;
        op.y = y;
        op.text = text;
        ops.push_back(std::move(op));
    }
    void GradientFillLinear(int x, int y, int width, int height, const GraphColour& from,
                            const GraphColour& to) override {
        PaintOp op = Base(PaintOp::Gradient);
        op.x = x;
        op.y = y;
        op.width = width;
        op.height = height;
        op.from = from;
        op.to = to;
        ops.push_back(std::move(op));
    }

    // The recorded calls of one kind drawn with a pen of the given colour.
    std::vector<PaintOp> With(PaintOp::Kind kind, const GraphColour& pencolour) const {
        // Of returns copies, so erasing from them leaves ops whole. The pen compared is the one
        // current at the call, for Text and Gradient too.
        std::vector<PaintOp> found = Of(kind);
        std::erase_if(found, [&](const PaintOp& op) { return !(op.pen.colour == pencolour); });
        return found;
    }
    std::vector<PaintOp> Of(PaintOp::Kind kind) const {
        std::vector<PaintOp> found;
        for (const PaintOp& op : ops) {
            if (op.kind == kind) found.push_back(op);
        }
        return found;
    }

private:
    // The state is copied by value, so a later SetPen does not alter ops already recorded. Before
    // the first SetPen an op carries a default GraphPen.
    PaintOp Base(PaintOp::Kind kind) const {
        PaintOp op;
        op.kind = kind;
        op.pen = pen_;
        op.brush = brush_;
        op.textcolour = text_;
        return op;
    }
    GraphPen pen_;
    GraphBrush brush_;
    GraphColour text_;
};
