// The start-up trace. Time runs from the process's start as the kernel recorded it, so the
// loading of the program and its libraries counts too; the origin is read once, at the first
// line.
#include "platform/trace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace vuPlatform {
namespace {

bool TraceWanted() {
  const char* v = std::getenv("VU_TRACE_STARTUP");
  return v != nullptr && v[0] != '\0' && std::strcmp(v, "0") != 0;
}
const bool traceOn = TraceWanted();

double SecondsOf(clockid_t clock) {
  timespec t = {};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's start on the monotonic clock: its age from /proc (start time in clock ticks
// since boot against the boot-time clock), else the moment the library was loaded.
const double loadedAt = SecondsOf(CLOCK_MONOTONIC);
double StartOnMonotonic() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return loadedAt;
  char line[1024] = {};
  size_t got = std::fread(line, 1, sizeof line - 1, f);
  std::fclose(f);
  line[got] = '\0';
  const char* p = std::strrchr(line, ')');  // the name may hold spaces; fields follow it
  unsigned long long ticks = 0;
  for (int field = 2; p != nullptr && field < 22; ++field) p = std::strchr(p + 1, ' ');
  if (p == nullptr || std::sscanf(p + 1, "%llu", &ticks) != 1) return loadedAt;
  long hz = sysconf(_SC_CLK_TCK);
  if (hz <= 0) return loadedAt;
  double age = SecondsOf(CLOCK_BOOTTIME) - static_cast<double>(ticks) / static_cast<double>(hz);
  double start = SecondsOf(CLOCK_MONOTONIC) - age;
  // The kernel's start is in whole ticks (10 ms); never put it after the library's loading.
  return start < loadedAt ? start : loadedAt;
}

// Resident memory in MiB, from /proc/self/statm; 0 when it cannot be read.
double ResidentMiB() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0.0;
  unsigned long long size = 0, resident = 0;
  int got = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  if (got != 2) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

}  // namespace

bool StartupTraceOn() { return traceOn; }

void TraceStartup(const char* step) {
  if (!traceOn) return;
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  static const double start = StartOnMonotonic();
  std::fprintf(stderr, "vu: startup %7.1f ms %6.1f MiB  %s\n",
               (SecondsOf(CLOCK_MONOTONIC) - start) * 1000.0, ResidentMiB(), step);
}

}  // namespace vuPlatform
