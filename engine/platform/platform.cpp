// The table of backends, the choice among them, and the thin wrappers that forward each service to the chosen driver.
#include "platform/platform.h"

#include "platform/audio.h"
#include "platform/end_signals.h"
#include "platform/scripted_input.h"
#include "platform/threads.h"
#include "platform/trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vuPlatform {

// Order matters: BackendFromEnvironment falls back to the first entry. A new backend also needs
// driverCount raised and its name added to the message in Select.
const Driver* const drivers[] = {&sdlDriver, &headlessDriver};
const int driverCount = 2;

namespace {
// Starts at a real table, so the wrappers never follow a null pointer, even before Select. started
// records whether that driver's init succeeded, which is what entitles it to a quit.
const Driver* driver = &headlessDriver;
bool started = false;
}  // namespace

// The option beats VU_PLATFORM, and an empty variable counts as unset. The name isn't checked
// here; Select refuses an unknown one.
const char* BackendFromEnvironment(bool headlessOption) {
  if (headlessOption) return "headless";
  const char* env = std::getenv("VU_PLATFORM");
  if (env != nullptr && *env != '\0') return env;
  return drivers[0]->name;
}

const Driver* FindDriver(const char* name) {
  for (int i = 0; i < driverCount; ++i)
    if (std::strcmp(drivers[i]->name, name) == 0) return drivers[i];
  return nullptr;
}

bool Select(const char* name) {
  const Driver* chosen = FindDriver(name);
  // Checked before Shutdown, so a mistyped name leaves the running backend as it was.
  if (chosen == nullptr) {
    std::fprintf(stderr, "vu: no backend named '%s' (known: sdl, headless)\n", name);
    return false;
  }
  Shutdown();
  driver = chosen;
  // When init fails, driver still points at the chosen backend but started is false, so a later
  // Shutdown won't call its quit.
  started = driver->init();
  return started;
}

void Shutdown() {
  StopScriptedInput();
  if (started) {
    DropPreparedAudio();  // an output opened early for a program that ends before using it
    // Every thread of ours ends before SDL stops under it.
    StopThreads();
    TraceStartup("threads stopped");
    driver->quit();
  }
  started = false;
}

const Driver& Current() { return *driver; }
// With scripted input on, the runner drives that; the clock, keys and controllers are its.
const Script* CurrentScript() { return ScriptedInputOn() ? ScriptedInput() : driver->script; }
void LetTimePass(uint32_t ms) {
  if (ScriptedInputOn())
    ScriptedInput()->advanceClock(ms);
  else
    driver->letTimePass(ms);
}

namespace {
// Set on the main thread while other threads may read the clock.
std::atomic<void (*)(uint32_t)> clockWatcher{nullptr};
bool (*joystickSource)(int id, JoystickReading* out) = nullptr;
}  // namespace

void SetClockWatcher(void (*watcher)(uint32_t ms)) {
  clockWatcher.store(watcher, std::memory_order_release);
}
void SetJoystickSource(bool (*read)(int id, JoystickReading* out)) { joystickSource = read; }

uint32_t Milliseconds() {
  const uint32_t ms = ScriptedInputOn() ? ScriptedClock() : driver->milliseconds();
  if (auto watcher = clockWatcher.load(std::memory_order_acquire)) watcher(ms);
  return ms;
}
uint64_t Nanoseconds() { return driver->nanoseconds(); }
bool CreateMainWindow(const char* title, int width, int height, const WindowOptions& options) {
  return driver->createWindow(title, width, height, options);
}
void DestroyMainWindow() { driver->destroyWindow(); }
void RaiseMainWindow() { driver->raiseWindow(); }
void MinimizeMainWindow() { driver->minimizeWindow(); }
void SetWindowIcon(const uint32_t* argb, int width, int height) {
  driver->setWindowIcon(argb, width, height);
}
bool PeekMessage(Message* out) {
  if (!ScriptedInputOn()) return driver->peekMessage(out);
  // The script's keys and clicks first, then the window's own messages without the device's
  // input; a loss of focus would stop the frames the script counts on.
  if (TakeScriptedMessage(out)) return true;
  while (driver->peekMessage(out))
    if (!IsInputMessage(out->kind) && !(out->kind == kMsgActivateApp && out->wParam == 0))
      return true;
  return false;
}
void WaitMessage() { driver->waitMessage(); }
void PostMessage(uint32_t kind, uintptr_t wParam, intptr_t lParam) {
  if (ScriptedInputOn() && IsInputMessage(kind))
    PostScriptedMessage(Message{kind, wParam, lParam});
  else
    driver->postMessage(Message{kind, wParam, lParam});
}
bool KeyDown(int virtualKey) {
  return ScriptedInputOn() ? ScriptedKeyDown(virtualKey) : driver->keyDown(virtualKey);
}
void ShowCursor(bool shown) { driver->showCursor(shown); }
void SetCursorPos(int x, int y) { driver->setCursorPos(x, y); }
void ConfineCursor(bool confined) { driver->confineCursor(confined); }
// Once the program has been asked to end, no box waits for an answer: it gets the answer of a
// box closed (OK, or No to a question), as an open box does when the request comes.
int Dialog(DialogKind kind, const char* title, const char* text) {
  if (EndRequested()) return kind == kDialogQuestion ? kAnswerNo : kAnswerOk;
  return driver->dialog(kind, title, text);
}
void Beep() { driver->beep(); }
int DesktopBits() { return driver->desktopBits(); }
bool WaitVerticalBlank() { return driver->waitVerticalBlank(); }
void PresentFrame(const uint16_t* pixels, int width, int height, int pitchPixels,
                  const PixelFormat& format) {
  driver->presentFrame(pixels, width, height, pitchPixels, format);
  VU_TRACE_STARTUP_ONCE("first frame presented");
}
PixelFormat DisplayFormat() { return driver->displayFormat(); }
PixelFormat DisplayFormatFromEnvironment() {
  const char* env = std::getenv("VU_PIXEL_FORMAT");
  return env != nullptr && std::strcmp(env, "555") == 0 ? kRgb555 : kRgb565;
}
void EnableIme(bool enabled) { driver->enableIme(enabled); }
bool ReadJoystick(int id, JoystickReading* out) {
  if (id < 0 || id >= kJoystickCount) return false;
  if (joystickSource) return joystickSource(id, out);
  return ReadJoystickDevice(id, out);
}
bool ReadJoystickDevice(int id, JoystickReading* out) {
  if (id < 0 || id >= kJoystickCount) return false;
  return ScriptedInputOn() ? ReadScriptedJoystick(id, out) : driver->readJoystick(id, out);
}

}  // namespace vuPlatform
