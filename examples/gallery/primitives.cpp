// The primitives and pixel effects' pages: lines, rectangles and inversion; polygons with their
// hatches and curves; smoke, softening, the two enlargements, the mosaic and noise; and a page
// of small primitives for close-ups.
#include <cmath>

#include "page.h"
#include "vu.h"

namespace {

using vuDraw::Point;

// Read from the engine's running timer and not reset when a page is turned to, so these pages are
// picked up in mid-movement. Dividing by 1000.0 keeps the fraction that smooth motion needs.
double Seconds() { return vuSystem::TimeGetTime() / 1000.0; }

void LinesPage() {
  gallery::Backdrop();
  const int widths[] = {1, 2, 3, 6};
  for (int w = 0; w < 4; ++w)
    for (int a = 0; a < 12; ++a) {
      // Twelve lines are 11 steps of pi/22 apart, so each fan spans a quarter circle; the time
      // term turns it by 0.3 radians a second, a full turn in about 21 seconds.
      const double t = a * 3.14159 / 22 + Seconds() * 0.3;
      const int cx = 80 + w * 150, cy = 120;
      vuDraw::DrawLine(cx, cy, cx + static_cast<int>(70 * std::cos(t)),
                       cy + static_cast<int>(70 * std::sin(t)), 0x40E0FF - a * 0x0A0000,
                       widths[w]);
    }
  vuDraw::DrawRectangle(30, 240, 190, 330, 0x805020, 0xF0F0F0, 1);
  vuDraw::DrawRectangle(220, 240, 380, 330, 0x208040, 0x30C0FF, 4);
  vuDraw::DrawRectangle(410, 240, 610, 330, 0x602060, 0xFFFFFF, 12);
  for (int i = 0; i < 40; ++i) vuDraw::PutPixel(30 + i * 4, 360, 0x00FFFF);
  // An inverted band sweeps across everything.
  const int x = static_cast<int>(std::fmod(Seconds() * 120, 700)) - 60;
  // Drawn last because it inverts what is already there. x starts at -60, just off the left edge,
  // and crosses the screen in a little under six seconds.
  vuDraw::InvertRect(x, 200, x + 60, 440);
}

void PolygonsPage() {
  gallery::Backdrop();
  // Tips and notches alternate around (0, 0), so each copy needs only an offset.
  const Point star[] = {{0, -80}, {20, -20}, {80, -20}, {30, 15}, {50, 75},
                        {0, 40},  {-50, 75}, {-30, 15}, {-80, -20}, {-20, -20}};
  const int modes[3] = {0, 1, 2};
  for (int m = 0; m < 3; ++m) {
    Point p[10];
    // The centres fall at x 110, 320 and 530, and the stars cover rows 30 to 185.
    for (int i = 0; i < 10; ++i) p[i] = {star[i].x + 110 + m * 210, star[i].y + 110};
    vuDraw::DrawPolygon(p, 10, 0x30D0FF, 0x402010, m == 1 ? 3 : 1, modes[m]);
  }
  const double t = Seconds();
  // Seven points make two cubic pieces that share the fourth, (320, 330). Its neighbours (220,
  // 440) and (420, 220) mirror each other about it, which keeps the join smooth; only the second
  // and sixth points move, so the animation does not break that.
  const Point curve[] = {{40, 380},
                         {120, static_cast<int>(240 + 60 * std::sin(t))},
                         {220, 440},
                         {320, 330},
                         {420, 220},
                         {520, static_cast<int>(420 + 30 * std::cos(t))},
                         {600, 260}};
  // The wide stroke goes first; in the other order it would hide the thin dark line along its
  // middle.
  vuDraw::DrawBezier(curve, 7, 0xFFA040, 6);
  vuDraw::DrawBezier(curve, 7, 0x202020, 1);
  for (const Point& c : curve) vuDraw::DrawRectangle(c.x - 3, c.y - 3, c.x + 3, c.y + 3, 0, 0xFFFFFF, 1);
}

void SmokeEnter() {
  // Clears once, on entering. SmokePage must not clear or draw a backdrop, since the smoke grows
  // out of the pixels left by the frame before.
  vuDraw::ClearScreen();
}

void SmokePage() {
  // The picture's lower half is put back each frame and the smoke carries it upwards.
  vuDraw::DrawOpaque(192, 300, gallery::Photo(), 0, 128, 256, 256);
  // The area starts at row 10 and is 418 high, so it ends at 428, exactly where the strip drawn at
  // row 300 with 128 rows ends.
  vuDraw::SmokeFade(1, 1, 0, 192, 10, 256, 418);
}

void SoftenPage() {
  gallery::Backdrop();
  vuDraw::DrawOpaque(40, 100, gallery::Photo(), 0, 0, 256, 256);
  // The copy to be softened; the one on the left stays untouched for comparison.
  vuDraw::DrawOpaque(344, 100, gallery::Photo(), 0, 0, 256, 256);
  // From 1 to 8 passes, one more each second. The photo is redrawn every frame, so passes add up
  // within a frame but not from one frame to the next.
  const int passes = 1 + static_cast<int>(Seconds()) % 8;
  for (int i = 0; i < passes; ++i) vuDraw::SoftenArea(344, 100, 256, 256);
  // This strip lies below the photo, which ends at row 356, so it works on the bare checker.
  vuDraw::SoftenAreaFade(1, 0, 0, 344, 380, 256, 40);
}

void ZoomPage() {
  gallery::Backdrop();
  const int sparse = static_cast<int>(Seconds()) % 2;
  vuDraw::DrawOpaque(20, 60, gallery::Photo(), 60, 60, 160, 160);
  // The enlargement works on pixels already on the back buffer, so the patch has to be drawn first
  // and its size must match: 100 x 100 here, 50 x 50 for the fourfold one.
  vuDraw::ZoomArea2(20, 60, 100, 100, sparse);
  vuDraw::DrawOpaque(240, 60, gallery::Photo(), 100, 100, 150, 150);
  vuDraw::ZoomArea4(240, 60, 50, 50, sparse);
  vuDraw::DrawOpaque(460, 60, gallery::Photo(), 0, 0, 160, 160);
  // The top left quarter of the 160 x 160 piece above; doubled, it covers the same part of the
  // photo, so the two can be compared.
  vuDraw::DrawOpaque(460, 260, gallery::Photo(), 0, 0, 80, 80);
  // Takes the opposite setting to the first ZoomArea2, so both variants are on screen at any
  // moment.
  vuDraw::ZoomArea2(460, 260, 80, 80, 1 - sparse);
}

void MosaicNoisePage() {
  gallery::Backdrop();
  vuDraw::DrawOpaque(30, 100, gallery::Photo(), 0, 0, 256, 256);
  // Between 40 and 160, around the photo's centre at (158, 228). Above 128 the circle reaches past
  // the photo onto the backdrop.
  const int radius = 40 + static_cast<int>(60 * (1 + std::sin(Seconds())));
  vuDraw::CircleMosaic(158, 228, radius, 8);
  vuDraw::DrawOpaque(340, 100, gallery::Photo(), 0, 0, 256, 128);
  // The halves meet at row 228, which is also where one kind of noise gives way to the other.
  vuDraw::DrawOpaque(340, 228, gallery::Photo(), 0, 128, 256, 256);
  vuDraw::AddNoise(1, 340, 100, 256, 128);
  vuDraw::AddNoiseRGB(0, 1, 0, 2, 340, 228, 256, 128);
}

// Small primitives, each in its own 40 x 30 cell, for enlarged pictures.
void CloseUpPage() {
  // Nothing on this page depends on time, so a picture taken of any frame shows the same thing.
  vuDraw::FillRect(0, 0, 640, 456, gallery::Pixel(0x000000));
  vuDraw::DrawLine(4, 4, 35, 20, 0xFFFFFF, 1);
  vuDraw::DrawLine(54, 6, 80, 22, 0xFFFFFF, 3);
  vuDraw::DrawRectangle(92, 4, 116, 24, 0x0060C0, 0xFFFFFF, 1);
  vuDraw::DrawRectangle(132, 4, 158, 26, 0x0060C0, 0xFFFFFF, 3);
  const Point tri[] = {{164, 3}, {196, 12}, {172, 27}};
  vuDraw::DrawPolygon(tri, 3, 0xFFFFFF, 0x004080, 1, 0);
  // The first triangle moved 40 pixels right, as the third is again; only the last argument
  // differs, so the fill modes can be compared directly.
  const Point tri1[] = {{204, 3}, {236, 12}, {212, 27}};
  vuDraw::DrawPolygon(tri1, 3, 0xFFFFFF, 0x004080, 1, 1);
  const Point tri2[] = {{244, 3}, {276, 12}, {252, 27}};
  vuDraw::DrawPolygon(tri2, 3, 0xFFFFFF, 0x004080, 1, 2);
  const Point bez[] = {{284, 26}, {284, 2}, {316, 2}, {316, 26}};
  vuDraw::DrawBezier(bez, 4, 0xFFFFFF, 1);
  vuDraw::DrawBezier(bez, 4, 0xFFFFFF, 1);
  vuDraw::DrawRectangle(324, 4, 356, 26, 0x0060C0, 0xFFFFFF, 1);
  // Must follow the rectangle above, as it inverts a part of that rectangle's inside.
  vuDraw::InvertRect(330, 10, 350, 20);
}

GALLERY_PAGE(300, "線・四角形・反転 (pen widths 1 2 3 6)", nullptr, LinesPage);
GALLERY_PAGE(301, "多角形 (hollow, hatched opaque, hatched transparent) とベジェ曲線", nullptr,
             PolygonsPage);
// The one page here with an enter callback; the others repaint their background in each frame and
// need no preparation.
GALLERY_PAGE(302, "煙 (SmokeFade)", SmokeEnter, SmokePage);
GALLERY_PAGE(303, "ぼかし (SoftenArea)", nullptr, SoftenPage);
GALLERY_PAGE(304, "拡大 (ZoomArea2 / ZoomArea4, sparse toggles)", nullptr, ZoomPage);
GALLERY_PAGE(305, "円形モザイクとノイズ", nullptr, MosaicNoisePage);
GALLERY_PAGE(306, "primitives up close", nullptr, CloseUpPage);

}  // namespace
