// The integer tables that stand for the float mix and brightness of full fields, checked
// against the float rule for every input: each pair of field values (and each single value for
// the brightness), five- and six-bit fields, over many weights.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/blend/blend_rows.h"

namespace {

// The documented rule, each product and the sum rounded to a float before the truncation.
int Mix(float a, int s, int d) {
  const volatile float x = a * static_cast<float>(s), y = (1.0f - a) * static_cast<float>(d);
  return static_cast<int>(x + y);
}
int Scale(float f, int s) {
  const volatile float x = static_cast<float>(s) * f;
  return static_cast<int>(x);
}

int Lookup(const vuDraw::BlendLookup& t, int f, int s, int d) {
  return static_cast<uint16_t>(t.add[f][0][s] + t.add[f][1][d]) >> 10;
}

std::vector<float> Weights() {
  std::vector<float> w = {0.0f, 1.0f, 0.5f, 0.3f, 0.1f, 0.7f, 0.25f, 1.0f / 3, 0.999f, 1e-6f};
  for (int i = 0; i <= 32; ++i) w.push_back(i / 32.0f);  // the gradient's steps
  uint32_t seed = 3;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 214013 + 2531011;
    w.push_back(static_cast<float>((seed >> 8) & 0xFFFFFF) / 16777215.0f);
  }
  return w;
}

TEST(BlendLookupTest, TheMixTablesGiveTheFloatRuleForEveryPair) {
  int found = 0;
  const std::vector<float> weights = Weights();
  for (const float a : weights) {
    vuDraw::BlendParams p;
    const uint16_t max[3] = {31, 63, 31};
    for (int f = 0; f < 3; ++f) p.max[f] = max[f], p.srcWeight[f] = a, p.dstWeight[f] = 1.0f - a;
    const vuDraw::BlendLookup* t = vuDraw::FindBlendLookup(p, true);
    if (t == nullptr) continue;  // the member then works in floats
    ++found;
    for (int f = 0; f < 3; ++f)
      for (int s = 0; s <= max[f]; ++s)
        for (int d = 0; d <= max[f]; ++d)
          ASSERT_EQ(Lookup(*t, f, s, d), Mix(a, s, d))
              << "weight " << a << " field " << f << " s " << s << " d " << d;
  }
  // Tables exist for almost every weight; the float kernel is a rare fallback.
  EXPECT_GE(found * 100, static_cast<int>(weights.size()) * 95);
}

TEST(BlendLookupTest, TheBrightnessTableIsTheFloatRuleForEveryValue) {
  for (const float f : Weights()) {
    vuDraw::BlendParams p;
    const uint16_t max[3] = {31, 63, 31};
    for (int k = 0; k < 3; ++k) p.max[k] = max[k], p.srcWeight[k] = f;
    const vuDraw::BlendLookup* t = vuDraw::FindBlendLookup(p, false);
    ASSERT_NE(t, nullptr) << "factor " << f;
    for (int k = 0; k < 3; ++k)
      for (int s = 0; s < 64; ++s)  // the upper half repeats a five-bit field's values
        ASSERT_EQ(Lookup(*t, k, s, s), Scale(f, s & max[k])) << "factor " << f << " value " << s;
  }
}

// Different weights per field, and a kept result that a second call with other weights must
// not reuse.
TEST(BlendLookupTest, EachFieldHasItsOwnWeightAndNewWeightsMakeNewTables) {
  vuDraw::BlendParams p;
  const float a[3] = {0.3f, 0.6f, 0.9f};
  for (int f = 0; f < 3; ++f) p.max[f] = 31, p.srcWeight[f] = a[f], p.dstWeight[f] = 1 - a[f];
  for (int round = 0; round < 2; ++round) {
    const vuDraw::BlendLookup* t = vuDraw::FindBlendLookup(p, true);
    ASSERT_NE(t, nullptr);
    for (int f = 0; f < 3; ++f)
      for (int s = 0; s < 32; ++s)
        for (int d = 0; d < 32; ++d)
          ASSERT_EQ(Lookup(*t, f, s, d), Mix(p.srcWeight[f], s, d)) << round << " " << f;
    for (int f = 0; f < 3; ++f) p.srcWeight[f] = 1 - a[f], p.dstWeight[f] = 1.0f - p.srcWeight[f];
  }
}

}  // namespace
