// Plain references for the geometric effects' tests: a copy of the back buffer that the
// reference versions draw into one pixel at a time, with the copy's clipping written out in
// full, and a small numbered picture with transparent holes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/draw/draw_fixture.h"

namespace geomtest {

// A picture of the back buffer, drawn into by the references.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint16_t> px;
  static Canvas OfBack() {
    vuDraw::Surface& b = drawtest::Back();
    Canvas c;
    c.width = b.width;
    c.height = b.height;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) c.px.push_back(b.Row(y)[x]);
    return c;
  }
  uint16_t& At(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The differences between the back buffer and a canvas, as "(x,y) got g want w" lines (the
// first few), so a failure shows where.
inline std::string Diff(Canvas& want) {
  std::string out;
  int count = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (drawtest::BackPixel(x, y) != want.At(x, y) && ++count <= 6)
        out += "(" + std::to_string(x) + "," + std::to_string(y) + ") got " +
               std::to_string(drawtest::BackPixel(x, y)) + " want " +
               std::to_string(want.At(x, y)) + "; ";
  if (count > 6) out += std::to_string(count) + " pixels differ";
  return out;
}

// The clipped copy, pixel by pixel: clip against clipRect as the blits do, draw nothing when
// the clipped source rectangle leaves the object, and leave out 0 pixels when keyed.
inline void Copy(Canvas& c, int64_t x, int64_t y, int handle, int64_t l, int64_t t, int64_t r,
                 int64_t b, bool keyed) {
  const vuPlatform::Rect& clip = vuDraw::state.clipRect;
  if (x + (r - l) > clip.right) r -= x + (r - l) - clip.right;
  if (y + (b - t) > clip.bottom) b -= y + (b - t) - clip.bottom;
  if (x < clip.left) l += clip.left - x, x = clip.left;
  if (y < clip.top) t += clip.top - y, y = clip.top;
  if (r <= l || b <= t) return;
  const vuDraw::Surface& s = *vuDraw::ObjectSurface(handle);
  if (l < 0 || t < 0 || r > s.width || b > s.height) return;
  if (!c.Inside(x, y) || !c.Inside(x + (r - l) - 1, y + (b - t) - 1)) return;
  for (int64_t j = 0; j < b - t; ++j)
    for (int64_t i = 0; i < r - l; ++i) {
      const uint16_t p = s.Row(static_cast<int>(t + j))[l + i];
      if (!keyed || p != 0) c.At(static_cast<int>(x + i), static_cast<int>(y + j)) = p;
    }
}

inline void Row(Canvas& c, int64_t x, int64_t y, int handle, int l, int64_t row, int r) {
  Copy(c, x, y, handle, l, row, r, row + 1, true);
}

// Numbered pixels (y * width + x + 1) with a few holes of 0, so keys show.
inline int Picture(int width, int height) {
  const int handle = vuDraw::CreateObject(width, height, 2);
  vuDraw::Surface& s = *vuDraw::ObjectSurface(handle);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s.Row(y)[x] = (x * 7 + y * 3) % 11 == 0 ? 0 : static_cast<uint16_t>(y * width + x + 1);
  return handle;
}

// Fills the back buffer with a pattern that no picture pixel has.
inline void Backdrop() {
  vuDraw::Surface& b = drawtest::Back();
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) b.Row(y)[x] = static_cast<uint16_t>(0xF000 + (x ^ y));
}

// The screen and the picture most of the family's tests draw with.
inline constexpr int kScreenW = 48, kScreenH = 36;
inline constexpr int kPicW = 12, kPicH = 10;

// A kScreenW x kScreenH screen in the test's pixel format, the numbered picture and the backdrop.
class PictureTest : public ::testing::TestWithParam<vuPlatform::PixelFormat> {
 protected:
  void SetUp() override {
    drawtest::StartScreen(kScreenW, kScreenH, GetParam());
    pic_ = Picture(kPicW, kPicH);
    Backdrop();
  }
  bool Is555() const { return vuPlatform::IsRgb555(GetParam()); }
  // The picture's pixel at (sx, sy).
  uint16_t Pic(int sx, int sy) const { return drawtest::ObjectPixel(pic_, sx, sy); }
  int pic_ = 0;
};

// Each test of a PictureTest suite runs in both pixel formats.
#define GEOMETRY_TEST_IN_BOTH_FORMATS(Suite)                                            \
  INSTANTIATE_TEST_SUITE_P(Formats, Suite,                                              \
                           ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555), \
                           drawtest::FormatName)

}  // namespace geomtest
