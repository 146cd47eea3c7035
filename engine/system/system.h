// vuSystem: program entry and message pump, timers and the frame clock, keyboard and mouse,
// error boxes and the debug log, paths and system queries, the scene-machine fields, the
// embedded-resource table and the shared random generator.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace vuSystem {

// ---- state, one piece per area -----------------------------------------------------------------

struct WindowState {
  int windowHandle = 0;    // 1 while the main window exists
  int instanceHandle = 0;  // 1 once the program instance is kept
  std::string commandLine;
  int mutexHandle = 0;  // 1 while the single-instance lock is held
  int fullScreen = 1;
  int appActive = 0;
  int closeState = 0;  // 0 running, 1 close requested by the window, 2 shut down
  int shutdownDone = 0;
  int cursorShown = 1;
  int messageBoxOpen = 0;
  int originX = 0;
  int originY = 0;
  int sysKeyMode = 0;
  int imeEnabled = 0;
  int cursorConfined = 0;  // which of ConfineCursor/ReleaseCursor was called last
};

struct ClockState {
  float frameSeconds = 0.0f;
  uint32_t lastFrameTime = 0;
  uint32_t waitSlots[10] = {999999999, 999999999, 999999999, 999999999, 999999999,
                            999999999, 999999999, 999999999, 999999999, 999999999};
  uint32_t sleepDeadline = 999999999;
};

struct InputState {
  int keyHeld = 0;
  int lastKeyPressed = 0;
  int buttonHeld = 0;
  int lastButtonPressed = 0;
  int scrollKey = 0;
  int countKey = 0;
  int countKeyReleases = 0;
  int pushedState = 0;
  int pushedCode = 0;
  int inputLock = 0;
};

struct PathState {
  char exeDirectory[256] = {};
  char dataRoot[256] = {};
  char exeFolderName[256] = {};
  char pathBuffer[256] = {};
};

// The game's scene machine keeps its numbers here, so the engine's frame rules can see them.
struct SceneState {
  int currentScene = 0;
  int previousScene = 0;
  int sceneEntered = 0;
  int pendingScene = 0;
};

struct State : WindowState, ClockState, InputState, PathState, SceneState {};

extern State state;
void ResetState();  // start-up defaults (tests call it between cases)

// ---- program entry and message pump
// --------------------------------------------------------------

// What a game plugs into the engine's program entry.
struct Game {
  const char* title = "";         // window title (CP932); also names the single-instance lock
  void (*startup)() = nullptr;    // once, after the window exists
  void (*frameStep)() = nullptr;  // one frame, whenever no message is waiting
  void (*onKeyDown)(int virtualKey) = nullptr;  // after the engine has recorded the key
  // Optional: one line of JSON about the frame just run, for the headless runner's --trace.
  void (*traceFrame)(FILE* out, int frame) = nullptr;
  const uint32_t* iconArgb = nullptr;  // optional window icon
  int iconWidth = 0;
  int iconHeight = 0;
};

// Parses the options, opens the window, runs the game's start-up and the pump; returns the
// process exit status.
int Main(int argc, char** argv, const Game& game);
const Game& CurrentGame();
void SetCurrentGame(const Game& game);  // what Main does first; tests plug a game in directly

// The window procedure: one message, the result the original returned.
intptr_t WindowProc(const vuPlatform::Message& message);
// One turn of the pump: dispatches one waiting message, or runs one frame (active) or waits
// (inactive). Returns false once the quit message has been taken.
bool PumpOnce();

// How the window procedure reaches the music for its end-of-piece notice: whether a piece is
// open, the sequencer's command interface and the end handler. By default the sound engine's;
// tests put in their own to walk that row of the procedure.
struct MusicLink {
  int (*isOpen)() = nullptr;
  int (*command)(const char* command, char* reply, int replySize) = nullptr;
  void (*ended)() = nullptr;
};
void SetMusicLink(const MusicLink* link);  // nullptr: the sound engine's

int Shutdown();
// Ends the program now with the given exit status, from anywhere (a game's quit item, in the
// middle of a frame): the shutdown runs, what the runner writes is finished (the frame's trace
// line, the audio WAVE), the single-instance lock and socket go, then the process exits. A
// runner that could not write its output makes the status 1, as at the end of a normal run.
[[noreturn]] void ExitProgram(int status);
const char* GetCommandLine();
void SetSysKeyMode(int mode);
void EnableIme(int flag);
void SetCursorPos(int x, int y);
void ConfineCursor();
void ReleaseCursor();
int IsCursorConfined();

// ---- timers, wait slots and frame clock
// -----------------------------------------------------------

uint32_t TimeGetTime();  // the platform's millisecond counter
void UpdateFrameClock();
void ResetFrameClock();
int SetWait(int number, uint32_t milliseconds);
int InitWait(int number);
int IsWaitOver(int number);
void Sleep(uint32_t milliseconds);
int ResetTimersAndInput();
void GetDate(int* year, int* month, int* day, char* weekday);
// GetDate for a given moment instead of now (local time).
void GetDateOf(std::time_t moment, int* year, int* month, int* day, char* weekday);
void GetTime(int* hour, int* minute, int* second);

// ---- keyboard and mouse
// --------------------------------------------------------------------------

void UpdateKey(int virtualKey, int& edgeState);
int PushedKey(int code, ...);  // a list of codes ended by 0
void SetCountKey(int virtualKey);
int GetKeyCount();
void LockInput();
void ResetInput();
void RecordKeyDown(int virtualKey);  // first step of the game's key routine
void RecordKeyUp(int virtualKey);
void RecordButtonDown(int button);  // 1 left, 2 right
void RecordButtonUp(int button);

// ---- errors, message boxes, debug log -----------------------------------------------------------

int ReportError(const char* source, const char* message, int code = 0);
int ErrorRaised();
int CheckError();
void Message(const char* format, ...);
int Ask(const char* format, ...);
int Log(const char* format, ...);
// The beep before an error box; the sound engine installs a tone through its mixer.
void SetBeepHandler(void (*beep)());

// ---- paths, small files, system queries
// -------------------------------------------------------------

const char* GetDirectory(int saveDir);
void ReadDataRoot(const char* file);
const char* MakeExePath(const char* file);
void WriteInt(const char* file, int value);
int ReadInt(const char* file);
int GetDiskFree(char drive);
int GetFreeMemory();
int GetWindowsVersion();
int GetDesktopBits();

// The version record GetWindowsVersion maps; tests inject one, the host has none (-1).
struct VersionRecord {
  int platformId = -1;
  int major = 0;
  int minor = 0;
};
int MapWindowsVersion(const VersionRecord& version);
void SetVersionRecord(const VersionRecord* version);  // nullptr: the host's (none)

// ---- joystick
// --------------------------------------------------------------------------------------

int InitJoystick();

// ---- embedded resources
// ---------------------------------------------------------------------------

enum ResourceType { kResourceBitmap, kResourceWave, kResourceData, kResourceIcon };
struct Resource {
  int type;
  const char* name;
  const unsigned char* data;
  size_t size;
};
// The executable registers its table before start-up; lookups ignore the case of the name.
void RegisterResources(const Resource* table, size_t count);
const Resource* FindResource(int type, const char* name);

// ---- the shared random generator
// -------------------------------------------------------------------

// The classic 15-bit linear congruential generator, so a seed replays the same game everywhere.
void Srand(uint32_t seed);
int Rand();  // 0..32767
inline constexpr int kRandMax = 32767;

}  // namespace vuSystem
