// Tunnel row kernels. The baseline walks the entries one by one; the AVX2 version adds the
// offsets to eight (u, v) pairs at once, wraps them with a compare, turns each pair into a
// pixel index with one multiply-add (v x pitch + u) and fetches the eight pixels with one
// gather. The gather reads 32 bits per pixel, so where the texture's last pixel ends the
// surface, a block that reaches it is done one pixel at a time.
#include "draw/tunnel_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vuDraw {
namespace {

inline uint16_t TunnelPixel(const TunnelEntry& e, const TunnelTexture& tex) {
  int u = e.u + tex.offsetU, v = e.v + tex.offsetV;
  if (u >= tex.width) u -= tex.width;
  if (v >= tex.height) v -= tex.height;
  return tex.pixels[static_cast<ptrdiff_t>(v) * tex.pitch + u];
}

void TunnelRowBaseline(uint16_t* dst, const TunnelEntry* entries, int count,
                       const TunnelTexture& tex) {
  for (int i = 0; i < count; ++i) dst[i] = TunnelPixel(entries[i], tex);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void TunnelRowAvx2(uint16_t* dst, const TunnelEntry* entries,
                                                   int count, const TunnelTexture& tex) {
  // The sums and the multiply-add are signed 16-bit: coordinates below 16384, pitch below 32768.
  if (tex.pitch > 32767 || tex.width > 16384 || tex.height > 16384) {
    TunnelRowBaseline(dst, entries, count, tex);
    return;
  }
  const __m256i offset = _mm256_set1_epi32((tex.offsetV << 16) | tex.offsetU);
  const __m256i size = _mm256_set1_epi32((tex.height << 16) | tex.width);
  const __m256i below = _mm256_set1_epi32(((tex.height - 1) << 16) | (tex.width - 1));
  const __m256i factors = _mm256_set1_epi32((tex.pitch << 16) | 1);
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  const int last = (tex.height - 1) * tex.pitch + tex.width - 1;
  const __m256i lastIndex = _mm256_set1_epi32(last);
  const int* base = reinterpret_cast<const int*>(tex.pixels);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i uv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries + i));
    uv = _mm256_add_epi16(uv, offset);
    // Wrap: subtract the size where the sum passed the last coordinate.
    uv = _mm256_sub_epi16(uv, _mm256_and_si256(_mm256_cmpgt_epi16(uv, below), size));
    const __m256i index = _mm256_madd_epi16(uv, factors);
    if (tex.lastIsEnd &&
        !_mm256_testz_si256(_mm256_cmpeq_epi32(index, lastIndex), _mm256_set1_epi8(-1))) {
      for (int k = i; k < i + 8; ++k) dst[k] = TunnelPixel(entries[k], tex);
      continue;
    }
    // Gathered at byte offset 2 x index: each lane's low half is the pixel.
    const __m256i words = _mm256_and_si256(_mm256_i32gather_epi32(base, index, 2), low);
    const __m256i packed = _mm256_packus_epi32(words, words);
    const __m256i ordered = _mm256_permute4x64_epi64(packed, 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(ordered));
  }
  for (; i < count; ++i) dst[i] = TunnelPixel(entries[i], tex);
}

TunnelRowKernel PickTunnelRow() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? TunnelRowAvx2 : TunnelRowBaseline;
}
#else
TunnelRowKernel PickTunnelRow() { return TunnelRowBaseline; }
#endif

}  // namespace

TunnelRowKernel TunnelRowVariant(int index) {
  if (index == 0) return TunnelRowBaseline;
#if defined(__x86_64__)
  if (index == 1 && PickTunnelRow() == TunnelRowAvx2) return TunnelRowAvx2;
#endif
  return nullptr;
}

TunnelRowKernel ChosenTunnelRow() {
  static const TunnelRowKernel chosen = PickTunnelRow();
  return chosen;
}

}  // namespace vuDraw
