// Screen transitions: a scene of rings on blue changes at frame 10 to one on green through the
// transition of the kind given with --kind (0..13, default 5). Kind 0 fades out through the
// ten frames of fade.bmp and back in; the others lay the old frame over the new one.
//   example_transitions --kind 9 --window
//   example_transitions --kind 0 --headless --frames 40 --shot 15:fade-out.bmp
// --kind N is the example's own option; every other option is the engine's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vu.h"

namespace {

int kind = 5, frame = 0, scene = 0, endedAt = 0;
bool pending = false;  // kind 0: the new scene waits for the fade-out to end

void DrawScene(int which) {
  const uint32_t sky = which == 0 ? 0x905020 : 0x209040;  // COLORREF 0x00BBGGRR
  vuDraw::FillRect(0, 0, 640, 480, vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, sky));
  for (int i = 0; i < 6; ++i)
    vuDraw::FillRect(60 + i * 90, 200 + which * 80, 120 + i * 90, 260 + which * 80,
                     static_cast<int>(vuDraw::state.whitePixel));
  vuDraw::DebugTextF(8, 8, "scene %c, kind %d, step %d", which == 0 ? 'A' : 'B', kind,
                     vuDraw::state.transitionStep);
}

// [guide:image]
void Startup() {
  vuDraw::Screen(640, 480, 1);
  // Kind 0's picture: a 640 x 48 strip of ten 64 x 48 frames, black transparent. Frame 1 is
  // laid over the screen first when fading out, frame 10 last (it should cover the screen).
  vuDraw::LoadTransitionImage("fade.bmp");
}
// [/guide:image]

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frame;
  // [guide:fade]
  // Kind 0 fades the screen out over ten frames while the game draws nothing: the frames of
  // the strip pile up on the last picture. At the end the new scene fades in.
  if (vuDraw::state.transitionDirection == 1) {
    vuDraw::Present();
    return;
  }
  if (pending) {
    pending = false;
    scene = 1;
    vuDraw::StartTransitionIn();  // the strip's frames 10 down to 1 over the new scene
  }
  // [/guide:fade]
  DrawScene(scene);
  // [guide:start]
  if (frame == 10) {
    if (kind == 0) {
      vuDraw::StartTransition(vuDraw::kTransitionImage, 0);  // kind 0: the length is not used
      pending = true;
    } else {
      // The frame just drawn is captured now and laid over the next 30 frames, which the
      // game draws as usual: here the new scene.
      vuDraw::StartTransition(kind, 30);
      scene = 1;
    }
  }
  // [/guide:start]
  const bool running = vuDraw::state.transitionStep != 0;
  vuDraw::Present();
  if (running && vuDraw::state.transitionStep == 0) endedAt = frame;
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
  game.title = "vu transitions";
  game.startup = Startup;
  game.frameStep = Frame;
  game.onKeyDown = [](int key) {
    if (key == vuPlatform::kVkEscape) vuSystem::Shutdown();
  };
  const int status = vuSystem::Main(static_cast<int>(args.size()), args.data(), game);
  std::printf("kind %d, over at frame %d\n", kind, endedAt);
  return status;
}
