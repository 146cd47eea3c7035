// The pixel effects against plain references written from their rules, in both pixel formats:
// smoke and softening (walk order, fades, noise table walk), noise, the mosaic and the two
// enlargements, with areas reaching past the back buffer cut to it.
#include <algorithm>
#include <vector>

#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::BackPixel;
using drawtest::PixelFormat;
using vuDraw::state;

constexpr int kW = 40, kH = 30;

// A plain copy of the back buffer with the effects' arithmetic written out pixel by pixel.
struct Ref {
  // A copy with rows of kW pixels and no gap between them, so it can be compared with the live
  // pixels as a whole. At does no bounds check; callers keep x and y inside.
  vuDraw::PixelBlock px;
  uint16_t& At(int x, int y) { return px[static_cast<size_t>(y) * kW + x]; }
  static int C(uint16_t p, int f) { return state.pixelToRgb5[p][f]; }
  static uint16_t Make(int r, int g, int b) {
    return static_cast<uint16_t>(r << state.red5Shift | g << state.green5Shift |
                                 b << state.blue5Shift);
  }
  // Averages each component on its own, rounding down, then takes one off where that component
  // fades, stopping at 0. Components 3, 4, 4, 4 give 15 / 4 = 3, or 2 with the fade.
  static uint16_t Average(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const int fade[3]) {
    int out[3];
    for (int f = 0; f < 3; ++f) {
      out[f] = (C(a, f) + C(b, f) + C(c, f) + C(d, f)) / 4;
      if (fade[f] && out[f] > 0) out[f] -= 1;
    }
    return Make(out[0], out[1], out[2]);
  }
  // Keeps the position within 0..9999. Only the step past the end draws a random number, so
  // reference and engine must start from the same seed to land on the same entry.
  static void Advance(vuDraw::NoiseWalk* w) {
    w->position = w->position == 9999 ? vuSystem::Rand() % 1000 : w->position + 1;
  }
};

class PixelEffectsTest : public vutest::EngineTest,
                         public ::testing::WithParamInterface<PixelFormat> {
 protected:
  // The screen has to be started first: Scatter packs its pixels with the shifts held in the
  // state.
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(kW, kH, GetParam());
    Scatter();
  }
  // Varied pixels of the format (every component 0..31, so saturation and fades both show).
  void Scatter() {
    // The fixed seed makes each call paint the same picture, so a test can call Scatter again to
    // get its starting pixels back.
    uint32_t seed = 99;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        seed = seed * 1103515245 + 12345;
        drawtest::Back().Row(y)[x] =
            Ref::Make((seed >> 8) & 31, (seed >> 14) & 31, (seed >> 20) & 31);
      }
  }
  Ref Copy() const { return Ref{drawtest::Back().pixels}; }
  vuDraw::PixelBlock& Now() const { return drawtest::Back().pixels; }
};

TEST_P(PixelEffectsTest, SmokeFollowsItsWalkAndKeepsItsNoisePositionBetweenCalls) {
  const int fades[2][3] = {{0, 0, 0}, {1, 0, 1}};
  for (const auto& fade : fades) {
    const bool fading = fade[0] != 0;
    vuDraw::NoiseWalk& walk = fading ? state.smokeFadeWalk : state.smokeWalk;
    walk.position = 9990;  // the walk passes the table's end and starts again below 1000
    vuSystem::Srand(7);
    // The second call starts from whatever position and counter the first one left. The reference
    // works on a copy of the walk, so the engine's own stays untouched until its turn.
    for (int call = 0; call < 2; ++call) {
      Ref r = Copy();
      vuDraw::NoiseWalk w = walk;
      const uint32_t seedBefore = 7 + call;
      vuSystem::Srand(seedBefore);
      // Only the inside is written: x 6..15 and y 5..12 for this area. Going top to bottom, rows y
      // + 1 and y + 2 still hold their old pixels when read; the lowest read is row 14, one below
      // the area.
      for (int j = 1; j <= 10 - 2; ++j)
        for (int i = 1; i <= 12 - 2; ++i) {
          const int x = 5 + i, y = 4 + j;
          // The counter rises before the test. With a table entry of 2 the first pixel is averaged
          // and the second copies the one below it, which resets the counter and moves the walk
          // on. Averaged pixels leave the position alone.
          if (++w.counter >= state.noiseTable[w.position]) {
            r.At(x, y) = r.At(x, y + 1);
            w.counter = 0;
            Ref::Advance(&w);
          } else {
            r.At(x, y) = Ref::Average(r.At(x - 1, y + 1), r.At(x + 1, y + 1), r.At(x, y),
                                      r.At(x, y + 2), fade);
          }
        }
      vuSystem::Srand(seedBefore);
      ASSERT_EQ(fading ? vuDraw::SmokeFade(1, 0, 1, 5, 4, 12, 10) : vuDraw::Smoke(5, 4, 12, 10),
                1);
      ASSERT_EQ(Now(), r.px) << "fade " << fading << " call " << call;
      EXPECT_EQ(walk.position, w.position);
      EXPECT_EQ(walk.counter, w.counter);
    }
  }
}

TEST_P(PixelEffectsTest, SmokeOnOneColourKeepsIt) {
  const uint16_t c = Ref::Make(9, 20, 31);
  drawtest::FillSurface(drawtest::Back(), c);
  // Height kH - 1 puts the last written row at 27, whose read two rows down is row 29, the last of
  // the buffer.
  for (int i = 0; i < 5; ++i) vuDraw::Smoke(0, 0, kW, kH - 1);
  EXPECT_TRUE(std::all_of(Now().begin(), Now().end(), [&](uint16_t p) { return p == c; }));
}

TEST_P(PixelEffectsTest, SofteningAveragesInPlaceWithFades) {
  for (int fadeG : {0, 1}) {
    Scatter();
    Ref r = Copy();
    const int fade[3] = {0, fadeG, 0};
    // Works in place, so the left and upper neighbours are already softened while the right and
    // lower ones are not; another order would give other pixels. The one-pixel border, around x
    // 3..14 and y 4..10, is read but never written.
    for (int y = 3 + 1; y <= 3 + 9 - 2; ++y)
      for (int x = 2 + 1; x <= 2 + 14 - 2; ++x)
        r.At(x, y) = Ref::Average(r.At(x - 1, y), r.At(x + 1, y), r.At(x, y - 1), r.At(x, y + 1),
                                  fade);
    EXPECT_EQ(fadeG ? vuDraw::SoftenAreaFade(0, 1, 0, 2, 3, 14, 9) : vuDraw::SoftenArea(2, 3, 14, 9),
              1);
    EXPECT_EQ(Now(), r.px) << "fade " << fadeG;
  }
  // Too small to have an inside: nothing changes.
  const vuDraw::PixelBlock before = Now();
  vuDraw::SoftenArea(4, 4, 2, 20);
  vuDraw::SoftenArea(4, 4, 20, 2);
  vuDraw::SoftenArea(4, 4, 0, 0);
  EXPECT_EQ(Now(), before);
}

TEST_P(PixelEffectsTest, AreasPastTheEdgesAreCutToTheBackBuffer) {
  // Softening the cut area is softening the area that remains.
  Ref r = Copy();
  const int none[3] = {0, 0, 0};
  // The area cut to the buffer is x 30..39, y 0..29, so its inside starts at row 1, not at a row
  // counted from -20.
  for (int y = 1; y <= kH - 2; ++y)
    for (int x = kW - 10 + 1; x <= kW - 2; ++x)
      r.At(x, y) = Ref::Average(r.At(x - 1, y), r.At(x + 1, y), r.At(x, y - 1), r.At(x, y + 1),
                                none);
  EXPECT_EQ(vuDraw::SoftenArea(kW - 10, -20, 50, 100), 1);
  EXPECT_EQ(Now(), r.px);
  // Smoke reaching the bottom loses its last row, so the row below stays on the surface; the
  // rest run without touching anything outside (the sanitizer build watches).
  EXPECT_EQ(vuDraw::Smoke(-5, kH - 6, kW + 10, 40), 1);
  EXPECT_EQ(vuDraw::SmokeFade(1, 1, 1, 0, kH - 1, kW, 1), 1);
  EXPECT_EQ(vuDraw::AddNoise(1, -3, -3, 1000, 1000), 1);
  EXPECT_EQ(vuDraw::ZoomArea4(kW - 3, kH - 3, 50, 50, 0), 1);
  EXPECT_EQ(vuDraw::CircleMosaic(-50, -50, 10, 3), 1);
  // The square of this radius, 10^12, does not fit in a 32-bit int.
  EXPECT_EQ(vuDraw::CircleMosaic(kW - 1, kH - 1, 1000000, 7), 1);
}

TEST_P(PixelEffectsTest, NoiseAddsTheTableSaturatingAndFollowsTheFlags) {
  struct Case {
    int shift;
    int flags[3];
  };
  // Shifts 40 and -3 lie outside the range and must act as 5 and 0.
  const Case cases[] = {{0, {1, 1, 1}}, {2, {1, 1, 1}}, {1, {0, 1, 0}}, {40, {1, 0, 1}},
                        {-3, {1, 1, 1}}};
  for (const Case& c : cases) {
    for (bool rgb : {false, true}) {
      // AddNoise takes no flags and always brightens all three components, so cases with a flag
      // off run only through AddNoiseRGB.
      if (!rgb && (c.flags[0] == 0 || c.flags[1] == 0 || c.flags[2] == 0)) continue;
      vuDraw::NoiseWalk& walk = rgb ? state.noiseRgbWalk : state.noiseWalk;
      // 37 x 11 pixels run past the table's end; a row of 37 takes the widest vector steps
      // and a tail.
      walk.position = 9800;
      Ref r = Copy();
      vuDraw::NoiseWalk w = walk;
      vuSystem::Srand(3);
      const int shift = std::clamp(c.shift, 0, 5);
      for (int y = 6; y < 6 + 11; ++y)
        for (int x = 2; x < 2 + 37; ++x) {
          // One entry serves all three components, and the walk moves on for each pixel whatever
          // the flags say. From 9800 the first 200 pixels reach the table's end, so the restart
          // falls in the sixth row.
          const int n = state.noiseTable[w.position] << shift;
          Ref::Advance(&w);
          int out[3];
          for (int f = 0; f < 3; ++f)
            out[f] = std::min(Ref::C(r.At(x, y), f) + (c.flags[f] ? n : 0), 31);
          r.At(x, y) = Ref::Make(out[0], out[1], out[2]);
        }
      vuSystem::Srand(3);
      if (rgb)
        vuDraw::AddNoiseRGB(c.flags[0], c.flags[1], c.flags[2], c.shift, 2, 6, 37, 11);
      else
        vuDraw::AddNoise(c.shift, 2, 6, 37, 11);
      ASSERT_EQ(Now(), r.px) << "shift " << c.shift << " rgb " << rgb;
      EXPECT_EQ(walk.position, w.position);
    }
  }
}

TEST_P(PixelEffectsTest, NoiseOfShiftZeroBrightensByAtMostTwo) {
  const Ref before = Copy();
  vuDraw::AddNoise(0, 0, 0, kW, kH);
  for (size_t i = 0; i < Now().size(); ++i)
    for (int f = 0; f < 3; ++f) {
      const int was = Ref::C(before.px[i], f), now = Ref::C(Now()[i], f);
      ASSERT_GE(now, was);
      ASSERT_LE(now, std::min(was + 2, 31));
    }
}

TEST_P(PixelEffectsTest, MosaicPaintsBlocksInsideTheDiscAndIsCutAtTheEdge) {
  drawtest::NumberSurface(drawtest::Back());
  const vuDraw::PixelBlock numbered = Now();
  vuDraw::CircleMosaic(20, 15, 9, 1);
  EXPECT_EQ(Now(), numbered);
  vuDraw::CircleMosaic(20, 15, 9, 0);
  EXPECT_EQ(Now(), numbered);

  struct Case {
    int cx, cy, radius, block;
  };
  for (const Case& c : {Case{20, 15, 9, 4}, Case{kW - 3, 4, 12, 5}, Case{2, kH - 2, 8, 3}}) {
    drawtest::NumberSurface(drawtest::Back());
    Ref r = Copy();
    // The block grid starts at the cut edge, not at the disc's own: with centre x 2 and radius 8,
    // the first block begins at u = -2 instead of -8.
    const int u0 = std::max(-c.radius, -c.cx), u1 = std::min(c.radius, kW - c.cx);
    const int v0 = std::max(-c.radius, -c.cy), v1 = std::min(c.radius, kH - c.cy);
    for (int by = v0; by < v1; by += c.block)
      for (int bx = u0; bx < u1; bx += c.block) {
        // The top left pixel colours the block even when it lies outside the disc. In the first
        // case (11, 6) is outside, yet (14, 9), which is inside, takes its colour.
        const uint16_t colour = r.At(c.cx + bx, c.cy + by);
        for (int v = by; v < by + c.block && c.cy + v < kH; ++v)
          for (int u = bx; u < bx + c.block && c.cx + u < kW; ++u)
            if (u * u + v * v < c.radius * c.radius) r.At(c.cx + u, c.cy + v) = colour;
      }
    vuDraw::CircleMosaic(c.cx, c.cy, c.radius, c.block);
    EXPECT_EQ(Now(), r.px) << c.cx << "," << c.cy;
  }
}

TEST_P(PixelEffectsTest, EnlargementsGoThroughTheBufferSprite) {
  vuDraw::Surface& buffer = *vuDraw::ObjectSurface(0);
  for (int scale : {2, 4})
    for (int sparse : {0, 1}) {
      Scatter();
      // Marks the buffer sprite, because the sparse form writes only part of each block there and
      // the rest reaches the screen as the sprite held it.
      drawtest::FillSurface(buffer, 0x0001);
      Ref r = Copy();
      const Ref source = Copy();
      // Sparse fills the top left quarter of each block: 1 x 1 of 2 x 2, or 2 x 2 of 4 x 4.
      const int written = sparse ? scale / 2 : scale;
      for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i)
          for (int v = 0; v < scale; ++v)
            for (int u = 0; u < scale; ++u) {
              const int x = 3 + i * scale + u, y = 2 + j * scale + v;
              if (x >= kW || y >= kH) continue;
              // Reads the untouched source, since the enlarged area overlaps the original and r
              // has already been partly overwritten.
              r.At(x, y) = u < written && v < written ? Ref{source}.At(3 + i, 2 + j) : 0x0001;
            }
      EXPECT_EQ(scale == 2 ? vuDraw::ZoomArea2(3, 2, 6, 5, sparse)
                           : vuDraw::ZoomArea4(3, 2, 6, 5, sparse),
                1);
      EXPECT_EQ(Now(), r.px) << "scale " << scale << " sparse " << sparse;
    }
}

TEST_P(PixelEffectsTest, RefusedLocksAnswerZero) {
  drawtest::Back().lost = true;
  EXPECT_EQ(vuDraw::Smoke(0, 0, 10, 10), 0);
  EXPECT_EQ(vuDraw::AddNoise(0, 0, 0, 10, 10), 0);
  EXPECT_EQ(vuDraw::CircleMosaic(5, 5, 5, 2), 0);
  EXPECT_EQ(vuDraw::ZoomArea2(0, 0, 4, 4, 0), 0);
  // The refused enlargement must not leave the buffer sprite locked.
  EXPECT_EQ(vuDraw::ObjectSurface(0)->lockCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, PixelEffectsTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
