#include "engine/attribute_graph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#include <sys/mman.h>
#endif

#include "engine/engine_state.h"
#include "engine/graph_rule.h"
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

void RefreshKeys(veAttributeList& target, const veAttributeList& source) {
    const bool paired = target.size() == source.size() &&
                        std::all_of(target.begin(), target.end(), [](const auto& key) { return key != nullptr; }) &&
                        std::all_of(source.begin(), source.end(), [](const auto& key) { return key != nullptr; });
    if (!paired) {
        target = DuplicateKeys(source);
        return;
    }
    for (size_t i = 0; i < source.size(); ++i) *target[i] = *source[i];
}

void SortKeys(veAttributeList& keys) {
    // Empty slots go last so that compare always sees two nodes.
    std::stable_sort(keys.begin(), keys.end(), [](const veAttributeNodePtr& a, const veAttributeNodePtr& b) {
        if (!a || !b) return a && !b;
        return a->compare(b.get()) < 0;
    });
}

using namespace graph_rule;

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
}

void* AllocateTableStorage(std::size_t bytes) {
    if (bytes < kLargePage) return ::operator new(bytes);
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* p = ::operator new(rounded, std::align_val_t(kLargePage));
#ifdef MADV_HUGEPAGE
    // Only advice: without large pages the table works the same.
    madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeTableStorage(void* p, std::size_t bytes) noexcept {
    if (bytes < kLargePage) ::operator delete(p);
    else ::operator delete(p, std::align_val_t(kLargePage));
}

std::uint64_t veEmitterArray::NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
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

// Where the walk of the keys stopped for an age: the last key passed and the
// index of the first key still ahead. For rising ages the walk only ever
// moves forward, so compiling keeps one cursor instead of walking from the
// start at every sample.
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


// One segment of the rule: the ages from a key (or from 0) up to the next key.
struct Segment {
    float previous_value = 0, previous_time = 0, span = 1, key_value = 0;
    SegmentCurve curve;

    template <class Key>
    Segment(const Key* previous, const Key& key, const GraphEval& shape, float lifetime)
        : curve(previous, &key, shape.ymin, shape.ymax) {
        if (previous) {
            previous_value = previous->value;
            // The segment starts one millisecond before the key it leaves.
            previous_time = KeyTime(*previous, shape, lifetime) - 1.0f;
        }
        span = KeyTime(key, shape, lifetime) - previous_time;
        key_value = key.value;
        if (shape.linear_only) curve.kind = SegmentCurve::None;
    }
    float Linear(float p) const { return previous_value - p * (previous_value - key_value); }
    float At(int age) const {
        const float p = (float(age) - previous_time) / span;
        const float c = curve.At(p);
        return c == 0.0f ? Linear(p) : c;
    }
    // Ages first, first + 1, ... into out[0 .. count): one loop per kind of
    // segment, each simple enough for the compiler to vectorise (both values
    // are worked out and one is chosen, so that the loops have no branches).
    void Sweep(int first, int count, float* out) const {
        // Locals, so that the stores through out cannot be taken to change them.
        const float pt = previous_time, d = span, pv = previous_value, kv = key_value;
        const float c0 = curve.p0, c1 = curve.p1, c2 = curve.p2, c3 = curve.p3, lo = curve.ymin, hi = curve.ymax;
        auto linear = [pv, kv](float p) { return pv - p * (pv - kv); };
        auto clamped = [lo, hi](float y) {
            y = y < lo ? lo : y;
            return y > hi ? hi : y;
        };
        switch (curve.kind) {
        case SegmentCurve::None:
            for (int i = 0; i < count; ++i) out[i] = linear((float(first + i) - pt) / d);
            break;
        case SegmentCurve::Quadratic:
            for (int i = 0; i < count; ++i) {
                const float p = (float(first + i) - pt) / d;
                const float y = clamped(Quad(c0, c1, c2, p)), l = linear(p);
                out[i] = y == 0.0f ? l : y;
            }
            break;
        case SegmentCurve::Cubic:
            for (int i = 0; i < count; ++i) {
                const float p = (float(first + i) - pt) / d;
                const float y = clamped(::Cubic(c0, c1, c2, c3, p)), l = linear(p);
                out[i] = y == 0.0f ? l : y;
            }
            break;
        }
    }
};

inline float ValueAt(const KeyCursor& cursor, const veAttributeList& keys, const GraphEval& shape, int age,
                     float lifetime) {
    if (cursor.next >= keys.size()) return cursor.previous ? cursor.previous->value : 0.0f;
    return Segment(cursor.previous, *keys[cursor.next], shape, lifetime).At(age);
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

// The values at ages first, first + 1, ..., first + count - 1, segment by
// segment: each segment's constants are worked out once and its ages swept.
void SweepEveryMillisecond(const veAttributeList& keys, const GraphEval& shape, float lifetime, int first, int count,
                           float* out) {
    KeyCursor cursor;
    int a = first;
    const int end = first + count;
    while (a < end) {
        Advance(cursor, keys, shape, a, lifetime);
        if (cursor.next >= keys.size()) {
            // Past the last key: its value holds.
            std::fill(out + (a - first), out + (end - first), cursor.previous ? cursor.previous->value : 0.0f);
            return;
        }
        const veAttributeNode& key = *keys[cursor.next];
        const Segment segment(cursor.previous, key, shape, lifetime);
        // The segment runs while the age is below the key's time (a NaN time
        // is never reached).
        const double t = double(KeyTime(key, shape, lifetime));
        const double stop = t == t ? std::ceil(t) : double(end);
        const int n = int(std::min(double(end), std::max(stop, double(a + 1))) - double(a));
        segment.Sweep(a, n, out + (a - first));
        a += n;
    }
}

// Tables this long are filled by several threads, each sweeping its own run
// of ages from a cursor of its own.
constexpr int kParallelSamples = 1 << 18;
constexpr int kMaxSweepThreads = 8;

// The processors this process may run on: threads beyond them only take
// turns on the same core.
int UsableProcessors() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void SweepInParallel(const veAttributeList& keys, const GraphEval& shape, float lifetime, int count, float* out) {
    static const int processors = UsableProcessors();
    const int threads = Engine().CompileThreads > 0 ? Engine().CompileThreads : processors;
    const int parts = std::clamp(count / kParallelSamples, 1, std::min(threads, kMaxSweepThreads));
    if (parts == 1) {
        SweepEveryMillisecond(keys, shape, lifetime, 0, count, out);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(parts - 1));
    const int per = count / parts;
    for (int i = 1; i < parts; ++i) {
        const int first = i * per, n = i == parts - 1 ? count - first : per;
        helpers.emplace_back([&, first, n] { SweepEveryMillisecond(keys, shape, lifetime, first, n, out + first); });
    }
    SweepEveryMillisecond(keys, shape, lifetime, 0, per, out);
    for (std::thread& t : helpers) t.join();
}

// A table to fill: the replaced one when nothing else holds it (it was made
// here, not const, so it may be refilled), else a new one.
std::shared_ptr<veEmitterArray> TableToFill(veEmitterArrayPtr recycle) {
    if (recycle && recycle.use_count() == 1) {
        auto table = std::const_pointer_cast<veEmitterArray>(std::move(recycle));
        table->changes.clear();
        table->lastframe = 0;
        table->life = 0;
        table->serial = veEmitterArray::NextSerial();
        return table;
    }
    return std::make_shared<veEmitterArray>();
}

// Fills a table with the value at every sample time, then the last key's
// value as the final entry.
std::shared_ptr<veEmitterArray> SampleTable(const veAttributeList& keys, const GraphEval& shape, float limit,
                                            float step, int cap, float lifetime, const veAttributeNode& last,
                                            veEmitterArrayPtr recycle = nullptr) {
    auto table = TableToFill(std::move(recycle));
    if (step == 1.0f) {
        // Every millisecond: the ages are the indices 0 .. n - 1 with n the
        // first whole millisecond not below the limit (none for NaN).
        const int n = limit > 0 ? int(std::min(double(cap), std::ceil(double(limit)))) : 0;
        table->changes.resize(size_t(n) + 1);
        SweepInParallel(keys, shape, lifetime, n, table->changes.data());
    } else {
        // Room for every sample; a NaN limit takes none.
        const double span = limit > 0 ? std::min(double(limit), double(cap)) : 0.0;
        const double per_sample = step >= 1.0f ? double(step) : 1.0;
        table->changes.reserve(size_t(span / per_sample) + 2);
        KeyCursor cursor;
        for (int a = 0; float(a) < limit && a < cap; a = NextSample(a, step)) {
            Advance(cursor, keys, shape, a, lifetime);
            table->changes.push_back(ValueAt(cursor, keys, shape, a, lifetime));
        }
        table->changes.push_back(0.0f);
    }
    table->changes.back() = last.value;
    table->lastframe = int(table->changes.size()) - 1;
    return table;
}

}  // namespace


float EvaluateGraph(const veAttributeList& keys, const GraphEval& shape, int age, float lifetime) {
    return EvaluateRule<true>(keys.size(), [&keys](size_t i) { return keys[i].get(); }, shape, age, lifetime);
}

FlatKey FlatKey::Of(const veAttributeNode& node) {
    return {node.frame, node.value, node.isCurve, node.c0y, node.c1y};
}

float EvaluateFlatKeys(const FlatKey* keys, size_t count, const GraphEval& shape, int age, float lifetime) {
    return EvaluateRule<false>(count, [keys](size_t i) { return keys + i; }, shape, age, lifetime);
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

veEmitterArrayPtr CompileOverLifetimeGraph(const veAttributeList& keys, const GraphEval& shape, float longest_life,
                                           veEmitterArrayPtr recycle) {
    const veAttributeNode* last = LastKey(keys);
    if (!last) return SingleValueTable(0.0f);
    const int life = std::clamp(SaturateToInt(longest_life), 0, kMaxOverLifetimeTableLife);
    const float lifetime = float(life);
    auto table = SampleTable(keys, shape, lifetime, OverLifetimeLookupStep(), kMaxOverLifetimeTableLife, lifetime,
                             *last, std::move(recycle));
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
    return SegmentCurve(previous, current, ymin, ymax).At(t);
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
