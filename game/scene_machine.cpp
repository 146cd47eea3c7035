// The frame step: frame clock, entry check, dispatch (or a deferred change's fade-out), change
// check. A change requested during frame N lets that frame finish; frame N+1 is the new
// scene's entry frame.
#include "game/scene_machine.h"

#include "engine/vu.h"

namespace {
SceneRoutine routines[5] = {};
}

void SetSceneRoutine(int scene, SceneRoutine routine) {
  if (scene >= 0 && scene < 5 && scene != kSceneReturnToTitle) routines[scene] = routine;
}

void ClearSceneRoutines() {
  for (SceneRoutine& r : routines) r = nullptr;
}

void RequestScene(int scene) {
  vuSystem::state.currentScene = scene;
  vuSystem::state.previousScene = 0;
}

static void Dispatch(int scene) {
  if (scene == kSceneReturnToTitle) {
    RequestScene(kSceneTitle);
    return;
  }
  if (scene >= 0 && scene < 5 && routines[scene]) routines[scene]();
}

void FrameStep() {
  auto& sys = vuSystem::state;
  auto& draw = vuDraw::state;
  vuSystem::UpdateFrameClock();
  if (sys.previousScene == 0 && sys.currentScene != 0) {
    sys.sceneEntered = 1;
    sys.previousScene = sys.currentScene;
  }
  if (draw.transitionDirection == 1) {
    vuDraw::Present();
    if (draw.transitionDirection == 0) sys.currentScene = sys.pendingScene;
  } else {
    Dispatch(sys.currentScene);
  }
  if (sys.currentScene != sys.previousScene) {
    sys.sceneEntered = 1;
    vuDraw::CancelWipe();
  } else {
    sys.sceneEntered = 0;
  }
  sys.previousScene = sys.currentScene;
}

void ChangeSceneWithTransition(int scene, int kind, int length) {
  auto& draw = vuDraw::state;
  draw.transitionKind = kind;
  draw.transitionLength = length;
  if (kind == 0) {
    vuSystem::state.pendingScene = scene;
    vuDraw::StartTransitionOut();
    return;
  }
  if (kind != 13) vuDraw::GrabScreen(1, 0, 0, draw.screenWidth, draw.screenHeight);
  RequestScene(scene);
  draw.transitionStep = length;
  draw.transitionDirection = -1;
}
