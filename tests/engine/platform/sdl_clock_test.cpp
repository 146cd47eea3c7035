// The sdl backend's millisecond counter: it counts from the program's start, not the machine's,
// so an idle wait slot (999999999 ms ahead) is not over however long the machine has been up,
// and it still wraps at 2^32.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/vu.h"
#include "platform/platform.h"
#include "support/vutest.h"

namespace {

using vuPlatform::sdlDriver;
constexpr uint64_t kMs = 1000000;  // nanoseconds

// How long this test program has been running, in milliseconds, from what the system keeps of
// it (boot-relative start in clock ticks, and the time since boot): the counter can be no more.
// -1 when /proc does not tell.
long long ProgramAgeMs() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return -1;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const char* p = read ? std::strrchr(line, ')') : nullptr;  // the name may hold spaces
  if (p == nullptr) return -1;
  unsigned long long startTicks = 0;
  // Fields 3 to 21 follow the name; the start time is field 22.
  if (std::sscanf(
          p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
          &startTicks) != 1)
    return -1;
  double uptime = 0;
  FILE* u = std::fopen("/proc/uptime", "r");
  if (u == nullptr) return -1;
  const bool gotUptime = std::fscanf(u, "%lf", &uptime) == 1;
  std::fclose(u);
  if (!gotUptime) return -1;
  return static_cast<long long>(uptime * 1000.0) -
         static_cast<long long>(startTicks * 1000ull /
                                static_cast<unsigned long long>(sysconf(_SC_CLK_TCK)));
}

class SdlClockTest : public ::testing::Test {
 protected:
  void TearDown() override { vuPlatform::SetSdlClockOrigin(origin_); }
  const uint64_t origin_ = vuPlatform::SdlClockOrigin();
};

// Counted from boot, an idle wait slot (999999999 ms ahead) read as over once the machine had
// been up 11.6 days; from the program's start it is 11.6 days of play away.
TEST_F(SdlClockTest, CountsFromTheProgramsStart) {
  const long long age = ProgramAgeMs();
  if (age < 0) GTEST_SKIP() << "/proc does not give this program's age";
  // One clock tick of slack for the start time's rounding.
  EXPECT_LE(static_cast<long long>(sdlDriver.milliseconds()), age + 20);
}

// A program that has run for an hour, and one that has run past the wrap (49.7 days).
TEST_F(SdlClockTest, ReadsTheTimeSinceTheOriginAndWrapsAt32Bits) {
  struct Case {
    uint64_t runMs;
    uint32_t reads;
  } cases[] = {{3600000, 3600000u}, {(uint64_t{1} << 32) + 1234, 1234u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runMs);
    // Unsigned arithmetic: an origin before the machine's boot still reads right.
    vuPlatform::SetSdlClockOrigin(sdlDriver.nanoseconds() - c.runMs * kMs);
    const uint32_t ms = sdlDriver.milliseconds();
    EXPECT_GE(ms, c.reads);
    EXPECT_LT(ms, c.reads + 1000u);
  }
}

}  // namespace
