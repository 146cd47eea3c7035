// The program entry with a plugged-in game under the headless runner: options and their
// errors, the start-up order, frame limits, the virtual clock, the key script and the trace.
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"
#include "app/runner.h"

namespace {

using vuSystem::state;

// What the plugged-in game records while it runs. The tests read it after Run returns, and SetUp
// replaces it with a fresh one.
struct Seen {
  int startups = 0;
  int windowAtStartup = 0;
  // IsWindowed gives 0 or 1, so -1 shows that the start-up was not reached.
  int windowedAtStartup = -1;
  uint32_t lastFrameTimeAfterStartup = 0;
  uint32_t loadMs = 0;           // how long the start-up takes
  std::vector<uint32_t> clocks;  // the virtual clock in each frame
  std::vector<float> frameSeconds;
  std::vector<bool> xDown;                // X's key state in each frame
  std::vector<std::pair<int, int>> keys;  // key, frames run before it arrived
  int firstRand = -1;
};
// Global because the game's callbacks below capture nothing and can reach their record only this
// way.
Seen seen;

// Builds the game afresh for each Run. Its callbacks do no drawing; they note the engine's state
// at the moment they are called.
vuSystem::Game TestGame() {
  vuSystem::Game game;
  game.title = "テスト";
  game.startup = [] {
    ++seen.startups;
    seen.windowAtStartup = state.windowHandle;
    seen.windowedAtStartup = vuSystem::IsWindowed();
    seen.firstRand = vuSystem::Rand();
    // Moves the virtual clock inside the start-up to imitate a slow load; with the default of 0
    // the clock stays where it was.
    vuHeadless::AdvanceClock(seen.loadMs);
  };
  game.frameStep = [] {
    // The frame clock is updated first, so the frameSeconds stored below is this frame's own and
    // not the one before it.
    vuSystem::UpdateFrameClock();
    seen.clocks.push_back(vuHeadless::Clock());
    seen.frameSeconds.push_back(state.frameSeconds);
    seen.xDown.push_back(vuPlatform::KeyDown('X'));
  };
  game.onKeyDown = [](int key) {
    // The size of clocks is the number of frame steps already run, so a key delivered just before
    // frame 2 is stored with 1.
    seen.keys.emplace_back(key, static_cast<int>(seen.clocks.size()));
  };
  game.traceFrame = [](FILE* out, int frame) { std::fprintf(out, "{\"frame\":%d}\n", frame); };
  return game;
}

class EntryTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    seen = Seen{};
  }
  void TearDown() override {
    vuSystem::SetCurrentGame(vuSystem::Game{});
    vuHeadless::SetWindowCreationFails(false);
    vutest::ResetEngine();
  }
  static int Run(std::vector<std::string> args, const vuSystem::Game& game = TestGame()) {
    args.insert(args.begin(), "punimaru");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return vuSystem::Main(static_cast<int>(args.size()), argv.data(), game);
  }
  // The test game with a screen set up in its start-up, so that shots have a picture.
  static vuSystem::Game ScreenGame() {
    vuSystem::Game game = TestGame();
    game.startup = [] { vuDraw::Screen(64, 48, 1); };
    return game;
  }
};

TEST_F(EntryTest, FramesRunUntilTheLimitOnTheVirtualClock) {
  EXPECT_EQ(Run({"--headless", "--frames", "5", "--seed", "1"}), 0);
  EXPECT_EQ(seen.startups, 1);
  EXPECT_EQ(seen.windowAtStartup, 1);
  EXPECT_EQ(seen.firstRand, 41);  // the classic generator seeded with 1
  // Without --fps the rate is 60, and frame n stands at n x 1000 / 60 rounded: 16.67 gives 17,
  // 33.33 gives 33, then 50, 66.67 gives 67 and 83.33 gives 83. Rounding the running total keeps
  // the error from adding up.
  EXPECT_EQ(seen.clocks, (std::vector<uint32_t>{17, 33, 50, 67, 83}));
  EXPECT_EQ(vuSystem::RunnerFrame(), 5);
  // The run ended through the shutdown and the window's close.
  EXPECT_EQ(state.shutdownDone, 1);
  EXPECT_EQ(state.closeState, 2);
  EXPECT_FALSE(vuHeadless::WindowExists());
  // The stored command line is the arguments joined by single spaces, without the program name.
  EXPECT_EQ(state.commandLine, "--headless --frames 5 --seed 1");
}

// Full screen unless asked for a window; the flag follows the options, so a game's own
// IsWindowed answers truthfully.
TEST_F(EntryTest, WindowOptionsClearTheFullScreenFlag) {
  // The last row has no --window: giving a scale is enough to ask for one.
  const std::vector<std::pair<std::vector<std::string>, int>> cases = {
      {{"--headless", "--frames", "1"}, 0},
      {{"--headless", "--frames", "1", "--window"}, 1},
      {{"--headless", "--frames", "1", "--scale", "2"}, 1},
  };
  for (const auto& [args, windowed] : cases) {
    // Set again for each row, because a windowed run is expected to clear it and the next row must
    // start from full screen.
    state.fullScreen = 1;
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(seen.windowedAtStartup, windowed) << args.back();
  }
}

TEST_F(EntryTest, TheClockAdvancesRoundedThousandthsOfTheFrameRate) {
  EXPECT_EQ(Run({"--headless", "--frames", "4", "--fps", "30"}), 0);
  // At 30 frames a second the totals 33.33, 66.67, 100 and 133.33 round to these values.
  EXPECT_EQ(seen.clocks, (std::vector<uint32_t>{33, 67, 100, 133}));
  EXPECT_EQ(Run({"--headless", "--frames", "3", "--fps", "7.5"}), 0);
  // The first four entries are still those of the run at 30. The second run starts again from
  // zero: at 7.5 frames a second each frame lasts 133.33 ms, giving 133, 267 and 400.
  EXPECT_EQ(seen.clocks, (std::vector<uint32_t>{33, 67, 100, 133, 133, 267, 400}));
}

// The loading time of the game's start-up is not the first frame's, and frames go on from
// where the clock stood.
TEST_F(EntryTest, TheFirstFrameCountsFromTheEndOfStartUp) {
  seen.loadMs = 500;
  EXPECT_EQ(Run({"--headless", "--frames", "2"}), 0);
  // Start-up leaves the clock at 500, and the frames add 16.67 and 33.33 to that: 517 and 533.
  EXPECT_EQ(seen.clocks, (std::vector<uint32_t>{517, 533}));
  // The first frame measures 517 - 500 = 17 ms. Were the clock not restarted after the start-up,
  // it would measure 517.
  EXPECT_EQ(seen.frameSeconds, (std::vector<float>{0.017f, 0.016f}));
}

TEST_F(EntryTest, AKeyScriptPressesKeysBeforeTheirFrame) {
  // The script's lines are out of frame order on purpose, mix key names with a number (88 is the
  // code of X), and include a comment and a blank line.
  vutest::WriteFile("keys.txt",
                    "# X held through frames 2 and 3\n2 X down\n\n4 88 up\n3 ESCAPE down\n");
  // The old content must be gone afterwards, which shows that the trace replaces a file and does
  // not append to it.
  vutest::WriteFile("trace.txt", "old");
  EXPECT_EQ(Run({"--headless", "--frames", "5", "--keys", "keys.txt", "--trace", "trace.txt"}), 0);
  // The press arrives before frame 2 and the release before frame 4, so frames 2 and 3 see the key
  // down.
  EXPECT_EQ(seen.xDown, (std::vector<bool>{false, true, true, false, false}));
  // The second number counts the frames already run: 1 for the press of frame 2, 2 for that of
  // frame 3. The release of X leaves no entry, as onKeyDown hears presses only.
  EXPECT_EQ(seen.keys, (std::vector<std::pair<int, int>>{{'X', 1}, {vuPlatform::kVkEscape, 2}}));
  EXPECT_EQ(vutest::ReadFile("trace.txt"),
            "{\"frame\":1}\n{\"frame\":2}\n{\"frame\":3}\n{\"frame\":4}\n{\"frame\":5}\n");
}

TEST_F(EntryTest, HelpPrintsTheOptionsAndBadOptionsEndWithStatusTwo) {
  EXPECT_EQ(Run({"--help"}), 0);
  // Help ends with status 0 but still before the game's start-up.
  EXPECT_EQ(seen.startups, 0);
  vutest::WriteFile("bad.txt", "1 X sideways\n");
  // Covers an unknown option, a missing value, numbers that are negative, malformed or out of
  // range, and files that cannot be read, parsed or created. bad.txt is written above; missing.txt
  // is deliberately not.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--headless", "--frames"},
      {"--headless", "--frames", "-1"},
      {"--headless", "--frames", "ten"},
      {"--headless", "--fps", "0"},
      {"--headless", "--seed", "x"},
      {"--scale", "0"},
      {"--scale", "17"},
      {"--headless", "--shot", "5"},
      {"--headless", "--shot", "x:a.bmp"},
      {"--headless", "--keys", "missing.txt"},
      {"--headless", "--keys", "bad.txt"},
      {"--headless", "--trace", "no/such/folder/trace.txt"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(Run(args), 2);
  }
  // The counter adds up over all the runs above, so one check shows that no refused command line
  // reached the start-up.
  EXPECT_EQ(seen.startups, 0);
}

TEST_F(EntryTest, RunnerOptionsWithoutTheHeadlessBackendAreRefused) {
  const char* old = std::getenv("VU_PLATFORM");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("VU_PLATFORM", "sdl", 1);
  int status = Run({"--frames", "3"});
  setenv("VU_PLATFORM", saved.c_str(), 1);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(seen.startups, 0);
}

// No display: one line on standard error and status 1, not the success the original reported.
TEST_F(EntryTest, AWindowThatCannotBeCreatedEndsWithStatusOne) {
  // Stays in force until TearDown switches it off.
  vuHeadless::SetWindowCreationFails(true);
  // The capture must begin before the run and be ended by GetCapturedStderr, which also hands back
  // the text.
  testing::internal::CaptureStderr();
  int status = Run({"--headless", "--frames", "3"});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(seen.startups, 0);
  EXPECT_NE(err.find("cannot create the window"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // exactly one line
}

// What the runner writes, it writes or says it could not: a shot or a trace the disk refuses,
// at whatever frame, ends the run with status 1 and a line naming the file; a shot after the
// last frame is refused before the run.
TEST_F(EntryTest, ShotsAndTracesThatCannotBeWrittenAreSaidAndEndWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* said;
  } cases[] = {
      {{"--frames", "3", "--shot", "3:/nonexistent/x.bmp"},
       1,
       "vu: cannot write the shot of frame 3 to '/nonexistent/x.bmp': No such file or directory\n"},
      {{"--frames", "12", "--shot", "2:a.bmp", "--shot", "10:/dev/full"},
       1,
       "vu: cannot write the shot of frame 10 to '/dev/full': No space left on device\n"},
      {{"--frames", "3", "--trace", "/dev/full"},
       1,
       "vu: cannot write the trace '/dev/full' at frame 1: No space left on device\n"},
      {{"--frames", "3", "--shot", "10:a.bmp"},
       2,
       "vu: --shot 10:a.bmp is past the last frame (--frames 3)\n"},
      {{"--frames", "3", "--shot", "3:b.bmp"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--headless");
    SCOPED_TRACE(args.back());
    testing::internal::CaptureStderr();
    const int status = Run(args, ScreenGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(status, c.status);
  }
  EXPECT_EQ(vutest::ReadFile("a.bmp").substr(0, 2), "BM") << "the good shot of the run was kept";
  EXPECT_EQ(vutest::ReadFile("b.bmp").substr(0, 2), "BM");
}

// A game that never sets up its screen is told so, once, at the end of the run.
TEST_F(EntryTest, ARunWithoutTheScreenSetUpSaysSoOnce) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"--headless", "--frames", "4"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: the run ended without the screen ever set up (the game never called "
            "vuDraw::Screen)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run({"--headless", "--frames", "4"}, ScreenGame()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// --help names the game's own picture size; the window opens at it.
TEST_F(EntryTest, HelpNamesTheGamesOwnSize) {
  vuSystem::Game game = TestGame();
  game.width = 320;
  game.height = 200;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run({"--help"}, game), 0);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_NE(help.find("window of 320x200 times N"), std::string::npos) << help;
  EXPECT_EQ(help.find("640x480"), std::string::npos) << help;
}

// A game that writes no trace line of its own gets the runner's: the frame, its scene (null when
// it names none), the frame time it measured and the virtual clock.
TEST_F(EntryTest, TheTraceOfAGameWithoutItsOwnLineHasTheRunnersFields) {
  vuSystem::Game game = TestGame();
  game.traceFrame = nullptr;
  EXPECT_EQ(Run({"--headless", "--frames", "2", "--trace", "plain.txt"}, game), 0);
  EXPECT_EQ(vutest::ReadFile("plain.txt"),
            "{\"frame\":1,\"scene\":null,\"frameSeconds\":0.017000,\"clock\":17}\n"
            "{\"frame\":2,\"scene\":null,\"frameSeconds\":0.016000,\"clock\":33}\n");
  game.scene = [] { return 4; };
  EXPECT_EQ(Run({"--headless", "--frames", "1", "--trace", "scene.txt"}, game), 0);
  EXPECT_EQ(vutest::ReadFile("scene.txt"),
            "{\"frame\":1,\"scene\":4,\"frameSeconds\":0.017000,\"clock\":17}\n");
}

TEST_F(EntryTest, TheGeneratorRepeatsTheClassicSequence) {
  vuSystem::Srand(1);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(vuSystem::Rand());
  EXPECT_EQ(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  // Seeding again starts the sequence from its first number instead of going on with the sixth.
  vuSystem::Srand(1);
  EXPECT_EQ(vuSystem::Rand(), 41);
}

TEST(KeyScriptTest, LinesParseOrFailNamingTheLine) {
  struct Case {
    const char* text;
    bool ok;
    const char* error;  // start of the message when it fails
  } cases[] = {
      {"1 LEFT down\n", true, ""},
      {"  # comment\n\n7 x up", false, "line 3"},  // lower-case names are not keys
      {"3 X down extra\n", false, "line 1"},
      {"0 X down\n", false, "line 1"},
      {"1 X\n", false, "line 1"},
      {"1 NOSUCHKEY down\n", false, "line 1"},
      {"1 X pressed\n", false, "line 1"},
      {"1 X down\n2 300 down\n", false, "line 2"},
      // A name is read whole: nothing may follow a known key.
      {"1 F24 down\n2 F1 up\n3 12 down\n", true, ""},
      {"1 F2x down\n", false, "line 1: unknown key name 'F2x'"},
      {"1 X down\n2 F24|junk down\n", false, "line 2: unknown key name 'F24|junk'"},
      {"1 12junk down\n", false, "line 1: unknown key name '12junk'"},
      {"1 F25 down\n", false, "line 1: unknown key name 'F25'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    FILE* in = fmemopen(text.data(), text.size(), "r");
    std::vector<vuSystem::ScriptEvent> events;
    std::string error;
    EXPECT_EQ(vuSystem::ParseKeyScript(in, &events, &error), c.ok) << error;
    std::fclose(in);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(KeyScriptTest, EventsAreOrderedByFrameKeepingFileOrderWithinAFrame) {
  std::string text = "5 X up\n2 LEFT down\n2 RIGHT down\n3 F10 down\n2 LEFT up\n";
  text += std::string(300, ' ') + "\n";  // a blank line longer than the line buffer
  FILE* in = fmemopen(text.data(), text.size(), "r");
  std::vector<vuSystem::ScriptEvent> events;
  std::string error;
  bool ok = vuSystem::ParseKeyScript(in, &events, &error);
  std::fclose(in);
  EXPECT_FALSE(ok);  // too long to be a script line
  EXPECT_EQ(error.rfind("line 6", 0), 0u) << error;

  text = "5 X up\n2 LEFT down\n2 RIGHT down\n3 F10 down\n2 LEFT up\n";
  in = fmemopen(text.data(), text.size(), "r");
  // Emptied so that events stored before the failed parse, if any, cannot mix with the new ones.
  events.clear();
  ASSERT_TRUE(vuSystem::ParseKeyScript(in, &events, &error));
  std::fclose(in);
  std::vector<std::tuple<long, int, bool>> got;
  for (const auto& e : events) got.emplace_back(e.frame, e.key, e.down);
  // Frame 5 moves from first to last, while the three events of frame 2 keep their file order. If
  // sorting swapped the two LEFT lines, the key would be released before its press and stay down.
  EXPECT_EQ(got, (std::vector<std::tuple<long, int, bool>>{{2, vuPlatform::kVkLeft, true},
                                                           {2, vuPlatform::kVkRight, true},
                                                           {2, vuPlatform::kVkLeft, false},
                                                           {3, vuPlatform::kVkF10, true},
                                                           {5, 'X', false}}));
}

TEST(KeyScriptTest, JoystickLinesMoveAxesPressButtonsAndPlugDevices) {
  std::string text =
      "1 JOY0 attach\n2 JOY1 AXIS X 65535\n2 JOY0 BUTTON A down\n3 JOY0 BUTTON 7 up\n"
      "3 JOY1 AXIS Y 0\n4 JOY1 detach\n4 JOY0 BUTTON LEFT down\n";
  FILE* in = fmemopen(text.data(), text.size(), "r");
  std::vector<vuSystem::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(vuSystem::ParseKeyScript(in, &events, &error)) << error;
  std::fclose(in);
  using vuSystem::kScriptJoyAttach, vuSystem::kScriptJoyAxis, vuSystem::kScriptJoyButton;
  // action, joystick, index, value, down
  std::vector<std::tuple<int, int, int, int, bool>> got;
  for (const auto& e : events) got.emplace_back(e.action, e.joystick, e.index, e.value, e.down);
  // Axes X and Y become index 0 and 1, button A becomes 1, LEFT becomes 14, and a numbered button
  // keeps its number. For attach lines the down flag tells plugging in from pulling out. Fields
  // that a line does not use stay 0 or false.
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int, int, bool>>{
                     {kScriptJoyAttach, 0, 0, 0, true},
                     {kScriptJoyAxis, 1, 0, 65535, false},
                     {kScriptJoyButton, 0, 1, 0, true},
                     {kScriptJoyButton, 0, 7, 0, false},
                     {kScriptJoyAxis, 1, 1, 0, false},
                     {kScriptJoyAttach, 1, 0, 0, false},
                     {kScriptJoyButton, 0, 14, 0, true}}));

  // Each line breaks one rule: joystick 2, where 0 and 1 are accepted above, an axis other than X
  // and Y, values just outside 0 to 65535, button 33, a wrong or missing word, or a word too many.
  for (const char* bad : {"1 JOY2 attach\n", "1 JOY0 AXIS Z 5\n", "1 JOY0 AXIS X 65536\n",
                          "1 JOY0 AXIS X -1\n", "1 JOY0 BUTTON 33 down\n",
                          "1 JOY0 BUTTON A pressed\n", "1 JOY0 BUTTON A\n", "1 JOY plug\n",
                          "1 JOY0 attach now\n", "1 JOY0 BUTTON A down x\n"}) {
    // A copy that fmemopen can read from; it lives until the end of this pass, after the stream is
    // closed.
    std::string line = bad;
    in = fmemopen(line.data(), line.size(), "r");
    events.clear();
    EXPECT_FALSE(vuSystem::ParseKeyScript(in, &events, &error)) << bad;
    std::fclose(in);
  }
}

}  // namespace
