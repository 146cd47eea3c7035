// Smooth text: the smooth-line filter's sums on known line buffers in its 16, 32 and 24-bit
// forms (sample window, background share, clipping), and the smooth block's layout (halved
// cells, bottom clip and stop, a line longer than the buffer, characters that never fit, a
// block starting left of the clip rectangle, a Font sprite that cannot be locked).
#include <climits>
#include <cstring>
#include <vector>

#include "draw/gdi.h"
#include "draw/text/text_filter.h"
#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::Back;
using vuDraw::state;
using vuDraw::text::FilterForm;
using vuDraw::text::PixelPlane;
using vuPlatform::Rect;

// ---- the filter on small planes ----------------------------------------------------------------

struct Comps {
  int c0, c1, c2;  // red, green, blue; at 24 bits the three bytes in memory order
};

FilterForm Form(int bits) {
  FilterForm f;
  f.bitsPerPixel = bits;
  if (bits == 16) f.shift[0] = 11, f.shift[1] = 6, f.shift[2] = 0;  // five-bit positions of 565
  if (bits == 32) f.shift[0] = 16, f.shift[1] = 8, f.shift[2] = 0;
  return f;
}

struct Plane {
  Plane(int bits, int w, int h, uint8_t fill = 0)
      : bytes_per_pixel(bits / 8),
        width(w),
        height(h),
        bytes(static_cast<size_t>(w) * h * (bits / 8), fill) {}
  PixelPlane View() { return {bytes.data(), width, height, width * bytes_per_pixel}; }
  uint32_t Encode(const Comps& c) const {
    if (bytes_per_pixel == 2) return c.c0 << 11 | c.c1 << 6 | c.c2;
    if (bytes_per_pixel == 4) return c.c0 << 16 | c.c1 << 8 | c.c2;
    return c.c0 | c.c1 << 8 | c.c2 << 16;  // byte 0 first
  }
  void Set(int x, int y, const Comps& c) {
    const uint32_t v = Encode(c);
    std::memcpy(&bytes[(static_cast<size_t>(y) * width + x) * bytes_per_pixel], &v,
                bytes_per_pixel);
  }
  void Fill(const Comps& c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Set(x, y, c);
  }
  uint32_t Get(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, &bytes[(static_cast<size_t>(y) * width + x) * bytes_per_pixel],
                bytes_per_pixel);
    return v;
  }
  int bytes_per_pixel;
  int width, height;
  std::vector<uint8_t> bytes;
};

constexpr uint8_t kUntouched = 0xAA;  // every byte of the output plane before filtering

// Filters a 6 x 4 line buffer onto a 3 x 2 output over a uniform background.
struct FilterRun {
  int bits;
  Plane line, out, back;
  explicit FilterRun(int b) : bits(b), line(b, 6, 4), out(b, 3, 2, kUntouched), back(b, 3, 2) {}
  void Run(int dx, int sx0, const Rect& clip = {-100, -100, 100, 100}) {
    vuDraw::text::FilterLine(line.View(), out.View(), back.View(), Form(bits), clip, dx, 0, sx0, 0,
                             6, 4);
  }
  bool Written(int x, int y) const {
    return out.Get(x, y) != Plane(bits, 1, 1, kUntouched).Get(0, 0);
  }
};

TEST(TextFilterTest, OneInkedSampleMixesOneEighthWithSevenOfTheBackground) {
  struct Case {
    int bits;
    Comps ink, ground, expected;
  } cases[] = {
      {16, {31, 0, 0}, {2, 4, 6}, {9, 7, 9}},  // (31 + 31 + 7 * 2) / 8, (31 + 28) / 8, ...
      {32, {255, 0, 0}, {20, 40, 60}, {81, 66, 84}},
      {24, {255, 0, 0}, {20, 40, 60}, {81, 66, 84}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    FilterRun f(c.bits);
    f.line.Set(2, 2, c.ink);
    f.back.Fill(c.ground);
    f.Run(0, 0);
    EXPECT_EQ(f.out.Get(1, 1), f.out.Encode(c.expected));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        if (x != 1 || y != 1) {
          EXPECT_FALSE(f.Written(x, y)) << x << "," << y;
        }
  }
}

TEST(TextFilterTest, SumsOverTheNeighbourhoodAreCappedAndDropTheBackgroundFromEightSamples) {
  struct Case {
    bool centre;  // the 3 x 3 block at (1..3, 1..3) with or without its centre
    Comps expected[2][3];
  } cases[] = {
      {true, {{{9, 7, 11}, {16, 6, 13}, {9, 7, 11}}, {{16, 6, 13}, {31, 3, 21}, {16, 6, 13}}}},
      {false, {{{9, 7, 11}, {16, 6, 13}, {9, 7, 11}}, {{16, 6, 13}, {31, 3, 19}, {16, 6, 13}}}},
  };
  for (const Case& c : cases) {
    FilterRun f(16);
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 3; ++x)
        if (c.centre || x != 2 || y != 2) f.line.Set(x, y, {31, 0, 16});
    f.back.Fill({2, 4, 6});
    f.Run(0, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(f.out.Get(x, y), f.out.Encode(c.expected[y][x]))
            << x << "," << y << (c.centre ? " full" : " ring");
  }
}

TEST(TextFilterTest, OnlySamplesInsideTheFilteredRectangleCount) {
  struct Case {
    int inkX;
    int dx, sx0;
    Rect clip;
    bool written;  // output (0, 1), which samples buffer (2, 2)
  } cases[] = {
      {1, 0, 2, {-100, -100, 100, 100}, false},  // the rectangle starts at column 2
      {3, 0, 2, {-100, -100, 100, 100}, true},
      {1, -1, 0, {0, -100, 100, 100}, false},  // clipped on the left: the start moves to 2
      {3, -1, 0, {0, -100, 100, 100}, true},
  };
  for (const Case& c : cases) {
    FilterRun f(16);
    f.line.Set(c.inkX, 2, {31, 0, 0});
    f.back.Fill({2, 4, 6});
    f.Run(c.dx, c.sx0, c.clip);
    EXPECT_EQ(f.Written(0, 1), c.written) << "ink at " << c.inkX << ", dx " << c.dx;
    if (c.written) {
      EXPECT_EQ(f.out.Get(0, 1), f.out.Encode({9, 7, 9}));
    }
    EXPECT_FALSE(f.Written(2, 1));  // two output columns only
  }
}

TEST(TextFilterTest, NothingOutsideThePlanesIsReadOrWritten) {
  FilterRun f(16);
  f.line.Set(5, 3, {31, 0, 0});
  f.back.Fill({2, 4, 6});
  // A source larger than the line buffer and a clip larger than every plane.
  vuDraw::text::FilterLine(f.line.View(), f.out.View(), f.back.View(), Form(16),
                           {-1000, -1000, 1000, 1000}, -1, -1, 0, 0, 40, 40);
  EXPECT_EQ(f.out.Get(2, 1), f.out.Encode({9, 7, 9}));  // buffer (6, 4) has (5, 3) beside it
}

// ---- smooth blocks ---------------------------------------------------------------------------

class TextSmoothTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
    vuDraw::CreateSmoothFont(1, 8);  // 16-pixel glyphs in the buffer: 'A' is 8 x 16 there
    vuDraw::SetTextColors(0xFFFFFF, 0x202020, 1);
  }
  void TearDown() override { vuDraw::DeleteSmoothFont(); }

  static bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  static void ExpectBoxes(const std::vector<Rect>& expected) {
    ASSERT_EQ(state.boxCount, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      const Rect& r = state.textBoxes[i];
      EXPECT_TRUE(SameRect(r, expected[i]))
          << "box " << i << " is " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
  }
};

TEST_F(TextSmoothTest, CellsAreHalvedAndLinesBreakAtLineFeeds) {
  vuDraw::PutSmoothTextBlock(10, 20, 200, 400, "AB\nC", 0);
  ExpectBoxes({{10, 20, 18, 36}, {10, 20, 14, 28}, {14, 20, 18, 28}, {10, 28, 14, 36}});
  vuDraw::PutSmoothTextBlock(10, 20, 200, 400, "AB", 0x100);  // shadow: 8 + 2 buffer pixels
  ExpectBoxes({{10, 20, 20, 29}, {10, 20, 15, 29}, {15, 20, 20, 29}});
}

TEST_F(TextSmoothTest, TheLastLineIsClippedAtTheBottomAndTheNextIsNotStarted) {
  vuDraw::PutSmoothTextBlock(10, 20, 200, 24, "AB\nC", 0);
  ExpectBoxes({{10, 20, 18, 24}, {10, 20, 14, 28}, {14, 20, 18, 28}});
  bool ink = false;
  const vuDraw::Surface& sprite = *vuDraw::ObjectSurface(2);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (sprite.Row(y)[x] == 0) continue;
      ink = true;
      ASSERT_LT(y, 24) << x;
      ASSERT_EQ(Back().Row(y)[x], sprite.Row(y)[x]);  // copied onto the back buffer at once
    }
  EXPECT_TRUE(ink);
}

TEST_F(TextSmoothTest, ALineLongerThanTheBufferGoesOnOnTheSameLine) {
  const std::string text(100, 'A');  // 800 buffer pixels, the buffer is 640 wide
  vuDraw::PutSmoothTextBlock(10, 20, 10000, 400, text.c_str(), 0);
  ASSERT_EQ(state.boxCount, 101);
  for (int i : {1, 80, 81, 100})
    EXPECT_TRUE(SameRect(state.textBoxes[i], {10 + 4 * (i - 1), 20, 14 + 4 * (i - 1), 28})) << i;
  EXPECT_TRUE(SameRect(state.textBoxes[0], {10, 20, 410, 28}));
}

TEST_F(TextSmoothTest, ACharacterThatNeverFitsOnlyLowersTheBoxToTheBottom) {
  for (int bottom : {97, 100, 101, INT_MAX}) {
    vuDraw::PutSmoothTextBlock(0, 0, 2, bottom, "AB", 0);
    ExpectBoxes({{0, 0, 0, bottom}});
  }
  vuDraw::CreateSmoothFont(1, 400);  // a full-width glyph is wider than the whole buffer
  vuDraw::PutSmoothTextBlock(0, 0, 10000, 10000, "あ", 0);
  ExpectBoxes({{0, 0, 0, 400}});  // its one flush of an empty segment, 800 buffer rows high
}

TEST_F(TextSmoothTest, ComposedPixelsLeaveTheLowGreenBitClear) {
  drawtest::FillSurface(Back(), vuDraw::ColorRefToPixel(state.pixelFormat, 0x336699));
  vuDraw::PutSmoothTextBlock(0, 0, 640, 480, "なめらかな文字", 0x100);
  int composed = 0;
  for (uint16_t p : vuDraw::ObjectSurface(2)->pixels) {
    if (p == 0) continue;
    ++composed;
    ASSERT_EQ(p & 0x0020, 0);
  }
  EXPECT_GT(composed, 100);
}

TEST_F(TextSmoothTest, ABlockStartingLeftOfTheClipShowsItsInsidePartInPlace) {
  const uint16_t ground = vuDraw::ColorRefToPixel(state.pixelFormat, 0x405060);
  drawtest::FillSurface(Back(), ground);
  vuDraw::PutSmoothTextBlock(100, 50, 600, 200, "あいう漢字", 0);
  const vuDraw::PixelBlock whole = Back().pixels;
  drawtest::FillSurface(Back(), ground);
  vuDraw::SetClip(117, 0, 640, 480);
  vuDraw::PutSmoothTextBlock(100, 50, 600, 200, "あいう漢字", 0);
  int inkInside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint16_t p = Back().Row(y)[x];
      if (x < 117) {
        ASSERT_EQ(p, ground) << x << "," << y;
      }
      // The first column inside loses only the samples left of the clip.
      if (x > 117) {
        ASSERT_EQ(p, whole[y * 640 + x]) << x << "," << y;
      }
      inkInside += x > 117 && p != ground;
    }
  EXPECT_GT(inkInside, 50);
}

TEST_F(TextSmoothTest, AFontSpriteThatCannotBeLockedLeavesTheLinesTransparent) {
  drawtest::FillSurface(Back(), 0x1234);
  vuDraw::ObjectSurface(2)->lost = true;
  vuDraw::PutSmoothTextBlock(0, 0, 40, 480, "AAAAAAAAAAAAAAAAAAAA", 0);  // several lines
  EXPECT_EQ(state.boxCount, 21);
  for (uint16_t p : Back().pixels) ASSERT_EQ(p, 0x1234);
}

}  // namespace
