// Play through the game scene: the player's arrival, firing, hits, losses, game over, wave
// clears and invasion, frame by frame on the virtual clock.
#include <sys/stat.h>

#include <vector>

#include "tests/game/game_fixture.h"

namespace {

using gametest::GameTest;

TEST_F(GameTest, ThePlayerArrivesAtThreeHundredOnTheFirstFrame) {
  StartGame();
  ASSERT_NE(playerSlots[0], nullptr);
  EXPECT_FLOAT_EQ(playerSlots[0]->x, 300);
  EXPECT_FLOAT_EQ(playerSlots[0]->y, 440);
  EXPECT_EQ(gameTimers.respawnTimer, 0);
}

TEST_F(GameTest, HoldingXFiresOneShotAndAShotInFlightBlocksTheNext) {
  StartGame();
  Key('X', true);
  Frame();
  ASSERT_NE(playerShots[0], nullptr);
  GameObject* first = playerShots[0];
  Frames(10);  // held: no second shot
  EXPECT_EQ(playerShots[0], first);
  Key('X', false);
  Frames(2);
  Key('X', true);  // pressed again while the first is still rising
  Frame();
  EXPECT_EQ(playerShots[0], first);
  Key('X', false);
  Frames(60);  // the first shot leaves the top of the screen
  EXPECT_EQ(playerShots[0], nullptr);
}

TEST_F(GameTest, LeftAndRightTogetherStandStillWithTheRightSprite) {
  StartGame();
  Key(vuPlatform::kVkLeft, true);
  Key(vuPlatform::kVkRight, true);
  Frames(5);
  EXPECT_FLOAT_EQ(playerSlots[0]->x, 300);
  EXPECT_EQ(playerSlots[0]->frame, 2);
  EXPECT_FLOAT_EQ(currentGameStage->scrollX, 0);
}

TEST_F(GameTest, AShotTouchingTheNarrowedBoxMissesAndOneInsideHits) {
  Player p(nullptr, 300, 440);
  // Narrowed box: x 304..322, y 446..462 (exclusive comparisons).
  const struct {
    float x, y;
    bool hits;
  } cases[] = {{302, 450, false}, {322, 450, false}, {303, 450, true}, {321, 450, true},
               {310, 438, false}, {310, 462, false}, {310, 439, true}, {310, 461, true}};
  for (const auto& c : cases) {
    EnemyShot s(nullptr, c.x + 1, c.y);  // x is centreX - 1
    EXPECT_EQ(ShotHitsPlayer(s, p), c.hits) << c.x << "," << c.y;
  }
}

TEST_F(GameTest, AimedShotsClampAndHandleALevelTarget) {
  const struct {
    float sx, sy, tx, ty, vx;
  } cases[] = {{100, 100, 200, 200, 100}, {100, 100, 500, 200, 150}, {100, 100, -400, 200, -150},
               {100, 100, 120, 100, 150}, {100, 100, 80, 100, -150},  {100, 100, 100, 100, -150}};
  for (const auto& c : cases) {
    AimedShot s(nullptr, c.sx, c.sy, c.tx, c.ty);
    EXPECT_FLOAT_EQ(s.vx, c.vx) << c.tx << "," << c.ty;
  }
}

TEST_F(GameTest, ALossAtZeroLivesEndsTheGameAndSavesAfterFourSeconds) {
  StartGame();
  gameRecord.setLives(0);
  gameRecord.setScore(1290);
  gameRecord.setHighScore(1290, 0);
  effects[199] = new EnemyShot(&effects[199], playerSlots[0]->x + 13, playerSlots[0]->y + 10);
  Frame(20);
  EXPECT_EQ(playerSlots[0], nullptr);
  EXPECT_EQ(gameRecord.lives(), -1);
  EXPECT_EQ(vutest::ReadFile("set.dat"), "");
  // 2 hundredths a frame: 400 are reached 199 frames after the loss.
  int frames = 0;
  while (sceneState.currentScene == kSceneGame && frames < 1000) {
    Frame(20);
    ++frames;
  }
  EXPECT_EQ(frames, 199);
  EXPECT_EQ(sceneState.currentScene, kSceneTitle);
  EXPECT_EQ(vuDraw::state.transitionKind, 12);
  EXPECT_EQ(vuDraw::state.transitionStep, 159);  // that frame's present took the first step
  std::string saved = vutest::ReadFile("set.dat");
  ASSERT_EQ(saved.size(), 41u);  // 1290 holds a 0x0A byte
  EXPECT_EQ(saved.substr(0, 6), std::string("\x0D\x0A\x05\x00\x00\xE8", 6));
}

// The player only ever fires into the first entry, but an enemy meets a shot in any entry:
// the middle one, the last one with all before it empty, and both at once.
TEST_F(GameTest, AShotInAnyEntryOfThePoolHitsAnEnemy) {
  const std::vector<std::vector<int>> placements = {{37}, {kPlayerShotCount - 1}, {5, 99}};
  for (const std::vector<int>& entries : placements) {
    if (&entries != &placements.front()) {  // a fresh game for each placement
      TearDown();
      SetUp();
    }
    StartGame();
    const int score = gameRecord.score();
    std::vector<int> targets;
    for (size_t k = 0; k < entries.size(); ++k) {
      const int target = static_cast<int>(2 + 7 * k);
      GameObject* e = enemies[target];
      ASSERT_NE(e, nullptr);
      Slot* slot = &playerShots[entries[k]];
      *slot = new PlayerShot(slot, e->x - 6, e->y + 15);  // inside the enemy, rising
      targets.push_back(target);
    }
    Frame();
    for (size_t k = 0; k < entries.size(); ++k) {
      EXPECT_EQ(enemies[targets[k]], nullptr) << "entry " << entries[k];
      EXPECT_EQ(playerShots[entries[k]], nullptr) << "entry " << entries[k];
    }
    EXPECT_EQ(gameRecord.score(), score + 30 * static_cast<int>(entries.size()));
    EXPECT_EQ(LiveEnemies(), 13 - static_cast<int>(entries.size()));
  }
}

// The HUD's numbers as drawn: the light ink over each one's place follows the score, the high
// score and the stage from frame to frame, back to the same shapes when the values come back.
TEST_F(GameTest, TheHudShowsTheNumbersOfEachFrame) {
  StartGame();
  const uint16_t light = vuDraw::ColorRefToPixel(vuDraw::state.pixelFormat, 0xFFD7B2);
  // Which pixels of the three number places hold the light ink.
  auto inked = [light] {
    std::vector<bool> ink;
    for (int left : {112, 352, 512})
      for (int y = 0; y < 24; ++y)
        for (int x = left; x < left + 56; ++x)
          ink.push_back(vuDraw::state.backBuffer->Row(y)[x] == light);
    return ink;
  };
  gameRecord.setScore(0);
  gameRecord.setHighScore(500, gameRecord.difficulty());
  Frame();
  const std::vector<bool> first = inked();
  const struct { int score, high, stage; } changes[] = {{1290, 500, 1}, {0, 80, 1}, {0, 500, 3}};
  for (const auto& c : changes) {
    gameRecord.setScore(c.score);
    gameRecord.setHighScore(c.high, gameRecord.difficulty());
    gameRecord.setStage(c.stage);
    Frame();
    EXPECT_NE(inked(), first) << c.score << " " << c.high << " " << c.stage;
    gameRecord.setScore(0);
    gameRecord.setHighScore(500, gameRecord.difficulty());
    gameRecord.setStage(1);
    Frame();
    EXPECT_EQ(inked(), first) << c.score << " " << c.high << " " << c.stage;
  }
}

TEST_F(GameTest, ClearingWaveTwoOfStageOneGivesStageTwoWaveOne) {
  StartGame();
  gameRecord.setWave(2);
  for (Slot& e : enemies)
    if (e) Destroy(e);
  // 100 hundredths of nothing, 200 of STAGE CLEAR !, then the next wave: 150 frames of 20 ms.
  int frames = 0;
  while (gameRecord.wave() == 2 && frames < 1000) {
    Frame(20);
    ++frames;
  }
  EXPECT_EQ(frames, 150);
  EXPECT_EQ(gameRecord.stage(), 2);
  EXPECT_EQ(gameRecord.wave(), 1);
  EXPECT_FLOAT_EQ(currentGameStage->formationTop, 24);
  EXPECT_EQ(LiveEnemies(), 13);
  EXPECT_FLOAT_EQ(enemies[0]->y, 24);
}

TEST_F(GameTest, TwoEnemiesLowDownEndTheGameInHalfTheTime) {
  StartGame();
  enemies[0]->y = 460;
  enemies[1]->y = 470;
  int frames = 0;
  while (sceneState.currentScene == kSceneGame && frames < 1000) {
    Frame(10);  // 1 hundredth a frame for each of the two enemies
    ++frames;
  }
  EXPECT_EQ(frames, 200);  // 2 seconds instead of 4
  EXPECT_EQ(sceneState.currentScene, kSceneTitle);
}

TEST_F(GameTest, AtOneHundredFramesASecondExplosionsStandStill) {
  StartGame();
  effects[0] = new Explosion(&effects[0], 10, 10);
  Frames(50, 10);
  ASSERT_NE(effects[0], nullptr);
  EXPECT_EQ(effects[0]->frame, 0);
  Frames(3, 17);  // 1 hundredth each at 60 fps: frame 1 after two
  EXPECT_EQ(effects[0]->frame, 1);
}

}  // namespace
