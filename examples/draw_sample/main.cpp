// A sample screen of the engine's plain drawing: colour bars, keyed sprites clipped at the
// screen's edges, scaled copies on both paths, the half tint, outlines, and a wipe transition
// that repeats every few seconds.
//   example_draw_sample --window --scale 2        (Escape quits, F11 toggles full screen)
//   example_draw_sample --headless --frames 30 --shot 30:draw.bmp
#include "vu.h"

namespace {

int sprite = 0;
int frame = 0;

uint16_t Pixel(uint32_t colorRef) {
  return vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, colorRef);
}

// A 32 x 24 creature on black (its transparent colour): a round body, two eyes.
void MakeSprite() {
  sprite = vuDraw::CreateObject(32, 24, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(sprite);
  if (s == nullptr) return;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = x - 16, dy = y - 13;
      uint16_t p = 0;
      if (dx * dx + dy * dy * 2 < 200) p = Pixel(0xF0C060 - static_cast<uint32_t>(y) * 0x030303);
      if ((x == 11 || x == 20) && y >= 9 && y <= 12) p = Pixel(0x202020);
      s->Row(y)[x] = p;
    }
}

void Startup() {
  vuDraw::Screen(640, 480, 1);
  MakeSprite();
}

void Bars() {
  const uint32_t colours[] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0x00FF00,
                              0xFF00FF, 0x0000FF, 0xFF0000, 0x000000};
  for (int i = 0; i < 8; ++i) vuDraw::FillRect(i * 80, 0, i * 80 + 80, 120, Pixel(colours[i]));
  for (int x = 0; x < 640; x += 2) {
    const uint32_t v = static_cast<uint32_t>(x * 255 / 640);
    vuDraw::FillRect(x, 120, x + 2, 150, Pixel(v | v << 8 | v << 16));
  }
}

void Checker() {
  for (int y = 150; y < 480; y += 16)
    for (int x = 0; x < 640; x += 16)
      vuDraw::FillRect(x, y, x + 16, y + 16, Pixel(((x + y) / 16) % 2 ? 0x403830 : 0x302820));
}

void Sprites() {
  // A row that walks off both edges, clipped by the clip rectangle.
  const int shift = frame % 64;
  for (int i = -1; i < 12; ++i) vuDraw::Draw(i * 56 + shift - 20, 170, sprite, 0, 0, 32, 24);
  vuDraw::DrawStretched(40, 220, sprite, 0, 0, 32, 24, 128, 96);  // the device's scaling
  vuDraw::state.stretchAvailable = 0;
  vuDraw::DrawStretched(190, 220, sprite, 0, 0, 32, 24, 96, 72);  // through the Buffer sprite
  vuDraw::state.stretchAvailable = 1;
  vuDraw::DrawStretchedOpaque(310, 220, sprite, 0, 0, 32, 24, 64, 48);
}

void Panels() {
  vuDraw::TintRect(400, 200, 620, 340, 0);
  vuDraw::TintRect(40, 340, 300, 460, static_cast<int>(vuDraw::state.whitePixel));
  vuDraw::FrameRect(400, 200, 620, 340);
  vuDraw::FrameRect(402, 202, 618, 338);
  vuDraw::SetClip(420, 360, 620, 460);
  for (int i = 0; i < 8; ++i) vuDraw::Draw(400 + i * 30, 380 + (i % 3) * 20, sprite, 0, 0, 32, 24);
  vuDraw::SetClip(0, 0, 640, 480);
  vuDraw::FrameRect(419, 359, 621, 461);
}

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frame;
  Checker();
  Bars();
  Sprites();
  Panels();
  // Every four seconds the frame wipes away to the left over the next one.
  if (frame % 240 == 0) vuDraw::StartTransition(12, 160);
  vuDraw::Present();
}

void OnKey(int key) {
  if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu draw sample";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = OnKey;
  return vuSystem::Main(argc, argv, game);
}
