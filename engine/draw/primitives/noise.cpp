// Added noise: each pixel's five-bit components brightened by the next noise table entry
// (shifted), saturating at 31. The table is read in runs up to its end, and each run is worked
// with the processor's saturating vector add: sixteen pixels at a time where it has AVX2, eight
// on the baseline.
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "draw/primitives/area.h"
#include "draw/primitives/pixel_effects.h"
#include "draw/draw.h"

namespace vuDraw {
namespace {

// The five-bit components of a pixel lie at the 5-bit shifts (the top five bits of each field);
// a pixel with bits outside the format's fields reads as black, as the component table has it.
struct NoiseShape {
  int shifts[3] = {state.red5Shift, state.green5Shift, state.blue5Shift};
  uint16_t outside = 0;
  bool apply[3] = {true, true, true};
  int shift = 0;
};

uint16_t NoisePixel(uint16_t v, int n, const NoiseShape& k) {
  if ((v & k.outside) != 0) v = 0;
  uint16_t out = 0;
  for (int f = 0; f < 3; ++f) {
    const int c = ((v >> k.shifts[f]) & 31) + (k.apply[f] ? n << k.shift : 0);
    out = static_cast<uint16_t>(out | std::min(c, 31) << k.shifts[f]);
  }
  return out;
}

#ifdef __SSE2__
// One component of eight pixels: moved to the top five bits of its lane, where the unsigned
// saturating add stops at 31, then put back in its place.
inline __m128i Component(__m128i p, __m128i noiseTop, int shift) {
  const __m128i top = _mm_slli_epi16(_mm_srli_epi16(p, shift), 11);
  return _mm_slli_epi16(_mm_srli_epi16(_mm_adds_epu16(top, noiseTop), 11), shift);
}
#endif

// Eight pixels at a time on the baseline processor.
void NoiseRunBase(uint16_t* p, const uint8_t* noise, int count, const NoiseShape& k) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), limit = _mm_set1_epi16(31);
  const __m128i keep[3] = {_mm_set1_epi16(k.apply[0] ? -1 : 0), _mm_set1_epi16(k.apply[1] ? -1 : 0),
                           _mm_set1_epi16(k.apply[2] ? -1 : 0)};
  const __m128i outside = _mm_set1_epi16(static_cast<int16_t>(k.outside));
  const __m128i shift = _mm_cvtsi32_si128(k.shift);
  for (; i + 8 <= count; i += 8) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(noise + i));
    // Noise above 31 saturates anyway, so it is capped before it moves to the top bits.
    __m128i n = _mm_min_epi16(_mm_sll_epi16(_mm_unpacklo_epi8(bytes, zero), shift), limit);
    n = _mm_slli_epi16(n, 11);
    px = _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(px, outside), zero), px);
    const __m128i out = _mm_or_si128(
        _mm_or_si128(Component(px, _mm_and_si128(n, keep[0]), k.shifts[0]),
                     Component(px, _mm_and_si128(n, keep[1]), k.shifts[1])),
        Component(px, _mm_and_si128(n, keep[2]), k.shifts[2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
  }
#endif
  for (; i < count; ++i) p[i] = NoisePixel(p[i], noise[i], k);
}

using NoiseRunKernel = void (*)(uint16_t*, const uint8_t*, int, const NoiseShape&);

#if defined(__x86_64__)
#define VU_WIDE __attribute__((target("avx2")))

VU_WIDE inline __m256i Component(__m256i p, __m256i noiseTop, __m128i shift) {
  const __m256i top = _mm256_slli_epi16(_mm256_srl_epi16(p, shift), 11);
  return _mm256_sll_epi16(_mm256_srli_epi16(_mm256_adds_epu16(top, noiseTop), 11), shift);
}

// Sixteen pixels at a time with AVX2, the same steps as the baseline's. Plain: a format without
// bits outside its fields and noise for all three, which leaves out the masks.
template <bool kPlain>
VU_WIDE inline void NoiseBlocksAvx2(uint16_t* p, const uint8_t* noise, int count,
                                    const NoiseShape& k) {
  const __m256i zero = _mm256_setzero_si256(), limit = _mm256_set1_epi16(31);
  const __m256i keep[3] = {_mm256_set1_epi16(k.apply[0] ? -1 : 0),
                           _mm256_set1_epi16(k.apply[1] ? -1 : 0),
                           _mm256_set1_epi16(k.apply[2] ? -1 : 0)};
  const __m256i outside = _mm256_set1_epi16(static_cast<int16_t>(k.outside));
  const __m128i shift = _mm_cvtsi32_si128(k.shift);
  const __m128i fields[3] = {_mm_cvtsi32_si128(k.shifts[0]), _mm_cvtsi32_si128(k.shifts[1]),
                             _mm_cvtsi32_si128(k.shifts[2])};
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(noise + i));
    __m256i n = _mm256_min_epi16(_mm256_sll_epi16(_mm256_cvtepu8_epi16(bytes), shift), limit);
    n = _mm256_slli_epi16(n, 11);
    __m256i out;
    if constexpr (kPlain) {
      out = _mm256_or_si256(
          _mm256_or_si256(Component(px, n, fields[0]), Component(px, n, fields[1])),
          Component(px, n, fields[2]));
    } else {
      px = _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_and_si256(px, outside), zero), px);
      out = _mm256_or_si256(
          _mm256_or_si256(Component(px, _mm256_and_si256(n, keep[0]), fields[0]),
                          Component(px, _mm256_and_si256(n, keep[1]), fields[1])),
          Component(px, _mm256_and_si256(n, keep[2]), fields[2]));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), out);
  }
  NoiseRunBase(p + i, noise + i, count - i, k);
}

VU_WIDE void NoiseRunAvx2(uint16_t* p, const uint8_t* noise, int count, const NoiseShape& k) {
  if (k.outside == 0 && k.apply[0] && k.apply[1] && k.apply[2])
    NoiseBlocksAvx2<true>(p, noise, count, k);
  else
    NoiseBlocksAvx2<false>(p, noise, count, k);
}

NoiseRunKernel PickNoiseRun() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? NoiseRunAvx2 : NoiseRunBase;
}
const NoiseRunKernel NoiseRun = PickNoiseRun();
#else
const NoiseRunKernel NoiseRun = NoiseRunBase;
#endif

int Noise(NoiseWalk* walk, const int flags[3], int shift, int x, int y, int w, int h) {
  LockedBack back;
  if (!back.ok()) return 0;
  Surface& s = back.surface();
  Area a;
  if (!CutArea(x, y, w, h, s.width, s.height, &a)) return 1;
  NoiseShape k;
  k.outside = static_cast<uint16_t>(~(s.format.redMask | s.format.greenMask | s.format.blueMask));
  for (int f = 0; f < 3; ++f) k.apply[f] = flags[f] != 0;
  // Noise of 1 or 2 shifted by 5 or more saturates every component, as any larger shift does; a
  // negative shift adds the noise unshifted.
  k.shift = std::clamp(shift, 0, 5);
  const uint8_t* noise = state.noiseTable.get();
  for (int j = 0; j < a.h; ++j) {
    uint16_t* row = s.Row(a.y + j) + a.x;
    for (int left = a.w; left > 0;) {
      const int run = std::min(left, kNoiseEntries - walk->position);
      NoiseRun(row, noise + walk->position, run, k);
      row += run;
      left -= run;
      walk->position += run - 1;
      AdvanceNoise(walk);
    }
  }
  return 1;
}

}  // namespace

int AddNoise(int shift, int x, int y, int w, int h) {
  const int all[3] = {1, 1, 1};
  return Noise(&state.noiseWalk, all, shift, x, y, w, h);
}

int AddNoiseRGB(int addR, int addG, int addB, int shift, int x, int y, int w, int h) {
  const int flags[3] = {addR, addG, addB};
  return Noise(&state.noiseRgbWalk, flags, shift, x, y, w, h);
}

}  // namespace vuDraw
