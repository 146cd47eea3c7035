// The whole game in this process with damaged files in its working directory: stage maps with
// binary junk, very long lines or no final line feed; settings files that are garbage,
// truncated, oversized or read-only, played to GAME OVER; settings saves that fail part-way;
// and a machine without an audio device or one that loses it while playing.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "game/actors.h"
#include "game/record.h"
#include "platform/headless/headless_audio.h"
#include "reliability/game_run.h"
#include "reliability/program_run.h"

namespace {

class GameFilesTest : public vutest::EngineTest {
 protected:
  // Runs the game with a key script; the observer (if any) sees every frame.
  static int Play(const char* keys, int frames, const reltest::FrameObserver& observer = nullptr) {
    vutest::WriteFile("keys.txt", keys);
    return reltest::RunGame({"--frames", std::to_string(frames), "--fps", "30", "--seed", "5",
                             "--keys", "keys.txt"},
                            observer);
  }
  static int LiveEnemies() {
    int n = 0;
    for (Slot e : enemies) n += e != nullptr;
    return n;
  }
};

// ---- stage maps -------------------------------------------------------------------------------

struct MapCase {
  const char* name;
  std::string map;
  int enemies;  // the formation the game scene starts with
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

const MapCase kMaps[] = {
    // Cells: a NUL ends its row; other bytes outside '0'..'3' and lone CRs are empty cells.
    {"BinaryJunk",
     reltest::Bytes("\x7f\x00\xfe\r\n\x1a\x1a\nSTAGE01\n0\x00" "1\x00" "2\n\xff" "0\xfe" "1\n\r0\r1\n\x1a"),
     5},
    {"VeryLongLines", Repeat('#', 100000) + "\nSTAGE01\n" + Repeat('2', 100000) + "\n", 65},
    // Rows come in pieces of 19 characters: 4, none, 13 of the first piece, 1 of the second.
    {"RowsLongAndShort", "STAGE01\n0123\n\n" + Repeat('0', 20) + "\n", 18},
    {"NoFinalLineFeed", "STAGE01\n0000000000000\n1111111111111\n2222222222222\n3333333333333\n0003", 56},
    {"MarkerAtTheEnd", "0000000000000\n0000000000000\nSTAGE01", 0},
    {"Empty", "", 0},
};

class StageMapTest : public GameFilesTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(StageMapTest, TheGamePlaysTheFormationTheMapGives) {
  vutest::WriteFile("emap.txt", GetParam().map);
  int formation = -1;
  long gameFrames = 0;
  const int status = Play(reltest::kStartAndIdle, 300, [&](long) {
    if (sceneState.currentScene != 1) return;
    if (gameFrames++ == 0) formation = LiveEnemies();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(vuHeadless::DialogCount(), 0) << vuHeadless::LastDialogText();
  EXPECT_GT(gameFrames, 100);
  EXPECT_EQ(formation, GetParam().enemies);
}

INSTANTIATE_TEST_SUITE_P(Maps, StageMapTest, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- settings files played to GAME OVER -------------------------------------------------------

std::string Le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

// The file a save writes for these high scores: 40 data bytes, each 0x0A stored as 0D 0A.
std::string StoredForm(const int32_t (&scores)[3]) {
  std::string data = Le32(scores[0]) + Le32(scores[1]) + Le32(scores[2]) + std::string(28, '\0');
  std::string stored;
  for (char c : data) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

std::string Noise(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random());
  return s;
}

struct SettingsCase {
  const char* name;
  std::string file;
  mode_t mode;
  int32_t loaded[3];  // the high scores the title reads from it
  bool rewritten;     // the game over stores them again (else the file stays as it was)
};

const SettingsCase kSettings[] = {
    // 1000 for a score the file does not hold whole; CR LF reads as one 0x0A.
    {"Truncated", reltest::Bytes("\x88\x13\0\0\x0d\x0a\x05"), 0644, {5000, 1000, 1000}, true},
    {"Empty", "", 0644, {1000, 1000, 1000}, true},
    // Garbage is read as it stands: its first twelve bytes become the three scores.
    {"Garbage", reltest::Bytes("\xff\xff\xff\x7f\x00\x00\x00\x80\x12\x34\x56\x78") + Noise(60, 1), 0644,
     {0x7fffffff, INT32_MIN, 0x78563412}, true},
    {"Oversized", reltest::Bytes("\x10\x27\0\0\x20\x4e\0\0\x30\x75\0\0") + Noise(1 << 20, 2),
     0644, {10000, 20000, 30000}, true},
    {"ReadOnly", StoredForm({5000, 6000, 7000}), 0444, {1000, 1000, 1000}, false},
};

class SettingsFileTest : public GameFilesTest,
                         public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsFileTest, AGameOverKeepsWhatTheFileHeld) {
  const SettingsCase& c = GetParam();
  reltest::CopyStageMap();
  vutest::WriteFile("set.dat", c.file);
  chmod("set.dat", c.mode);
  int32_t seen[3] = {0, 0, 0};
  int gameOvers = 0;
  int lastScene = 0;
  const int status = Play(reltest::kHardAndIdle, 1000, [&](long) {
    const int scene = sceneState.currentScene;
    if (scene == 1 && lastScene != 1)
      for (int d = 0; d < 3; ++d) seen[d] = gameRecord.highScore(d);
    if (scene == 3 && lastScene == 1) ++gameOvers;
    lastScene = scene;
  });
  EXPECT_EQ(status, 0);
  ASSERT_GE(gameOvers, 1) << "no GAME OVER within the run";
  EXPECT_EQ(vuHeadless::DialogCount(), 0) << vuHeadless::LastDialogText();
  for (int d = 0; d < 3; ++d) EXPECT_EQ(seen[d], c.loaded[d]) << "difficulty " << d;
  EXPECT_EQ(vutest::ReadFile("set.dat"), c.rewritten ? StoredForm(c.loaded) : c.file);
  EXPECT_FALSE(std::filesystem::exists("set.dat.new"));
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- saves that fail part-way -----------------------------------------------------------------

// A file-size limit stops the write after a few bytes (a full disk does the same): the new
// file is dropped and the old one is left whole.
TEST_F(GameFilesTest, ASaveCutShortLeavesTheOldFile) {
  const std::string old = StoredForm({5000, 6000, 7000});
  vutest::WriteFile("set.dat", old);
  gameRecord.Reset();
  gameRecord.setHighScore(2570, 0);
  gameRecord.setHighScore(1290, 2);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit tiny = saved;
  tiny.rlim_cur = 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  gameRecord.SaveSettings();
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(vutest::ReadFile("set.dat"), old);
  EXPECT_FALSE(std::filesystem::exists("set.dat.new"));
  // With room again the same save goes through.
  gameRecord.SaveSettings();
  EXPECT_EQ(vutest::ReadFile("set.dat"), StoredForm({2570, 1000, 1290}));
  gameRecord.Reset();
}

// ---- no audio device --------------------------------------------------------------------------

// A player that fires whenever the shot is free and walks under the nearest enemy, so sounds
// are played all the time.
void Hunt(long frame) {
  if (sceneState.currentScene != 1) return;
  const GameObject* player = playerSlots[0];
  if (player == nullptr) return;
  (frame % 2 ? reltest::ReleaseKey : reltest::PressKey)('X');
  float target = player->x;
  for (const GameObject* e : enemies)
    if (e != nullptr) target = e->x;
  vuHeadless::SetKey(vuPlatform::kVkLeft, target < player->x - 4);
  vuHeadless::SetKey(vuPlatform::kVkRight, target > player->x + 4);
}

// Without a device the game plays silently: no error box, every sound call ignored.
TEST_F(GameFilesTest, NoAudioDevicePlaysSilently) {
  reltest::CopyStageMap();
  vuHeadless::SetAudioAvailable(false);
  int readyFrames = 0;
  int scoreAtEnd = 0;
  const int status = Play(reltest::kStartAndIdle, 900, [&](long frame) {
    Hunt(frame);
    readyFrames += vuSound::state.soundReady;
    scoreAtEnd = gameRecord.score();
  });
  vuHeadless::SetAudioAvailable(true);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(readyFrames, 0);
  EXPECT_GT(scoreAtEnd, 0) << "the game was not played";
  EXPECT_EQ(vuHeadless::DialogCount(), 0) << vuHeadless::LastDialogText();
}

// A device lost in the middle of play (unplugged) and back later: the game never waits for it
// and the sound comes back.
TEST_F(GameFilesTest, AnAudioDeviceLostWhilePlayingComesBack) {
  reltest::CopyStageMap();
  vuHeadless::KeepAudio(false);
  bool lostSeen = false;
  uint64_t renderedBefore = 0;
  uint64_t renderedAfter = 0;
  const int status = Play(reltest::kStartAndIdle, 900, [&](long frame) {
    Hunt(frame);
    if (frame == 300) vuHeadless::SetAudioAvailable(false);
    if (frame == 400) lostSeen = vuHeadless::AudioLost();
    if (frame == 500) {
      vuHeadless::SetAudioAvailable(true);
      renderedBefore = vuHeadless::RenderedFrames();
    }
    if (frame == 899) renderedAfter = vuHeadless::RenderedFrames();
  });
  vuHeadless::SetAudioAvailable(true);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(lostSeen);
  EXPECT_GT(renderedAfter, renderedBefore);
  EXPECT_EQ(vuHeadless::DialogCount(), 0) << vuHeadless::LastDialogText();
}

}  // namespace
