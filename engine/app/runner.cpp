// The headless runner: input script, virtual frame clock, frame limit, screenshots, trace and
// the recorded audio. Everything here runs on the pump's thread between messages.
#include "app/runner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "draw/draw.h"
#include "draw/packs/screenshot.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "app/app.h"
#include "app/replay.h"

namespace vuSystem {
namespace {

struct Runner {
  bool active = false;
  const vuPlatform::Script* driver = nullptr;  // the backend's virtual clock and key table
  RunnerOptions options;
  std::vector<ScriptEvent> script;
  size_t nextEvent = 0;
  long frame = 0;  // frames run so far
  bool scriptApplied = false;
  bool finishing = false;
  bool inFrame = false;  // the game's frame step is running
  FILE* trace = nullptr;
  int status = 0;
  bool screenSeen = false;  // the game's screen has been set up at some turn
  bool idled = false;       // the game's start-up is over and the runner has had a turn
};
Runner runner;

bool ParseLong(const char* text, long* out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') return false;
  *out = v;
  return true;
}

bool ParseUpDown(const char* text, bool* down) {
  if (std::strcmp(text, "down") == 0)
    *down = true;
  else if (std::strcmp(text, "up") == 0)
    *down = false;
  else
    return false;
  return true;
}

// "JOYn AXIS X|Y POSITION", "JOYn BUTTON B down|up" or "JOYn attach|detach"; words counts the
// line's words with the frame.
bool ParseJoystickLine(const char* device, const char* verb, const char* a, const char* b,
                       int words, ScriptEvent* e) {
  if ((device[3] != '0' && device[3] != '1') || device[4] != '\0') return false;
  e->joystick = device[3] - '0';
  if (words == 3) {
    e->action = kScriptJoyAttach;
    e->down = std::strcmp(verb, "attach") == 0;
    return e->down || std::strcmp(verb, "detach") == 0;
  }
  if (words != 5) return false;
  if (std::strcmp(verb, "AXIS") == 0) {
    long position = 0;
    e->action = kScriptJoyAxis;
    e->index = std::strcmp(a, "X") == 0 ? 0 : std::strcmp(a, "Y") == 0 ? 1 : -1;
    if (e->index < 0 || !ParseLong(b, &position) || position < 0 ||
        position > vuPlatform::kJoystickAxisMax)
      return false;
    e->value = static_cast<int>(position);
    return true;
  }
  if (std::strcmp(verb, "BUTTON") == 0) {
    e->action = kScriptJoyButton;
    e->index = JoystickButtonFromName(a);
    return e->index > 0 && ParseUpDown(b, &e->down);
  }
  return false;
}

uint32_t ClockAt(long frame) {
  return static_cast<uint32_t>(
      std::llround(static_cast<double>(frame) * 1000.0 / runner.options.fps));
}

}  // namespace

// The line of a game that writes none of its own: the frame, the game's scene (null when it
// names none), the frame time the engine measured and the clock.
void WriteEngineTraceLine(FILE* out, long frame) {
  std::fprintf(out, "{\"frame\":%ld,\"scene\":", frame);
  if (CurrentGame().scene)
    std::fprintf(out, "%d", CurrentGame().scene());
  else
    std::fputs("null", out);
  std::fprintf(out, ",\"frameSeconds\":%.6f,\"clock\":%u}\n",
               static_cast<double>(state.frameSeconds), vuPlatform::Milliseconds());
}

namespace {

// A trace the disk refuses (full, gone) is said at the frame it failed at, and the run ends
// with status 1; the lines after it are not written.
void TraceFailed(long frame) {
  std::fprintf(stderr, "vu: cannot write the trace '%s' at frame %ld: %s\n",
               runner.options.traceFile.c_str(), frame, std::strerror(errno));
  std::fclose(runner.trace);
  runner.trace = nullptr;
  runner.status = 1;
}

void WriteTraceLine() {
  if (runner.trace == nullptr) return;
  if (CurrentGame().traceFrame)
    CurrentGame().traceFrame(runner.trace, static_cast<int>(runner.frame));
  else
    WriteEngineTraceLine(runner.trace, runner.frame);
  // Each line goes out with its frame, so a failing disk is seen at the frame it failed at.
  errno = 0;
  if (std::fflush(runner.trace) != 0 || std::ferror(runner.trace)) TraceFailed(runner.frame);
}

void TraceAndCapture() {
  WriteTraceLine();
  vuSound::CaptureFrame();
}

// The shots of a frame just presented; one that cannot be written is said and makes the status 1.
void TakeShots(long frame) {
  for (const auto& shot : runner.options.shots) {
    if (shot.first != frame) continue;
    errno = 0;
    if (vuDraw::SaveScreenshot(shot.second.c_str())) continue;
    const char* why = errno != 0                  ? std::strerror(errno)
                      : !vuDraw::state.backBuffer ? "the screen was never set up"
                                                  : "the picture could not be saved";
    std::fprintf(stderr, "vu: cannot write the shot of frame %ld to '%s': %s\n", frame,
                 shot.second.c_str(), why);
    runner.status = 1;
  }
}

// A shot after the last frame would never be taken: the run is refused before it starts.
bool ShotsWithinFrames(const RunnerOptions& options) {
  if (options.frames < 0) return true;
  for (const auto& shot : options.shots) {
    if (shot.first <= options.frames) continue;
    std::fprintf(stderr, "vu: --shot %ld:%s is past the last frame (--frames %ld)\n", shot.first,
                 shot.second.c_str(), options.frames);
    return false;
  }
  return true;
}

// A run whose game never called vuDraw::Screen drew nothing anyone could see: said once, at the
// end (a shot of it has already failed on its own).
// Screen sets the size, which the release at shutdown leaves as it was.
void NoteScreen() {
  if (vuDraw::state.backBuffer || vuDraw::state.screenWidth > 0) runner.screenSeen = true;
}
void SayIfScreenNeverSetUp() {
  NoteScreen();
  if (runner.screenSeen || !runner.idled) return;
  std::fprintf(stderr,
               "vu: the run ended without the screen ever set up (the game never called "
               "vuDraw::Screen)\n");
}

}  // namespace

bool ParseKeyScript(FILE* in, std::vector<ScriptEvent>* out, std::string* error) {
  char line[256];
  int number = 0;
  while (std::fgets(line, sizeof line, in)) {
    ++number;
    auto fail = [&](const char* what) {
      *error = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    // A line that does not fit the buffer is no "FRAME KEY down|up" line.
    if (std::strchr(line, '\n') == nullptr && !std::feof(in)) return fail("line too long");
    char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0') continue;
    {  // a recording's own lines
      ScriptEvent recorded;
      recorded.line = number;
      std::string why;
      const int taken = ParseRecordingLine(p, &recorded, &why);
      if (taken < 0) return fail(why.c_str());
      if (taken > 0) {
        out->push_back(recorded);
        continue;
      }
    }
    char frameText[32] = {}, keyText[32] = {}, actionText[32] = {}, fourth[32] = {},
         fifth[32] = {}, extra[2] = {};
    int n = std::sscanf(p, "%31s %31s %31s %31s %31s %1s", frameText, keyText, actionText, fourth,
                        fifth, extra);
    ScriptEvent e;
    e.line = number;
    if (n < 3 || !ParseLong(frameText, &e.frame) || e.frame < 1)
      return fail("expected \"FRAME KEY down|up\" or a JOY line, with FRAME from 1");
    if (std::strncmp(keyText, "JOY", 3) == 0 && keyText[3] != '\0') {
      if (!ParseJoystickLine(keyText, actionText, n > 3 ? fourth : nullptr,
                             n > 4 ? fifth : nullptr, n, &e))
        return fail(
            "expected \"FRAME JOY0|JOY1 AXIS X|Y 0..65535\", \"FRAME JOY0|JOY1 BUTTON B down|up\""
            " or \"FRAME JOY0|JOY1 attach|detach\"");
      out->push_back(e);
      continue;
    }
    if (n != 3) return fail("expected \"FRAME KEY down|up\" with FRAME from 1");
    e.key = VirtualKeyFromName(keyText);
    if (e.key <= 0) return fail(("unknown key name '" + std::string(keyText) + "'").c_str());
    if (!ParseUpDown(actionText, &e.down)) return fail("expected down or up after the key");
    out->push_back(e);
  }
  // Events keep their file order within a frame; frames are taken in increasing order.
  std::stable_sort(out->begin(), out->end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

void RunnerPrintUsage(FILE* out) {
  std::fprintf(
      out,
      "  --shot N:FILE     after frame N is presented, save it as a 24-bit BMP (repeatable)\n"
      "  --trace FILE      one JSON line per frame, any backend: what the game reports,\n"
      "                    else frame, scene, frameSeconds and clock (README: the fields)\n"
      "  --record FILE     record the session (any backend): seed, and per frame its inputs\n"
      "                    and measured time, as a key script with frame times\n"
      "  --replay FILE     play a recording back (headless or in a window): its seed,\n"
      "                    inputs and frame times\n"
      "  --audio-out FILE  write everything the mixer produced as a 16-bit stereo WAVE\n");
}

int RunnerParseOption(int argc, char** argv, int i, RunnerOptions* o) {
  const char* a = argv[i];
  static const char* const withValue[] = {"--frames",    "--fps",    "--seed",
                                          "--keys",      "--shot",   "--trace",
                                          "--audio-out", "--record", "--replay"};
  bool known = false;
  for (const char* name : withValue) known = known || std::strcmp(a, name) == 0;
  if (!known) return 0;
  if (i + 1 >= argc) {
    std::fprintf(stderr, "%s: option '%s' needs a value\n", argv[0], a);
    return -1;
  }
  const char* v = argv[i + 1];
  // A live run takes a seed, a trace and a recording too; the rest needs a scripted backend.
  if (std::strcmp(a, "--seed") != 0 && std::strcmp(a, "--trace") != 0 &&
      std::strcmp(a, "--record") != 0)
    o->used = true;
  long n = 0;
  if (std::strcmp(a, "--frames") == 0) {
    if (!ParseLong(v, &n) || n < 0) {
      std::fprintf(stderr, "%s: --frames wants a count of frames, not '%s'\n", argv[0], v);
      return -1;
    }
    o->frames = n;
  } else if (std::strcmp(a, "--fps") == 0) {
    char* end = nullptr;
    double f = std::strtod(v, &end);
    if (end == v || *end != '\0' || !(f >= 1.0 && f <= 1000.0)) {
      std::fprintf(stderr, "%s: --fps wants a rate from 1 to 1000, not '%s'\n", argv[0], v);
      return -1;
    }
    o->fps = f;
  } else if (std::strcmp(a, "--seed") == 0) {
    if (!ParseLong(v, &n)) {
      std::fprintf(stderr, "%s: --seed wants a number, not '%s'\n", argv[0], v);
      return -1;
    }
    o->seedGiven = true;
    o->seed = static_cast<uint32_t>(n);
  } else if (std::strcmp(a, "--keys") == 0) {
    o->keysFile = v;
  } else if (std::strcmp(a, "--shot") == 0) {
    const char* colon = std::strchr(v, ':');
    std::string frameText = colon ? std::string(v, colon) : std::string();
    if (colon == nullptr || colon[1] == '\0' || !ParseLong(frameText.c_str(), &n) || n < 1) {
      std::fprintf(stderr, "%s: --shot wants FRAME:FILE, not '%s'\n", argv[0], v);
      return -1;
    }
    o->shots.emplace_back(n, colon + 1);
  } else if (std::strcmp(a, "--trace") == 0) {
    o->traceFile = v;
  } else if (std::strcmp(a, "--record") == 0) {
    o->recordFile = v;
  } else if (std::strcmp(a, "--replay") == 0) {
    o->replayFile = v;
  } else {
    o->audioOut = v;
  }
  return 2;
}

bool RunnerStart(const RunnerOptions& options) {
  runner = Runner{};
  runner.options = options;
  // The run needs a backend whose clock and keys it can drive.
  runner.driver = vuPlatform::CurrentScript();
  if (runner.driver == nullptr) {
    std::fprintf(stderr, "vu: the '%s' backend cannot be scripted\n", vuPlatform::Current().name);
    return false;
  }
  runner.driver->setClock(0);
  if (!ShotsWithinFrames(options)) return false;
  uint32_t stale = 0;
  TakeRecordedFrameTime(&stale);  // a time an earlier run left untaken
  if (options.scriptGiven) {
    runner.script = options.script;
  } else if (!options.keysFile.empty()) {
    FILE* f = std::fopen(options.keysFile.c_str(), "r");
    if (f == nullptr) {
      std::fprintf(stderr, "vu: cannot read the key script '%s': %s\n", options.keysFile.c_str(),
                   std::strerror(errno));
      return false;
    }
    std::string error;
    bool ok = ParseKeyScript(f, &runner.script, &error);
    std::fclose(f);
    if (!ok) {
      std::fprintf(stderr, "vu: %s: %s\n", options.keysFile.c_str(), error.c_str());
      return false;
    }
  }
  if (!options.traceFile.empty()) {
    runner.trace = std::fopen(options.traceFile.c_str(), "w");
    if (runner.trace == nullptr) {
      std::fprintf(stderr, "vu: cannot write the trace '%s': %s\n", options.traceFile.c_str(),
                   std::strerror(errno));
      return false;
    }
  }
  if (!options.audioOut.empty()) vuSound::StartCapture();
  runner.active = true;
  return true;
}

bool RunnerActive() { return runner.active; }

bool RunnerIdle() {
  if (runner.finishing) return false;  // the close never came back; stop anyway
  runner.idled = true;
  NoteScreen();
  long next = runner.frame + 1;
  if (runner.options.frames >= 0 && next > runner.options.frames) {
    runner.finishing = true;
    Shutdown();
    return true;
  }
  // Keys for the next frame go in as messages first, so the window procedure sees them in
  // the order a real keyboard would produce them; the frame runs on the following idle turn.
  if (!runner.scriptApplied) {
    runner.scriptApplied = true;
    bool posted = false;
    while (runner.nextEvent < runner.script.size() &&
           runner.script[runner.nextEvent].frame <= next) {
      const ScriptEvent& e = runner.script[runner.nextEvent++];
      if (ApplyRecordingEvent(*runner.driver, e, &posted)) continue;
      // A controller is polled by the game, so its lines only change what the next read sees.
      if (e.action == kScriptJoyAxis) {
        runner.driver->setJoystickAxis(e.joystick, e.index, e.value);
        continue;
      }
      if (e.action == kScriptJoyButton) {
        runner.driver->setJoystickButton(e.joystick, e.index, e.down);
        continue;
      }
      if (e.action == kScriptJoyAttach) {
        runner.driver->attachJoystick(e.joystick, e.down);
        continue;
      }
      runner.driver->setKey(e.key, e.down);
      vuPlatform::PostMessage(e.down ? vuPlatform::kMsgKeyDown : vuPlatform::kMsgKeyUp,
                              static_cast<uintptr_t>(e.key), 0);
      posted = true;
    }
    if (posted) return true;
  }
  runner.scriptApplied = false;
  runner.frame = next;
  // The clock moves on by this frame's share (a recording's: its measured time), from wherever
  // start-up or a Sleep left it.
  uint32_t recorded = 0;
  runner.driver->advanceClock(TakeRecordedFrameTime(&recorded) ? recorded
                                                               : ClockAt(next) - ClockAt(next - 1));
  // An inactive program runs no frame; the turn still counts, so a scripted run ends.
  runner.inFrame = true;
  SessionBeforeFrame();
  if (state.appActive && CurrentGame().frameStep) CurrentGame().frameStep();
  SessionAfterFrame();
  runner.inFrame = false;
  TakeShots(next);
  TraceAndCapture();
  return true;
}

// A frame that ends the program never reaches its presentation, so it has no shot; its trace
// line (the record as the program left it) and its sound are kept.
void RunnerEndFrame() {
  if (!runner.active || !runner.inFrame) return;
  runner.inFrame = false;
  TraceAndCapture();
}

int RunnerFinish() {
  if (!runner.active) return runner.status;
  runner.active = false;
  SayIfScreenNeverSetUp();
  if (runner.trace) {
    errno = 0;
    if (std::fclose(runner.trace) != 0) {
      std::fprintf(stderr, "vu: cannot write the trace '%s': %s\n",
                   runner.options.traceFile.c_str(), std::strerror(errno));
      runner.status = 1;
    }
  }
  runner.trace = nullptr;
  if (!runner.options.audioOut.empty() &&
      !vuSound::FinishCapture(runner.options.audioOut.c_str())) {
    std::fprintf(stderr, "vu: cannot write the audio '%s'\n", runner.options.audioOut.c_str());
    runner.status = 1;
  }
  return runner.status;
}

long RunnerFrame() { return runner.frame; }

}  // namespace vuSystem
