#pragma once
// The steps of an entity's update that every particle runs: inline, so that
// the walk over an emitter's particles runs them without calls and with what
// is alike for the walk kept in registers.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/entity.h"
#include "engine/shapes.h"

// Float tests read as bits: one integer test instead of a float compare and
// its unordered case. v != 0 (NaN is not 0, -0 is), and v != 1 (1 has one
// encoding).
inline bool NonZero(const float& v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return (b & 0x7fffffffu) != 0;
}
inline bool NotOne(const float& v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b != 0x3f800000u;
}

// The fields read or written four at a time lie side by side.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(veEntity, scaley) == offsetof(veEntity, scalex) + 4);
static_assert(offsetof(veEntity, AABB_MaxHeight) == offsetof(veEntity, AABB_MaxWidth) + 4 &&
              offsetof(veEntity, AABB_MinWidth) == offsetof(veEntity, AABB_MaxWidth) + 8 &&
              offsetof(veEntity, AABB_MinHeight) == offsetof(veEntity, AABB_MaxWidth) + 12);
static_assert(offsetof(veEntity, Collision_ymin) == offsetof(veEntity, Collision_xmin) + 4 &&
              offsetof(veEntity, Collision_xmax) == offsetof(veEntity, Collision_xmin) + 8 &&
              offsetof(veEntity, Collision_ymax) == offsetof(veEntity, Collision_xmin) + 12);
static_assert(offsetof(veEntity, AABB_ymin) == offsetof(veEntity, AABB_xmin) + 4 &&
              offsetof(veEntity, AABB_xmax) == offsetof(veEntity, AABB_xmin) + 8 &&
              offsetof(veEntity, AABB_ymax) == offsetof(veEntity, AABB_xmin) + 12);
#pragma GCC diagnostic pop

// One load for each run of fields: gathering the floats one by one, the
// compiler reads 16 bytes around each of them, across fields an update stored
// a moment before (the captured old values), and waits for those stores.
inline Box4 veEntity::SetOwnBox() {
#if VE_SSE2
    const __m128 sides = _mm_loadu_ps(&AABB_MaxWidth);  // max w, max h, min w, min h
    const __m128 scale = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&scalex));
    __m128 box = _mm_mul_ps(_mm_shuffle_ps(sides, sides, _MM_SHUFFLE(1, 0, 3, 2)), _mm_movelh_ps(scale, scale));
    if (NotOne(z)) box = _mm_mul_ps(box, _mm_set1_ps(z));
#else
    Box4 box = {{AABB_MinWidth * scalex, AABB_MinHeight * scaley, AABB_MaxWidth * scalex, AABB_MaxHeight * scaley}};
    if (NotOne(z))
        for (float& side : box.v) side *= z;
#endif
    StoreBox4(&Collision_xmin, box);
    StoreBox4(&AABB_xmin, box);
    return box;
}

// One step of a child's box growing its parent's (UpdateParentBoundingBox),
// on the four sides (xmin, ymin, xmax, ymax) at once: `box` is the child's,
// `d` is (dx, dy, dx, dy) from the parent to the child. Returns the parent's
// grown box, the box of the next step: parent + min(0, d + box - parent) for
// the minima and max(...) for the maxima, 0 for NaN as std::min and std::max
// give it.
inline Box4 GrowParentBox(Box4 box, Box4 d, Box4 parent) {
#if VE_SSE2
    const __m128 zero = _mm_setzero_ps();
    const __m128 t = _mm_sub_ps(_mm_add_ps(d, box), parent);
    return _mm_add_ps(parent, _mm_shuffle_ps(_mm_min_ps(t, zero), _mm_max_ps(t, zero), _MM_SHUFFLE(3, 2, 1, 0)));
#else
    Box4 grown;
    for (int i = 0; i < 4; ++i) {
        const float t = d.v[i] + box.v[i] - parent.v[i];
        grown.v[i] = parent.v[i] + (i < 2 ? SseMin(t, 0.0f) : SseMax(t, 0.0f));
    }
    return grown;
#endif
}

// World position through the parent: a relative entity takes the parent's zoom
// and turns with it; any other sits at its local position.
inline void veEntity::PlaceInParent() {
    if (parent && relative) {
        rotvec = FollowParent();
        relativeangle = parent->relativeangle + angle;
    } else {
        wx = x;
        wy = y;
    }
}

inline void veEntity::Advance(float freq) {
    // Asked where needed: most entities are relative and never compare z.
    const auto zoomed = [this] { return !relative && NotOne(z); };
    // The place moves in registers and is stored once: placing reads it back
    // at once, and a read of x and y together waits long on two separate
    // stores it cannot take its value from.
    float nx = x, ny = y;
    if (NonZero(UpdateSpeed) && NonZero(speed)) {
        pixelspersecond = speed / freq;
        std::uint32_t key;
        std::memcpy(&key, &direction, sizeof key);
        if (key != trigdirection_) {
            SinCosDeg(direction, trigsin_, trigcos_);
            trigdirection_ = key;
        }
        speedvec.x = float(trigsin_ * pixelspersecond);
        speedvec.y = float(trigcos_ * pixelspersecond);
        if (zoomed()) {
            nx += speedvec.x * z;
            ny -= speedvec.y * z;
        } else {
            nx += speedvec.x;
            ny -= speedvec.y;
        }
    }
    if (NonZero(weight)) {
        gravity += weight / freq;
        ny += zoomed() ? gravity / freq * z : gravity / freq;
    }
    x = nx;
    y = ny;
    if (relative) matrix = veMatrix2::Rotation(angle);
    PlaceInParent();
    if (!parent) relativeangle = angle;
    if (avatar && animating) {
        currentframe += framerate / freq;
        if (animateonce) {
            if (currentframe > float(avatar->frames - 1)) currentframe = float(avatar->frames - 1);
            else if (currentframe <= 0) currentframe = 0;
        }
    }
}

inline ShapeSides::ShapeSides(const TAnimImage& s)
    : w(float(s.width)),
      h(float(s.height)),
      halfw(float(s.width / 2)),
      halfh(float(s.height / 2)),
      mr(s.Max_Radius) {}

inline void veEntity::SetOwnRadius() {
    if (const TAnimImage* a = avatar.get()) {
        const ShapeSides s(*a);
        SetOwnRadius(&s);
    } else {
        SetOwnRadius(nullptr);
    }
}

inline void veEntity::SetOwnRadius(const ShapeSides* s) {
    const float sx = scalex * z, sy = scaley * z;
    float radius = 0;
    if (s) {
        const float w = s->w, h = s->h, mr = s->mr;
        if (autocenter) {
            if (!NonZero(mr))
                radius = GetDistance(s->halfw * sx, s->halfh * sy, w * sx, h * sy);
            else
                radius = std::max(mr * sx, mr * sy);
        } else {
            if (!NonZero(mr))
                radius = GetDistance(float(handlex) * sx, float(handley) * sy, w * sx, h * sy);
            else
                radius = GetDistance(float(handlex) * sx, float(handley) * sy, s->halfw * sx, s->halfh * sy) +
                         std::max(mr * sx, mr * sy);
        }
    }
    Image_Radius = radius;
    Entity_Radius = Image_Radius;
    Image_Diameter = Image_Radius * 2;
}
