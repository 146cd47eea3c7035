// Program entry: options, the choice of backend, defaults, the single-instance rule, the window,
// the game's start-up and the message pump. The window procedure is in window.cpp, the start-up
// and shutdown of the services in services.cpp, the headless runner's per-frame work in runner.cpp.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/charset.h"
#include "platform/end_signals.h"
#include "platform/host.h"
#include "platform/scripted_input.h"
#include "platform/trace.h"
#include "app/replay.h"
#include "app/runner.h"
#include "app/app.h"
#include "draw/startup_pictures.h"
#include "draw/text/text.h"
#include "sound/midi_player.h"
#include "sound/sound.h"

namespace vuSystem {
namespace {

Game currentGame;

void PrintUsage(FILE* out, const char* program, const Game& game) {
  std::fprintf(out,
               "Usage: %s [OPTION]...\n"
               "\n"
               "Display:\n"
               "  --window          play in a window instead of full screen\n"
               "  --scale N         window of %dx%d times N (1..16), integer scaling (implies "
               "--window)\n",
               program, game.width, game.height);
  std::fprintf(
      out,
      "  --headless        run without a display (same as VU_PLATFORM=headless)\n"
      "  -h, --help        show this help and exit\n"
      "\n"
      "Headless runner (--seed, --trace and --record work in a window too):\n"
      "  --frames N        stop after N frames (exit 0)\n"
      "  --fps F           virtual frame rate, 1..1000 (default 60)\n"
      "  --seed S          seed the random generator with S instead of the time\n"
      "  --keys FILE       input script: lines \"FRAME KEY down|up\", applied before that\n"
      "                    frame (KEY: a virtual-key code or LEFT RIGHT UP DOWN ESCAPE\n"
      "                    RETURN SPACE SHIFT A..Z 0..9 F1..F24); game controllers 0\n"
      "                    and 1 (JOY0, JOY1) with \"FRAME JOYn AXIS X|Y 0..65535\" (32767\n"
      "                    the centre), \"FRAME JOYn BUTTON B down|up\" (B: 1..32 or A B X Y\n"
      "                    BACK START UP DOWN LEFT RIGHT) and \"FRAME JOYn attach|detach\";\n"
      "                    a controller appears at rest on its first line\n");
  RunnerPrintUsage(out);
  std::fprintf(out,
               "\n"
               "F11 or Alt+Enter switches between full screen and the window.\n"
               "Exit status: 0 normally, 1 without a display, 2 for a bad option.\n"
               "Environment: VU_PLATFORM=headless|sdl, VU_PIXEL_FORMAT=565|555,\n"
               "VU_SOUNDFONT=FILE, VU_TRACE_STARTUP=1 (each start-up step on standard error),\n"
               "VU_RENDERER=surface|gpu (our scaler into the window, the default, or SDL's\n"
               "renderer; SDL_RENDER_DRIVER=NAME also takes SDL's renderer).\n");
}

bool ParseInt(const char* text, int* out) {
  if (text == nullptr) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

struct Options {
  bool headless = false;
  bool help = false;
  vuPlatform::WindowOptions window;
  RunnerOptions runner;
};

// Returns 0 when the options are good, else the exit status (2) after a message.
int ParseOptions(int argc, char** argv, Options* options) {
  const char* program = argc > 0 ? argv[0] : "vu";
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: option '%s' needs a value\n", program, name);
        return nullptr;
      }
      return argv[++i];
    };
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      options->help = true;
    } else if (std::strcmp(a, "--headless") == 0) {
      options->headless = true;
    } else if (std::strcmp(a, "--window") == 0) {
      options->window.fullScreen = false;
    } else if (std::strcmp(a, "--scale") == 0) {
      const char* v = value(a);
      int n = 0;
      if (v == nullptr) return 2;
      if (!ParseInt(v, &n) || n < 1 || n > 16) {
        std::fprintf(stderr, "%s: --scale wants a whole number from 1 to 16, not '%s'\n", program,
                     v);
        return 2;
      }
      options->window.scale = n;
      options->window.fullScreen = false;
    } else {
      int consumed = RunnerParseOption(argc, argv, i, &options->runner);
      if (consumed < 0) return 2;
      if (consumed == 0) {
        std::fprintf(stderr, "%s: unknown option '%s'\nTry '%s --help' for more information.\n",
                     program, a, program);
        return 2;
      }
      i += consumed - 1;
    }
  }
  return 0;
}

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// SIGTERM, SIGINT or SIGHUP: the program ends as when its window is closed (the shutdown, the
// runner's files finished, the lock released), once, with status 0.
bool endSignalAnswered = false;
bool AnswerEndSignal() {
  if (endSignalAnswered || !vuPlatform::EndRequested()) return false;
  endSignalAnswered = true;
  WindowProc(vuPlatform::Message{vuPlatform::kMsgClose, 0, 0});
  return true;
}

// The first copy's listener runs on its own thread: it only posts, which is thread-safe.
void RaiseRequested() { vuPlatform::PostMessage(vuPlatform::kMsgRaiseWindow); }

}  // namespace

const Game& CurrentGame() { return currentGame; }
void SetCurrentGame(const Game& game) { currentGame = game; }

int Main(int argc, char** argv, const Game& given) {
  // The time until here is the loading of the program and its libraries.
  vuPlatform::TraceStartup("program loaded");
  currentGame = given;
  if (currentGame.width <= 0 || currentGame.height <= 0) {
    currentGame.width = 640;
    currentGame.height = 480;
  }
  const Game& game = currentGame;
  const char* program = argc > 0 ? argv[0] : "vu";
  Options options;
  int bad = ParseOptions(argc, argv, &options);
  if (bad != 0) return bad;
  if (options.help) {
    PrintUsage(stdout, program, game);
    return 0;
  }
  // The backend is chosen once, here; from now on only its table says what it can do.
  const char* backendName = vuPlatform::BackendFromEnvironment(options.headless);
  const vuPlatform::Driver* backend = vuPlatform::FindDriver(backendName);
  if (backend == nullptr) {
    std::fprintf(stderr, "%s: VU_PLATFORM names no backend: '%s' (known: sdl, headless)\n",
                 program, backendName);
    return 2;
  }
  // A replay takes its script, seed and length from the recording, which must be sound.
  if (!options.runner.replayFile.empty() && !PrepareReplay(&options.runner, game.title)) return 2;
  // A replay runs in a real window too, on scripted input over the backend; the other runner
  // options want the headless backend.
  const bool scriptedInput = backend->script == nullptr && !options.runner.replayFile.empty();
  if (backend->script == nullptr && options.runner.used && !scriptedInput) {
    std::fprintf(stderr, "%s: the runner options need --headless\n", program);
    return 2;
  }
  // A recording or a trace that cannot be written is said now, before anything starts.
  if (!SessionOpen(options.runner, backend->script != nullptr || scriptedInput)) return 2;
  struct SessionFiles {
    ~SessionFiles() { SessionClose(); }
  } sessionFiles;
  // Finding and opening the fonts needs no display: it runs while the backend starts (SDL's
  // start under X takes tens of milliseconds) and the first font call takes the result over.
  vuDraw::PrepareFonts();
  // The start-up's pictures need no display either: they are decoded meanwhile, in the
  // layout the screen will have.
  vuDraw::PrepareStartupPictures(game.startupPictures, game.startupPictureCount,
                                 vuPlatform::DisplayFormatFromEnvironment());
  // What the start-up did not take is freed however Main returns.
  struct PreparedPicturesRelease {
    ~PreparedPicturesRelease() { vuDraw::ReleasePreparedPictures(); }
  } preparedPicturesRelease;
  // Caught before the backend starts, so that no library puts its own handler in first.
  vuPlatform::CatchEndSignals();
  endSignalAnswered = false;
  if (!vuPlatform::Select(backendName)) return 1;  // the driver said why, in one line
  vuPlatform::TraceStartup(backendName);
  if (scriptedInput) vuPlatform::StartScriptedInput();
  const bool scripted = backend->script != nullptr || scriptedInput;

  // 1. Defaults; the frame clock starts from now. The engine always counts as full screen:
  // --window only changes how the platform shows the picture.
  ResetState();
  state.lastFrameTime = TimeGetTime();

  // 2. Single instance: a second copy asks the first to come forward and leaves. A scripted
  // backend has no window to raise, so test runs may overlap; a replay in a window is no second
  // copy of the game either.
  std::string title = vuPlatform::Cp932ToUtf8(game.title);
  if (backend->singleInstance && !scriptedInput && !game.allowSeveralCopies) {
    if (!vuPlatform::AcquireSingleInstance((title + ":VuMutex").c_str(), RaiseRequested)) {
      vuPlatform::Shutdown();
      return 0;
    }
    state.mutexHandle = 1;
  }
  if (scripted && !RunnerStart(options.runner)) {
    vuPlatform::Shutdown();
    return 2;
  }

  // 3-6. Command line, window. A window that cannot be created ends the program with status 1
  // (the driver names the reason): status 0 would report the failure as success.
  state.commandLine = JoinCommandLine(argc, argv);
  // A game started with --window or --scale runs in a window: the flag says so, so that
  // IsWindowed, the cursor and the display-mode check see the mode the window really has.
  state.fullScreen = options.window.fullScreen ? 1 : 0;
  // Finding the sound system takes as long as making the window: it runs meanwhile, and the
  // screen's start-up takes the device over.
  vuSound::PrepareDevice();
  if (!vuPlatform::CreateMainWindow(title.c_str(), game.width, game.height, options.window)) {
    if (state.mutexHandle) vuPlatform::ReleaseSingleInstance();
    state.mutexHandle = 0;
    RunnerFinish();
    vuPlatform::Shutdown();
    return 1;
  }
  state.windowHandle = 1;
  vuPlatform::TraceStartup("window created");
  if (game.iconArgb) vuPlatform::SetWindowIcon(game.iconArgb, game.iconWidth, game.iconHeight);

  // 7. Instance, random seed, input method off.
  state.instanceHandle = 1;
  const uint32_t seed =
      options.runner.seedGiven ? options.runner.seed : static_cast<uint32_t>(std::time(nullptr));
  Srand(seed);
  SessionSeed(seed);
  EnableIme(0);

  // 8-10. The game's start-up, a fresh frame clock (the loading time is not a frame), the pump.
  if (game.startup) game.startup();
  vuPlatform::TraceStartup("game start-up done");
  if (!CheckReplayScreen()) ExitProgram(2);
  SessionStarted();
  ResetFrameClock();
  while (PumpOnce()) {
  }
  int status = RunnerFinish();
  if (state.mutexHandle) vuPlatform::ReleaseSingleInstance();  // the pump ended without shutdown
  state.mutexHandle = 0;
  vuPlatform::Shutdown();
  return status;
}

// The same ending as the pump's, reached from inside a frame.
void ExitProgram(int status) {
  RunnerEndFrame();
  SessionEndFrame();
  Shutdown();
  int runnerStatus = RunnerFinish();
  SessionClose();
  if (state.mutexHandle) vuPlatform::ReleaseSingleInstance();
  state.mutexHandle = 0;
  vuPlatform::Shutdown();
  std::exit(runnerStatus != 0 ? runnerStatus : status);
}

// A message first; with none waiting, a frame while active, else a blocking wait. Under the
// headless runner the idle turn belongs to the runner (script, virtual clock, frame limit).
bool PumpOnce() {
  if (AnswerEndSignal()) return true;
  vuPlatform::Message m;
  if (vuPlatform::PeekMessage(&m)) {
    if (m.kind == vuPlatform::kMsgQuit) return false;
    SessionMessage(m);
    WindowProc(m);
    return true;
  }
  // Music with no sound device moves on by the clock, so its end is posted as with sound.
  vuSound::MidiFollowClock();
  if (RunnerActive()) return RunnerIdle();
  if (state.appActive) {
    SessionBeforeFrame();
    if (currentGame.frameStep) currentGame.frameStep();
    SessionAfterFrame();
  } else {
    vuPlatform::WaitMessage();
  }
  return true;
}

}  // namespace vuSystem
