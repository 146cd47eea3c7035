// The integer tables and multipliers that stand for the float mix and brightness of full
// fields, checked against the float rule for every input: each pair of field values (and each
// single value for the brightness), five- and six-bit fields, over many weights; then the
// members through every processor's kernels, pixel by pixel, in both formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "blend_reference.h"
#include "draw/blend/blend_rows.h"
#include "engine/draw/draw_fixture.h"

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

// One 16-bit multiplier per field for every factor below 1: the high half of the product of
// the field in place, shifted anywhere a 16-bit pixel can hold it, is the float rule's value.
TEST(BlendLookupTest, TheBrightnessMultiplierIsTheFloatRuleForEveryValue) {
  for (const float f : Weights()) {
    vuDraw::BlendParams p;
    const uint16_t max[3] = {31, 63, 31};
    for (int k = 0; k < 3; ++k) p.max[k] = max[k], p.srcWeight[k] = f;
    const bool found = vuDraw::FindBrightnessScale(&p);
    if (f == 1.0f) {  // would need 65536: the member keeps its other kernels
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found) << "factor " << f;
    for (int k = 0; k < 3; ++k)
      for (int shift = 0; shift + (max[k] == 63 ? 6 : 5) <= 16; ++shift)
        for (int s = 0; s <= max[k]; ++s) {
          const uint32_t product = static_cast<uint32_t>(s << shift) * p.scale[k];
          ASSERT_EQ((product >> 16) & (max[k] << shift),
                    static_cast<uint32_t>(Scale(f, s) << shift))
              << "factor " << f << " value " << s << " shift " << shift;
        }
  }
  // A change of one field's factor alone is not answered from the kept set.
  vuDraw::BlendParams p;
  for (int k = 0; k < 3; ++k) p.max[k] = 31, p.srcWeight[k] = 0.5f;
  ASSERT_TRUE(vuDraw::FindBrightnessScale(&p));
  p.srcWeight[2] = 0.3f;
  ASSERT_TRUE(vuDraw::FindBrightnessScale(&p));
  EXPECT_EQ(p.scale[0], 32768);
  EXPECT_EQ((31 * p.scale[2]) >> 16, Scale(0.3f, 31));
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

// Through the members with each processor's kernels (the tables, the multipliers or the
// floats, as the set has them): a picture large enough for the table search, every pair of
// field values for each field, in both formats; the float rule per pixel.
class BlendLookupDrawTest
    : public vutest::EngineTest,
      public ::testing::WithParamInterface<std::tuple<drawtest::PixelFormat, int>> {
 protected:
  void TearDown() override {
    vuDraw::UseBlendKernelSet(-1);
    EngineTest::TearDown();
  }
};

TEST_P(BlendLookupDrawTest, DrawAlphaAndDrawBrightnessGiveTheFloatRuleEverywhere) {
  constexpr int kW = 320, kH = 256;
  drawtest::StartScreen(kW, kH, std::get<0>(GetParam()));
  if (!vuDraw::UseBlendKernelSet(std::get<1>(GetParam())))
    GTEST_SKIP() << "this processor lacks the instruction set";
  using vuDraw::state;
  const int shift[3] = {state.redShift, state.greenShift, state.blueShift};
  const int max[3] = {static_cast<int>(state.redMax), static_cast<int>(state.greenMax),
                      static_cast<int>(state.blueMax)};
  // Pixel (x, y) of the source holds s = x % 64 and the back buffer d = y % 64 in every field
  // (each limited to its maximum), so each pair occurs; the source is never 0 (s + 1 below).
  auto pixel = [&](int v) {
    uint32_t p = 0;
    for (int f = 0; f < 3; ++f) p |= static_cast<uint32_t>(v & max[f]) << shift[f];
    return static_cast<uint16_t>(p);
  };
  const int obj = vuDraw::CreateObject(kW, kH, 2);
  ASSERT_GE(obj, 4);
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      src.Row(y)[x] = pixel(x % 64) != 0 ? pixel(x % 64) : pixel(1);
      drawtest::Back().Row(y)[x] = pixel(y % 64);
    }
  const std::vector<uint16_t> back = drawtest::Pixels(drawtest::Back());
  for (const float a : {0.3f, 0.8123f, 0.05f, 0.5f, 0.7f, 1.0f}) {
    for (const bool alpha : {true, false}) {
      std::copy(back.begin(), back.end(), drawtest::Back().pixels.begin());
      ASSERT_EQ(alpha ? vuDraw::DrawAlpha(0, 0, a, obj, 0, 0, kW, kH)
                      : vuDraw::DrawBrightness(0, 0, a, obj, 0, 0, kW, kH),
                1);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint16_t s = src.Row(y)[x], d = back[static_cast<size_t>(y) * kW + x];
          uint32_t want = 0;
          for (int f = 0; f < 3; ++f) {
            const int sc = (s >> shift[f]) & max[f], dc = (d >> shift[f]) & max[f];
            want |= static_cast<uint32_t>(alpha ? Mix(a, sc, dc) : Scale(a, sc)) << shift[f];
          }
          ASSERT_EQ(drawtest::BackPixel(x, y), want)
              << (alpha ? "DrawAlpha " : "DrawBrightness ") << a << " at " << x << ", " << y;
        }
    }
  }
}

// Every 16-bit source value once (a 256 x 256 picture; 0 stays transparent), over a back
// buffer that keeps its pixels where the source is 0; the rule through the pixel table.
TEST_P(BlendLookupDrawTest, DrawGreyGivesTheRuleForEveryPixelValue) {
  constexpr int kW = 256, kH = 256;
  drawtest::StartScreen(kW, kH, std::get<0>(GetParam()));
  if (!vuDraw::UseBlendKernelSet(std::get<1>(GetParam())))
    GTEST_SKIP() << "this processor lacks the instruction set";
  const int obj = vuDraw::CreateObject(kW, kH, 2);
  ASSERT_GE(obj, 4);
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      src.Row(y)[x] = static_cast<uint16_t>(y * kW + x);
      drawtest::Back().Row(y)[x] = 0x1234;
    }
  ASSERT_EQ(vuDraw::DrawGrey(0, 0, obj, 0, 0, kW, kH), 1);
  for (int v = 0; v < 65536; ++v) {
    const uint16_t s = static_cast<uint16_t>(v);
    const int g =
        vuDraw::state
            .average3Table[blendref::detail::FiveOf(s, 0) + blendref::detail::FiveOf(s, 1) +
                           blendref::detail::FiveOf(s, 2)];
    const int grey[3] = {g, g, g};
    const uint16_t want = v == 0 ? 0x1234 : blendref::detail::Five3(grey);
    ASSERT_EQ(drawtest::BackPixel(v % kW, v / kW), want) << "source " << std::hex << v;
  }
}

std::string PathName(const ::testing::TestParamInfo<std::tuple<drawtest::PixelFormat, int>>& info) {
  const char* const sets[] = {"Baseline", "Avx2", "Avx512"};
  return std::string(vuPlatform::IsRgb555(std::get<0>(info.param)) ? "Rgb555" : "Rgb565") +
         sets[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FormatsAndProcessors, BlendLookupDrawTest,
                         ::testing::Combine(::testing::Values(vuPlatform::kRgb565,
                                                              vuPlatform::kRgb555),
                                            ::testing::Values(0, 1, 2)),
                         PathName);

}  // namespace
