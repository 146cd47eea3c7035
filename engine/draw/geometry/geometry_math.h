// Conversions shared by the geometric effects: float to int the way a cast truncates, but
// defined for every input, and int arithmetic that saturates instead of overflowing, so that
// outside arguments only ever move pixels off the surface.
#pragma once
#include <climits>
#include <cmath>
#include <cstdint>

namespace vuDraw::geometry {

// Truncates towards zero like a cast; false for NaN, infinities and values outside the int
// range, which no cast could give.
inline bool TruncToInt(double v, int* out) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
  *out = static_cast<int>(v);
  return true;
}

// Truncation that saturates at the int range; NaN gives 0.
inline int TruncSaturated(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return INT_MIN;
  if (v >= 2147483647.0) return INT_MAX;
  return static_cast<int>(v);
}

inline int Saturate(int64_t v) {
  return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Remainder that is never negative (m > 0).
inline int64_t Wrap(int64_t v, int64_t m) {
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace vuDraw::geometry
