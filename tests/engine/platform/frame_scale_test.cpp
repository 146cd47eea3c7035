// The window-surface scaler against a plain reference: where the picture lands (shape kept,
// bars, whole multiples), every output pixel's colour and source, and nothing written outside.
#include "platform/sdl/frame_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vuPlatform::FitPicture;
using vuPlatform::FrameRect;

TEST(FrameScaleTest, FitKeepsTheShapeCentresAndTakesWholeMultiplesWhenAsked) {
  struct Case {
    int w, h, ow, oh;
    bool whole;
    FrameRect want;
  };
  const Case cases[] = {
      {640, 480, 1280, 960, false, {0, 0, 1280, 960}},
      {640, 480, 1280, 1024, false, {0, 32, 1280, 960}},    // bars above and below
      {640, 480, 1920, 1080, false, {240, 0, 1440, 1080}},  // bars left and right
      {640, 480, 1920, 1080, true, {320, 60, 1280, 960}},   // twice, the most that fits
      {640, 480, 1280, 1024, true, {0, 32, 1280, 960}},
      {640, 480, 641, 481, true, {0, 0, 640, 480}},
      {640, 480, 320, 200, true, {27, 0, 266, 200}},  // too small for once: the plain fit
      {5, 3, 11, 7, false, {0, 0, 11, 6}},            // odd sizes round down, centred
      {5, 3, 11, 7, true, {0, 0, 10, 6}},
      {640, 480, 0, 480, false, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ow) + "x" + std::to_string(c.oh) + (c.whole ? " whole" : ""));
    const FrameRect r = FitPicture(c.w, c.h, c.ow, c.oh, c.whole);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
    EXPECT_EQ(r.w, c.want.w);
    EXPECT_EQ(r.h, c.want.h);
  }
}

// The colour of a pixel channel by channel, each widened by repeating its top bits.
uint32_t ReferenceColour(uint16_t p, bool rgb555, int rs, int gs, int bs, uint32_t fill) {
  const uint32_t r5 = rgb555 ? (p >> 10) & 31 : (p >> 11) & 31;
  const uint32_t b5 = p & 31;
  const uint32_t r = r5 << 3 | r5 >> 2, b = b5 << 3 | b5 >> 2;
  uint32_t g = 0;
  if (rgb555) {
    const uint32_t g5 = (p >> 5) & 31;
    g = g5 << 3 | g5 >> 2;
  } else {
    const uint32_t g6 = (p >> 5) & 63;
    g = g6 << 2 | g6 >> 4;
  }
  return r << rs | g << gs | b << bs | fill;
}

TEST(FrameScaleTest, TheTableGivesEveryPixelsColourInBothLayouts) {
  struct Layout {
    int rs, gs, bs;
    uint32_t fill;
  };
  const Layout layouts[] = {{16, 8, 0, 0}, {0, 8, 16, 0xFF000000u}};  // XRGB, and ABGR opaque
  for (bool rgb555 : {false, true})
    for (const Layout& l : layouts) {
      vuPlatform::ColourTable t;
      vuPlatform::BuildColourTable(&t, rgb555, l.rs, l.gs, l.bs, l.fill);
      int wrong = 0;
      for (uint32_t p = 0; p < 65536; ++p)
        if (WidenPixel(t, static_cast<uint16_t>(p)) !=
            ReferenceColour(static_cast<uint16_t>(p), rgb555, l.rs, l.gs, l.bs, l.fill))
          ++wrong;
      EXPECT_EQ(wrong, 0) << (rgb555 ? "555" : "565") << " red at " << l.rs;
    }
  // White stays white, black stays black.
  vuPlatform::ColourTable t;
  vuPlatform::BuildColourTable(&t, false, 16, 8, 0, 0);
  EXPECT_EQ(WidenPixel(t, 0xFFFF), 0xFFFFFFu);
  EXPECT_EQ(WidenPixel(t, 0x0000), 0u);
}

constexpr uint32_t kUntouched = 0xDEADBEEF;

// Scales a w x h picture of distinct pixels (rows padded to a wider pitch) into an ow x oh
// output, and compares every output pixel with the source pixel under its centre, or with the
// untouched fill outside the rectangle.
void CheckScale(int w, int h, int ow, int oh, bool whole, bool rgb555) {
  SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " -> " + std::to_string(ow) + "x" +
               std::to_string(oh) + (whole ? " whole" : "") + (rgb555 ? " 555" : " 565"));
  const int pitch = w + 3;
  std::vector<uint16_t> src(static_cast<size_t>(pitch) * h, 0xAAAA);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      src[static_cast<size_t>(y) * pitch + x] = static_cast<uint16_t>(x * 2111 + y * 40503 + 7);
  const int outPitch = ow + 2;  // in pixels: the surface's rows may be longer than its width
  std::vector<uint32_t> out(static_cast<size_t>(outPitch) * oh, kUntouched);
  vuPlatform::ColourTable t;
  vuPlatform::BuildColourTable(&t, rgb555, 16, 8, 0, 0);
  vuPlatform::FrameScaler scaler;
  const FrameRect r = FitPicture(w, h, ow, oh, whole);
  scaler.Prepare(w, h, r);
  scaler.Scale(src.data(), pitch, t, reinterpret_cast<uint8_t*>(out.data()), outPitch * 4);
  int wrong = 0;
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < outPitch; ++x) {
      const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      uint32_t want = kUntouched;
      if (inside) {
        const int sx = ((x - r.x) * 2 + 1) * w / (2 * r.w);
        const int sy = ((y - r.y) * 2 + 1) * h / (2 * r.h);
        want = ReferenceColour(src[static_cast<size_t>(sy) * pitch + sx], rgb555, 16, 8, 0, 0);
      }
      if (out[static_cast<size_t>(y) * outPitch + x] != want && ++wrong <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
}

TEST(FrameScaleTest, ScaledPicturesMatchTheReference) {
  for (bool rgb555 : {false, true}) {
    CheckScale(8, 6, 8, 6, true, rgb555);      // once
    CheckScale(8, 6, 16, 12, true, rgb555);    // twice
    CheckScale(8, 6, 24, 18, true, rgb555);    // three times
    CheckScale(8, 6, 16, 15, true, rgb555);    // twice with bars above and below
    CheckScale(8, 6, 21, 12, false, rgb555);   // a wide output: bars at the sides
    CheckScale(8, 6, 13, 11, false, rgb555);   // uneven stretch both ways
    CheckScale(7, 5, 23, 17, false, rgb555);   // odd sizes
    CheckScale(7, 5, 23, 17, true, rgb555);    // odd sizes, three times
    CheckScale(8, 6, 5, 4, false, rgb555);     // smaller than the picture
  }
}

TEST(FrameScaleTest, PreparingAgainForAnotherRectangleMovesThePicture) {
  std::vector<uint16_t> src(4 * 3, 0xFFFF);
  std::vector<uint32_t> out(12 * 9, kUntouched);
  vuPlatform::ColourTable t;
  vuPlatform::BuildColourTable(&t, false, 16, 8, 0, 0);
  vuPlatform::FrameScaler scaler;
  scaler.Prepare(4, 3, FitPicture(4, 3, 8, 6, true));
  scaler.Prepare(4, 3, FitPicture(4, 3, 12, 9, true));
  scaler.Scale(src.data(), 4, t, reinterpret_cast<uint8_t*>(out.data()), 12 * 4);
  for (uint32_t p : out) EXPECT_EQ(p, 0xFFFFFFu);  // three times fills all of it
}

}  // namespace
