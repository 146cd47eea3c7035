// The sdl backend's threads against the main thread, in a real window with music: the screen
// set up again while the soundfont loads, a quit on the second frame and one while the font
// loads, and no audio device.
// Each run is a program of its own (this test program started again) that must end with
// status 0. Needs an X
// server (DISPLAY); skipped without one. scripts/test runs these under Xvfb in the
// ThreadSanitizer build, where a race in any run ends that child with ThreadSanitizer's status.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string>

#include "app/app.h"
#include "draw/draw.h"
#include "sound/sound.h"
#include "support/vutest.h"

namespace {

struct SdlRun {
  const char* what;
  const char* audioDriver;  // SDL_AUDIODRIVER
  int screenAgainAt;        // the frame that sets the screen up again (0: none)
  int quitAt;               // the frame that shuts the program down
};
SdlRun run;
int frames = 0;

void Startup() {
  vuDraw::Screen(640, 480, 1);
  vuSound::PlayMusic("dream1.mid", 1);
}

void Frame() {
  vuSystem::UpdateFrameClock();
  ++frames;
  if (frames == run.screenAgainAt) {
    vuDraw::Screen(640, 480, 1);
    vuSound::PlayMusic("dream1.mid", 1);
  }
  vuDraw::Present();
  if (frames == run.quitAt) vuSystem::Shutdown();
}

// The child: the whole program, from its entry to exit().
[[noreturn]] void PlayAndQuit(const SdlRun& r, const std::string& runtime) {
  run = r;
  setenv("VU_PLATFORM", "sdl", 1);
  setenv("SDL_AUDIODRIVER", r.audioDriver, 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // Debian's General MIDI font, large enough that its loading is still under way.
  const char* gm = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  if (std::getenv("VU_SOUNDFONT") == nullptr) setenv("VU_SOUNDFONT", gm, 1);
  vuSystem::Game game;
  game.title = "vu sdl threads";
  game.startup = Startup;
  game.frameStep = Frame;
  char name[] = "sdl_threads", window[] = "--window";
  char* argv[] = {name, window, nullptr};
  std::exit(vuSystem::Main(2, argv, game));
}

const SdlRun kRuns[] = {
    {"screen set up again while the soundfont loads", "dummy", 4, 30},
    {"quit on the second frame", "dummy", 0, 2},
    {"quit while the soundfont loads", "dummy", 0, 5},
    {"no audio device", "vu-no-such-driver", 3, 20},
};

TEST(SdlThreads, RunsWithMusicEndCleanly) {
  // The child: this test program started again with the run's number.
  if (const char* child = std::getenv("VU_SDL_THREADS_RUN")) {
    const std::string runtime = std::getenv("VU_SDL_THREADS_DIR");
    PlayAndQuit(kRuns[std::atoi(child)], runtime);
  }
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "needs an X server (DISPLAY)";
  vutest::TempDir dir;
  for (int i = 0; i < static_cast<int>(std::size(kRuns)); ++i) {
    SCOPED_TRACE(kRuns[i].what);
    const std::string log = dir.File("run.log");
    // The X and D-Bus libraries' leaks (an AddressSanitizer build) are not ours.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 VU_SDL_THREADS_RUN=" + std::to_string(i) +
        " VU_SDL_THREADS_DIR='" + dir.File(".") + "' /proc/" + std::to_string(getpid()) +
        "/exe --gtest_filter=SdlThreads.RunsWithMusicEndCleanly >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << vutest::ReadFile(log);
  }
}

}  // namespace
