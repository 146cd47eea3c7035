// The game's mix as a player hears it, rendered by the headless runner with the General MIDI
// soundfont the game plays with: ten seconds on the title, then a minute of play with the fire
// key held and the cannon sweeping. The sum keeps a decibel below full scale, and the music is
// heard under the effects.
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/vutest.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = VU_BINARY_DIR;
const char* const kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";  // fluid-soundfont-gm
constexpr int kFrames = 4460;  // 74 s at 60 frames a second

// Starts at frame 600; the game scene begins some 250 frames later. Fire is held from then on,
// let go for two frames every two seconds (a new cannon waits for a fresh press), while the
// cannon sweeps from side to side so that its shots find enemies.
std::string FireScript() {
  std::string s = "600 X down\n606 X up\n";
  for (int f = 860; f < kFrames; f += 120)
    s += std::to_string(f) + " X down\n" + std::to_string(f + 118) + " X up\n";
  bool right = true;
  for (int f = 860; f < kFrames; f += 90, right = !right) {
    const std::string side = right ? "RIGHT" : "LEFT";
    s += std::to_string(f) + " " + side + " down\n" + std::to_string(f + 90) + " " + side + " up\n";
  }
  return s;
}

// The interleaved 16-bit samples of a WAVE file the runner wrote.
std::vector<int16_t> Samples(const std::string& wave) {
  std::vector<int16_t> out;
  size_t at = 12;
  while (at + 8 <= wave.size()) {
    uint32_t size = 0;
    std::memcpy(&size, wave.data() + at + 4, 4);
    if (wave.compare(at, 4, "data") == 0) {
      const size_t bytes = std::min<size_t>(size, wave.size() - at - 8);
      out.resize(bytes / 2);
      std::memcpy(out.data(), wave.data() + at + 8, out.size() * 2);
      return out;
    }
    at += 8 + size + (size & 1);
  }
  return out;
}

// RMS level in dBFS of the stereo samples from `from` to `to` seconds (44100 frames a second).
double RmsDb(const std::vector<int16_t>& s, double from, double to) {
  const size_t begin = std::min(s.size(), static_cast<size_t>(from * 44100) * 2);
  const size_t end = std::min(s.size(), static_cast<size_t>(to * 44100) * 2);
  double sum = 0;
  for (size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
  const double rms = std::sqrt(sum / std::max<size_t>(1, end - begin)) / 32768.0;
  return 20 * std::log10(std::max(rms, 1e-9));
}

class MixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kSoundFont)) << "scripts/install-deps installs fluid-soundfont-gm";
    vutest::WriteFile("fire.txt", FireScript());
  }
  // Runs the game in `folder` (the program and the files it looks for beside itself) and
  // returns the samples it produced.
  std::vector<int16_t> Play(const std::string& folder, const std::string& keys, int seed) {
    const std::string out = dir_.File(folder + "-" + std::to_string(seed) + ".wav");
    const std::string command = "cd " + folder + " && VU_SOUNDFONT=" + kSoundFont +
                                " ./punimaru --headless --frames " + std::to_string(kFrames) +
                                " --seed " + std::to_string(seed) + " --keys " + dir_.File(keys) +
                                " --audio-out " + out + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return Samples(vutest::ReadFile(out));
  }
  // A folder holding the program, the stage map, push45.wav and, with music, the MIDI pieces.
  void Lay(const std::string& folder, bool music) {
    fs::create_directory(folder);
    std::vector<std::string> files = {"punimaru", "emap.txt", "push45.wav"};
    if (music) files.insert(files.end(), {"dream1.mid", "nostalgia1.mid"});
    for (const std::string& f : files) fs::copy_file(kBinary + "/" + f, folder + "/" + f);
  }
  vutest::TempDir dir_;
};

TEST_F(MixTest, AMinuteOfConstantFireOverTheMusicNeverClips) {
  Lay("full", true);
  for (int seed : {1, 3}) {
    const std::vector<int16_t> mix = Play("full", "fire.txt", seed);
    ASSERT_GE(mix.size(), static_cast<size_t>(70 * 44100 * 2)) << "seed " << seed;
    int peak = 0;
    size_t clipped = 0;
    for (int16_t v : mix) {
      peak = std::max(peak, std::abs(int{v}));
      clipped += v == 32767 || v == -32768;
    }
    EXPECT_EQ(clipped, 0u) << "seed " << seed;
    EXPECT_LE(20 * std::log10(peak / 32768.0), -1.0) << "seed " << seed << ", peak " << peak;
    // Shots and bursts were heard: play is far louder than silence.
    EXPECT_GT(RmsDb(mix, 14, 74), -40.0) << "seed " << seed;
  }
}

// The music alone (the title, and the ready scene after the start sound) against the effects
// alone (the same play from a folder without the MIDI pieces): within 10 dB of each other.
TEST_F(MixTest, TheMusicIsHeardUnderTheEffects) {
  Lay("full", true);
  Lay("quiet", false);
  const std::vector<int16_t> music = Play("full", "fire.txt", 1);
  const std::vector<int16_t> effects = Play("quiet", "fire.txt", 1);
  EXPECT_LT(RmsDb(effects, 0, 10), -80.0) << "the quiet folder has music";
  const double effectsDb = RmsDb(effects, 14, 74);
  for (auto [from, to] : {std::pair{0.0, 10.0}, std::pair{11.0, 14.0}}) {
    const double musicDb = RmsDb(music, from, to);
    EXPECT_GT(musicDb, -40.0) << "no music from " << from << " s";
    EXPECT_LE(std::fabs(musicDb - effectsDb), 10.0)
        << "music " << musicDb << " dBFS from " << from << " s, effects " << effectsDb;
  }
}

}  // namespace
