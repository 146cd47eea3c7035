// Recordings of live sessions and their replay. A recording is a key script with frame times: a
// header (format, game, screen, seed), then per frame every input the frame saw and, last, the
// frame's measured time. A replay plays it through the headless runner with the same seed.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/platform.h"

namespace vuSystem {

// The format, line by line ("#" lines are comments; FRAME counts from 1):
//   vu-recording 1                  first line: the format and its version
//   game TITLE                      the game's title (UTF-8), the rest of the line
//   screen WIDTH HEIGHT             the game's screen in pixels
//   seed S                          what srand was given (0..4294967295)
//   FRAME KEY down|up               a key message (and the key's state), as in a key script
//   FRAME KEY sysdown|sysup         a system-key message (Alt held, F10)
//   FRAME KEY state down|up         the key's state changed with no message (polled keys)
//   FRAME MOUSE LEFT|RIGHT down|up|double X Y   a button message at (X, Y) of the screen
//   FRAME JOYn attach X Y           controller n plugged in, at rest at (X, Y)
//   FRAME JOYn detach | AXIS X|Y P | BUTTON B down|up   as in a key script
//   FRAME time MS                   the frame's measured time, its last line
// Inputs of a frame come before its time line, in the order the frame saw them; everything after
// the last time line belongs to a frame that was never finished and is not played.
inline constexpr const char* kRecordingMagic = "vu-recording";
inline constexpr int kRecordingVersion = 1;

// One line of a recording that a plain key script does not have (line: its text, from its first
// word). Returns 1 with *e filled, 0 when the line is no recording line (the key script's own
// reading takes it), -1 with *error saying why when it is a bad one.
int ParseRecordingLine(const char* line, ScriptEvent* e, std::string* error);
// Applies a recording's own event to a scripted backend (a key state, a system key, the mouse, a
// controller's rest, a frame time kept for the frame); false for the events of a key script.
// *posted is set when a message went into the queue.
bool ApplyRecordingEvent(const vuPlatform::Script& driver, const ScriptEvent& e, bool* posted);
// The frame time the events of the coming frame carried: true once with it, then false.
bool TakeRecordedFrameTime(uint32_t* ms);

// ---- replay ------------------------------------------------------------------------------------

// Reads options->replayFile for the game titled title (CP932): checks it, and sets the runner's
// script, seed and frame count from it. False with a message (file, line, why) on standard error.
bool PrepareReplay(RunnerOptions* options, const char* title);
// The same for a recording's bytes: false with *error naming the line and why.
bool ReadRecording(std::string bytes, const char* title, RunnerOptions* options,
                   std::string* error);
// After the game's start-up: false with a message when the game's screen is not the recording's.
bool CheckReplayScreen();

// ---- the live session: --record and --trace of a run not under the runner ----------------------

// Opens what the options name (a recording, a trace of a live run); false with a message when
// a file cannot be written. Nothing is open for a run without them.
bool SessionOpen(const RunnerOptions& options, bool underRunner);
void SessionSeed(uint32_t seed);  // the seed srand was given
void SessionStarted();            // the game's start-up is done: the header goes out
void SessionMessage(const vuPlatform::Message& m);  // a message the pump took from the queue
void SessionBeforeFrame();                          // a frame is about to run
void SessionAfterFrame();                           // the frame has run: its lines go out, flushed
void SessionEndFrame();                             // the program ends inside a frame (ExitProgram)
void SessionClose();                                // closes the files; nothing when none is open
bool SessionTracing();  // a live trace is written (the pump's frames count)

}  // namespace vuSystem
