#pragma once
// SSE2 where the processor has it; else (other processors, or a build with
// VE_PORTABLE_SIMD, which runs the other form on any machine) the same steps
// one value at a time. Both forms give the same bits: the same operations in
// the same order, and min, max and truncation as SSE gives them.
//
// Box4: four floats worked on at once, the sides of a box (xmin, ymin, xmax,
// ymax) as the entity bounds grow them.
#include <cstring>

#if defined(__SSE2__) && !defined(VE_PORTABLE_SIMD)
#define VE_SSE2 1
#include <emmintrin.h>
#else
#define VE_SSE2 0
#endif

#if VE_SSE2

using Box4 = __m128;

inline Box4 Box4Of(float a, float b, float c, float d) { return _mm_setr_ps(a, b, c, d); }
// Four floats read one by one: a wide load would wait for the stores that
// just wrote them one by one.
inline Box4 GatherBox4(const float& a, const float& b, const float& c, const float& d) {
    return _mm_movelh_ps(_mm_unpacklo_ps(_mm_load_ss(&a), _mm_load_ss(&b)),
                         _mm_unpacklo_ps(_mm_load_ss(&c), _mm_load_ss(&d)));
}
inline Box4 LoadBox4(const float* p) { return _mm_loadu_ps(p); }
inline void StoreBox4(float* p, Box4 b) { _mm_storeu_ps(p, b); }
// The same on 16-byte aligned floats.
inline Box4 LoadAlignedBox4(const float* p) { return _mm_load_ps(p); }
inline void StoreAlignedBox4(float* p, Box4 b) { _mm_store_ps(p, b); }
inline bool SameBits(Box4 a, Box4 b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))) == 0xFFFF;
}

#else

struct Box4 {
    float v[4];
};

inline Box4 Box4Of(float a, float b, float c, float d) { return {{a, b, c, d}}; }
inline Box4 GatherBox4(const float& a, const float& b, const float& c, const float& d) { return {{a, b, c, d}}; }
inline Box4 LoadBox4(const float* p) {
    Box4 b;
    std::memcpy(b.v, p, sizeof b.v);
    return b;
}
inline void StoreBox4(float* p, Box4 b) { std::memcpy(p, b.v, sizeof b.v); }
inline Box4 LoadAlignedBox4(const float* p) { return LoadBox4(p); }
inline void StoreAlignedBox4(float* p, Box4 b) { StoreBox4(p, b); }
inline bool SameBits(Box4 a, Box4 b) { return std::memcmp(a.v, b.v, sizeof a.v) == 0; }

#endif

// SSE's min and max, one float at a time: `b` when either is NaN or both are zero.
inline float SseMin(float a, float b) { return a < b ? a : b; }
inline float SseMax(float a, float b) { return a > b ? a : b; }
