// The frame step: frame clock, entry check, dispatch (or a deferred change's fade-out), change
// check. A change requested during frame N lets that frame finish; frame N+1 is the new
// scene's entry frame.
#include "game/scene_machine.h"

#include "engine/vu.h"
#include "game/gamepad.h"

SceneState sceneState;

namespace {
SceneRoutine routines[5] = {};
}

void SetSceneRoutine(int scene, SceneRoutine routine) {
  if (scene >= 0 && scene < 5 && scene != kSceneReturnToTitle) routines[scene] = routine;
}

void ResetSceneMachine() {
  for (SceneRoutine& r : routines) r = nullptr;
  sceneState = SceneState{};
}

void RequestScene(int scene) {
  sceneState.currentScene = scene;
  sceneState.previousScene = 0;
}

static void Dispatch(int scene) {
  if (scene == kSceneReturnToTitle) {
    RequestScene(kSceneTitle);
    return;
  }
  if (scene >= 0 && scene < 5 && routines[scene]) routines[scene]();
}

void FrameStep() {
  SceneState& sys = sceneState;
  auto& draw = vuDraw::state;
  vuSystem::UpdateFrameClock();
  PollGamepad(sys.currentScene);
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
  vuDraw::StartTransition(kind, length);
  if (kind == 0)
    sceneState.pendingScene = scene;  // changed once the fade-out has ended
  else
    RequestScene(scene);
}
