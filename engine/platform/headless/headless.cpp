// The headless driver: a virtual millisecond clock that moves only when told, a message queue
// fed by tests and the input script, a key table, and dialogs written to standard error.
#include "platform/headless/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/audio_backend.h"
#include "platform/headless/headless_audio.h"
#include "platform/platform.h"

namespace vuHeadless {
namespace {

struct Joystick {
  bool present = false;
  vuPlatform::JoystickReading reading;
};

struct State {
  uint32_t clock = 0;
  Joystick joysticks[vuPlatform::kJoystickCount];
  uint32_t attachments = 0;  // attachment numbers handed out so far
  bool keys[256] = {};
  bool answerYes = true;
  bool echo = true;
  int dialogs = 0;
  int beeps = 0;
  std::string lastTitle;
  std::string lastText;
  int desktopBits = 16;
  vuPlatform::PixelFormat format = vuPlatform::kRgb565;
  bool window = false;
  bool cursorShown = true;
  bool cursorConfined = false;
  int cursorX = 0;
  int cursorY = 0;
  bool raised = false;
  bool imeEnabled = true;  // a fresh window accepts text composition until told otherwise
  int presented = 0;
};

State state;
// Test settings that outlive Reset, which the backend's start-up runs: a test sets them before
// the program entry selects the backend.
bool windowFails = false;
uint32_t dialogMilliseconds = 0;
void (*dialogCallback)() = nullptr;
std::mutex queueLock;  // the queue may be posted to from an audio thread
std::deque<vuPlatform::Message> queue;

}  // namespace

void Reset() {
  state = State{};
  state.format = vuPlatform::DisplayFormatFromEnvironment();
  std::lock_guard<std::mutex> guard(queueLock);
  queue.clear();
}

void SetClock(uint32_t ms) { state.clock = ms; }
void AdvanceClock(uint32_t ms) { state.clock += ms; }
uint32_t Clock() { return state.clock; }

void SetKey(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey < 256) state.keys[virtualKey] = down;
}
void ReleaseAllKeys() { std::memset(state.keys, 0, sizeof state.keys); }

namespace {
// The slot's device, attached at rest first when absent; nullptr for an id outside 0..1.
Joystick* PresentJoystick(int id) {
  if (id < 0 || id >= vuPlatform::kJoystickCount) return nullptr;
  if (!state.joysticks[id].present) AttachJoystick(id, true);
  return &state.joysticks[id];
}
}  // namespace

void AttachJoystick(int id, bool attached) {
  if (id < 0 || id >= vuPlatform::kJoystickCount) return;
  Joystick& j = state.joysticks[id];
  if (!attached) {
    j = Joystick{};
    return;
  }
  if (j.present) return;
  j.present = true;
  j.reading = vuPlatform::JoystickReading{};
  j.reading.x = j.reading.y = vuPlatform::kJoystickCentre;
  j.reading.restX = j.reading.restY = vuPlatform::kJoystickCentre;
  j.reading.attachment = ++state.attachments;
}

void AttachJoystickAt(int id, int restX, int restY) {
  if (id < 0 || id >= vuPlatform::kJoystickCount || state.joysticks[id].present) return;
  AttachJoystick(id, true);
  auto clamp = [](int v) {
    return v < 0 ? 0 : v > vuPlatform::kJoystickAxisMax ? vuPlatform::kJoystickAxisMax : v;
  };
  vuPlatform::JoystickReading& r = state.joysticks[id].reading;
  r.x = r.restX = clamp(restX);
  r.y = r.restY = clamp(restY);
}

void SetJoystickAxis(int id, int axis, int value) {
  Joystick* j = PresentJoystick(id);
  if (j == nullptr || axis < 0 || axis > 1) return;
  int v = value < 0 ? 0 : value > vuPlatform::kJoystickAxisMax ? vuPlatform::kJoystickAxisMax : value;
  (axis == 0 ? j->reading.x : j->reading.y) = v;
}

void SetJoystickButton(int id, int button, bool down) {
  if (button < 1 || button > vuPlatform::kJoystickButtonCount) return;
  Joystick* j = PresentJoystick(id);
  if (j == nullptr) return;
  uint32_t bit = 1u << (button - 1);
  j->reading.buttons = down ? (j->reading.buttons | bit) : (j->reading.buttons & ~bit);
}

void SetAnswer(bool yes) { state.answerYes = yes; }
void SetDialogEcho(bool echo) { state.echo = echo; }
int DialogCount() { return state.dialogs; }
int BeepCount() { return state.beeps; }
const std::string& LastDialogTitle() { return state.lastTitle; }
const std::string& LastDialogText() { return state.lastText; }
void SetDesktopBits(int bits) { state.desktopBits = bits; }
void SetDisplayFormat(const vuPlatform::PixelFormat& format) { state.format = format; }
bool WindowExists() { return state.window; }
void SetWindowCreationFails(bool fails) { windowFails = fails; }
void SetDialogMilliseconds(uint32_t ms) { dialogMilliseconds = ms; }
void SetDialogCallback(void (*callback)()) { dialogCallback = callback; }
bool CursorShown() { return state.cursorShown; }
bool CursorConfined() { return state.cursorConfined; }
void CursorPosition(int* x, int* y) {
  *x = state.cursorX;
  *y = state.cursorY;
}
bool WindowRaised() { return state.raised; }
bool ImeEnabled() { return state.imeEnabled; }
int PresentedFrames() { return state.presented; }
int PendingMessages() {
  std::lock_guard<std::mutex> guard(queueLock);
  return static_cast<int>(queue.size());
}

}  // namespace vuHeadless

namespace headlessdrv {
using vuHeadless::state;
using vuPlatform::Message;

bool Init() {
  vuHeadless::Reset();
  return true;
}
void Quit() {}
uint32_t Milliseconds() { return state.clock; }
uint64_t Nanoseconds() { return static_cast<uint64_t>(state.clock) * 1000000u; }

bool CreateWindow(const char*, int, int, const vuPlatform::WindowOptions&) {
  if (vuHeadless::windowFails) {
    std::fprintf(stderr, "%s: cannot create the window: no display\n",
                 program_invocation_short_name);
    return false;
  }
  state.window = true;
  // A real window becomes the active one as soon as it is shown.
  vuPlatform::PostMessage(vuPlatform::kMsgActivateApp, 1, 0);
  return true;
}
void DestroyWindow() {
  if (!state.window) return;
  state.window = false;
  vuPlatform::PostMessage(vuPlatform::kMsgDestroy);
}
void RaiseWindow() { state.raised = true; }
void MinimizeWindow() {}
void SetWindowIcon(const uint32_t*, int, int) {}

bool PeekMessage(Message* out) {
  std::lock_guard<std::mutex> guard(vuHeadless::queueLock);
  if (vuHeadless::queue.empty()) return false;
  *out = vuHeadless::queue.front();
  vuHeadless::queue.pop_front();
  return true;
}
// Nothing else can post while the only thread waits, so waiting returns at once; the runner
// counts the idle turn as a frame so a scripted run always ends.
void WaitMessage() {}
void PostMessage(const Message& message) {
  std::lock_guard<std::mutex> guard(vuHeadless::queueLock);
  vuHeadless::queue.push_back(message);
}
bool KeyDown(int virtualKey) {
  return virtualKey >= 0 && virtualKey < 256 && state.keys[virtualKey];
}
void ShowCursor(bool shown) { state.cursorShown = shown; }
void SetCursorPos(int x, int y) {
  state.cursorX = x;
  state.cursorY = y;
}
void ConfineCursor(bool confined) { state.cursorConfined = confined; }

int Dialog(vuPlatform::DialogKind kind, const char* title, const char* text) {
  state.dialogs++;
  state.lastTitle = title;
  state.lastText = text;
  if (state.echo) std::fprintf(stderr, "[%s] %s\n", title, text);
  // The box is open now: a test may look at the engine meanwhile, and time passes.
  if (vuHeadless::dialogCallback) vuHeadless::dialogCallback();
  state.clock += vuHeadless::dialogMilliseconds;
  if (kind != vuPlatform::kDialogQuestion) return vuPlatform::kAnswerOk;
  return state.answerYes ? vuPlatform::kAnswerYes : vuPlatform::kAnswerNo;
}
void Beep() { state.beeps++; }
int DesktopBits() { return state.desktopBits; }
bool WaitVerticalBlank() { return true; }
void PresentFrame(const uint16_t*, int, int, int, const vuPlatform::PixelFormat&) {
  state.presented++;
}
vuPlatform::PixelFormat DisplayFormat() { return state.format; }
void EnableIme(bool enabled) { state.imeEnabled = enabled; }
void LetTimePass(uint32_t ms) { vuHeadless::AdvanceClock(ms); }
bool ReadJoystick(int id, vuPlatform::JoystickReading* out) {
  const vuHeadless::Joystick& j = state.joysticks[id];
  if (!j.present) return false;
  *out = j.reading;
  return true;
}

const vuPlatform::Script headlessScript = {
    vuHeadless::SetClock,        vuHeadless::AdvanceClock,    vuHeadless::SetKey,
    vuHeadless::AttachJoystick,  vuHeadless::SetJoystickAxis, vuHeadless::SetJoystickButton,
    vuHeadless::AttachJoystickAt};

}  // namespace headlessdrv

namespace vuPlatform {
const Driver headlessDriver = {
    "headless",
    headlessdrv::Init,
    headlessdrv::Quit,
    headlessdrv::Milliseconds,
    headlessdrv::Nanoseconds,
    headlessdrv::LetTimePass,
    headlessdrv::CreateWindow,
    headlessdrv::DestroyWindow,
    headlessdrv::RaiseWindow,
    headlessdrv::MinimizeWindow,
    headlessdrv::SetWindowIcon,
    headlessdrv::PeekMessage,
    headlessdrv::WaitMessage,
    headlessdrv::PostMessage,
    headlessdrv::KeyDown,
    headlessdrv::ShowCursor,
    headlessdrv::SetCursorPos,
    headlessdrv::ConfineCursor,
    headlessdrv::Dialog,
    headlessdrv::Beep,
    headlessdrv::DesktopBits,
    headlessdrv::WaitVerticalBlank,
    headlessdrv::PresentFrame,
    headlessdrv::DisplayFormat,
    headlessdrv::EnableIme,
    headlessdrv::ReadJoystick,
    &vuPlatform::headlessAudio,
    // The music waits for its soundfont, so a run is the same on every machine.
    {true, vuHeadless::RenderingUnheard},
    false,    // runs may overlap
    &headlessdrv::headlessScript,
};
}  // namespace vuPlatform
