// The headless runner's key script (and a recording, which is one) on any bytes: lines are
// accepted or refused with a message naming the line, and accepted events come in frame order
// with known keys.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "app/runner.h"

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
    const bool keyLine = e.action == vuSystem::kScriptKey || e.action == vuSystem::kScriptSysKey ||
                         e.action == vuSystem::kScriptKeyState;
    Require(e.frame >= last && (!keyLine || e.key > 0), "events in frame order with known keys");
    Require((e.frame == 0) == (e.action == vuSystem::kScriptHeader), "only headers at frame 0");
    last = e.frame;
  }
  return 0;
}
