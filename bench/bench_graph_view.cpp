// One full repaint of the graph editor's view: a 40-key over-lifetime graph,
// every other key curved, one key under the mouse with its tip, drawn through
// a painter that only counts, so the figure is the view's own work.
#include <benchmark/benchmark.h>

#include "editing/graph_view.h"

namespace {

class CountingPainter : public GraphPainter {
public:
    long long calls = 0;
    void SetPen(const GraphPen&) override { ++calls; }
    void SetBrush(const GraphBrush&) override { ++calls; }
    void SetFont(const GraphFont&) override { ++calls; }
    void SetTextBackground(const GraphColour&) override { ++calls; }
    void SetTextForeground(const GraphColour&) override { ++calls; }
    void DrawLine(int, int, int, int) override { ++calls; }
    void DrawRectangle(int, int, int, int) override { ++calls; }
    void DrawCircle(int, int, int) override { ++calls; }
    void DrawText(const std::string& text, int, int) override { calls += (long long)text.size(); }
    void GradientFillLinear(int, int, int, int, const GraphColour&, const GraphColour&) override { ++calls; }
};

void BM_PaintFortyKeyGraph(benchmark::State& state) {
    wxgraph view;
    view.Create(0, 1, 0, 1, 20, 10, 1, 1);
    view.setcanvaswidth(800);
    view.setcanvasheight(500);
    view.SetZoom(1);
    view.Enable(1);
    SetGraphTooltips("Visibility of Particle", "Life of Particle", view);
    view.settitle("Alpha Overtime");
    veAttributeList keys;
    for (int i = 0; i < 40; ++i) {
        const float t = float(i) / 39.0f;
        auto key = AppendKey(keys, t, i % 2 ? 0.8f : 0.2f);
        if (i % 2) key->SetCurvePoints(t - 0.01f, 1.0f, t + 0.01f, 1.0f);
    }
    LoadGraphNodes(view, keys);
    view.nodes[20]->selected = 1;
    view.ex = view.ey = 300;
    GraphPanelState panel;
    panel.cw = 800;
    panel.ch = 500;
    CountingPainter painter;
    for (auto _ : state) {
        view.drawDC(painter, panel);
        benchmark::DoNotOptimize(painter.calls);
    }
    state.counters["calls_per_paint"] = double(painter.calls) / double(state.iterations());
}
BENCHMARK(BM_PaintFortyKeyGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
