// The rotation family and the floor against the walk written out pixel by pixel (U and V from
// their formula, truncating divisions), on a small picture in both pixel formats: every angle
// class, zooms, tiling with its mirrored repeats, the floor's per-row zoom and colour, clipping,
// and what zoom 0, odd angles and source rectangles outside the picture do.
#include <array>
#include <cmath>

#include "geometry_reference.h"

namespace {

using drawtest::BackPixel;
using namespace geomtest;  // the references, the picture and the screen they draw on
using vuDraw::state;

// The numeric values show up in failure messages through Describe, so reordering the members
// changes what a reported number means.
enum class Member { Rotated, Tiled, Zoom, ZoomTiled, Floor };

// One set of arguments serves all five members. Draw passes on only what the chosen member takes,
// so an angle-only call ignores zoom, and the steps, zoomY and factors count for the floor alone.
// The defaults describe the whole picture at zoom 1 without tint.
struct Call {
  Member member = Member::Rotated;
  int left = 0, top = 0, right = 0, bottom = 0, angle = 0;
  float zoom = 1;  // zoomX for the floor
  float zoomXStep = 0, zoomY = 1, zoomYStep = 0;
  float factors[3] = {1, 1, 1};
  int srcLeft = 0, srcTop = 0, srcRight = kPicW, srcBottom = kPicH;
};

int Draw(const Call& c, int obj) {
  switch (c.member) {
    case Member::Rotated:
      return vuDraw::DrawRotated(c.left, c.top, c.right, c.bottom, c.angle, obj, c.srcLeft,
                                 c.srcTop, c.srcRight, c.srcBottom);
    case Member::Tiled:
      return vuDraw::DrawRotatedTiled(c.left, c.top, c.right, c.bottom, c.angle, obj, c.srcLeft,
                                      c.srcTop, c.srcRight, c.srcBottom);
    case Member::Zoom:
      return vuDraw::DrawRotatedZoom(c.left, c.top, c.right, c.bottom, c.angle, c.zoom, obj,
                                     c.srcLeft, c.srcTop, c.srcRight, c.srcBottom);
    case Member::ZoomTiled:
      return vuDraw::DrawRotatedZoomTiled(c.left, c.top, c.right, c.bottom, c.angle, c.zoom, obj,
                                          c.srcLeft, c.srcTop, c.srcRight, c.srcBottom);
    case Member::Floor:
      return vuDraw::DrawFloor(c.left, c.top, c.right, c.bottom, c.angle, c.zoom, c.zoomXStep,
                               c.zoomY, c.zoomYStep, c.factors[0], c.factors[1], c.factors[2], obj,
                               c.srcLeft, c.srcTop, c.srcRight, c.srcBottom);
  }
  // Reached only by a Member value outside the enumeration. The tests expect 1 or 0 from a draw,
  // so -1 fails either check.
  return -1;
}

// Five-bit components of a pixel and their five-bit positions, from the format itself.
void Components(uint16_t p, bool is555, int rgb[3]) {
  // Green has six bits in 565, so its lowest bit is dropped to bring it to the same 0..31 range as
  // red and blue: 63 becomes 31.
  rgb[0] = is555 ? (p >> 10) & 31 : (p >> 11) & 31;
  rgb[1] = is555 ? (p >> 5) & 31 : ((p >> 5) & 63) >> 1;
  rgb[2] = p & 31;
}

// The walk as written, for every frame pixel.
void Reference(Canvas& canvas, const Call& c, int obj, bool is555) {
  // The clip is turned into frame columns c0..c1 and rows r0..r1, upper ends excluded. With
  // clip.left 0, a frame starting at -7 gets c0 = 7. Nothing below checks the canvas bounds again,
  // so the clip in force must lie within the canvas.
  const vuPlatform::Rect& clip = state.clipRect;
  const int W = c.right - c.left, H = c.bottom - c.top;
  const int c0 = std::max(0, clip.left - c.left),
            c1 = clip.right < c.right ? clip.right - c.left : W;
  const int r0 = std::max(0, clip.top - c.top),
            r1 = clip.bottom < c.bottom ? clip.bottom - c.top : H;
  if (c1 < c0 || r1 < r0) return;
  const int SW = c.srcRight - c.srcLeft, SH = c.srcBottom - c.srcTop;
  const int hw = W >> 1, hh = H >> 1;
  const bool zoomed = c.member == Member::Zoom || c.member == Member::ZoomTiled;
  // This centres the source, scaled for the zoom members, in the frame. The scaled size is cut to
  // an int first, and the shift rounds down where a division would round towards zero: a frame 17
  // wide around 20 scaled columns gives -3 >> 1 = -2, not -1. A negative zoom gives a negative
  // size and so a larger offset.
  const int offX = zoomed ? (W - static_cast<int>(SW * c.zoom)) >> 1 : (W - SW) >> 1;
  const int offY = zoomed ? (H - static_cast<int>(c.zoom * SH)) >> 1 : (H - SH) >> 1;
  // The cosine is read 90 entries after the sine, so angle 359 reads entry 449. The angle is not
  // reduced here and must already lie within one turn.
  const int sn = state.sineTable[c.angle], cs = state.sineTable[c.angle + 90];
  const vuDraw::Surface& src = *vuDraw::ObjectSurface(obj);
  float zx = c.zoom, zy = c.zoomY;
  // The zooms advance on each row, clipped ones included, because the first visible row's zoom
  // depends on the hidden rows above it. They are added step by step, not computed as j * step,
  // since float rounding would make the two differ.
  for (int j = 0; j < H; ++j, zx += c.zoomXStep, zy += c.zoomYStep)
    for (int i = 0; i < W; ++i) {
      // U and V are in 360ths of a pixel. At angle 0 cs is 360 and sn is 0, so U is 360 * i and u
      // is i - offX. The division cuts towards zero, so values from -359 to 359 all give 0, and it
      // must come before the offset is taken off.
      const int U = 360 * hw + (i - hw) * cs - (j - hh) * sn;
      const int V = 360 * hh + (i - hw) * sn + (j - hh) * cs;
      const int u = U / 360 - offX, v = V / 360 - offY;
      if (i < c0 || i >= c1 || j < r0 || j >= r1) continue;
      int su = u, sv = v;
      bool inside = true;
      switch (c.member) {
        case Member::Rotated:
          inside = u >= 0 && u < SW && v >= 0 && v < SH;
          break;
        case Member::Tiled:
          // Taking the absolute value before the remainder mirrors the tiles on the negative side.
          // For a 12-wide source, u = -1 gives column 1 and u = -12 gives column 0.
          su = std::abs(u) % SW, sv = std::abs(v) % SH;
          break;
        case Member::Zoom:
          // The quotient is cut towards zero before the range test, so slightly negative positions
          // still count as inside: at zoom 3, u = -2 gives column 0, where the unzoomed member
          // would reject it.
          su = static_cast<int>(u / c.zoom), sv = static_cast<int>(v / c.zoom);
          inside = su >= 0 && su < SW && sv >= 0 && sv < SH;
          break;
        case Member::ZoomTiled:
          su = std::abs(static_cast<int>(u / c.zoom)) % SW;
          sv = std::abs(static_cast<int>(v / c.zoom)) % SH;
          break;
        case Member::Floor:
          // The quotient is converted without a guard, so calls checked against this reference
          // must keep the row zooms away from 0. The steepest fall used, 2 by 0.05 a row over 36
          // rows, ends near 0.25.
          su = std::abs(static_cast<int>(u / zx)) % SW;
          sv = std::abs(static_cast<int>(v / zy)) % SH;
          break;
      }
      const int sx = c.srcLeft + su, sy = c.srcTop + sv;
      // Pixels the draw object does not have are not drawn.
      if (!inside || sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
      uint16_t p = src.Row(sy)[sx];
      // The key is tested on the source pixel, before the tint. A floor pixel that the factors
      // darken to 0 is therefore still written, as 0.
      if (p == 0) continue;
      if (c.member == Member::Floor) {
        int rgb[3];
        Components(p, is555, rgb);
        // In 565 the five-bit green goes into the upper five of its six bits, so a tinted pixel
        // has its lowest green bit clear even with a factor of 1.
        const int shifts[3] = {is555 ? 10 : 11, is555 ? 5 : 6, 0};
        p = 0;
        for (int f = 0; f < 3; ++f)
          p |= static_cast<uint16_t>(std::clamp(static_cast<int>(rgb[f] * c.factors[f]), 0, 31)
                                     << shifts[f]);
      }
      canvas.At(c.left + i, c.top + j) = p;
    }
}

class RotateTest : public geomtest::PictureTest {
 protected:
  // The canvas must be copied after the backdrop is laid and before the draw, so that both sides
  // start from the same pixels. An ASSERT leaves only this function, so the caller's loops go on
  // to the next case after a failure.
  void Check(const Call& c, const std::string& what) {
    geomtest::Backdrop();
    Canvas want = Canvas::OfBack();
    ASSERT_EQ(Draw(c, pic_), 1) << what;
    Reference(want, c, pic_, Is555());
    ASSERT_EQ(geomtest::Diff(want), "") << what;
  }
};

std::string Describe(const Call& c) {
  return "member " + std::to_string(static_cast<int>(c.member)) + " frame " +
         std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) +
         "," + std::to_string(c.bottom) + " angle " + std::to_string(c.angle) + " zoom " +
         std::to_string(c.zoom);
}

TEST_P(RotateTest, EveryMemberFollowsTheWalk) {
  const int angles[] = {0, 1, 29, 30, 45, 89, 90, 91, 135, 180, 181, 200, 270, 300, 333, 359};
  const int frames[][4] = {
      {4, 3, 16, 13}, {0, 0, 48, 36}, {-7, -5, 20, 17}, {30, 20, 61, 45}, {10, 8, 27, 21}};
  const Member members[] = {Member::Rotated, Member::Tiled, Member::Zoom, Member::ZoomTiled};
  const float zooms[] = {0.5f, 1.7f, -1.3f, 3.0f};
  for (Member m : members)
    for (const auto& f : frames)
      for (int angle : angles) {
        Call c;
        c.member = m;
        c.left = f[0], c.top = f[1], c.right = f[2], c.bottom = f[3];
        c.angle = angle;
        // Mixes the zooms over angles and frames without another loop: angle 45 with left 4 gives
        // (6 + 4) & 3 = 2, zoom -1.3. The mask also keeps a negative left in range, where % could
        // give a negative index: -7 & 3 is 1.
        c.zoom = zooms[(angle / 7 + f[0]) & 3];
        // These angles use a 9 x 7 cut-out, so odd source sizes and a source origin other than 0
        // are covered too.
        if (angle % 3 == 0) c.srcLeft = 2, c.srcTop = 1, c.srcRight = 11, c.srcBottom = 8;
        Check(c, Describe(c));
      }
}

TEST_P(RotateTest, TheFloorScalesEachRowAndTintsIt) {
  struct Case {
    float zoomX, stepX, zoomY, stepY, r, g, b;
    int angle;
  } cases[] = {{1, 0, 1, 0, 1, 1, 1, 0},
               {0.5f, 0.1f, 0.4f, 0.07f, 0.5f, 1, 0.25f, 30},
               {2, -0.05f, 1.5f, 0.02f, 0.9f, 0.3f, 0.6f, 300},
               {1, 0.2f, 1, 0.3f, 2.5f, -1, 1, 90}};  // factors outside 0..1 keep to 0..31
  for (const Case& k : cases)
    for (const auto& f : {std::array<int, 4>{0, 0, 48, 36}, std::array<int, 4>{-5, 6, 30, 40}}) {
      Call c;
      c.member = Member::Floor;
      c.left = f[0], c.top = f[1], c.right = f[2], c.bottom = f[3];
      c.angle = k.angle;
      c.zoom = k.zoomX, c.zoomXStep = k.stepX, c.zoomY = k.zoomY, c.zoomYStep = k.stepY;
      c.factors[0] = k.r, c.factors[1] = k.g, c.factors[2] = k.b;
      Check(c, Describe(c) + " floor");
    }
}

TEST_P(RotateTest, AngleZeroIsAKeyedCopyAndAngle180TurnsItAboutTheCentre) {
  vuDraw::DrawRotated(5, 4, 5 + kPicW, 4 + kPicH, 0, pic_, 0, 0, kPicW, kPicH);
  Canvas rotated = Canvas::OfBack();
  geomtest::Backdrop();
  vuDraw::Draw(5, 4, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(geomtest::Diff(rotated), "");

  geomtest::Backdrop();
  Canvas before = Canvas::OfBack();
  vuDraw::DrawRotated(5, 4, 5 + kPicW, 4 + kPicH, 180, pic_, 0, 0, kPicW, kPicH);
  // Frame column i shows source column 12 - i: turned, one pixel off the centre.
  for (int j = 0; j < kPicH; ++j)
    for (int i = 0; i < kPicW; ++i) {
      // At 180 degrees the walk gives u = 12 - i and v = 10 - j, so column 0 and row 0 fall just
      // outside the source and keep the backdrop. They are tested first so that Pic is not asked
      // for column 12 or row 10.
      const uint16_t want = i == 0 || j == 0 || Pic(kPicW - i, kPicH - j) == 0
                                ? before.At(5 + i, 4 + j)
                                : Pic(kPicW - i, kPicH - j);
      ASSERT_EQ(BackPixel(5 + i, 4 + j), want) << i << "," << j;
    }
}

TEST_P(RotateTest, TiledRepeatsAreMirroredWhereTheWalkIsNegative) {
  // Frame 36 wide around a 12-wide source: offX 12, u = i - 12.
  vuDraw::DrawRotatedTiled(0, 0, 36, 30, 0, pic_, 0, 0, kPicW, kPicH);
  const int j = 12;  // v = 12 - 10 = 2
  for (int i = 0; i < 36; ++i) {
    const int u = i - 12;
    const uint16_t p = Pic(std::abs(u) % kPicW, 2);
    if (p != 0) {
      EXPECT_EQ(BackPixel(i, j), p) << i;
    }
  }
  EXPECT_EQ(BackPixel(11, j), Pic(1, 2)) << "u = -1 shows column 1: the left repeat is mirrored";
  EXPECT_EQ(BackPixel(24 + 3, j), Pic(3, 2)) << "the right repeat is not";
}

TEST_P(RotateTest, ZoomZeroAndNonNumbersDrawNothing) {
  Canvas untouched = Canvas::OfBack();
  // Infinity would bring each quotient to 0, and 1e-30 sends almost any position beyond an int.
  // Both must draw nothing, yet the call still returns 1.
  for (float zoom : {0.0f, -0.0f, NAN, INFINITY, 1e-30f}) {
    EXPECT_EQ(vuDraw::DrawRotatedZoom(0, 0, 48, 36, 30, zoom, pic_, 0, 0, kPicW, kPicH), 1);
    EXPECT_EQ(vuDraw::DrawRotatedZoomTiled(0, 0, 48, 36, 30, zoom, pic_, 0, 0, kPicW, kPicH), 1);
  }
  EXPECT_EQ(vuDraw::DrawFloor(0, 0, 48, 36, 0, 0, 0, 0, 0, 1, 1, 1, pic_, 0, 0, kPicW, kPicH), 1);
  EXPECT_EQ(geomtest::Diff(untouched), "");
  // A floor whose zoom passes 0 on the way draws every row but that one.
  vuDraw::DrawFloor(0, 0, 48, 36, 0, -1, 0.125f, 1, 0, 1, 1, 1, pic_, 0, 0, kPicW, kPicH);
  for (int x = 0; x < 48; ++x) EXPECT_EQ(BackPixel(x, 8), untouched.At(x, 8)) << x;
  int drawn = 0;
  for (int x = 0; x < 48; ++x) drawn += BackPixel(x, 7) != untouched.At(x, 7);
  EXPECT_GT(drawn, 0);
}

TEST_P(RotateTest, AnglesOutsideOneTurnTurnLikeTheirRemainder) {
  for (int angle : {360, 390, -30, 720 + 45, INT_MIN, INT_MAX}) {
    geomtest::Backdrop();
    vuDraw::DrawRotated(2, 2, 30, 30, angle, pic_, 0, 0, kPicW, kPicH);
    Canvas got = Canvas::OfBack();
    geomtest::Backdrop();
    // The remainder takes the sign of the angle, so a turn is added and the remainder taken again:
    // -30 becomes 330, and INT_MIN leaves -128 and becomes 232.
    vuDraw::DrawRotated(2, 2, 30, 30, static_cast<int>(((int64_t{angle} % 360) + 360) % 360), pic_,
                        0, 0, kPicW, kPicH);
    EXPECT_EQ(geomtest::Diff(got), "") << angle;
  }
}

TEST_P(RotateTest, WritesStayOnTheBackBufferAndLocksArePaired) {
  // A clip rectangle larger than the screen is obeyed only as far as the screen goes.
  Canvas want = Canvas::OfBack();
  Call c;
  c.member = Member::Tiled;
  c.left = -20, c.top = -20, c.right = 70, c.bottom = 60, c.angle = 33;
  // This must run before SetClip: the reference reads the clip in force and would write outside
  // its canvas under the larger one.
  Reference(want, c, pic_, Is555());
  vuDraw::SetClip(-100, -100, 1000, 1000);
  EXPECT_EQ(Draw(c, pic_), 1);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      // The reference drew with the screen as clip: the same pixels inside the screen.
      ASSERT_EQ(BackPixel(x, y), want.At(x, y)) << x << "," << y;
    }
  // Neither the frame's width nor the source's fits in an int here. Only the return value is
  // checked.
  EXPECT_EQ(
      vuDraw::DrawRotated(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 10, pic_, INT_MIN, 0, INT_MAX, kPicH),
      1);
  EXPECT_EQ(vuDraw::DrawRotated(0, 0, 10, 10, 0, 999, 0, 0, kPicW, kPicH), 0) << "no surface";
  vuDraw::ObjectSurface(pic_)->lost = true;
  EXPECT_EQ(vuDraw::DrawRotatedZoom(0, 0, 10, 10, 0, 1, pic_, 0, 0, kPicW, kPicH), 0);
  EXPECT_EQ(vuDraw::ObjectSurface(pic_)->lockCount, 0);
  EXPECT_EQ(drawtest::Back().lockCount, 0);
  // The surface is still marked lost from above, so a draw that reached the lock would return 0.
  // That is what makes the 1 here show an early return.
  vuDraw::SetClip(20, 0, 10, 36);
  EXPECT_EQ(vuDraw::DrawRotated(0, 0, 10, 10, 0, pic_, 0, 0, kPicW, kPicH), 1)
      << "an empty window returns before the lock";
}

GEOMETRY_TEST_IN_BOTH_FORMATS(RotateTest);

}  // namespace
