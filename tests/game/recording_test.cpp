// Recordings of the real program: a live run on the sdl backend under Xvfb (keys from xdotool, a
// controller plugged in through SDL's virtual joystick) replays headless to the same trace; a
// recording cut by SIGKILL replays its whole frames; foreign and damaged recordings are refused.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "support/vutest.h"

namespace {

const std::string kProgram = std::string(VU_BINARY_DIR) + "/punimaru";
const std::string kLiveSession = std::string(VU_BINARY_DIR) + "/live_session";

int Status(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
}

int RunGame(const std::string& arguments) {
  vutest::UseSmallSoundFont();
  return Status(kProgram + " --headless " + arguments + " 2>err.txt");
}

size_t Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The title as a recording writes it, in UTF-8 (narrow literals here are CP932).
const std::string kTitle = reinterpret_cast<const char*>(u8"ぷにまる シューティング");

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(VU_BINARY_DIR) + "/emap.txt", dir_.File("emap.txt"));
    vutest::WriteFile("keys.txt", "30 X down\n32 X up\n400 RIGHT down\n400 X down\n402 X up\n");
  }
  vutest::TempDir dir_;
};

// What a player sends: the recording and the trace of a window run, keys and a controller mixed;
// replayed headless and in a window, it gives the same trace.
TEST_F(RecordingTest, ALiveRunInAWindowReplaysToTheSameTrace) {
  if (Status("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool";
  vutest::UseSmallSoundFont();
  std::filesystem::create_directory("run");
  // The program ends itself at frame 700; the keys land on the title and in the game.
  vutest::WriteFile("live.sh",
                    "\"$0\" 700 --window --record live.rec --trace live.jsonl & pid=$!\n"
                    "wid=$(timeout 60 xdotool search --sync --onlyvisible --pid $pid | head -n 1)\n"
                    "timeout 10 xdotool windowfocus --sync $wid 2>/dev/null\n"
                    "sleep 2.5\n"
                    "for k in Left x Right x; do xdotool keydown $k; sleep 0.3; "
                    "xdotool keyup $k; sleep 0.2; done\n"
                    "wait $pid\n");
  const std::string command =
      "env VU_PLATFORM=sdl SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$PWD/run "
      "ASAN_OPTIONS=detect_leaks=0 "
      "timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' /bin/sh -c \"$(cat live.sh)\" " +
      kLiveSession + " 2>live-err.txt";
  ASSERT_EQ(Status(command), 0) << vutest::ReadFile("live-err.txt");
  const std::string recording = vutest::ReadFile("live.rec");
  const std::string live = vutest::ReadFile("live.jsonl");
  EXPECT_EQ(Lines(live), 700u);
  for (const char* seen : {" LEFT down\n", " X down\n", " JOY0 attach ", " JOY0 BUTTON 1 down\n",
                           " JOY0 AXIS X 65535\n", "700 time "})
    EXPECT_NE(recording.find(seen), std::string::npos) << seen;
  EXPECT_NE(live.find("\"frame\":700,\"scene\":1,"), std::string::npos) << "not in the game";

  ASSERT_EQ(RunGame("--replay live.rec --trace replay.jsonl"), 0) << vutest::ReadFile("err.txt");
  EXPECT_TRUE(vutest::ReadFile("replay.jsonl") == live) << "the replay's trace differs";

  // Replayed in a window, where the keys pressed meanwhile change nothing.
  vutest::WriteFile("window.sh",
                    "\"$0\" --window --replay live.rec --trace window.jsonl & pid=$!\n"
                    "wid=$(timeout 60 xdotool search --sync --onlyvisible --pid $pid | head -n 1)\n"
                    "timeout 10 xdotool windowfocus --sync $wid 2>/dev/null\n"
                    "for k in Escape Left x Escape; do xdotool keydown $k; sleep 0.3; "
                    "xdotool keyup $k; sleep 0.2; done\n"
                    "wait $pid\n");
  const std::string window =
      "env VU_PLATFORM=sdl SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$PWD/run "
      "ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' "
      "/bin/sh -c \"$(cat window.sh)\" " +
      kProgram + " 2>window-err.txt";
  ASSERT_EQ(Status(window), 0) << vutest::ReadFile("window-err.txt");
  EXPECT_TRUE(vutest::ReadFile("window.jsonl") == live) << "the window replay's trace differs";
}

// Killed in the middle of its run, the recording keeps every frame it finished: the replay plays
// them as a run of that many frames does.
TEST_F(RecordingTest, ARecordingCutBySigkillReplaysItsWholeFrames) {
  vutest::UseSmallSoundFont();
  const std::string command =
      kProgram +
      " --headless --seed 5 --keys keys.txt --record killed.rec 2>/dev/null & pid=$!; "
      "while n=$(grep -c ' time ' killed.rec 2>/dev/null); [ \"${n:-0}\" -lt 450 ]; do "
      "sleep 0.01; done; kill -KILL $pid; wait $pid";
  EXPECT_EQ(Status(command), 128 + SIGKILL);
  // The frames whose time line is whole.
  std::string recording = vutest::ReadFile("killed.rec");
  recording.resize(recording.rfind('\n') + 1);
  long frames = 0;
  for (size_t at = recording.find(" time "); at != std::string::npos;
       at = recording.find(" time ", at + 1))
    ++frames;
  ASSERT_GE(frames, 450);
  ASSERT_EQ(RunGame("--replay killed.rec --trace replay.jsonl"), 0) << vutest::ReadFile("err.txt");
  ASSERT_EQ(RunGame("--seed 5 --keys keys.txt --frames " + std::to_string(frames) +
                    " --trace whole.jsonl"),
            0);
  const std::string replay = vutest::ReadFile("replay.jsonl");
  EXPECT_EQ(Lines(replay), static_cast<size_t>(frames));
  EXPECT_TRUE(replay == vutest::ReadFile("whole.jsonl")) << "the replay differs";
}

// Refused with status 2 before anything plays, the message naming the line and the reason.
TEST_F(RecordingTest, ForeignAndDamagedRecordingsAreRefusedNamingTheLine) {
  ASSERT_EQ(RunGame("--frames 40 --seed 9 --keys keys.txt --record good.rec"), 0);
  const std::string good = vutest::ReadFile("good.rec");
  ASSERT_EQ(good.substr(0, good.find("1 time")),
            "# A recorded session: replay it with --headless --replay FILE.\nvu-recording 1\n"
            "game " +
                kTitle + "\nscreen 640 480\nseed 9\n");
  // Lines 2-5 are the header, frame N's time is on line 5 + N (+ the key lines before it).
  const struct {
    const char* from;
    const char* to;
    std::string message;
  } cases[] = {
      {"game .*\n", "game Another Game\n",
       "line 3: recorded by another game, \"Another Game\" (this is \"" + kTitle + "\")"},
      {"screen 640 480", "screen 800 600",
       "line 4: recorded on a screen of 800x600, this game's is 640x480"},
      {"vu-recording 1\n", "",
       "line 2: not a recording: its first line must be \"vu-recording 1\""},
      {"vu-recording 1", "vu-recording 2", "line 2: a recording of a later format"},
      {"seed 9\n", "", "line 5: the header lacks its seed line before the first frame"},
      {"\n12 time 1[67]\n", "\n12 time fast\n", "line 17: expected \"FRAME time MS\""},
      {"\n12 time 1[67]\n", "\n13 time 16\n",
       "line 17: frame 13 out of order (frame 12 comes next)"},
      {"\n3 time", "\n3 time 16\nscreen 1 1\n3 time",
       "line 9: a second header line of the same kind"},
      {"\n30 X down\n", "\n30 X sideways\n", "line 35: expected down or up after the key"},
      {"\n20 time", "\n20 \x01\x02\xff\n20 time", "line 25: expected \"FRAME KEY down|up\""},
      {"\n20 time", "\n20 MOUSE LEFT down 5\n20 time", "line 25: expected \"FRAME MOUSE"},
      {"\n20 time", "\n20 JOY0 attach 70000 5\n20 time",
       "line 25: expected \"FRAME JOY0|JOY1 attach X Y\""},
      {"(.|\n)*", "", "line 1: not a recording: the file is empty"},
  };
  for (const auto& c : cases) {
    const std::string bad =
        std::regex_replace(good, std::regex(c.from), c.to, std::regex_constants::format_first_only);
    ASSERT_NE(bad, good) << c.from;
    vutest::WriteFile("bad.rec", bad);
    std::filesystem::remove("bad.jsonl");
    EXPECT_EQ(RunGame("--replay bad.rec --trace bad.jsonl"), 2) << c.message;
    const std::string err = vutest::ReadFile("err.txt");
    EXPECT_NE(err.find("vu: bad.rec: " + c.message), std::string::npos) << c.message << "\n" << err;
    // Nothing played: no trace was begun (the screen is known only after the start-up).
    EXPECT_EQ(vutest::ReadFile("bad.jsonl"), "") << c.message;
  }
  // Unreadable, and a key script that is no recording.
  EXPECT_EQ(RunGame("--replay missing.rec"), 2);
  EXPECT_NE(vutest::ReadFile("err.txt").find("cannot read the recording 'missing.rec'"),
            std::string::npos);
  EXPECT_EQ(RunGame("--replay keys.txt"), 2);
  EXPECT_NE(vutest::ReadFile("err.txt").find("line 1: not a recording"), std::string::npos);
}

}  // namespace
