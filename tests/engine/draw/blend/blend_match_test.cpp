// Every blend member against its plain version, bit for bit: random pictures with transparent
// runs and saturated fields, random arguments within the documented ranges, rectangles that
// the clip rectangle cuts on every side, in both pixel formats and with each processor's
// kernels. Then the clamps: arguments outside the ranges draw like the nearest value inside.
#include <cmath>
#include <limits>
#include <tuple>

#include "blend_reference.h"
#include "draw/blend/blend_rows.h"
#include "engine/draw/draw_fixture.h"

namespace {

using blendref::Call;
using blendref::Member;
using blendref::Picture;
using drawtest::PixelFormat;
using vuDraw::state;

constexpr int kScreenW = 48, kScreenH = 40, kSourceW = 40, kSourceH = 34;
const vuPlatform::Rect kClip{4, 3, 44, 37};

struct Random {
  uint32_t seed;
  int Next() {
    seed = seed * 214013 + 2531011;
    return (seed >> 16) & 0x7FFF;
  }
  int Range(int lo, int hi) { return lo + Next() % (hi - lo + 1); }  // inclusive
  float Unit() {
    switch (Next() % 6) {
      case 0:
        return 0.0f;
      case 1:
        return 1.0f;
      case 2:
        return 0.5f;
      default:
        return static_cast<float>(Next()) / 32767.0f;
    }
  }
};

class BlendMatchTest : public vutest::EngineTest,
                       public ::testing::WithParamInterface<std::tuple<PixelFormat, int>> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(kScreenW, kScreenH, std::get<0>(GetParam()));
    if (!vuDraw::UseBlendKernelSet(std::get<1>(GetParam())))
      GTEST_SKIP() << "this processor lacks the instruction set";
    obj_ = vuDraw::CreateObject(kSourceW, kSourceH, 2);
    ASSERT_GE(obj_, 4);
  }
  void TearDown() override {
    vuDraw::UseBlendKernelSet(-1);
    EngineTest::TearDown();
  }

  // A pixel of the format: often a field at 0 or its maximum, so sums saturate.
  uint16_t Colour(Random& rnd) {
    const uint32_t masks[3] = {state.redMask, state.greenMask, state.blueMask};
    uint32_t p = 0;
    for (uint32_t m : masks) {
      const int pick = rnd.Next() % 4;
      p |= (pick == 0 ? 0 : pick == 1 ? m : static_cast<uint32_t>(rnd.Next() * 2 + 1)) & m;
    }
    return static_cast<uint16_t>(p);
  }
  // Transparent runs of a few pixels, single holes, and opaque runs.
  void Paint(vuDraw::PixelBlock& pixels, Random& rnd, bool holes) {
    int run = 0;
    bool clear = false;
    for (uint16_t& p : pixels) {
      if (run-- <= 0) run = rnd.Range(0, 20), clear = holes && rnd.Next() % 3 == 0;
      p = clear ? 0 : Colour(rnd);
    }
  }

  Call RandomCall(Member m, Random& rnd) {
    Call c;
    c.member = m;
    c.x = rnd.Range(-14, kScreenW - 6);
    c.y = rnd.Range(-12, kScreenH - 6);
    c.left = rnd.Range(0, kSourceW / 2);
    c.top = rnd.Range(0, kSourceH / 2);
    c.right = rnd.Range(c.left - 2, kSourceW);
    c.bottom = rnd.Range(c.top - 2, kSourceH);
    for (int f = 0; f < 3; ++f) {
      c.levels[f] = rnd.Range(0, 31);
      c.factors[f] = rnd.Unit();
    }
    if (m == Member::kChannels)
      for (int& keep : c.levels) keep = rnd.Next() % 2;
    if (m == Member::kGlow)
      for (int& shift : c.levels) shift = rnd.Range(0, 3);
    c.vertical = rnd.Next() % 2;
    const int starts[] = {0, 1, 3, 40, -1, 65536 + 2};  // taken as unsigned 16-bit values
    c.start = starts[rnd.Next() % 6];
    c.step = rnd.Range(1, 3);
    c.directions = rnd.Next() & 0xFF;
    c.drawSelf = rnd.Next() % 2;
    blendref::detail::Walk w{};
    if (blendref::detail::Clip(c, &w) && w.w > 0 && w.h > 0)
      c.n = rnd.Range(1, std::min({w.w, w.h, 6}));
    return c;
  }

  // Draws the call both ways on the same pictures; false (with a message) where they differ.
  ::testing::AssertionResult Matches(const Call& c, const Picture& source) {
    Picture expected{kScreenW, kScreenH, drawtest::Pixels(drawtest::Back())};
    int position = state.glowNoisePosition;
    const int want = blendref::Reference(c, source, &expected, &position);
    const int got = blendref::Engine(c, obj_);
    if (got != want) return ::testing::AssertionFailure() << blendref::Describe(c) << " result";
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x)
        if (expected.At(x, y) != drawtest::BackPixel(x, y))
          return ::testing::AssertionFailure()
                 << blendref::Describe(c) << ": pixel (" << x << ", " << y << ") is " << std::hex
                 << drawtest::BackPixel(x, y) << ", plain version " << expected.At(x, y);
    if (position != state.glowNoisePosition)
      return ::testing::AssertionFailure() << blendref::Describe(c) << " noise position";
    return ::testing::AssertionSuccess();
  }

  int obj_ = 0;
};

TEST_P(BlendMatchTest, EveryMemberMatchesItsPlainVersion) {
  Random rnd{static_cast<uint32_t>(7 + std::get<1>(GetParam()))};
  vuDraw::SetClip(kClip.left, kClip.top, kClip.right, kClip.bottom);
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj_);
  for (int m = 0; m < blendref::kMemberCount; ++m) {
    for (int round = 0; round < 40; ++round) {
      Paint(src.pixels, rnd, true);
      Paint(drawtest::Back().pixels, rnd, round % 2 == 0);
      state.glowNoisePosition = round == 1 ? 9990 : rnd.Range(0, 9999);  // 1: wraps to 0
      const Picture source{kSourceW, kSourceH, drawtest::Pixels(src)};
      ASSERT_TRUE(Matches(RandomCall(static_cast<Member>(m), rnd), source));
    }
  }
}

// A 5-5-5 pixel with its top bit set reads as black through pixelToRgb5, in the five-bit
// members as in the pixel effects; the full-component members take its fields as they lie.
// Such pixels on both surfaces, some of them the top bit alone (opaque, and black).
TEST_P(BlendMatchTest, PixelsWithTheSpareBitSetReadAsThePixelTableSays) {
  if (!vuPlatform::IsRgb555(std::get<0>(GetParam()))) GTEST_SKIP() << "5-6-5 has no spare bit";
  Random rnd{static_cast<uint32_t>(31 + std::get<1>(GetParam()))};
  vuDraw::SetClip(kClip.left, kClip.top, kClip.right, kClip.bottom);
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj_);
  auto spare = [&](vuDraw::PixelBlock& pixels, bool keepClear) {
    for (uint16_t& p : pixels) {
      if (keepClear && p == 0) continue;
      const int pick = rnd.Next() % 4;
      if (pick == 0) p = 0x8000;
      if (pick == 1) p |= 0x8000;
    }
  };
  for (int m = 0; m < blendref::kMemberCount; ++m) {
    for (int round = 0; round < 12; ++round) {
      Paint(src.pixels, rnd, true);
      spare(src.pixels, true);
      Paint(drawtest::Back().pixels, rnd, false);
      spare(drawtest::Back().pixels, false);
      state.glowNoisePosition = rnd.Range(0, 9999);
      const Picture source{kSourceW, kSourceH, drawtest::Pixels(src)};
      const ::testing::AssertionResult same =
          Matches(RandomCall(static_cast<Member>(m), rnd), source);
      EXPECT_TRUE(same);
      if (!same) break;  // one report per member
    }
  }
}

// The displacement's cut L = (int)(31 - 31 x f) holds for any factor: past 1 the background
// moves further than at 1, below 0 it stays, and huge or infinite factors read nothing outside.
TEST_P(BlendMatchTest, DisplaceFollowsItsRuleForFactorsOutsideZeroToOne) {
  Random rnd{41};
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj_);
  const Picture source{kSourceW, kSourceH, drawtest::Pixels(src)};
  for (const float f : {1.25f, 1.5f, 3.0f, 9.0f, -0.5f, -5.0f}) {
    Paint(src.pixels, rnd, true);
    Paint(drawtest::Back().pixels, rnd, false);
    Call c;
    c.member = Member::kDisplace;
    c.x = 6, c.y = 5, c.left = 2, c.top = 3, c.right = 34, c.bottom = 23;
    c.factors[0] = f;
    const Picture painted{kSourceW, kSourceH, drawtest::Pixels(src)};
    EXPECT_TRUE(Matches(c, painted));
  }
  for (const float f : {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
    Paint(drawtest::Back().pixels, rnd, false);
    const vuDraw::PixelBlock before = drawtest::Back().pixels;
    EXPECT_EQ(vuDraw::DrawDisplace(6, 5, f, obj_, 2, 3, 34, 23), 1) << f;
    EXPECT_EQ(drawtest::Back().pixels, before) << f;  // every shift leaves the frame: k = 0
  }
}

// Out-of-range arguments draw exactly as the nearest value in range.
TEST_P(BlendMatchTest, ArgumentsOutsideTheRangesAreClamped) {
  Random rnd{99};
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj_);
  Paint(src.pixels, rnd, true);
  vuDraw::PixelBlock back = drawtest::Back().pixels;
  for (uint16_t& p : back) p = Colour(rnd);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Member member;
    int outLevels[3];
    float outFactors[3];
    int outN;
    int inLevels[3];
    float inFactors[3];
    int inN;
  } cases[] = {
      {Member::kAlpha, {}, {1.5f}, 1, {}, {1.0f}, 1},
      {Member::kAlpha, {}, {-2.0f}, 1, {}, {0.0f}, 1},
      {Member::kAlpha, {}, {nan}, 1, {}, {0.0f}, 1},
      {Member::kAlphaRGB, {}, {7.0f, -1.0f, 0.25f}, 1, {}, {1.0f, 0.0f, 0.25f}, 1},
      {Member::kCrossFade, {40}, {}, 1, {31}, {}, 1},
      {Member::kCrossFade, {-3}, {}, 1, {0}, {}, 1},
      {Member::kCrossFadeRGB, {99, -99, 12}, {}, 1, {31, 0, 12}, {}, 1},
      {Member::kAlphaGradient, {}, {3.0f, -3.0f, nan}, 1, {}, {1.0f, 0.0f, 0.0f}, 1},
      {Member::kCrossFadeGradient, {-8, 32, 5}, {}, 1, {0, 31, 5}, {}, 1},
      {Member::kAddLevel, {}, {2.0f}, 1, {}, {1.0f}, 1},
      {Member::kAddLevel, {}, {-1.0f}, 1, {}, {0.0f}, 1},
      {Member::kBrightness, {}, {1.75f}, 1, {}, {1.0f}, 1},
      {Member::kBrightnessRGB, {}, {-1.0f, 4.0f, 0.5f}, 1, {}, {0.0f, 1.0f, 0.5f}, 1},
      {Member::kDarken, {1000}, {}, 1, {31}, {}, 1},
      {Member::kDarkenRGB, {-1, 50, 3}, {}, 1, {0, 31, 3}, {}, 1},
      {Member::kBlur, {}, {}, 0, {}, {}, 1},
      {Member::kBlur, {}, {}, -7, {}, {}, 1},
      {Member::kBlur, {}, {}, 1000, {}, {}, 20},  // the rectangle's smaller side
      {Member::kDisplace, {}, {nan}, 1, {}, {0.0f}, 1},
      {Member::kGlow, {-1, 9, 40}, {}, 1, {0, 5, 5}, {}, 1},
  };
  for (const Case& k : cases) {
    Call out;
    out.member = k.member;
    out.x = 6, out.y = 5, out.left = 2, out.top = 3, out.right = 34, out.bottom = 23;
    out.vertical = 1, out.directions = 0xFF, out.drawSelf = 1;
    Call in = out;
    for (int f = 0; f < 3; ++f) {
      out.levels[f] = k.outLevels[f], in.levels[f] = k.inLevels[f];
      out.factors[f] = k.outFactors[f], in.factors[f] = k.inFactors[f];
    }
    if (k.member == Member::kAlpha || k.member == Member::kCrossFade ||
        k.member == Member::kAddLevel || k.member == Member::kBrightness ||
        k.member == Member::kDarken || k.member == Member::kDisplace) {
      for (int f = 1; f < 3; ++f) in.levels[f] = out.levels[f] = 0;
    }
    out.n = k.outN, in.n = k.inN;
    drawtest::Back().pixels = back;
    state.glowNoisePosition = 0;
    ASSERT_EQ(blendref::Engine(in, obj_), 1) << blendref::Describe(in);
    const vuDraw::PixelBlock want = drawtest::Back().pixels;
    drawtest::Back().pixels = back;
    state.glowNoisePosition = 0;
    ASSERT_EQ(blendref::Engine(out, obj_), 1) << blendref::Describe(out);
    EXPECT_EQ(drawtest::Back().pixels, want) << blendref::Describe(out);
  }
}

// A clip rectangle larger than the back buffer lets no member write or read past it: rays and
// edges stop at the buffer's border, as if the clip were the screen.
TEST_P(BlendMatchTest, AClipLargerThanTheScreenStopsAtItsEdges) {
  Random rnd{5};
  vuDraw::Surface& src = *vuDraw::ObjectSurface(obj_);
  Paint(src.pixels, rnd, true);
  vuDraw::PixelBlock back = drawtest::Back().pixels;
  for (uint16_t& p : back) p = Colour(rnd);
  for (int m = 0; m < blendref::kMemberCount; ++m) {
    Call c = RandomCall(static_cast<Member>(m), rnd);
    c.x = kScreenW - kSourceW, c.y = kScreenH - kSourceH;
    c.left = 0, c.top = 0, c.right = kSourceW, c.bottom = kSourceH, c.n = 3;
    c.directions = 0xFF;
    drawtest::Back().pixels = back;
    vuDraw::SetClip(0, 0, kScreenW, kScreenH);
    state.glowNoisePosition = 0;
    ASSERT_EQ(blendref::Engine(c, obj_), 1);
    const vuDraw::PixelBlock want = drawtest::Back().pixels;
    drawtest::Back().pixels = back;
    vuDraw::SetClip(-100, -100, kScreenW + 100, kScreenH + 100);
    state.glowNoisePosition = 0;
    ASSERT_EQ(blendref::Engine(c, obj_), 1) << blendref::Describe(c);
    EXPECT_EQ(drawtest::Back().pixels, want) << blendref::Describe(c);
  }
}

std::string ParamName(const ::testing::TestParamInfo<std::tuple<PixelFormat, int>>& info) {
  const char* const sets[] = {"Baseline", "Avx2", "Avx512"};
  return std::string(vuPlatform::IsRgb555(std::get<0>(info.param)) ? "Rgb555" : "Rgb565") +
         sets[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FormatsAndProcessors, BlendMatchTest,
                         ::testing::Combine(::testing::Values(vuPlatform::kRgb565,
                                                              vuPlatform::kRgb555),
                                            ::testing::Values(0, 1, 2)),
                         ParamName);

}  // namespace
