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

// Whether any of the N pixels is not 0: a compare and a byte mask on x86-64.
template <int N>
VU_INLINE bool AnySet(const uint16_t* pixels) {
  typename Vec<N>::Q q;
  std::memcpy(&q, pixels, sizeof q);
  uint64_t any = 0;
  for (int i = 0; i < N / 4; ++i) any |= q[i];
  return any != 0;
}
#if defined(__x86_64__)
template <>
VU_INLINE bool AnySet<8>(const uint16_t* pixels) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128())) != 0xFFFF;
}
template <>
VU_INLINE bool AnySet<16>(const uint16_t* pixels) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 8));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(lo, hi), _mm_setzero_si128())) != 0xFFFF;
}
#endif

// Walks the rectangle in whole vectors; the end of each row goes through one vector padded
// with transparent pixels, so every rule is written once. Vectors with no opaque source pixel
// are skipped, which makes transparent runs cheap.
template <int N, typename Rule>
VU_INLINE void Walk(const BlendRect& r, const Rule& rule) {
  using U = typename Vec<N>::U;
  const U zero = U{};
  const int width = r.width, height = r.height;  // copies: stores to pixels cannot change them
  const uint16_t* s = r.src;
  uint16_t* d = r.dst;
  for (int y = 0; y < height; ++y, s += r.srcPitch, d += r.dstPitch) {
    int i = 0;
    for (; i + N <= width; i += N) {
      if (!AnySet<N>(s + i)) continue;
      U sv, dv;
      std::memcpy(&sv, s + i, sizeof sv);
      std::memcpy(&dv, d + i, sizeof dv);
      const U opaque = reinterpret_cast<U>(sv != zero);
      dv = (rule(sv, dv) & opaque) | (dv & ~opaque);
      std::memcpy(d + i, &dv, sizeof dv);
    }
    const int rest = width - i;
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

// Each rule keeps its parameters as whole vectors, made once per call, in the kernel's own
// frame, so the loop neither reloads nor spreads them.
template <int N>
struct Rules {
  using U = typename Vec<N>::U;
  using I = typename Vec<N>::I;
  using F = typename Vec<N>::F;

  static VU_INLINE U Splat(int v) { return U{} + static_cast<uint16_t>(v); }
  static VU_INLINE F ToFloat(const U& v) {
    return __builtin_convertvector(__builtin_convertvector(v, I), F);
  }
  static VU_INLINE U Truncate(const F& v) {
    return __builtin_convertvector(__builtin_convertvector(v, I), U);
  }

  // Field layout of the format.
  struct Fields {
    int shift[3], shift5[3];
    U max[3];
    explicit Fields(const BlendParams& k) {
      for (int f = 0; f < 3; ++f) shift[f] = k.shift[f], shift5[f] = k.shift5[f];
      for (int f = 0; f < 3; ++f) max[f] = Splat(k.max[f]);
    }
    VU_INLINE U Full(const U& p, int f) const { return (p >> shift[f]) & max[f]; }
    VU_INLINE U Five(const U& p, int f) const { return (p >> shift5[f]) & 31; }
  };

  struct Half {
    U mask;
    explicit Half(const BlendParams& k) : mask(Splat(k.mask)) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      return ((s >> 1) & mask) + ((d >> 1) & mask);
    }
  };
  struct Mix : Fields {
    F ws[3], wd[3];
    explicit Mix(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) ws[f] = F{} + k.srcWeight[f], wd[f] = F{} + k.dstWeight[f];
    }
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) {
        const F v = ws[f] * ToFloat(this->Full(s, f)) + wd[f] * ToFloat(this->Full(d, f));
        out |= (Truncate(v) & this->max[f]) << this->shift[f];
      }
      return out;
    }
  };
  // The float rules in integers, where the member found multipliers that give every result
  // of the float rule: 16-bit lanes hold 63 x 1024 and more.
  struct MixExact : Fields {
    U ms[3], md[3];
    explicit MixExact(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) ms[f] = Splat(k.srcMul[f]), md[f] = Splat(k.dstMul[f]);
    }
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) {
        const U v = (this->Full(s, f) * ms[f] + this->Full(d, f) * md[f]) >> 10;
        out |= (v & this->max[f]) << this->shift[f];
      }
      return out;
    }
  };
  struct BrightnessExact : Fields {
    U ms[3];
    explicit BrightnessExact(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) ms[f] = Splat(k.srcMul[f]);
    }
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f)
        out |= (((this->Full(s, f) * ms[f]) >> 10) & this->max[f]) << this->shift[f];
      return out;
    }
  };
  struct CrossFade : Fields {
    U cs[3], cd[3];
    explicit CrossFade(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) cs[f] = Splat(k.srcCut[f]), cd[f] = Splat(k.dstCut[f]);
    }
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) {
        const U c = SubFloor(this->Five(s, f), cs[f]) + SubFloor(this->Five(d, f), cd[f]);
        out |= c << this->shift5[f];
      }
      return out;
    }
  };
  struct Add : Fields {
    U cut;
    explicit Add(const BlendParams& k) : Fields(k), cut(Splat(k.srcCut[0])) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) {
        const U c = SubFloor(this->Five(s, f), cut) + this->Five(d, f);
        out |= Min(c, Splat(31)) << this->shift5[f];
      }
      return out;
    }
  };
  struct Subtract : Fields {
    explicit Subtract(const BlendParams& k) : Fields(k) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      const U red = this->Five(s, 0);
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) out |= SubFloor(this->Five(d, f), red) << this->shift5[f];
      return out;
    }
  };
  struct Channels {
    U mask;
    explicit Channels(const BlendParams& k) : mask(Splat(k.mask)) {}
    VU_INLINE U operator()(const U& s, const U&) const { return s & mask; }
  };
  struct Brightness : Fields {
    F ws[3];
    explicit Brightness(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) ws[f] = F{} + k.srcWeight[f];
    }
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) {
        const F v = ToFloat(this->Full(s, f)) * ws[f];
        out |= (Truncate(v) & this->max[f]) << this->shift[f];
      }
      return out;
    }
  };
  struct Darken : Fields {
    U cs[3];
    explicit Darken(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) cs[f] = Splat(k.srcCut[f]);
    }
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) out |= SubFloor(this->Five(s, f), cs[f]) << this->shift5[f];
      return out;
    }
  };
  struct Grey : Fields {
    explicit Grey(const BlendParams& k) : Fields(k) {}
    VU_INLINE U operator()(const U& s, const U&) const {
      const U sum = this->Five(s, 0) + this->Five(s, 1) + this->Five(s, 2);
      const U g = (sum * 43) >> 7;  // sum / 3 for every sum up to 93
      return (g << this->shift5[0]) | (g << this->shift5[1]) | (g << this->shift5[2]);
    }
  };
};

// One set of kernels for vectors of N pixels; ATTR names the instruction set.
#define VU_BLEND_SET(ATTR, N, PREFIX)                                             \
  ATTR void PREFIX##Half(const BlendRect& r, const BlendParams& k) {              \
    Walk<N>(r, Rules<N>::Half(k));                                                \
  }                                                                               \
  ATTR void PREFIX##Mix(const BlendRect& r, const BlendParams& k) {               \
    Walk<N>(r, Rules<N>::Mix(k));                                                 \
  }                                                                               \
  ATTR void PREFIX##CrossFade(const BlendRect& r, const BlendParams& k) {         \
    Walk<N>(r, Rules<N>::CrossFade(k));                                           \
  }                                                                               \
  ATTR void PREFIX##Add(const BlendRect& r, const BlendParams& k) {               \
    Walk<N>(r, Rules<N>::Add(k));                                                 \
  }                                                                               \
  ATTR void PREFIX##Subtract(const BlendRect& r, const BlendParams& k) {          \
    Walk<N>(r, Rules<N>::Subtract(k));                                            \
  }                                                                               \
  ATTR void PREFIX##Channels(const BlendRect& r, const BlendParams& k) {          \
    Walk<N>(r, Rules<N>::Channels(k));                                            \
  }                                                                               \
  ATTR void PREFIX##Brightness(const BlendRect& r, const BlendParams& k) {        \
    Walk<N>(r, Rules<N>::Brightness(k));                                          \
  }                                                                               \
  ATTR void PREFIX##Darken(const BlendRect& r, const BlendParams& k) {            \
    Walk<N>(r, Rules<N>::Darken(k));                                              \
  }                                                                               \
  ATTR void PREFIX##Grey(const BlendRect& r, const BlendParams& k) {              \
    Walk<N>(r, Rules<N>::Grey(k));                                                \
  }                                                                               \
  ATTR void PREFIX##MixExact(const BlendRect& r, const BlendParams& k) {          \
    Walk<N>(r, Rules<N>::MixExact(k));                                            \
  }                                                                               \
  ATTR void PREFIX##BrightnessExact(const BlendRect& r, const BlendParams& k) {   \
    Walk<N>(r, Rules<N>::BrightnessExact(k));                                     \
  }                                                                               \
  const BlendKernel PREFIX##Set[kBlendOpCount] = {                                \
      PREFIX##Half,     PREFIX##Mix,      PREFIX##CrossFade,      PREFIX##Add,    \
      PREFIX##Subtract, PREFIX##Channels, PREFIX##Brightness,     PREFIX##Darken, \
      PREFIX##Grey,     PREFIX##MixExact, PREFIX##BrightnessExact};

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
