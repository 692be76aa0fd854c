/*
 * Passes the graph's drawing calls on to a wx device context and its scrolling to a wxScrollBar.
 * The pen, brush, font and text colours stay set in the context, so each affects the drawing calls
 * that follow until it is replaced. The scroll bar methods tolerate a missing bar.
 */
#include "gui/wx_graph_painter.h"

namespace {
wxColour ToWx(const GraphColour& c) { return wxColour(c.r, c.g, c.b, c.a); }
}  // namespace

void WxGraphPainter::SetPen(const GraphPen& pen) { dc_.SetPen(wxPen(ToWx(pen.colour), pen.width, wxPENSTYLE_SOLID)); }

void WxGraphPainter::SetBrush(const GraphBrush& brush) {
    dc_.SetBrush(wxBrush(ToWx(brush.colour), wxBRUSHSTYLE_SOLID));
}

void WxGraphPainter::SetFont(const GraphFont& font) {
    dc_.SetFont(wxFont(font.pointsize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
}

void WxGraphPainter::SetTextBackground(const GraphColour& colour) { dc_.SetTextBackground(ToWx(colour)); }
void WxGraphPainter::SetTextForeground(const GraphColour& colour) { dc_.SetTextForeground(ToWx(colour)); }
void WxGraphPainter::DrawLine(int x1, int y1, int x2, int y2) { dc_.DrawLine(x1, y1, x2, y2); }
void WxGraphPainter::DrawRectangle(int x, int y, int width, int height) { dc_.DrawRectangle(x, y, width, height); }
void WxGraphPainter::DrawCircle(int x, int y, int radius) { dc_.DrawCircle(x, y, radius); }
// Text that is not valid UTF-8 converts to an empty string, so nothing of it is drawn.
void WxGraphPainter::DrawText(const std::string& text, int x, int y) { dc_.DrawText(wxString::FromUTF8(text), x, y); }

void WxGraphPainter::GradientFillLinear(int x, int y, int width, int height, const GraphColour& from,
                                        const GraphColour& to) {
    // wxEAST puts `from` at the left edge and `to` at the right.
    dc_.GradientFillLinear(wxRect(x, y, width, height), ToWx(from), ToWx(to), wxEAST);
}

void WxGraphScrollBar::SetScrollbar(int position, int thumbsize, int range, int pagesize, bool refresh) {
    if (!bar_) return;
    bar_->SetScrollbar(position, thumbsize, range, pagesize, refresh);
    // The toolkit can keep drawing the old thumb until the pointer crosses
    // the bar; a new size must show at once.
    if (refresh) bar_->Refresh();
}

void WxGraphScrollBar::SetThumbPosition(int position) {
    if (bar_) bar_->SetThumbPosition(position);
}

// Without a bar the position reads as 0, the start of the range.
int WxGraphScrollBar::GetThumbPosition() const { return bar_ ? bar_->GetThumbPosition() : 0; }
