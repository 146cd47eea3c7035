// The blend members' shared frame (transparent 0, clipping, the two locks and their failures)
// for every member, and the values the rules give at their edges: halving white, cross-fades
// at the ends of the level range, saturation, the gradient's first rows, a blur of one pixel
// and the lowest green bit of a 5-6-5 buffer.
#include "blend_reference.h"
#include "engine/draw/draw_fixture.h"

namespace {

using blendref::Call;
using blendref::Member;
using drawtest::BackPixel;
using drawtest::PixelFormat;
using vuDraw::state;

// A call of each member with arguments that change what they touch.
Call Sample(Member m) {
  Call c;
  c.member = m;
  c.x = 2, c.y = 2, c.left = 0, c.top = 0, c.right = 8, c.bottom = 8;
  c.levels[0] = 20, c.levels[1] = 10, c.levels[2] = 25;
  if (m == Member::kChannels) c.levels[0] = 1, c.levels[1] = 0, c.levels[2] = 1;
  if (m == Member::kGlow) c.levels[0] = c.levels[1] = c.levels[2] = 0;
  c.factors[0] = 0.75f, c.factors[1] = 0.25f, c.factors[2] = 0.5f;
  c.vertical = 1, c.start = 0, c.step = 1, c.n = 2, c.directions = 0xFF, c.drawSelf = 1;
  if (m == Member::kDisplace) c.factors[0] = 1.0f;
  return c;
}

class BlendTest : public vutest::EngineTest, public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(16, 16, GetParam());
    obj_ = vuDraw::CreateObject(8, 8, 2);
    ASSERT_GE(obj_, 4);
  }
  bool Is565() const { return !vuPlatform::IsRgb555(GetParam()); }
  vuDraw::Surface& Source() { return *vuDraw::ObjectSurface(obj_); }
  uint16_t White() const { return static_cast<uint16_t>(state.whitePixel); }
  uint16_t Rgb(int r, int g, int b) const {  // full fields
    return static_cast<uint16_t>(r << state.redShift | g << state.greenShift |
                                 b << state.blueShift);
  }
  uint16_t Rgb5(int r, int g, int b) const {  // five-bit fields
    return static_cast<uint16_t>(r << state.red5Shift | g << state.green5Shift |
                                 b << state.blue5Shift);
  }
  int obj_ = 0;
};

// ---- the frame, for every member ----------------------------------------------------------------

TEST_P(BlendTest, ATransparentSourceNeverChangesTheBackBuffer) {
  drawtest::FillSurface(Source(), 0);
  for (size_t i = 0; i < drawtest::Back().pixels.size(); ++i)
    drawtest::Back().pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 7) & White();
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  for (int m = 0; m < blendref::kMemberCount; ++m) {
    const Call c = Sample(static_cast<Member>(m));
    state.glowNoisePosition = 17;
    EXPECT_EQ(blendref::Engine(c, obj_), 1) << blendref::Name(c.member);
    EXPECT_EQ(drawtest::Back().pixels, before) << blendref::Name(c.member);
    EXPECT_EQ(state.glowNoisePosition, 17) << blendref::Name(c.member);
  }
}

// Clipped away wholly: done, with nothing locked (the source is lost, so a lock would fail).
// A refused lock of either surface: 0, nothing drawn, the other surface unlocked again.
TEST_P(BlendTest, ClippingAndLocks) {
  drawtest::FillSurface(Source(), White());
  drawtest::FillSurface(drawtest::Back(), Rgb(1, 1, 1));
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  for (int m = 0; m < blendref::kMemberCount; ++m) {
    Call c = Sample(static_cast<Member>(m));
    const char* name = blendref::Name(c.member);
    Source().lost = true;
    vuDraw::SetClip(12, 12, 16, 16);  // the rectangle lands at (2, 2)..(10, 10)
    EXPECT_EQ(blendref::Engine(c, obj_), 1) << name;
    vuDraw::SetClip(0, 0, 16, 16);
    EXPECT_EQ(blendref::Engine(c, obj_), 0) << name << ": lost source";
    EXPECT_EQ(drawtest::Back().lockCount, 0) << name;
    Source().lost = false;
    drawtest::Back().lost = true;
    EXPECT_EQ(blendref::Engine(c, obj_), 0) << name << ": lost back buffer";
    EXPECT_EQ(Source().lockCount, 0) << name;
    drawtest::Back().lost = false;
    EXPECT_EQ(drawtest::Back().pixels, before) << name;
    // A rectangle reaching past its object is refused whole, like the plain copy's.
    c.right = 9;
    EXPECT_EQ(blendref::Engine(c, obj_), 0) << name << ": rectangle past the object";
    EXPECT_EQ(drawtest::Back().pixels, before) << name;
    c = Sample(static_cast<Member>(m));
    EXPECT_EQ(blendref::Engine(c, 999), 0) << name << ": no such object";
    EXPECT_EQ(blendref::Engine(c, obj_), 1) << name;
    EXPECT_EQ(Source().lockCount + drawtest::Back().lockCount, 0) << name;
    drawtest::Back().pixels = before;
  }
}

// On 5-6-5 the five-bit members write green's lowest bit as 0; the others keep the source's
// (or the background's) bit.
TEST_P(BlendTest, LowestGreenBitOf565) {
  if (!Is565()) GTEST_SKIP() << "a 5-5-5 green has no sixth bit";
  struct Case {
    Member member;
    bool keeps;
  } cases[] = {
      {Member::kHalf, true},
      {Member::kAlpha, true},
      {Member::kAlphaRGB, true},
      {Member::kCrossFade, false},
      {Member::kCrossFadeRGB, false},
      {Member::kAlphaGradient, true},
      {Member::kCrossFadeGradient, false},
      {Member::kAdd, false},
      {Member::kAddLevel, false},
      {Member::kSubtract, false},
      {Member::kChannels, true},
      {Member::kBrightness, true},
      {Member::kBrightnessRGB, true},
      {Member::kDarken, false},
      {Member::kDarkenRGB, false},
      {Member::kBlur, false},
      {Member::kGrey, false},
      {Member::kDisplace, true},
      {Member::kGlow, false},     // rays from the pixels to the right and below
      {Member::kSoftEdge, true},  // no transparent neighbour: the source pixel as it is
  };
  for (const Case& k : cases) {
    drawtest::FillSurface(Source(), Rgb(16, 33, 16));  // green's lowest bit set
    drawtest::FillSurface(drawtest::Back(), Rgb(8, 43, 8));
    Call c = Sample(k.member);
    c.factors[0] = c.factors[1] = c.factors[2] = 1.0f;  // full members: the source itself
    c.levels[0] = c.levels[1] = c.levels[2] = k.member == Member::kChannels ? 1 : 31;
    if (k.member == Member::kGlow) c.levels[0] = c.levels[1] = c.levels[2] = 0;  // shifts
    ASSERT_EQ(blendref::Engine(c, obj_), 1);
    EXPECT_EQ(BackPixel(5, 5) & 0x20, k.keeps ? 0x20 : 0) << blendref::Name(k.member);
  }
}

// ---- values at the edges of the rules ----------------------------------------------------------

TEST_P(BlendTest, EdgeValues) {
  const uint16_t white = White();
  const uint16_t white5 = Rgb5(31, 31, 31);  // white through five-bit fields
  struct Case {
    const char* what;
    Member member;
    int level;
    uint16_t src, back, expected;
  } cases[] = {
      // Each field's largest value minus one where that value is odd: 31 -> 30, 63 -> 62.
      {"half of white on white", Member::kHalf, 0, white, white,
       Is565() ? Rgb(30, 62, 30) : Rgb(30, 30, 30)},
      {"cross-fade 31 is the source", Member::kCrossFade, 31, white, Rgb(3, 4, 5), white5},
      {"cross-fade 0 is the background", Member::kCrossFade, 0, white, Rgb(3, 9, 5),
       Rgb5(3, Is565() ? 4 : 9, 5)},
      {"add saturates", Member::kAdd, 0, Rgb5(20, 20, 20), Rgb5(20, 5, 31), Rgb5(31, 25, 31)},
      {"subtract takes the source's red", Member::kSubtract, 0, Rgb5(6, 30, 30), Rgb5(10, 6, 3),
       Rgb5(4, 0, 0)},
      {"darken 31 keeps the source", Member::kDarken, 31, Rgb5(7, 8, 9), white, Rgb5(7, 8, 9)},
      {"darken 0 is black", Member::kDarken, 0, white, white, 0},
      {"grey", Member::kGrey, 0, Rgb5(31, 0, 2), white, Rgb5(11, 11, 11)},
      {"blur of one pixel", Member::kBlur, 1, white, 0, white5},
  };
  for (const Case& k : cases) {
    drawtest::FillSurface(Source(), k.src);
    drawtest::FillSurface(drawtest::Back(), k.back);
    Call c = Sample(k.member);
    c.levels[0] = k.level, c.n = k.level;
    ASSERT_EQ(blendref::Engine(c, obj_), 1);
    EXPECT_EQ(BackPixel(2, 2), k.expected) << k.what;
    EXPECT_EQ(BackPixel(9, 9), k.expected) << k.what;
    EXPECT_EQ(BackPixel(10, 10), k.back) << k.what;  // outside the rectangle
  }
}

// Vertical, start 0, step 1, alphas 0: row 0 is the background, row 1 gains 1/32 of the
// source, and from row 32 the source is drawn whole.
TEST_P(BlendTest, AlphaGradientFirstRows) {
  drawtest::StartScreen(16, 40, GetParam());
  obj_ = vuDraw::CreateObject(4, 40, 2);
  drawtest::FillSurface(Source(), White());
  const uint16_t back = Rgb(0, 0, 0);
  drawtest::FillSurface(drawtest::Back(), back);
  ASSERT_EQ(vuDraw::DrawAlphaGradient(0, 0, 0, 0, 0, 1, 0, 1, obj_, 0, 0, 4, 40), 1);
  EXPECT_EQ(BackPixel(1, 0), back);
  // 1/32 of 31 truncates to 0; of 63 to 1.
  EXPECT_EQ(BackPixel(1, 1), Is565() ? Rgb(0, 1, 0) : Rgb(0, 0, 0));
  EXPECT_EQ(BackPixel(1, 16), Is565() ? Rgb(15, 31, 15) : Rgb(15, 15, 15));
  EXPECT_EQ(BackPixel(1, 31), Is565() ? Rgb(30, 61, 30) : Rgb(30, 30, 30));
  EXPECT_EQ(BackPixel(1, 32), White());
  EXPECT_EQ(BackPixel(3, 39), White());
}

// The same ramp across the columns starts afresh on every row; a start of -1 is 65535, so
// nothing ramps within the rectangle.
TEST_P(BlendTest, CrossFadeGradientAcrossColumns) {
  drawtest::FillSurface(Source(), White());
  drawtest::FillSurface(drawtest::Back(), 0);
  ASSERT_EQ(vuDraw::DrawCrossFadeGradient(0, 0, 0, 0, 0, 0, 2, 2, obj_, 0, 0, 8, 8), 1);
  for (int y = 0; y < 8; ++y) {
    // Columns 0..3 level 0, 4..5 level 1 (the counter reaches 2 at column 4), 6..7 level 2.
    EXPECT_EQ(BackPixel(0, y), 0);
    EXPECT_EQ(BackPixel(3, y), 0);
    EXPECT_EQ(BackPixel(4, y), Rgb5(1, 1, 1));
    EXPECT_EQ(BackPixel(6, y), Rgb5(2, 2, 2));
  }
  drawtest::FillSurface(drawtest::Back(), 0);
  ASSERT_EQ(vuDraw::DrawCrossFadeGradient(0, 0, 0, 0, 0, 0, -1, 1, obj_, 0, 0, 8, 8), 1);
  EXPECT_EQ(BackPixel(7, 7), 0);
}

// Glow's read position in the noise table goes on from call to call, one entry per opaque
// source pixel, and wraps to 0 after 9999.
TEST_P(BlendTest, GlowKeepsItsNoisePosition) {
  drawtest::FillSurface(Source(), 0);
  Source().Row(0)[0] = Source().Row(3)[5] = Source().Row(7)[7] = White();
  state.glowNoisePosition = 9998;
  ASSERT_EQ(vuDraw::DrawGlow(4, 4, 0, 0, 0, 0x02, 0, obj_, 0, 0, 8, 8), 1);
  EXPECT_EQ(state.glowNoisePosition, 1);
  ASSERT_EQ(vuDraw::DrawGlow(4, 4, 0, 0, 0, 0x02, 0, obj_, 0, 0, 8, 8), 1);
  EXPECT_EQ(state.glowNoisePosition, 4);
  // The ray below a white pixel fades by one level a row, starting below its own level.
  drawtest::FillSurface(drawtest::Back(), 0);
  drawtest::FillSurface(Source(), 0);
  Source().Row(0)[0] = White();
  state.glowNoisePosition = 0;
  const int noise = state.noiseTable[0];
  ASSERT_EQ(vuDraw::DrawGlow(4, 4, 0, 0, 0, 0x02, 0, obj_, 0, 0, 1, 1), 1);
  EXPECT_EQ(BackPixel(4, 4), 0);  // drawSelf 0: the pixel itself is not drawn
  for (int k = 0; k < 11; ++k) {
    const int v = 31 - noise - (k + 1);
    EXPECT_EQ(BackPixel(4, 5 + k), Rgb5(v, v, v)) << "step " << k;
  }
}

// A pixel drawn over its place drops the light gathered there, even when it is too dim to
// send rays of its own.
TEST_P(BlendTest, GlowDrawnPixelDropsTheLightAboveIt) {
  drawtest::FillSurface(drawtest::Back(), 0);
  drawtest::FillSurface(Source(), 0);
  const uint16_t dim = Rgb5(1, 1, 1);
  Source().Row(0)[0] = White();
  Source().Row(3)[0] = dim;
  state.glowNoisePosition = 0;
  ASSERT_LT(state.noiseTable[0], 20);  // the white ray still shines three rows down
  ASSERT_EQ(vuDraw::DrawGlow(4, 4, 0, 0, 0, 0x02, 1, obj_, 0, 0, 1, 4), 1);
  EXPECT_NE(BackPixel(4, 6), 0);
  EXPECT_EQ(BackPixel(4, 7), dim);
}

INSTANTIATE_TEST_SUITE_P(Formats, BlendTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
