// Keyboard and mouse: polled edge states, the lock and transition rules, PushedKey's
// press-and-release for keys and buttons, and the release counter. Keys and buttons reach the
// engine as window messages, the way the platform delivers them.
#include <vector>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;
using namespace vuPlatform;

class InputTest : public vutest::EngineTest {
 protected:
  // Hands one message to the window procedure through the queue and the pump.
  static void Deliver(uint32_t kind, uintptr_t wParam = 0) {
    PostMessage(kind, wParam, 0);
    while (vuHeadless::PendingMessages() > 0) vuSystem::PumpOnce();
  }
  static void Press(int key) {
    vuHeadless::SetKey(key, true);
    Deliver(kMsgKeyDown, static_cast<uintptr_t>(key));
  }
  static void Release(int key) {
    vuHeadless::SetKey(key, false);
    Deliver(kMsgKeyUp, static_cast<uintptr_t>(key));
  }
};

TEST_F(InputTest, AHeldKeyGoesThroughPressedHeldReleasedUp) {
  // Down for four frames, then up for two.
  const bool down[] = {true, true, true, true, false, false};
  const int expected[] = {1, 3, 3, 3, 2, 0};
  int edge = 0;
  for (int frame = 0; frame < 6; ++frame) {
    vuHeadless::SetKey('X', down[frame]);
    vuSystem::UpdateKey('X', edge);
    EXPECT_EQ(edge, expected[frame]) << "frame " << frame;
  }
}

TEST_F(InputTest, AKeyPressedAgainRightAfterItsReleaseGoesFromTwoToThree) {
  int edge = 0;
  for (bool down : {true, false, true}) {
    vuHeadless::SetKey(kVkLeft, down);
    vuSystem::UpdateKey(kVkLeft, edge);
  }
  EXPECT_EQ(edge, 3);
}

// A transition, the backdrop viewer or the input lock makes every polled key read up; a key
// still held when the cause ends reads 1 in the next frame.
TEST_F(InputTest, KeysReadUpWhileSomethingHoldsThemOff) {
  struct Case {
    const char* name;
    void (*on)();
    void (*off)();
  } cases[] = {
      {"transition", [] { vuDraw::state.transitionStep = 5; },
       [] { vuDraw::state.transitionStep = 0; }},
      {"backdrop", [] { vuDraw::state.backdropActive = 1; },
       [] { vuDraw::state.backdropActive = 0; }},
      {"lock", [] { vuSystem::LockInput(); }, [] { vuSystem::ResetInput(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vutest::ResetEngine();
    int edge = 0;
    vuHeadless::SetKey('X', true);
    vuSystem::UpdateKey('X', edge);
    ASSERT_EQ(edge, 1);
    c.on();
    for (int frame = 0; frame < 3; ++frame) {
      vuSystem::UpdateKey('X', edge);
      EXPECT_EQ(edge, 0);
    }
    c.off();
    vuSystem::UpdateKey('X', edge);
    EXPECT_EQ(edge, 1);
  }
}

TEST_F(InputTest, PushedKeyReportsAPressAndReleaseOnce) {
  std::vector<int> results;
  auto frame = [&] { results.push_back(vuSystem::PushedKey(kVkReturn, 1, 0)); };
  frame();  // nothing down: armed
  Press(kVkReturn);
  frame();  // down: the code is taken
  frame();
  Release(kVkReturn);
  frame();  // let go: reported
  frame();
  frame();
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, kVkReturn, 0, 0}));
  EXPECT_EQ(state.lastKeyPressed, 0);
}

TEST_F(InputTest, PushedKeyReportsALeftClickAsOne) {
  std::vector<int> results;
  auto frame = [&] { results.push_back(vuSystem::PushedKey(kVkReturn, 1, 0)); };
  frame();
  Deliver(kMsgLButtonDown);
  frame();
  Deliver(kMsgLButtonUp);
  frame();
  frame();
  EXPECT_EQ(results, (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(state.lastButtonPressed, 0);
}

TEST_F(InputTest, PushedKeyIgnoresUnlistedKeysAndDropsAPressInterruptedByAnother) {
  vuSystem::PushedKey(kVkReturn, 0);  // armed
  Press('Z');
  EXPECT_EQ(vuSystem::PushedKey(kVkReturn, 0), 0);
  Release('Z');
  EXPECT_EQ(vuSystem::PushedKey(kVkReturn, 0), 0);
  EXPECT_EQ(state.pushedState, 1);

  // Enter goes down, then Space is pressed and both are let go: Enter is not reported.
  Press(kVkReturn);
  EXPECT_EQ(vuSystem::PushedKey(kVkReturn, 0), 0);
  Press(kVkSpace);
  Release(kVkReturn);
  EXPECT_EQ(vuSystem::PushedKey(kVkReturn, 0), 0);
  Release(kVkSpace);
  EXPECT_EQ(vuSystem::PushedKey(kVkReturn, 0), 0);
}

// The last press stays recorded until it is consumed, so a key already down when polling
// starts is reported once it has been let go.
TEST_F(InputTest, AKeyDownBeforeTheFirstCallIsReportedAfterItsRelease) {
  Press('X');
  EXPECT_EQ(vuSystem::PushedKey('X', 0), 0);
  Release('X');
  EXPECT_EQ(vuSystem::PushedKey('X', 0), 'X');
}

TEST_F(InputTest, TheReleaseCounterCountsReleasesNotPresses) {
  vuSystem::SetCountKey(kVkShift);
  for (int i = 0; i < 3; ++i) Press(kVkShift);
  EXPECT_EQ(vuSystem::GetKeyCount(), 0);
  Release(kVkShift);
  Release(kVkShift);
  Release('X');
  EXPECT_EQ(vuSystem::GetKeyCount(), 2);
  vuSystem::SetCountKey(kVkShift);
  EXPECT_EQ(vuSystem::GetKeyCount(), 0);
}

TEST_F(InputTest, TheBackdropViewerTakesKeysIntoTheScrollKey) {
  vuDraw::state.backdropActive = 1;
  Press(kVkDown);
  EXPECT_EQ(state.scrollKey, kVkDown);
  EXPECT_EQ(state.keyHeld, 0);
  EXPECT_EQ(state.lastKeyPressed, 0);
  Release(kVkDown);
  EXPECT_EQ(state.scrollKey, 0);
}

TEST_F(InputTest, TheLockStopsPressesButNotReleases) {
  Press('A');
  Deliver(kMsgRButtonDown);
  vuSystem::LockInput();
  Press('B');
  Deliver(kMsgLButtonDown);
  EXPECT_EQ(state.keyHeld, 'A');
  EXPECT_EQ(state.buttonHeld, 2);
  Release('A');
  Deliver(kMsgRButtonUp);
  EXPECT_EQ(state.keyHeld, 0);
  EXPECT_EQ(state.buttonHeld, 0);
  vuSystem::ResetInput();
  EXPECT_EQ(state.inputLock, 0);
}

}  // namespace
