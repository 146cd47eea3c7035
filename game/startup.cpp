// Start-up: the 640 x 480 screen, then the first scene. The scene routines are installed here.
#include "game/startup.h"

#include "engine/vu.h"
#include "game/scene_machine.h"

namespace {
// Until the scenes are written the title shows an empty screen.
void EmptySceneFrame() { vuDraw::Present(); }
}  // namespace

void GameStartup() {
  SetSceneRoutine(kSceneTitle, EmptySceneFrame);
  vuDraw::Screen(640, 480, 1);
  RequestScene(kSceneTitle);
}

void OnKeyDown(int) {}
