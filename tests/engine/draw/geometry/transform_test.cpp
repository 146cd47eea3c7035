// The row-based transformed blits and the flipped copy against plain references on a small
// picture, in both pixel formats: where each row lands, how the phases and scrolls carry from
// call to call and wrap, the interlace sign, rand() replays, and clipping.
#include <cmath>

#include "geometry_reference.h"

namespace {

using drawtest::BackPixel;
using namespace geomtest;  // the references, the picture and the screen they draw on
using vuDraw::state;

class TransformTest : public geomtest::PictureTest {
 protected:
  // The quarter second is exact in binary, so a speed of 100 moves a phase by exactly 25 a call.
  // Tests call this again between cases and then start their own phase at 0, relying on the
  // drawing state starting over as well.
  void SetUp() override {
    PictureTest::SetUp();
    vuSystem::state.frameSeconds = 0.25f;
  }
};

// The wave offset as written: k = r / rowsPerDegree + (int)phase, (int)(cos(k deg) x amp).
int Offset(int r, int rowsPerDegree, float phase, int amplitude) {
  // A rowsPerDegree of 0 counts as one row per degree, and a negative one runs the wave backwards.
  // The phase is cut to whole degrees before it is added: row 7 at 3 rows per degree and phase 50
  // gives k = 52, and with amplitude 6 the 3.69 is cut to 3.
  const int k = (rowsPerDegree != 0 ? r / rowsPerDegree : r) + static_cast<int>(phase);
  return static_cast<int>(std::cos(k * 2 * M_PI / 360) * amplitude);
}

// At most one turn is taken off per call, and a negative phase is left as it is. Speed 1000 adds
// 250 a call, giving 250, then 500 - 360 = 140, then 390 - 360 = 30; speed -50 just goes down by
// 12.5.
void Advance(float* phase, float speed) {
  *phase += vuSystem::state.frameSeconds * speed;
  if (*phase >= 360) *phase -= 360;
}

TEST_P(TransformTest, WaveFollowsItsPhaseAndSignFromCallToCall) {
  struct Case {
    int x, y, amplitude, rowsPerDegree;
    float speed;
    int interlaced;
    int top, bottom;  // source rows
  } cases[] = {
      {10, 5, 6, 0, 100, 0, 0, kPicH}, {10, 5, 6, 3, 200, 1, 0, kPicH},
      {-4, -3, 9, 1, 400, 1, 2, 9},    {40, 30, 5, 2, -50, 0, 0, kPicH},
      {10, 5, 7, -2, 1000, 1, 1, 8},   {10, 5, 2, 0, 30, 0, -3, kPicH + 4},
      {-6, 30, 1, 5, 0, 0, -2, kPicH}, {3, -5, 40, 0, 2, 0, 0, kPicH},
  };
  for (const Case& c : cases) {
    SetUp();
    // Rows the object lacks, rows off the screen and a clip larger than the screen: drawn as
    // a copy a row would draw them.
    if (c.x == 3) vuDraw::SetClip(-20, -20, 200, 200);
    // Taken once per case, not per call: the backdrop is not laid again between the four calls, so
    // their rows pile up alike on the canvas and on the back buffer.
    Canvas want = Canvas::OfBack();
    float phase = 0;
    int sign = 1;
    for (int call = 0; call < 4; ++call) {
      vuDraw::DrawWave(c.x, c.y, c.amplitude, c.rowsPerDegree, c.speed, pic_, 0, c.top, kPicW,
                       c.bottom, c.interlaced);
      // The wave is worked out from the source row r itself, while the row's place on the screen
      // counts from c.top. A block starting at row 2 thus begins part of the way into the wave.
      for (int r = c.top; r < c.bottom; ++r) {
        int o = Offset(r, c.rowsPerDegree, phase, c.amplitude);
        // The sign flips for each source row, including rows that are clipped or that the object
        // lacks, and is not reset between calls. Rows 2 to 8 are seven flips, so the next call
        // starts inverted; ten rows would leave it as it was.
        if (c.interlaced) o *= sign, sign = -sign;
        geomtest::Row(want, c.x + o, c.y + r - c.top, pic_, 0, r, kPicW);
      }
      Advance(&phase, c.speed);
      ASSERT_EQ(geomtest::Diff(want), "") << "case x=" << c.x << " call " << call;
      EXPECT_FLOAT_EQ(state.wavePhase, phase);
    }
  }
}

TEST_P(TransformTest, WaveOfAmplitudeZeroIsAPlainCopy) {
  vuDraw::DrawWave(7, 4, 0, 1, 90, pic_, 0, 0, kPicW, kPicH, 1);
  Canvas want = Canvas::OfBack();
  geomtest::Backdrop();
  vuDraw::Draw(7, 4, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(geomtest::Diff(want), "");
}

TEST_P(TransformTest, InterlacedSignCarriesOverAnOddNumberOfRows) {
  // Phase 0 and rowsPerDegree 100: every offset is cos(0) x 4 = 4, signed by the row.
  auto shiftOfRow = [&](int y) {
    // Finds where source column 1 of the row landed and takes off that column and the block's x of
    // 20: found at x = 25, the shift is 4. 999 means the column was not found, which no expected
    // shift can equal.
    for (int x = 0; x < kScreenW; ++x)
      if (BackPixel(x, y) == Pic(1, y - 10)) return x - 1 - 20;
    return 999;
  };
  vuDraw::DrawWave(20, 10, 4, 100, 0, pic_, 0, 0, kPicW, 3, 1);
  EXPECT_EQ(shiftOfRow(10), 4);
  EXPECT_EQ(shiftOfRow(11), -4);
  EXPECT_EQ(shiftOfRow(12), 4);
  geomtest::Backdrop();
  vuDraw::DrawWave(20, 10, 4, 100, 0, pic_, 0, 0, kPicW, 3, 1);
  EXPECT_EQ(shiftOfRow(10), -4) << "the next call starts inverted";
  EXPECT_EQ(shiftOfRow(11), 4);
  EXPECT_EQ(shiftOfRow(12), -4);
}

TEST_P(TransformTest, TiledScrollCoversTheScreenAndWrapsIntoOneTile) {
  const int W = 10, H = 8;
  float ox = 0, oy = 0;
  // Chosen to wrap both axes in both directions. At a quarter second a call, x goes 0, -6, -13.5
  // to -3.5, -11 to -1, 8 to -2, -11.75 to -1.75, and y goes 0, 3 to -5, -10 to -2, -7, 0.5 to
  // -7.5.
  const float speeds[][2] = {{0, 0}, {-24, 12}, {-30, -20}, {-30, -20}, {36, 30}, {-39, 0}};
  for (const auto& speed : speeds) {
    geomtest::Backdrop();
    Canvas want = Canvas::OfBack();
    // The call draws at the offsets left by the calls before it and only then moves them, so a
    // speed shows its effect one call later.
    vuDraw::DrawTiledScroll(speed[0], speed[1], pic_, 1, 1, 1 + W, 1 + H);
    // The offset can be as low as -W, so one tile beyond the rounded-up count is drawn; the last
    // tile's right edge then still passes the screen's. Rows work the same way.
    for (int j = 0; j <= kScreenH / H + 1; ++j)
      for (int i = 0; i <= kScreenW / W + 1; ++i)
        geomtest::Copy(want, i * W + static_cast<int>(ox), j * H + static_cast<int>(oy), pic_, 1, 1,
                       1 + W, 1 + H, true);
    ASSERT_EQ(geomtest::Diff(want), "") << "speed " << speed[0] << "," << speed[1];
    ox += vuSystem::state.frameSeconds * speed[0];
    oy += vuSystem::state.frameSeconds * speed[1];
    if (ox < -W) ox += W;
    if (ox > 0) ox -= W;
    if (oy < -H) oy += H;
    if (oy > 0) oy -= H;
    EXPECT_FLOAT_EQ(state.tiledScrollX, ox);
    EXPECT_FLOAT_EQ(state.tiledScrollY, oy);
    // Both ends are allowed: the wraps compare strictly, so an offset of exactly -W or 0 stays.
    EXPECT_TRUE(ox >= -W && ox <= 0 && oy >= -H && oy <= 0) << ox << "," << oy;
  }
}

TEST_P(TransformTest, TiledScrollAtRestStartsAtTheOrigin) {
  vuDraw::DrawTiledScroll(0, 0, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(BackPixel(1, 0), Pic(1, 0));
  EXPECT_EQ(BackPixel(kPicW + 1, kPicH + 2), Pic(1, 2));
}

TEST_P(TransformTest, WaveScrollWrapsTheBlockUpwards) {
  struct Case {
    int x, y, amplitude, rowsPerDegree;
    float waveSpeed, scrollSpeed;
    int top;
  } cases[] = {{5, 2, 0, 0, 0, 0, 0}, {5, 2, 4, 2, 90, 9, 0}, {3, -1, 3, 0, 300, -14, 2}};
  for (const Case& c : cases) {
    SetUp();
    float phase = 0, scroll = 0;
    const int H = kPicH - c.top;
    for (int call = 0; call < 4; ++call) {
      geomtest::Backdrop();
      Canvas want = Canvas::OfBack();
      vuDraw::DrawWaveScroll(c.x, c.y, c.amplitude, c.rowsPerDegree, c.waveSpeed, c.scrollSpeed,
                             pic_, 0, c.top, kPicW, kPicH);
      for (int r = c.top; r < kPicH; ++r) {
        // The scroll picks the source row, while the row's place on the screen stays put. With top
        // 2, H is 8: a scroll of 3.5 sends row 9 to 3 + 9 = 12, past the end at 10, so it wraps to
        // 4.
        int s = static_cast<int>(scroll) + r;
        if (s >= kPicH) s -= H;
        // Unlike DrawWave, the row lands at y + r and not at y + r - top, so a block starting at
        // row 2 leaves two rows free below y.
        geomtest::Row(want, c.x + Offset(r, c.rowsPerDegree, phase, c.amplitude), c.y + r, pic_, 0,
                      s, kPicW);
      }
      ASSERT_EQ(geomtest::Diff(want), "") << "top " << c.top << " call " << call;
      Advance(&phase, c.waveSpeed);
      scroll -= vuSystem::state.frameSeconds * c.scrollSpeed;
      // The checks must stay in this order: adding H to a tiny negative scroll can round to H
      // itself, which the second check then brings back to 0.
      if (scroll < 0) scroll += H;
      if (scroll >= H) scroll -= H;
    }
  }
  // At rest, source row r lies at y + r.
  SetUp();
  vuDraw::DrawWaveScroll(5, 2, 0, 0, 0, 0, pic_, 0, 3, kPicW, kPicH);
  EXPECT_EQ(BackPixel(6, 2 + 3), Pic(1, 3));
  EXPECT_EQ(BackPixel(6, 2 + 9), Pic(1, 9));
}

TEST_P(TransformTest, TiledWaveScrollFillsItsBand) {
  float phase = 0, scroll = 0;
  const int W = 8, H = 6;
  for (int call = 0; call < 4; ++call) {
    geomtest::Backdrop();
    Canvas want = Canvas::OfBack();
    // The first two arguments are the band's top and its end, not a position: rows 4 to 29 are
    // filled, which are the 26 rows of the loop below.
    vuDraw::DrawTiledWaveScroll(4, 30, 3, 2, 120, 10, pic_, 2, 1, 2 + W, 1 + H);
    for (int k = 0; k < 26; ++k) {
      // The source row repeats every H rows and wraps once more after the scroll. With scroll 3.5,
      // k = 4 gives 4 + 3 = 7, above 5, so row 1 of the block is shown.
      int s = k % H + static_cast<int>(scroll);
      if (s > H - 1) s -= H;
      // Taking the amplitude of 3 off the offset of -3..3 keeps the first tile's left edge at
      // -6..0, so no gap opens at the left of the screen. The extra tile covers the same shift at
      // the right.
      for (int n = 0; n <= kScreenW / W + 1; ++n)
        geomtest::Row(want, n * W + Offset(k, 2, phase, 3) - 3, 4 + k, pic_, 2, 1 + s, 2 + W);
    }
    ASSERT_EQ(geomtest::Diff(want), "") << "call " << call;
    Advance(&phase, 120);
    scroll -= vuSystem::state.frameSeconds * 10;
    if (scroll < 0) scroll += H;
    if (scroll >= H) scroll -= H;
  }
}

TEST_P(TransformTest, RowBlocksShowEachGroupsFirstRow) {
  vuDraw::DrawRowBlocks(3, 4, 1, pic_, 0, 0, kPicW, kPicH);
  Canvas plain = Canvas::OfBack();
  geomtest::Backdrop();
  vuDraw::Draw(3, 4, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(geomtest::Diff(plain), "") << "step 1 draws the block unchanged";

  geomtest::Backdrop();
  Canvas want = Canvas::OfBack();
  vuDraw::DrawRowBlocks(3, 4, 4, pic_, 0, 1, kPicW, kPicH);  // 9 rows: groups 4, 4, 1 (+3)
  // The integer division picks each group's first row: r = 6 gives 4 and so source row 5. The last
  // four rows all show source row 9, though the block ends there.
  for (int r = 0; r < 12; ++r) geomtest::Row(want, 3, 4 + r, pic_, 0, 1 + r / 4 * 4, kPicW);
  EXPECT_EQ(geomtest::Diff(want), "") << "the last group is drawn at its full height";
  geomtest::Backdrop();
  Canvas untouched = Canvas::OfBack();
  vuDraw::DrawRowBlocks(3, 4, 0, pic_, 0, 0, kPicW, kPicH);
  vuDraw::DrawRowBlocks(3, 4, -2, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(geomtest::Diff(untouched), "") << "a step below 1 draws nothing";
}

TEST_P(TransformTest, SkipRowsLeavesOutRowsAndItsRandomGapsReplay) {
  Canvas want = Canvas::OfBack();
  vuDraw::DrawSkipRows(2, 3, 1, pic_, 0, 0, kPicW, kPicH);
  // The walk starts one step into the block, not at its first row, so step 1 leaves out row 0.
  for (int r = 1; r < kPicH; ++r) geomtest::Row(want, 2, 3 + r, pic_, 0, r, kPicW);
  EXPECT_EQ(geomtest::Diff(want), "") << "step 1: every row but the first";

  geomtest::Backdrop();
  want = Canvas::OfBack();
  vuDraw::DrawSkipRows(2, 3, 3, pic_, 0, 1, kPicW, kPicH);
  // Source rows 4 and 7 are drawn, at y 6 and 9: they keep their places and the rows between show
  // the backdrop.
  for (int r = 4; r < kPicH; r += 3) geomtest::Row(want, 2, 3 + r - 1, pic_, 0, r, kPicW);
  EXPECT_EQ(geomtest::Diff(want), "") << "step 3 starts at srcTop + 3";

  geomtest::Backdrop();
  want = Canvas::OfBack();
  vuSystem::Srand(77);
  vuDraw::DrawSkipRows(2, 3, -3, pic_, 0, 0, kPicW, kPicH);
  // Seeding again replays the numbers the draw used. The loop must therefore take them in the same
  // order: one for the first row, then one after each row drawn, for gaps of 1 to 3.
  vuSystem::Srand(77);
  for (int r = vuSystem::Rand() % 3 + 1; r < kPicH; r += vuSystem::Rand() % 3 + 1)
    geomtest::Row(want, 2, 3 + r, pic_, 0, r, kPicW);
  EXPECT_EQ(geomtest::Diff(want), "") << "negative step: gaps of rand() % 3 + 1";
}

TEST_P(TransformTest, JitterShiftsEveryRowByItsOwnRandomAmount) {
  Canvas want = Canvas::OfBack();
  vuSystem::Srand(5);
  vuDraw::DrawJitter(15, 6, 4, pic_, 0, 0, kPicW, kPicH);
  vuSystem::Srand(5);
  for (int r = 0; r < kPicH; ++r)
    geomtest::Row(want, 15 + vuSystem::Rand() % 8 - 4, 6 + r, pic_, 0, r, kPicW);
  EXPECT_EQ(geomtest::Diff(want), "");

  geomtest::Backdrop();
  want = Canvas::OfBack();
  geomtest::Copy(want, 15, 6, pic_, 0, 0, kPicW, kPicH, true);
  vuSystem::Srand(5);
  vuDraw::DrawJitter(15, 6, 0, pic_, 0, 0, kPicW, kPicH);
  // Taken straight after the draw, this equals the first number of seed 5 only if the draw used
  // none itself.
  const int next = vuSystem::Rand();
  EXPECT_EQ(geomtest::Diff(want), "") << "amount 0 is one plain copy";
  vuSystem::Srand(5);
  EXPECT_EQ(next, vuSystem::Rand()) << "and draws no random number";
}

TEST_P(TransformTest, RollDrawsTheDrumsFrontRowsOpaque) {
  for (int forward : {0, 1}) {
    SetUp();
    float phase = 0;
    const int H = kPicH;
    for (int call = 0; call < 5; ++call) {
      geomtest::Backdrop();
      Canvas want = Canvas::OfBack();
      vuDraw::DrawRoll(6, 3, forward, 7, pic_, 0, 0, kPicW, kPicH);
      int next = 0;
      for (int k = 0; k < H; ++k) {
        // Gives the screen row where source row k ends on the drum, over a full turn of H - 1
        // rows. With H 10 and phase 0, k = 1 ends at 8, k = 4 at 0, k = 6 at 2 and k = 8 at 8.
        const int e =
            static_cast<int>(H / 2 + std::cos((k + phase) * 2 * M_PI / (H - 1)) * (H / 2));
        for (int t = next; t <= e; ++t)
          geomtest::Copy(want, 6, 3 + t, pic_, 0, k, kPicW, k + 1, false);
        // next follows e down as well as up, so rows on the falling half draw nothing and rows on
        // the rising half fill the gap since the row before. At phase 0, k = 6 covers rows 1 to 2,
        // k = 7 rows 3 to 5 and k = 8 rows 6 to 8. Keeping the highest e instead would lose this
        // front half.
        next = e + 1;
      }
      ASSERT_EQ(geomtest::Diff(want), "") << "forward " << forward << " call " << call;
      if (forward == 0) {
        phase -= vuSystem::state.frameSeconds * 7;
        if (phase < 0) phase += H;
      } else {
        phase += vuSystem::state.frameSeconds * 7;
        if (phase >= H) phase -= H;
      }
      EXPECT_FLOAT_EQ(state.rollPhase, phase);
    }
  }
  geomtest::Backdrop();
  Canvas untouched = Canvas::OfBack();
  // With one row the formula above would divide by H - 1 = 0, so nothing may be drawn.
  vuDraw::DrawRoll(6, 3, 1, 7, pic_, 0, 4, kPicW, 5);
  EXPECT_EQ(geomtest::Diff(untouched), "") << "a one-row block has no drum";
}

// ---- the flipped copy ---------------------------------------------------------------------------

TEST_P(TransformTest, FlippedCopiesMatchTheReferenceUnderClipping) {
  struct Clip {
    int left, top, right, bottom;
  } clips[] = {{0, 0, kScreenW, kScreenH},
               {9, 0, kScreenW, kScreenH},
               {0, 7, 14, 12},
               {11, 6, 13, 9},
               {-50, -50, 500, 500}};
  const int positions[][2] = {{5, 4}, {-3, -2}, {40, 30}, {10, 6}};
  for (const Clip& clip : clips)
    for (const auto& at : positions)
      for (int mode = 0; mode < 4; ++mode) {
        geomtest::Backdrop();
        vuDraw::SetClip(clip.left, clip.top, clip.right, clip.bottom);
        Canvas want = Canvas::OfBack();
        EXPECT_EQ(vuDraw::DrawFlipped(at[0], at[1], mode, pic_, 1, 2, 1 + 9, 2 + 7), 1);
        for (int j = 0; j < 7; ++j)
          for (int i = 0; i < 9; ++i) {
            const int dx = at[0] + i, dy = at[1] + j;
            if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom ||
                !want.Inside(dx, dy))
              continue;
            // Bit 0 of the mode mirrors the columns and bit 1 the rows, so mode 3 does both. For
            // the 9 x 7 block from (1, 2), i = 0 mirrored reads column 9 and j = 0 reads row 8.
            const int sx = (mode & 1) ? 1 + 9 - 1 - i : 1 + i;
            const int sy = (mode & 2) ? 2 + 7 - 1 - j : 2 + j;
            if (Pic(sx, sy) != 0) want.At(dx, dy) = Pic(sx, sy);
          }
        ASSERT_EQ(geomtest::Diff(want), "")
            << "mode " << mode << " at " << at[0] << "," << at[1] << " clip " << clip.left;
      }
}

TEST_P(TransformTest, MirroredCopyClippedOnTheLeftKeepsItsRightPartInPlace) {
  vuDraw::DrawFlipped(10, 0, 1, pic_, 0, 0, kPicW, kPicH);
  Canvas whole = Canvas::OfBack();
  geomtest::Backdrop();
  // Cutting four columns off the left of a mirrored copy must drop source columns 11 to 8, not 0
  // to 3: x = 14 goes on showing column 7.
  vuDraw::SetClip(14, 0, kScreenW, kScreenH);
  vuDraw::DrawFlipped(10, 0, 1, pic_, 0, 0, kPicW, kPicH);
  for (int y = 0; y < kPicH; ++y) {
    for (int x = 14; x < 10 + kPicW; ++x) EXPECT_EQ(BackPixel(x, y), whole.At(x, y)) << x;
    // The column just left of the clip must still hold the backdrop's own value.
    EXPECT_EQ(BackPixel(13, y), static_cast<uint16_t>(0xF000 + (13 ^ y)));
  }
}

TEST_P(TransformTest, FlippedLeavesOutWhatTheObjectDoesNotHave) {
  Canvas want = Canvas::OfBack();
  // Source columns -2..13 and rows 8..11 of a 12 x 10 picture: only what exists is drawn.
  EXPECT_EQ(vuDraw::DrawFlipped(4, 4, 3, pic_, -2, 8, 14, 12), 1);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 16; ++i) {
      // Both directions are mirrored, so the missing columns 13 and 12 come first, then column 11
      // at i = 2; likewise rows 11 and 10 come before row 9 at j = 2. Row numbers stay at 8 or
      // more, so only their upper end is tested.
      const int sx = 13 - i, sy = 11 - j;
      if (sx >= 0 && sx < kPicW && sy < kPicH && Pic(sx, sy) != 0)
        want.At(4 + i, 4 + j) = Pic(sx, sy);
    }
  EXPECT_EQ(geomtest::Diff(want), "");
  geomtest::Backdrop();
  Canvas untouched = Canvas::OfBack();
  EXPECT_EQ(vuDraw::DrawFlipped(4, 4, 4, pic_, 0, 0, kPicW, kPicH), 1) << "unknown mode";
  EXPECT_EQ(vuDraw::DrawFlipped(60, 4, 0, pic_, 0, 0, kPicW, kPicH), 1) << "wholly clipped";
  EXPECT_EQ(geomtest::Diff(untouched), "");
  // Set last, because the returns of 1 above are for draws on a surface that can be locked.
  vuDraw::ObjectSurface(pic_)->lost = true;
  EXPECT_EQ(vuDraw::DrawFlipped(4, 4, 0, pic_, 0, 0, kPicW, kPicH), 0) << "lock refused";
  EXPECT_EQ(vuDraw::ObjectSurface(pic_)->lockCount, 0);
  EXPECT_EQ(drawtest::Back().lockCount, 0);
}

TEST_P(TransformTest, OutsideArgumentsStayOnTheSurfaces) {
  // Huge rows, offsets and speeds: no overflow, no endless walk, nothing outside the surfaces
  // touched. These calls have nothing to show.
  Canvas untouched = Canvas::OfBack();
  vuDraw::DrawWave(INT_MAX - 2, INT_MIN + 1, INT_MAX, -1, 1e30f, pic_, 0, 0, kPicW, kPicH, 1);
  // The block starts at INT_MIN, so the picture's own row 0 would land 2^31 rows below y and
  // nothing shows.
  vuDraw::DrawWave(0, 0, 5, 1, 1, pic_, 0, INT_MIN, kPicW, INT_MAX, 1);
  vuDraw::DrawTiledScroll(1, 1, pic_, 5, 5, 5, 9);  // no width: nothing to tile
  vuDraw::DrawTiledWaveScroll(0, 10, 2, 0, 1, 1, pic_, 0, 3, kPicW, 3);
  // The block has one row and the first gap is at least 1, so the walk ends before drawing,
  // whatever the random number.
  vuDraw::DrawSkipRows(0, 0, INT_MIN, pic_, 0, 0, kPicW, 1);
  vuDraw::DrawRowBlocks(0, INT_MAX - 3, INT_MAX, pic_, 0, INT_MAX - 5, kPicW, INT_MAX);
  vuDraw::DrawRowBlocks(0, 0, 1, pic_, 0, INT_MIN, kPicW, INT_MAX);
  vuDraw::DrawRoll(0, 0, 1, -INFINITY, pic_, 0, INT_MIN / 2, kPicW, INT_MIN / 2 + 1);
  EXPECT_EQ(vuDraw::DrawFlipped(INT_MIN, INT_MAX, 1, pic_, INT_MIN, INT_MIN, INT_MAX, INT_MAX), 1);
  EXPECT_EQ(geomtest::Diff(untouched), "");
  // Speeds that are not numbers make offsets that are not; they draw as 0 (NaN) or far off
  // the screen (infinite), never through an undefined conversion.
  state.tiledScrollX = state.tiledScrollY = 0;
  // This call still draws at offset 0 and only then stores the two bad offsets; the zero-speed
  // call further down is the one that draws with them.
  vuDraw::DrawTiledScroll(NAN, INFINITY, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(BackPixel(1, 0), Pic(1, 0));
  EXPECT_TRUE(std::isnan(state.tiledScrollX));
  geomtest::Backdrop();
  vuDraw::DrawTiledScroll(0, 0, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(BackPixel(1, 0), untouched.At(1, 0)) << "the infinite row offset is off the screen";
}

GEOMETRY_TEST_IN_BOTH_FORMATS(TransformTest);

}  // namespace
