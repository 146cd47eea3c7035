// The float mix of full fields as two integer tables per field: c' = (A[s] + B[d]) >> 10 must
// equal (int)(a * s + b * d) computed in floats for every pair, which is a set of difference
// constraints on the entries (A[s] + B[d] within one 1024-wide step). A guess from the weights
// is corrected until every constraint holds, and the result is checked against the rule. Also
// the brightness as one multiplier per field, found and checked the same way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "draw/blend/blend_rows.h"

namespace vuDraw {
namespace {

constexpr int kStep = 1 << 10;

// The rule as the float kernel computes it, each product and the sum rounded to a float.
int FloatRule(float ws, float wd, int s, int d) {
  const volatile float a = ws * static_cast<float>(s), b = wd * static_cast<float>(d);
  return static_cast<int>(a + b);
}

bool SolveField(float ws, float wd, int max, bool readsBack, uint16_t out[2][64]) {
  const int n = max + 1, dn = readsBack ? n : 1;
  int want[64][64];
  for (int s = 0; s < n; ++s)
    for (int d = 0; d < dn; ++d) want[s][d] = FloatRule(ws, readsBack ? wd : 0.0f, s, d);
  int A[64], B[64] = {};
  for (int s = 0; s < n; ++s)  // without the destination the table is the rule itself
    A[s] = readsBack ? static_cast<int>(std::floor(ws * s * kStep)) : want[s][0] * kStep;
  for (int d = 0; d < dn; ++d)
    B[d] = readsBack ? static_cast<int>(std::floor(wd * d * kStep)) + kStep / 2 : 0;
  // Lower A where a sum passes its step, raise B where one falls short: the least corrections
  // that meet every constraint, reached in at most a few passes per entry.
  bool settled = false;
  for (int pass = 0; pass < 4 * n && !settled; ++pass) {
    settled = true;
    for (int s = 0; s < n; ++s)
      for (int d = 0; d < dn; ++d)
        if (A[s] + B[d] > want[s][d] * kStep + kStep - 1)
          A[s] = want[s][d] * kStep + kStep - 1 - B[d], settled = false;
    for (int s = 0; s < n; ++s)
      for (int d = 0; d < dn; ++d)
        if (A[s] + B[d] < want[s][d] * kStep) {
          if (!readsBack) return false;  // B stays 0: only A may move
          B[d] = want[s][d] * kStep - A[s], settled = false;
        }
  }
  for (int s = 0; s < n; ++s)
    for (int d = 0; d < dn; ++d) {
      const int sum = A[s] + B[d];
      if (sum < 0 || sum > 0xFFFF || sum / kStep != want[s][d]) return false;
    }
  for (int i = 0; i < 64; ++i) {
    out[0][i] = static_cast<uint16_t>(A[i & max]);
    out[1][i] = static_cast<uint16_t>(readsBack ? B[i & max] : 0);
  }
  return true;
}

// The least multiplier m with (v * m) >> 16 == (int)(v * w) for every v up to max, checked
// for each v; false where none fits 16 bits. Each v bounds m from both sides.
bool SolveScale(float w, int max, uint16_t* out) {
  int64_t lo = 0, hi = 0xFFFF;
  for (int v = 1; v <= max; ++v) {
    const int64_t want = FloatRule(w, 0.0f, v, 0);
    lo = std::max(lo, (want * 65536 + v - 1) / v);
    hi = std::min(hi, ((want + 1) * 65536 + v - 1) / v - 1);
  }
  if (lo > hi) return false;
  for (int v = 0; v <= max; ++v)
    if (((v * lo) >> 16) != FloatRule(w, 0.0f, v, 0)) return false;
  *out = static_cast<uint16_t>(lo);
  return true;
}

}  // namespace

bool FindBrightnessScale(BlendParams* p) {
  static float keptWeight[3] = {-1, -1, -1};
  static uint16_t keptMax[3] = {}, keptScale[3] = {};
  static bool keptFound = false;
  bool same = true;
  for (int f = 0; f < 3; ++f)
    same = same && p->srcWeight[f] == keptWeight[f] && p->max[f] == keptMax[f];
  if (!same) {
    keptFound = true;
    for (int f = 0; f < 3; ++f) {
      keptWeight[f] = p->srcWeight[f], keptMax[f] = p->max[f];
      keptFound =
          keptFound && p->max[f] <= 63 && SolveScale(p->srcWeight[f], p->max[f], &keptScale[f]);
    }
  }
  for (int f = 0; f < 3; ++f) p->scale[f] = keptScale[f];
  return keptFound;
}

const BlendLookup* FindBlendLookup(const BlendParams& p, bool readsBack, bool search) {
  // The last tables of each kind: a mix and a brightness can alternate without a new search.
  struct Kept {
    BlendLookup tables;
    float ws[3] = {-1, -1, -1}, wd[3] = {-1, -1, -1};
    uint16_t max[3] = {};
    bool found = false;
  };
  static Kept kept[2];
  Kept& k = kept[readsBack ? 1 : 0];
  bool same = true;
  for (int f = 0; f < 3; ++f)
    same = same && p.srcWeight[f] == k.ws[f] && p.max[f] == k.max[f] &&
           (!readsBack || p.dstWeight[f] == k.wd[f]);
  if (!same && !search) return nullptr;
  if (!same) {
    k.found = true;
    for (int f = 0; f < 3 && k.found; ++f) {
      const int max = p.max[f];
      k.found = (max == 31 || max == 63) &&
                SolveField(p.srcWeight[f], p.dstWeight[f], max, readsBack, k.tables.add[f]);
    }
    for (int f = 0; f < 3; ++f)
      k.ws[f] = p.srcWeight[f], k.wd[f] = p.dstWeight[f], k.max[f] = p.max[f];
  }
  return k.found ? &k.tables : nullptr;
}

}  // namespace vuDraw
