// The frame step's scene rules: which routine runs in which frame, when sceneEntered is 1,
// changes with and without a transition, the deferred change and the wipe cancel. Scene
// routines are recording stand-ins that end their frame with Present, as real scenes do.
#include "game/scene_machine.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;

struct Visit {
  int frame;
  int scene;
  int entered;
  bool operator==(const Visit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Visit& v) {
  return out << "{" << v.frame << "," << v.scene << "," << v.entered << "}";
}

std::vector<Visit> visits;
int frame = 0;
// Something a scene does in a given frame (a request, a transition).
std::function<void(int scene)> action;

template <int kScene>
void Routine() {
  visits.push_back({frame, kScene, sceneState.sceneEntered});
  if (action) action(kScene);
  vuDraw::Present();
}

class SceneMachineTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    vuDraw::Screen(640, 480, 1);
    SetSceneRoutine(kSceneGame, Routine<kSceneGame>);
    SetSceneRoutine(kSceneTitle, Routine<kSceneTitle>);
    SetSceneRoutine(kSceneReady, Routine<kSceneReady>);
    visits.clear();
    frame = 0;
    action = nullptr;
  }
  void TearDown() override { action = nullptr; }
  // Runs frames 1..n after the present ones; the clock moves 16 ms per frame.
  static void Run(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      vuHeadless::AdvanceClock(16);
      FrameStep();
    }
  }
  // Makes the scene at the given frame do something once.
  static void At(int when, std::function<void(int)> what) {
    action = [when, what](int scene) {
      if (frame == when) what(scene);
    };
  }
};

TEST_F(SceneMachineTest, TheFirstFrameOfARequestedSceneIsItsEntryFrame) {
  RequestScene(kSceneTitle);  // as the game's start-up does
  Run(3);
  EXPECT_EQ(visits, (std::vector<Visit>{{1, 3, 1}, {2, 3, 0}, {3, 3, 0}}));
}

TEST_F(SceneMachineTest, NothingRunsBeforeAScene) {
  Run(2);
  EXPECT_TRUE(visits.empty());
  EXPECT_EQ(sceneState.sceneEntered, 0);
}

// A change asked for in frame N lets the asking scene finish frame N; frame N+1 is the new
// scene's entry frame and sceneEntered is 0 again from N+2.
TEST_F(SceneMachineTest, AChangeDuringAFrameTakesEffectInTheNext) {
  RequestScene(kSceneReady);
  At(2, [](int) { RequestScene(kSceneGame); });
  Run(4);
  EXPECT_EQ(visits, (std::vector<Visit>{{1, 4, 1}, {2, 4, 0}, {3, 1, 1}, {4, 1, 0}}));
}

TEST_F(SceneMachineTest, RequestingTheCurrentSceneEntersItAfresh) {
  RequestScene(kSceneTitle);
  At(2, [](int) { RequestScene(kSceneTitle); });
  Run(3);
  RequestScene(kSceneTitle);  // Escape on the title, between two frames
  Run(2);
  EXPECT_EQ(visits, (std::vector<Visit>{{1, 3, 1}, {2, 3, 0}, {3, 3, 1}, {4, 3, 1}, {5, 3, 0}}));
}

TEST_F(SceneMachineTest, SceneTwoReturnsToTheTitleAndUnknownScenesRunNothing) {
  RequestScene(kSceneReturnToTitle);
  Run(2);
  EXPECT_EQ(visits, (std::vector<Visit>{{2, 3, 1}}));
  visits.clear();
  RequestScene(7);
  Run(2);
  EXPECT_TRUE(visits.empty());
  EXPECT_EQ(sceneState.currentScene, 7);
}

TEST_F(SceneMachineTest, EachFrameStartsWithTheFrameClock) {
  static std::vector<float> seconds;
  seconds.clear();
  SetSceneRoutine(kSceneTitle, [] { seconds.push_back(state.frameSeconds); });
  RequestScene(kSceneTitle);
  vuSystem::ResetFrameClock();
  Run(1);
  FrameStep();  // the same millisecond: nothing moves
  EXPECT_EQ(seconds, (std::vector<float>{0.016f, 0.0f}));
}

// The transition covers `length` presented frames: the asking scene's and the first
// length - 1 of the new scene; keys read up all the while.
TEST_F(SceneMachineTest, ATransitionedChangeRunsTheNewSceneUnderTheTransition) {
  RequestScene(kSceneTitle);
  At(2, [](int) { ChangeSceneWithTransition(kSceneReady, 9, 5); });
  static std::vector<int> steps, keys;
  steps.clear();
  keys.clear();
  static int held = 0;
  held = 0;
  vuHeadless::SetKey('X', true);  // held all along
  Run(1);
  action = [prev = action](int scene) {
    prev(scene);
    vuSystem::UpdateKey('X', held);
    keys.push_back(held);
  };
  for (int i = 0; i < 6; ++i) {
    Run(1);
    steps.push_back(vuDraw::state.transitionStep);
  }
  EXPECT_EQ(visits,
            (std::vector<Visit>{
                {1, 3, 1}, {2, 3, 0}, {3, 4, 1}, {4, 4, 0}, {5, 4, 0}, {6, 4, 0}, {7, 4, 0}}));
  EXPECT_EQ(steps, (std::vector<int>{4, 3, 2, 1, 0, 0}));
  EXPECT_EQ(vuDraw::state.transitionKind, 9);
  EXPECT_EQ(vuDraw::state.transitionLength, 5);
  // Up under the transition; still held when it ended, so pressed in the next frame.
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

TEST_F(SceneMachineTest, AChangeDuringARunningTransitionLeavesItRunning) {
  RequestScene(kSceneTitle);
  At(1, [](int) { ChangeSceneWithTransition(kSceneReady, 12, 10); });
  Run(3);                     // title, then ready's first two frames: 7 steps left
  RequestScene(kSceneTitle);  // Escape during the transition
  Run(2);
  EXPECT_EQ(visits, (std::vector<Visit>{{1, 3, 1}, {2, 4, 1}, {3, 4, 0}, {4, 3, 1}, {5, 3, 0}}));
  EXPECT_EQ(vuDraw::state.transitionStep, 5);
  EXPECT_EQ(vuDraw::state.transitionDirection, -1);
}

// The picture under the transition is the back buffer at the moment of the request; kind 13
// takes none.
TEST_F(SceneMachineTest, TheTransitionCapturesTheBackBufferExceptForKindThirteen) {
  vuDraw::Surface* back = vuDraw::state.backBuffer.get();
  vuDraw::Surface* sprite = vuDraw::ObjectSurface(1);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(sprite, nullptr);
  for (int kind : {12, 13}) {
    SCOPED_TRACE(kind);
    std::fill(sprite->pixels.begin(), sprite->pixels.end(), uint16_t{0x1234});
    for (int y = 0; y < back->height; ++y)
      for (int x = 0; x < back->width; ++x) back->Row(y)[x] = static_cast<uint16_t>(x ^ (y << 5));
    ChangeSceneWithTransition(kSceneTitle, kind, 3);
    EXPECT_EQ(sprite->Row(479)[639], kind == 13 ? 0x1234 : (639 ^ (479 << 5)) & 0xFFFF);
    EXPECT_EQ(sprite->Row(7)[3], kind == 13 ? 0x1234 : 3 ^ (7 << 5));
    EXPECT_EQ(sceneState.currentScene, kSceneTitle);
    EXPECT_EQ(sceneState.previousScene, 0);
    EXPECT_EQ(vuDraw::state.transitionStep, 3);
    EXPECT_EQ(vuDraw::state.transitionDirection, -1);
  }
}

// Kind 0 fades the current picture out (Present only, no scene) for ten presented frames, then
// enters the pending scene.
TEST_F(SceneMachineTest, ADeferredChangeEntersThePendingSceneWhenTheFadeEnds) {
  RequestScene(kSceneTitle);
  At(2, [](int) { ChangeSceneWithTransition(kSceneGame, 0, 99); });
  Run(13);
  EXPECT_EQ(vuDraw::state.transitionKind, 0);
  EXPECT_EQ(sceneState.pendingScene, kSceneGame);
  // Frame 2's Present takes the step from 1 to 2, frames 3..11 present only, and in frame 11
  // the step passes 10: the game is entered in frame 12.
  EXPECT_EQ(visits, (std::vector<Visit>{{1, 3, 1}, {2, 3, 0}, {12, 1, 1}, {13, 1, 0}}));
  EXPECT_EQ(vuDraw::state.transitionStep, 0);
}

TEST_F(SceneMachineTest, AChangeCancelsARunningWipe) {
  RequestScene(kSceneTitle);
  Run(1);
  vuDraw::SetClip(10, 20, 300, 200);
  ASSERT_EQ(vuDraw::StartWipe(1, 7, 0, 0), 1);
  vuDraw::UpdateWipe();
  Run(1);  // no change: the wipe goes on
  EXPECT_EQ(vuDraw::state.wipeState, 2);
  EXPECT_EQ(vuDraw::state.clipRect.left, 11);
  At(3, [](int) { RequestScene(kSceneGame); });
  Run(1);
  EXPECT_EQ(vuDraw::state.wipeState, 0);
  EXPECT_EQ(vuDraw::state.clipRect.left, 10);
  EXPECT_EQ(vuDraw::state.clipRect.top, 20);
  EXPECT_EQ(vuDraw::state.clipRect.right, 300);
  EXPECT_EQ(vuDraw::state.clipRect.bottom, 200);
}

TEST_F(SceneMachineTest, AChangeLeavesAClosedClipClosed) {
  RequestScene(kSceneTitle);
  Run(1);
  vuDraw::BlankClip();
  At(2, [](int) { RequestScene(kSceneGame); });
  Run(1);
  EXPECT_EQ(vuDraw::state.wipeState, -1);
  EXPECT_EQ(vuDraw::state.clipRect.right, vuDraw::state.clipRect.left);
}

}  // namespace
