// The character sheet (cannon, four enemy kinds, explosion), the reserve-ship icon, the shots'
// stripe sheet and the window icon.
#include <cmath>

#include "../layout.h"
#include "sheets.h"

namespace art {
namespace {

void PlaceSprite(Image& sheet, const Image& sprite, const layout::Box& box,
                 const std::string& what) {
  if (sprite.width() != box.Width() || sprite.height() != box.Height())
    Fail(what + " is " + std::to_string(sprite.width()) + "x" + std::to_string(sprite.height()) +
         ", its cell " + std::to_string(box.Width()) + "x" + std::to_string(box.Height()));
  sheet.Copy(sprite, box.left, box.top);
}

// A small deterministic generator for the sparks, so the same sources give the same bytes.
struct Lcg {
  uint32_t state;
  int Next(int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
  }
};

// One explosion frame: a white-hot core that swells into an orange ring, breaks into sparks
// and thins to smoke. t runs 0..5.
Image ExplosionFrame(int t) {
  const Rgb white = Hex(0xffffff), yellow = Hex(0xfff07a), orange = Hex(0xffa040),
            red = Hex(0xe04838), smoke = Hex(0x8a7aa0), dark = Hex(0x4a3a68);
  Image img(24, 24);
  const double cx = 11.5, cy = 11.5;
  // The outermost ring stays a pixel inside the frame, clear of the neighbouring frames.
  const double outer[6] = {4.0, 6.5, 8.5, 9.5, 10.0, 10.4};
  const double inner[6] = {0.0, 0.0, 4.0, 6.5, 8.5, 9.8};
  for (int y = 1; y < 23; ++y) {
    for (int x = 1; x < 23; ++x) {
      const double dx = x - cx, dy = y - cy;
      // A lumpy edge: the radius wobbles with the angle so the ring is not a plain circle.
      const double a = std::atan2(dy, dx);
      const double lump = 1.0 + 0.12 * std::sin(5 * a + t) + 0.08 * std::sin(3 * a - 2 * t);
      const double d = std::sqrt(dx * dx + dy * dy) / lump;
      if (d > outer[t] || d < inner[t]) continue;
      const double f = (d - inner[t]) / (outer[t] - inner[t] + 1e-9);  // 0 inside .. 1 rim
      Rgb c;
      if (t <= 1)
        c = f < 0.45 ? white : f < 0.75 ? yellow : orange;
      else if (t <= 3)
        c = f < 0.3 ? yellow : f < 0.65 ? orange : red;
      else
        c = ((x + y) % 2 == 0 || f > 0.5) ? (t == 4 ? smoke : dark) : Rgb{};
      if (t >= 4 && f < 0.3) continue;
      img.Set(x, y, c);
    }
  }
  Lcg rng{static_cast<uint32_t>(7 + t * 31)};
  const int sparks = t == 0 ? 0 : t < 4 ? 10 : 5;
  for (int i = 0; i < sparks; ++i) {
    const double a = rng.Next(628) / 100.0, r = std::fmin(10.4, outer[t] + 0.5 + rng.Next(3));
    const int x = static_cast<int>(std::lround(cx + r * std::cos(a)));
    const int y = static_cast<int>(std::lround(cy + r * std::sin(a)));
    if (x >= 1 && y >= 1 && x <= 22 && y <= 22)
      img.Set(x, y, t < 3 ? yellow : t < 5 ? orange : smoke);
  }
  return img;
}

}  // namespace

Image MakeChara(const Sources& s) {
  Image sheet(layout::kChara.width, layout::kChara.height);
  const char* players[layout::kPlayerFrames] = {"player_stand", "player_left", "player_right"};
  for (int f = 0; f < layout::kPlayerFrames; ++f)
    PlaceSprite(sheet, s.sprites.Get(players[f]), layout::PlayerFrame(f), players[f]);
  const char* kinds[layout::kEnemyKinds] = {"blue_jelly", "octopus", "cat_alien", "green_jelly"};
  for (int k = 0; k < layout::kEnemyKinds; ++k) {
    for (int f = 0; f < layout::kEnemyFrames; ++f) {
      const std::string name = std::string(kinds[k]) + "_" + std::to_string(f);
      PlaceSprite(sheet, s.sprites.Get(name), layout::EnemyFrame(k, f), name);
    }
  }
  for (int f = 0; f < layout::kExplosionFrames; ++f)
    PlaceSprite(sheet, ExplosionFrame(f), layout::ExplosionFrame(f), "explosion");
  sheet.SnapNearBlack();
  return sheet;
}

Image MakeCharaMaterial(const Sources& s) {
  Image sheet(layout::kCharaMaterial.width, layout::kCharaMaterial.height);
  PlaceSprite(sheet, s.sprites.Get("ship_icon"), layout::kShipIcon.box, "ship_icon");
  return sheet;
}

Image MakeMissile() {
  Image sheet(layout::kMissile.width, layout::kMissile.height);
  const Rgb grey{layout::kStripeGrey, layout::kStripeGrey, layout::kStripeGrey};
  for (int y = 0; y < sheet.height(); ++y)
    sheet.Fill(0, y, sheet.width(), 1, y % 2 == 0 ? grey : Rgb{255, 255, 255});
  return sheet;
}

std::string MakeIcon(const Sources& s) {
  std::string out;
  auto put32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  for (const char* name : {"icon_32", "icon_16"}) {
    const Image& icon = s.sprites.Get(name);
    put32(static_cast<uint32_t>(icon.width()));
    put32(static_cast<uint32_t>(icon.height()));
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        const Rgb p = icon.At(x, y);
        const uint32_t alpha = p.IsBlack() ? 0u : 0xFF000000u;
        put32(alpha | (uint32_t{p.r} << 16) | (uint32_t{p.g} << 8) | p.b);
      }
    }
  }
  return out;
}

}  // namespace art
