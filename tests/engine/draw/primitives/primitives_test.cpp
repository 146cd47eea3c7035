// The primitives by their pixel rules, in both pixel formats: the 1-pixel line against the
// textbook integer walk, a rectangle's pen centred on its border, polygon outlines, hatch spacing
// and insides meeting their outlines, curves, inversion, and cutting at the back buffer's edges.
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "draw/gdi.h"
#include "engine/draw/draw_fixture.h"

namespace {

using drawtest::BackPixel;
using drawtest::PixelFormat;
using vuDraw::Point;
using vuDraw::state;

constexpr int kW = 48, kH = 40;
constexpr uint16_t kPaper = 0x0421;
constexpr uint32_t kRed = 0x0000F8, kBlue = 0xF80000, kGreen = 0x00F800;

// The textbook walk (error term form) from the first point, stopping before the last.
std::set<std::pair<int, int>> TextbookLine(int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> out;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  while (x != x2 || y != y2) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) out.insert({x, y});
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  return out;
}

class PrimitivesTest : public vutest::EngineTest, public ::testing::WithParamInterface<PixelFormat> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    drawtest::StartScreen(kW, kH, GetParam());
    drawtest::FillSurface(drawtest::Back(), kPaper);
  }
  uint16_t Ink(uint32_t colorRef) const { return vuDraw::ColorRefToPixel(GetParam(), colorRef); }
  std::set<std::pair<int, int>> PixelsOf(uint16_t value) const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (BackPixel(x, y) == value) out.insert({x, y});
    return out;
  }
  // Pixels of the given value reachable from the border without crossing any other value.
  std::set<std::pair<int, int>> Outside(uint16_t value) const {
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < kW; ++x) todo.push_back({x, 0}), todo.push_back({x, kH - 1});
    for (int y = 0; y < kH; ++y) todo.push_back({0, y}), todo.push_back({kW - 1, y});
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      if (x < 0 || y < 0 || x >= kW || y >= kH || BackPixel(x, y) != value) continue;
      if (!seen.insert({x, y}).second) continue;
      todo.push_back({x + 1, y}), todo.push_back({x - 1, y});
      todo.push_back({x, y + 1}), todo.push_back({x, y - 1});
    }
    return seen;
  }
};

TEST_P(PrimitivesTest, OnePixelLinesWalkFromTheFirstPointAndLeaveTheLast) {
  const int lines[][4] = {{3, 4, 30, 11},   {30, 11, 3, 4},  {5, 2, 9, 35},   {9, 35, 5, 2},
                          {40, 3, 2, 20},   {2, 30, 40, 30}, {10, 1, 10, 38}, {1, 1, 30, 30},
                          {0, 0, 2, 1},     {0, 0, 1, 2},    {-20, -7, 60, 45}, {47, -3, -9, 39},
                          {-5000, 20, 5000, 21}, {7, 7, 7, 7}};
  for (const auto& l : lines) {
    drawtest::FillSurface(drawtest::Back(), kPaper);
    EXPECT_EQ(vuDraw::DrawLine(l[0], l[1], l[2], l[3], kRed, 1), vuDraw::kDdOk);
    EXPECT_EQ(PixelsOf(Ink(kRed)), TextbookLine(l[0], l[1], l[2], l[3]))
        << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3];
  }
  // Far beyond the surface: nothing outside is touched, the walk still finishes.
  vuDraw::DrawLine(-2000000000, 5, 2000000000, 6, kBlue, 1);
  EXPECT_EQ(PixelsOf(Ink(kBlue)).size(), static_cast<size_t>(kW));
}

TEST_P(PrimitivesTest, PrimitivesIgnoreTheClipRectangleButStopAtTheEdges) {
  vuDraw::SetClip(10, 10, 12, 12);
  vuDraw::DrawLine(0, 2, kW + 10, 2, kRed, 1);
  vuDraw::DrawLine(0, 20, kW + 10, 20, kRed, 5);
  EXPECT_EQ(BackPixel(0, 2), Ink(kRed));
  EXPECT_EQ(BackPixel(kW - 1, 2), Ink(kRed));
  EXPECT_EQ(BackPixel(kW - 1, 22), Ink(kRed));
  vuDraw::PutPixel(kW, 0, kBlue);
  vuDraw::PutPixel(-1, 0, kBlue);
  EXPECT_TRUE(PixelsOf(Ink(kBlue)).empty());
}

TEST_P(PrimitivesTest, ThickLinesCoverTheirWidthAroundTheSegment) {
  for (int width : {2, 3, 6}) {
    drawtest::FillSurface(drawtest::Back(), kPaper);
    const double ax = 6, ay = 9, bx = 38, by = 27;
    vuDraw::DrawLine(6, 9, 38, 27, kGreen, width);
    const double len = std::hypot(bx - ax, by - ay);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Distance from the pixel to the segment.
        double t = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (len * len);
        t = std::fmin(1, std::fmax(0, t));
        const double d = std::hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay));
        const bool inked = BackPixel(x, y) == Ink(kGreen);
        if (d <= width / 2.0 - 0.75) {
          EXPECT_TRUE(inked) << width << " at " << x << "," << y;
        }
        if (d >= width / 2.0 + 0.75) {
          EXPECT_FALSE(inked) << width << " at " << x << "," << y;
        }
      }
  }
}

TEST_P(PrimitivesTest, RectanglePenIsCentredOnTheBorder) {
  // The border runs through the pixels left..right-1 and top..bottom-1; a pen of width p covers
  // p / 2 pixels outside it and the rest inside, so its outer edge lies p / 2 outside.
  for (int pen : {0, 1, 2, 3, 4, 7}) {
    drawtest::FillSurface(drawtest::Back(), kPaper);
    vuDraw::DrawRectangle(10, 9, 30, 29, kBlue, kRed, pen);
    const int p = pen < 1 ? 1 : pen, out = p / 2, in = p - out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool covered = x >= 10 - out && x < 30 + out && y >= 9 - out && y < 29 + out;
        const bool filled = x >= 10 + in && x < 30 - in && y >= 9 + in && y < 29 - in;
        const uint16_t want = !covered ? kPaper : filled ? Ink(kBlue) : Ink(kRed);
        ASSERT_EQ(BackPixel(x, y), want) << "pen " << pen << " at " << x << "," << y;
      }
  }
  // Corners given the other way round make the same rectangle.
  drawtest::FillSurface(drawtest::Back(), kPaper);
  vuDraw::DrawRectangle(20, 17, 4, 5, kBlue, kRed, 1);
  EXPECT_EQ(BackPixel(4, 5), Ink(kRed));
  EXPECT_EQ(BackPixel(19, 16), Ink(kRed));
  EXPECT_EQ(BackPixel(20, 17), kPaper);
  // A pen wider than the rectangle leaves no room for the fill.
  drawtest::FillSurface(drawtest::Back(), kPaper);
  vuDraw::DrawRectangle(10, 10, 14, 14, kBlue, kRed, 5);
  EXPECT_TRUE(PixelsOf(Ink(kBlue)).empty());
  EXPECT_EQ(PixelsOf(Ink(kRed)).size(), 8u * 8u);
}

TEST_P(PrimitivesTest, RectanglesOffTheBackBufferWriteNothing) {
  // Beside the back buffer but across its rows, above or below it, far away, or a pen so wide
  // the inside turns over: nothing outside the back buffer may be written, nothing inside it.
  const struct {
    int l, t, r, b, pen;
  } cases[] = {
      {kW + 36, 10, kW + 56, 30, 1},
      {-30, 10, -10, 30, 1},
      {-30, 10, -10, 30, 9},
      {5, -40, 30, -20, 3},
      {5, kH + 20, 30, kH + 40, 3},
      {INT32_MIN, 10, INT32_MIN + 5, 20, 1},
      {INT32_MAX - 5, 10, INT32_MAX, 20, 1},
      {kW + 3, -100, kW + 4, 100, 5},
  };
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  for (const auto& c : cases) {
    vuDraw::DrawRectangle(c.l, c.t, c.r, c.b, kBlue, kRed, c.pen);
    ASSERT_EQ(drawtest::Back().pixels, before) << c.l << "," << c.t << " pen " << c.pen;
  }
  // A huge pen on a rectangle crossing the screen: the frame covers all of it, cut at the edges.
  vuDraw::DrawRectangle(-20, -20, kW + 20, kH + 20, kBlue, kRed, 1000);
  EXPECT_EQ(PixelsOf(Ink(kRed)).size(), size_t(kW) * kH);
}

// A point far off the screen still gives the shape its true direction: what shows of the line
// from (0, 0) towards (2e9, 1e9) runs along y = x / 2, not towards a corner of some box.
TEST_P(PrimitivesTest, FarPointsKeepTheShapesTruePath) {
  const auto onHalfSlope = [&](const char* what) {
    for (int x : {10, 24, 40}) {
      EXPECT_EQ(BackPixel(x, x / 2), Ink(kRed)) << what << " at " << x;
      EXPECT_EQ(BackPixel(x, x - 2 > 39 ? 39 : x - 2), kPaper) << what << " off it at " << x;
    }
  };
  vuDraw::DrawLine(0, 0, 2000000000, 1000000000, kRed, 3);
  onHalfSlope("wide line");

  drawtest::FillSurface(drawtest::Back(), kPaper);
  const Point curve[] = {
      {0, 0}, {1000000000, 500000000}, {2000000000, 1000000000}, {2000000000, 1000000000}};
  vuDraw::DrawBezier(curve, 4, kRed, 3);
  onHalfSlope("thick curve");
  // The 1-pixel curve walks the same path: on y = x / 2 give or take a pixel, never on y = x.
  drawtest::FillSurface(drawtest::Back(), kPaper);
  vuDraw::DrawBezier(curve, 4, kRed, 1);
  for (int x : {10, 24, 40}) {
    int lit = 0;
    for (int y = x / 2 - 1; y <= x / 2 + 1; ++y) lit += BackPixel(x, y) == Ink(kRed);
    EXPECT_GE(lit, 1) << "1-pixel curve at " << x;
    EXPECT_EQ(BackPixel(x, x - 2 > 39 ? 39 : x - 2), kPaper) << "1-pixel curve off it at " << x;
  }

  // The inside below y = x / 2 out to x = 2e9: (40, 30) lies in it, (40, 10) does not.
  drawtest::FillSurface(drawtest::Back(), kPaper);
  const Point wedge[] = {{0, 0}, {2000000000, 1000000000}, {0, 1000000000}};
  vuDraw::DrawPolygon(wedge, 3, kRed, kBlue, 1, 1);
  const std::set<std::pair<int, int>> hatch = PixelsOf(Ink(kRed)), spaces = PixelsOf(Ink(kBlue));
  for (int x = 2; x < kW; x += 5)
    for (int y = 0; y < kH; ++y) {
      const bool painted = hatch.count({x, y}) + spaces.count({x, y}) > 0;
      if (y > x / 2 + 2) {
        EXPECT_TRUE(painted) << "inside at " << x << "," << y;
      }
      if (y < x / 2 - 2) {
        EXPECT_FALSE(painted) << "outside at " << x << "," << y;
      }
    }
}

TEST_P(PrimitivesTest, HollowPolygonDrawsTheClosedOutlineOnly) {
  const Point tri[] = {{5, 5}, {40, 12}, {12, 34}};
  vuDraw::DrawPolygon(tri, 3, kRed, kBlue, 1, 0);
  std::set<std::pair<int, int>> outline;
  for (int i = 0; i < 3; ++i) {
    const Point a = tri[i], b = tri[(i + 1) % 3];
    for (const auto& p : TextbookLine(a.x, a.y, b.x, b.y)) outline.insert(p);
  }
  EXPECT_EQ(PixelsOf(Ink(kRed)), outline);
  EXPECT_EQ(BackPixel(18, 16), kPaper);
}

TEST_P(PrimitivesTest, HatchHasEightPixelDiagonalCrossOpaqueOrTransparent) {
  const Point box[] = {{2, 2}, {45, 2}, {45, 37}, {2, 37}};
  for (int mode : {1, 2}) {
    drawtest::FillSurface(drawtest::Back(), kPaper);
    vuDraw::DrawPolygon(box, 4, kRed, kBlue, 1, mode);
    for (int y = 4; y < 35; ++y)
      for (int x = 4; x < 43; ++x) {
        const bool line = ((x - y) % 8 + 8) % 8 == 0 || (x + y) % 8 == 7;
        const uint16_t gap = mode == 1 ? Ink(kBlue) : kPaper;
        ASSERT_EQ(BackPixel(x, y), line ? Ink(kRed) : gap) << mode << " at " << x << "," << y;
      }
  }
}

TEST_P(PrimitivesTest, PolygonInsideMeetsItsOutlineWithoutGaps) {
  const std::vector<std::vector<Point>> shapes = {
      {{5, 5}, {40, 12}, {12, 34}},
      {{3, 20}, {20, 2}, {44, 20}, {30, 20}, {30, 37}, {14, 37}, {14, 20}},  // an arrow
      {{1, 1}, {46, 4}, {2, 6}},                                             // a sliver
      {{-10, -10}, {60, 5}, {20, 60}},                                       // past the edges
  };
  for (int pen : {1, 3})
    for (const auto& s : shapes) {
      drawtest::FillSurface(drawtest::Back(), kPaper);
      // Hatch and gaps both in the pen's colour: the shape must come out solid.
      vuDraw::DrawPolygon(s.data(), static_cast<int>(s.size()), kRed, kRed, pen, 1);
      const auto outside = Outside(kPaper);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (!outside.count({x, y})) {
            ASSERT_EQ(BackPixel(x, y), Ink(kRed)) << "pen " << pen << " at " << x << "," << y;
          }
    }
}

TEST_P(PrimitivesTest, BezierNeedsThreeSegmentPointsPerSegmentAndFollowsItsControlPoints) {
  const Point flat[] = {{4, 10}, {14, 10}, {30, 10}, {40, 10}};
  vuDraw::DrawBezier(flat, 3, kRed, 1);
  vuDraw::DrawBezier(flat, 5, kRed, 1);
  EXPECT_TRUE(PixelsOf(Ink(kRed)).empty());
  vuDraw::DrawBezier(flat, 4, kRed, 1);
  EXPECT_EQ(PixelsOf(Ink(kRed)), TextbookLine(4, 10, 40, 10));

  // Two joined segments: both ends of the first and the start are on it, every pixel within
  // the control points' hull, and the curve is connected (8-neighbour steps).
  drawtest::FillSurface(drawtest::Back(), kPaper);
  const Point s[] = {{3, 35}, {3, 3}, {23, 3}, {23, 20}, {23, 37}, {44, 37}, {44, 5}};
  vuDraw::DrawBezier(s, 7, kBlue, 1);
  const auto px = PixelsOf(Ink(kBlue));
  EXPECT_TRUE(px.count({3, 35}));
  EXPECT_TRUE(px.count({23, 20}));
  for (const auto& [x, y] : px) {
    EXPECT_GE(x, 3);
    EXPECT_LE(x, 44);
    bool joined = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) joined |= (dx || dy) && px.count({x + dx, y + dy});
    EXPECT_TRUE(joined) << x << "," << y;
  }
  // Wide: the pen covers its ends.
  drawtest::FillSurface(drawtest::Back(), kPaper);
  vuDraw::DrawBezier(s, 7, kGreen, 4);
  EXPECT_EQ(BackPixel(3, 35), Ink(kGreen));
  EXPECT_EQ(BackPixel(44, 5), Ink(kGreen));
  EXPECT_EQ(BackPixel(12, 25), kPaper);
}

TEST_P(PrimitivesTest, InversionPixelsAndColourConversion) {
  drawtest::NumberSurface(drawtest::Back());
  const vuDraw::PixelBlock before = drawtest::Back().pixels;
  vuDraw::InvertRect(-5, 30, 10, 60);
  const uint16_t bits = static_cast<uint16_t>(GetParam().redMask | GetParam().greenMask |
                                              GetParam().blueMask);
  EXPECT_EQ(BackPixel(0, 30), before[30 * kW] ^ bits);
  EXPECT_EQ(BackPixel(9, kH - 1), before[(kH - 1) * kW + 9] ^ bits);
  EXPECT_EQ(BackPixel(10, 30), before[30 * kW + 10]);
  EXPECT_EQ(BackPixel(0, 29), before[29 * kW]);
  vuDraw::InvertRect(-5, 30, 10, 60);
  EXPECT_EQ(drawtest::Back().pixels, before);

  vuDraw::PutPixel(3, 4, 0x00FF8000);  // blue 0xFF, green 0x80, red 0
  int r = -1, g = -1, b = -1;
  vuDraw::GetPixelRGB(3, 4, &r, &g, &b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(b, 255);
  EXPECT_NEAR(g, 0x80, 8);
  vuDraw::GetPixelRGB(kW, 0, &r, &g, &b);
  EXPECT_EQ(r + g + b, 3 * 255);
}

TEST_P(PrimitivesTest, LostBackBufferDrawsNothingAndSaysSo) {
  drawtest::Back().lost = true;
  EXPECT_EQ(vuDraw::DrawLine(0, 0, 20, 20, kRed, 3), vuDraw::kDdErrSurfaceLost);
  EXPECT_EQ(vuDraw::DrawRectangle(0, 0, 20, 20, kRed, kRed, 1), vuDraw::kDdErrSurfaceLost);
  // A point that cannot be read reads as one outside: white, every output written.
  vuDraw::PutPixel(3, 4, 0);
  int r = -1, g = -1, b = -1;
  vuDraw::GetPixelRGB(3, 4, &r, &g, &b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 255);
  drawtest::Back().lost = false;
  EXPECT_TRUE(PixelsOf(Ink(kRed)).empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, PrimitivesTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
