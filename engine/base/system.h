// vuSystem's ground services, which every layer above may use: timers, wait slots and the frame
// clock, keyboard and mouse records, error boxes and the debug log, paths and system queries,
// the embedded-resource table and the shared random generator. The application shell (program
// entry, pump, window procedure, start-up and shutdown) is app/app.h.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/platform.h"

namespace vuSystem {

// ---- state, one piece per area -----------------------------------------------------------------

// @addtogroup state
// @{


// The application shell's view of the window and the program's life.
struct WindowState {
  int windowHandle = 0;    // 1 while the main window exists
  int instanceHandle = 0;  // 1 once the program instance is kept
  std::string commandLine;  // the command-line text the program was started with
  int mutexHandle = 0;  // 1 while the single-instance lock is held
  int fullScreen = 1;   // 1: the program runs full screen; nothing in the engine clears it
  int appActive = 0;    // 1 while the application is the active one (set by activation messages)
  int closeState = 0;  // 0 running, 1 close requested by the window, 2 shut down
  int shutdownDone = 0;    // 1 once Shutdown has run (it runs at most once)
  int cursorShown = 1;     // the engine's view of the system cursor's visibility
  int messageBoxOpen = 0;  // 1 while a message box is open; the cursor stays visible meanwhile
  int originX = 0;  // the window's picture origin on the desktop, from the last move message
  int originY = 0;  // as originX, vertically
  int sysKeyMode = 0;  // system keys: 0 swallowed, 2 all but Alt reach the game, else all do
  int imeEnabled = 0;  // the last value given to EnableIme
  int cursorConfined = 0;  // which of ConfineCursor/ReleaseCursor was called last
};

// Set by every error box and cleared only by the screen set-up: a caller can stop the program
// after a failed start-up (vuSystem::CheckError). vuDraw::state.errorRaised reads the same flag.
struct ErrorState {
  int errorRaised = 0;  // 1 once an error box was shown
};

// The frame clock, the wait slots and the sleep deadline, in the platform's milliseconds.
struct ClockState {
  float frameSeconds = 0.0f;   // seconds between the last two frames
  uint32_t lastFrameTime = 0;  // TimeGetTime at the last clock update
  // Deadlines in TimeGetTime milliseconds for wait numbers 1..10; 999999999 = idle.
  uint32_t waitSlots[10] = {999999999, 999999999, 999999999, 999999999, 999999999,
                            999999999, 999999999, 999999999, 999999999, 999999999};
  uint32_t sleepDeadline = 999999999;  // the deadline of the last Sleep
};

// The keys and mouse buttons the window procedure recorded, and PushedKey's progress.
struct InputState {
  int keyHeld = 0;            // the last key pressed while it is still down; 0 once released
  int lastKeyPressed = 0;     // the last key pressed; kept after release until PushedKey takes it
  int buttonHeld = 0;         // 1 while the left button is down, 2 the right; 0 once released
  int lastButtonPressed = 0;  // 1 or 2, the last mouse button pressed; kept until taken
  int scrollKey = 0;          // the key pressed over the backdrop viewer; 0 once released
  int countKey = 0;           // the key whose releases are counted
  int countKeyReleases = 0;   // releases of countKey since SetCountKey
  // PushedKey: 0 waiting for every key and button to be up, 1 armed, 2 a listed code went down.
  int pushedState = 0;
  int pushedCode = 0;  // the code that went down while armed
  int inputLock = 0;   // 1: polled keys read up, presses are neither recorded nor passed on
  bool keysHeldByDevice[256] = {};  // keys another device holds down (HoldKey)
};

// One game controller's ramps and edge states; they change only when the matching query runs.
struct JoystickRecord {
  float axisLevelX = 0.0f;  // -100..100
  float axisLevelY = 0.0f;  // -100..100; ramps while the stick is held up or down
  float axisRate = 0.0f;  // level units per second
  float buttonLevel[4] = {};  // 0..100, buttons 1..4
  float buttonRate = 0.0f;    // level units per second for the button levels
  int buttonState[4] = {};  // edge states of buttons 1..4, as the keys'
};

// Both controllers' records and the centres their directions are judged against.
struct JoystickState {
  JoystickRecord joysticks[2];  // ids 0 and 1
  int centreX[2] = {};  // raw position at start-up, or when the device appeared; 0 when absent
  int centreY[2] = {};  // as centreX, vertically
  uint32_t joystickAttachment[2] = {};  // the device the centre belongs to (0: none)
};

// The buffers the path functions answer in; each is rewritten by the next call.
struct PathState {
  char exeDirectory[256] = {};   // GetDirectory's answer
  char dataRoot[256] = {};       // the data root ReadDataRoot read; empty: none
  char exeFolderName[256] = {};  // the executable's folder name and '/', as GetDirectory found it
  char pathBuffer[256] = {};     // MakeExePath's answer
};

// The window's part is written by the application shell, and by the message boxes here, which
// show the cursor while they are open.
struct State : WindowState, ClockState, InputState, JoystickState, PathState, ErrorState {};

extern State state;  // the one vuSystem state
// @}

// @cond internal
void ResetState();  // start-up defaults (tests call it between cases)
// @endcond

// ---- timers, wait slots and frame clock --------------------------------------------------------

// @addtogroup clock
// @{


uint32_t TimeGetTime();  // the platform's millisecond counter
// Sets state.frameSeconds to the seconds since the last call; once at the start of each frame.
void UpdateFrameClock();
void ResetFrameClock();  // frameSeconds 0, counting from now (after a pause or an error box)
// Arms wait slot 1..10 to end `milliseconds` from now: 1, or 0 after the engine's error box
// for a number outside 1..10.
int SetWait(int number, uint32_t milliseconds);
int InitWait(int number);  // makes wait slot 1..10 idle; 1, or 0 after the error box
int IsWaitOver(int number);  // 1 once the slot's time has come, else 0 (also outside 1..10)
void Sleep(uint32_t milliseconds);  // returns when the clock has moved past that many ms
void ResetWaitSlots();  // every wait slot and the sleep deadline idle
// Today's local date; weekday (3 bytes at least) gets the day's kanji in CP932, 日 .. 土.
// Null pointers are skipped.
void GetDate(int* year, int* month, int* day, char* weekday);
// GetDate for a given moment instead of now (local time).
void GetDateOf(std::time_t moment, int* year, int* month, int* day, char* weekday);
void GetTime(int* hour, int* minute, int* second);  // local time now; null pointers skipped

// @}

// ---- keyboard and mouse ------------------------------------------------------------------------

// @addtogroup input
// @{


// Steps a key's edge state once a frame: 1 just pressed, 3 held, 2 just released, 0 up; it
// reads 0 while a transition runs, the backdrop is shown or the input is locked. A code outside
// 1..255 reads as a key that is up.
void UpdateKey(int virtualKey, int& edgeState);
// Another device (a game controller a game maps onto its keys) holds a key down or lets it go;
// polled edge states read it as down while either the keyboard or the device holds it. Codes
// outside 0..255 are ignored.
void HoldKey(int virtualKey, bool held);
// The first of the codes (ended by 0; 1 and 2 are the mouse buttons) pressed and then let go:
// that code once, when it is released, else 0.
int PushedKey(int code, ...);
void SetCountKey(int virtualKey);  // counts releases of that key from 0
int GetKeyCount();                 // the releases counted since SetCountKey
void LockInput();                  // edge states read 0 and buttons are ignored until ResetInput
void ResetInput();                 // unlocks the input and forgets the key held
// @cond internal
void RecordKeyDown(int virtualKey);  // first step of the game's key routine
// A key let go: clears the key held, the scroll key or adds a release, where it is that key.
void RecordKeyUp(int virtualKey);
void RecordButtonDown(int button);  // 1 left, 2 right
void RecordButtonUp(int button);    // clears the button held when it is that button

// Whether the screen holds the keys: while a transition runs or the backdrop viewer is shown,
// edge states read 0, and a key pressed over the backdrop scrolls it instead of counting as
// pressed. The drawing layer answers through this link; without one nothing holds the keys.
struct InputHold {
  int (*transitionRunning)() = nullptr;  // 1 while a transition runs; nullptr: never
  int (*backdropShown)() = nullptr;      // 1 while the backdrop viewer is shown; nullptr: never
};
void SetInputHold(const InputHold& hold);  // installs the link; a null member reads as 0
// 1 while polled edge states (keys and joystick buttons) read as up: a transition, the backdrop
// viewer or the input lock.
int PolledInputHeld();
// @endcond
// @}

// ---- errors, message boxes, debug log ----------------------------------------------------------

// @addtogroup errors
// @{


// Beeps and shows the error box "source : message" (CP932, cut to 255 bytes at a whole
// character), raises ErrorRaised and restarts the frame clock; 0 always. Null texts read as "".
// Beside the box, one line in English goes to standard error (and to DEBUG.TXT when the program
// keeps one): "vu: SOURCE: CAUSE", the cause in plain words.
int ReportError(const char* source, const char* message, int code = 0);
// ReportError whose English line says the cause in full: what was tried, where, and the
// system's reason, e.g. "cannot read 'ring.bmp' (looked in /game/ring.bmp and the built-in
// pictures): No such file or directory". The box shows "source : message" all the same.
int ReportErrorBecause(const char* source, const char* message, const std::string& cause);
// Why the file at path cannot be opened for reading (the system's words), or "" when it opens.
std::string OpenProblem(const std::string& path);
int ErrorRaised();  // 1 once ReportError has run, else 0
// A notice box with the printf-formatted CP932 text (cut to 253 bytes at a whole character).
void Message(const char* format, ...);
int Ask(const char* format, ...);  // a yes/no box, as Message: 1 for yes, 0 for no
// Appends the printf-formatted line to DEBUG.TXT in the working directory: fclose's result
// (0 when written), or 0 when the file cannot be opened.
int Log(const char* format, ...);
// @cond internal
// The beep before an error box; the sound engine installs a tone through its mixer.
void SetBeepHandler(void (*beep)());

// @endcond

// @}

// ---- text encodings ----------------------------------------------------------------------------

// @addtogroup text
// @{

// UTF-8 text (a file read at run time, a name typed by the player) as the CP932 the engine's
// text calls draw; a character CP932 lacks becomes '?'. A null text reads as "". (charset.cpp)
std::string Utf8ToCp932(const char* utf8);
// CP932 text as UTF-8 (for a file, a terminal); bytes that do not decode become U+FFFD.
std::string Cp932ToUtf8(const char* cp932);

// @}

// ---- paths, small files, system queries --------------------------------------------------------

// @addtogroup files
// @{


// The executable's folder with a trailing '/'; for saveDir 1 with a data root read, the root
// and the executable's folder name instead. The text lives until the next call.
const char* GetDirectory(int saveDir);
// Reads the data root from the first line of `file` in the configuration folder
// ($XDG_CONFIG_HOME, else ~/.config); a missing file leaves no root.
void ReadDataRoot(const char* file);
// `file` beside the executable, cut to 255 bytes; the text lives until the next call.
const char* MakeExePath(const char* file);
// A file the program reads from beside its executable: the path beside it when that file
// exists, else the same name in the installed data folder (share/NAME/ beside the bin/ folder
// of the executable NAME) when it is there, else the path beside the executable, whose open
// then fails as before. A null name reads as "". (data_files.cpp)
std::string FindDataFile(const char* name);
// A program installed with its data folder and started elsewhere (from a desktop menu) works
// in the player's folder $XDG_DATA_HOME/NAME: when `marker` is neither in the working
// directory nor beside the executable but is in the data folder, the player's folder is made
// (on first start, with the data folder's copy of each of the `seedCount` files in `seeds` that
// it lacks) and becomes the working directory. Returns 1 when it did, 0 when the program stays
// where it is, -1 when the player's folder could not be made or entered (the program stays).
int EnterPlayerFolder(const char* marker, const char* const* seeds, int seedCount);
void WriteInt(const char* file, int value);  // one number as text in GetDirectory(1)
int ReadInt(const char* file);  // the number WriteInt stored; 0 for a missing file or no number
// Free bytes on the working directory's disk, their low 32 bits as an int (drive is ignored).
int GetDiskFree(char drive);
int GetFreeMemory();            // bytes of memory still available, at most INT_MAX
int GetWindowsVersion();        // -1 here: this is not Windows

// @cond internal
// The version record GetWindowsVersion maps; tests inject one, the host has none (-1).
struct VersionRecord {
  int platformId = -1;  // 0 Win32s, 1 the 9x line, 2 the NT line; anything else unknown
  int major = 0;        // major version number
  int minor = 0;        // minor version number
};
int MapWindowsVersion(const VersionRecord& version);  // 310, 950, 980, 2000, ...; -1 unknown
void SetVersionRecord(const VersionRecord* version);  // nullptr: the host's (none)

// @endcond

// @}

// ---- joystick ----------------------------------------------------------------------------------

// @addtogroup gamepad
// @{


// Ids are 0 and 1, buttons count from 1. Every query reads the device afresh; without a device
// (or with an id outside 0..1, or a button outside 1..4 for the edge states and levels) the
// outputs are 0 and nothing changes, and JoyDirection8 answers 5. Pointer outputs may be null.

int InitJoystick();  // calibrates both and clears their records; 0
// Takes each controller's present position as its centre (0 and no device for an empty slot).
void CalibrateJoystick();
void ResetJoystick();  // levels to 0; rates and edge states stay
// Sets the level units per second the axis and button levels ramp at; nothing for a bad id.
void SetJoystickRates(int id, float axisRate, float buttonRate);
void GetJoystickCentre(int id, int* cx, int* cy);  // the centre taken; 0, 0 for a bad id
int JoyButtonDown(int id, int button);  // 1 while button 1..32 is held, else 0
void JoyButtons(int id, int* b1, int* b2, int* b3, int* b4);  // 1 for each of buttons 1..4 held
// Steps and returns button 1..4's edge state: 1 just pressed, 3 held, 2 just released, 0 up.
int JoyButtonState(int id, int button);
void JoyButtonStates(int id, int* s1, int* s2, int* s3, int* s4);  // JoyButtonState for 1..4
// Steps and returns button 1..4's level: it ramps 0..100 while held, 0 when released.
int JoyButtonLevel(int id, int button);
void JoyButtonLevels(int id, int* l1, int* l2, int* l3, int* l4);  // JoyButtonLevel for 1..4
void JoyPosition(int id, int* x, int* y);  // the stick's raw axes, 0..65535
// Each axis against its centre: -1 left or up, 1 right or down, 0 between (AxisDirection).
void JoyDirection(int id, int* dx, int* dy);
// The stick's direction as a keypad digit: 8 up, 2 down, 4 left, 6 right, 7 9 1 3 the
// diagonals, 5 centred.
int JoyDirection8(int id);
// Steps the axis levels: -100..100, ramping towards the pushed side and back to 0 on release.
void JoyAxisLevels(int id, int* ax, int* ay);
// The direction of one axis against its centre m: -1 at or below m / 2, +1 at or above
// m + m / 2, else 0.
int AxisDirection(int position, int centre);

// @}

// ---- embedded resources ------------------------------------------------------------------------

// @addtogroup files
// @{


// The kinds of embedded resource, as Resource::type holds them.
enum ResourceType { kResourceBitmap, kResourceWave, kResourceData, kResourceIcon };
// One embedded resource: a file's bytes built into the executable under a name.
struct Resource {
  int type;                   // a ResourceType
  const char* name;           // matched without regard to case
  const unsigned char* data;  // the file's bytes
  size_t size;                // bytes at data
};
// The executable registers its table before start-up; lookups ignore the case of the name.
void RegisterResources(const Resource* table, size_t count);
// The registered resource of that type and name (case ignored), or nullptr.
const Resource* FindResource(int type, const char* name);

// @}

// ---- the shared random generator ---------------------------------------------------------------

// @addtogroup clock
// @{


// The classic 15-bit linear congruential generator, so a seed replays the same game everywhere.

void Srand(uint32_t seed);  // seeds the generator: the same seed gives the same numbers
int Rand();  // the next number, 0..32767
void SkipRand(uint64_t count);  // the generator as after `count` calls of Rand, at once
inline constexpr int kRandMax = 32767;  // the largest value Rand returns

// @}


}  // namespace vuSystem
