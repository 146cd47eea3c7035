// The start-up trace: with VU_TRACE_STARTUP=1 in the environment, one line per start-up step on
// standard error, with the milliseconds since the program was started and the memory resident. Off by default; then a
// step costs one test of a flag.
#pragma once

namespace vuPlatform {

bool StartupTraceOn();
// Writes "vu: startup  12.3 ms  15.0 MiB  STEP" when the trace is on. Safe from any thread.
void TraceStartup(const char* step);
// The same for a step that happens many times: only its first time is written.
#define VU_TRACE_STARTUP_ONCE(step)                         \
  do {                                                      \
    static bool traced_ = false;                            \
    if (!traced_ && ::vuPlatform::StartupTraceOn()) {       \
      traced_ = true;                                       \
      ::vuPlatform::TraceStartup(step);                     \
    }                                                       \
  } while (0)

}  // namespace vuPlatform
