// vupack's sound packs from outside: create writes the bytes vuSound::Convert writes, list and
// extract show and give back the entries, verify finds a damaged one, and the exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sound/pack_format.h"
#include "engine/sound/wave.h"
#include "tests/engine/sound/sound_fixture.h"

namespace {

using namespace soundtest;

// Drives the built vupack through the shell on sound packs and checks its status, standard output
// and standard error separately. SoundFolder writes two small WAVE files and a text file beside
// the executable, where both the engine's converter and the tool can read them, and the tool's
// packs go to the scratch directory. The cases compare the two packs byte for byte, read entries
// back through the engine's wave reader, and try overlong names, a cut pack and bad command lines.
struct Result {
  // Keeps -1 when the child does not exit normally, which no case expects.
  int status = -1;
  std::string out;
  std::string err;
};

class VupackSoundsTest : public SoundTest {
 protected:
  // Each run overwrites out.txt and err.txt in the scratch directory, so a result is copied into
  // strings before the next run. Arguments are not quoted and must hold no spaces.
  Result Vupack(const std::string& args) {
    const std::string out = dir_.File("out.txt");
    const std::string err = dir_.File("err.txt");
    const std::string command =
        std::string(VU_BINARY_DIR) + "/vupack " + args + " >" + out + " 2>" + err;
    Result r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = vutest::ReadFile(out);
    r.err = vutest::ReadFile(err);
    return r;
  }
  // A folder of WAVE files beside the executable (where Convert reads) with this process's name.
  std::string SoundFolder() {
    // Set only by the cases that call this; TearDown uses it to know whether there is a folder to
    // delete.
    folder_ = "v" + std::to_string(getpid()) + "snd";
    const std::string path = std::string(vuSystem::GetDirectory(0)) + folder_;
    std::filesystem::create_directories(path);
    // Six 16-bit values over two channels make three stereo frames.
    vutest::WriteFile(path + "/b.wav", Wave(2, 44100, 16, Samples16({1, -1, 2, -2, 3, -3})));
    // 22050 one-byte mono samples at 22050 Hz last exactly the 1.000 s that the list case looks
    // for.
    vutest::WriteFile(path + "/A.WAV", Wave(1, 22050, 8, Bytes8(std::vector<int>(22050, 99))));
    vutest::WriteFile(path + "/readme.txt", "not a sound");
    return path;
  }
  void TearDown() override {
    SoundTest::TearDown();
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    // With an empty name the path would be the executable's own directory, and remove_all would
    // delete that.
    if (!folder_.empty())
      std::filesystem::remove_all(std::string(vuSystem::GetDirectory(0)) + folder_, ignored);
  }
  std::string folder_;
};

TEST_F(VupackSoundsTest, CreateWritesTheBytesConvertWrites) {
  const std::string folder = SoundFolder();
  const std::string enginePack = "v" + std::to_string(getpid()) + ".pak";
  files_.push_back(std::string(vuSystem::GetDirectory(0)) + enginePack);
  vuSound::Convert(enginePack.c_str(), folder_.c_str(), 1);
  const Result r = Vupack("sounds create " + dir_.File("tool.pak") + " " + folder);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string tool = vutest::ReadFile(dir_.File("tool.pak"));
  // Two empty strings would compare equal, so the tool's pack is first shown to hold something.
  EXPECT_FALSE(tool.empty());
  EXPECT_EQ(tool, vutest::ReadFile(std::string(vuSystem::GetDirectory(0)) + enginePack));
}

TEST_F(VupackSoundsTest, ListExtractAndVerifyReadTheEntries) {
  const std::string folder = SoundFolder();
  const std::string pack = dir_.File("s.pak");
  ASSERT_EQ(Vupack("sounds create " + pack + " " + folder).status, 0);
  const Result list = Vupack("list " + pack);  // the kind found from the pack
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("A.WAV"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("PCM 22050 Hz 8-bit mono, 1.000 s"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("B.WAV"), std::string::npos) << list.out;
  // Entries come in name order, although b.wav was written first; both names were found above, so
  // the positions are real.
  EXPECT_LT(list.out.find("A.WAV"), list.out.find("B.WAV"));

  ASSERT_EQ(Vupack("sounds extract " + pack + " b.wav " + dir_.File("b.wav")).status, 0);
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  // The engine's own reader opens the extracted file, so this checks a usable WAVE file and not
  // just copied bytes.
  ASSERT_EQ(vuSound::ReadWave(dir_.File("b.wav").c_str(), &format, &samples), 0);
  const std::string block = Fmt(2, 44100, 16) + Le16(0);
  EXPECT_EQ(std::string(format.begin(), format.end()), block);
  EXPECT_EQ(std::string(samples.begin(), samples.end()), Samples16({1, -1, 2, -2, 3, -3}));

  const Result ok = Vupack("sounds verify " + pack);
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find("2 entries"), std::string::npos);
}

// Create writes the line image packs get, and leaves out names LoadPack can never ask for
// (over 30 bytes), saying so and ending with 1.
TEST_F(VupackSoundsTest, CreateSaysWhatItWroteAndSkipsNamesTheEngineCannotAskFor) {
  const std::string folder = SoundFolder();
  const std::string pack = dir_.File("s.pak");
  Result r = Vupack("sounds create " + pack + " " + folder);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, pack + ": 2 entries\n");
  const std::string two = vutest::ReadFile(pack);

  // Here the file name alone is counted, without its folder: 27 + 4 = 31, one byte over the limit.
  const std::string longName = std::string(27, 'L') + ".wav";  // 31 bytes
  vutest::WriteFile(folder + "/" + longName, Wave(1, 22050, 8, Bytes8({1, 2, 3, 4})));
  r = Vupack("sounds create " + pack + " " + folder);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("skipping " + folder + "/" + longName), std::string::npos) << r.err;
  // The skip is told on standard error only, while standard output still counts the two entries
  // written, and the pack is the same as before.
  EXPECT_EQ(r.out, pack + ": 2 entries\n");
  EXPECT_EQ(vutest::ReadFile(pack), two);
}

TEST_F(VupackSoundsTest, DamageAndBadUseGiveTheirStatuses) {
  const std::string good = vutest::ReadFile(std::string(VU_SOURCE_DIR) +
                                            "/fuzz/corpus/sound_pack/two_entries.pak");
  ASSERT_FALSE(good.empty());
  // The lost five bytes come off the end of the last entry, so its samples no longer reach their
  // stated length.
  vutest::WriteFile(dir_.File("cut.pak"), good.substr(0, good.size() - 5));
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  // Extracting an absent name from the cut pack reports the missing entry, not the damage. The
  // scratch directory serves as a folder without .wav files, and only the missing argument gives
  // status 2.
  const Case cases[] = {
      {"sounds verify " + dir_.File("cut.pak"), 1, "samples run past the end of the file"},
      {"sounds extract " + dir_.File("cut.pak") + " NONE.WAV x.wav", 1, "holds no entry NONE.WAV"},
      {"sounds list " + dir_.File("missing.pak"), 1, "vupack: cannot open"},
      {"sounds create " + dir_.File("n.pak") + " " + dir_.path(), 1, "no .wav files"},
      {"sounds verify", 2, "'verify' takes 1 argument"},
  };
  for (const Case& c : cases) {
    const Result r = Vupack(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    // Every failure, of a file or of the command line, must start with the tool's name on standard
    // error.
    EXPECT_EQ(r.err.rfind("vupack: ", 0), 0u) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
}

}  // namespace
