// The background sheet, drawn by code: a night sky with a moon, stars and moonlit clouds over a
// sleeping town (the top half, the only part the game shows), and a brick corridor below it.
#include <cmath>

#include "../layout.h"
#include "sheets.h"

namespace art {
namespace {

struct Lcg {
  uint32_t state;
  int Next(int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
  }
};

// 4 x 4 ordered dither: blends two neighbouring bands in a regular pattern, the pixel-art way.
double Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// Picks one of `n` colours for a value 0..1, dithered between neighbours.
Rgb Banded(const Rgb* colours, int n, double v, int x, int y) {
  const double pos = std::fmax(0.0, std::fmin(0.999, v)) * (n - 1);
  const int i = static_cast<int>(pos);
  const double frac = pos - i;
  return colours[frac > Bayer(x, y) && i + 1 < n ? i + 1 : i];
}

void Sky(Image& img) {
  const Rgb bands[] = {Hex(0x0c0a26), Hex(0x141238), Hex(0x1c1848), Hex(0x282058),
                       Hex(0x382868), Hex(0x4a3070), Hex(0x5e3a78)};
  for (int y = 0; y < 560; ++y)
    for (int x = 0; x < 840; ++x) img.Set(x, y, Banded(bands, 7, std::pow(y / 560.0, 1.4), x, y));
}

// The HUD's texts lie on screen rows 5 to 21. The game shows the sky from row 40 of the sheet,
// bobbing 20 rows either way, so sheet rows above kHudClear can pass under them: the moon and
// the clouds stay below it, and only dim stars are there.
constexpr int kHudClear = 90;

void Stars(Image& img) {
  Lcg rng{20240917u};
  const Rgb dim = Hex(0x8a88c0), mid = Hex(0xc8d0ff), bright = Hex(0xffffff), warm = Hex(0xfff0b0);
  for (int i = 0; i < 420; ++i) {
    const int x = rng.Next(840), y = rng.Next(470);
    const int kind = rng.Next(100);
    if (kind < 60 || y < kHudClear) {
      img.Set(x, y, dim);
    } else if (kind < 88) {
      img.Set(x, y, kind % 2 ? mid : warm);
    } else {
      // A twinkling cross.
      img.Set(x, y, bright);
      img.Set(x - 1, y, mid), img.Set(x + 1, y, mid), img.Set(x, y - 1, mid),
          img.Set(x, y + 1, mid);
      if (kind > 96) {
        img.Set(x - 2, y, dim), img.Set(x + 2, y, dim), img.Set(x, y - 2, dim),
            img.Set(x, y + 2, dim);
      }
    }
  }
}

void Moon(Image& img) {
  // Right of the title's logo, and with its glow below the HUD's rows.
  const double r = 30, halo = 14, cx = 668, cy = kHudClear + r + halo - 10;
  const Rgb glow = Hex(0x3a3070);
  for (int y = static_cast<int>(cy - r - halo); y <= cy + r + halo; ++y) {
    for (int x = static_cast<int>(cx - r - halo); x <= cx + r + halo; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d <= r) {
        // Lit from the lower left; a few craters.
        const double shade = ((x - cx) + (cy - y)) / (2 * r);
        const Rgb lit[] = {Hex(0xfff8d8), Hex(0xfff0b8), Hex(0xf0d890)};
        Rgb c = Banded(lit, 3, 0.5 + shade * 0.8, x, y);
        const double craters[][3] = {{-8, -10, 6}, {12, 10, 4}, {-14, 14, 3}, {8, -16, 3}};
        for (const auto& k : craters)
          if (std::hypot(x - cx - k[0], y - cy - k[1]) < k[2]) c = Hex(0xe8c888);
        img.Set(x, y, c);
      } else if (d <= r + halo) {
        const Rgb base = img.At(x, y);
        const double t = 1.0 - (d - r) / halo;
        if (t * 0.9 > Bayer(x, y) + 0.25) img.Set(x, y, Mix(base, glow, 0.7));
      }
    }
  }
}

// A cloud is a row of overlapping puffs; each pixel is shaded by its height within the puff
// that covers it, lit from above by the moon.
void Cloud(Image& img, double x0, double y0, double scale, uint32_t seed) {
  Lcg rng{seed};
  struct Puff {
    double x, y, r;
  };
  Puff puffs[9];
  int n = 5 + rng.Next(4);
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) / n;
    const double r = scale * (10 + rng.Next(10)) * (1.0 - std::fabs(t - 0.5) * 0.9);
    puffs[i] = {x0 + t * scale * 110, y0 - r * 0.55 + rng.Next(4), r};
  }
  const Rgb tones[] = {Hex(0x2a2456), Hex(0x3c3470), Hex(0x56488c), Hex(0x7a68ae), Hex(0xa894d0)};
  const double bottom = y0 + scale * 6;
  for (int y = static_cast<int>(y0 - scale * 40); y < bottom; ++y) {
    for (int x = static_cast<int>(x0 - scale * 25); x < x0 + scale * 135; ++x) {
      double best = -1;
      for (int i = 0; i < n; ++i) {
        const double d = std::hypot(x - puffs[i].x, (y - puffs[i].y) * 1.25) / puffs[i].r;
        if (d <= 1.0) best = std::fmax(best, (puffs[i].y - y) / puffs[i].r * 0.5 + 0.45 - d * 0.25);
      }
      if (best < 0 && y > y0 - scale * 4 && x > x0 && x < x0 + scale * 110) best = 0.05;
      if (best < 0) continue;
      img.Set(x, y, Banded(tones, 5, best, x, y));
    }
  }
}

// The title's credit line lies on screen rows 466 to 476, columns 92 to 557: with the sky's bob
// that is sheet rows 486 to 536, columns 192 to 657. The houses below it sleep (dark windows),
// so the line never runs over a lit one; the houses either side keep theirs lit.
bool UnderCredits(int x) { return x >= 186 && x < 664; }

void Town(Image& img) {
  // Rolling hills, then a row of little houses with lit windows along the bottom.
  const Rgb hill = Hex(0x1a1438), hillTop = Hex(0x2c2050), house = Hex(0x120e2a),
            roof = Hex(0x241a44), window = Hex(0xffd870), windowDim = Hex(0xc89048);
  for (int x = 0; x < 840; ++x) {
    const double h = 478 - 16 * std::sin(x / 70.0) - 9 * std::sin(x / 23.0 + 1.3);
    for (int y = static_cast<int>(h); y < 560; ++y) img.Set(x, y, y < h + 2 ? hillTop : hill);
  }
  Lcg rng{77u};
  for (int x = 6; x < 830;) {
    const int w = 18 + rng.Next(22), h = 14 + rng.Next(22), base = 546;
    const int top = base - h;
    img.Fill(x, top, w, 560 - top, house);
    // A pointed roof.
    for (int k = 0; k < w / 2 + 2; ++k) img.Fill(x - 2 + k, top - k / 1, w + 4 - 2 * k, 1, roof);
    for (int wy = top + 5; wy + 4 < base - 3; wy += 9)
      for (int wx = x + 4; wx + 4 < x + w - 2; wx += 8)
        if (rng.Next(3) > 0) {
          const Rgb lit = rng.Next(4) ? window : windowDim;
          img.Fill(wx, wy, 3, 4, UnderCredits(wx) || UnderCredits(wx + 2) ? house : lit);
        }
    x += w + 4 + rng.Next(30);
  }
}

// ---- the corridor: one-point perspective on brick walls and a tiled floor -----------------------

void Corridor(Image& img) {
  const double vx = 420, vy = 240;  // vanishing point, in corridor coordinates
  const Rgb brick[] = {Hex(0x6a3028), Hex(0x8a4030), Hex(0xa85a3c)};
  const Rgb mortar = Hex(0x2a2030), floorA = Hex(0x5a5468), floorB = Hex(0x3a3648);
  for (int y = 0; y < 560; ++y) {
    for (int x = 0; x < 840; ++x) {
      const double dx = x - vx, dy = y - vy;
      const double fx = std::fabs(dx) / 420.0, fy = std::fabs(dy) / 280.0;
      Rgb c;
      if (fx < 0.22 && fy < 0.22) {
        c = Hex(0x0c0a1a);  // the far dark end
      } else if (dy > 0 && fy >= fx) {
        const double depth = 1.0 / fy, u = dx / 280.0 * depth * 2.0;
        const bool tile = (static_cast<int>(std::floor(u)) + static_cast<int>(depth * 3)) % 2 == 0;
        c = Mix(tile ? floorA : floorB, Hex(0x0c0a1a), std::fmin(1.0, depth / 8));
      } else if (fx > fy) {
        const double depth = 1.0 / fx, v = dy / 420.0 * depth * 8.0, u = depth * 6.0;
        const int row = static_cast<int>(std::floor(v));
        const double uu = u + (row % 2 ? 0.5 : 0.0);
        const bool joint = v - row < 0.12 || uu - std::floor(uu) < 0.06;
        const int shade =
            ((row * 7 + static_cast<int>(std::floor(uu)) * 3) % 3 + 3) % 3;  // rows < 0 too
        c = joint ? mortar : brick[shade];
        c = Mix(c, Hex(0x0c0a1a), std::fmin(1.0, depth / 7));
      } else {
        c = Mix(Hex(0x3a3040), Hex(0x0c0a1a), std::fmin(1.0, 1.0 / fy / 7));
      }
      img.Set(x, 560 + y, c);
    }
  }
}

}  // namespace

Image MakeBack() {
  Image img(layout::kBack.width, layout::kBack.height);
  Sky(img);
  Stars(img);
  Moon(img);
  Cloud(img, 120, 200, 1.3, 3u);
  Cloud(img, 470, 300, 1.0, 11u);
  Cloud(img, 640, 180, 0.8, 5u);
  Cloud(img, 40, 400, 1.1, 19u);
  Cloud(img, 560, 440, 1.4, 23u);
  Town(img);
  Corridor(img);
  img.SnapNearBlack();
  return img;
}

}  // namespace art
