// Row kernels. The keyed copy, the fill and the tint work on whole vectors of pixels (the
// compiler's vector types, or intrinsics for the keyed copy on x86-64), so they vectorise
// whatever the optimisation level. On x86-64 each comes twice: 16-byte vectors for the
// baseline processor and 32-byte vectors built for AVX2; the keyed copy picks its version once
// at start-up, the others through the loader (function multiversioning).
#include "draw/blit_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vuDraw {
namespace {

typedef uint16_t Pixels8 __attribute__((vector_size(16)));
typedef uint16_t Pixels16 __attribute__((vector_size(32)));

#define VU_INLINE __attribute__((always_inline)) inline

// Each block helper handles whole vectors and returns how many pixels it did; the caller
// finishes the row one pixel at a time.
// The portable keyed copy (processors other than x86-64): every block takes the select,
// without a branch on its contents.
template <typename V>
VU_INLINE int KeyedBlocks(uint16_t* __restrict dst, const uint16_t* __restrict src, int count,
                          uint16_t key) {
  constexpr int lanes = sizeof(V) / sizeof(uint16_t);
  const V keys = V{} + key;
  int i = 0;
  for (; i + lanes <= count; i += lanes) {
    V s, d;
    std::memcpy(&s, src + i, sizeof s);
    std::memcpy(&d, dst + i, sizeof d);
    const V transparent = reinterpret_cast<V>(s == keys);  // all ones where s is the key
    d = (s & ~transparent) | (d & transparent);
    std::memcpy(dst + i, &d, sizeof d);
  }
  return i;
}

template <typename V>
VU_INLINE int FillBlocks(uint16_t* dst, int count, uint16_t value) {
  constexpr int lanes = sizeof(V) / sizeof(uint16_t);
  const V v = V{} + value;
  int i = 0;
  for (; i + lanes <= count; i += lanes) std::memcpy(dst + i, &v, sizeof v);
  return i;
}

template <typename V>
VU_INLINE int TintBlocks(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  constexpr int lanes = sizeof(V) / sizeof(uint16_t);
  const V mask = V{} + halfMask;
  const V plus = V{} + add;
  int i = 0;
  for (; i + lanes <= count; i += lanes) {
    V p;
    std::memcpy(&p, row + i, sizeof p);
    p = ((p >> 1) & mask) + plus;
    std::memcpy(row + i, &p, sizeof p);
  }
  return i;
}

#if defined(__x86_64__)
#define VU_WIDE __attribute__((target("avx2")))

// The keyed copy spelled in intrinsics. Stretches of 64 pixels that are wholly opaque are
// stored without reading the destination and wholly transparent ones are skipped; any other
// stretch blends every block with the destination, without a branch per block. Deciding per
// block would mispredict at every edge of a run, which costs more than the extra reads; per
// stretch, a picture made of large opaque or empty areas still takes the quick paths.
VU_WIDE VU_INLINE void BlendAvx2(uint16_t* dst, __m256i s, __m256i transparent) {
  __m256i* to = reinterpret_cast<__m256i*>(dst);
  _mm256_storeu_si256(to, _mm256_blendv_epi8(s, _mm256_loadu_si256(to), transparent));
}
VU_WIDE VU_INLINE __m256i LoadAvx2(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VU_WIDE VU_INLINE int KeyedAvx2(uint16_t* dst, const uint16_t* src, int count, __m256i keys) {
  int i = 0;
  for (; i + 64 <= count; i += 64) {
    const __m256i s0 = LoadAvx2(src + i), s1 = LoadAvx2(src + i + 16);
    const __m256i s2 = LoadAvx2(src + i + 32), s3 = LoadAvx2(src + i + 48);
    const __m256i t0 = _mm256_cmpeq_epi16(s0, keys), t1 = _mm256_cmpeq_epi16(s1, keys);
    const __m256i t2 = _mm256_cmpeq_epi16(s2, keys), t3 = _mm256_cmpeq_epi16(s3, keys);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t0, t1), _mm256_or_si256(t2, t3));
    const __m256i all = _mm256_and_si256(_mm256_and_si256(t0, t1), _mm256_and_si256(t2, t3));
    uint16_t* d = dst + i;
    if (_mm256_testz_si256(any, any)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s0);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 16), s1);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32), s2);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 48), s3);
    } else if (!_mm256_testc_si256(all, _mm256_set1_epi8(-1))) {
      BlendAvx2(d, s0, t0), BlendAvx2(d + 16, s1, t1);
      BlendAvx2(d + 32, s2, t2), BlendAvx2(d + 48, s3, t3);
    }
  }
  for (; i + 16 <= count; i += 16) {
    const __m256i s = LoadAvx2(src + i);
    BlendAvx2(dst + i, s, _mm256_cmpeq_epi16(s, keys));
  }
  return i;
}
VU_INLINE void BlendSse2(uint16_t* dst, __m128i s, __m128i transparent) {
  __m128i* to = reinterpret_cast<__m128i*>(dst);
  const __m128i d = _mm_loadu_si128(to);
  _mm_storeu_si128(to,
                   _mm_or_si128(_mm_andnot_si128(transparent, s), _mm_and_si128(transparent, d)));
}
VU_INLINE __m128i LoadSse2(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
VU_INLINE int KeyedSse2(uint16_t* dst, const uint16_t* src, int count, __m128i keys) {
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m128i s0 = LoadSse2(src + i), s1 = LoadSse2(src + i + 8);
    const __m128i s2 = LoadSse2(src + i + 16), s3 = LoadSse2(src + i + 24);
    const __m128i t0 = _mm_cmpeq_epi16(s0, keys), t1 = _mm_cmpeq_epi16(s1, keys);
    const __m128i t2 = _mm_cmpeq_epi16(s2, keys), t3 = _mm_cmpeq_epi16(s3, keys);
    const int any = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(t0, t1), _mm_or_si128(t2, t3)));
    const int all = _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(t0, t1), _mm_and_si128(t2, t3)));
    uint16_t* d = dst + i;
    if (any == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), s1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), s2);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 24), s3);
    } else if (all != 0xFFFF) {
      BlendSse2(d, s0, t0), BlendSse2(d + 8, s1, t1);
      BlendSse2(d + 16, s2, t2), BlendSse2(d + 24, s3, t3);
    }
  }
  for (; i + 8 <= count; i += 8) {
    const __m128i s = LoadSse2(src + i);
    BlendSse2(dst + i, s, _mm_cmpeq_epi16(s, keys));
  }
  return i;
}

// Whole rectangles per call, so the processor check is paid once per blit, not per row.
VU_WIDE void KeyedRectAvx2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w,
                           int h, uint16_t key) {
  const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch)
    for (int i = KeyedAvx2(dst, src, w, keys); i < w; ++i)
      if (src[i] != key) dst[i] = src[i];
}
void KeyedRectBaseline(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w, int h,
                       uint16_t key) {
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch)
    for (int i = KeyedSse2(dst, src, w, keys); i < w; ++i)
      if (src[i] != key) dst[i] = src[i];
}
VU_WIDE int FillVectorsAvx2(uint16_t* dst, int count, uint16_t value) {
  return FillBlocks<Pixels16>(dst, count, value);
}
int FillVectorsBase(uint16_t* dst, int count, uint16_t value) {
  return FillBlocks<Pixels8>(dst, count, value);
}
VU_WIDE int TintVectorsAvx2(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  return TintBlocks<Pixels16>(row, count, halfMask, add);
}
int TintVectorsBase(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  return TintBlocks<Pixels8>(row, count, halfMask, add);
}
// The wide or the baseline version, chosen at the first call. Through a pointer rather than
// the loader's function versions: those are chosen while the program is being loaded, before
// a sanitizer's run-time has started, and it cannot follow them.
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
int FillVectors(uint16_t* dst, int count, uint16_t value) {
  static const auto chosen = HasAvx2() ? FillVectorsAvx2 : FillVectorsBase;
  return chosen(dst, count, value);
}
int TintVectors(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  static const auto chosen = HasAvx2() ? TintVectorsAvx2 : TintVectorsBase;
  return chosen(row, count, halfMask, add);
}
KeyedRectKernel PickKeyedRect() { return HasAvx2() ? KeyedRectAvx2 : KeyedRectBaseline; }
#else
void KeyedRectBaseline(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w, int h,
                       uint16_t key) {
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch)
    for (int i = KeyedBlocks<Pixels8>(dst, src, w, key); i < w; ++i)
      if (src[i] != key) dst[i] = src[i];
}
int FillVectors(uint16_t* dst, int count, uint16_t value) {
  return FillBlocks<Pixels8>(dst, count, value);
}
int TintVectors(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  return TintBlocks<Pixels8>(row, count, halfMask, add);
}
KeyedRectKernel PickKeyedRect() { return KeyedRectBaseline; }
#endif

// Chosen on first use, so no other start-up code can run before the choice.
KeyedRectKernel ChosenKeyedRect() {
  static const KeyedRectKernel chosen = PickKeyedRect();
  return chosen;
}

}  // namespace

KeyedRectKernel KeyedRectVariant(int index) {
  if (index == 0) return KeyedRectBaseline;
#if defined(__x86_64__)
  if (index == 1 && PickKeyedRect() == KeyedRectAvx2) return KeyedRectAvx2;
#endif
  return nullptr;
}

void CopyRowKeyed(uint16_t* dst, const uint16_t* src, int count, uint16_t key) {
  ChosenKeyedRect()(dst, 0, src, 0, count, 1, key);
}

void CopyRectKeyed(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int width,
                   int height, uint16_t key) {
  ChosenKeyedRect()(dst, dstPitch, src, srcPitch, width, height, key);
}

void CopyRowOpaque(uint16_t* dst, const uint16_t* src, int count) {
  std::memmove(dst, src, static_cast<size_t>(count) * sizeof(uint16_t));
}

void FillRow(uint16_t* dst, int count, uint16_t value) {
  for (int i = FillVectors(dst, count, value); i < count; ++i) dst[i] = value;
}

void TintRow(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  for (int i = TintVectors(row, count, halfMask, add); i < count; ++i)
    row[i] = static_cast<uint16_t>(((row[i] >> 1) & halfMask) + add);
}

void GatherRow(uint16_t* dst, const uint16_t* src, const int* columns, int count, bool keyed,
               uint16_t key) {
  if (!keyed) {
    for (int i = 0; i < count; ++i) dst[i] = src[columns[i]];
    return;
  }
  for (int i = 0; i < count; ++i) {
    const uint16_t s = src[columns[i]];
    if (s != key) dst[i] = s;
  }
}

}  // namespace vuDraw
