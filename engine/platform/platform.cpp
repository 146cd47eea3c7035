// The table of backends, the choice among them, and the thin wrappers that forward each service to the chosen driver.
#include "platform/platform.h"
#include "platform/audio.h"
#include "platform/trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vuPlatform {

const Driver* const drivers[] = {&sdlDriver, &headlessDriver};
const int driverCount = 2;

namespace {
const Driver* driver = &headlessDriver;
bool started = false;
}  // namespace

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
  if (chosen == nullptr) {
    std::fprintf(stderr, "vu: no backend named '%s' (known: sdl, headless)\n", name);
    return false;
  }
  Shutdown();
  driver = chosen;
  started = driver->init();
  return started;
}

void Shutdown() {
  if (started) {
    DropPreparedAudio();  // an output opened early for a program that ends before using it
    driver->quit();
  }
  started = false;
}

const Driver& Current() { return *driver; }
const Script* CurrentScript() { return driver->script; }
void LetTimePass(uint32_t ms) { driver->letTimePass(ms); }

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
  const uint32_t ms = driver->milliseconds();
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
bool PeekMessage(Message* out) { return driver->peekMessage(out); }
void WaitMessage() { driver->waitMessage(); }
void PostMessage(uint32_t kind, uintptr_t wParam, intptr_t lParam) {
  driver->postMessage(Message{kind, wParam, lParam});
}
bool KeyDown(int virtualKey) { return driver->keyDown(virtualKey); }
void ShowCursor(bool shown) { driver->showCursor(shown); }
void SetCursorPos(int x, int y) { driver->setCursorPos(x, y); }
void ConfineCursor(bool confined) { driver->confineCursor(confined); }
int Dialog(DialogKind kind, const char* title, const char* text) {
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
  return joystickSource ? joystickSource(id, out) : driver->readJoystick(id, out);
}
bool ReadJoystickDevice(int id, JoystickReading* out) {
  if (id < 0 || id >= kJoystickCount) return false;
  return driver->readJoystick(id, out);
}

}  // namespace vuPlatform
