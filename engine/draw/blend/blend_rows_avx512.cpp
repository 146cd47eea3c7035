// The full-field mix and brightness for AVX-512 processors, 32 pixels per step: each field's
// value indexes its 64-entry tables with one permute per table (vpermi2w), so the float rule
// costs a few integer instructions. Opaque source pixels are written under a mask; the others
// are neither read nor written.
#include "draw/blend/blend_rows_avx512.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstddef>

namespace vuDraw {
namespace {

#define VU_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#define VU_INLINE __attribute__((always_inline)) inline

struct Tables {
  __m512i lo[3][2], hi[3][2];  // entries 0..31 and 32..63 of each field's two tables
  __m128i shift[3];
};

VU_AVX512 VU_INLINE Tables Load(const BlendParams& k) {
  Tables t;
  for (int f = 0; f < 3; ++f) {
    for (int w = 0; w < 2; ++w) {
      t.lo[f][w] = _mm512_loadu_si512(k.lookup->add[f][w]);
      t.hi[f][w] = _mm512_loadu_si512(k.lookup->add[f][w] + 32);
    }
    t.shift[f] = _mm_cvtsi32_si128(k.shift[f]);
  }
  return t;
}

// The permutes read the low bits of each index: five for a five-bit field's table of 32
// (one register), six for a six-bit field's 64 (two registers), so whatever lies above the
// field's value in the index is left out.
template <bool kWide>
VU_AVX512 VU_INLINE __m512i Look(const Tables& t, int f, int w, __m512i index) {
  return kWide ? _mm512_permutex2var_epi16(t.lo[f][w], index, t.hi[f][w])
               : _mm512_permutexvar_epi16(index, t.lo[f][w]);
}

// kGreenWide: green has six bits (5-6-5); red and blue have five in both formats.
template <bool kReadsBack, bool kGreenWide>
VU_AVX512 VU_INLINE __m512i Rule(const Tables& t, __m512i s, __m512i d) {
  __m512i out = _mm512_setzero_si512();
#pragma GCC unroll 3
  for (int f = 0; f < 3; ++f) {
    const __m512i is = _mm512_srl_epi16(s, t.shift[f]);
    __m512i v = f == 1 && kGreenWide ? Look<true>(t, f, 0, is) : Look<false>(t, f, 0, is);
    if (kReadsBack) {
      const __m512i id = _mm512_srl_epi16(d, t.shift[f]);
      v = _mm512_add_epi16(
          v, f == 1 && kGreenWide ? Look<true>(t, f, 1, id) : Look<false>(t, f, 1, id));
    }
    out = _mm512_or_si512(out, _mm512_sll_epi16(_mm512_srli_epi16(v, 10), t.shift[f]));
  }
  return out;
}

// One row: opaque source pixels get the rule's result under a mask; vectors without one are
// skipped, and the end of the row is read and written under a mask of the pixels left.
template <typename Rule>
VU_AVX512 VU_INLINE void WalkRow(const uint16_t* s, uint16_t* d, int width, bool readsBack,
                                 const Rule& rule) {
  int i = 0;
  for (; i + 32 <= width; i += 32) {
    const __m512i sv = _mm512_loadu_si512(s + i);
    const __mmask32 opaque = _mm512_test_epi16_mask(sv, sv);
    if (opaque == 0) continue;
    const __m512i dv = readsBack ? _mm512_loadu_si512(d + i) : sv;
    _mm512_mask_storeu_epi16(d + i, opaque, rule(sv, dv));
  }
  const __mmask32 tail = static_cast<__mmask32>((uint64_t{1} << (width - i)) - 1);
  if (tail == 0) return;
  const __m512i sv = _mm512_maskz_loadu_epi16(tail, s + i);
  const __mmask32 opaque = _mm512_test_epi16_mask(sv, sv);
  if (opaque == 0) return;
  const __m512i dv = readsBack ? _mm512_maskz_loadu_epi16(tail, d + i) : sv;
  _mm512_mask_storeu_epi16(d + i, opaque, rule(sv, dv));
}

template <typename Rule>
VU_AVX512 VU_INLINE void Walk(const BlendRect& r, bool readsBack, const Rule& rule) {
  for (int y = 0; y < r.height; ++y)
    WalkRow(r.src + static_cast<ptrdiff_t>(y) * r.srcPitch,
            r.dst + static_cast<ptrdiff_t>(y) * r.dstPitch, r.width, readsBack, rule);
}

// The rules as objects whose call is built for AVX-512 (a lambda would not be).
template <bool kReadsBack, bool kGreenWide>
struct LookupRule {
  Tables t;
  VU_AVX512 VU_INLINE __m512i operator()(__m512i s, __m512i d) const {
    return Rule<kReadsBack, kGreenWide>(t, s, d);
  }
};

template <bool kReadsBack>
VU_AVX512 void WalkLookup(const BlendRect& r, const BlendParams& k) {
  const Tables t = Load(k);
  if (k.max[1] == 63)
    Walk(r, kReadsBack, LookupRule<kReadsBack, true>{t});
  else
    Walk(r, kReadsBack, LookupRule<kReadsBack, false>{t});
}

// The grey of the five-bit fields: g = (r + g + b) / 3, the sum times 43 shifted right by 7
// for every sum up to 93, and g put into all three fields by one multiplication (the fields do
// not overlap). A pixel with a spare bit set reads as black.
struct GreyRule {
  __m512i five, spare, third, spread;
  __m128i shift[3];
  bool hasSpare;
  VU_AVX512 VU_INLINE __m512i operator()(__m512i s, __m512i) const {
    if (hasSpare) s = _mm512_maskz_mov_epi16(_mm512_testn_epi16_mask(s, spare), s);
    __m512i sum = _mm512_and_si512(_mm512_srl_epi16(s, shift[0]), five);
    sum = _mm512_add_epi16(sum, _mm512_and_si512(_mm512_srl_epi16(s, shift[1]), five));
    sum = _mm512_add_epi16(sum, _mm512_and_si512(_mm512_srl_epi16(s, shift[2]), five));
    const __m512i grey = _mm512_srli_epi16(_mm512_mullo_epi16(sum, third), 7);
    return _mm512_mullo_epi16(grey, spread);
  }
};

VU_AVX512 void WalkGrey(const BlendRect& r, const BlendParams& k) {
  GreyRule rule;
  rule.five = _mm512_set1_epi16(31);
  rule.spare = _mm512_set1_epi16(static_cast<short>(k.spare));
  rule.third = _mm512_set1_epi16(43);
  rule.spread = _mm512_set1_epi16(
      static_cast<short>((1 << k.shift5[0]) | (1 << k.shift5[1]) | (1 << k.shift5[2])));
  for (int f = 0; f < 3; ++f) rule.shift[f] = _mm_cvtsi32_si128(k.shift5[f]);
  rule.hasSpare = k.spare != 0;
  Walk(r, false, rule);
}

}  // namespace

bool HasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl");
}

void MixLookupAvx512(const BlendRect& rect, const BlendParams& params) {
  WalkLookup<true>(rect, params);
}

void BrightnessLookupAvx512(const BlendRect& rect, const BlendParams& params) {
  WalkLookup<false>(rect, params);
}

void GreyAvx512(const BlendRect& rect, const BlendParams& params) { WalkGrey(rect, params); }

}  // namespace vuDraw

#endif
