// The headless runner's key script on any bytes: lines are accepted or refused with a message
// naming the line, and accepted events come in frame order, each a known key or a joystick
// line whose device, axis, button and position are in range.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "app/runner.h"

namespace {

bool EventInRange(const vuSystem::ScriptEvent& e) {
  switch (e.action) {
    case vuSystem::kScriptKey:
      return e.key > 0;
    case vuSystem::kScriptJoyAttach:
      return e.joystick == 0 || e.joystick == 1;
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
  long last = 1;
  for (const vuSystem::ScriptEvent& e : events) {
    Require(e.frame >= last, "events in frame order");
    Require(EventInRange(e), "each event a known key or an in-range joystick line");
    last = e.frame;
  }
  return 0;
}
