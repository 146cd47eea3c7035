// Conversions shared by the geometric effects: float to int the way a cast truncates, but
// defined for every input, and int arithmetic that saturates instead of overflowing, so that
// outside arguments only ever move pixels off the surface.
#pragma once
#include <algorithm>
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

// The value of `value` after `count` times `value += step` in float, in time that does not grow
// with count. Between two powers of two the floats lie on an even grid; once two steps inside
// one such interval have moved by the same amount, every step does (a sum half-way between two
// grid points goes to the even one, so the first step sets the parity for the rest) until the
// sum nears the interval's edge. That stretch is crossed in one multiplication, exact in double
// and landing on the grid; every other step is taken as the loop would.
inline float RepeatAdd(float value, float step, int64_t count) {
  constexpr double kTiny = 0x1p-125;  // below this the grid is that of the subnormals
  // The interval [lo, hi) of the grid holding v, and its spacing.
  const auto grid = [](double v, double* lo, double* hi, double* unit) {
    const double a = std::fabs(v);
    if (a < kTiny) {
      *lo = -kTiny, *hi = kTiny, *unit = 0x1p-149;
      return;
    }
    int e = 0;
    std::frexp(a, &e);  // a in [2^(e-1), 2^e)
    *lo = v < 0 ? -std::ldexp(1.0, e) : std::ldexp(1.0, e - 1);
    *hi = v < 0 ? -std::ldexp(1.0, e - 1) : std::ldexp(1.0, e);
    *unit = std::ldexp(1.0, e - 24);
    if (v < 0) *hi = std::nextafter(*hi, 0.0);  // -2^(e-1) itself belongs to the next interval
  };
  double before = NAN, last = NAN;  // the sums one and two steps back
  while (count > 0) {
    const float next = value + step;
    --count;
    if (next == value || std::isnan(next)) return next;  // the sum stays where it is from now on
    before = last;
    last = value;
    value = next;
    if (count == 0 || !std::isfinite(value) || std::isnan(before)) continue;
    double lo = 0, hi = 0, unit = 0;
    grid(value, &lo, &hi, &unit);
    const double d = static_cast<double>(value) - last;
    if (static_cast<double>(last) - before != d || before < lo || before >= hi || last < lo ||
        last >= hi)
      continue;
    // Every sum value + step of the stretch must fall inside the interval, off its edges.
    const double margin = std::fabs(static_cast<double>(step)) + 2 * unit;
    const double room = d > 0 ? (hi - margin) - value : value - (lo + margin);
    if (room <= 0) continue;
    int64_t n = static_cast<int64_t>(std::min(std::floor(room / std::fabs(d)), 9.0e15));
    n = std::min(n, count);
    const auto inside = [&](int64_t k) {
      const double at = value + static_cast<double>(k) * d;
      return at >= lo + margin && at <= hi - margin;
    };
    while (n > 0 && !inside(n - 1)) --n;
    if (n <= 0) continue;
    value = static_cast<float>(value + static_cast<double>(n) * d);
    count -= n;
    before = last = NAN;  // measured afresh from here
  }
  return value;
}

// Remainder that is never negative (m > 0).
inline int64_t Wrap(int64_t v, int64_t m) {
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}

}  // namespace vuDraw::geometry
