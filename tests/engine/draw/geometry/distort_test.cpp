// The ripple and the edge smear against plain references on a small picture, in both pixel
// formats: where each source pixel lands, the clipping, and what the smear repeats and fills.
#include <cmath>

#include "geometry_reference.h"

namespace {

using drawtest::BackPixel;
using namespace geomtest;  // the references, the picture and the screen they draw on
using vuDraw::state;

// Checks DrawRipple and DrawSmear by drawing the same effect twice, once through the engine and
// once pixel by pixel into a Canvas copied from the back buffer beforehand, then comparing every
// pixel with Diff. ClipFrame supplies the clipped block for both references, so the clip has to be
// set before it is called.
class DistortTest : public geomtest::PictureTest {};

// The blend blitters' clipping of a rectangle at (x, y).
struct Frame {
  int x, y, srcLeft, srcTop, W, H;
};
// Trims the right and bottom, then moves the left and top edges in, advancing the source by the
// same amount. With clip.left 0, a 12 wide block at x = -4 becomes x 0, srcLeft 4, W 8. x and y
// are assigned last because the other terms need their old values. An empty block still returns
// true; only a negative size is refused.
bool ClipFrame(int x, int y, int l, int t, int r, int b, Frame* f) {
  const vuPlatform::Rect& clip = state.clipRect;
  *f = {x, y, l, t, r - l, b - t};
  if (f->x + f->W > clip.right) f->W = clip.right - f->x;
  if (f->y + f->H > clip.bottom) f->H = clip.bottom - f->y;
  if (f->x < clip.left) f->srcLeft += clip.left - f->x, f->W -= clip.left - f->x, f->x = clip.left;
  if (f->y < clip.top) f->srcTop += clip.top - f->y, f->H -= clip.top - f->y, f->y = clip.top;
  return f->W >= 0 && f->H >= 0;
}

TEST_P(DistortTest, RippleMovesEachSampledPixelAsWritten) {
  struct Case {
    int x, y, amplitude, frequency, step;
    float scale, shear;
    int clipLeft, clipTop;
  } cases[] = {{10, 6, 4, 3, 1, 1.0f, 0.0f, 0, 0},
               {10, 6, 8, 7, 2, 1.5f, 0.25f, 0, 0},
               {-3, -2, 5, 2, 1, 0.8f, -0.5f, 0, 0},
               {20, 10, 3, 5, 1, 2.0f, 0.1f, 24, 14},
               {30, 25, 12, 1, 3, 1.0f, 1.0f, 0, 0}};
  for (const Case& c : cases) {
    geomtest::Backdrop();
    vuDraw::SetClip(c.clipLeft, c.clipTop, kScreenW, kScreenH);
    // Copied after the backdrop is drawn and before the ripple, so pixels that no sample lands on
    // must keep the backdrop.
    Canvas want = Canvas::OfBack();
    ASSERT_EQ(vuDraw::DrawRipple(c.x, c.y, c.amplitude, c.frequency, c.step, c.scale, c.shear, pic_,
                                 0, 0, kPicW, kPicH),
              1);
    Frame f;
    ASSERT_TRUE(ClipFrame(c.x, c.y, 0, 0, kPicW, kPicH, &f));
    for (int j = 0; j < f.H; j += c.step)
      for (int i = 0; i < f.W; i += c.step) {
        // The wave's coordinates start at -1 on the clipped block's first pixel and are scaled by
        // the picture size left after the left and top cuts. With srcLeft 4, nx runs from -1 to
        // 0.75 over 8 columns.
        const double ny = 2.0 / (kPicH - f.srcTop) * j - 1, nx = 2.0 / (kPicW - f.srcLeft) * i - 1;
        const double R =
            (std::cos(std::sqrt(nx * nx + ny * ny) * c.frequency) * std::exp(ny * ny - nx * nx) +
             1) *
                c.amplitude / 2 +
            j;
        const int dx = static_cast<int>((i + j * c.shear) * c.scale);
        const int dy = static_cast<int>(R * c.scale);
        const int tx = f.x + dx, ty = f.y + dy;
        // Clipping the block is not enough, since displacement can carry a sample back out: shear
        // -0.5 and scale 0.8 at i = 0, j = 7 give dx = -2. Where samples share a target the later
        // one wins, so the loop order matters.
        if (tx < c.clipLeft || tx >= kScreenW || ty < c.clipTop || ty >= kScreenH) continue;
        want.At(tx, ty) = Pic(f.srcLeft + i, f.srcTop + j);  // 0 included
      }
    ASSERT_EQ(geomtest::Diff(want), "") << "ripple at " << c.x << "," << c.y;
  }
}

TEST_P(DistortTest, RippleOfStepBelowOneDrawsNothing) {
  Canvas untouched = Canvas::OfBack();
  EXPECT_EQ(vuDraw::DrawRipple(5, 5, 4, 3, 0, 1, 0, pic_, 0, 0, kPicW, kPicH), 1);
  EXPECT_EQ(vuDraw::DrawRipple(5, 5, 4, 3, -2, 1, 0, pic_, 0, 0, kPicW, kPicH), 1);
  // The step is valid here; the NaN scale and infinite shear alone must keep the picture off the
  // screen.
  EXPECT_EQ(vuDraw::DrawRipple(5, 5, 4, 3, 1, NAN, INFINITY, pic_, 0, 0, kPicW, kPicH), 1);
  EXPECT_EQ(geomtest::Diff(untouched), "");
}

// The smear as written: which source column and row each block pixel shows, and the fills.
void SmearReference(Canvas& c, int x, int y, int mode, int index, int obj, int l, int t, int r,
                    int b) {
  if (mode == 0) r = kScreenW - l;
  if (mode == 2) b = kScreenH - t;
  Frame f;
  if (!ClipFrame(x, y, l, t, r, b, &f)) return;
  const vuDraw::Surface& s = *vuDraw::ObjectSurface(obj);
  // Only the low 16 bits count, so 65536 + 3 acts as 3. The index is relative to the clipped
  // block: at x = -4, index 2 means picture column 6.
  const int at = static_cast<uint16_t>(index);
  // Returns -1 outside the picture, which no 16-bit pixel can equal, so put can skip it even when
  // unkeyed.
  auto src = [&](int i, int j) {
    const int sx = f.srcLeft + i, sy = f.srcTop + j;
    return sx < 0 || sy < 0 || sx >= s.width || sy >= s.height ? -1 : s.Row(sy)[sx];
  };
  auto put = [&](int px, int py, int p, bool keyed) {
    if (p < 0 || (keyed && p == 0) || !c.Inside(px, py)) return;
    c.At(px, py) = static_cast<uint16_t>(p);
  };
  // The fill above the block ignores the key, so holes in the repeated row are written as 0.
  if (mode == 3)
    for (int row = 0; row < f.y; ++row)
      for (int i = 0; i < f.W; ++i) put(f.x + i, row, src(i, at), false);
  for (int j = 0; j < f.H; ++j) {
    for (int i = 0; i < f.W; ++i) {
      // Mode 0 repeats column at to its right, mode 1 to its left. At x = -4, mode 1 with index 9
      // asks for column 13 throughout, so nothing is drawn.
      const int si = mode == 0 ? std::min(i, at) : mode == 1 ? std::max(i, at) : i;
      const int sj = mode == 2 ? std::min(j, at) : mode == 3 ? std::max(j, at) : j;
      put(f.x + i, f.y + j, src(si, sj), true);
    }
    if (mode == 1)
      for (int col = 0; col < f.x; ++col) put(col, f.y + j, src(at, j), false);
  }
}

TEST_P(DistortTest, SmearRepeatsOneColumnOrRowTowardsAnEdge) {
  struct Case {
    int x, y, mode, index, l, t, r, b;
  } cases[] = {{4, 3, 0, 5, 0, 0, kPicW, kPicH},   {4, 3, 1, 5, 0, 0, kPicW, kPicH},
               {4, 3, 2, 5, 0, 0, kPicW, kPicH},   {4, 3, 3, 5, 0, 0, kPicW, kPicH},
               {20, 12, 1, 0, 2, 1, 10, 9},        {20, 12, 3, 7, 2, 1, 10, 9},
               {-4, -3, 0, 2, 0, 0, kPicW, kPicH}, {-4, -3, 1, 9, 0, 0, kPicW, kPicH},
               {-4, -3, 2, 1, 0, 0, kPicW, kPicH}, {-4, -3, 3, 4, 0, 0, kPicW, kPicH},
               {40, 30, 1, 3, 0, 0, kPicW, kPicH}, {10, 20, 2, 65536 + 3, 0, 0, kPicW, kPicH},
               {6, 6, 0, 40, 0, 0, kPicW, kPicH}};
  for (const Case& c : cases) {
    geomtest::Backdrop();
    Canvas want = Canvas::OfBack();
    ASSERT_EQ(vuDraw::DrawSmear(c.x, c.y, c.mode, c.index, pic_, c.l, c.t, c.r, c.b), 1);
    SmearReference(want, c.x, c.y, c.mode, c.index, pic_, c.l, c.t, c.r, c.b);
    ASSERT_EQ(geomtest::Diff(want), "")
        << "mode " << c.mode << " at " << c.x << "," << c.y << " index " << c.index;
  }
}

TEST_P(DistortTest, SmearToTheRightFromTheLastColumnIsAPlainKeyedCopy) {
  // Mode 0 widens the rectangle to the screen's width; the picture ends at column 11, and
  // columns the picture does not have are not drawn.
  vuDraw::DrawSmear(0, 4, 0, kScreenW - 1, pic_, 0, 0, kPicW, kPicH);
  // Saved before Backdrop wipes it; the plain Draw then starts from the same pattern SetUp left.
  Canvas smeared = Canvas::OfBack();
  geomtest::Backdrop();
  vuDraw::Draw(0, 4, pic_, 0, 0, kPicW, kPicH);
  EXPECT_EQ(geomtest::Diff(smeared), "");
}

TEST_P(DistortTest, SmearFillsLeftOfTheBlockToTheScreenEdge) {
  vuDraw::DrawSmear(10, 5, 1, 0, pic_, 0, 0, kPicW, kPicH);
  for (int col = 0; col < 10; ++col) EXPECT_EQ(BackPixel(col, 5 + 2), Pic(0, 2)) << col;
  vuDraw::DrawSmear(10, 5, 3, 0, pic_, 0, 0, kPicW, kPicH);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(BackPixel(13, row), Pic(3, 0)) << row;
  vuDraw::ObjectSurface(pic_)->lost = true;
  EXPECT_EQ(vuDraw::DrawSmear(10, 5, 1, 0, pic_, 0, 0, kPicW, kPicH), 0);
  EXPECT_EQ(vuDraw::DrawRipple(10, 5, 1, 1, 1, 1, 0, pic_, 0, 0, kPicW, kPicH), 0);
  // Failed calls must also leave the back buffer unlocked.
  EXPECT_EQ(drawtest::Back().lockCount, 0);
}

GEOMETRY_TEST_IN_BOTH_FORMATS(DistortTest);

}  // namespace
