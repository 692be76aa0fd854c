/*
 * Adapts wx's drawing context and scroll bar to the graph's own interfaces, so that graph code can
 * draw and scroll without naming wx types. Both classes borrow the object given to their
 * constructor and forward calls to it.
 */
#pragma once
// The painter and scroll bars on the GUI toolkit: a device context (a panel's
// buffered paint context) and a scroll bar (the "Graph" tab's).
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/scrolbar.h>

#include "gui/graph_painter.h"

class WxGraphPainter : public GraphPainter {
public:
    explicit WxGraphPainter(wxDC& dc) : dc_(dc) {}

    void SetPen(const GraphPen& pen) override;
    void SetBrush(const GraphBrush& brush) override;
    void SetFont(const GraphFont& font) override;
    void SetTextBackground(const GraphColour& colour) override;
    void SetTextForeground(const GraphColour& colour) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRectangle(int x, int y, int width, int height) override;
    void DrawCircle(int x, int y, int radius) override;
    void DrawText(const std::string& text, int x, int y) override;
    void GradientFillLinear(int x, int y, int width, int height, const GraphColour& from,
                            const GraphColour& to) override;

private:
    // Not owned: the context must outlive the painter, and another context needs another painter.
    wxDC& dc_;
};

class WxGraphScrollBar : public GraphScrollBar {
public:
    explicit WxGraphScrollBar(wxScrollBar* bar) : bar_(bar) {}

    void SetScrollbar(int position, int thumbsize, int range, int pagesize, bool refresh) override;
    void SetThumbPosition(int position) override;
    int GetThumbPosition() const override;

private:
    // Not owned, and may be null; the methods test it before use.
    wxScrollBar* bar_;
};
