// Scripted input over a backend that has none of its own, for a replay in a real window: the
// clock, the keys and the controllers the engine reads are the script's, and the device's own
// keys, clicks and losses of focus never reach the engine; the window's other messages still do.
#include "platform/scripted_input.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace vuPlatform {
namespace {

struct Pad {
  bool present = false;
  JoystickReading reading;
};

struct Scripted {
  uint32_t clock = 0;
  bool keys[256] = {};
  Pad pads[kJoystickCount];
  uint32_t attachments = 0;
};
Scripted scripted;
// Other threads may post messages (and so ask whether it is on) while it starts or stops.
std::atomic<bool> on{false};
std::mutex queueLock;  // PostMessage may be called from any thread
std::deque<Message> queue;

int Clamp(int v) { return v < 0 ? 0 : v > kJoystickAxisMax ? kJoystickAxisMax : v; }

void SetClock(uint32_t ms) { scripted.clock = ms; }
void AdvanceClock(uint32_t ms) { scripted.clock += ms; }
void SetKey(int vk, bool down) {
  if (vk >= 0 && vk < 256) scripted.keys[vk] = down;
}

void AttachAt(int id, int restX, int restY) {
  if (id < 0 || id >= kJoystickCount || scripted.pads[id].present) return;
  Pad& pad = scripted.pads[id];
  pad.present = true;
  pad.reading = JoystickReading{};
  pad.reading.x = pad.reading.restX = Clamp(restX);
  pad.reading.y = pad.reading.restY = Clamp(restY);
  pad.reading.attachment = ++scripted.attachments;
}

void Attach(int id, bool attached) {
  if (id < 0 || id >= kJoystickCount) return;
  if (!attached)
    scripted.pads[id] = Pad{};
  else
    AttachAt(id, kJoystickCentre, kJoystickCentre);
}

// A controller appears at rest on its first line, as on the headless backend.
Pad* PresentPad(int id) {
  if (id < 0 || id >= kJoystickCount) return nullptr;
  if (!scripted.pads[id].present) Attach(id, true);
  return &scripted.pads[id];
}

void SetAxis(int id, int axis, int value) {
  Pad* pad = PresentPad(id);
  if (pad == nullptr || axis < 0 || axis > 1) return;
  (axis == 0 ? pad->reading.x : pad->reading.y) = Clamp(value);
}

void SetButton(int id, int button, bool down) {
  if (button < 1 || button > kJoystickButtonCount) return;
  Pad* pad = PresentPad(id);
  if (pad == nullptr) return;
  const uint32_t bit = 1u << (button - 1);
  pad->reading.buttons = down ? (pad->reading.buttons | bit) : (pad->reading.buttons & ~bit);
}

const Script script = {SetClock, AdvanceClock, SetKey, Attach, SetAxis, SetButton, AttachAt};

}  // namespace

bool IsInputMessage(uint32_t kind) {
  switch (kind) {
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgSysKeyDown:
    case kMsgSysKeyUp:
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgLButtonDblClk:
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgRButtonDblClk:
      return true;
    default:
      return false;
  }
}

const Script* StartScriptedInput() {
  scripted = Scripted{};
  on = true;
  std::lock_guard<std::mutex> guard(queueLock);
  queue.clear();
  return &script;
}

void StopScriptedInput() {
  on = false;
  std::lock_guard<std::mutex> guard(queueLock);
  queue.clear();
}

bool ScriptedInputOn() { return on; }
const Script* ScriptedInput() { return &script; }
uint32_t ScriptedClock() { return scripted.clock; }
bool ScriptedKeyDown(int vk) { return vk > 0 && vk < 256 && scripted.keys[vk]; }

bool ReadScriptedJoystick(int id, JoystickReading* out) {
  if (id < 0 || id >= kJoystickCount || !scripted.pads[id].present) return false;
  *out = scripted.pads[id].reading;
  return true;
}

void PostScriptedMessage(const Message& m) {
  std::lock_guard<std::mutex> guard(queueLock);
  queue.push_back(m);
}

bool TakeScriptedMessage(Message* out) {
  std::lock_guard<std::mutex> guard(queueLock);
  if (queue.empty()) return false;
  *out = queue.front();
  queue.pop_front();
  return true;
}

}  // namespace vuPlatform
