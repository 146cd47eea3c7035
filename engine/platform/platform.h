// The services an operating system gave the original engine, as one driver table with two
// drivers: "sdl" (a real window, SDL2) and "headless" (virtual clock, scripted input, for tests).
// Engine code reaches the operating system only through these functions. Texts passed here are
// UTF-8; the engine converts from CP932 at its edge (charset.h).
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace vuPlatform {

enum class Backend { Sdl, Headless };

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

struct Driver {
  const char* name;
  bool (*init)();
  void (*quit)();
  uint32_t (*milliseconds)();  // wraps at 2^32
  uint64_t (*nanoseconds)();   // high-resolution monotonic, for frame pacing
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
};

// Choose the backend: the explicit choice, else VU_PLATFORM=headless, else sdl. Called once at
// start-up (tests call it again to switch); returns false when the driver cannot start.
bool Select(Backend backend);
Backend SelectedBackend();
Backend BackendFromEnvironment();  // VU_PLATFORM=headless -> Headless, otherwise Sdl
bool IsHeadless();
const Driver& Current();
void Shutdown();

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

// The sdl driver's millisecond counter runs from an origin on its monotonic clock (its
// nanoseconds), taken when the program starts. Tests move the origin back to stand for a
// program that has run that long.
uint64_t SdlClockOrigin();
void SetSdlClockOrigin(uint64_t nanoseconds);

extern const Driver sdlDriver;
extern const Driver headlessDriver;

}  // namespace vuPlatform
