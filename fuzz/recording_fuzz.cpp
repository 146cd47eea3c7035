// A recording given to --replay, on any bytes: it is refused with a message naming the line, or
// taken with its seed, a length no longer than its frames and its events in frame order.
#include <string>

#include "app/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  vuSystem::RunnerOptions options;
  std::string error;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!vuSystem::ReadRecording(bytes, "game", &options, &error)) {
    Require(error.rfind("line ", 0) == 0, "a refusal names its line");
    return 0;
  }
  Require(options.seedGiven && options.scriptGiven && options.frames >= 0, "seed and length");
  long last = 0, times = 0;
  for (const vuSystem::ScriptEvent& e : options.script) {
    Require(e.frame >= last, "events in frame order");
    last = e.frame;
    if (e.action == vuSystem::kScriptFrameTime) ++times;
  }
  Require(times == options.frames, "one time line per frame played");
  return 0;
}
