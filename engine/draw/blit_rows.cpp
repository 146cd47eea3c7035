// Row kernels. The keyed copy, the fill and the tint work on whole vectors of pixels (the
// compiler's vector types, or intrinsics for the keyed copy on x86-64), so they vectorise
// whatever the optimisation level. On x86-64 each comes twice: 16-byte vectors for the
// baseline processor and 32-byte vectors built for AVX2, and the keyed copy a third time with
// AVX-512's masked stores; each picks its version at its first call.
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
#define VU_WIDE512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))

// The keyed copy spelled in intrinsics. The widest version stores each vector under a mask of
// its opaque pixels, so it never reads the destination and writes only where the source shows;
// it runs as fast as a plain loop of 64-byte stores. The AVX2 version decides per vector:
// wholly opaque ones are stored without reading the destination, wholly transparent ones
// skipped, and only the mixed ones blend with the destination. The baseline version blends
// every vector (below).
VU_WIDE512 void KeyedRectAvx512(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch,
                                int w, int h, uint16_t key) {
  const __m512i keys = _mm512_set1_epi16(static_cast<short>(key));
  const __mmask32 tail = static_cast<__mmask32>((uint64_t{1} << (w % 32)) - 1);
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    int i = 0;
    for (; i + 32 <= w; i += 32) {
      const __m512i s = _mm512_loadu_si512(src + i);
      _mm512_mask_storeu_epi16(dst + i, _mm512_cmpneq_epi16_mask(s, keys), s);
    }
    if (tail != 0) {  // the end of the row: lanes past it neither read nor written
      const __m512i s = _mm512_maskz_loadu_epi16(tail, src + i);
      _mm512_mask_storeu_epi16(dst + i, _mm512_mask_cmpneq_epi16_mask(tail, s, keys), s);
    }
  }
}
VU_WIDE VU_INLINE __m256i LoadAvx2(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VU_WIDE VU_INLINE void StoreAvx2(uint16_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
VU_WIDE void KeyedRectAvx2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w,
                           int h, uint16_t key) {
  const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    int i = 0;
    for (; i + 16 <= w; i += 16) {
      const __m256i s = LoadAvx2(src + i);
      const __m256i clear = _mm256_cmpeq_epi16(s, keys);
      const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(clear));
      if (mask == 0)
        StoreAvx2(dst + i, s);
      else if (mask != 0xFFFFFFFFu)
        StoreAvx2(dst + i, _mm256_blendv_epi8(s, LoadAvx2(dst + i), clear));
    }
    for (; i < w; ++i)
      if (src[i] != key) dst[i] = src[i];
  }
}
VU_INLINE __m128i LoadSse2(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// A source vector held in its register: left alone, the compiler reads it from memory a second
// time for the compare, and two vector reads a cycle are what bounds this loop.
VU_INLINE __m128i LoadKeptSse2(const uint16_t* p) {
  __m128i v = LoadSse2(p);
  __asm__("" : "+x"(v));
  return v;
}
VU_INLINE void StoreSse2(uint16_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// With the key 0 (black, the usual one) a transparent source pixel is already 0, so the
// source needs no mask before the destination's pixels are ORed in.
template <bool kZeroKey>
VU_INLINE void BlendSse2(uint16_t* dst, __m128i s, __m128i keys) {
  const __m128i clear = _mm_cmpeq_epi16(s, keys);
  const __m128i shown = kZeroKey ? s : _mm_andnot_si128(clear, s);
  StoreSse2(dst, _mm_or_si128(shown, _mm_and_si128(clear, LoadSse2(dst))));
}
// The baseline version blends every vector with the destination, without a branch on its
// contents: with 16-byte vectors a mistaken guess between storing, skipping and blending costs
// more than the blend, and sprite edges make such guesses common. The destination is asked for
// 2 KB ahead, so its reads wait less on memory.
template <bool kZeroKey>
VU_INLINE void KeyedSse2(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w,
                         int h, uint16_t key) {
  constexpr int kAheadBytes = 2048;
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
  for (int y = 0; y < h; ++y, dst += dstPitch, src += srcPitch) {
    int i = 0;
    for (; i + 32 <= w; i += 32) {
      _mm_prefetch(reinterpret_cast<const char*>(dst + i) + kAheadBytes, _MM_HINT_T0);
      const __m128i s0 = LoadKeptSse2(src + i), s1 = LoadKeptSse2(src + i + 8);
      const __m128i s2 = LoadKeptSse2(src + i + 16), s3 = LoadKeptSse2(src + i + 24);
      BlendSse2<kZeroKey>(dst + i, s0, keys), BlendSse2<kZeroKey>(dst + i + 8, s1, keys);
      BlendSse2<kZeroKey>(dst + i + 16, s2, keys), BlendSse2<kZeroKey>(dst + i + 24, s3, keys);
    }
    for (; i + 8 <= w; i += 8) BlendSse2<kZeroKey>(dst + i, LoadKeptSse2(src + i), keys);
    for (; i < w; ++i)
      if (src[i] != key) dst[i] = src[i];
  }
}
void KeyedRectBaseline(uint16_t* dst, int dstPitch, const uint16_t* src, int srcPitch, int w, int h,
                       uint16_t key) {
  if (key == 0)
    KeyedSse2<true>(dst, dstPitch, src, srcPitch, w, h, key);
  else
    KeyedSse2<false>(dst, dstPitch, src, srcPitch, w, h, key);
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
bool HasAvx512() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
  }();
  return has;
}
KeyedRectKernel PickKeyedRect() {
  return HasAvx512() ? KeyedRectAvx512 : HasAvx2() ? KeyedRectAvx2 : KeyedRectBaseline;
}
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
KeyedRectKernel& ChosenKeyedRect() {
  static KeyedRectKernel chosen = PickKeyedRect();
  return chosen;
}

}  // namespace

KeyedRectKernel KeyedRectVariant(int index) {
  if (index == 0) return KeyedRectBaseline;
#if defined(__x86_64__)
  if (index == 1 && HasAvx2()) return KeyedRectAvx2;
  if (index == 2 && HasAvx512()) return KeyedRectAvx512;
#endif
  return nullptr;
}

bool UseKeyedRectVariant(int index) {
  const KeyedRectKernel kernel = index < 0 ? PickKeyedRect() : KeyedRectVariant(index);
  if (kernel == nullptr) return false;
  ChosenKeyedRect() = kernel;
  return true;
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
