/*
 * Places the graph editor beside a vertical scroll bar and above a horizontal one, and routes both
 * bars' events through a handler table. A scroll handler passes no position on: it has the curve
 * widget set its own offset and then asks for a repaint. The constructor hands both bars to the
 * editor before it connects the handlers.
 */
#include "app/graph_panel.h"

#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include "app/settings.h"
#include "app/startup_log.h"
#include "editing/graph_gadget.h"
#include "editing/wx_graph_panel.h"

namespace {

#define ROW(id, kind, method) VE_HANDLER_ROW(GraphPanel, id, kind, method)
const HandlerRow<GraphPanel> kRows[] = {
    ROW(CtrlId::GraphHScroll, AnyScroll, onHScrollBar),
    ROW(CtrlId::GraphVScroll, AnyScroll, onVScrollBar),
};
#undef ROW

}  // namespace

GraphPanel::GraphPanel(wxWindow* notebook, EditorSession& session, tAppSettings& settings)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    WriteStartupLog("Initialising graph");
    // The panel stays disabled until an attribute is chosen.
    propertygraph = new tGraph(this, session, settings.UpdateMode);
    row1->Add(propertygraph, 1, wxEXPAND);
    g_vscrollbar = new wxScrollBar(this, CtrlId::GraphVScroll, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    row1->Add(g_vscrollbar, 0, wxEXPAND);
    g_hscrollbar = new wxScrollBar(this, CtrlId::GraphHScroll, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    row2->Add(g_hscrollbar, 1, wxEXPAND);
    // Keeps the horizontal bar 17 pixels short of the panel's right edge, the side on which the
    // vertical bar stands.
    row2->AddSpacer(17);
    column->Add(row1, 1, wxEXPAND);
    column->Add(row2, 0, wxEXPAND);
    SetSizer(column);
    propertygraph->SetScrollBars(g_hscrollbar, g_vscrollbar);
    ConnectRows<GraphPanel>(*this, *this, kRows);
}

std::span<const HandlerRow<GraphPanel>> GraphPanel::EventTable() { return kRows; }

void GraphPanel::onHScrollBar(wxScrollEvent&) {
    propertygraph->graphgadget->setxoffset();
    // False leaves the old background in place until the repaint, which avoids a flash at each
    // scroll step.
    propertygraph->Refresh(false);
}

void GraphPanel::onVScrollBar(wxScrollEvent&) {
    propertygraph->graphgadget->setyoffset();
    propertygraph->Refresh(false);
}

void GraphPanel::DisableGraphPanel() { propertygraph->DisableGraphPanel(); }

void GraphPanel::ShowLoopMarker(int time) {
    SetGraphLoopMarker(time, *propertygraph->graphgadget);
    propertygraph->Refresh(false);
}
