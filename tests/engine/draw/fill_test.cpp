// Fills, the outline and the half tint, in both pixel formats.
#include <climits>

#include "draw_fixture.h"

namespace {

using drawtest::BackPixel;
using drawtest::PixelFormat;
using vuDraw::state;

// Runs the fills, the outline and the tint on a 32 x 32 back buffer, once for each pixel format,
// and checks single pixels just inside and just outside each rectangle. SetUp starts a fresh
// screen before every test, so lost surfaces, clips and pixels do not carry over.
class FillTest : public vutest::EngineTest, public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(32, 32, GetParam());
  }
};

// Right and bottom are exclusive: (2, 3, 5, 7) covers x 2 to 4 and y 3 to 6, so (4, 6) is the last
// filled pixel.
TEST_P(FillTest, FillsCoverTheirRectangleOnly) {
  drawtest::FillSurface(drawtest::Back(), 0x1111);
  vuDraw::FillRect(2, 3, 5, 7, 0x12345);  // the low 16 bits
  EXPECT_EQ(BackPixel(2, 3), 0x2345);
  EXPECT_EQ(BackPixel(4, 6), 0x2345);
  EXPECT_EQ(BackPixel(5, 6), 0x1111);
  EXPECT_EQ(BackPixel(4, 7), 0x1111);
  vuDraw::FillRectWhite(0, 0, 1, 1);
  EXPECT_EQ(BackPixel(0, 0), state.whitePixel);
  EXPECT_EQ(vuDraw::ClearRect(2, 3, 3, 4), vuDraw::kDdOk);
  EXPECT_EQ(BackPixel(2, 3), 0);
  EXPECT_EQ(BackPixel(3, 3), 0x2345);
  vuDraw::FillScreenWhite();
  EXPECT_EQ(BackPixel(31, 31), state.whitePixel);
  EXPECT_EQ(vuDraw::ClearScreen(), vuDraw::kDdOk);
  EXPECT_EQ(BackPixel(31, 31), 0);

  const int object = vuDraw::CreateObject(3, 3, 2);
  drawtest::FillSurface(*vuDraw::ObjectSurface(object), 9);
  EXPECT_EQ(vuDraw::ClearObject(object), vuDraw::kDdOk);
  EXPECT_EQ(drawtest::ObjectPixel(object, 2, 2), 0);
}

// Bands of whole rows take a quicker path when the value's two bytes are equal; either way
// the band, and only the band, changes.
TEST_P(FillTest, WholeRowBandsFillOnlyTheirRows) {
  // 0x1234 is the one value here whose bytes differ, so it covers the slower path.
  for (const int value : {0x0000, 0xFFFF, 0x4141, 0x1234}) {
    drawtest::FillSurface(drawtest::Back(), 0x1111);
    vuDraw::FillRect(0, 3, 32, 6, value);
    for (const int x : {0, 31}) {
      EXPECT_EQ(BackPixel(x, 2), 0x1111) << std::hex << value;
      EXPECT_EQ(BackPixel(x, 3), value) << std::hex << value;
      EXPECT_EQ(BackPixel(x, 5), value) << std::hex << value;
      EXPECT_EQ(BackPixel(x, 6), 0x1111) << std::hex << value;
    }
  }
}

// Fills are not clipped: a rectangle reaching outside the back buffer is refused whole.
TEST_P(FillTest, RectanglesOutsideTheSurfaceAreRefused) {
  drawtest::FillSurface(drawtest::Back(), 0x1111);
  // One broken rule each: a negative left, a right edge of 33 on a 32-pixel surface, and an empty
  // width.
  EXPECT_EQ(vuDraw::ClearRect(-1, 0, 4, 4), vuDraw::kDdErrInvalidRect);
  EXPECT_EQ(vuDraw::ClearRect(30, 30, 33, 31), vuDraw::kDdErrInvalidRect);
  EXPECT_EQ(vuDraw::ClearRect(5, 5, 5, 9), vuDraw::kDdErrInvalidRect);
  // The result is not checked here, so the pixels must tell: a clipped fill would have turned (0,
  // 0) to 0.
  vuDraw::FillRect(0, 0, 100000, 1, 0);
  EXPECT_EQ(BackPixel(0, 0), 0x1111);
  EXPECT_EQ(BackPixel(31, 31), 0x1111);
}

TEST_P(FillTest, FrameRectDrawsAnOutlineInside) {
  drawtest::FillSurface(drawtest::Back(), 0x1111);
  EXPECT_EQ(vuDraw::FrameRect(10, 10, 20, 20), vuDraw::kDdOk);
  int inside = 0, outline = 0;
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) {
      const bool edge = x == 10 || x == 19 || y == 10 || y == 19;
      (edge ? outline : inside) += BackPixel(x, y) == (edge ? 0 : 0x1111);
    }
  EXPECT_EQ(outline, 36);
  EXPECT_EQ(inside, 64);
  EXPECT_EQ(BackPixel(9, 10), 0x1111);
  EXPECT_EQ(BackPixel(20, 19), 0x1111);
  // Edges at the ends of the int range lie off the screen: nothing of them is drawn.
  drawtest::FillSurface(drawtest::Back(), 0x1111);
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  EXPECT_EQ(vuDraw::FrameRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), vuDraw::kDdErrInvalidRect);
  EXPECT_EQ(vuDraw::FrameRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN), vuDraw::kDdErrInvalidRect);
  EXPECT_EQ(drawtest::Back().pixels, before);
}

TEST_P(FillTest, TintMixesHalfAndHalfInsideTheClip) {
  const uint16_t white = static_cast<uint16_t>(state.whitePixel);
  const uint16_t half = static_cast<uint16_t>(state.halfMask);
  drawtest::FillSurface(drawtest::Back(), white);
  vuDraw::SetClip(4, 4, 8, 8);
  // Unlike the fills, the tint accepts a rectangle larger than the clip and changes only the
  // overlap, x and y 4 to 7.
  EXPECT_EQ(vuDraw::TintRect(0, 0, 32, 32, 0), 1);
  EXPECT_EQ(BackPixel(4, 4), half) << "value 0 halves every field";
  EXPECT_EQ(BackPixel(7, 7), half);
  EXPECT_EQ(BackPixel(8, 7), white);
  EXPECT_EQ(BackPixel(3, 4), white);

  drawtest::FillSurface(drawtest::Back(), 0);
  EXPECT_EQ(vuDraw::TintRect(4, 4, 5, 5, state.whitePixel), 1);
  EXPECT_EQ(BackPixel(4, 4), half) << "black lifts half way to white, less the lowest bit";
  drawtest::FillSurface(drawtest::Back(), white);
  EXPECT_EQ(vuDraw::TintRect(4, 4, 5, 5, state.whitePixel), 1);
  // Pixel and tint are halved before they are added, so white on white is not quite white: a 5-bit
  // field of 31 gives 15 + 15 = 30.
  EXPECT_EQ(BackPixel(4, 4), static_cast<uint16_t>(half + half));

  // A clip set beyond the back buffer keeps the tint inside the buffer.
  vuDraw::SetClip(-100, -100, 1000, 1000);
  EXPECT_EQ(vuDraw::TintRect(-50, -50, 500, 500, 0), 1);
  EXPECT_EQ(vuDraw::TintRect(20, 20, 10, 10, 0), 1);  // nothing left after clamping
  // This comes last because the buffer stays lost for the rest of the test.
  drawtest::Back().lost = true;
  EXPECT_EQ(vuDraw::TintRect(0, 0, 4, 4, 0), 0) << "the back buffer cannot be locked";
}

// The format name becomes the test name's suffix, which GoogleTest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Formats, FillTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
