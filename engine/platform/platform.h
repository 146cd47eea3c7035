// The services an operating system gave the original engine, as one driver table with two
// drivers: "sdl" (a real window, SDL2) and "headless" (virtual clock, scripted input, for tests).
// Engine code reaches the operating system only through these functions. Texts passed here are
// UTF-8; the engine converts from CP932 at its edge (charset.h).
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace vuPlatform {

// @cond internal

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
  kMsgDisplayMode = 0x8002,  // the user switched the window: wParam 1 full screen, 0 a window
};

// wParam/lParam carry what the kind needs: the virtual-key code for keys, 1/0 for activation,
// the packed position (x low 16 bits, y high 16 bits) for a move, the notification code for music.
struct Message {
  uint32_t kind = kMsgNone;  // a MessageKind, or a kind of the program's own
  uintptr_t wParam = 0;      // first argument: key code, activation flag, notification code
  intptr_t lParam = 0;       // second argument: the packed position of a move or a click
};

// The notification code (wParam of kMsgMciNotify) of a piece of music that played to its end.
inline constexpr uintptr_t kMciNotifySuccessful = 0x0001;

// How the main window is shown: full screen, or a window at a whole-number scale.
struct WindowOptions {
  bool fullScreen = true;  // borderless full screen; false: a window of width x height x scale
  int scale = 0;           // 0: the largest whole multiple that fits the desktop (windowed), or fit
};

// Dialog styles and answers.
enum DialogKind { kDialogError, kDialogNotice, kDialogQuestion };
inline constexpr int kAnswerOk = 1;   // the answer of an error or notice box
inline constexpr int kAnswerYes = 6;  // a question answered yes
inline constexpr int kAnswerNo = 7;   // a question answered no, or closed

// The MIDI output: the synthesiser renders into the engine's own mix on every backend. A
// deterministic backend waits for the soundfont to load, so when music starts never depends on
// how fast the disk is; a real one plays silence meanwhile rather than stall the audio thread.
// The deterministic wait is put off while the device renders what nobody keeps: the music owed
// meanwhile is rendered later, in the same steps, before anything else reaches the synthesiser.
struct MidiOutput {
  bool waitsForSynth;  // true: a song waits for the soundfont; false: silence until it is loaded
  // True while the device renders a block that nobody keeps; nullptr: every block is heard.
  bool (*renderingUnheard)();
};

// @endcond

// @addtogroup gamepad
// @{

// One reading of a game controller. Axes run 0..65535 with the centre at kJoystickCentre;
// bit n of the buttons is button n + 1 (A, B, X, Y, Back, Guide, Start, the stick clicks, the
// shoulders, then the pad's up, down, left and right). A device gets a new attachment number each
// time it appears in its slot, and its position at that moment is kept as its rest.

inline constexpr int kJoystickCount = 2;  // controllers the engine reads, ids 0 and 1
inline constexpr int kJoystickCentre = 32767;   // an axis at rest
inline constexpr int kJoystickAxisMax = 65535;  // an axis at its far end (0 the other end)
// The controller's buttons by number: button n is bit n - 1 of JoystickReading::buttons.
enum JoystickButton {
  kPadA = 1, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick,
  kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight
};
inline constexpr int kJoystickButtonCount = 32;  // buttons a reading can carry, one bit each

// @}

// @cond internal
// What a controller's slot holds at one read: its stick, its buttons and its rest position.
struct JoystickReading {
  int x = 0;                // the stick's horizontal axis, 0 (left) .. 65535 (right)
  int y = 0;                // the stick's vertical axis, 0 (up) .. 65535 (down)
  uint32_t buttons = 0;     // bit n down: button n + 1 is held
  uint32_t attachment = 0;  // 1, 2, ...: changes whenever a device appears in the slot
  int restX = 0;            // x when the device appeared, taken as its centre
  int restY = 0;            // y when the device appeared
};

// What a scripted backend offers the headless runner: its virtual clock, its key table and its
// joysticks (a joystick appears at rest on its first line, or on attach).
struct Script {
  void (*setClock)(uint32_t ms);                  // sets the virtual clock to ms
  void (*advanceClock)(uint32_t ms);              // moves the virtual clock on by ms
  void (*setKey)(int virtualKey, bool down);      // codes outside 0..255 are ignored
  void (*attachJoystick)(int id, bool attached);  // ids outside 0..1 are ignored
  void (*setJoystickAxis)(int id, int axis, int value);  // axis 0 = X, 1 = Y; 0..65535
  void (*setJoystickButton)(int id, int button, bool down);  // button 1..32
  // Plugs a device into slot id whose rest (and first position) is (restX, restY).
  void (*attachJoystickAt)(int id, int restX, int restY);
};

// One backend: its name, the window and its events, the audio output, the MIDI output and the
// clock, and what it offers a scripted run.
struct Driver {
  const char* name;  // "sdl" or "headless", as Select takes it
  bool (*init)();    // starts the backend; false (with a line on standard error) when it cannot
  void (*quit)();    // stops it and frees what init and the window took
  // ---- clock
  uint32_t (*milliseconds)();  // counts from the program's start, wraps at 2^32
  uint64_t (*nanoseconds)();   // high-resolution monotonic, for frame pacing
  // A wait of ms is about to be spent polling the clock: a virtual clock moves on by ms here,
  // a real one needs nothing.
  void (*letTimePass)(uint32_t ms);
  // ---- window and events
  // Opens the main window showing a width x height picture; false (with a line on standard
  // error) when it cannot.
  bool (*createWindow)(const char* title, int width, int height, const WindowOptions& options);
  void (*destroyWindow)();   // closes the window and posts kMsgDestroy; nothing without a window
  void (*raiseWindow)();     // restores the window and brings it to the front
  void (*minimizeWindow)();  // minimises the window; nothing without a window
  // Sets the window's icon from width x height ARGB pixels; nothing for a NULL argb or no window.
  void (*setWindowIcon)(const uint32_t* argb, int width, int height);
  bool (*peekMessage)(Message* out);            // removes the message it returns
  void (*waitMessage)();                        // blocks until a message is waiting
  void (*postMessage)(const Message& message);  // safe from any thread
  bool (*keyDown)(int virtualKey);       // true while the key is held; false outside 1..255
  void (*showCursor)(bool shown);        // shows or hides the mouse cursor over the window
  void (*setCursorPos)(int x, int y);    // moves the cursor to a point of the picture
  void (*confineCursor)(bool confined);  // keeps the cursor inside the full-screen window
  // Shows a modal box and returns kAnswerOk, or kAnswerYes / kAnswerNo for a question.
  int (*dialog)(DialogKind kind, const char* title, const char* text);
  void (*beep)();                        // the system's warning sound, where there is one
  int (*desktopBits)();                  // the desktop's bits per pixel (24 reads as 32)
  bool (*waitVerticalBlank)();           // waits for the next frame's time; true when it did
  // Shows a finished picture of width x height pixels, pitchPixels apart, in the given format;
  // nothing for NULL pixels or no window.
  void (*presentFrame)(const uint16_t* pixels, int width, int height, int pitchPixels,
                       const PixelFormat& format);
  PixelFormat (*displayFormat)();        // the 16-bit layout the display wants
  void (*enableIme)(bool enabled);  // the input method (text composition) for the window
  // ---- game controllers: false when slot id (0 or 1) holds no device; reads it afresh
  // Reads slot id afresh into *out; false when the slot holds no device. The wrapper checks id.
  bool (*readJoystick)(int id, JoystickReading* out);
  // ---- output and the rest
  const AudioBackend* audio;  // the sound output
  MidiOutput midi;            // how music waits for its synthesiser
  bool singleInstance;  // one copy at a time (a scripted run may overlap others)
  const Script* script;  // nullptr: the backend cannot be scripted
};

// Every backend, the default first.
extern const Driver* const drivers[];
extern const int driverCount;  // the number of entries in drivers

const Driver* FindDriver(const char* name);  // nullptr: no backend of that name
// Chooses a backend by name. Called once at start-up (tests call it again to switch); returns
// false when there is no such backend (one line on standard error names the known ones) or its
// driver cannot start (the driver says why).
bool Select(const char* name);
// The name start-up asks for: "headless" with the option, else VU_PLATFORM, else the default.
const char* BackendFromEnvironment(bool headlessOption = false);
const Driver& Current();  // the chosen backend (headless until Select chose another)
void Shutdown();          // stops the chosen backend if it runs; nothing otherwise
// A wait of ms is about to be spent polling the clock: the headless clock moves on by ms.
void LetTimePass(uint32_t ms);
const Script* CurrentScript();  // the chosen backend's, or nullptr

// ---- thin wrappers over the current driver
// Milliseconds since the program started, wrapping at 2^32 (headless: the virtual clock).
uint32_t Milliseconds();
uint64_t Nanoseconds();  // a monotonic clock in nanoseconds, for frame pacing
// Opens the main window for a width x height picture; false (with a line on standard error) when
// the window cannot be made.
bool CreateMainWindow(const char* title, int width, int height, const WindowOptions& options);
void DestroyMainWindow();   // closes the main window and posts kMsgDestroy; nothing without one
void RaiseMainWindow();     // restores the main window and brings it to the front
void MinimizeMainWindow();  // minimises the main window; nothing without one
// Sets the window's icon from width x height ARGB pixels; nothing for a NULL argb or no window.
void SetWindowIcon(const uint32_t* argb, int width, int height);
bool PeekMessage(Message* out);  // true and *out filled when a message waited (it is removed)
void WaitMessage();              // blocks until a message waits (headless: returns at once)
// Queues a message for the window procedure; safe from any thread.
void PostMessage(uint32_t kind, uintptr_t wParam = 0, intptr_t lParam = 0);
bool KeyDown(int virtualKey);  // true while the key is held; false for codes outside 1..255
void ShowCursor(bool shown);   // shows or hides the mouse cursor over the window
// Moves the cursor to (x, y): a point of the picture plus the window's origin on the desktop.
void SetCursorPos(int x, int y);
void ConfineCursor(bool confined);  // keeps the cursor inside the window while full screen
// Shows a modal box; returns kAnswerOk, or kAnswerYes / kAnswerNo for a question (No when the
// box cannot be shown; the text then goes to standard error).
int Dialog(DialogKind kind, const char* title, const char* text);
void Beep();        // the system's warning sound, where the backend has one
int DesktopBits();  // the desktop's bits per pixel, 24 read as 32 (32 when it cannot be asked)
// Waits until the next frame may be shown, at most 60 a second; returns true.
bool WaitVerticalBlank();
// Shows a finished width x height picture whose rows are pitchPixels apart; nothing for NULL
// pixels or no window.
void PresentFrame(const uint16_t* pixels, int width, int height, int pitchPixels,
                  const PixelFormat& format);
// The display's 16-bit layout: 5-6-5, or 5-5-5 when VU_PIXEL_FORMAT is 555.
PixelFormat DisplayFormat();
// The layout DisplayFormat will give, known before any backend starts: every backend takes it
// from VU_PIXEL_FORMAT (tests may still change it later).
PixelFormat DisplayFormatFromEnvironment();
void EnableIme(bool enabled);  // switches the input method's text composition on or off
bool ReadJoystick(int id, JoystickReading* out);  // false for an id outside 0..1

// A session recorder sees what the engine reads from outside and pins it per frame. The clock
// watcher hears every reading of Milliseconds (from any thread: it must sort them out itself);
// a joystick source answers ReadJoystick in the driver's place. nullptr: none.
void SetClockWatcher(void (*watcher)(uint32_t ms));
void SetJoystickSource(bool (*read)(int id, JoystickReading* out));
bool ReadJoystickDevice(int id, JoystickReading* out);  // the driver's own answer, ids checked

// The sdl driver's millisecond counter runs from an origin on its monotonic clock (its
// nanoseconds), taken when the program starts. Tests move the origin back to stand for a
// program that has run that long.
uint64_t SdlClockOrigin();
void SetSdlClockOrigin(uint64_t nanoseconds);  // sets the origin SdlClockOrigin returns

extern const Driver sdlDriver;       // a real window, sound and controllers through SDL2
extern const Driver headlessDriver;  // virtual clock, scripted input, no window (for tests)

// @endcond

}  // namespace vuPlatform
