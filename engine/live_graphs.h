#pragma once
// The live update mode's copy of an emitter's over-lifetime graphs.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/attribute_graph.h"
#include "engine/emitter_graphs.h"
#include "engine/graph_rule.h"
#include "engine/graph_table.h"

// An emitter's over-lifetime graphs as flat keys: made once per update for
// the live mode, whose particles each evaluate them. The storage is kept from
// one update to the next.
class LiveGraphs {
public:
    void Build(const veEmitterGraphs& emitter) {
        keys_.clear();
        for (int i = 0; i < kEmitterGraphCount; ++i) {
            const auto g = EmitterGraph(i);
            const GraphInfo& info = EmitterGraphInfo(g);
            Graph& graph = graph_[size_t(i)];
            const veAttributeList& list = emitter.Keys(g);
            graph.eval = info.Eval();
            graph.empty = info.empty;
            graph.has_keys = !list.empty();
            graph.first = keys_.size();
            if (info.time == GraphTime::OverLifetime)
                for (const auto& key : list)
                    if (key) keys_.push_back(FlatKey::Of(*key));
            graph.count = keys_.size() - graph.first;
            graph.straight = graph.eval.over_lifetime &&
                             (graph.eval.linear_only ||
                              std::none_of(keys_.begin() + std::ptrdiff_t(graph.first), keys_.end(),
                                           [](const FlatKey& k) { return k.isCurve != 0; }));
        }
    }
    // An over-lifetime graph at an age (ms) of a life (ms), as InterpolateGraph gives it.
    float At(EmitterGraph g, int age, float lifetime) const {
        const Graph& graph = graph_[g];
        if (!graph.has_keys) return graph.empty;
        // EvaluateFlatKeys, inline: every particle reads several graphs.
        const FlatKey* keys = keys_.data() + graph.first;
        const auto key_at = [keys](size_t i) { return keys + i; };
        if (graph.straight) return graph_rule::EvaluateRule<false, true>(graph.count, key_at, graph.eval, age, lifetime);
        return graph_rule::EvaluateRule<false>(graph.count, key_at, graph.eval, age, lifetime);
    }

private:
    struct Graph {
        GraphEval eval;
        float empty = 0;
        bool has_keys = false;
        bool straight = false;  // over the lifetime, no curves
        size_t first = 0, count = 0;
    };
    std::vector<FlatKey> keys_;
    std::array<Graph, kEmitterGraphCount> graph_;
};

