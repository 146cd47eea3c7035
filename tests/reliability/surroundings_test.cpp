// The game as a program in surroundings that fail: files beside it missing, damaged or
// unreadable, no fonts, no soundfont, no display that answers, no audio device, a working
// directory it may not write. Each run must end normally with no sanitizer report, and where the
// failure cannot change the picture, show exactly the frame a run in good surroundings shows.
#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "reliability/program_run.h"

namespace {

using reltest::Launch;
using reltest::Outcome;
using reltest::ProgramFolder;

constexpr int kShotFrame = 200;  // in the game scene, the formation and the HUD on screen
constexpr int kFrames = 220;

// One run of the game from its own folder: a working directory holding the stage map (and
// whatever the test adds), the key script, a trace and a screenshot of frame kShotFrame.
class GameProgram {
 public:
  GameProgram() {
    mkdir(work().c_str(), 0755);
    mkdir(out().c_str(), 0777);
    chmod(out().c_str(), 0777);  // whoever the game runs as writes its trace here
    vutest::WriteFile(work() + "/emap.txt",
                      vutest::ReadFile(reltest::BuildDir() + "/emap.txt"));
  }
  const ProgramFolder& folder() const { return folder_; }
  std::string work() const { return folder_.File("work"); }
  std::string out() const { return folder_.File("out"); }
  // Everything the build puts beside the game.
  void PlaceAll() const {
    for (const char* name : {"dream1.mid", "nostalgia1.mid", "push45.wav"}) folder_.Place(name);
  }

  Outcome Run(const char* keys, int frames, Launch launch = {}) const {
    vutest::WriteFile(out() + "/keys.txt", keys);
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     std::to_string(frames),
                                     "--fps",
                                     "30",
                                     "--seed",
                                     "7",
                                     "--keys",
                                     out() + "/keys.txt",
                                     "--trace",
                                     out() + "/trace.txt"};
    // A shot past the last frame is refused, so a short run takes none.
    if (frames >= kShotFrame) {
      args.push_back("--shot");
      args.push_back(std::to_string(kShotFrame) + ":" + out() + "/shot.bmp");
    }
    launch.args.insert(launch.args.begin(), args.begin(), args.end());
    if (launch.cwd == ".") launch.cwd = work();
    return reltest::RunProgram(folder_.program(), launch);
  }
  std::string Trace() const { return vutest::ReadFile(out() + "/trace.txt"); }
  std::string Shot() const { return vutest::ReadFile(out() + "/shot.bmp"); }

 private:
  ProgramFolder folder_;
};

::testing::AssertionResult EndedWell(const Outcome& o) {
  if (o.timedOut) return ::testing::AssertionFailure() << "did not end:\n" << o.err;
  if (!o.exited || o.status != 0)
    return ::testing::AssertionFailure() << "status " << o.status << ", signal " << o.signal
                                         << ":\n" << o.err;
  if (reltest::HasSanitizerReport(o.err))
    return ::testing::AssertionFailure() << "sanitizer report:\n" << o.err;
  return ::testing::AssertionSuccess();
}

bool ReachedGame(const std::string& trace) {
  const std::vector<int> scenes = reltest::TraceScenes(trace);
  return scenes.size() == static_cast<size_t>(kFrames) && scenes[kShotFrame - 1] == 1;
}

// The frame of a run in good surroundings, made once.
const std::string& ReferenceShot() {
  static const std::string shot = [] {
    GameProgram game;
    game.PlaceAll();
    const Outcome o = game.Run(reltest::kStartAndIdle, kFrames);
    EXPECT_TRUE(EndedWell(o));
    EXPECT_TRUE(ReachedGame(game.Trace()));
    return game.Shot();
  }();
  return shot;
}

// ---- files beside the game ------------------------------------------------------------------

struct BesideCase {
  const char* name;
  std::function<void(const GameProgram&)> arrange;
  bool asNobody;            // run as a user for whom mode 000 means unreadable
  const char* errorSource;  // an error box is shown for this operation, or nullptr for none
};

const std::string kJunk = reltest::Bytes("BM\x10\x00\x00\x00garbage\x00\xff") + std::string(300, 'z');
const char* const kPictures[] = {"IMG_CHARA", "IMG_BACK", "IMG_MISSILE", "IMG_MATERIAL",
                                 "IMG_CHARAMATERIAL", "IMG_TITLE", "IMG_MANUAL"};
const char* const kSoundAndMusic[] = {"dream1.mid", "nostalgia1.mid", "push45.wav"};

void WriteAll(const GameProgram& g, const char* const* names, size_t count, const std::string& bytes,
              mode_t mode) {
  for (size_t i = 0; i < count; ++i) {
    g.folder().Write(names[i], bytes);
    chmod(g.folder().File(names[i]).c_str(), mode);
  }
}

const BesideCase kBesideCases[] = {
    {"MusicAndSoundMissing", [](const GameProgram&) {}, false, "vuSound::LoadObject"},
    {"DamagedPictures",
     [](const GameProgram& g) {
       g.PlaceAll();
       WriteAll(g, kPictures, std::size(kPictures), kJunk, 0644);
     },
     false, nullptr},
    {"EmptyPictures",
     [](const GameProgram& g) {
       g.PlaceAll();
       WriteAll(g, kPictures, std::size(kPictures), "", 0644);
     },
     false, nullptr},
    {"DamagedMusicAndSound",
     [](const GameProgram& g) {
       WriteAll(g, kSoundAndMusic, std::size(kSoundAndMusic), kJunk, 0644);
     },
     false, "vuSound::LoadObject"},
    {"UnreadableFiles",
     [](const GameProgram& g) {
       for (const char* name : kSoundAndMusic) {
         g.folder().Place(name);
         chmod(g.folder().File(name).c_str(), 0);
       }
       WriteAll(g, kPictures, std::size(kPictures), kJunk, 0);
     },
     true, "vuSound::LoadObject"},
    {"FoldersInPlaceOfFiles",
     [](const GameProgram& g) {
       for (const char* name : kSoundAndMusic) mkdir(g.folder().File(name).c_str(), 0755);
       mkdir(g.folder().File("IMG_CHARA").c_str(), 0755);
     },
     false, "vuSound::LoadObject"},
};

class BesideTheGame : public ::testing::TestWithParam<BesideCase> {};

// The pictures come from the game itself whenever a file beside it cannot be read, and sound
// and music never touch the picture: the frame is the same, only the sound is missing.
TEST_P(BesideTheGame, RunsOnAndShowsTheSameFrame) {
  const BesideCase& c = GetParam();
  const std::string& reference = ReferenceShot();
  GameProgram game;
  c.arrange(game);
  Launch launch;
  launch.asNobody = c.asNobody;
  const Outcome o = game.Run(reltest::kStartAndIdle, kFrames, launch);
  ASSERT_TRUE(EndedWell(o));
  EXPECT_TRUE(ReachedGame(game.Trace()));
  const std::string shot = game.Shot();
  EXPECT_FALSE(shot.empty());
  EXPECT_TRUE(shot == reference) << "the frame differs from the one in good surroundings";
  if (c.errorSource != nullptr) {
    EXPECT_NE(o.err.find(c.errorSource), std::string::npos) << o.err;
  } else {
    EXPECT_EQ(o.err.find(reltest::kErrorBoxTitle), std::string::npos) << o.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BesideTheGame, ::testing::ValuesIn(kBesideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- fonts and soundfont --------------------------------------------------------------------

// Fontconfig set-ups without the Japanese faces: with no font at all the HUD's digits go
// undrawn and one line says so; with only Latin fonts the nearest face draws them. Either way
// the game plays on without an error box.
struct FontCase {
  const char* name;
  std::string folder;  // the one font folder fontconfig is given
  bool textDrawn;
};

class FontsTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontsTest, TheGamePlaysOn) {
  const FontCase& c = GetParam();
  if (!c.folder.empty() && c.folder[0] == '/' && !std::filesystem::exists(c.folder))
    GTEST_SKIP() << c.folder << " is not installed";
  GameProgram game;
  game.PlaceAll();
  const std::string folder = c.folder.empty() ? game.out() + "/none" : c.folder;
  vutest::WriteFile(game.out() + "/fonts.conf",
                    "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder + "</dir><cachedir>" +
                        game.out() + "/cache</cachedir></fontconfig>\n");
  Launch launch;
  launch.env = {"FONTCONFIG_FILE=" + game.out() + "/fonts.conf", "FONTCONFIG_PATH"};
  const Outcome o = game.Run(reltest::kStartAndIdle, kFrames, launch);
  ASSERT_TRUE(EndedWell(o));
  EXPECT_TRUE(ReachedGame(game.Trace()));
  EXPECT_EQ(o.err.find("no usable font") == std::string::npos, c.textDrawn) << o.err;
  EXPECT_EQ(o.err.find(reltest::kErrorBoxTitle), std::string::npos) << o.err;
  EXPECT_FALSE(game.Shot().empty());
}

INSTANTIATE_TEST_SUITE_P(Surroundings, FontsTest,
                         ::testing::Values(FontCase{"NoFontsAtAll", "", false},
                                           FontCase{"OnlyLatinFonts",
                                                    "/usr/share/fonts/truetype/dejavu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No soundfont anywhere: VU_SOUNDFONT names nothing and the machine's soundfont folders are
// hidden (a private mount namespace, where the system allows one). Music stays silent, said
// once, and the game plays on showing the same frames.
TEST(Surroundings, NoSoundfontLeavesOnlyTheMusicSilent) {
  const std::string& reference = ReferenceShot();
  GameProgram game;
  game.PlaceAll();
  // The program runs through unshare and sh: a tmpfs over /usr/share/sounds hides every
  // soundfont the synthesiser would find by itself.
  Launch launch;
  launch.env = {"VU_SOUNDFONT=" + game.out() + "/missing.sf2"};
  launch.cwd = game.work();
  const std::string script = "mount -t tmpfs none /usr/share/sounds 2>/dev/null || exit 77; "
                             "exec \"$0\" \"$@\"";
  std::vector<std::string> prefix = {"--mount"};
  if (!reltest::RunningAsRoot()) prefix.insert(prefix.begin(), "--map-root-user");
  prefix.insert(prefix.end(), {"/bin/sh", "-c", script, game.folder().program()});
  vutest::WriteFile(game.out() + "/keys.txt", reltest::kStartAndIdle);
  launch.args = prefix;
  launch.args.insert(launch.args.end(),
                     {"--headless", "--frames", std::to_string(kFrames), "--fps", "30", "--seed",
                      "7", "--keys", game.out() + "/keys.txt", "--trace",
                      game.out() + "/trace.txt", "--shot",
                      std::to_string(kShotFrame) + ":" + game.out() + "/shot.bmp"});
  const Outcome o = reltest::RunProgram("/usr/bin/unshare", launch);
  if (o.exited && (o.status == 77 || (o.status == 1 && o.err.find("unshare") != std::string::npos)))
    GTEST_SKIP() << "no private mount namespace here: " << o.err;
  ASSERT_TRUE(EndedWell(o));
  EXPECT_TRUE(ReachedGame(game.Trace()));
  EXPECT_NE(o.err.find("VU_SOUNDFONT names no soundfont file"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("no music: no General MIDI soundfont found"), std::string::npos) << o.err;
  EXPECT_TRUE(game.Shot() == reference);
}

// A soundfont that is not one: refused before the synthesiser reads it, music silent.
TEST(Surroundings, ADamagedSoundfontLeavesOnlyTheMusicSilent) {
  const std::string& reference = ReferenceShot();
  GameProgram game;
  game.PlaceAll();
  vutest::WriteFile(game.out() + "/broken.sf2", "RIFF\x10\x00\x00\x00sfbkLIST" + kJunk);
  Launch launch;
  launch.env = {"VU_SOUNDFONT=" + game.out() + "/broken.sf2"};
  const Outcome o = game.Run(reltest::kStartAndIdle, kFrames, launch);
  ASSERT_TRUE(EndedWell(o));
  EXPECT_TRUE(ReachedGame(game.Trace()));
  EXPECT_NE(o.err.find("cannot be loaded"), std::string::npos) << o.err;
  EXPECT_TRUE(game.Shot() == reference);
}

// ---- display and audio device ---------------------------------------------------------------

// A display named but not there (no server behind DISPLAY): status 1 and one line, no crash.
TEST(Surroundings, ADisplayThatDoesNotAnswerEndsWithOneLine) {
  ProgramFolder folder;
  Launch launch;
  launch.env = {"VU_PLATFORM=sdl", "DISPLAY=:987", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                "XDG_RUNTIME_DIR=" + folder.path()};
  const Outcome o = reltest::RunProgram(folder.program(), launch);
  ASSERT_TRUE(o.exited) << "signal " << o.signal << ":\n" << o.err;
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_FALSE(reltest::HasSanitizerReport(o.err)) << o.err;
}

// The real backend with a display but no audio device: it says so in one line of its own (no
// "ALSA lib" lines from the sound library) and plays silently until it is asked to close
// (SIGTERM, as a desktop does), then ends normally. Two ways of having no device: no audio
// driver of that name, and ALSA without a usable configuration (as on a machine without a card).
TEST(Surroundings, NoAudioDeviceOnTheRealBackendPlaysSilently) {
  const std::vector<std::vector<std::string>> noDevice = {
      {"SDL_AUDIODRIVER=nosuchdevice"},
      {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=/nonexistent/alsa.conf"},
  };
  for (const auto& audio : noDevice) {
    GameProgram game;
    game.PlaceAll();
    Launch launch;
    launch.cwd = game.work();
    // Under the sanitizers, full stacks: the GL driver behind the renderer has no frame pointers,
    // and only a full stack shows that its leaks are SDL's, not the program's.
    launch.env = {"VU_PLATFORM=sdl", "SDL_VIDEODRIVER=offscreen", "XDG_RUNTIME_DIR=" + game.out(),
                  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"};
    launch.env.insert(launch.env.end(), audio.begin(), audio.end());
    launch.timeoutSeconds = 60;
    // The program is started, left to run its frames for three seconds, then closed; one that
    // has ended before (status 3) did not play on.
    const std::string script =
        "\"$0\" \"$@\" & pid=$!; sleep 3; kill -TERM $pid || exit 3; wait $pid";
    Launch shell = launch;
    shell.args = {"-c", script, game.folder().program(), "--window"};
    const Outcome o = reltest::RunProgram("/bin/sh", shell);
    SCOPED_TRACE(audio.back());
    ASSERT_TRUE(EndedWell(o));
    EXPECT_EQ(o.err.find(reltest::kErrorBoxTitle), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("no audio device: playing silently"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("ALSA lib"), std::string::npos) << o.err;
  }
}

// The quit item on the real backend, driven through an X server of its own: status 0, and the
// single-instance lock and socket are gone afterwards. Needs xvfb-run and xdotool (installed with
// the test dependencies; scenes_test covers the same ending on the headless backend).
TEST(Surroundings, TheQuitItemOnTheRealBackendEndsWithZeroAndLeavesNoLock) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool";
  GameProgram game;
  game.PlaceAll();
  const std::string run = game.out() + "/run";
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  Launch launch;
  launch.cwd = game.work();
  launch.env = {"VU_PLATFORM=sdl", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                "XDG_RUNTIME_DIR=" + run, "VU_TRACE_STARTUP=1",
                "ASAN_OPTIONS=detect_leaks=0"};  // the X and GL libraries' leaks are not ours
  launch.timeoutSeconds = 120;
  // Down three times to the quit item, then X. Status 3: no window, or the lock was never
  // taken; 4: the program did not end. The program's standard error (its start-up trace, and
  // any sanitizer report) is passed on at the end, with where it waits if it went wrong.
  const std::string script =
      std::string(reltest::kShowProgramState) +
      "stop() { echo \"$2\" >&2; state $pid; kill -KILL $pid; cat game.err >&2; exit $1; }; "
      "\"$0\" --window 2> game.err & pid=$!; "
      "wid=$(timeout 60 xdotool search --sync --onlyvisible --pid $pid | head -n 1); "
      "[ -n \"$wid\" ] || stop 3 'no window in 60 s'; sleep 2; "
      "ls \"$XDG_RUNTIME_DIR\" | grep -q '[.]lock$' || stop 3 'no lock'; "
      "timeout 10 xdotool windowfocus --sync $wid 2>/dev/null; "
      "for k in Down Down Down x; do xdotool keydown $k; sleep 0.2; xdotool keyup $k; sleep 0.3; "
      "done; "
      "for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
      "kill -0 $pid 2>/dev/null && stop 4 'the program did not end'; "
      "wait $pid; s=$?; cat game.err >&2; exit $s";
  launch.args = {"-a", "-s", "-screen 0 1024x768x24", "/bin/sh", "-c", script,
                 game.folder().program()};
  const Outcome o = reltest::RunProgram("/usr/bin/xvfb-run", launch);
  ASSERT_TRUE(EndedWell(o));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(run))
    left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << left.front();
}

// ---- a working directory the game may not write ---------------------------------------------

// The high scores are read, a game is played to GAME OVER and the save fails: the program goes
// on to the title, and the working directory is exactly as it was.
TEST(Surroundings, AWorkingDirectoryThatCannotBeWrittenLosesNothing) {
  GameProgram game;
  game.PlaceAll();
  const std::string settings = game.work() + "/set.dat";
  const std::string stored =
      reltest::Bytes("\x88\x13\0\0\x70\x17\0\0\x58\x1b\0\0") + std::string(28, '\0');
  vutest::WriteFile(settings, stored);  // 5000, 6000, 7000
  const bool root = reltest::RunningAsRoot();
  chmod(game.work().c_str(), 0555);
  Launch launch;
  launch.asNobody = true;  // as root, a folder's mode does not stop a write
  const Outcome o = game.Run(reltest::kHardAndIdle, 1000, launch);
  chmod(game.work().c_str(), 0755);
  ASSERT_TRUE(EndedWell(o));
  const std::vector<int> scenes = reltest::TraceScenes(game.Trace());
  EXPECT_GE(reltest::ReturnsToTitle(scenes), 1) << "no GAME OVER within the run";
  EXPECT_EQ(vutest::ReadFile(settings), stored);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(game.work()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"emap.txt", "set.dat"}));
  // The scores were read: for "nobody" (the run of a root test) the file is read-only, so
  // every high score is 1000; its owner reads 7000 for hard.
  EXPECT_NE(game.Trace().find(root ? "\"highScore\":1000" : "\"highScore\":7000"),
            std::string::npos);
}

}  // namespace

// VU_TRACE_STARTUP=1 names each start-up step once, in order, with times that never go back;
// without it the program says nothing of its start-up.
TEST(Surroundings, StartupTraceNamesEachStepOnlyWhenAsked) {
  GameProgram game;
  game.PlaceAll();
  Launch traced;
  traced.env = {"VU_TRACE_STARTUP=1"};
  const Outcome o = game.Run("", 3, traced);
  ASSERT_TRUE(EndedWell(o));
  const char* const steps[] = {"program loaded", "headless", "window created", "screen set up",
                               "sound and music set up", "fonts set up", "joystick set up",
                               "game start-up done", "first frame presented"};
  size_t from = 0;
  double last = 0.0;
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    const size_t at = o.err.find(std::string(" MiB  ") + step + "\n", from);
    ASSERT_NE(at, std::string::npos) << o.err;
    const size_t line = o.err.rfind("vu: startup ", at);
    ASSERT_NE(line, std::string::npos);
    const double ms = std::strtod(o.err.c_str() + line + 12, nullptr);
    EXPECT_GE(ms, last);
    last = ms;
    from = at + 1;
    EXPECT_EQ(o.err.find(std::string(" MiB  ") + step + "\n", from), std::string::npos)
        << "written once";
  }
  Launch quiet;
  quiet.env = {"VU_TRACE_STARTUP"};
  const Outcome q = game.Run("", 3, quiet);
  ASSERT_TRUE(EndedWell(q));
  EXPECT_EQ(q.err.find("vu: startup"), std::string::npos) << q.err;
}
