// Blend kernels written once over the compiler's vector types and built per instruction set:
// a rule is a small function of a vector of source pixels and one of destination pixels, the
// walk selects its result where the source is not 0. The float rules convert, multiply, add and
// truncate lane by lane exactly as the plain formula does, so they give the same bits.
#include "draw/blend_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vuDraw {
namespace {

#define VU_INLINE __attribute__((always_inline)) inline

// The rules pass wide vectors between functions that are always inlined into the kernel of
// their instruction set, so no vector ever crosses a call: GCC's notes on the calling
// convention for such vectors do not apply.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

template <int N>
struct Vec {
  typedef uint16_t U __attribute__((vector_size(N * 2)));
  typedef int32_t I __attribute__((vector_size(N * 4)));
  typedef float F __attribute__((vector_size(N * 4)));
  typedef uint64_t Q __attribute__((vector_size(N * 2)));
};

template <typename U>
VU_INLINE U SubFloor(const U& a, const U& b) {  // max(0, a - b) on unsigned lanes
  return a - (a < b ? a : b);
}
template <typename U>
VU_INLINE U Min(const U& a, const U& b) {
  return a < b ? a : b;
}

template <int N>
VU_INLINE bool AnySet(const uint16_t* pixels) {
  typename Vec<N>::Q q;
  std::memcpy(&q, pixels, sizeof q);
  uint64_t any = 0;
  for (int i = 0; i < N / 4; ++i) any |= q[i];
  return any != 0;
}

// Walks the rectangle in whole vectors; the end of each row goes through one vector padded
// with transparent pixels, so every rule is written once. Vectors with no opaque source pixel
// are skipped, which makes transparent runs cheap.
template <int N, typename Rule>
VU_INLINE void Walk(const BlendRect& r, const Rule& rule) {
  using U = typename Vec<N>::U;
  const U zero = U{};
  for (int y = 0; y < r.height; ++y) {
    const uint16_t* s = r.src + static_cast<size_t>(y) * r.srcPitch;
    uint16_t* d = r.dst + static_cast<size_t>(y) * r.dstPitch;
    int i = 0;
    for (; i + N <= r.width; i += N) {
      if (!AnySet<N>(s + i)) continue;
      U sv, dv;
      std::memcpy(&sv, s + i, sizeof sv);
      std::memcpy(&dv, d + i, sizeof dv);
      const U opaque = reinterpret_cast<U>(sv != zero);
      dv = (rule(sv, dv) & opaque) | (dv & ~opaque);
      std::memcpy(d + i, &dv, sizeof dv);
    }
    const int rest = r.width - i;
    if (rest == 0) continue;
    U sv = zero, dv = zero;
    std::memcpy(&sv, s + i, rest * sizeof(uint16_t));
    std::memcpy(&dv, d + i, rest * sizeof(uint16_t));
    const U opaque = reinterpret_cast<U>(sv != zero);
    dv = (rule(sv, dv) & opaque) | (dv & ~opaque);
    std::memcpy(d + i, &dv, rest * sizeof(uint16_t));
  }
}

// ---- the rules ----------------------------------------------------------------------------------

template <int N>
struct Rules {
  using U = typename Vec<N>::U;
  using I = typename Vec<N>::I;
  using F = typename Vec<N>::F;

  static VU_INLINE U Splat(int v) { return U{} + static_cast<uint16_t>(v); }
  static VU_INLINE U Five(const U& p, const BlendParams& k, int f) {
    return (p >> k.shift5[f]) & 31;
  }
  static VU_INLINE U Full(const U& p, const BlendParams& k, int f) {
    return (p >> k.shift[f]) & k.max[f];
  }
  static VU_INLINE F ToFloat(const U& v) {
    return __builtin_convertvector(__builtin_convertvector(v, I), F);
  }
  static VU_INLINE U Truncate(const F& v) {
    return __builtin_convertvector(__builtin_convertvector(v, I), U);
  }

  struct Half {
    U mask;
    VU_INLINE U operator()(const U& s, const U& d) const {
      return ((s >> 1) & mask) + ((d >> 1) & mask);
    }
  };
  struct Mix {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
      for (int f = 0; f < 3; ++f) {
        const F v =
            k.srcWeight[f] * ToFloat(Full(s, k, f)) + k.dstWeight[f] * ToFloat(Full(d, k, f));
        out |= (Truncate(v) & k.max[f]) << k.shift[f];
      }
      return out;
    }
  };
  struct CrossFade {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
      for (int f = 0; f < 3; ++f) {
        const U c = SubFloor(Five(s, k, f), Splat(k.srcCut[f])) +
                    SubFloor(Five(d, k, f), Splat(k.dstCut[f]));
        out |= c << k.shift5[f];
      }
      return out;
    }
  };
  struct Add {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
      for (int f = 0; f < 3; ++f) {
        const U c = SubFloor(Five(s, k, f), Splat(k.srcCut[0])) + Five(d, k, f);
        out |= Min(c, Splat(31)) << k.shift5[f];
      }
      return out;
    }
  };
  struct Subtract {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U& d) const {
      const U red = Five(s, k, 0);
      U out = U{};
      for (int f = 0; f < 3; ++f) out |= SubFloor(Five(d, k, f), red) << k.shift5[f];
      return out;
    }
  };
  struct Channels {
    U mask;
    VU_INLINE U operator()(const U& s, const U&) const { return s & mask; }
  };
  struct Brightness {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
      for (int f = 0; f < 3; ++f) {
        const F v = ToFloat(Full(s, k, f)) * k.srcWeight[f];
        out |= (Truncate(v) & k.max[f]) << k.shift[f];
      }
      return out;
    }
  };
  struct Darken {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
      for (int f = 0; f < 3; ++f) out |= SubFloor(Five(s, k, f), Splat(k.srcCut[f])) << k.shift5[f];
      return out;
    }
  };
  struct Grey {
    const BlendParams& k;
    VU_INLINE U operator()(const U& s, const U&) const {
      const U sum = Five(s, k, 0) + Five(s, k, 1) + Five(s, k, 2);
      const U g = (sum * 43) >> 7;  // sum / 3 for every sum up to 93
      return (g << k.shift5[0]) | (g << k.shift5[1]) | (g << k.shift5[2]);
    }
  };
};

// One set of kernels for vectors of N pixels; ATTR names the instruction set.
#define VU_BLEND_SET(ATTR, N, PREFIX)                                                         \
  ATTR void PREFIX##Half(const BlendRect& r, const BlendParams& k) {                          \
    Walk<N>(r, Rules<N>::Half{typename Vec<N>::U{} + k.mask});                                \
  }                                                                                           \
  ATTR void PREFIX##Mix(const BlendRect& r, const BlendParams& k) {                           \
    Walk<N>(r, Rules<N>::Mix{k});                                                             \
  }                                                                                           \
  ATTR void PREFIX##CrossFade(const BlendRect& r, const BlendParams& k) {                     \
    Walk<N>(r, Rules<N>::CrossFade{k});                                                       \
  }                                                                                           \
  ATTR void PREFIX##Add(const BlendRect& r, const BlendParams& k) {                           \
    Walk<N>(r, Rules<N>::Add{k});                                                             \
  }                                                                                           \
  ATTR void PREFIX##Subtract(const BlendRect& r, const BlendParams& k) {                      \
    Walk<N>(r, Rules<N>::Subtract{k});                                                        \
  }                                                                                           \
  ATTR void PREFIX##Channels(const BlendRect& r, const BlendParams& k) {                      \
    Walk<N>(r, Rules<N>::Channels{typename Vec<N>::U{} + k.mask});                            \
  }                                                                                           \
  ATTR void PREFIX##Brightness(const BlendRect& r, const BlendParams& k) {                    \
    Walk<N>(r, Rules<N>::Brightness{k});                                                      \
  }                                                                                           \
  ATTR void PREFIX##Darken(const BlendRect& r, const BlendParams& k) {                        \
    Walk<N>(r, Rules<N>::Darken{k});                                                          \
  }                                                                                           \
  ATTR void PREFIX##Grey(const BlendRect& r, const BlendParams& k) {                          \
    Walk<N>(r, Rules<N>::Grey{k});                                                            \
  }                                                                                           \
  const BlendKernel PREFIX##Set[kBlendOpCount] = {                                            \
      PREFIX##Half,     PREFIX##Mix,        PREFIX##CrossFade, PREFIX##Add, PREFIX##Subtract, \
      PREFIX##Channels, PREFIX##Brightness, PREFIX##Darken,    PREFIX##Grey};

VU_BLEND_SET(, 8, Base)
#if defined(__x86_64__)
VU_BLEND_SET(__attribute__((target("avx2"))), 16, Wide)

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#else
bool HasAvx2() { return false; }
#endif

const BlendKernel* StartupSet() {
#if defined(__x86_64__)
  if (HasAvx2()) return WideSet;
#endif
  return BaseSet;
}

// Chosen on first use, so no other start-up code can run before the choice.
const BlendKernel*& ActiveSet() {
  static const BlendKernel* active = StartupSet();
  return active;
}

}  // namespace

const BlendKernel* BlendKernelSet(int index) {
  if (index == 0) return BaseSet;
#if defined(__x86_64__)
  if (index == 1 && HasAvx2()) return WideSet;
#endif
  return nullptr;
}

bool UseBlendKernelSet(int index) {
  const BlendKernel* set = index < 0 ? StartupSet() : BlendKernelSet(index);
  if (set == nullptr) return false;
  ActiveSet() = set;
  return true;
}

BlendKernel ActiveBlendKernel(BlendOp op) { return ActiveSet()[op]; }

}  // namespace vuDraw
