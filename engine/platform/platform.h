// The services an operating system gave the original engine, as one driver table with two
// drivers: "sdl" (a real window, SDL2) and "headless" (virtual clock, scripted input, for tests).
// Engine code reaches the operating system only through these functions. Texts passed here are
// UTF-8; the engine converts from CP932 at its edge (charset.h).
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace vuPlatform {

struct AudioBackend;  // audio_backend.h

// Message kinds understood by the engine's window procedure. The values are those of the
// window messages the engine was first written against, so logs and traces read familiarly.
enum MessageKind : uint32_t {
  kMsgNone = 0x0000,
  kMsgDestroy = 0x0002,
  kMsgMove = 0x0003,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,
  kMsgActivateApp = 0x001C,
  kMsgSetCursor = 0x0020,
  kMsgKeyDown = 0x0100,
  kMsgKeyUp = 0x0101,
  kMsgSysKeyDown = 0x0104,
  kMsgSysKeyUp = 0x0105,
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgLButtonDblClk = 0x0203,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgRButtonDblClk = 0x0206,
  kMsgMciNotify = 0x03B9,
  kMsgRaiseWindow = 0x8001,  // a second copy asked this one to come to the front
};

// wParam/lParam carry what the kind needs: the virtual-key code for keys, 1/0 for activation,
// the packed position (x low 16 bits, y high 16 bits) for a move, the notification code for music.
struct Message {
  uint32_t kind = kMsgNone;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

inline constexpr uintptr_t kMciNotifySuccessful = 0x0001;

struct WindowOptions {
  bool fullScreen = true;  // borderless full screen; false: a window of width x height x scale
  int scale = 0;           // 0: the largest whole multiple that fits the desktop (windowed), or fit
};

// Dialog styles and answers.
enum DialogKind { kDialogError, kDialogNotice, kDialogQuestion };
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The MIDI output: the synthesiser renders into the engine's own mix on every backend. A
// deterministic backend waits for the soundfont to load, so when music starts never depends on
// how fast the disk is; a real one plays silence meanwhile rather than stall the audio thread.
struct MidiOutput {
  bool waitsForSynth;
};

// One reading of a game controller. Axes run 0..65535 with the centre at kJoystickCentre;
// bit n of the buttons is button n + 1 (A, B, X, Y, Back, Guide, Start, the stick clicks, the
// shoulders, then the pad's up, down, left and right). A device gets a new attachment number each
// time it appears in its slot, and its position at that moment is kept as its rest.
inline constexpr int kJoystickCount = 2;
inline constexpr int kJoystickCentre = 32767;
inline constexpr int kJoystickAxisMax = 65535;
enum JoystickButton {
  kPadA = 1, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick,
  kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight
};
inline constexpr int kJoystickButtonCount = 32;
struct JoystickReading {
  int x = 0;
  int y = 0;
  uint32_t buttons = 0;
  uint32_t attachment = 0;
  int restX = 0;
  int restY = 0;
};

// What a scripted backend offers the headless runner: its virtual clock, its key table and its
// joysticks (a joystick appears at rest on its first line, or on attach).
struct Script {
  void (*setClock)(uint32_t ms);
  void (*advanceClock)(uint32_t ms);
  void (*setKey)(int virtualKey, bool down);
  void (*attachJoystick)(int id, bool attached);
  void (*setJoystickAxis)(int id, int axis, int value);  // axis 0 = X, 1 = Y; 0..65535
  void (*setJoystickButton)(int id, int button, bool down);  // button 1..32
};

// One backend: its name, the window and its events, the audio output, the MIDI output and the
// clock, and what it offers a scripted run.
struct Driver {
  const char* name;
  bool (*init)();
  void (*quit)();
  // ---- clock
  uint32_t (*milliseconds)();  // counts from the program's start, wraps at 2^32
  uint64_t (*nanoseconds)();   // high-resolution monotonic, for frame pacing
  // A wait of ms is about to be spent polling the clock: a virtual clock moves on by ms here,
  // a real one needs nothing.
  void (*letTimePass)(uint32_t ms);
  // ---- window and events
  bool (*createWindow)(const char* title, int width, int height, const WindowOptions& options);
  void (*destroyWindow)();
  void (*raiseWindow)();
  void (*minimizeWindow)();
  void (*setWindowIcon)(const uint32_t* argb, int width, int height);
  bool (*peekMessage)(Message* out);            // removes the message it returns
  void (*waitMessage)();                        // blocks until a message is waiting
  void (*postMessage)(const Message& message);  // safe from any thread
  bool (*keyDown)(int virtualKey);
  void (*showCursor)(bool shown);
  void (*setCursorPos)(int x, int y);
  void (*confineCursor)(bool confined);
  int (*dialog)(DialogKind kind, const char* title, const char* text);
  void (*beep)();
  int (*desktopBits)();
  bool (*waitVerticalBlank)();
  void (*presentFrame)(const uint16_t* pixels, int width, int height, int pitchPixels,
                       const PixelFormat& format);
  PixelFormat (*displayFormat)();
  void (*enableIme)(bool enabled);  // the input method (text composition) for the window
  // ---- game controllers: false when slot id (0 or 1) holds no device; reads it afresh
  bool (*readJoystick)(int id, JoystickReading* out);
  // ---- output and the rest
  const AudioBackend* audio;
  MidiOutput midi;
  bool singleInstance;  // one copy at a time (a scripted run may overlap others)
  const Script* script;  // nullptr: the backend cannot be scripted
};

// Every backend, the default first.
extern const Driver* const drivers[];
extern const int driverCount;

const Driver* FindDriver(const char* name);  // nullptr: no backend of that name
// Chooses a backend by name. Called once at start-up (tests call it again to switch); returns
// false when there is no such backend (one line on standard error names the known ones) or its
// driver cannot start (the driver says why).
bool Select(const char* name);
// The name start-up asks for: "headless" with the option, else VU_PLATFORM, else the default.
const char* BackendFromEnvironment(bool headlessOption = false);
const Driver& Current();
void Shutdown();
void LetTimePass(uint32_t ms);
const Script* CurrentScript();  // the chosen backend's, or nullptr

// Thin wrappers over the current driver.
uint32_t Milliseconds();
uint64_t Nanoseconds();
bool CreateMainWindow(const char* title, int width, int height, const WindowOptions& options);
void DestroyMainWindow();
void RaiseMainWindow();
void MinimizeMainWindow();
void SetWindowIcon(const uint32_t* argb, int width, int height);
bool PeekMessage(Message* out);
void WaitMessage();
void PostMessage(uint32_t kind, uintptr_t wParam = 0, intptr_t lParam = 0);
bool KeyDown(int virtualKey);
void ShowCursor(bool shown);
void SetCursorPos(int x, int y);
void ConfineCursor(bool confined);
int Dialog(DialogKind kind, const char* title, const char* text);
void Beep();
int DesktopBits();
bool WaitVerticalBlank();
void PresentFrame(const uint16_t* pixels, int width, int height, int pitchPixels,
                  const PixelFormat& format);
PixelFormat DisplayFormat();
void EnableIme(bool enabled);
bool ReadJoystick(int id, JoystickReading* out);  // false for an id outside 0..1

// The sdl driver's millisecond counter runs from an origin on its monotonic clock (its
// nanoseconds), taken when the program starts. Tests move the origin back to stand for a
// program that has run that long.
uint64_t SdlClockOrigin();
void SetSdlClockOrigin(uint64_t nanoseconds);

extern const Driver sdlDriver;
extern const Driver headlessDriver;

}  // namespace vuPlatform
