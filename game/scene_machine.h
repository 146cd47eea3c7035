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

using SceneRoutine = void (*)();

// Routines for scenes 1, 3 and 4 (scene 2 is the machine's own); nullptr dispatches nothing.
void SetSceneRoutine(int scene, SceneRoutine routine);
void ClearSceneRoutines();

void FrameStep();
void RequestScene(int scene);
void ChangeSceneWithTransition(int scene, int kind, int length);
