#pragma once
// Attribute graphs: keys, the one evaluation rule every graph follows, the
// compiled lookup tables read in the compiled update mode, and the Bezier
// point functions shared with the graph editor.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/vemath.h"  // SaturateToInt

// One key of a graph. Frames are milliseconds (base graphs) or fractions of
// the particle's life (over-lifetime graphs).
class veAttributeNode {
public:
    float frame = 0;
    float value = 0;
    int isCurve = 0;
    float c0x = 0, c0y = 0;  // left control point: shapes the segment ending here
    float c1x = 0, c1y = 0;  // right control point: shapes the segment starting here

    // Sign of (frame - other.frame); -1 when there is no other node.
    int compare(const veAttributeNode* other) const;
    void SetCurvePoints(float c0x, float c0y, float c1x, float c1y);
    void ToggleCurve();
};

// Keys keep their identity across sorts and edits: the graph editor holds on
// to the key each of its nodes edits.
using veAttributeNodePtr = std::shared_ptr<veAttributeNode>;
using veAttributeList = std::vector<veAttributeNodePtr>;

// Appends a new key (no sorting) and returns it.
veAttributeNodePtr AppendKey(veAttributeList& keys, float frame, float value);
// New nodes with every field of the given ones, in list order; empty slots are skipped.
veAttributeList DuplicateKeys(const veAttributeList& keys);
// The target's keys take the values of the source's: in place when both hold
// the same number of keys (so a running copy keeps its key objects), else
// the target gets duplicates.
void RefreshKeys(veAttributeList& target, const veAttributeList& source);
// Sorts ascending by frame with compare; keys of equal frame keep their order.
void SortKeys(veAttributeList& keys);

// Storage for the entries of compiled tables. Growing leaves new entries
// unset (the compiler writes every one), and a long table asks the system for
// large pages: a table at the longest life is 16 MB, and setting up its
// memory page by page costs more than filling it.
void* AllocateTableStorage(std::size_t bytes);
void FreeTableStorage(void* p, std::size_t bytes) noexcept;

template <class T>
struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocateTableStorage(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeTableStorage(p, n * sizeof(T)); }
    // Default construction leaves the value unset; any other constructs as usual.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const TableAllocator&, const TableAllocator&) { return true; }
};
using veTableEntries = std::vector<float, TableAllocator<float>>;

// The compiled lookup table of one graph. Never changed once built and shared
// by every copy: compiling builds a new table and replaces the reference (or
// refills a table nobody else holds).
class veEmitterArray {
public:
    veTableEntries changes;
    int lastframe = 0;
    int life = 0;  // over-lifetime tables: the lifetime (ms) they were sampled over
    // Tells this filling of the table from every other, also from a table
    // refilled in place or made where a freed one was: copies made from the
    // tables compare it.
    std::uint64_t serial = NextSerial();

    static std::uint64_t NextSerial();
    veEmitterArray& Create(int length);  // zero-filled, lastframe = length - 1
    int GetLastFrame() const { return lastframe; }
};
using veEmitterArrayPtr = std::shared_ptr<const veEmitterArray>;

// A 2-D point with two linked control points; the graph editor's point
// derives from it.
class vePoint {
public:
    virtual ~vePoint() = default;

    float x = 0, y = 0;
    std::shared_ptr<vePoint> q0, q1;
    int selected = 0;
    int side = 0;

    static std::shared_ptr<vePoint> Create(float x, float y);
};

// The editor's reach: base-graph keys live on a 100000 ms axis, and the
// longest particle life it can produce is 4,000,000 ms. Values read from
// files may lie far beyond; tables are sampled no further than this and later
// ages read the last entry.
inline constexpr int kMaxBaseTableTime = 100000;
inline constexpr int kMaxOverLifetimeTableLife = 4000000;

// Evaluation of a graph at an age (whole ms). Over-lifetime graphs place their
// keys at frame * lifetime; base graphs at frame. The clamp applies to curve
// segments only; linear-only graphs never curve.
struct GraphEval {
    float ymin = 0, ymax = 0;
    bool over_lifetime = false;
    bool linear_only = false;
};
float EvaluateGraph(const veAttributeList& keys, const GraphEval& shape, int age, float lifetime = 0);

// A key's numbers without its node, side by side with the other keys of its
// graph: the live update mode reads each over-lifetime graph of an emitter
// once per particle, so it evaluates a flat copy made once per update.
struct FlatKey {
    float frame = 0, value = 0;
    int isCurve = 0;
    float c0y = 0, c1y = 0;
    static FlatKey Of(const veAttributeNode& node);
};
// EvaluateGraph over flat keys (in list order, the empty slots left out).
float EvaluateFlatKeys(const FlatKey* keys, size_t count, const GraphEval& shape, int age, float lifetime = 0);

// Table building (the compile_ methods). A base table samples every `step` ms
// up to the last key in list order; an over-lifetime table every
// OverLifetimeLookupStep ms across `longest_life`. An empty list gives a
// one-entry table holding `empty_value`.
veEmitterArrayPtr CompileBaseGraph(const veAttributeList& keys, const GraphEval& shape, float step, float empty_value);
// `recycle` is the table this one replaces: when nothing else holds it, its
// storage is refilled instead of new memory being set up.
veEmitterArrayPtr CompileOverLifetimeGraph(const veAttributeList& keys, const GraphEval& shape, float longest_life,
                                           veEmitterArrayPtr recycle = nullptr);
// A one-entry table: every read of it gives `value`.
veEmitterArrayPtr SingleValueTable(float value);

// Table reads (the get_ methods). A missing or empty table reads as `empty_value`;
// indices below 0 read the first entry, past the end the last.
float ReadBaseTable(const veEmitterArray* table, int index, float empty_value);
float ReadOverLifetimeTable(const veEmitterArray* table, float age, float lifetime, float empty_value);

// Curve segment between two keys at parameter t, y clamped to [ymin, ymax];
// 0 when neither key is a curve or there is no previous key.
float CurveValueBetween(const veAttributeNode* previous, const veAttributeNode* current, float t, float ymin,
                        float ymax);

vePoint QuadraticBezierPoint(const vePoint& p0, const vePoint& p1, const vePoint& p2, float t, float ymin, float ymax,
                             int clampY);
vePoint CubicBezierPoint(const vePoint& p0, const vePoint& p1, const vePoint& p2, const vePoint& p3, float t,
                         float ymin, float ymax, int clampY);

// Walks a curve segment as short straight lines: points at t = 0, 0.01, ...
// while t <= 1 (t summed in single precision, so 101 points, the last just
// below 1) and a closing point at t = 1. Every point after the first has its y
// lowered to ylimitA when above it and raised to ylimitB when below it;
// line(x1, y1, x2, y2) is called once per step. The engine's drawers and the
// graph editor's view draw the same polyline through it.
template <class PointAt, class Line>
void PlotCurveSegment(PointAt point_at, float ylimitA, float ylimitB, Line line) {
    bool first = true;
    float lastx = 0, lasty = 0;
    auto plot = [&](const vePoint& p) {
        float y = p.y;
        if (!first) {
            if (y > ylimitA) y = ylimitA;
            if (y < ylimitB) y = ylimitB;
            line(lastx, lasty, p.x, y);
        }
        first = false;
        lastx = p.x;
        lasty = y;
    };
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) plot(point_at(t));
    plot(point_at(1.0f));
}

// Draw a segment as short straight lines with the current 2-D renderer.
void DrawQuadraticBezierCurve(const vePoint& p0, const vePoint& p1, const vePoint& p2, float ylimitA, float ylimitB);
void DrawCubicBezierCurve(const vePoint& p0, const vePoint& p1, const vePoint& p2, const vePoint& p3, float ylimitA,
                          float ylimitB);

// The sampling steps live in the engine state (engine/engine_state.h).
void SetLookupStep(float step);
void SetOverLifetimeLookupStep(float step);
void InitLookupStepModule();
void InitBezierModule();
