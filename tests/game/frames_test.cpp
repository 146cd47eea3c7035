// A long scripted play drawn twice, once with whole-screen fills held back and once with every
// fill made at once: every frame presented is the same, pixel for pixel.
#include <cstdint>
#include <vector>

#include "draw/device.h"
#include "tests/game/game_fixture.h"

namespace {

using gametest::GameTest;

// FNV-1a over every pixel of the back buffer as presented.
uint64_t FrameHash() {
  const vuDraw::PixelBlock& pixels = vuDraw::state.backBuffer->pixels;
  uint64_t h = 14695981039346656037ull;
  for (uint16_t p : pixels) h = (h ^ p) * 1099511628211ull;
  return h;
}

class FramesTest : public GameTest {
 protected:
  void TearDown() override {
    vuDraw::SetHeldFills(true);
    GameTest::TearDown();
  }

  // The title, then play: the player sweeps and fires, a fresh game now and then, lives kept
  // so the game goes on; the hash of every frame presented.
  std::vector<uint64_t> Play(bool held, int frames) {
    vuDraw::SetHeldFills(held);
    std::vector<uint64_t> shown;
    StartGame();
    for (int n = 0; n < frames; ++n) {
      if (n % 400 == 399) RequestScene(kSceneGame);
      if (n % 500 < 450) gameRecord.setLives(2);
      Key('X', (n / 4) % 2 == 0);
      Key(vuPlatform::kVkLeft, (n / 120) % 2 == 0);
      Key(vuPlatform::kVkRight, (n / 120) % 2 == 1);
      const int before = vuHeadless::PresentedFrames();
      Frame();
      if (vuHeadless::PresentedFrames() != before) shown.push_back(FrameHash());
    }
    return shown;
  }
};

TEST_F(FramesTest, HeldFillsPresentTheSameFramesAsFillsMadeAtOnce) {
  constexpr int kFrames = 1500;
  const std::vector<uint64_t> now = Play(false, kFrames);
  TearDown();
  SetUp();
  const std::vector<uint64_t> later = Play(true, kFrames);
  ASSERT_GT(now.size(), kFrames * 9 / 10u);
  ASSERT_EQ(later.size(), now.size());
  for (size_t i = 0; i < now.size(); ++i) ASSERT_EQ(later[i], now[i]) << "frame " << i;
  // The run is a real one: the frames differ from each other.
  EXPECT_NE(now.front(), now.back());
}

}  // namespace
