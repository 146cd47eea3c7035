// Recording a session and playing it back, in one process with a plugged-in game: what the game
// saw in each frame (frame times, keys by message and by state, the mouse, a controller with its
// rest) is the same in the replay; a recording cut anywhere plays up to its last whole frame.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/replay.h"
#include "app/runner.h"
#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;
using namespace vuPlatform;

bool live = false;  // the game makes its own inputs (the recorded run), or only plays
int startups = 0;
std::string seenLine;  // what the frame saw, for its trace line

void See(long frame) {
  int dx = 0, dy = 0, cx = 0, cy = 0;
  vuSystem::JoyDirection(0, &dx, &dy);
  vuSystem::GetJoystickCentre(0, &cx, &cy);
  char text[256];
  std::snprintf(text, sizeof text,
                "%ld: seconds %.3f keyHeld %d last %d button %d lastButton %d X %d Z %d L %d "
                "pad %d %d b1 %d b12 %d centre %d %d\n",
                frame, state.frameSeconds, state.keyHeld, state.lastKeyPressed, state.buttonHeld,
                state.lastButtonPressed, KeyDown('X'), KeyDown('Z'), KeyDown(kVkLButton), dx, dy,
                vuSystem::JoyButtonDown(0, 1), vuSystem::JoyButtonDown(0, 12), cx, cy);
  seenLine = text;
}

// Each frame writes what it saw; the live run then moves the clock unevenly and posts the
// messages and moves the keys and controllers a player would before the next frame.
vuSystem::Game SessionGame() {
  vuSystem::Game game;
  game.title = "テスト";
  game.startup = [] {
    ++startups;
    vuDraw::Screen(320, 240, 1);
  };
  game.frameStep = [] {
    vuSystem::UpdateFrameClock();
    const long frame = vuSystem::RunnerFrame();
    See(frame);
    if (!live) return;
    // The next frame's time: the runner's 16 or 17 ms plus what this frame "took".
    static const int extra[] = {0, 3, 40, 0, 1, 250, 7, 0, 2, 5};
    vuHeadless::AdvanceClock(extra[frame % 10]);
    switch (frame) {
      case 2:
        PostMessage(kMsgLButtonDown, 0, (200 << 16) | 100);
        break;
      case 3:
        PostMessage(kMsgLButtonUp, 0, (201 << 16) | 101);
        PostMessage(kMsgRButtonDblClk, 0, (0xFFFF << 16) | 5);  // above the window
        vuHeadless::SetKey(kVkMenu, true);
        PostMessage(kMsgSysKeyDown, kVkMenu);
        break;
      case 4:
        vuHeadless::SetKey('Z', true);
        break;  // held with no message
      case 5:
        vuHeadless::SetKey(kVkMenu, false);
        PostMessage(kMsgSysKeyUp, kVkMenu);
        vuHeadless::AttachJoystickAt(0, 30000, 34000);
        break;
      case 6:
        vuHeadless::SetJoystickAxis(0, 0, 65535);
        vuHeadless::SetJoystickButton(0, 1, true);
        break;
      case 8:
        vuHeadless::SetJoystickAxis(0, 0, 100);
        vuHeadless::SetJoystickButton(0, 1, false);
        vuHeadless::SetJoystickButton(0, 12, true);
        break;
      case 10:
        vuHeadless::AttachJoystick(0, false);
        break;
      case 11:
        vuHeadless::AttachJoystick(0, true);
        break;  // another device, at rest
      default:
        break;
    }
  };
  game.traceFrame = [](FILE* out, int) { std::fputs(seenLine.c_str(), out); };
  return game;
}

class SessionTest : public vutest::EngineTest {
 protected:
  void TearDown() override {
    live = false;
    vuSystem::SetCurrentGame(vuSystem::Game{});
    vutest::ResetEngine();
  }
  static int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "session");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return vuSystem::Main(static_cast<int>(args.size()), argv.data(), SessionGame());
  }
  // Records 14 frames of the live game with keys from a script as well.
  void Record() {
    vutest::WriteFile("keys.txt", "2 X down\n4 X up\n7 X down\n7 X up\n9 ESCAPE down\n");
    live = true;
    ASSERT_EQ(Run({"--headless", "--frames", "14", "--seed", "77", "--keys", "keys.txt", "--record",
                   "rec.txt", "--trace", "live.txt"}),
              0);
    live = false;
  }
};

TEST_F(SessionTest, AReplaySeesWhatTheRecordedRunSaw) {
  Record();
  const std::string recording = vutest::ReadFile("rec.txt");
  // The uneven frame times and the inputs made outside the script are all in the recording.
  for (const char* line :
       {"seed 77\n", "screen 320 240\n", "3 MOUSE LEFT down 100 200\n",
        "4 MOUSE RIGHT double 5 -1\n", "4 ALT sysdown\n", "5 Z state down\n",
        "6 JOY0 attach 30000 34000\n", "7 JOY0 BUTTON 1 down\n", "9 JOY0 BUTTON 12 down\n",
        "11 JOY0 detach\n", "12 JOY0 attach 32767 32767\n", "3 time 57\n", "6 time 267\n",
        "3 LBUTTON state up\n"})
    EXPECT_NE(recording.find(line), std::string::npos) << line << recording;
  ASSERT_EQ(Run({"--headless", "--replay", "rec.txt", "--trace", "replay.txt"}), 0);
  const std::string trace = vutest::ReadFile("live.txt");
  EXPECT_NE(trace.find("6: seconds 0.267"), std::string::npos) << trace;
  EXPECT_NE(trace.find("centre 30000 34000"), std::string::npos) << trace;
  EXPECT_EQ(vutest::ReadFile("replay.txt"), trace);
  // A recording is a key script with frame times: read as one, it plays the same inputs at the
  // same times (the seed and the length are the command line's then).
  ASSERT_EQ(Run({"--headless", "--keys", "rec.txt", "--frames", "14", "--trace", "keys.txt"}), 0);
  EXPECT_EQ(vutest::ReadFile("keys.txt"), trace);
}

// A recording cut at any byte, as a kill leaves it, plays its whole frames and no more.
TEST_F(SessionTest, ACutRecordingPlaysUpToItsLastWholeFrame) {
  Record();
  const std::string recording = vutest::ReadFile("rec.txt");
  const std::string trace = vutest::ReadFile("live.txt");
  const size_t fifth = recording.find("\n5 time ") + 1;
  const size_t sixth = recording.find("\n6 time ") + 1;
  for (size_t cut = fifth; cut <= sixth + 4; ++cut) {
    vutest::WriteFile("cut.txt", recording.substr(0, cut));
    ASSERT_EQ(Run({"--headless", "--replay", "cut.txt", "--trace", "replay.txt"}), 0) << cut;
    // The time line of frame 5 ends at its newline; until that is written, frame 5 is not whole.
    const bool sixWhole = cut > recording.find('\n', sixth);
    const bool fiveWhole = cut > recording.find('\n', fifth);
    const size_t frames = sixWhole ? 6 : fiveWhole ? 5 : 4;
    size_t end = 0;
    for (size_t i = 0; i < frames; ++i) end = trace.find('\n', end) + 1;
    EXPECT_EQ(vutest::ReadFile("replay.txt"), trace.substr(0, end)) << cut;
  }
}

TEST_F(SessionTest, AnUnwritableRecordingEndsTheProgramAtTheStart) {
  startups = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"--headless", "--frames", "3", "--record", "no/such/folder/rec.txt"}), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot write the recording 'no/such/folder/rec.txt'"), std::string::npos)
      << err;
  EXPECT_EQ(startups, 0);
  EXPECT_FALSE(vuHeadless::WindowExists());
}

}  // namespace
