// Backend selection and the thin wrappers that forward each service to the chosen driver.
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace vuPlatform {
namespace {
const Driver* driver = &headlessDriver;
Backend selected = Backend::Headless;
bool started = false;
}  // namespace

Backend BackendFromEnvironment() {
  const char* env = std::getenv("VU_PLATFORM");
  if (env != nullptr && std::strcmp(env, "headless") == 0) return Backend::Headless;
  return Backend::Sdl;
}

bool Select(Backend backend) {
  Shutdown();
  selected = backend;
  driver = backend == Backend::Sdl ? &sdlDriver : &headlessDriver;
  started = driver->init();
  return started;
}

void Shutdown() {
  if (started) driver->quit();
  started = false;
}

Backend SelectedBackend() { return selected; }
bool IsHeadless() { return selected == Backend::Headless; }
const Driver& Current() { return *driver; }

uint32_t Milliseconds() { return driver->milliseconds(); }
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
}
PixelFormat DisplayFormat() { return driver->displayFormat(); }
void EnableIme(bool enabled) { driver->enableIme(enabled); }

}  // namespace vuPlatform
