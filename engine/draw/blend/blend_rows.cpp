// Blend kernels written once over the compiler's vector types and built per instruction set:
// a rule is a small function of a vector of source pixels and one of destination pixels, the
// walk selects its result where the source is not 0. The float rules convert, multiply, add and
// truncate lane by lane exactly as the plain formula does, so they give the same bits.
#include "draw/blend/blend_rows.h"

#include <cstring>
#include <type_traits>

#include "draw/blend/blend_rows_avx2.h"
#include "draw/blend/blend_rows_avx512.h"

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
  typedef uint32_t W __attribute__((vector_size(N * 4)));
  typedef float F __attribute__((vector_size(N * 4)));
  typedef uint64_t Q __attribute__((vector_size(N * 2)));
};

// max(0, a - b) and min(a, b) for lanes below 32768 (five-bit fields and their sums): signed
// lanes, so the baseline processor has the minimum in one instruction.
template <typename U>
VU_INLINE U Min(const U& a, const U& b) {
  typedef int16_t S __attribute__((vector_size(sizeof(U))));
  const S sa = reinterpret_cast<S>(a), sb = reinterpret_cast<S>(b);
  return reinterpret_cast<U>(sa < sb ? sa : sb);
}
template <typename U>
VU_INLINE U SubFloor(const U& a, const U& b) {
  return a - Min(a, b);
}

// Saturating subtraction and addition on whole unsigned lanes, for fields left in place: a
// field minus a cut in place floors at 0 without touching its neighbours, since both have no
// bits outside the field. The baseline spells them in SSE2; AVX2 has the unsigned minimum the
// plain form uses.
template <int N>
VU_INLINE typename Vec<N>::U SubSat(const typename Vec<N>::U& a, const typename Vec<N>::U& b) {
  return a - (a < b ? a : b);
}
template <int N>
VU_INLINE typename Vec<N>::U AddSat(const typename Vec<N>::U& a, const typename Vec<N>::U& b) {
  const typename Vec<N>::U sum = a + b;
  return sum | reinterpret_cast<typename Vec<N>::U>(sum < a);
}
#if defined(__x86_64__)
template <>
VU_INLINE Vec<8>::U SubSat<8>(const Vec<8>::U& a, const Vec<8>::U& b) {
  return reinterpret_cast<Vec<8>::U>(
      _mm_subs_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
template <>
VU_INLINE Vec<8>::U AddSat<8>(const Vec<8>::U& a, const Vec<8>::U& b) {
  return reinterpret_cast<Vec<8>::U>(
      _mm_adds_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
#endif
// min(a, b) on whole unsigned lanes.
template <int N>
VU_INLINE typename Vec<N>::U MinU(const typename Vec<N>::U& a, const typename Vec<N>::U& b) {
  return a - SubSat<N>(a, b);
}

// The high half of each lane's 32-bit product, which the baseline has in one instruction.
template <int N>
VU_INLINE typename Vec<N>::U MulHi(const typename Vec<N>::U& a, const typename Vec<N>::U& b) {
  using W = typename Vec<N>::W;
  const W wide = __builtin_convertvector(a, W) * __builtin_convertvector(b, W);
  return __builtin_convertvector(wide >> 16, typename Vec<N>::U);
}
#if defined(__x86_64__)
template <>
VU_INLINE Vec<8>::U MulHi<8>(const Vec<8>::U& a, const Vec<8>::U& b) {
  return reinterpret_cast<Vec<8>::U>(
      _mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
#endif

// The same on bytes: each byte of a lane holding at most one field.
template <int N>
struct Bytes {
  typedef uint8_t B __attribute__((vector_size(N * 2)));
};
template <int N>
VU_INLINE typename Vec<N>::U SubSatBytes(const typename Vec<N>::U& a, const typename Vec<N>::U& b) {
  using B = typename Bytes<N>::B;
  const B x = reinterpret_cast<B>(a), y = reinterpret_cast<B>(b);
  return reinterpret_cast<typename Vec<N>::U>(x - (x < y ? x : y));
}
template <int N>
VU_INLINE typename Vec<N>::U MinBytes(const typename Vec<N>::U& a, const typename Vec<N>::U& b) {
  using B = typename Bytes<N>::B;
  const B x = reinterpret_cast<B>(a), y = reinterpret_cast<B>(b);
  return reinterpret_cast<typename Vec<N>::U>(x < y ? x : y);
}
#if defined(__x86_64__)
template <>
VU_INLINE Vec<8>::U SubSatBytes<8>(const Vec<8>::U& a, const Vec<8>::U& b) {
  return reinterpret_cast<Vec<8>::U>(
      _mm_subs_epu8(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
#endif

// One bit per byte of the N pixels, set where the pixel is 0: a compare and a byte mask on
// x86-64. All set: nothing to draw; none: every pixel is drawn.
template <int N>
struct ZeroBits {
  static constexpr uint64_t kAll = N >= 32 ? ~uint64_t{0} : (uint64_t{1} << (2 * N)) - 1;
  static VU_INLINE uint64_t Of(const typename Vec<N>::U& v) {
    uint64_t bits = 0;
    for (int i = 0; i < N; ++i)
      if (v[i] == 0) bits |= uint64_t{3} << (2 * i);
    return bits;
  }
};
#if defined(__x86_64__)
template <>
VU_INLINE uint64_t ZeroBits<8>::Of(const Vec<8>::U& v) {
  return static_cast<uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi16(reinterpret_cast<__m128i>(v), _mm_setzero_si128())));
}
template <>
VU_INLINE uint64_t ZeroBits<16>::Of(const Vec<16>::U& v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_cmpeq_epi16(reinterpret_cast<const __m128i*>(&v)[0], zero);
  const __m128i hi = _mm_cmpeq_epi16(reinterpret_cast<const __m128i*>(&v)[1], zero);
  return static_cast<uint32_t>(_mm_movemask_epi8(lo)) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hi))) << 16;
}
#endif

// Whether a rule reads the destination pixel (most do); those that do not say so.
template <typename Rule, typename = void>
struct ReadsBack {
  static constexpr bool value = true;
};
template <typename Rule>
struct ReadsBack<Rule, std::void_t<decltype(Rule::kReadsBack)>> {
  static constexpr bool value = Rule::kReadsBack;
};

// The five-bit rules read a pixel as pixelToRgb5 does: one with a spare bit set (outside the
// three fields) reads as black. AsIs serves the formats without spare bits.
struct AsIs {
  template <typename U>
  VU_INLINE U operator()(const U& p) const {
    return p;
  }
};
template <int N>
struct BlackIfSpare {
  typename Vec<N>::U spare;
  VU_INLINE typename Vec<N>::U operator()(const typename Vec<N>::U& p) const {
    using U = typename Vec<N>::U;
    return p & reinterpret_cast<U>((p & spare) == U{});
  }
};

// Walks the rectangle in whole vectors; the end of each row goes through one vector padded
// with transparent pixels, so every rule is written once. Vectors with no opaque source pixel
// are skipped, which makes transparent runs cheap; a rule that ignores the destination stores
// those without a transparent pixel whole, without reading it, and on the baseline looks at
// two vectors a step. The rule sees both pixels through `read`; a transparent source pixel is
// still only one of value 0.
template <int N, typename Rule, typename Read = AsIs>
VU_INLINE void Walk(const BlendRect& r, const Rule& rule, const Read& read = Read()) {
  using U = typename Vec<N>::U;
  constexpr bool kReadsBack = ReadsBack<Rule>::value;
  const U zero = U{};
  const int width = r.width, height = r.height;  // copies: stores to pixels cannot change them
  const uint16_t* s = r.src;
  uint16_t* d = r.dst;
  for (int y = 0; y < height; ++y, s += r.srcPitch, d += r.dstPitch) {
    int i = 0;
    auto step = [&](int at, const U& sv, uint64_t clear) __attribute__((always_inline)) {
      U dv;
      if (clear == ZeroBits<N>::kAll) return;
      if (!kReadsBack && clear == 0) {
        dv = rule(read(sv), sv);
      } else {
        std::memcpy(&dv, d + at, sizeof dv);
        const U opaque = reinterpret_cast<U>(sv != zero);
        dv = (rule(read(sv), read(dv)) & opaque) | (dv & ~opaque);
      }
      std::memcpy(d + at, &dv, sizeof dv);
    };
    if constexpr (N == 8 && !kReadsBack) {  // two vectors a step on the baseline
      for (; i + 2 * N <= width; i += 2 * N) {
        U a, b;
        std::memcpy(&a, s + i, sizeof a);
        std::memcpy(&b, s + i + N, sizeof b);
        const uint64_t ca = ZeroBits<N>::Of(a), cb = ZeroBits<N>::Of(b);
        if ((ca & cb) == ZeroBits<N>::kAll) continue;
        step(i, a, ca);
        step(i + N, b, cb);
      }
    }
    for (; i + N <= width; i += N) {
      U sv;
      std::memcpy(&sv, s + i, sizeof sv);
      step(i, sv, ZeroBits<N>::Of(sv));
    }
    const int rest = width - i;
    if (rest == 0) continue;
    U sv = zero, dv = zero;
    std::memcpy(&sv, s + i, rest * sizeof(uint16_t));
    std::memcpy(&dv, d + i, rest * sizeof(uint16_t));
    const U opaque = reinterpret_cast<U>(sv != zero);
    dv = (rule(read(sv), read(dv)) & opaque) | (dv & ~opaque);
    std::memcpy(d + i, &dv, rest * sizeof(uint16_t));
  }
}

// The walk of a five-bit rule: the reading of the table where the format has spare bits.
template <int N, typename Rule>
VU_INLINE void Walk5(const BlendRect& r, const BlendParams& k, const Rule& rule) {
  if (k.spare != 0)
    Walk<N>(r, rule, BlackIfSpare<N>{typename Vec<N>::U{} + k.spare});
  else
    Walk<N>(r, rule);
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
    // A five-bit value v of field f as it lies in the pixel.
    U InPlace(int v, int f) const { return Splat(v << shift5[f]); }
  };

  struct Half {
    U mask;
    explicit Half(const BlendParams& k) : mask(Splat(k.mask)) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      return ((s >> 1) & mask) + ((d >> 1) & mask);
    }
  };
  // The mix at one half: the floor of the mean of each field, all three at once; a spare bit
  // belongs to no field and stays 0.
  template <bool kSpare>
  struct Average {
    U mask, fields;
    explicit Average(const BlendParams& k)
        : mask(Splat(k.mask)), fields(Splat(static_cast<uint16_t>(~k.spare))) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      return ((kSpare ? s & d & fields : s & d)) + (((s ^ d) >> 1) & mask);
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
    static constexpr bool kReadsBack = false;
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
  // The five-bit rules keep each field where it lies in the pixel, masked to its five bits:
  // a cut in place floors at 0 by a saturating subtraction, and a sum that may pass 31 is
  // limited by a saturating addition (for the top field) and a minimum with the field's mask.
  struct CrossFade : Fields {
    U m[3], cs[3], cd[3];
    explicit CrossFade(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f)
        m[f] = this->InPlace(31, f), cs[f] = this->InPlace(k.srcCut[f], f),
        cd[f] = this->InPlace(k.dstCut[f], f);
    }
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f)  // the two parts add up to 31 at most
        out |= SubSat<N>(s & m[f], cs[f]) + SubSat<N>(d & m[f], cd[f]);
      return out;
    }
  };
  struct Add : Fields {
    U m[3], cut[3];
    explicit Add(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f)
        m[f] = this->InPlace(31, f), cut[f] = this->InPlace(k.srcCut[0], f);
    }
    VU_INLINE U operator()(const U& s, const U& d) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f)
        out |= MinU<N>(AddSat<N>(SubSat<N>(s & m[f], cut[f]), d & m[f]), m[f]);
      return out;
    }
  };
  // Where red's and blue's five bits lie in different bytes of the pixel (both formats), the
  // two go through byte lanes together and green alone through 16-bit lanes.
  static bool PairsInBytes(const BlendParams& k) {
    const int r = k.shift5[0], b = k.shift5[2];
    return ((r >= 8 && b + 5 <= 8) || (b >= 8 && r + 5 <= 8)) && k.shift5[1] + 5 <= 15;
  }
  struct CrossFadePairs : Fields {
    U rb, g, csRB, cdRB, csG, cdG;
    explicit CrossFadePairs(const BlendParams& k)
        : Fields(k),
          rb(this->InPlace(31, 0) | this->InPlace(31, 2)),
          g(this->InPlace(31, 1)),
          csRB(this->InPlace(k.srcCut[0], 0) | this->InPlace(k.srcCut[2], 2)),
          cdRB(this->InPlace(k.dstCut[0], 0) | this->InPlace(k.dstCut[2], 2)),
          csG(this->InPlace(k.srcCut[1], 1)),
          cdG(this->InPlace(k.dstCut[1], 1)) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      const U pair = SubSatBytes<N>(s & rb, csRB) + SubSatBytes<N>(d & rb, cdRB);
      return pair | (SubSat<N>(s & g, csG) + SubSat<N>(d & g, cdG));
    }
  };
  // min(31, a + b) as min(a, 31 - b) + b, which never passes the field.
  struct AddPairs : Fields {
    U rb, g, cutRB, cutG;
    explicit AddPairs(const BlendParams& k)
        : Fields(k),
          rb(this->InPlace(31, 0) | this->InPlace(31, 2)),
          g(this->InPlace(31, 1)),
          cutRB(this->InPlace(k.srcCut[0], 0) | this->InPlace(k.srcCut[0], 2)),
          cutG(this->InPlace(k.srcCut[0], 1)) {}
    VU_INLINE U operator()(const U& s, const U& d) const {
      const U dRB = d & rb, dG = d & g;
      const U pair = MinBytes<N>(SubSatBytes<N>(s & rb, cutRB), rb - dRB) + dRB;
      return pair | (Min(SubSat<N>(s & g, cutG), g - dG) + dG);  // green stays below 32768
    }
  };
  struct Subtract : Fields {
    U m[3];
    explicit Subtract(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f) m[f] = this->InPlace(31, f);
    }
    VU_INLINE U operator()(const U& s, const U& d) const {
      const U red = this->Five(s, 0);
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) out |= SubSat<N>(d & m[f], red << this->shift5[f]);
      return out;
    }
  };
  struct Channels {
    static constexpr bool kReadsBack = false;
    U mask;
    explicit Channels(const BlendParams& k) : mask(Splat(k.mask)) {}
    VU_INLINE U operator()(const U& s, const U&) const { return s & mask; }
  };
  struct Brightness : Fields {
    static constexpr bool kReadsBack = false;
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
    static constexpr bool kReadsBack = false;
    U m[3], cs[3];
    explicit Darken(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f)
        m[f] = this->InPlace(31, f), cs[f] = this->InPlace(k.srcCut[f], f);
    }
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) out |= SubSat<N>(s & m[f], cs[f]);
      return out;
    }
  };
  // Each field multiplied where it lies: the high half of (s & field) * scale is the product
  // shifted down by 16, still in the field's place, and the bits below it are dropped.
  struct BrightnessScale : Fields {
    static constexpr bool kReadsBack = false;
    U m[3], scale[3];
    explicit BrightnessScale(const BlendParams& k) : Fields(k) {
      for (int f = 0; f < 3; ++f)
        m[f] = Splat(k.max[f] << k.shift[f]), scale[f] = Splat(k.scale[f]);
    }
    VU_INLINE U operator()(const U& s, const U&) const {
      U out = U{};
#pragma GCC unroll 3
      for (int f = 0; f < 3; ++f) out |= MulHi<N>(s & m[f], scale[f]) & m[f];
      return out;
    }
  };
  // The grey goes into all three fields by one multiplication: the fields do not overlap.
  struct Grey : Fields {
    static constexpr bool kReadsBack = false;
    U spread;
    explicit Grey(const BlendParams& k)
        : Fields(k), spread(Splat(1 << k.shift5[0] | 1 << k.shift5[1] | 1 << k.shift5[2])) {}
    VU_INLINE U operator()(const U& s, const U&) const {
      const U sum = this->Five(s, 0) + this->Five(s, 1) + this->Five(s, 2);
      return ((sum * 43) >> 7) * spread;  // sum / 3 for every sum up to 93
    }
  };
};

// The kernels: one walk of one rule, built for each instruction set; a five-bit rule reads the
// pixels as the table does. Where red's and blue's five bits lie in different bytes of the
// pixel, the cross-fade and the add take their quicker pairwise forms.
template <int N, typename Rule, bool kFive>
VU_INLINE void Run(const BlendRect& r, const BlendParams& k) {
  if (kFive)
    Walk5<N>(r, k, Rule(k));
  else
    Walk<N>(r, Rule(k));
}
template <typename Rule, bool kFive = false>
void BaseKernel(const BlendRect& r, const BlendParams& k) {
  Run<8, Rule, kFive>(r, k);
}

template <typename Rule, typename Pairs>
void BasePairs(const BlendRect& r, const BlendParams& k) {
  if (Rules<8>::PairsInBytes(k))
    Walk5<8>(r, k, Pairs(k));
  else
    Walk5<8>(r, k, Rule(k));
}
#if defined(__x86_64__)
// The float mix in SSE2 for the baseline: four lanes per float vector, each field of the eight
// pixels in two halves, with the same roundings as the plain formula (each product and the
// sum rounded to a float, then truncated).
struct MixFloat8 {
  __m128i shift[3], max[3];
  __m128 ws[3], wd[3];
  explicit MixFloat8(const BlendParams& k) {
    for (int f = 0; f < 3; ++f) {
      shift[f] = _mm_cvtsi32_si128(k.shift[f]);
      max[f] = _mm_set1_epi16(static_cast<short>(k.max[f]));
      ws[f] = _mm_set1_ps(k.srcWeight[f]);
      wd[f] = _mm_set1_ps(k.dstWeight[f]);
    }
  }
  VU_INLINE __m128i Half(__m128i s, __m128i d, int f) const {
    const __m128 a = _mm_mul_ps(_mm_cvtepi32_ps(s), ws[f]);
    const __m128 b = _mm_mul_ps(_mm_cvtepi32_ps(d), wd[f]);
    return _mm_cvttps_epi32(_mm_add_ps(a, b));
  }
  VU_INLINE Vec<8>::U operator()(const Vec<8>::U& su, const Vec<8>::U& du) const {
    const __m128i s = reinterpret_cast<__m128i>(su), d = reinterpret_cast<__m128i>(du);
    const __m128i zero = _mm_setzero_si128();
    __m128i out = zero;
#pragma GCC unroll 3
    for (int f = 0; f < 3; ++f) {
      const __m128i sf = _mm_and_si128(_mm_srl_epi16(s, shift[f]), max[f]);
      const __m128i df = _mm_and_si128(_mm_srl_epi16(d, shift[f]), max[f]);
      const __m128i lo = Half(_mm_unpacklo_epi16(sf, zero), _mm_unpacklo_epi16(df, zero), f);
      const __m128i hi = Half(_mm_unpackhi_epi16(sf, zero), _mm_unpackhi_epi16(df, zero), f);
      // every result lies in 0..max, so the signed pack keeps it
      const __m128i v = _mm_and_si128(_mm_packs_epi32(lo, hi), max[f]);
      out = _mm_or_si128(out, _mm_sll_epi16(v, shift[f]));
    }
    return reinterpret_cast<Vec<8>::U>(out);
  }
};
#endif

using B = Rules<8>;
constexpr BlendKernel BaseSet[kBlendOpCount] = {BaseKernel<B::Half>,
#if defined(__x86_64__)
                                                BaseKernel<MixFloat8>,
#else
                                                BaseKernel<B::Mix>,
#endif
                                                BasePairs<B::CrossFade, B::CrossFadePairs>,
                                                BasePairs<B::Add, B::AddPairs>,
                                                BaseKernel<B::Subtract, true>,
                                                BaseKernel<B::Channels>,
                                                BaseKernel<B::Brightness>,
                                                BaseKernel<B::Darken, true>,
                                                BaseKernel<B::Grey, true>,
                                                BaseKernel<B::MixExact>,
                                                BaseKernel<B::BrightnessExact>,
                                                BaseKernel<B::Average<false>>,
                                                BaseKernel<B::Average<true>>,
                                                BaseKernel<B::BrightnessScale>};

#if defined(__x86_64__)
#define VU_WIDE __attribute__((target("avx2")))
template <typename Rule, bool kFive = false>
VU_WIDE void WideKernel(const BlendRect& r, const BlendParams& k) {
  Run<16, Rule, kFive>(r, k);
}

// The AVX2 pairwise forms come from blend_rows_avx2.cpp, which has the saturating
// instructions the generic code does not reach.
template <typename Rule, BlendKernel kPairs>
VU_WIDE void WidePairs(const BlendRect& r, const BlendParams& k) {
  if (Rules<16>::PairsInBytes(k))
    kPairs(r, k);
  else
    Walk5<16>(r, k, Rule(k));
}
using W = Rules<16>;
constexpr BlendKernel WideSet[kBlendOpCount] = {WideKernel<W::Half>,
                                                MixFloatAvx2,
                                                WidePairs<W::CrossFade, CrossFadePairsAvx2>,
                                                WidePairs<W::Add, AddPairsAvx2>,
                                                WidePairs<W::Subtract, SubtractPairsAvx2>,
                                                WideKernel<W::Channels>,
                                                WideKernel<W::Brightness>,
                                                WideKernel<W::Darken, true>,
                                                GreyAvx2,
                                                WideKernel<W::MixExact>,
                                                WideKernel<W::BrightnessExact>,
                                                WideKernel<W::Average<false>>,
                                                WideKernel<W::Average<true>>,
                                                BrightnessScaleAvx2};

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

// The AVX-512 set: the AVX2 kernels, with the mix and the brightness read from tables where
// the member found them.
void LookupMix(const BlendRect& r, const BlendParams& k) {
  if (k.lookup != nullptr)
    MixLookupAvx512(r, k);
  else
    MixFloatAvx2(r, k);
}
void LookupBrightness(const BlendRect& r, const BlendParams& k) {
  if (k.lookup != nullptr)
    BrightnessLookupAvx512(r, k);
  else
    WideKernel<W::Brightness>(r, k);
}
constexpr BlendKernel LookupSet[kBlendOpCount] = {WideSet[kBlendHalf],
                                                  LookupMix,
                                                  WideSet[kBlendCrossFade],
                                                  WideSet[kBlendAdd],
                                                  WideSet[kBlendSubtract],
                                                  WideSet[kBlendChannels],
                                                  LookupBrightness,
                                                  WideSet[kBlendDarken],
                                                  GreyAvx512,
                                                  WideSet[kBlendMixExact],
                                                  WideSet[kBlendBrightnessExact],
                                                  WideSet[kBlendAverage],
                                                  WideSet[kBlendAverageSpare],
                                                  WideSet[kBlendBrightnessScale]};
#else
bool HasAvx2() { return false; }
#endif

const BlendKernel* StartupSet() {
#if defined(__x86_64__)
  if (HasAvx512()) return LookupSet;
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
  if (index == 2 && HasAvx512()) return LookupSet;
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

bool ActiveSetReadsLookups() {
#if defined(__x86_64__)
  return ActiveSet() == LookupSet;
#else
  return false;
#endif
}

}  // namespace vuDraw
