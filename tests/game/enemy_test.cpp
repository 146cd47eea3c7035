// The formation's march, reversal and speed-up, firing, and being shot.
#include "tests/game/game_fixture.h"

namespace {

using gametest::GameTest;

class FormationTest : public GameTest {
 protected:
  // A Stage on the common pools, as the game scene builds it, without running its frame.
  void Build() { stage_ = std::make_unique<Stage>(playerSlots, playerShots, enemies, effects); }
  // One walk of the enemy pool with a fixed frame time.
  void StepEnemies(float seconds) {
    vuSystem::state.frameSeconds = seconds;
    for (int i = 0; i < kEnemyCount; ++i)
      if (enemies[i]) enemies[i]->Update(ActorLists{playerShots, effects, enemies, playerSlots});
  }
  std::unique_ptr<Stage> stage_;
};

TEST_F(FormationTest, SpansOneHundredTo612AndReversesAfterTwentyPixels) {
  Build();
  ASSERT_EQ(LiveEnemies(), 13);
  EXPECT_FLOAT_EQ(enemies[0]->x, 100);
  EXPECT_FLOAT_EQ(enemies[12]->x + enemies[12]->width, 612);
  EXPECT_FLOAT_EQ(enemies[0]->y, 24);  // wave 1

  // 30 px/s: after 0.5 s the right edge reaches 627, still short of 632.
  for (int i = 0; i < 50; ++i) StepEnemies(0.01f);
  EXPECT_NEAR(enemies[12]->x, 595, 0.01);
  EXPECT_FLOAT_EQ(enemies[0]->y, 24);
  EXPECT_GT(enemies[0]->vx, 0);
  // On until the reversal: pushed back to 600, everyone steps down 24 and turns, after the
  // formation has moved its 20 pixels.
  int steps = 0;
  while (enemies[0]->vx > 0 && steps < 100) {
    StepEnemies(0.01f);
    ++steps;
  }
  EXPECT_EQ(steps, 17);
  EXPECT_FLOAT_EQ(enemies[12]->x, 600);
  EXPECT_NEAR(enemies[0]->x, 120, 0.2);
  EXPECT_FLOAT_EQ(enemies[0]->y, 48);
  EXPECT_FLOAT_EQ(enemies[12]->y, 48);
  EXPECT_LT(enemies[0]->vx, 0);
  EXPECT_EQ(edgeFlag, 0);
}

TEST_F(FormationTest, TheHighestLiveEnemyReversesEvenWithGaps) {
  Build();
  Destroy(enemies[12]);
  Destroy(enemies[5]);
  for (int i = 0; i < 300; ++i) StepEnemies(0.01f);
  for (int i = 0; i < 12; ++i) {
    if (i == 5) continue;
    EXPECT_FLOAT_EQ(enemies[i]->y, 48) << i;
    EXPECT_LT(enemies[i]->vx, 0) << i;
  }
}

TEST_F(FormationTest, AKillScoresSpeedsUpAndExplodes) {
  Build();
  Enemy* target = static_cast<Enemy*>(enemies[3]);
  float x = target->x;
  float y = target->y;
  playerShots[0] = new PlayerShot(&playerShots[0], x, y + 20);  // the shot's box inside the enemy
  StepEnemies(0.0f);
  EXPECT_EQ(enemies[3], nullptr);
  EXPECT_EQ(playerShots[0], nullptr);
  EXPECT_EQ(gameRecord.score(), 30);
  EXPECT_FLOAT_EQ(enemies[0]->vx, 32);  // 2 px/s faster in the current direction
  ASSERT_NE(effects[0], nullptr);
  EXPECT_FLOAT_EQ(effects[0]->x, x + 4);
  EXPECT_FLOAT_EQ(effects[0]->y, y);
  EXPECT_EQ(gameRecord.highScore(0), 1000);  // 30 is below the high score
}

TEST_F(FormationTest, AKillWithAFullEffectsPoolStillScores) {
  Build();
  for (int i = 0; i < kEffectCount; ++i) effects[i] = new Explosion(&effects[i], 0, 0);
  playerShots[0] = new PlayerShot(&playerShots[0], enemies[0]->x, enemies[0]->y + 20);
  StepEnemies(0.0f);
  EXPECT_EQ(enemies[0], nullptr);
  EXPECT_EQ(gameRecord.score(), 30);
  EXPECT_FLOAT_EQ(enemies[1]->vx, 32);
}

TEST_F(FormationTest, FiringIntervalsFollowTheStage) {
  const int cases[][2] = {{1, 4000}, {2, 2000}, {9, 350}, {16, 120}, {17, 100}, {18, 100}, {40, 100}};
  for (const auto& c : cases) EXPECT_EQ(FireIntervalForStage(c[0]), c[1]) << c[0];
  Build();
  for (Slot e : enemies)
    if (e) {
      EXPECT_GE(static_cast<Enemy*>(e)->fireCountdown, 50);
    }
}

TEST_F(FormationTest, AnAimedShooterWithNoPlayerWaitsAFullInterval) {
  WriteMap("STAGE01\n1............\n");
  Build();
  Enemy* octopus = static_cast<Enemy*>(enemies[0]);
  octopus->fireCountdown = 1;
  StepEnemies(0.017f);  // 1 hundredth: the turn comes, but there is nobody to aim at
  EXPECT_EQ(effects[0], nullptr);
  EXPECT_EQ(octopus->fireCountdown, octopus->fireInterval);
}

TEST_F(FormationTest, MapRulesMarkerCrLfJunkAndShortRows) {
  WriteMap("comment\r\nSTAGE02\r\nSTAGE01\r\n0x3\r\n\r\n1\r\n");
  Build();
  ASSERT_EQ(LiveEnemies(), 3);
  EXPECT_EQ(static_cast<Enemy*>(enemies[0])->kind, 0);
  EXPECT_EQ(static_cast<Enemy*>(enemies[1])->kind, 3);
  EXPECT_FLOAT_EQ(enemies[1]->x, 180);
  EXPECT_EQ(static_cast<Enemy*>(enemies[2])->kind, 1);
  EXPECT_FLOAT_EQ(enemies[2]->y, 24 + 64);
}

TEST_F(FormationTest, ASmallerFormationEmptiesTheEntriesBeyondIt) {
  Build();
  ASSERT_EQ(LiveEnemies(), 13);
  WriteMap("STAGE01\n00\n");
  stage_->LoadFormation();
  EXPECT_EQ(LiveEnemies(), 2);
}

}  // namespace
