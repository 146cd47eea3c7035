// Thick lines traced row by row against the same lines stroked through cairo's mask, pixel for
// pixel: random lines of every pen width the tracer takes, in every direction, inside the back
// buffer, across each of its edges and corners, out to far points, and of no length at all.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "draw/primitives/coverage.h"
#include "engine/draw/draw_fixture.h"

namespace {

using vuDraw::Point;

constexpr uint16_t kPaper = 0x0421;
constexpr uint32_t kInk = 0x00F0A050;

struct Line {
  Point a, b;
  int width = 2;
};

std::string Describe(const Line& l) {
  std::ostringstream out;
  out << "(" << l.a.x << ", " << l.a.y << ") -> (" << l.b.x << ", " << l.b.y << ") width "
      << l.width;
  return out.str();
}

class RoundPenTest : public vutest::EngineTest {
 protected:
  void TearDown() override {
    vuDraw::ForceMaskStrokes(false);
    EngineTest::TearDown();
  }
  // The line drawn both ways on fresh paper; empty when every pixel agrees, else the first
  // pixel that differs.
  std::string Compare(const Line& l) {
    vuDraw::Surface& back = drawtest::Back();
    drawtest::FillSurface(back, kPaper);
    vuDraw::ForceMaskStrokes(false);
    vuDraw::DrawLine(l.a.x, l.a.y, l.b.x, l.b.y, kInk, l.width);
    const std::vector<uint16_t> traced = drawtest::Pixels(back);
    drawtest::FillSurface(back, kPaper);
    vuDraw::ForceMaskStrokes(true);
    vuDraw::DrawLine(l.a.x, l.a.y, l.b.x, l.b.y, kInk, l.width);
    const std::vector<uint16_t> masked = drawtest::Pixels(back);
    inked_ += CountInk(masked);
    for (int y = 0; y < back.height; ++y)
      for (int x = 0; x < back.width; ++x) {
        const size_t at = static_cast<size_t>(y) * back.pitch + x;
        if (traced[at] != masked[at]) {
          std::ostringstream out;
          out << Describe(l) << ": pixel " << x << ", " << y << " traced "
              << (traced[at] == kPaper ? "clear" : "inked") << ", masked "
              << (masked[at] == kPaper ? "clear" : "inked");
          return out.str();
        }
      }
    return {};
  }
  static size_t CountInk(const std::vector<uint16_t>& pixels) {
    size_t n = 0;
    for (uint16_t p : pixels) n += p != kPaper;
    return n;
  }
  size_t inked_ = 0;  // pixels the reference inked over all lines compared
};

// p moved by (dx, dy), held within int.
Point Beside(const Point& p, int dx, int dy) {
  const auto move = [](int v, int d) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(v) + d, INT_MIN, INT_MAX));
  };
  return {move(p.x, dx), move(p.y, dy)};
}

// One end of a random line: inside, at an edge or corner, around the back buffer, far away.
Point RandomEnd(std::mt19937& rng, int w, int h, const Point& other) {
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static const int kFar[] = {INT_MIN,  -2000000000, -4000001,   -4000000, -3999999,
                             -1000000, -70000,      70000,      1000000,  3999999,
                             4000000,  4000001,     2000000000, INT_MAX};
  const auto far = [&] { return kFar[in(0, static_cast<int>(std::size(kFar)) - 1)]; };
  const auto edge = [&](int size) { return (in(0, 1) ? size : 0) + in(-9, 9); };
  switch (in(0, 9)) {
    case 0:
    case 1:
      return {in(0, w - 1), in(0, h - 1)};
    case 2:
      return {edge(w), in(-9, h + 9)};
    case 3:
      return {in(-9, w + 9), edge(h)};
    case 4:
      return {edge(w), edge(h)};  // a corner
    case 5:
      return {in(-w, 2 * w), in(-h, 2 * h)};
    case 6:
      return in(0, 1) ? Point{far(), in(-h, 2 * h)} : Point{in(-w, 2 * w), far()};
    case 7:
      return {far(), far()};
    case 8: {
      // Nearly level or nearly upright, or on a diagonal, from the other end.
      const int k = in(1, 3 * w), s = in(0, 1) ? 1 : -1, t = in(0, 1) ? 1 : -1;
      switch (in(0, 4)) {
        case 0:
          return Beside(other, s * k, t * in(0, 2));
        case 1:
          return Beside(other, t * in(0, 2), s * k);
        case 2:
          return Beside(other, s * k, t * k);
        case 3:
          return Beside(other, s * k, t * (k / 2 + in(-1, 1)));
        default:
          return Beside(other, s * (k / 2 + in(-1, 1)), t * k);
      }
    }
    default:
      if (in(0, 3)) return other;
      const int dx = in(-1, 1);
      return Beside(other, dx, in(-1, 1));
  }
}

TEST_F(RoundPenTest, TracedLinesMatchTheMaskPixelForPixel) {
  std::mt19937 rng(20270104);
  const struct { int width, height, lines; } screens[] = {{61, 47, 30000}, {320, 240, 6000}};
  for (const auto& screen : screens) {
    drawtest::StartScreen(screen.width, screen.height);
    inked_ = 0;
    for (int i = 0; i < screen.lines; ++i) {
      Line l;
      // Most lines in the widths that are drawn most, every fifth in a wider traced pen.
      l.width =
          i % 5 ? 2 + i % 7 : std::uniform_int_distribution<int>(9, vuDraw::kTracedPenLimit)(rng);
      l.a = RandomEnd(rng, screen.width, screen.height, {screen.width / 2, screen.height / 2});
      l.b = RandomEnd(rng, screen.width, screen.height, l.a);
      const std::string diff = Compare(l);
      ASSERT_TRUE(diff.empty()) << screen.width << "x" << screen.height << ": " << diff;
    }
    // The lines did reach the back buffer: a test of blank pictures would prove nothing.
    EXPECT_GT(inked_, static_cast<size_t>(screen.lines) * 20);
  }
}

TEST_F(RoundPenTest, EveryDirectionAcrossEveryEdge) {
  // From points just inside, on and just outside each side and corner, out in 64 directions by
  // lengths from one pixel to well past the back buffer.
  drawtest::StartScreen(40, 30);
  const Point starts[] = {{0, 0},   {39, 0},  {0, 29},  {39, 29}, {20, 0},  {20, 29},
                          {0, 15},  {39, 15}, {-1, -1}, {40, 30}, {-2, 15}, {41, 15},
                          {20, -2}, {20, 31}, {20, 15}, {1, 1},   {38, 28}};
  for (int width = 2; width <= 8; ++width)
    for (const Point& a : starts)
      for (int step = 0; step < 64; ++step) {
        const double angle = step * 3.14159265358979 / 32;
        for (int length : {1, 2, 5, 17, 60}) {
          const Point b{a.x + static_cast<int>(std::lround(length * std::cos(angle))),
                        a.y + static_cast<int>(std::lround(length * std::sin(angle)))};
          const std::string diff = Compare({a, b, width});
          ASSERT_TRUE(diff.empty()) << diff;
        }
      }
}

TEST_F(RoundPenTest, TracingTakesTheUsualPensAndLeavesWiderOnesToTheMask) {
  drawtest::StartScreen(40, 30);
  std::vector<vuDraw::Span> spans;
  for (int width = 2; width <= vuDraw::kTracedPenLimit; ++width) {
    ASSERT_TRUE(vuDraw::StrokeSegment(40, 30, {3, 4}, {30, 20}, width, &spans)) << width;
    EXPECT_FALSE(spans.empty()) << width;
  }
  EXPECT_FALSE(
      vuDraw::StrokeSegment(40, 30, {3, 4}, {30, 20}, vuDraw::kTracedPenLimit + 1, &spans));
  EXPECT_FALSE(vuDraw::StrokeSegment(40, 30, {3, 4}, {30, 20}, 1, &spans));
  vuDraw::ForceMaskStrokes(true);
  EXPECT_FALSE(vuDraw::StrokeSegment(40, 30, {3, 4}, {30, 20}, 3, &spans));
  // A wide pen through the mask still draws its line.
  EXPECT_EQ(Compare({{3, 4}, {30, 20}, vuDraw::kTracedPenLimit + 8}), "");
  EXPECT_GT(inked_, 400u);
}

}  // namespace
