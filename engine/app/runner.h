// The headless runner: a scripted, deterministic run of a game for tests, replays and demos.
// Frames are numbered from 1; frame N runs round(N x 1000 / fps) ms after the runner started,
// plus whatever the start-up or a Sleep added to the virtual clock.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vuSystem {

// A key line, or a joystick line (joystick 0 or 1): an axis moved, a button pressed or let go,
// the device plugged in or pulled out.
// A recording adds its own lines (replay.h): frame times, system keys, key states, the mouse, a
// controller's rest, and the header at frame 0.
enum ScriptAction {
  kScriptKey,
  kScriptJoyAxis,
  kScriptJoyButton,
  kScriptJoyAttach,
  kScriptFrameTime,    // the frame's measured time (number, ms)
  kScriptSysKey,       // a system-key message
  kScriptKeyState,     // a key's state alone, no message
  kScriptMouse,        // a button message: index 1 left, 2 right; value 0 up, 1 down, 2 double
  kScriptJoyAttachAt,  // plugged in at rest at (index, value)
  kScriptHeader        // a recording's header line (frame 0)
};
struct ScriptEvent {
  long frame = 0;
  int key = 0;
  bool down = false;  // key or button down; attached
  int action = kScriptKey;
  int joystick = 0;
  int index = 0;     // axis 0 = X, 1 = Y; button 1..32
  int value = 0;     // axis position 0..65535
  long number = 0;   // a frame time in ms, a header's number
  int line = 0;      // the line of the script it came from
  std::string text;  // a header's word and value
};

struct RunnerOptions {
  bool used = false;  // an option that needs a scripted backend was given
  long frames = -1;   // -1: run until the game ends
  double fps = 60.0;
  bool seedGiven = false;
  uint32_t seed = 0;
  std::string keysFile;
  std::vector<std::pair<long, std::string>> shots;  // frame, file
  std::string traceFile;
  std::string audioOut;
  std::string recordFile;  // --record: the session as a recording (any backend)
  std::string replayFile;  // --replay: plays a recording back
  // The script the runner plays when set (a replay's): keysFile is then not read.
  bool scriptGiven = false;
  std::vector<ScriptEvent> script;
};

// Parses the script (blank lines and lines starting with '#' are skipped):
//   FRAME KEY down|up
//   FRAME JOYn AXIS X|Y POSITION       (n 0 or 1, POSITION 0..65535, 32767 the centre)
//   FRAME JOYn BUTTON BUTTON down|up   (1..32, or A B X Y BACK START UP DOWN LEFT RIGHT)
//   FRAME JOYn attach|detach
// and the lines of a recording (replay.h). Returns false with a message naming the line on error.
bool ParseKeyScript(FILE* in, std::vector<ScriptEvent>* out, std::string* error);

// A key name as scripts write it ("LEFT", "X", "ESCAPE", "F1", or a decimal code) to its
// virtual-key code; -1 when unknown.
int VirtualKeyFromName(const char* name);
// A controller button as scripts write it ("A", "START", "LEFT", or 1..32); -1 when unknown.
int JoystickButtonFromName(const char* name);

// The --trace line of a game without its own (Game::traceFrame): {"frame":N,"scene":S|null,
// "frameSeconds":F,"clock":MS}.
void WriteEngineTraceLine(FILE* out, long frame);

void RunnerPrintUsage(FILE* out);
// Looks at argv[i]: returns how many arguments it took (0: not a runner option, -1: bad value).
int RunnerParseOption(int argc, char** argv, int i, RunnerOptions* options);
// Starts the runner: from then on the pump's idle turns are the runner's (RunnerIdle).
bool RunnerStart(const RunnerOptions& options);
bool RunnerActive();
// One idle turn of the pump under the headless backend: applies the script, advances the
// clock, runs a frame, writes shots and trace. Returns false when the run is over.
bool RunnerIdle();
// Called when the program ends in the middle of a frame (vuSystem::ExitProgram): writes that
// frame's trace line and sound as the end of the frame would have.
void RunnerEndFrame();
int RunnerFinish();  // closes the trace and the audio, stops the runner; the exit status
long RunnerFrame();  // frames run so far

}  // namespace vuSystem
