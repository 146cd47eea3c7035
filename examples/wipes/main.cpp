// Clip-rectangle wipes: the picture opens with the wipe kind given with --kind (1..9, 0 a
// random one; default 7), stays a moment and closes again. Every clipped copy obeys the clip
// rectangle the wipe moves, so the scene is drawn as usual while it runs.
//   example_wipes --kind 8 --window
//   example_wipes --kind 7 --headless --frames 90 --shot 20:wipe-open.bmp
// --kind N is the example's own option; every other option is the engine's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vu.h"

namespace {

int kind = 7, frame = 0, openedAt = 0, closedAt = 0, tile = 0;

void Startup() {
  vuDraw::Screen(640, 480, 1);
  tile = vuDraw::CreateObject(32, 32, 2);
  vuDraw::Surface* s = vuDraw::ObjectSurface(tile);
  if (s != nullptr)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        s->Row(y)[x] =
            vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, (x ^ y) & 8 ? 0x30A0E0 : 0x2060A0);
  // [guide:open]
  // An opening wipe starts from a closed clip rectangle and moves its edges out at 600 pixels
  // a second; kinds 8 and 9 start from a band 40 pixels wide.
  vuDraw::StartWipe(0, kind, 600.0f, 40);
  // [/guide:open]
}

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frame;
  // [guide:update]
  // One step of the wipe a frame, before drawing; the frame is then drawn as usual. The
  // fills are not clipped, so the black behind the picture covers the screen each time.
  vuDraw::UpdateWipe();
  vuDraw::ClearScreen();
  for (int y = 0; y < 480; y += 32)
    for (int x = 0; x < 640; x += 32) vuDraw::Draw(x, y, tile, 0, 0, 32, 32);
  // wipeState: 1 opening, 2 closing, 0 open (done), -1 closed (done).
  if (vuDraw::state.wipeState == 0 && openedAt == 0) {
    openedAt = frame;
  }
  if (openedAt != 0 && frame == openedAt + 20) vuDraw::StartWipe(1, kind, 600.0f, 40);
  if (vuDraw::state.wipeState == -1 && closedAt == 0) closedAt = frame;
  // [/guide:update]
  vuDraw::Present();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kind") == 0 && i + 1 < argc)
      kind = std::atoi(argv[++i]);
    else
      args.push_back(argv[i]);
  }
  vuSystem::Game game;
  game.title = "vu wipes";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(static_cast<int>(args.size()), args.data(), game);
  std::printf("kind %d, open at frame %d, closed at frame %d\n", kind, openedAt, closedAt);
  return status;
}
