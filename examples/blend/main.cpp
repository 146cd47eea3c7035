// The blend family: the same ring drawn over a sky through eight rules, each labelled, with the
// levels sweeping so the mix can be watched. Escape quits.
//   example_blend --window
//   example_blend --headless --frames 2 --shot 2:blend.bmp
#include <cmath>
#include <cstdio>

#include "vu.h"

namespace {

int ring = 0, sky = 0, done = 0;
float seconds = 0.0f;

// A 640 x 480 sky, no pixel of it 0 (0 is what every blend leaves out of a source).
void MakeSky() {
  sky = vuDraw::CreateObject(640, 480, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(sky);
  if (s == nullptr) return;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      s->Row(y)[x] = vuDraw::ColorRefToPixel(
          vuDraw::state.pixelFormat, (200 - y / 3) << 16 | (120 + y / 4) << 8 | (40 + x / 8));
}

void Label(int x, int y, const char* text) {
  vuDraw::CreateFont(1, 12, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xFFFFFF, 0, 1);
  vuDraw::PutText(x, y, text);
  vuDraw::DeleteFont();
}

void Startup() {
  vuDraw::Screen(640, 480, 1);
  ring = vuDraw::LoadObject("ring.bmp", 2);
  MakeSky();
}

void Frame() {
  vuSystem::UpdateFrameClock();
  seconds += vuSystem::state.frameSeconds;
  const float a = 0.5f + 0.5f * std::sin(seconds * 2);  // 0..1
  const int level = static_cast<int>(a * 31 + 0.5f);    // 0..31
  vuDraw::DrawOpaque(0, 0, sky, 0, 0, 640, 480);
  done = 0;
  // [guide:mix]
  // Every blend draws a rectangle of an object over the back buffer like Draw, mixing each
  // source pixel with the one below; source pixels of value 0 are left out. 1 when done.
  done += vuDraw::DrawHalf(20, 40, ring, 0, 0, 64, 48);                      // half and half
  done += vuDraw::DrawAlpha(180, 40, a, ring, 0, 0, 64, 48);                 // weight 0..1
  done += vuDraw::DrawCrossFade(340, 40, level, ring, 0, 0, 64, 48);         // level 0..31
  done += vuDraw::DrawAlphaRGB(500, 40, 1.0f, a, 0.2f, ring, 0, 0, 64, 48);  // per field
  // [/guide:mix]
  // [guide:light]
  done += vuDraw::DrawAdd(20, 200, ring, 0, 0, 64, 48);                      // light: s + d
  done += vuDraw::DrawSubtract(180, 200, ring, 0, 0, 64, 48);                // shadow: d - red of s
  done += vuDraw::DrawBrightness(340, 200, a, ring, 0, 0, 64, 48);           // s x f, d not read
  done += vuDraw::DrawGlow(500, 200, 1, 1, 2, 0xFF, 1, ring, 0, 0, 64, 48);  // rays all ways
  // [/guide:light]
  Label(20, 100, "DrawHalf");
  Label(180, 100, "DrawAlpha");
  Label(340, 100, "DrawCrossFade");
  Label(500, 100, "DrawAlphaRGB");
  Label(20, 290, "DrawAdd");
  Label(180, 290, "DrawSubtract");
  Label(340, 290, "DrawBrightness");
  Label(500, 290, "DrawGlow");
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  vuSystem::Game game;
  game.title = "vu blend";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(argc, argv, game);
  std::printf("%d of 8 blends done\n", done);
  return status;
}
