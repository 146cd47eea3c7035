// The tunnel: the table BuildTunnel makes for every centre motion, distance kind and depth
// kind against the formulas written out (wrapping by repeated addition), what the centre and
// the divisions by zero become, and DrawTunnel's lookups, offsets and clipping, in both pixel
// formats.
#include <array>
#include <cmath>
#include <string>

#include "geometry_reference.h"

namespace {

using drawtest::BackPixel;
using geomtest::Canvas;
using vuDraw::state;

// The table as written, entry by entry.
std::vector<vuDraw::TunnelEntry> Reference(int texW, int texH, int tw, int th, int cx, int cy,
                                           int period, int motion, int dKind, int kKind) {
  std::vector<vuDraw::TunnelEntry> table(static_cast<size_t>(tw) * th);
  if (cx == -1) cx = tw / 2;
  if (cy == -1) cy = th / 2;
  if (period == -1) period = 8;
  if (period < 2) period = 2;
  const double T = texH / (2 * std::tan(M_PI / period / 2));
  if (motion == 1) cy = th;
  if (motion == 3) cx = tw;
  if (motion == 4) cx = 0;
  double D = 0, K = 0;
  for (int j = 0; j < th; ++j) {
    if (motion == 1) --cy;
    if (motion == 2) cx = tw;
    if (motion == 3 && cx > 0) --cx;
    if (motion == 4 && cx < tw) ++cx;
    for (int i = 0; i < tw; ++i) {
      if (motion == 2) --cx;
      const int dx = i - cx, dy = j - cy, ax = std::abs(dx), ay = std::abs(dy);
      switch (dKind) {
        case 0:
          D = std::sqrt(dx * dx + dy * dy);
          break;
        case 1:
          D = std::max(ax, ay);
          break;
        case 2:
          D = (ax + ay) / 2.0;
          break;
        case 3:
          D = std::min(ax, ay);
          break;
        case 4:
          D = ax;
          break;
        case 5:
          D = ay;
          break;
        case 6:
          D = cx;
          break;
        default:
          break;
      }
      switch (kKind) {
        case 0:
          K = T / 32;
          break;
        case 1:
          K = T / ((ay + 1) / 10.0);
          break;
        case 2:
          K = T / ((ax + 1) / 10.0);
          break;
        case 3:
          K = T / std::max(ax, ay);
          break;
        case 4:
          K = T / ((ax + ay) / 2.0);
          break;
        case 5:
          K = T / std::min(ax, ay);
          break;
        default:
          break;
      }
      K = std::fabs(K);
      int u = static_cast<int>(std::atan2(dy, dx) * texW / (2 * M_PI));
      const double depth = K * (std::sqrt(double(cx) * cx + double(cy) * cy) - D) / D;
      // Not a number, or beyond an int: the texture's first row.
      int v = std::isfinite(depth) && std::fabs(depth) < 2e9 ? static_cast<int>(depth) : 0;
      while (u < 0) u += texW;
      while (v < 0) v += texH;
      if (u >= texW) u %= texW;
      if (v >= texH) v %= texH;
      table[static_cast<size_t>(j) * tw + i] = {static_cast<int16_t>(u), static_cast<int16_t>(v)};
    }
  }
  return table;
}

class TunnelTest : public ::testing::TestWithParam<vuPlatform::PixelFormat> {
 protected:
  void SetUp() override {
    drawtest::StartScreen(48, 36, GetParam());
    tex_ = geomtest::Picture(16, 16);
    geomtest::Backdrop();
  }
  int tex_ = 0;
};

TEST_P(TunnelTest, TableFollowsEveryMotionDistanceAndDepth) {
  for (int motion = 0; motion <= 5; ++motion)
    for (int dKind = 0; dKind <= 7; ++dKind)
      for (int kKind = 0; kKind <= 6; ++kKind) {
        const int period = (motion + dKind + kKind) % 4 == 0 ? -1 : 1 + dKind;
        const int cx = kKind % 2 ? -1 : 7, cy = kKind % 3 ? -1 : 3;
        vuDraw::BuildTunnel(16, 12, 24, 18, cx, cy, period, motion, dKind, kKind);
        const auto want = Reference(16, 12, 24, 18, cx, cy, period, motion, dKind, kKind);
        ASSERT_EQ(state.tunnelWidth, 24);
        ASSERT_EQ(state.tunnelHeight, 18);
        for (size_t e = 0; e < want.size(); ++e) {
          ASSERT_EQ(state.tunnelTable[e].u, want[e].u)
              << "motion " << motion << " distance " << dKind << " depth " << kKind << " entry "
              << e;
          ASSERT_EQ(state.tunnelTable[e].v, want[e].v)
              << "motion " << motion << " distance " << dKind << " depth " << kKind << " entry "
              << e;
        }
      }
}

TEST_P(TunnelTest, CentreOfMinusOneIsTheMiddleAndItsEntryShowsTheFirstRow) {
  vuDraw::BuildTunnel(64, 64, 40, 30, -1, -1, -1, 0, 0, 0);
  // The centre (20, 15): D is 0 there, so its depth is not a number: row 0; u is atan2(0, 0) = 0.
  const vuDraw::TunnelEntry centre = state.tunnelTable[15 * 40 + 20];
  EXPECT_EQ(centre.u, 0);
  EXPECT_EQ(centre.v, 0);
  // Around the centre the angle goes round: right of it u = 0, below it a quarter turn.
  EXPECT_EQ(state.tunnelTable[15 * 40 + 30].u, 0);
  EXPECT_EQ(state.tunnelTable[25 * 40 + 20].u, 16);
  EXPECT_EQ(state.tunnelTable[5 * 40 + 20].u, 64 - 16);
  EXPECT_EQ(state.tunnelTable[15 * 40 + 10].u, 32);
  // The four distances from the centre are equal, and so are their depths.
  EXPECT_EQ(state.tunnelTable[15 * 40 + 30].v, state.tunnelTable[15 * 40 + 10].v);
  EXPECT_EQ(state.tunnelTable[5 * 40 + 20].v, state.tunnelTable[25 * 40 + 20].v);
}

TEST_P(TunnelTest, SizesTheTableCannotHoldLeaveItAlone) {
  vuDraw::BuildTunnel(16, 16, 10, 10, -1, -1, -1, 0, 0, 0);
  const vuDraw::TunnelEntry kept = state.tunnelTable[37];
  for (const auto& bad : {std::array<int, 4>{16, 16, 641, 481}, std::array<int, 4>{16, 16, 0, 10},
                          std::array<int, 4>{0, 16, 10, 10}, std::array<int, 4>{16, -4, 10, 10},
                          std::array<int, 4>{40000, 16, 10, 10}}) {
    vuDraw::BuildTunnel(bad[0], bad[1], bad[2], bad[3], 3, 3, 8, 0, 0, 0);
    EXPECT_EQ(state.tunnelWidth, 10);
    EXPECT_EQ(state.tunnelTexWidth, 16);
    EXPECT_EQ(state.tunnelTable[37].u, kept.u);
  }
  vuDraw::BuildTunnel(4, 4, 1280, 240, -1, -1, -1, 0, 0, 0);  // as many entries as 640 x 480
  EXPECT_EQ(state.tunnelWidth, 1280);
}

// Draws the tunnel of the table (tw x th entries of a w x h texture in tex) and checks every
// pixel against its entry moved by the offsets; what lies outside the back buffer is left out.
std::string DrawnAgainstTable(int tex, int w, int h, int tw, int th, int x, int y, int offsetU,
                              int offsetV) {
  geomtest::Backdrop();
  Canvas want = Canvas::OfBack();
  if (vuDraw::DrawTunnel(x, y, offsetU, offsetV, tex) != 1) return "DrawTunnel failed";
  for (int j = 0; j < th; ++j)
    for (int i = 0; i < tw; ++i) {
      if (!want.Inside(x + i, y + j)) continue;  // clipped to the back buffer
      const vuDraw::TunnelEntry e = state.tunnelTable[j * tw + i];
      const int u = ((offsetU + e.u) % w + w) % w;
      const int v = ((offsetV + e.v) % h + h) % h;
      want.At(x + i, y + j) = drawtest::ObjectPixel(tex, u, v);  // 0 included
    }
  return geomtest::Diff(want);
}

// A small texture, and one of more than 65536 pixels, whose entries no longer fit in 16 bits.
TEST_P(TunnelTest, DrawLooksUpEveryEntryWithItsOffsets) {
  const struct {
    int w, h;
  } textures[] = {{16, 16}, {260, 256}};
  for (const auto& t : textures) {
    const int tex = t.w == 16 ? tex_ : geomtest::Picture(t.w, t.h);
    vuDraw::BuildTunnel(t.w, t.h, 30, 20, -1, -1, 6, 0, 0, 1);
    const struct {
      int x, y, offsetU, offsetV;
    } cases[] = {{0, 0, 0, 0}, {5, 4, 3, 9}, {30, 25, 17, 100}, {-7, -3, -5, -21}, {18, 16, 1, 1}};
    for (const auto& c : cases)
      ASSERT_EQ(DrawnAgainstTable(tex, t.w, t.h, 30, 20, c.x, c.y, c.offsetU, c.offsetV), "")
          << t.w << "x" << t.h << " texture at " << c.x << "," << c.y << " offsets " << c.offsetU
          << "," << c.offsetV;
  }
}

// Rows wide enough for many runs, for centres in the middle, at the side and moving, from a
// texture whose sides are not multiples of 16.
TEST_P(TunnelTest, WideRowsDrawEveryEntry) {
  drawtest::StartScreen(320, 90, GetParam());
  const int tex = geomtest::Picture(60, 44);
  const struct {
    int cx, motion, distance;
  } tables[] = {{-1, 0, 0}, {40, 0, 1}, {-1, 2, 2}, {300, 4, 0}};
  for (const auto& t : tables) {
    vuDraw::BuildTunnel(60, 44, 300, 80, t.cx, -1, 8, t.motion, t.distance, 0);
    for (const auto& c : {std::array<int, 4>{0, 0, 0, 0}, std::array<int, 4>{20, 10, 33, -70},
                          std::array<int, 4>{7, -5, -1, 1}})
      ASSERT_EQ(DrawnAgainstTable(tex, 60, 44, 300, 80, c[0], c[1], c[2], c[3]), "")
          << "centre " << t.cx << " motion " << t.motion << " at " << c[0] << "," << c[1]
          << " offsets " << c[2] << "," << c[3];
  }
}

TEST_P(TunnelTest, NothingIsDrawnWithoutATableOrFromATooSmallObject) {
  Canvas untouched = Canvas::OfBack();
  EXPECT_EQ(vuDraw::DrawTunnel(0, 0, 0, 0, tex_), 1) << "no table yet";
  vuDraw::BuildTunnel(32, 16, 10, 10, -1, -1, -1, 0, 0, 0);
  EXPECT_EQ(vuDraw::DrawTunnel(0, 0, 0, 0, tex_), 1) << "texture wider than the object";
  EXPECT_EQ(vuDraw::DrawTunnel(48, 0, 0, 0, tex_), 1);
  EXPECT_EQ(geomtest::Diff(untouched), "");
  EXPECT_EQ(vuDraw::DrawTunnel(0, 0, 0, 0, 1000), 0) << "no surface to lock";
}

INSTANTIATE_TEST_SUITE_P(Formats, TunnelTest,
                         ::testing::Values(vuPlatform::kRgb565, vuPlatform::kRgb555),
                         drawtest::FormatName);

}  // namespace
