#include "engine/attribute_graph.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "platform/renderer.h"

int veAttributeNode::compare(const veAttributeNode* other) const {
    if (!other) return -1;
    const float d = frame - other->frame;
    if (d > 0) return 1;
    if (d < 0) return -1;
    return 0;
}

void veAttributeNode::SetCurvePoints(float left_x, float left_y, float right_x, float right_y) {
    c0x = left_x;
    c0y = left_y;
    c1x = right_x;
    c1y = right_y;
    isCurve = 1;
}

void veAttributeNode::ToggleCurve() { isCurve = isCurve == 0 ? 1 : 0; }

veAttributeNodePtr AppendKey(veAttributeList& keys, float frame, float value) {
    auto key = std::make_shared<veAttributeNode>();
    key->frame = frame;
    key->value = value;
    keys.push_back(key);
    return key;
}

veAttributeList DuplicateKeys(const veAttributeList& keys) {
    veAttributeList copy;
    copy.reserve(keys.size());
    for (const auto& key : keys) {
        if (key) copy.push_back(std::make_shared<veAttributeNode>(*key));
    }
    return copy;
}

void SortKeys(veAttributeList& keys) {
    // Empty slots go last so that compare always sees two nodes.
    std::stable_sort(keys.begin(), keys.end(), [](const veAttributeNodePtr& a, const veAttributeNodePtr& b) {
        if (!a || !b) return a && !b;
        return a->compare(b.get()) < 0;
    });
}

veEmitterArray& veEmitterArray::Create(int length) {
    changes.assign(size_t(std::max(length, 0)), 0.0f);
    lastframe = length - 1;
    return *this;
}

std::shared_ptr<vePoint> vePoint::Create(float x, float y) {
    auto p = std::make_shared<vePoint>();
    p->x = x;
    p->y = y;
    return p;
}

namespace {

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

inline float KeyTime(const veAttributeNode& key, const GraphEval& shape, float lifetime) {
    return shape.over_lifetime ? key.frame * lifetime : key.frame;
}

// Where the walk of the keys stopped for an age: the last key passed and the
// index of the first key still ahead. For rising ages the walk only ever
// moves forward, so compiling keeps one cursor instead of walking from the
// start at every sample; both paths compute the value the same way.
struct KeyCursor {
    size_t next = 0;
    const veAttributeNode* previous = nullptr;
};

inline void Advance(KeyCursor& cursor, const veAttributeList& keys, const GraphEval& shape, int age, float lifetime) {
    const float a = float(age);
    while (cursor.next < keys.size()) {
        const veAttributeNode* key = keys[cursor.next].get();
        if (key) {
            if (!(a >= KeyTime(*key, shape, lifetime))) break;
            cursor.previous = key;
        }
        ++cursor.next;
    }
}

inline float ValueAt(const KeyCursor& cursor, const veAttributeList& keys, const GraphEval& shape, int age,
                     float lifetime) {
    float previous_value = 0.0f;
    float previous_time = 0.0f;
    if (cursor.previous) {
        previous_value = cursor.previous->value;
        // The segment starts one millisecond before the key it leaves.
        previous_time = KeyTime(*cursor.previous, shape, lifetime) - 1.0f;
    }
    if (cursor.next >= keys.size()) return previous_value;
    const veAttributeNode& key = *keys[cursor.next];
    const float p = (float(age) - previous_time) / (KeyTime(key, shape, lifetime) - previous_time);
    const float c = shape.linear_only ? 0.0f : CurveValueBetween(cursor.previous, &key, p, shape.ymin, shape.ymax);
    if (c == 0.0f) return previous_value - p * (previous_value - key.value);
    return c;
}

const veAttributeNode* LastKey(const veAttributeList& keys) {
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if (*it) return it->get();
    }
    return nullptr;
}

// Sample times: 0, then int(a + step) while below `limit` and below `cap`.
// A step that would not move on (below one millisecond) moves on by one.
inline int NextSample(int a, float step) {
    const int next = SaturateToInt(float(a) + step);
    return next > a ? next : a + 1;
}

// Fills a new table with the value at every sample time, then the last key's
// value as the final entry.
std::shared_ptr<veEmitterArray> SampleTable(const veAttributeList& keys, const GraphEval& shape, float limit,
                                            float step, int cap, float lifetime, const veAttributeNode& last) {
    auto table = std::make_shared<veEmitterArray>();
    // Room for every sample; a NaN limit takes none.
    const double span = limit > 0 ? std::min(double(limit), double(cap)) : 0.0;
    const double per_sample = step >= 1.0f ? double(step) : 1.0;
    table->changes.reserve(size_t(span / per_sample) + 2);
    KeyCursor cursor;
    for (int a = 0; float(a) < limit && a < cap; a = NextSample(a, step)) {
        Advance(cursor, keys, shape, a, lifetime);
        table->changes.push_back(ValueAt(cursor, keys, shape, a, lifetime));
    }
    table->changes.push_back(last.value);
    table->lastframe = int(table->changes.size()) - 1;
    return table;
}

}  // namespace

float EvaluateGraph(const veAttributeList& keys, const GraphEval& shape, int age, float lifetime) {
    KeyCursor cursor;
    Advance(cursor, keys, shape, age, lifetime);
    return ValueAt(cursor, keys, shape, age, lifetime);
}

veEmitterArrayPtr SingleValueTable(float value) {
    auto table = std::make_shared<veEmitterArray>();
    table->Create(1);
    table->changes[0] = value;
    return table;
}

veEmitterArrayPtr CompileBaseGraph(const veAttributeList& keys, const GraphEval& shape, float step, float empty_value) {
    const veAttributeNode* last = LastKey(keys);
    if (!last) return SingleValueTable(empty_value);
    return SampleTable(keys, shape, last->frame, step, kMaxBaseTableTime, 0.0f, *last);
}

veEmitterArrayPtr CompileOverLifetimeGraph(const veAttributeList& keys, const GraphEval& shape, float longest_life) {
    const veAttributeNode* last = LastKey(keys);
    if (!last) return SingleValueTable(0.0f);
    const int life = std::clamp(SaturateToInt(longest_life), 0, kMaxOverLifetimeTableLife);
    const float lifetime = float(life);
    auto table =
        SampleTable(keys, shape, lifetime, OverLifetimeLookupStep(), kMaxOverLifetimeTableLife, lifetime, *last);
    table->life = life;
    return table;
}

namespace {
inline float ReadEntry(const veEmitterArray& table, int index) {
    const int last = std::min(table.lastframe, int(table.changes.size()) - 1);
    if (index > last) index = last;
    if (index < 0) index = 0;
    return table.changes[size_t(index)];
}
}  // namespace

float ReadBaseTable(const veEmitterArray* table, int index, float empty_value) {
    if (!table || table->changes.empty()) return empty_value;
    return ReadEntry(*table, index);
}

float ReadOverLifetimeTable(const veEmitterArray* table, float age, float lifetime, float empty_value) {
    if (!table || table->changes.empty()) return empty_value;
    int index = 0;
    if (lifetime > 0) index = SaturateToInt(age / lifetime * float(table->life) / OverLifetimeLookupStep());
    return ReadEntry(*table, index);
}

float CurveValueBetween(const veAttributeNode* previous, const veAttributeNode* current, float t, float ymin,
                        float ymax) {
    if (!previous || !current) return 0.0f;
    float y;
    if (current->isCurve && previous->isCurve) {
        y = Cubic(previous->value, previous->c1y, current->c0y, current->value, t);
    } else if (current->isCurve) {
        y = Quad(previous->value, current->c0y, current->value, t);
    } else if (previous->isCurve) {
        y = Quad(previous->value, previous->c1y, current->value, t);
    } else {
        return 0.0f;
    }
    if (y < ymin) y = ymin;
    if (y > ymax) y = ymax;
    return y;
}

namespace {
inline void ClampPoint(vePoint& p, float xfirst, float xlast, float ymin, float ymax, int clampY) {
    if (p.x < xfirst) p.x = xfirst;
    if (p.x > xlast) p.x = xlast;
    if (clampY) {
        if (p.y < ymin) p.y = ymin;
        if (p.y > ymax) p.y = ymax;
    }
}
}  // namespace

vePoint QuadraticBezierPoint(const vePoint& p0, const vePoint& p1, const vePoint& p2, float t, float ymin, float ymax,
                             int clampY) {
    vePoint p;
    p.x = Quad(p0.x, p1.x, p2.x, t);
    p.y = Quad(p0.y, p1.y, p2.y, t);
    ClampPoint(p, p0.x, p2.x, ymin, ymax, clampY);
    return p;
}

vePoint CubicBezierPoint(const vePoint& p0, const vePoint& p1, const vePoint& p2, const vePoint& p3, float t,
                         float ymin, float ymax, int clampY) {
    vePoint p;
    p.x = Cubic(p0.x, p1.x, p2.x, p3.x, t);
    p.y = Cubic(p0.y, p1.y, p2.y, p3.y, t);
    ClampPoint(p, p0.x, p3.x, ymin, ymax, clampY);
    return p;
}

void DrawQuadraticBezierCurve(const vePoint& p0, const vePoint& p1, const vePoint& p2, float ylimitA, float ylimitB) {
    Renderer2D& renderer = CurrentRenderer();
    PlotCurveSegment([&](float t) { return QuadraticBezierPoint(p0, p1, p2, t, 0, 0, 0); }, ylimitA, ylimitB,
                     [&](float x1, float y1, float x2, float y2) { renderer.DrawLine(x1, y1, x2, y2); });
}

void DrawCubicBezierCurve(const vePoint& p0, const vePoint& p1, const vePoint& p2, const vePoint& p3, float ylimitA,
                          float ylimitB) {
    Renderer2D& renderer = CurrentRenderer();
    PlotCurveSegment([&](float t) { return CubicBezierPoint(p0, p1, p2, p3, t, 0, 0, 0); }, ylimitA, ylimitB,
                     [&](float x1, float y1, float x2, float y2) { renderer.DrawLine(x1, y1, x2, y2); });
}

void SetLookupStep(float step) { Engine().LookupStep = step; }
void SetOverLifetimeLookupStep(float step) { Engine().OverLifetimeLookupStep = step; }

// The steps start at 30 and 1 in the engine state and nothing needs
// registering, so module start-up has nothing left to do.
void InitLookupStepModule() {}
void InitBezierModule() {}
