// Primitives and pixel effects: lines, rectangles, polygons and a curve in COLORREF colours,
// an inverted box, and effects that rework the back buffer's own pixels (smoke rising from a
// fire, a mosaic, noise, an enlargement). Escape quits.
//   example_primitives --window
//   example_primitives --headless --frames 60 --shot 60:primitives.bmp
#include <cstdio>

#include "vu.h"

namespace {

int red = 0, green = 0, blue = 0;

void Frame() {
  vuSystem::UpdateFrameClock();
  // The smoke area (bottom right) is not cleared: the effect works on what the last frame left.
  vuDraw::FillRect(0, 0, 640, 300, 0);
  vuDraw::FillRect(0, 300, 400, 480, 0);
  // [guide:shapes]
  // Colours are COLORREF (0x00BBGGRR); shapes are cut at the screen's edges, not clipped.
  vuDraw::DrawLine(20, 20, 200, 120, 0x00FFFF, 1);                  // yellow, 1 pixel
  vuDraw::DrawLine(20, 120, 200, 20, 0xFF8000, 5);                  // a 5-pixel pen, round ends
  vuDraw::DrawRectangle(240, 20, 380, 120, 0x804000, 0xFFFFFF, 3);  // fill, then a white frame
  const vuDraw::Point star[] = {{480, 20}, {510, 120}, {430, 60}, {530, 60}, {450, 120}};
  vuDraw::DrawPolygon(star, 5, 0x40C0FF, 0x202020, 1, 1);  // hatched inside on dark grey
  const vuDraw::Point curve[] = {{20, 200}, {120, 140}, {220, 260}, {320, 180}};
  vuDraw::DrawBezier(curve, 4, 0xFF40FF, 2);  // one cubic segment
  vuDraw::PutPixel(600, 40, 0xFFFFFF);
  vuDraw::InvertRect(180, 80, 280, 160);               // every bit of the pixels flipped
  vuDraw::GetPixelRGB(300, 100, &red, &green, &blue);  // a colour read back
  // [/guide:shapes]
  // [guide:effects]
  // Effects on an area (x, y, w, h) of the back buffer's own pixels.
  const uint16_t fire = vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, 0x2080FF);
  vuDraw::FillRect(420, 460, 620, 480, fire);  // a fire for the smoke to rise from
  vuDraw::Smoke(420, 300, 200, 160);           // rises about a row a call, blurred
  vuDraw::CircleMosaic(310, 70, 50, 6);        // a disc in 6 x 6 blocks
  vuDraw::AddNoise(2, 200, 340, 160, 120);     // grain on the curve's end
  vuDraw::ZoomArea2(20, 20, 40, 30, 0);        // the lines' corner at twice the size
  // [/guide:effects]
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu primitives";
  game.startup = [] { vuDraw::Screen(640, 480, 1); };
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("pixel at (300, 100): %d %d %d\n", red, green, blue);
  return status;
}
