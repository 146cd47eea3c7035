// The primitives and pixel effects' pages: lines, rectangles and inversion; polygons with their
// hatches and curves; smoke, softening, the two enlargements, the mosaic and noise; and a page
// of small primitives for close-ups.
#include <cmath>
#include <cstdint>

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
  for (int w = 0; w < 4; ++w) {
    const int cx = 80 + w * 150, cy = 120;
    for (int a = 0; a < 12; ++a) {
      const double t = a * 3.14159 / 22 + Seconds() * 0.3;
      // COLORREF 0x00BBGGRR, each field kept within its byte: from yellow to pink.
      const uint32_t colour = 0xFFu | (0xE0u - 12u * a) << 8 | (0x40u + 16u * a) << 16;
      vuDraw::DrawLine(cx, cy, cx + static_cast<int>(70 * std::cos(t)),
                       cy + static_cast<int>(70 * std::sin(t)), colour, widths[w]);
    }
    gallery::Label(cx - 60, 198, "DrawLine pen %d", widths[w]);
  }
  vuDraw::DrawRectangle(30, 240, 190, 330, 0x805020, 0xF0F0F0, 1);
  vuDraw::DrawRectangle(220, 240, 380, 330, 0x208040, 0x30C0FF, 4);
  vuDraw::DrawRectangle(410, 240, 610, 330, 0x602060, 0xFFFFFF, 12);
  gallery::Label(30, 334, "DrawRectangle pen 1");
  gallery::Label(220, 334, "DrawRectangle pen 4");
  gallery::Label(410, 334, "DrawRectangle pen 12");
  for (int i = 0; i < 40; ++i) vuDraw::PutPixel(30 + i * 4, 360, 0x00FFFF);
  gallery::Label(200, 354, "PutPixel, every fourth pixel");
  // An inverted band sweeps across everything.
  const int x = static_cast<int>(std::fmod(Seconds() * 120, 700)) - 60;
  vuDraw::InvertRect(x, 200, x + 60, 440);
  gallery::Label(30, 420, "InvertRect %d, 200, %d, 440, sweeping across", x, x + 60);
}

void PolygonsPage() {
  gallery::Backdrop();
  const Point star[] = {{0, -80}, {20, -20}, {80, -20}, {30, 15}, {50, 75},
                        {0, 40},  {-50, 75}, {-30, 15}, {-80, -20}, {-20, -20}};
  const int modes[3] = {0, 1, 2};
  const char* const names[3] = {"hollow, pen 1", "hatched on back colour, pen 3",
                                "hatched, spaces left, pen 1"};
  for (int m = 0; m < 3; ++m) {
    Point p[10];
    for (int i = 0; i < 10; ++i) p[i] = {star[i].x + 110 + m * 210, star[i].y + 110};
    vuDraw::DrawPolygon(p, 10, 0x30D0FF, 0x402010, m == 1 ? 3 : 1, modes[m]);
    gallery::Label(20 + m * 210, 188, "DrawPolygon mode %d", modes[m]);
    gallery::Label(20 + m * 210, 200, "%s", names[m]);
  }
  const double t = Seconds();
  const Point curve[] = {{40, 380},
                         {120, static_cast<int>(240 + 60 * std::sin(t))},
                         {220, 440},
                         {320, 330},
                         {420, 220},
                         {520, static_cast<int>(420 + 30 * std::cos(t))},
                         {600, 260}};
  vuDraw::DrawBezier(curve, 7, 0xFFA040, 6);
  vuDraw::DrawBezier(curve, 7, 0x202020, 1);
  for (const Point& c : curve) vuDraw::DrawRectangle(c.x - 3, c.y - 3, c.x + 3, c.y + 3, 0, 0xFFFFFF, 1);
  gallery::Label(8, 222, "DrawBezier 7 points (two segments), pen 6, then pen 1 over it;");
  gallery::Label(8, 236, "the points are marked");
}

void SmokeEnter() {
  // Clears once, on entering. SmokePage must not clear or draw a backdrop, since the smoke grows
  // out of the pixels left by the frame before.
  vuDraw::ClearScreen();
}

void SmokePage() {
  // The picture's lower half is put back each frame and the smoke carries it upwards.
  vuDraw::DrawOpaque(192, 300, gallery::Photo(), 0, 128, 256, 256);
  vuDraw::SmokeFade(1, 1, 0, 192, 10, 256, 418);
  vuDraw::FillRect(0, 428, 640, 456, gallery::Pixel(0));
  gallery::Label(192, 432, "SmokeFade red, green over 256 x 418 from row 10;");
  gallery::Label(192, 444, "the photo's lower half put back each frame");
}

void SoftenPage() {
  gallery::Backdrop();
  vuDraw::DrawOpaque(40, 100, gallery::Photo(), 0, 0, 256, 256);
  vuDraw::DrawOpaque(344, 100, gallery::Photo(), 0, 0, 256, 256);
  const int passes = 1 + static_cast<int>(Seconds()) % 8;
  for (int i = 0; i < passes; ++i) vuDraw::SoftenArea(344, 100, 256, 256);
  gallery::Label(40, 360, "the photo");
  gallery::Label(344, 360, "SoftenArea, %d passes", passes);
  // A strip of the photo softened and faded: red drops by one a pass.
  vuDraw::DrawOpaque(344, 380, gallery::Photo(), 0, 150, 256, 190);
  for (int i = 0; i < passes * 4; ++i) vuDraw::SoftenAreaFade(1, 0, 0, 344, 380, 256, 40);
  gallery::Label(40, 384, "SoftenAreaFade red only, %d passes:", passes * 4);
}

void ZoomPage() {
  gallery::Backdrop();
  const int sparse = static_cast<int>(Seconds()) % 2;
  // The enlargement is built in the Buffer sprite (object 0); a sparse one writes only part of
  // each block there, so the sprite is cleared first, or the last enlargement shows through.
  auto zoom = [](int (*area)(int, int, int, int, int), int x, int y, int w, int h, int some) {
    if (some) vuDraw::ClearObject(0);
    area(x, y, w, h, some);
  };
  vuDraw::DrawOpaque(20, 60, gallery::Photo(), 60, 60, 160, 160);
  zoom(vuDraw::ZoomArea2, 20, 60, 100, 100, sparse);
  gallery::Label(20, 266, "ZoomArea2 100 x 100, sparse %d", sparse);
  vuDraw::DrawOpaque(240, 60, gallery::Photo(), 100, 100, 150, 150);
  zoom(vuDraw::ZoomArea4, 240, 60, 50, 50, sparse);
  gallery::Label(240, 266, "ZoomArea4 50 x 50, sparse %d", sparse);
  vuDraw::DrawOpaque(460, 60, gallery::Photo(), 0, 0, 160, 160);
  gallery::Label(460, 224, "the photo, not enlarged");
  vuDraw::DrawOpaque(460, 260, gallery::Photo(), 0, 0, 80, 80);
  zoom(vuDraw::ZoomArea2, 460, 260, 80, 80, 1 - sparse);
  gallery::Label(460, 424, "ZoomArea2 80 x 80, sparse %d", 1 - sparse);
}

void MosaicNoisePage() {
  gallery::Backdrop();
  vuDraw::DrawOpaque(30, 100, gallery::Photo(), 0, 0, 256, 256);
  const int radius = 40 + static_cast<int>(60 * (1 + std::sin(Seconds())));
  vuDraw::CircleMosaic(158, 228, radius, 8);
  vuDraw::DrawOpaque(340, 100, gallery::Photo(), 0, 0, 256, 128);
  vuDraw::DrawOpaque(340, 228, gallery::Photo(), 0, 128, 256, 256);
  vuDraw::AddNoise(1, 340, 100, 256, 128);
  vuDraw::AddNoiseRGB(0, 1, 0, 2, 340, 228, 256, 128);
  gallery::Label(30, 360, "CircleMosaic radius %d, block 8", radius);
  gallery::Label(340, 360, "top: AddNoise shift 1");
  gallery::Label(340, 374, "bottom: AddNoiseRGB green only, shift 2");
}

// Small primitives, each in its own 40 x 30 cell: drawn with cell `i`'s top left at (x, y).
void DrawCell(int i, int x, int y) {
  switch (i) {
    case 0:
      vuDraw::DrawLine(x + 4, y + 4, x + 35, y + 20, 0xFFFFFF, 1);
      break;
    case 1:
      vuDraw::DrawLine(x + 14, y + 6, x + 40, y + 22, 0xFFFFFF, 3);
      break;
    case 2:
      vuDraw::DrawRectangle(x + 12, y + 4, x + 36, y + 24, 0x0060C0, 0xFFFFFF, 1);
      break;
    case 3:
      vuDraw::DrawRectangle(x + 12, y + 4, x + 38, y + 26, 0x0060C0, 0xFFFFFF, 3);
      break;
    case 4:
    case 5:
    case 6: {
      const Point tri[] = {{x + 4, y + 3}, {x + 36, y + 12}, {x + 12, y + 27}};
      vuDraw::DrawPolygon(tri, 3, 0xFFFFFF, 0x004080, 1, i - 4);
      break;
    }
    case 7: {
      const Point bez[] = {{x + 4, y + 26}, {x + 4, y + 2}, {x + 36, y + 2}, {x + 36, y + 26}};
      vuDraw::DrawBezier(bez, 4, 0xFFFFFF, 1);
      break;
    }
    default:
      vuDraw::DrawRectangle(x + 4, y + 4, x + 36, y + 26, 0x0060C0, 0xFFFFFF, 1);
      vuDraw::InvertRect(x + 10, y + 10, x + 30, y + 20);
      break;
  }
}

// The nine cells side by side along the top, at their own size (the close-up pictures are cut
// from there), and each again below, enlarged four times with ZoomArea4 and labelled.
void CloseUpPage() {
  static const char* const kNames[9] = {
      "DrawLine pen 1",      "DrawLine pen 3",      "DrawRectangle pen 1",
      "DrawRectangle pen 3", "DrawPolygon 0",       "DrawPolygon 1",
      "DrawPolygon 2",       "DrawBezier 4 points", "InvertRect inside"};
  vuDraw::FillRect(0, 0, 640, 456, gallery::Pixel(0x000000));
  for (int i = 0; i < 9; ++i) DrawCell(i, i * 40, 0);
  gallery::Label(372, 9, "at their own size; below, ZoomArea4");
  for (int i = 0; i < 9; ++i) {
    const int x = (i % 4) * 160, y = 40 + (i / 4) * 136;
    DrawCell(i, x, y);
    vuDraw::ZoomArea4(x, y, 40, 30, 0);
    gallery::Label(x + 4, y + 121, "%s", kNames[i]);
  }
}

GALLERY_PAGE(300, "primitives-lines", "primitives: lines, rectangles, pixels, inversion", nullptr,
             LinesPage);
GALLERY_PAGE(301, "primitives-polygons", "primitives: polygons and a Bezier curve", nullptr,
             PolygonsPage);
GALLERY_PAGE(302, "primitives-smoke", "primitives: smoke (SmokeFade)", SmokeEnter, SmokePage);
GALLERY_PAGE(303, "primitives-soften", "primitives: softening (SoftenArea, SoftenAreaFade)",
             nullptr, SoftenPage);
GALLERY_PAGE(304, "primitives-zoom", "primitives: enlargement (ZoomArea2, ZoomArea4)", nullptr,
             ZoomPage);
GALLERY_PAGE(305, "primitives-mosaic-noise", "primitives: circle mosaic and noise", nullptr,
             MosaicNoisePage);
GALLERY_PAGE(306, "primitives-closeup", "primitives up close", nullptr, CloseUpPage);

}  // namespace
