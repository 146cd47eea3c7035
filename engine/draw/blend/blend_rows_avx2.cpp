// The five-bit cross-fade, add, subtraction and grey, and the brightness of full fields, for
// AVX2 processors, 16 pixels per step. This file alone is built with AVX2 enabled, so it has
// the saturating and multiplying word instructions the generic vector code does not reach;
// nothing in it runs before the processor is checked, and it includes no header whose inline
// code the rest of the engine shares. In the pairwise forms red and blue go through byte lanes
// together and green alone through 16-bit lanes; each field stays where it lies in the pixel.
#include "draw/blend/blend_rows_avx2.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace vuDraw {
namespace {

#define VU_INLINE __attribute__((always_inline)) inline

VU_INLINE __m256i Load(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VU_INLINE void Store(uint16_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VU_INLINE __m256i Splat(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }

// A five-bit value of field f as it lies in the pixel.
VU_INLINE int InPlace(const BlendParams& k, int v, int f) { return v << k.shift5[f]; }

// A pixel as pixelToRgb5 reads it: black where a spare bit (outside the fields) is set.
struct AsIs {
  VU_INLINE __m256i operator()(__m256i p) const { return p; }
};
struct BlackIfSpare {
  __m256i spare;
  VU_INLINE __m256i operator()(__m256i p) const {
    const __m256i black = _mm256_cmpeq_epi16(_mm256_and_si256(p, spare), _mm256_setzero_si256());
    return _mm256_and_si256(p, black);
  }
};

// Walks the rectangle 16 pixels at a time. Blocks with no opaque source pixel are skipped;
// the others keep the destination under their transparent pixels, and a rule that ignores
// the destination (kReadsBack false) reads it only for them. The end of each row goes through
// one block padded with transparent pixels. The rule sees both pixels through `read`.
template <typename Rule, typename Read>
VU_INLINE void WalkAs(const BlendRect& r, const Rule& rule, const Read& read) {
  const __m256i zero = _mm256_setzero_si256();
  const int width = r.width, height = r.height;
  const uint16_t* s = r.src;
  uint16_t* d = r.dst;
  for (int y = 0; y < height; ++y, s += r.srcPitch, d += r.dstPitch) {
    int i = 0;
    for (; i + 16 <= width; i += 16) {
      const __m256i sv = Load(s + i);
      if (_mm256_testz_si256(sv, sv)) continue;
      const __m256i clear = _mm256_cmpeq_epi16(sv, zero);
      if (!Rule::kReadsBack) {
        const __m256i out = rule(read(sv), sv);
        Store(d + i,
              _mm256_testz_si256(clear, clear) ? out : _mm256_blendv_epi8(out, Load(d + i), clear));
        continue;
      }
      const __m256i dv = Load(d + i);
      Store(d + i, _mm256_blendv_epi8(rule(read(sv), read(dv)), dv, clear));
    }
    const int rest = width - i;
    if (rest == 0) continue;
    alignas(32) uint16_t sb[16] = {}, db[16] = {};
    __builtin_memcpy(sb, s + i, rest * sizeof(uint16_t));
    __builtin_memcpy(db, d + i, rest * sizeof(uint16_t));
    const __m256i sv = Load(sb), dv = Load(db);
    const __m256i clear = _mm256_cmpeq_epi16(sv, zero);
    Store(db, _mm256_blendv_epi8(rule(read(sv), read(dv)), dv, clear));
    __builtin_memcpy(d + i, db, rest * sizeof(uint16_t));
  }
}
template <typename Rule>
VU_INLINE void Walk(const BlendRect& r, const BlendParams& k, const Rule& rule) {
  if (k.spare != 0)
    WalkAs(r, rule, BlackIfSpare{Splat(k.spare)});
  else
    WalkAs(r, rule, AsIs());
}

// max(0, s - srcCut) + max(0, d - dstCut) in every field: the two parts add up to 31 at most,
// so the sums stay inside their fields.
struct CrossFade {
  static constexpr bool kReadsBack = true;
  __m256i rb, g, csRB, cdRB, csG, cdG;
  explicit CrossFade(const BlendParams& k)
      : rb(Splat(InPlace(k, 31, 0) | InPlace(k, 31, 2))),
        g(Splat(InPlace(k, 31, 1))),
        csRB(Splat(InPlace(k, k.srcCut[0], 0) | InPlace(k, k.srcCut[2], 2))),
        cdRB(Splat(InPlace(k, k.dstCut[0], 0) | InPlace(k, k.dstCut[2], 2))),
        csG(Splat(InPlace(k, k.srcCut[1], 1))),
        cdG(Splat(InPlace(k, k.dstCut[1], 1))) {}
  VU_INLINE __m256i operator()(__m256i s, __m256i d) const {
    const __m256i pair = _mm256_add_epi16(_mm256_subs_epu8(_mm256_and_si256(s, rb), csRB),
                                          _mm256_subs_epu8(_mm256_and_si256(d, rb), cdRB));
    const __m256i green = _mm256_add_epi16(_mm256_subs_epu16(_mm256_and_si256(s, g), csG),
                                           _mm256_subs_epu16(_mm256_and_si256(d, g), cdG));
    return _mm256_or_si256(pair, green);
  }
};

// min(31, max(0, s - cut) + d) as min(max(0, s - cut), 31 - d) + d, which never passes the
// field; without a cut the subtraction is left out.
template <bool kCut>
struct Add {
  static constexpr bool kReadsBack = true;
  __m256i rb, g, cutRB, cutG;
  explicit Add(const BlendParams& k)
      : rb(Splat(InPlace(k, 31, 0) | InPlace(k, 31, 2))),
        g(Splat(InPlace(k, 31, 1))),
        cutRB(Splat(InPlace(k, k.srcCut[0], 0) | InPlace(k, k.srcCut[0], 2))),
        cutG(Splat(InPlace(k, k.srcCut[0], 1))) {}
  VU_INLINE __m256i operator()(__m256i s, __m256i d) const {
    const __m256i dRB = _mm256_and_si256(d, rb), dG = _mm256_and_si256(d, g);
    __m256i sRB = _mm256_and_si256(s, rb), sG = _mm256_and_si256(s, g);
    if (kCut) sRB = _mm256_subs_epu8(sRB, cutRB), sG = _mm256_subs_epu16(sG, cutG);
    const __m256i pair = _mm256_add_epi16(_mm256_min_epu8(sRB, _mm256_sub_epi16(rb, dRB)), dRB);
    const __m256i green = _mm256_add_epi16(_mm256_min_epu16(sG, _mm256_sub_epi16(g, dG)), dG);
    return _mm256_or_si256(pair, green);
  }
};

// max(0, d - s.red) in every field: the source's red, moved to each field's place.
struct Subtract {
  static constexpr bool kReadsBack = true;
  __m128i redShift, blueShift, greenShift;
  __m256i rb, g;
  explicit Subtract(const BlendParams& k)
      : redShift(_mm_cvtsi32_si128(k.shift5[0])),
        blueShift(_mm_cvtsi32_si128(k.shift5[2])),
        greenShift(_mm_cvtsi32_si128(k.shift5[1])),
        rb(Splat(InPlace(k, 31, 0) | InPlace(k, 31, 2))),
        g(Splat(InPlace(k, 31, 1))) {}
  VU_INLINE __m256i operator()(__m256i s, __m256i d) const {
    const __m256i red = _mm256_and_si256(_mm256_srl_epi16(s, redShift), Splat(31));
    const __m256i cutRB =
        _mm256_or_si256(_mm256_sll_epi16(red, redShift), _mm256_sll_epi16(red, blueShift));
    const __m256i pair = _mm256_subs_epu8(_mm256_and_si256(d, rb), cutRB);
    const __m256i green =
        _mm256_subs_epu16(_mm256_and_si256(d, g), _mm256_sll_epi16(red, greenShift));
    return _mm256_or_si256(pair, green);
  }
};

// (int)(s * w) in each full field: the high half of (s & field) * scale keeps the product
// in the field's place, and the bits below the field are dropped (FindBrightnessScale).
struct BrightnessScale {
  static constexpr bool kReadsBack = false;
  __m256i m[3], scale[3];
  explicit BrightnessScale(const BlendParams& k) {
    for (int f = 0; f < 3; ++f) m[f] = Splat(k.max[f] << k.shift[f]), scale[f] = Splat(k.scale[f]);
  }
  VU_INLINE __m256i operator()(__m256i s, __m256i) const {
    __m256i out = _mm256_setzero_si256();
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f)
      out = _mm256_or_si256(
          out, _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(s, m[f]), scale[f]), m[f]));
    return out;
  }
};

// (r + g + b) / 3 of the five-bit fields as the sum times 43 shifted right by 7 (exact for
// every sum up to 93), put into all three fields by one multiplication: they do not overlap.
struct Grey {
  static constexpr bool kReadsBack = false;
  __m128i shift[3];
  __m256i five, spread;
  explicit Grey(const BlendParams& k)
      : five(Splat(31)), spread(Splat(1 << k.shift5[0] | 1 << k.shift5[1] | 1 << k.shift5[2])) {
    for (int f = 0; f < 3; ++f) shift[f] = _mm_cvtsi32_si128(k.shift5[f]);
  }
  VU_INLINE __m256i operator()(__m256i s, __m256i) const {
    __m256i sum = _mm256_and_si256(_mm256_srl_epi16(s, shift[0]), five);
    sum = _mm256_add_epi16(sum, _mm256_and_si256(_mm256_srl_epi16(s, shift[1]), five));
    sum = _mm256_add_epi16(sum, _mm256_and_si256(_mm256_srl_epi16(s, shift[2]), five));
    const __m256i grey = _mm256_srli_epi16(_mm256_mullo_epi16(sum, Splat(43)), 7);
    return _mm256_mullo_epi16(grey, spread);
  }
};

// (int)(ws * s + wd * d) in floats for each full field, lane by lane as the plain formula
// computes it: each product and the sum rounded to a float, then truncated. Eight lanes per
// float vector, so each field goes through two halves of the 16 pixels.
struct MixFloat {
  static constexpr bool kReadsBack = true;
  __m128i shift[3];
  __m256i max[3];
  __m256 ws[3], wd[3];
  explicit MixFloat(const BlendParams& k) {
    for (int f = 0; f < 3; ++f) {
      shift[f] = _mm_cvtsi32_si128(k.shift[f]);
      max[f] = Splat(k.max[f]);
      ws[f] = _mm256_set1_ps(k.srcWeight[f]);
      wd[f] = _mm256_set1_ps(k.dstWeight[f]);
    }
  }
  VU_INLINE __m256i Half(__m256i s, __m256i d, int f) const {
    const __m256 a = _mm256_mul_ps(_mm256_cvtepi32_ps(s), ws[f]);
    const __m256 b = _mm256_mul_ps(_mm256_cvtepi32_ps(d), wd[f]);
    return _mm256_cvttps_epi32(_mm256_add_ps(a, b));
  }
  VU_INLINE __m256i operator()(__m256i s, __m256i d) const {
    const __m256i zero = _mm256_setzero_si256();
    __m256i out = zero;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
      const __m256i sf = _mm256_and_si256(_mm256_srl_epi16(s, shift[f]), max[f]);
      const __m256i df = _mm256_and_si256(_mm256_srl_epi16(d, shift[f]), max[f]);
      // unpacking and packing within each 128-bit half keeps the pixels in order
      const __m256i lo = Half(_mm256_unpacklo_epi16(sf, zero), _mm256_unpacklo_epi16(df, zero), f);
      const __m256i hi = Half(_mm256_unpackhi_epi16(sf, zero), _mm256_unpackhi_epi16(df, zero), f);
      const __m256i v = _mm256_and_si256(_mm256_packus_epi32(lo, hi), max[f]);
      out = _mm256_or_si256(out, _mm256_sll_epi16(v, shift[f]));
    }
    return out;
  }
};

}  // namespace

void MixFloatAvx2(const BlendRect& rect, const BlendParams& params) {
  WalkAs(rect, MixFloat(params), AsIs());
}

void BrightnessScaleAvx2(const BlendRect& rect, const BlendParams& params) {
  WalkAs(rect, BrightnessScale(params), AsIs());
}

void GreyAvx2(const BlendRect& rect, const BlendParams& params) {
  Walk(rect, params, Grey(params));
}

void CrossFadePairsAvx2(const BlendRect& rect, const BlendParams& params) {
  Walk(rect, params, CrossFade(params));
}

void AddPairsAvx2(const BlendRect& rect, const BlendParams& params) {
  if (params.srcCut[0] == 0)
    Walk(rect, params, Add<false>(params));
  else
    Walk(rect, params, Add<true>(params));
}

void SubtractPairsAvx2(const BlendRect& rect, const BlendParams& params) {
  Walk(rect, params, Subtract(params));
}

}  // namespace vuDraw

#endif
