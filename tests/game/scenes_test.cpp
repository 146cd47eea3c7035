// The title menu, the difficulty cycle, Escape, and the ready scene's timeline.
#include "tests/game/game_fixture.h"

namespace {

using gametest::GameTest;

class TitleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RequestScene(kSceneTitle);
    Frame();  // the title's entry frame
  }
  // A key pressed for one frame and released in the next; one more frame lets its edge state
  // return to 0, since a key pressed again straight after a release reads as held.
  void Tap(int vk) {
    Key(vk, true);
    Frame();
    Key(vk, false);
    Frames(2);
  }
};

TEST_F(TitleTest, TheCursorStopsAtTheFirstAndLastItems) {
  EXPECT_FLOAT_EQ(titleState.cursorY, 286);
  Tap(vuPlatform::kVkUp);
  EXPECT_FLOAT_EQ(titleState.cursorY, 286);
  for (int i = 0; i < 5; ++i) Tap(vuPlatform::kVkDown);
  EXPECT_FLOAT_EQ(titleState.cursorY, 376);
  Tap(vuPlatform::kVkUp);
  EXPECT_FLOAT_EQ(titleState.cursorY, 346);
}

TEST_F(TitleTest, UpAndDownInOneFrameMoveUpAndBack) {
  Tap(vuPlatform::kVkDown);
  Key(vuPlatform::kVkUp, true);
  Key(vuPlatform::kVkDown, true);
  Frame();
  EXPECT_FLOAT_EQ(titleState.cursorY, 316);
}

TEST_F(TitleTest, TheDifficultyCyclesThroughItsStartingStages) {
  Tap(vuPlatform::kVkDown);
  const int expected[][2] = {{1, 4}, {2, 9}, {0, 1}};
  for (const auto& e : expected) {
    Tap('X');
    EXPECT_EQ(gameRecord.difficulty(), e[0]);
    EXPECT_EQ(gameRecord.stage(), e[1]);
  }
}

TEST_F(TitleTest, HoldingXActsOnce) {
  Tap(vuPlatform::kVkDown);
  Key('X', true);
  Frames(10);
  EXPECT_EQ(gameRecord.difficulty(), 1);
}

TEST_F(TitleTest, TheHowToPlayPagesTurnAndReturn) {
  Tap(vuPlatform::kVkDown);
  Tap(vuPlatform::kVkDown);
  const int panels[] = {1, 2, 0};
  for (int p : panels) {
    Tap('X');
    EXPECT_EQ(titleState.titlePanel, p);
  }
  // While a page is shown the arrows do nothing.
  Tap('X');
  Tap(vuPlatform::kVkUp);
  EXPECT_FLOAT_EQ(titleState.cursorY, 346);
}

TEST_F(TitleTest, GameStartGoesToTheReadySceneUnderKindNine) {
  Tap('X');
  EXPECT_EQ(sceneState.currentScene, kSceneReady);
  EXPECT_EQ(vuDraw::state.transitionKind, 9);
}

TEST_F(TitleTest, EscapeReentersTheTitleAndResetsTheDifficulty) {
  Tap(vuPlatform::kVkDown);
  Tap('X');
  ASSERT_EQ(gameRecord.difficulty(), 1);
  vutest::WriteFile("set.dat", std::string("\x05\x00\x00\x00\x06\x00\x00\x00\x07\x00\x00\x00", 12) +
                                   std::string(28, '\0'));
  PressEscape();
  Frame();
  EXPECT_EQ(gameRecord.difficulty(), 0);
  EXPECT_EQ(gameRecord.stage(), 1);
  EXPECT_EQ(gameRecord.highScore(1), 6);  // reloaded from the file
}

TEST_F(GameTest, TheReadySceneShowsReadyThenGoThenPlays) {
  RequestScene(kSceneReady);
  // 10 ms frames: 1 hundredth each, so the timer reads the frame count before its increment.
  int frames = 0;
  while (sceneState.currentScene == kSceneReady && frames < 1000) {
    Frame(10);
    ++frames;
  }
  EXPECT_EQ(frames, 410);
  EXPECT_GE(readyTimer, 410);
  Frame();
  EXPECT_NE(playerSlots[0], nullptr);  // the game scene's first frame
}

}  // namespace
