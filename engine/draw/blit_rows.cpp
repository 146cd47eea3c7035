// Row kernels. The keyed copy and the tint work on 16 pixels at once through the compiler's
// vector types, so they vectorise whatever the optimisation level; target_clones builds an
// AVX2 and a baseline version and the loader picks one on the running processor.
#include "draw/blit_rows.h"

#include <cstring>

namespace vuDraw {
namespace {

typedef uint16_t Pixels16 __attribute__((vector_size(32)));
constexpr int kLanes = 16;

#if defined(__x86_64__) && !defined(__clang__)
#define VU_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VU_CLONES
#endif

}  // namespace

VU_CLONES void CopyRowKeyed(uint16_t* __restrict dst, const uint16_t* __restrict src, int count,
                            uint16_t key) {
  const Pixels16 keys = Pixels16{} + key;
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Pixels16 s;
    Pixels16 d;
    std::memcpy(&s, src + i, sizeof s);
    std::memcpy(&d, dst + i, sizeof d);
    const Pixels16 keep = reinterpret_cast<Pixels16>(s == keys);  // all ones where transparent
    d = (s & ~keep) | (d & keep);
    std::memcpy(dst + i, &d, sizeof d);
  }
  for (; i < count; ++i) {
    const uint16_t s = src[i];
    dst[i] = s != key ? s : dst[i];
  }
}

void CopyRowOpaque(uint16_t* dst, const uint16_t* src, int count) {
  std::memmove(dst, src, static_cast<size_t>(count) * sizeof(uint16_t));
}

VU_CLONES void FillRow(uint16_t* dst, int count, uint16_t value) {
  const Pixels16 v = Pixels16{} + value;
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) std::memcpy(dst + i, &v, sizeof v);
  for (; i < count; ++i) dst[i] = value;
}

VU_CLONES void TintRow(uint16_t* row, int count, uint16_t halfMask, uint16_t add) {
  const Pixels16 mask = Pixels16{} + halfMask;
  const Pixels16 plus = Pixels16{} + add;
  int i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    Pixels16 p;
    std::memcpy(&p, row + i, sizeof p);
    p = ((p >> 1) & mask) + plus;
    std::memcpy(row + i, &p, sizeof p);
  }
  for (; i < count; ++i) row[i] = static_cast<uint16_t>(((row[i] >> 1) & halfMask) + add);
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
