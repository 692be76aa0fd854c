#pragma once
// The rule that gives a graph's value at an age from its keys, shared by
// the compiled tables, the key lists and the live mode's flat keys: inline,
// so that the live update evaluates it without calls.
#include <cstddef>

#include "engine/attribute_graph.h"

namespace graph_rule {

// Bernstein forms; the graph evaluation and the point functions share them so
// that a curve drawn by the editor is the curve the engine plays.
inline float Quad(float a, float b, float c, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * t * u * b + t * t * c;
}

inline float Cubic(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

// Keys are nodes of a list, or their numbers laid out flat.
template <class Key>
inline float KeyTime(const Key& key, const GraphEval& shape, float lifetime) {
    return shape.over_lifetime ? key.frame * lifetime : key.frame;
}

// The curve between two keys: which Bezier and its four y values. Every
// evaluation of a curve segment goes through it, live or compiled.
struct SegmentCurve {
    enum Kind { None, Quadratic, Cubic } kind = None;
    float p0 = 0, p1 = 0, p2 = 0, p3 = 0;
    float ymin = 0, ymax = 0;

    template <class Key>
    SegmentCurve(const Key* previous, const Key* current, float lo, float hi) : ymin(lo), ymax(hi) {
        if (!previous || !current) return;
        if (current->isCurve && previous->isCurve) {
            kind = Cubic;
            p0 = previous->value, p1 = previous->c1y, p2 = current->c0y, p3 = current->value;
        } else if (current->isCurve) {
            kind = Quadratic;
            p0 = previous->value, p1 = current->c0y, p2 = current->value;
        } else if (previous->isCurve) {
            kind = Quadratic;
            p0 = previous->value, p1 = previous->c1y, p2 = current->value;
        }
    }
    // The clamped y at t; 0 when there is no curve.
    float At(float t) const {
        float y;
        if (kind == Cubic) y = graph_rule::Cubic(p0, p1, p2, p3, t);
        else if (kind == Quadratic) y = Quad(p0, p1, p2, t);
        else return 0.0f;
        if (y < ymin) y = ymin;
        if (y > ymax) y = ymax;
        return y;
    }
};

// The rule at one age, walking the keys from the first: key_at(i) gives the
// i-th key of `count` (null for an empty slot, when kSlots). kStraight: the
// caller knows the graph is over the lifetime and no key is a curve.
template <bool kSlots, bool kStraight = false, class KeyAt>
float EvaluateRule(size_t count, KeyAt key_at, const GraphEval& shape, int age, float lifetime) {
    const float a = float(age);
    const auto* previous = decltype(key_at(0))(nullptr);
    float previous_value = 0.0f, previous_time = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const auto* key = key_at(i);
        if (kSlots && !key) continue;
        const float t = kStraight ? key->frame * lifetime : KeyTime(*key, shape, lifetime);
        if (!(a >= t)) {
            const float p = (a - previous_time) / (t - previous_time);
            // A curve needs a key behind and a curve flag on either side.
            const float c = kStraight || shape.linear_only || !previous || !(previous->isCurve || key->isCurve)
                                ? 0.0f
                                : SegmentCurve(previous, key, shape.ymin, shape.ymax).At(p);
            if (c == 0.0f) return previous_value - p * (previous_value - key->value);
            return c;
        }
        previous = key;
        previous_value = key->value;
        // The next segment starts one millisecond before this key.
        previous_time = t - 1.0f;
    }
    return previous_value;
}

}  // namespace graph_rule
