// The gallery's blend pages: every member of the blend family, one page per group of effects.
// Each cell is either the creature sprite tiled three by three through the effect over a part
// of the photo, or that part of the photo itself through the effect over the checker; the
// levels and factors sweep slowly so the pages move.
#include <cstdio>

#include "page.h"
#include "vu.h"

namespace {

// Cells are sized from the 64 x 64 sprite, 3 x 64 = 192, and the photo part is cut to the same
// size, so both kinds of cell fill the same square. The sprite loops and offsets use the literal
// 64, so a new cell size means changing them too.
constexpr int kCell = 192;  // three sprites wide
// Clock shared by the pages here, advanced in Begin alone. Within one frame it stands still after
// that, so every Sweep or Level call with the same period gives the same value.
float seconds = 0.0f;

// A value sweeping 0 -> 1 -> 0 every `period` seconds.
float Sweep(float period) {
  // Subtracting the whole part leaves the fraction of the current period, 0 up to but not
  // including 1. With a period of 4, second 5 gives phase 0.25 and returns 0.5 on the way up;
  // second 7 gives 0.75 and returns 0.5 on the way down.
  const float phase = seconds / period - static_cast<int>(seconds / period);
  return phase < 0.5f ? phase * 2 : 2 - phase * 2;
}
// The sweep as a whole level 0..31, rounded to the nearest by the added 0.5: a sweep of 0.5 makes
// 15.5 + 0.5 = 16.
int Level(float period) { return static_cast<int>(Sweep(period) * 31 + 0.5f); }

using Effect = void (*)(int x, int y, int obj, int l, int t, int r, int b);

// Passes the text as an argument of "%s" because gallery::Label takes a format; a percent sign in
// a label is then printed as it stands.
void Label(int x, int y, const char* text) { gallery::Label(x, y, "%s", text); }

// Column c (0..2) and row r (0..1) of the page's six cells.
int CellX(int c) { return 16 + c * (kCell + 16); }
// Rows start at 8 and 230. The 30 pixels between cells hold the label, which starts 4 below its
// cell. Columns start at 16, 224 and 432, so the last one ends at 624, inside a 640-pixel width.
int CellY(int r) { return 8 + r * (kCell + 30); }

// The sprite tiled through the effect over the photo.
void SpritesOver(int c, int r, Effect effect, const char* label) {
  const int x = CellX(c), y = CellY(r);
  // Opaque copy first, so the effect mixes with fresh photo pixels rather than the checker. Right
  // and bottom are exclusive: 32 to 32 + 192 is exactly one cell.
  vuDraw::DrawOpaque(x, y, gallery::Photo(), 32, 32, 32 + kCell, 32 + kCell);
  // The effect runs nine times per cell, each with its own x and y, so it must not paint over the
  // whole cell.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) effect(x + i * 64, y + j * 64, gallery::Sprite(), 0, 0, 64, 64);
  Label(x, y + kCell + 4, label);
}

// The photo itself through the effect, over the checker.
void PhotoThrough(int c, int r, Effect effect, const char* label) {
  const int x = CellX(c), y = CellY(r);
  // One call covers the cell, and nothing is drawn beneath it here: the ground is whatever Begin's
  // backdrop left.
  effect(x, y, gallery::Photo(), 32, 32, 32 + kCell, 32 + kCell);
  Label(x, y + kCell + 4, label);
}

// Must come first in a page. It moves the clock before any label or effect reads it, and it lays
// the backdrop that PhotoThrough draws over.
void Begin() {
  seconds += vuSystem::state.frameSeconds;
  gallery::Backdrop();
}

// Label texts that change with the sweep, one slot for each that a page needs at the same time.
// snprintf cuts a text at 63 characters.
char text[6][64];

// ---- pages --------------------------------------------------------------------------------------

void HalfAndAlpha() {
  Begin();
  const float a = Sweep(4.0f);
  std::snprintf(text[0], sizeof text[0], "DrawAlpha %.2f", a);
  SpritesOver(
      0, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawHalf(x, y, o, l, t, r, b);
      },
      "DrawHalf");
  SpritesOver(
      1, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        // An Effect is a plain function pointer, so the lambda cannot capture the local a. It
        // works out Sweep(4.0f) again; the period must match the one in the label, or the number
        // shown is not the one drawn.
        vuDraw::DrawAlpha(x, y, Sweep(4.0f), o, l, t, r, b);
      },
      text[0]);
  SpritesOver(
      2, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAlphaRGB(x, y, 1.0f, Sweep(4.0f), 0.2f, o, l, t, r, b);
      },
      "DrawAlphaRGB 1, sweep, 0.2");
  PhotoThrough(
      0, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawHalf(x, y, o, l, t, r, b);
      },
      "DrawHalf of the photo");
  PhotoThrough(
      1, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAlpha(x, y, 0.25f, o, l, t, r, b);
      },
      "DrawAlpha 0.25");
  PhotoThrough(
      2, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAlphaRGB(x, y, 0.9f, 0.5f, 0.1f, o, l, t, r, b);
      },
      "DrawAlphaRGB 0.9, 0.5, 0.1");
}

void CrossFades() {
  Begin();
  // One text serves two cells, the sprites and the photo below them, since both use Level(4.0f).
  std::snprintf(text[0], sizeof text[0], "DrawCrossFade %d", Level(4.0f));
  SpritesOver(
      0, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFade(x, y, Level(4.0f), o, l, t, r, b);
      },
      text[0]);
  SpritesOver(
      1, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFade(x, y, 16, o, l, t, r, b);
      },
      "DrawCrossFade 16");
  SpritesOver(
      2, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFadeRGB(x, y, 31, Level(4.0f), 8, o, l, t, r, b);
      },
      "DrawCrossFadeRGB 31, sweep, 8");
  PhotoThrough(
      0, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFade(x, y, Level(4.0f), o, l, t, r, b);
      },
      text[0]);
  PhotoThrough(
      1, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFade(x, y, 24, o, l, t, r, b);
      },
      "DrawCrossFade 24");
  PhotoThrough(
      2, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFadeRGB(x, y, 8, 20, 31, o, l, t, r, b);
      },
      "DrawCrossFadeRGB 8, 20, 31");
}

void Gradients() {
  Begin();
  PhotoThrough(
      0, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAlphaGradient(x, y, 0, 0, 0, 1, 0, 6, o, l, t, r, b);
      },
      "DrawAlphaGradient down, step 6");
  PhotoThrough(
      1, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAlphaGradient(x, y, 0, 0.5f, 0, 0, 40, 4, o, l, t, r, b);
      },
      "DrawAlphaGradient across, from 40");
  PhotoThrough(
      2, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        // The start runs from 0 to 160 and back in six seconds, cut to a whole number: a sweep of
        // 0.5 gives 80.
        vuDraw::DrawAlphaGradient(x, y, 0, 0, 0, 1, static_cast<int>(Sweep(6.0f) * 160), 1, o, l, t,
                                  r, b);
      },
      "DrawAlphaGradient, moving start");
  PhotoThrough(
      0, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFadeGradient(x, y, 0, 0, 0, 1, 0, 6, o, l, t, r, b);
      },
      "DrawCrossFadeGradient down");
  PhotoThrough(
      1, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFadeGradient(x, y, 0, 10, 20, 0, 0, 6, o, l, t, r, b);
      },
      "DrawCrossFadeGradient across");
  SpritesOver(
      2, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawCrossFadeGradient(x, y, 0, 0, 0, 1, 0, 2, o, l, t, r, b);
      },
      "DrawCrossFadeGradient sprites");
}

void AddAndSubtract() {
  Begin();
  std::snprintf(text[0], sizeof text[0], "DrawAddLevel %.2f", Sweep(4.0f));
  SpritesOver(
      0, 0,
      [](int x, int y, int o, int l, int t, int r, int b) { vuDraw::DrawAdd(x, y, o, l, t, r, b); },
      "DrawAdd");
  SpritesOver(
      1, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAddLevel(x, y, Sweep(4.0f), o, l, t, r, b);
      },
      text[0]);
  SpritesOver(
      2, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawSubtract(x, y, o, l, t, r, b);
      },
      "DrawSubtract (source red)");
  PhotoThrough(
      0, 1,
      [](int x, int y, int o, int l, int t, int r, int b) { vuDraw::DrawAdd(x, y, o, l, t, r, b); },
      "DrawAdd of the photo");
  PhotoThrough(
      1, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawAddLevel(x, y, 0.4f, o, l, t, r, b);
      },
      "DrawAddLevel 0.4");
  PhotoThrough(
      2, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        // Replaces the checker with a light ground to subtract from. This works because
        // PhotoThrough calls the effect once, at the cell's corner; under SpritesOver each of the
        // nine calls would wipe out earlier ones.
        vuDraw::FillRect(x, y, x + kCell, y + kCell, gallery::Pixel(0xF0F0F0));
        vuDraw::DrawSubtract(x, y, o, l, t, r, b);
      },
      "DrawSubtract from white");
}

void BrightnessAndChannels() {
  Begin();
  std::snprintf(text[0], sizeof text[0], "DrawBrightness %.2f", Sweep(4.0f));
  std::snprintf(text[1], sizeof text[1], "DrawDarken %d", Level(4.0f));
  PhotoThrough(
      0, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawBrightness(x, y, Sweep(4.0f), o, l, t, r, b);
      },
      text[0]);
  PhotoThrough(
      1, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawBrightnessRGB(x, y, 1.0f, 0.6f, 0.3f, o, l, t, r, b);
      },
      "DrawBrightnessRGB 1, 0.6, 0.3");
  PhotoThrough(
      2, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawDarken(x, y, Level(4.0f), o, l, t, r, b);
      },
      text[1]);
  PhotoThrough(
      0, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawDarkenRGB(x, y, 31, 24, 12, o, l, t, r, b);
      },
      "DrawDarkenRGB 31, 24, 12");
  PhotoThrough(
      1, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        // Changes once a second and switches off one channel at a time: part 0 drops the third,
        // part 1 the first, part 2 the second. At 4.2 seconds, 4 % 3 = 1, so the first is off.
        const int part = static_cast<int>(seconds) % 3;
        vuDraw::DrawChannels(x, y, part != 1, part != 2, part != 0, o, l, t, r, b);
      },
      "DrawChannels (two of three)");
  PhotoThrough(
      2, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawGrey(x, y, o, l, t, r, b);
      },
      "DrawGrey");
}

void BlurAndEdges() {
  Begin();
  // Runs from 1 to 8, reaching 8 just at the top of the sweep; a sweep of 0.5 gives 1 + 3 = 4. The
  // same expression stands in the effect below and must change with it.
  std::snprintf(text[0], sizeof text[0], "DrawBlur %d", 1 + static_cast<int>(Sweep(4.0f) * 7));
  std::snprintf(text[1], sizeof text[1], "DrawDisplace %.2f", Sweep(4.0f));
  PhotoThrough(
      0, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawBlur(x, y, 1 + static_cast<int>(Sweep(4.0f) * 7), o, l, t, r, b);
      },
      text[0]);
  SpritesOver(
      1, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawBlur(x, y, 4, o, l, t, r, b);
      },
      "DrawBlur 4, sprites");
  SpritesOver(
      2, 0,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawSoftEdge(x, y, o, l, t, r, b);
      },
      "DrawSoftEdge");
  SpritesOver(
      0, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawDisplace(x, y, Sweep(4.0f), o, l, t, r, b);
      },
      text[1]);
  SpritesOver(
      1, 1,
      [](int x, int y, int o, int l, int t, int r, int b) {
        vuDraw::DrawDisplace(x, y, 1.0f, o, l, t, r, b);
      },
      "DrawDisplace 1");
  // The reference cell: the same sprites on the same photo without an effect.
  SpritesOver(
      2, 1,
      [](int x, int y, int o, int l, int t, int r, int b) { vuDraw::Draw(x, y, o, l, t, r, b); },
      "(plain Draw, to compare)");
}

void Glows() {
  Begin();
  // Covers the checker with a dark ground down to row 456, which takes in both rows of cells and
  // their labels.
  vuDraw::FillRect(0, 0, 640, 456, gallery::Pixel(0x100808));
  // Masks with one bit per ray: all eight, then bits 1 and 6 for up and down, then bits 3 and 4
  // for left and right.
  const int rays[3] = {0xFF, 0x42, 0x18};
  const char* names[3] = {"DrawGlow all eight rays", "DrawGlow up and down", "left and right"};
  for (int c = 0; c < 3; ++c) {
    // Centres the sprite: (192 - 64) / 2 = 64 leaves a sprite's width free on each side for the
    // rays.
    const int x = CellX(c) + 64, y = CellY(0) + 64;
    vuDraw::DrawGlow(x, y, 1, 1, 0, rays[c], 1, gallery::Sprite(), 0, 0, 64, 64);
    Label(CellX(c), CellY(0) + kCell + 4, names[c]);
  }
  const int shift = static_cast<int>(Sweep(4.0f) * 4);
  std::snprintf(text[0], sizeof text[0], "shifts %d %d %d, not drawn itself", shift, 0, 2);
  // The 0 after the mask leaves the sprite itself out, as the label says; the other glows here
  // pass 1.
  vuDraw::DrawGlow(CellX(0) + 64, CellY(1) + 64, shift, 0, 2, 0xFF, 0, gallery::Sprite(), 0, 0, 64,
                   64);
  Label(CellX(0), CellY(1) + kCell + 4, text[0]);
  // The photo must be down before the two glows that mix with it.
  for (int c = 1; c < 3; ++c)
    vuDraw::DrawOpaque(CellX(c), CellY(1), gallery::Photo(), 32, 32, 32 + kCell, 32 + kCell);
  // 0xA5 holds the four diagonal bits. The next call's 0x5A is 0x42 | 0x18, the four straight
  // ones, so the two cells together show all eight rays.
  vuDraw::DrawGlow(CellX(1) + 64, CellY(1) + 64, 2, 2, 2, 0xA5, 1, gallery::Sprite(), 0, 0, 64, 64);
  vuDraw::DrawGlow(CellX(2) + 64, CellY(1) + 64, 0, 2, 3, 0x5A, 1, gallery::Sprite(), 0, 0, 64, 64);
  Label(CellX(1), CellY(1) + kCell + 4, "over the photo: diagonals, and the rest");
}

}  // namespace

// The page functions are local to this file, so a new page also needs a line here to be reachable.
GALLERY_PAGE(100, "blend-half-alpha", "blend: DrawHalf, DrawAlpha, DrawAlphaRGB", nullptr,
             HalfAndAlpha);
GALLERY_PAGE(101, "blend-crossfade", "blend: DrawCrossFade, DrawCrossFadeRGB", nullptr, CrossFades);
GALLERY_PAGE(102, "blend-gradient", "blend: DrawAlphaGradient, DrawCrossFadeGradient", nullptr,
             Gradients);
GALLERY_PAGE(103, "blend-add-subtract", "blend: DrawAdd, DrawAddLevel, DrawSubtract", nullptr,
             AddAndSubtract);
GALLERY_PAGE(104, "blend-brightness", "blend: brightness, darken, channels, grey", nullptr,
             BrightnessAndChannels);
GALLERY_PAGE(105, "blend-blur-edge-displace", "blend: DrawBlur, DrawSoftEdge, DrawDisplace",
             nullptr, BlurAndEdges);
GALLERY_PAGE(106, "blend-glow", "blend: DrawGlow", nullptr, Glows);
