// The title menu, the difficulty cycle, Escape, and the ready scene's timeline.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "platform/host.h"
#include "tests/game/game_fixture.h"

namespace {

int FilesIn(const char* folder) {
  std::error_code ec;
  auto entries = std::filesystem::directory_iterator(folder, ec);
  return ec ? -1 : static_cast<int>(std::distance(entries, {}));
}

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

// The quit item ends the program at once with status 0, through the engine's ending: under
// the sdl backend the single-instance lock and its socket go with it (taken here directly, as
// the headless backend takes none).
TEST_F(TitleTest, TheQuitItemEndsWithStatusZeroAndLeavesNoLockBehind) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ASSERT_EQ(mkdir("run", 0700), 0);
  setenv("XDG_RUNTIME_DIR", dir_.File("run").c_str(), 1);
  for (int i = 0; i < 3; ++i) Tap(vuPlatform::kVkDown);
  ASSERT_FLOAT_EQ(titleState.cursorY, 376);
  auto quit = [] {
    if (!vuPlatform::AcquireSingleInstance("quit:VuMutex", nullptr)) std::_Exit(9);
    if (FilesIn("run") != 2) std::_Exit(10);  // the lock and the socket are there
    vuSystem::state.mutexHandle = 1;
    Key('X', true);
    Frame();
    std::_Exit(8);  // the quit item did not end the program
  };
  EXPECT_EXIT(quit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(FilesIn("run"), 0) << "files left in the runtime folder";
  if (old)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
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
