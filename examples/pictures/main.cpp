// Pictures and draw objects: a BMP loaded beside the executable, a blank object drawn into,
// colour keys, keyed and opaque copies, scaled copies, a copy of the screen and the clip
// rectangle that every copy obeys. Escape quits.
//   example_pictures --window
//   example_pictures --headless --frames 2 --shot 2:pictures.bmp
#include <cstdio>

#include "vu.h"

namespace {

int ring = 0, badge = 0, snapshot = 0;

// [guide:load]
void Startup() {
  // Screen first: it empties the draw-object table (handles 4..1023) and makes objects 0..3,
  // its own screen-sized sprites. Type 1 puts the screen where the device prefers; every
  // type draws the same pixels.
  vuDraw::Screen(640, 480, 1);
  // Black (the default) is the colour key of what is loaded from now on.
  ring = vuDraw::LoadObject("ring.bmp", 2);  // a handle 4..1023, or 0 after the error box
  // A blank 64 x 64 object to draw into; it starts black, that is transparent.
  badge = vuDraw::CreateObject(64, 64, 2);
  vuDraw::DrawToObject(badge, 0, 8, ring, 0, 0, 64, 48);  // the ring, keyed, onto the badge
  // A 320 x 240 object for a copy of the screen.
  snapshot = vuDraw::CreateObject(320, 240, 2);
}
// [/guide:load]

void Background() {
  for (int y = 0; y < 480; y += 32)
    for (int x = 0; x < 640; x += 32) {
      const uint32_t c = ((x + y) / 32) % 2 ? 0x604830 : 0x403020;
      vuDraw::FillRect(x, y, x + 32, y + 32, vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, c));
    }
}

void Frame() {
  vuSystem::UpdateFrameClock();
  Background();
  // [guide:blits]
  // Rectangles are left, top, right, bottom: right and bottom are one past the last pixel.
  vuDraw::Draw(16, 16, ring, 0, 0, 64, 48);        // black left out
  vuDraw::DrawOpaque(96, 16, ring, 0, 0, 64, 48);  // every pixel, black included
  vuDraw::Draw(176, 16, ring, 32, 0, 64, 48);      // only the right half of the picture
  vuDraw::DrawStretched(256, 16, ring, 0, 0, 64, 48, 128, 96);  // scaled to 128 x 96
  vuDraw::Draw(400, 16, badge, 0, 0, 64, 64);                   // an object drawn like any picture
  // [/guide:blits]
  // [guide:clip]
  // Every copy stays inside the clip rectangle: a row of rings cut at x 100..540.
  vuDraw::SetClip(100, 150, 540, 210);
  for (int i = 0; i < 10; ++i) vuDraw::Draw(i * 64 + 8, 154, ring, 0, 0, 64, 48);
  vuDraw::SetClip(0, 0, 640, 480);  // the whole screen again
  // Copies may also start outside the screen: only the visible part is drawn.
  vuDraw::Draw(-32, 420, ring, 0, 0, 64, 48);
  // [/guide:clip]
  // [guide:grab]
  // The top half of what is drawn so far, copied into an object and shown at half size.
  vuDraw::GrabScreen(snapshot, 0, 0, 320, 240);
  vuDraw::DrawStretchedOpaque(320, 240, snapshot, 0, 0, 320, 240, 160, 120);
  // [/guide:grab]
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu pictures";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("ring %d, badge %d, snapshot %d\n", ring, badge, snapshot);
  return status;
}
