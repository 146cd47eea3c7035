// The frame step and the scene machine: one current scene, an entry flag for its first frame,
// and the dispatch to the scene routines through a table the game fills at start-up.
#pragma once

enum SceneNumber {
  kSceneNone = 0,
  kSceneGame = 1,
  kSceneReturnToTitle = 2,
  kSceneTitle = 3,
  kSceneReady = 4
};

// The scene machine's numbers: the scene dispatched this frame, the one seen at the end of the
// previous frame (0: enter currentScene afresh), 1 during a scene's first frame, and the scene
// that follows a fade-out.
struct SceneState {
  int currentScene = 0;
  int previousScene = 0;
  int sceneEntered = 0;
  int pendingScene = 0;
};
extern SceneState sceneState;

using SceneRoutine = void (*)();

// Routines for scenes 1, 3 and 4 (scene 2 is the machine's own); nullptr dispatches nothing.
void SetSceneRoutine(int scene, SceneRoutine routine);
// No routines and the scene numbers at their start values (tests start from here).
void ResetSceneMachine();

void FrameStep();
void RequestScene(int scene);
void ChangeSceneWithTransition(int scene, int kind, int length);
