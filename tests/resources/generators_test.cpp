// The generators are deterministic: run again into a scratch folder they give the same bytes as
// the build did, and a song with a faulty bar is refused with a message and a failing status.
#include <cstdlib>

#include "resource_fixture.h"

namespace {

std::string Shell(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0 ? "ok" : "failed";
}

const std::string kBin = VU_BINARY_DIR;
const std::string kSrc = VU_SOURCE_DIR;

class Generators : public vutest::EngineTest {};

TEST_F(Generators, RunningAgainGivesTheSameBytes) {
  ASSERT_EQ(Shell(kBin + "/resources/gen_sounds " + dir_.path()), "ok");
  for (const char* s : {"CURSOR04", "POWER22", "PI52", "SHOOT20", "POWER29", "PUSH45"})
    EXPECT_EQ(vutest::ReadFile(dir_.File(std::string(s) + ".wav")),
              restest::Builtin(vuSystem::kResourceWave, s))
        << s;
  ASSERT_EQ(Shell(kBin + "/resources/gen_music " + kSrc + "/resources/music/dream1.song " +
                  dir_.File("dream1.mid")),
            "ok");
  EXPECT_EQ(vutest::ReadFile(dir_.File("dream1.mid")), restest::BinaryFile("dream1.mid"));
}

TEST_F(Generators, AFaultySongIsRefused) {
  const char* songs[] = {
      "tempo 90\ntrack m channel 1\nsection A\nchords C\nm: c5/4 d5/4 e5/4\nplay A\n",  // bar short
      "tempo 90\ntrack m channel 1\nsection A\nchords Cxyz\nplay A\n",        // unknown chord
      "tempo 90\ntrack m channel 1\nsection A\nchords C\nm: h5/1\nplay A\n",  // unknown pitch
      "tempo 90\ntrack m channel 1\nsection A\nchords C\nplay B\n",           // no such section
  };
  for (const char* song : songs) {
    vutest::WriteFile(dir_.File("bad.song"), song);
    EXPECT_EQ(
        Shell(kBin + "/resources/gen_music " + dir_.File("bad.song") + " " + dir_.File("x.mid")),
        "failed")
        << song;
  }
}

}  // namespace
