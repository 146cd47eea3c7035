// The floor's zoom over hidden rows: RepeatAdd against the float loop it stands for, bit for
// bit, over starts and steps of every kind (ties half-way between floats, sums crossing powers
// of two and zero, subnormals, steps too small to move the sum, infinities and NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "draw/geometry/geometry_math.h"

namespace {

float Loop(float value, float step, int64_t count) {
  for (int64_t k = 0; k < count; ++k) value += step;
  return value;
}

uint32_t Bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

void ExpectSame(float value, float step, int64_t count) {
  const float want = Loop(value, step, count);
  const float got = vuDraw::geometry::RepeatAdd(value, step, count);
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << value << " + " << step << " x " << count;
  } else {
    EXPECT_EQ(Bits(got), Bits(want)) << std::hexfloat << value << " + " << step << " x " << count
                                     << ": " << got << " for " << want;
  }
}

TEST(RepeatAdd, GivesTheLoopsFloatForChosenCases) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float value, step;
  } cases[] = {
      {1.0f, 0.1f},      {0.5f, 0.01f},
      {2.0f, -0.05f},    {-1.0f, 0.125f},
      {1.0f, 0x1p-24f},  {1.0f, 0x1p-23f},
      {1.0f, 0x3p-24f},  {1.0f + 0x1p-23f, 0x1p-24f},
      {3.0f, 0x5p-23f},  {-3.0f, -0x5p-23f},
      {1e-3f, -1e-6f},   {0.0f, 1e-40f},
      {1e-38f, -1e-39f}, {0x1p-126f, -0x1p-149f},
      {1e30f, 1e22f},    {1e30f, 1.0f},
      {3e38f, 1e37f},    {inf, 1.0f},
      {1.0f, inf},       {inf, -inf},
      {nan, 1.0f},       {1.0f, nan},
      {0.0f, -0.0f},     {-0.0f, 0.0f},
      {100.0f, -0.3f},   {0.7f, 0.0f},
  };
  for (const auto& c : cases)
    for (int64_t n : {0, 1, 2, 3, 7, 100, 4099, 100000, 3000000}) ExpectSame(c.value, c.step, n);
}

TEST(RepeatAdd, GivesTheLoopsFloatForRandomCases) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> exponent(-30, 20);
  std::uniform_real_distribution<float> mantissa(-2.0f, 2.0f);
  std::uniform_int_distribution<int64_t> count(0, 60000);
  for (int i = 0; i < 3000; ++i) {
    const float value = std::ldexp(mantissa(random), exponent(random));
    float step = std::ldexp(mantissa(random), exponent(random));
    // Every fourth step is a whole number of half grid steps of the start, so sums fall
    // half-way between floats.
    if (i % 4 == 0 && value != 0) {
      int e = 0;
      std::frexp(value, &e);
      step = std::ldexp(static_cast<float>(static_cast<int>(mantissa(random) * 8)) + 0.5f, e - 25);
    }
    ExpectSame(value, step, count(random));
  }
}

TEST(RepeatAdd, ALongWalkCostsLittle) {
  // 2^31 steps by the loop would take seconds; the answer is the loop's all the same, which
  // here is known: steps of 0.25 from 0 reach 2^22, where 0.25 is half the spacing of the
  // floats and the tie goes back to 2^22 every time.
  EXPECT_EQ(vuDraw::geometry::RepeatAdd(0.0f, 0.25f, int64_t{1} << 31), 0x1p22f);
  ExpectSame(0.0f, 0.25f, int64_t{1} << 25);
}

}  // namespace
