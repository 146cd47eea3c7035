// Clipped copies, scaled copies and screen capture: which source pixels land where, keyed and
// opaque, onto the back buffer and onto other draw objects.
#include <climits>

#include "draw/blit_rows.h"
#include "draw_fixture.h"

namespace {

using drawtest::BackPixel;
using vuDraw::state;

constexpr uint16_t kKey = 0;

class BlitTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(640, 480);
    sprite_ = vuDraw::CreateObject(32, 24, 2);
    ASSERT_EQ(sprite_, 4);
    drawtest::NumberSurface(*vuDraw::ObjectSurface(sprite_));
  }
  // The sprite's pixel at source (sx, sy).
  static uint16_t Source(int sx, int sy) { return static_cast<uint16_t>(sy * 32 + sx + 1); }
  // Columns of back-buffer row y holding a sprite pixel, as the source columns they show.
  static std::vector<int> ShownColumns(int y, int* firstX) {
    std::vector<int> columns;
    *firstX = -1;
    for (int x = 0; x < 640; ++x) {
      const uint16_t p = BackPixel(x, y);
      if (p == 0) continue;
      if (*firstX < 0) *firstX = x;
      columns.push_back((p - 1) % 32);
    }
    return columns;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
  int sprite_ = 0;
};

TEST_F(BlitTest, ClipExamples) {
  struct Case {
    const char* what;
    int x;
    int firstX;
    std::vector<int> columns;
  } cases[] = {
      {"left edge", -10, 0, Range(10, 31)}, {"right edge", 630, 630, Range(0, 9)},
      {"inside", 100, 100, Range(0, 31)},   {"entirely left", -32, -1, {}},
      {"one column left", -31, 0, {31}},    {"entirely right", 640, -1, {}},
  };
  for (const Case& c : cases) {
    vuDraw::ClearScreen();
    vuDraw::Draw(c.x, 5, sprite_, 0, 0, 32, 24);
    int firstX = 0;
    EXPECT_EQ(ShownColumns(5, &firstX), c.columns) << c.what;
    EXPECT_EQ(firstX, c.firstX) << c.what;
  }
}

TEST_F(BlitTest, VerticalClipAndEmptyRectangles) {
  vuDraw::Draw(0, -20, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(BackPixel(0, 0), Source(0, 20));
  EXPECT_EQ(BackPixel(0, 3), Source(0, 23));
  EXPECT_EQ(BackPixel(0, 4), 0);
  vuDraw::ClearScreen();
  vuDraw::Draw(0, 470, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(BackPixel(5, 479), Source(5, 9));

  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  vuDraw::Draw(10, 10, sprite_, 5, 5, 5, 9);    // zero width
  vuDraw::Draw(10, 10, sprite_, 5, 5, 9, 5);    // zero height
  vuDraw::Draw(10, 10, sprite_, 9, 5, 5, 9);    // right before left
  vuDraw::Draw(10, 10, sprite_, 0, 0, 64, 24);  // wider than the sprite: the device refuses it
  vuDraw::Draw(10, 10, sprite_, -5, 0, 8, 8);   // starts left of the sprite
  EXPECT_EQ(drawtest::Back().pixels, before);
}

TEST_F(BlitTest, KeyedAndOpaqueCopies) {
  vuDraw::Surface* s = vuDraw::ObjectSurface(sprite_);
  s->Row(0)[1] = kKey;
  drawtest::FillSurface(drawtest::Back(), 0x5555);
  vuDraw::Draw(0, 0, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(BackPixel(0, 0), Source(0, 0));
  EXPECT_EQ(BackPixel(1, 0), 0x5555) << "the key is transparent";
  vuDraw::DrawOpaque(0, 0, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(BackPixel(1, 0), kKey) << "every pixel copied";

  // Another key: only that value is left out.
  vuDraw::SetObjectColorKey(sprite_, 0x00FFFFFF);
  s->Row(0)[2] = 0xFFFF;
  drawtest::FillSurface(drawtest::Back(), 0x5555);
  vuDraw::Draw(0, 0, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(BackPixel(1, 0), 0);
  EXPECT_EQ(BackPixel(2, 0), 0x5555);
}

// A keyed copy over a wide row takes the vector path and its tail the same way.
TEST_F(BlitTest, KeyedCopyOfLongRowsMatchesPixelByPixel) {
  const int wide = vuDraw::CreateObject(613, 3, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(wide);
  for (size_t i = 0; i < s->pixels.size(); ++i)
    s->pixels[i] = (i * 7919) % 5 == 0 ? 0 : static_cast<uint16_t>(i);
  drawtest::FillSurface(drawtest::Back(), 0xABCD);
  vuDraw::Draw(3, 1, wide, 0, 0, 613, 3);
  int wrong = 0;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 613; ++x) {
      const uint16_t src = s->Row(y)[x];
      wrong += BackPixel(3 + x, 1 + y) != (src == 0 ? 0xABCD : src);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(BackPixel(2, 1), 0xABCD);
  EXPECT_EQ(BackPixel(616, 1), 0xABCD);
}

// Opaque windows onto a wider picture, one after another (the row walk changes direction from
// one copy to the next): every pixel lands where it belongs and none beside the window.
TEST_F(BlitTest, SuccessiveOpaqueWindowsOfAWiderPictureLandPixelForPixel) {
  const int wide = vuDraw::CreateObject(700, 520, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(wide);
  for (size_t i = 0; i < s->pixels.size(); ++i) s->pixels[i] = static_cast<uint16_t>(i * 31 + 1);
  const struct {
    int x, y, left, top, right, bottom;
  } cases[] = {{0, 0, 60, 40, 700, 520}, {0, 0, 59, 21, 699, 501}, {5, 7, 3, 2, 250, 90},
               {0, 0, 0, 0, 640, 480},   {11, 300, 1, 1, 2, 181},  {0, 0, 60, 39, 700, 519}};
  for (const auto& c : cases) {
    drawtest::FillSurface(drawtest::Back(), 0xABCD);
    vuDraw::DrawOpaque(c.x, c.y, wide, c.left, c.top, c.right, c.bottom);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int sx = c.left + x - c.x, sy = c.top + y - c.y;
        const bool inside = sx >= c.left && sx < c.right && sy >= c.top && sy < c.bottom;
        wrong += BackPixel(x, y) != (inside ? s->Row(sy)[sx] : 0xABCD);
      }
    EXPECT_EQ(wrong, 0) << c.left << "," << c.top;
  }
}

TEST_F(BlitTest, ANarrowClipLimitsEveryClippedBlit) {
  vuDraw::SetClip(100, 100, 200, 200);
  const int big = vuDraw::CreateObject(300, 300, 2);
  const int tile = vuDraw::CreateObject(150, 150, 2);
  drawtest::FillSurface(*vuDraw::ObjectSurface(tile), 0x0F0F);
  vuDraw::DrawOpaque(50, 50, tile, 0, 0, 150, 150);
  vuDraw::DrawToObjectOpaque(big, 50, 50, tile, 0, 0, 150, 150);
  for (vuDraw::Surface* s : {&drawtest::Back(), vuDraw::ObjectSurface(big)}) {
    EXPECT_EQ(s->Row(99)[150], 0);
    EXPECT_EQ(s->Row(150)[99], 0);
    EXPECT_EQ(s->Row(100)[100], 0x0F0F);
    EXPECT_EQ(s->Row(199)[199], 0x0F0F);
    EXPECT_EQ(s->Row(200)[150], 0);
    EXPECT_EQ(s->Row(150)[200], 0);
  }
}

TEST_F(BlitTest, CopiesBetweenObjects) {
  const int target = vuDraw::CreateObject(40, 30, 2);
  vuDraw::DrawToObject(target, 4, 2, sprite_, 1, 1, 5, 5);
  EXPECT_EQ(drawtest::ObjectPixel(target, 4, 2), Source(1, 1));
  EXPECT_EQ(drawtest::ObjectPixel(target, 7, 5), Source(4, 4));
  EXPECT_EQ(drawtest::ObjectPixel(target, 8, 5), 0);
  // The clip is the screen's: a copy that reaches past the small object is refused whole.
  vuDraw::ClearObject(target);
  vuDraw::DrawToObjectOpaque(target, 20, 0, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(drawtest::ObjectPixel(target, 20, 0), 0);
  // Within one object the copy reads the source as it was.
  vuDraw::DrawToObjectOpaque(sprite_, 1, 0, sprite_, 0, 0, 31, 24);
  EXPECT_EQ(drawtest::ObjectPixel(sprite_, 1, 0), Source(0, 0));
  EXPECT_EQ(drawtest::ObjectPixel(sprite_, 31, 23), Source(30, 23));
}

TEST_F(BlitTest, GrabScreenCopiesToTheObjectsCorner) {
  drawtest::NumberSurface(drawtest::Back());
  const int target = vuDraw::CreateObject(10, 10, 2);
  EXPECT_EQ(vuDraw::GrabScreen(target, 100, 200, 110, 210), vuDraw::kDdOk);
  EXPECT_EQ(drawtest::ObjectPixel(target, 0, 0), BackPixel(100, 200));
  EXPECT_EQ(drawtest::ObjectPixel(target, 9, 9), BackPixel(109, 209));
  EXPECT_EQ(vuDraw::GrabScreen(target, 100, 200, 120, 220), vuDraw::kDdErrInvalidRect);
  EXPECT_EQ(vuDraw::GrabScreen(1, 0, 0, 640, 480), vuDraw::kDdOk);
  EXPECT_EQ(vuDraw::ObjectSurface(1)->pixels, drawtest::Back().pixels);
  // Rectangles whose sizes do not fit an int are refused like any outside one.
  for (const vuPlatform::Rect& r :
       {vuPlatform::Rect{INT_MAX, 0, -8, 10}, vuPlatform::Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        vuPlatform::Rect{0, INT_MAX, 10, INT_MIN}})
    EXPECT_EQ(vuDraw::GrabScreen(target, r.left, r.top, r.right, r.bottom),
              vuDraw::kDdErrInvalidRect);
}

TEST_F(BlitTest, DeviceScalingIsNearestPixelWithTheObjectsKeyAndNoClip) {
  const int small = vuDraw::CreateObject(2, 2, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(small);
  s->Row(0)[0] = 1, s->Row(0)[1] = 2, s->Row(1)[0] = 3, s->Row(1)[1] = 0x0F0F;
  s->colorKey = 0x0F0F;  // a key the Buffer sprite does not share
  vuDraw::SetClip(0, 0, 1, 1);
  vuDraw::DrawStretched(10, 10, small, 0, 0, 2, 2, 4, 4);
  const uint16_t expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 0, 0}, {3, 3, 0, 0}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(BackPixel(10 + x, 10 + y), expected[y][x]) << x << "," << y;
  vuDraw::DrawStretchedOpaque(20, 10, small, 0, 0, 2, 2, 3, 2);
  EXPECT_EQ(BackPixel(20, 10), 1);
  EXPECT_EQ(BackPixel(21, 10), 1);
  EXPECT_EQ(BackPixel(22, 10), 2);
  EXPECT_EQ(BackPixel(22, 11), 0x0F0F);
  // Off the screen the device refuses the whole copy.
  vuDraw::ClearScreen();
  vuDraw::DrawStretched(630, 0, small, 0, 0, 2, 2, 20, 20);
  EXPECT_EQ(BackPixel(635, 5), 0);
}

TEST_F(BlitTest, ScalingThroughTheBufferSpriteKeysBlackAndClips) {
  state.stretchAvailable = 0;
  const int small = vuDraw::CreateObject(2, 2, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(small);
  s->Row(0)[0] = 1, s->Row(0)[1] = 0, s->Row(1)[0] = 3, s->Row(1)[1] = 0x0F0F;
  s->colorKey = 0x0F0F;  // not used on this path: black is the Buffer sprite's key
  drawtest::FillSurface(drawtest::Back(), 0x5555);
  vuDraw::DrawStretched(0, 0, small, 0, 0, 2, 2, 800, 600);
  EXPECT_EQ(BackPixel(0, 0), 1);
  EXPECT_EQ(BackPixel(399, 0), 1);
  EXPECT_EQ(BackPixel(400, 0), 0x5555) << "black is transparent";
  EXPECT_EQ(BackPixel(0, 300), 3);
  EXPECT_EQ(BackPixel(639, 479), 0x0F0F) << "the object's own key is not used";
  // Larger than the screen: only what fits the Buffer sprite and the clip shows.
  vuDraw::ClearScreen();
  vuDraw::DrawStretched(600, 400, small, 0, 0, 2, 2, 800, 600);
  EXPECT_EQ(BackPixel(600, 400), 1);
  EXPECT_EQ(BackPixel(639, 479), 1);
  EXPECT_EQ(BackPixel(599, 400), 0);
  vuDraw::SetClip(0, 0, 100, 100);
  vuDraw::ClearScreen();
  vuDraw::DrawStretchedOpaque(0, 0, small, 0, 0, 2, 2, 200, 200);
  EXPECT_EQ(BackPixel(99, 99), 1);
  EXPECT_EQ(BackPixel(100, 0), 0);
}

TEST_F(BlitTest, ALostSurfaceStartsTheRecoveryAndSkipsTheCopy) {
  drawtest::Back().lost = true;
  vuDraw::Draw(0, 0, sprite_, 0, 0, 32, 24);
  EXPECT_FALSE(drawtest::Back().lost);
  EXPECT_EQ(BackPixel(0, 0), 0);
  vuDraw::Draw(0, 0, sprite_, 0, 0, 32, 24);
  EXPECT_EQ(BackPixel(0, 0), Source(0, 0));
}

}  // namespace

namespace {

// Each instruction-set version of the keyed copy against the plain rule, for every row width
// up to a few stretches (so each tail length occurs) and pitches wider than the rows. Row 0 is
// mixed throughout; rows 1 and 2 hold stretches that are wholly opaque and wholly transparent,
// which the AVX2 version stores or skips without a blend. The key 0 takes a shorter blend, so
// both kinds of key are checked.
TEST(KeyedKernelTest, EveryVersionMatchesThePlainRule) {
  for (const uint16_t key : {uint16_t{0x0F0F}, uint16_t{0}}) {
    const int srcPitch = 150, dstPitch = 155, rows = 3;
    std::vector<uint16_t> src(srcPitch * rows);
    uint32_t seed = 1;
    for (uint16_t& p : src) {
      seed = seed * 214013 + 2531011;
      const int r = (seed >> 16) % 4;  // transparent, opaque, and runs of both
      p = r == 0 ? key : static_cast<uint16_t>(seed >> 8);
    }
    for (int i = 16; i < 48; ++i) src[i] = key;  // a wholly transparent block
    for (int i = 0; i < 128; ++i) {
      const bool firstHalf = i < 64;
      uint16_t& row1 = src[srcPitch + i];
      uint16_t& row2 = src[2 * srcPitch + i];
      if (row1 == key) row1 = static_cast<uint16_t>(key + 1);
      if (row2 == key) row2 = static_cast<uint16_t>(key + 1);
      (firstHalf ? row2 : row1) = key;
    }
    for (int variant = 0; variant < 3; ++variant) {
      vuDraw::KeyedRectKernel kernel = vuDraw::KeyedRectVariant(variant);
      if (kernel == nullptr) continue;
      for (int width = 1; width <= 140; ++width) {
        std::vector<uint16_t> dst(dstPitch * rows, 0x5555), expected = dst;
        for (int y = 0; y < rows; ++y)
          for (int x = 0; x < width; ++x)
            if (src[y * srcPitch + x] != key) expected[y * dstPitch + x] = src[y * srcPitch + x];
        kernel(dst.data(), dstPitch, src.data(), srcPitch, width, rows, key);
        ASSERT_EQ(dst, expected) << "version " << variant << " width " << width << " key " << key;
      }
    }
  }
  EXPECT_NE(vuDraw::KeyedRectVariant(0), nullptr);
}

}  // namespace
