// The application shell of vuSystem: program entry and message pump, the window procedure,
// shutdown, and the cursor and input-method switches. It sits above draw and sound and starts
// and stops every service (services.cpp holds their order).
#pragma once
#include <cstdint>
#include <cstdio>

#include "base/system.h"
#include "platform/platform.h"

namespace vuSystem {

// ---- program entry and message pump ------------------------------------------------------------

// @addtogroup entry
// @{

// What a game plugs into the engine's program entry.
struct Game {
  const char* title = "";         // window title (CP932); also names the single-instance lock
  void (*startup)() = nullptr;    // once, after the window exists
  void (*frameStep)() = nullptr;  // one frame, whenever no message is waiting
  void (*onKeyDown)(int virtualKey) = nullptr;  // after the engine has recorded the key
  // Optional: one line of JSON about the frame just run, for --trace (any run). Without it the
  // run writes the frame, the scene (below), frameSeconds and the clock.
  void (*traceFrame)(FILE* out, int frame) = nullptr;
  // Optional: the number of the scene running, for the runner's own trace line (null without).
  int (*scene)() = nullptr;
  // The size of the picture the game's vuDraw::Screen asks for: the window opens at it (times
  // --scale) and --help names it.
  int width = 640;
  int height = 480;
  // true: several copies may run at once. false (the default): a second copy brings the first
  // one's window to the front and ends.
  bool allowSeveralCopies = false;
  const uint32_t* iconArgb = nullptr;  // optional window icon
  int iconWidth = 0;                   // the icon's width in pixels
  int iconHeight = 0;                  // the icon's height in pixels
  // Optional: the built-in pictures the start-up loads with LoadObject. They are decoded on a
  // thread while the window is made, and LoadObject takes them over.
  const char* const* startupPictures = nullptr;
  int startupPictureCount = 0;  // names at startupPictures
};

// Parses the options, opens the window, runs the game's start-up and the pump; returns the
// process exit status.
int Main(int argc, char** argv, const Game& game);
// @cond internal
const Game& CurrentGame();  // the game Main (or SetCurrentGame) was given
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
  int (*isOpen)() = nullptr;  // 1 while a piece is open
  // Sends a sequencer command string; its answer goes to reply (replySize bytes at most).
  int (*command)(const char* command, char* reply, int replySize) = nullptr;
  void (*ended)() = nullptr;  // the piece has played to its end
};
void SetMusicLink(const MusicLink* link);  // nullptr: the sound engine's

// @endcond

// ---- start-up and shutdown of the services -----------------------------------------------------

// Releases fonts, sound and graphics, lets go of the single-instance lock and closes the window,
// so the pump ends and Main returns; 1 always, and a second call does nothing.
int Shutdown();
// Ends the program now with the given exit status, from anywhere (a game's quit item, in the
// middle of a frame): the shutdown runs, what the runner writes is finished (the frame's trace
// line, the audio WAVE), the single-instance lock and socket go, then the process exits. A
// runner that could not write its output makes the status 1, as at the end of a normal run.
[[noreturn]] void ExitProgram(int status);
int CheckError();  // the error flag (1 after an error box); when it is set, Shutdown runs first
// Empties the wait slots and the key and mouse records, ignores system keys again and (full
// screen) confines the cursor; 1 always.
int ResetTimersAndInput();

// ---- the window mode ---------------------------------------------------------------------------

int IsWindowed();  // 1 when the program runs in a window
// Before a windowed run: when the desktop has fewer colours than the drawing depth, warns and
// offers full screen. file "" offers nothing, "*" offers it for this run, any other name also
// remembers the choice by writing 1 into that file. 1: go on; 0: the program has been shut down.
int CheckDisplayMode(const char* file);

// ---- window switches ---------------------------------------------------------------------------

const char* GetCommandLine();  // the program's arguments joined by spaces ("" before Main)
// @}

// @addtogroup input
// @{

// Keys pressed with Alt held: 0 ignored, 1 passed on as keys, 2 passed on except Alt itself.
void SetSysKeyMode(int mode);
void EnableIme(int flag);          // 1 lets the input method compose text, 0 turns it off
void SetCursorPos(int x, int y);   // moves the mouse pointer to (x, y) of the game's screen
void ConfineCursor();              // keeps the mouse pointer inside the window
void ReleaseCursor();              // lets the mouse pointer leave the window
int IsCursorConfined();            // 1 while ConfineCursor holds, else 0

// @}


}  // namespace vuSystem
