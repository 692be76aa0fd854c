/*
 * Stores drawing calls as data instead of painting them, so that they can be inspected afterwards.
 * Each draw method takes a snapshot of the current pen, brush and text colour from Base, adds its
 * geometry and appends the result to ops, so later pen changes don't alter earlier entries. The
 * filters return copies in drawing order.
 */
#include "editing/graph_painter.h"

// Geometry fields that a kind doesn't use keep their defaults. Font and text background aren't
// part of the snapshot.
PaintOp RecordingGraphPainter::Base(PaintOp::Kind kind) const {
    PaintOp op;
    op.kind = kind;
    op.pen = pen_;
    op.brush = brush_;
    op.textcolour = text_;
    return op;
}

void RecordingGraphPainter::DrawLine(int x1, int y1, int x2, int y2) {
    PaintOp op = Base(PaintOp::Line);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops.push_back(std::move(op));
}

void RecordingGraphPainter::DrawRectangle(int x, int y, int width, int height) {
    PaintOp op = Base(PaintOp::Rectangle);
    op.x = x;
    op.y = y;
    op.width = width;
    op.height = height;
    ops.push_back(std::move(op));
}

void RecordingGraphPainter::DrawCircle(int x, int y, int radius) {
    PaintOp op = Base(PaintOp::Circle);
    op.x = x;
    op.y = y;
    op.radius = radius;
    ops.push_back(std::move(op));
}

void RecordingGraphPainter::DrawText(const std::string& text, int x, int y) {
    PaintOp op = Base(PaintOp::Text);
    op.x = x;
    op.y = y;
    op.text = text;
    ops.push_back(std::move(op));
}

void RecordingGraphPainter::GradientFillLinear(int x, int y, int width, int height, const GraphColour& from,
                                               const GraphColour& to) {
    PaintOp op = Base(PaintOp::Gradient);
    op.x = x;
    op.y = y;
    op.width = width;
    op.height = height;
    op.from = from;
    op.to = to;
    ops.push_back(std::move(op));
}

std::vector<PaintOp> RecordingGraphPainter::Of(PaintOp::Kind kind) const {
    std::vector<PaintOp> found;
    for (const PaintOp& op : ops) {
        if (op.kind == kind) found.push_back(op);
    }
    return found;
}

// Compares the whole colour, alpha included, and ignores the pen width. Text entries are matched
// by their pen too, not by textcolour.
std::vector<PaintOp> RecordingGraphPainter::With(PaintOp::Kind kind, const GraphColour& pencolour) const {
    std::vector<PaintOp> found = Of(kind);
    std::erase_if(found, [&](const PaintOp& op) { return !(op.pen.colour == pencolour); });
    return found;
}
