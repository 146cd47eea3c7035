// The headless runner's key script on any bytes: lines are accepted or refused with a message
// naming the line, and accepted events come in frame order with known keys.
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
  long last = 1;
  for (const vuSystem::ScriptEvent& e : events) {
    Require(e.frame >= last && e.key > 0, "events in frame order with known keys");
    last = e.frame;
  }
  return 0;
}
