// The geometry family: a turning and zooming ring, a perspective floor, a ripple, a smear, a
// tunnel and two row effects, each in its own part of the screen. Escape quits.
//   example_geometry --window
//   example_geometry --headless --frames 30 --shot 30:geometry.bmp
#include <cmath>
#include <cstdio>

#include "vu.h"

namespace {

int ring = 0, texture = 0, done = 0;
float seconds = 0.0f;

// A 64 x 64 checker with no 0 pixel, for the floor and the tunnel.
void MakeTexture() {
  texture = vuDraw::CreateObject(64, 64, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(texture);
  if (s == nullptr) return;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      s->Row(y)[x] = vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat,
                                             (x / 16 + y / 16) % 2 ? 0xE0C080 : 0x604020);
}

// [guide:tunnel-table]
void Startup() {
  vuDraw::Screen(640, 480, 1);
  ring = vuDraw::LoadObject("ring.bmp", 2);
  MakeTexture();
  // The tunnel's table, made once: 200 x 150 screen pixels looking into a 64 x 64 texture,
  // centred (-1, -1), the default period (-1), a still centre and the first distance and
  // depth kinds.
  vuDraw::BuildTunnel(64, 64, 200, 150, -1, -1, -1, 0, 0, 0);
}
// [/guide:tunnel-table]

void Frame() {
  vuSystem::UpdateFrameClock();
  seconds += vuSystem::state.frameSeconds;
  vuDraw::ClearScreen();
  const int angle = static_cast<int>(seconds * 90) % 360;
  done = 0;
  // [guide:rotate]
  // Turned about the centre of the frame (left, top)-(right, bottom), clipped to it.
  done += vuDraw::DrawRotated(0, 0, 160, 160, angle, ring, 0, 0, 64, 48);
  const float zoom = 1.5f + std::sin(seconds * 3);  // 0.5 .. 2.5
  done += vuDraw::DrawRotatedZoom(160, 0, 320, 160, -angle, zoom, ring, 0, 0, 64, 48);
  done += vuDraw::DrawRotatedZoomTiled(320, 0, 480, 160, angle, 0.5f, texture, 0, 0, 64, 64);
  // [/guide:rotate]
  // [guide:floor]
  // A floor seen from above its horizon: the zoom grows by its step on every row down.
  done += vuDraw::DrawFloor(0, 180, 320, 320, angle, 0.2f, 0.02f, 0.2f, 0.02f, 1.0f, 1.0f, 1.0f,
                            texture, 0, 0, 64, 64);
  // [/guide:floor]
  // [guide:distort]
  done += vuDraw::DrawRipple(360, 200, 8, 20, 1, 1.0f, 0.0f, ring, 0, 0, 64, 48);
  // Mode 0: the columns right of column 40 repeat it up to the screen's right edge.
  done += vuDraw::DrawSmear(480, 200, 0, 40, ring, 0, 0, 64, 48);
  // The tunnel through its table, the texture flowing by the offsets.
  done += vuDraw::DrawTunnel(440, 330, static_cast<int>(seconds * 30),
                             static_cast<int>(seconds * 90), texture);
  // [/guide:distort]
  // [guide:rows]
  // Row effects: each row of the source is its own one-pixel-high clipped copy.
  vuDraw::DrawWave(40, 340, 12, 2, 180.0f, ring, 0, 0, 64, 48, 0);  // rows swing sideways
  vuDraw::DrawJitter(140, 340, 4, ring, 0, 0, 64, 48);              // rows shaken at random
  vuDraw::DrawRowBlocks(240, 340, 4, ring, 0, 0, 64, 48);           // vertical pixelation
  vuDraw::DrawFlipped(340, 340, 3, ring, 0, 0, 64, 48);             // turned by 180 degrees
  // [/guide:rows]
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu geometry";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("%d of 7 drawn\n", done);
  return status;
}
