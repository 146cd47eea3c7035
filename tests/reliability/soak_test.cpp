// Long runs of the whole game with random input: a player that hunts the formation, sweeps or
// idles, picks difficulties on the title, presses stray keys and Escape at random moments. The
// run must end normally with no error box, keep the heap flat from the end of its warm-up to its
// last frame, and (when long enough) play games to GAME OVER and clear waves.
// VU_SOAK_FRAMES (frames per seed) and VU_SOAK_SEEDS (how many seeds) make it long; scripts/soak
// runs it so under the sanitizers. Figures are printed in one line per seed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

#include "game/actors.h"
#include "game/record.h"
#include "game/title_scene.h"
#include "reliability/game_run.h"

namespace {

using vuPlatform::kVkDown;
using vuPlatform::kVkEscape;
using vuPlatform::kVkLeft;
using vuPlatform::kVkRight;
using vuPlatform::kVkUp;

constexpr int kFire = 'X';
constexpr float kShotSpeed = 520.0f;  // the cannon's shot, pixels per second

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return *end == '\0' && n > 0 ? n : fallback;
}

struct Figures {
  long frames = 0;
  int gamesStarted = 0;
  int gameOvers = 0;
  int escapes = 0;
  int wavesCleared = 0;
  int difficultyChanges = 0;
  int highestStage = 0;
  int bestScore = 0;
  reltest::Memory start;
  reltest::Memory end;
};

// How the player plays one game.
enum class Style { kHunter, kSweeper, kIdle };

// Decides the keys of the next frame from what the game shows, and counts what happens.
class RandomPlayer {
 public:
  RandomPlayer(uint32_t seed, long frames, Figures* figures)
      : random_(seed), frames_(frames), warmUp_(std::min(2000L, frames / 4)), figures_(figures) {}

  void operator()(long frame) {
    Count(frame);
    if (frame == warmUp_) figures_->start = reltest::MeasureMemory();
    if (frame == frames_) figures_->end = reltest::MeasureMemory();
    std::set<int> wanted;
    if (escapeFrame_ == frame - 1) reltest::ReleaseKey(kVkEscape);
    if (Chance(1.0 / 8000)) {  // Escape at a random moment, whatever the scene
      reltest::PressKey(kVkEscape);
      escapeFrame_ = frame;
      plan_.clear();
    }
    // Stray keys everywhere but on the title, where a stray Down with X could choose the
    // quit item, which ends the process.
    const bool title = sceneState.currentScene == kSceneTitle;
    if (!title && Chance(1.0 / 150)) wanted.insert(kStrayKeys[random_() % std::size(kStrayKeys)]);
    switch (sceneState.currentScene) {
      case kSceneTitle: PlayTitle(frame, &wanted); break;
      case kSceneGame: PlayGame(frame, &wanted); break;
      default: if (Chance(0.3)) wanted.insert(Chance(0.5) ? kVkLeft : kVkRight); break;
    }
    Apply(wanted);
  }

 private:
  static constexpr int kStrayKeys[] = {kVkUp,  kVkDown, vuPlatform::kVkSpace, vuPlatform::kVkReturn,
                                       vuPlatform::kVkShift, 'A', 'Z', 'Q', '1', vuPlatform::kVkF1};

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  void Count(long frame) {
    const int scene = sceneState.currentScene;
    const int stage = gameRecord.stage();
    const int wave = gameRecord.wave();
    if (scene == kSceneGame && lastScene_ != kSceneGame) {
      ++figures_->gamesStarted;
      style_ = PickStyle();
    }
    if (scene == kSceneTitle && lastScene_ == kSceneGame) {
      if (escapeFrame_ == frame - 1) ++figures_->escapes;
      else ++figures_->gameOvers;
    }
    if (scene == kSceneGame && lastScene_ == kSceneGame && (stage != lastStage_ || wave != lastWave_))
      ++figures_->wavesCleared;
    if (scene == kSceneTitle && lastScene_ == kSceneTitle &&
        gameRecord.difficulty() != lastDifficulty_)
      ++figures_->difficultyChanges;
    figures_->highestStage = std::max(figures_->highestStage, stage);
    figures_->bestScore = std::max(figures_->bestScore, gameRecord.score());
    figures_->frames = frame;
    lastScene_ = scene;
    lastStage_ = stage;
    lastWave_ = wave;
    lastDifficulty_ = gameRecord.difficulty();
  }

  Style PickStyle() {
    const double r = std::uniform_real_distribution<double>(0, 1)(random_);
    return r < 0.8 ? Style::kHunter : r < 0.92 ? Style::kSweeper : Style::kIdle;
  }

  // A key is pressed for one frame and let go the next, as the edge states need.
  void Pulse(long frame, int key, std::set<int>* wanted) {
    if (frame % 2 == 0) wanted->insert(key);
  }

  // The title: page through the how-to-play panels, else walk the plan of menu items (a few
  // difficulty changes, sometimes the how-to-play pages, then the start). The quit item is
  // never chosen: it ends the process.
  void PlayTitle(long frame, std::set<int>* wanted) {
    if (titleState.titlePanel != 0) return Pulse(frame, kFire, wanted);
    if (plan_.empty()) {
      const int changes = Chance(0.6) ? static_cast<int>(random_() % 4) : 0;
      for (int i = 0; i < changes; ++i) plan_.push_back(316);
      if (Chance(0.1)) plan_.push_back(346);
      plan_.push_back(286);
    }
    const int item = static_cast<int>(titleState.cursorY);
    if (item < plan_.front()) return Pulse(frame, kVkDown, wanted);
    if (item > plan_.front()) return Pulse(frame, kVkUp, wanted);
    if (item == 376 || frame % 2 != 0) return;
    wanted->insert(kFire);
    plan_.erase(plan_.begin());
  }

  // The game. A hunter walks to where an enemy will be when a shot gets there (the lowest
  // ones first), fires when it is under it and steps aside from enemy shots about to land; a
  // sweeper walks from side to side firing all the time; an idle player does nothing. The
  // cannon fires again only after the key has been up for a whole frame (released, then up), so
  // a press comes at most every third frame.
  void PlayGame(long frame, std::set<int>* wanted) {
    const GameObject* player = playerSlots[0];
    if (style_ == Style::kIdle || player == nullptr) return;
    const float centre = player->x + player->width / 2.0f;
    float target = centre;
    bool fire = true;
    if (style_ == Style::kSweeper) {
      if (centre < 40) sweepRight_ = true;
      if (centre > 600) sweepRight_ = false;
      target = sweepRight_ ? 640 : 0;
    } else {
      float best = 1e9f;
      for (const GameObject* e : enemies) {
        if (e == nullptr) continue;
        const float flight = (player->y - e->y - e->height) / kShotSpeed;
        const float at = e->x + e->width / 2.0f + e->vx * flight;
        const float cost = std::fabs(at - centre) - 2 * e->y;
        if (cost < best) best = cost, target = at;
      }
      fire = std::fabs(target - centre) < 10;
      for (const GameObject* shot : effects) {
        if (shot == nullptr || shot->vy <= 0 || shot->y > player->y) continue;
        const float t = (player->y - shot->y) / shot->vy;
        const float at = shot->x + shot->vx * t;
        if (t < 0.5f && std::fabs(at - centre) < 24)
          target = at < centre ? std::min(centre + 40, 620.0f) : std::max(centre - 40, 20.0f);
      }
    }
    if (fire && frame % 3 == 0 && playerShots[0] == nullptr) wanted->insert(kFire);
    if (target < centre - 3) wanted->insert(kVkLeft);
    if (target > centre + 3) wanted->insert(kVkRight);
  }

  void Apply(const std::set<int>& wanted) {
    for (int key : wanted)
      if (!held_.count(key)) reltest::PressKey(key);
    for (int key : held_)
      if (!wanted.count(key)) reltest::ReleaseKey(key);
    held_ = wanted;
  }

  std::mt19937 random_;
  long frames_;
  long warmUp_;
  Figures* figures_;
  std::set<int> held_;
  std::vector<int> plan_;
  Style style_ = Style::kHunter;
  bool sweepRight_ = true;
  long escapeFrame_ = -10;
  int lastScene_ = 0;
  int lastStage_ = 0;
  int lastWave_ = 0;
  int lastDifficulty_ = 0;
};

class SoakTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    reltest::CopyStageMap();
  }
};

TEST_F(SoakTest, RandomPlayRunsCleanWithFlatMemory) {
  const long frames = EnvNumber("VU_SOAK_FRAMES", 2500);
  const long seeds = EnvNumber("VU_SOAK_SEEDS", 2);
  static const char* const kRates[] = {"60", "30", "50"};
  Figures total;
  for (long s = 1; s <= seeds; ++s) {
    Figures f;
    RandomPlayer player(static_cast<uint32_t>(s * 7919), frames, &f);
    const int dialogsBefore = vuHeadless::DialogCount();
    const int status = reltest::RunGame({"--frames", std::to_string(frames), "--seed",
                                         std::to_string(s), "--fps", kRates[(s - 1) % 3]},
                                        std::ref(player));
    EXPECT_EQ(status, 0) << "seed " << s;
    EXPECT_EQ(f.frames, frames) << "seed " << s;
    EXPECT_GT(f.gamesStarted, 0) << "seed " << s << ": no game was played";
    EXPECT_EQ(vuHeadless::DialogCount(), dialogsBefore)
        << "seed " << s << ": " << vuHeadless::LastDialogText();
    std::printf(
        "soak: seed %ld at %s fps: %ld frames, %d games (%d to GAME OVER, %d left with Escape), "
        "%d waves cleared, %d difficulty changes, stage %d reached, best score %d; peak RSS %ld kB "
        "after warm-up, %ld kB at the end; heap %zu bytes after warm-up, %zu at the end\n",
        s, kRates[(s - 1) % 3], f.frames, f.gamesStarted, f.gameOvers, f.escapes, f.wavesCleared,
        f.difficultyChanges, f.highestStage, f.bestScore, f.start.peakRssKb, f.end.peakRssKb,
        f.start.heapBytes, f.end.heapBytes);
    // Flat: what the warm-up has not allocated, a long run does not either. A slack of 1 MiB
    // covers caches that fill on a first use late in the run (a glyph, a music piece).
    EXPECT_LE(f.end.heapBytes, f.start.heapBytes + (1u << 20)) << "seed " << s;
    total.frames += f.frames;
    total.gamesStarted += f.gamesStarted;
    total.gameOvers += f.gameOvers;
    total.escapes += f.escapes;
    total.wavesCleared += f.wavesCleared;
    total.difficultyChanges += f.difficultyChanges;
  }
  std::printf("soak: in all %ld frames, %d games, %d to GAME OVER, %d left with Escape, %d waves "
              "cleared, %d difficulty changes\n",
              total.frames, total.gamesStarted, total.gameOvers, total.escapes, total.wavesCleared,
              total.difficultyChanges);
  EXPECT_GT(total.gamesStarted, 0);
  // A long run must have done what it is for; a short one only has to start playing.
  if (total.frames >= 20000) {
    EXPECT_GT(total.gameOvers, 0);
    EXPECT_GT(total.escapes, 0);
    EXPECT_GT(total.wavesCleared, 0);
    EXPECT_GT(total.difficultyChanges, 0);
  }
}

}  // namespace
