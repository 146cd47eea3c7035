// The headless runner's key script (and a recording, which is one) on any bytes: lines are
// accepted or refused with a message naming the line; accepted events come in frame order, a
// recording's headers alone at frame 0, each event a known key, an in-range mouse or joystick
// line, or a frame time.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "app/runner.h"

namespace {

bool EventInRange(const vuSystem::ScriptEvent& e) {
  switch (e.action) {
    case vuSystem::kScriptKey:
    case vuSystem::kScriptSysKey:
    case vuSystem::kScriptKeyState:
      return e.key > 0;
    case vuSystem::kScriptJoyAttach:
      return e.joystick == 0 || e.joystick == 1;
    case vuSystem::kScriptJoyAttachAt:
      return (e.joystick == 0 || e.joystick == 1) && e.index >= 0 &&
             e.index <= vuPlatform::kJoystickAxisMax && e.value >= 0 &&
             e.value <= vuPlatform::kJoystickAxisMax;
    case vuSystem::kScriptMouse:
      return (e.index == 1 || e.index == 2) && e.value >= 0 && e.value <= 2;
    case vuSystem::kScriptFrameTime:
      return e.number >= 0;
    case vuSystem::kScriptHeader:
      return e.frame == 0;
    case vuSystem::kScriptJoyAxis:
      return (e.joystick == 0 || e.joystick == 1) && (e.index == 0 || e.index == 1) &&
             e.value >= 0 && e.value <= vuPlatform::kJoystickAxisMax;
    case vuSystem::kScriptJoyButton:
      return (e.joystick == 0 || e.joystick == 1) && e.index >= 1 &&
             e.index <= vuPlatform::kJoystickButtonCount;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (in == nullptr) return 0;  // fmemopen refuses an empty buffer on some C libraries
  std::vector<vuSystem::ScriptEvent> events;
  std::string error;
  const bool ok = vuSystem::ParseKeyScript(in, &events, &error);
  std::fclose(in);
  if (!ok) {
    Require(error.rfind("line ", 0) == 0, "a refusal names its line");
    return 0;
  }
  // A recording's header lines come first, at frame 0; key lines name known keys.
  long last = 0;
  for (const vuSystem::ScriptEvent& e : events) {
    Require(e.frame >= last, "events in frame order");
    Require((e.frame == 0) == (e.action == vuSystem::kScriptHeader), "only headers at frame 0");
    Require(EventInRange(e), "each event a known key or an in-range mouse or joystick line");
    last = e.frame;
  }
  return 0;
}
