// The headless runner on the real program: the same seed, script and frame rate give the same
// trace and the same pictures every time; a missing stage map ends the program with -1.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/vutest.h"

namespace {

const std::string kProgram = std::string(VU_BINARY_DIR) + "/punimaru";

int RunGame(const std::string& arguments) {
  vutest::UseSmallSoundFont();
  std::string command = kProgram + " --headless " + arguments + " 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(VU_BINARY_DIR) + "/emap.txt", dir_.File("emap.txt"));
    vutest::WriteFile("keys.txt",
                      "# start a game, sweep and fire\n"
                      "30 X down\n32 X up\n400 RIGHT down\n400 X down\n402 X up\n"
                      "440 X down\n442 X up\n520 RIGHT up\n520 LEFT down\n600 X down\n");
  }
  vutest::TempDir dir_;
};

TEST_F(ReplayTest, TheSameInputReplaysTheSameGame) {
  for (const char* run : {"a", "b"}) {
    std::string args = std::string("--frames 700 --seed 42 --keys keys.txt --trace trace-") + run +
                       ".jsonl --shot 650:shot-" + run + ".bmp";
    ASSERT_EQ(RunGame(args), 0);
  }
  std::string trace = vutest::ReadFile("trace-a.jsonl");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 700);
  EXPECT_NE(trace.find("\"frame\":700,\"scene\":1,"), std::string::npos);  // playing by then
  EXPECT_EQ(trace, vutest::ReadFile("trace-b.jsonl"));
  std::string shot = vutest::ReadFile("shot-a.bmp");
  EXPECT_EQ(shot.size(), 58u + 640u * 480u * 3u);
  EXPECT_EQ(shot, vutest::ReadFile("shot-b.bmp"));
}

// A gamepad holds the keys the game reads, so the same presses in the same frames play the same
// game: A for X, the stick or the pad for the arrows, Start selecting on the title, and Back
// returning to the title as Escape does.
TEST_F(ReplayTest, AGamepadPlaysTheSameGameAsTheKeyboard) {
  const std::string ending = "650 ESCAPE down\n652 ESCAPE up\n";
  vutest::WriteFile("keys-escape.txt", vutest::ReadFile("keys.txt") + ending);
  vutest::WriteFile("stick.txt",
                    "30 JOY0 BUTTON A down\n32 JOY0 BUTTON A up\n400 JOY0 AXIS X 65535\n"
                    "400 JOY0 BUTTON A down\n402 JOY0 BUTTON A up\n440 JOY0 BUTTON A down\n"
                    "442 JOY0 BUTTON A up\n520 JOY0 AXIS X 0\n600 JOY0 BUTTON A down\n"
                    "650 JOY0 BUTTON BACK down\n652 JOY0 BUTTON BACK up\n");
  vutest::WriteFile("pad.txt",
                    "30 JOY0 BUTTON START down\n32 JOY0 BUTTON START up\n"
                    "400 JOY0 BUTTON RIGHT down\n400 JOY0 BUTTON A down\n402 JOY0 BUTTON A up\n"
                    "440 JOY0 BUTTON A down\n442 JOY0 BUTTON A up\n520 JOY0 BUTTON RIGHT up\n"
                    "520 JOY0 BUTTON LEFT down\n600 JOY0 BUTTON A down\n"
                    "650 JOY0 BUTTON BACK down\n652 JOY0 BUTTON BACK up\n");
  for (const char* script : {"keys-escape", "stick", "pad"}) {
    std::string args = std::string("--frames 700 --seed 42 --keys ") + script +
                       ".txt --trace " + script + ".jsonl";
    ASSERT_EQ(RunGame(args), 0) << script;
  }
  std::string keyboard = vutest::ReadFile("keys-escape.jsonl");
  // The shots hit: a score before Back, and the title after it.
  EXPECT_NE(keyboard.find("\"frame\":649,\"scene\":1,\"score\":90,"), std::string::npos);
  EXPECT_NE(keyboard.find("\"frame\":700,\"scene\":3,"), std::string::npos);
  EXPECT_TRUE(vutest::ReadFile("stick.jsonl") == keyboard) << "the stick's game differs";
  EXPECT_TRUE(vutest::ReadFile("pad.jsonl") == keyboard) << "the pad's game differs";
}

TEST_F(ReplayTest, AnotherSeedPlaysAnotherGame) {
  ASSERT_EQ(RunGame("--frames 700 --seed 1 --keys keys.txt --trace one.jsonl"), 0);
  ASSERT_EQ(RunGame("--frames 700 --seed 2 --keys keys.txt --trace two.jsonl"), 0);
  EXPECT_NE(vutest::ReadFile("one.jsonl"), vutest::ReadFile("two.jsonl"));
}

TEST_F(ReplayTest, AMissingStageMapEndsTheProgramWithMinusOne) {
  std::filesystem::remove("emap.txt");
  EXPECT_EQ(RunGame("--frames 10 --audio-out missing.wav"), 255);  // exit(-1) as the shell sees it
  EXPECT_EQ(vutest::ReadFile("missing.wav").substr(0, 4), "RIFF");  // the runner still wrote it
}

// The quit item ends the program at once with status 0, and what the runner writes is whole:
// the trace has every frame run, the quit frame's too, and the WAVE file holds the same sound
// as a run stopped by --frames on that frame.
TEST_F(ReplayTest, TheQuitItemEndsWithStatusZeroAndTheRunnersFilesWhole) {
  const std::string down =
      "5 DOWN down\n6 DOWN up\n8 DOWN down\n9 DOWN up\n11 DOWN down\n12 DOWN up\n";
  vutest::WriteFile("down.txt", down);
  vutest::WriteFile("quit.txt", down + "14 X down\n");
  ASSERT_EQ(RunGame("--frames 14 --seed 3 --keys down.txt --trace down.jsonl --audio-out down.wav"),
            0);
  ASSERT_EQ(
      RunGame("--frames 100 --seed 3 --keys quit.txt --trace quit.jsonl --audio-out quit.wav"), 0);
  const std::string trace = vutest::ReadFile("quit.jsonl");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 14);
  EXPECT_NE(trace.find("{\"frame\":14,\"scene\":3,"), std::string::npos) << trace;
  EXPECT_EQ(trace, vutest::ReadFile("down.jsonl"));

  const std::string wave = vutest::ReadFile("quit.wav");
  ASSERT_GT(wave.size(), 44u) << "no WAVE file";
  EXPECT_EQ(wave.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(wave.compare(8, 4, "WAVE"), 0);
  EXPECT_EQ(wave, vutest::ReadFile("down.wav"));
  EXPECT_NE(wave.find_first_not_of('\0', 44), std::string::npos) << "the cursor sounds are missing";
}

}  // namespace
