// A game on the headless backend, driven frame by frame: the scene routines, a stage map in a
// scratch directory, and a virtual clock advanced by whole milliseconds per frame.
#pragma once
#include <string>

#include "engine/vu.h"
#include "game/actors.h"
#include "game/enemy.h"
#include "game/player.h"
#include "game/record.h"
#include "game/scene_machine.h"
#include "game/stage.h"
#include "game/startup.h"
#include "game/title_scene.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace gametest {

// Thirteen columns in the first row only: the full width of the formation.
inline const char kFullRowMap[] = "STAGE01\n0000000000000\n.............\n.............\n.............\n.............\n";

class GameTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    vutest::UseSmallSoundFont();
    ResetGameLayer();
    InstallSceneRoutines();
    WriteMap(kFullRowMap);
    vuSystem::Srand(1);
    vuDraw::Screen(640, 480, 1);
    vuSystem::ResetFrameClock();
  }
  void TearDown() override { ResetGameLayer(); }

  static void WriteMap(const std::string& text) { vutest::WriteFile("emap.txt", text); }

  // One frame of the program: the clock moves, then the frame step runs.
  static void Frame(uint32_t ms = 17) {
    vuHeadless::AdvanceClock(ms);
    FrameStep();
  }
  static void Frames(int n, uint32_t ms = 17) {
    for (int i = 0; i < n; ++i) Frame(ms);
  }
  static void Key(int vk, bool down) { vuHeadless::SetKey(vk, down); }
  static void PressEscape() {
    vuSystem::RecordKeyDown(vuPlatform::kVkEscape);
    OnKeyDown(vuPlatform::kVkEscape);
  }
  // Straight into play: the record as the title leaves it, then the game scene's first frame.
  static void StartGame() {
    RequestScene(kSceneGame);
    Frame();
  }
  static int LiveEnemies() {
    int n = 0;
    for (Slot e : enemies) n += e != nullptr;
    return n;
  }
};

}  // namespace gametest
