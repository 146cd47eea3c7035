// Timers, wait slots and the frame clock, all from the platform's millisecond counter.
#include <cstring>
#include <ctime>

#include "base/system.h"

namespace vuSystem {
namespace {
constexpr uint32_t kIdle = 999999999;
}

uint32_t TimeGetTime() { return vuPlatform::Milliseconds(); }

void UpdateFrameClock() {
  uint32_t now = TimeGetTime();
  state.frameSeconds =
      static_cast<float>(static_cast<uint32_t>(now - state.lastFrameTime) / 1000.0);
  state.lastFrameTime = TimeGetTime();
}

void ResetFrameClock() {
  state.frameSeconds = 0.0f;
  state.lastFrameTime = TimeGetTime();
}

int SetWait(int number, uint32_t milliseconds) {
  if (number < 1 || number > 10) return ReportError("vuSystem::SetWait", "ウェイトNoが範囲外です");
  state.waitSlots[number - 1] = TimeGetTime() + milliseconds;
  return 1;
}

int InitWait(int number) {
  if (number < 1 || number > 10) return ReportError("vuSystem::InitWait", "ウェイトNoが範囲外です");
  state.waitSlots[number - 1] = kIdle;
  return 1;
}

// The caller must pass 1..10; a number outside answers "not over" rather than reading past
// the table.
int IsWaitOver(int number) {
  if (number < 1 || number > 10) return 0;
  return TimeGetTime() >= state.waitSlots[number - 1] ? 1 : 0;
}

void Sleep(uint32_t milliseconds) {
  uint32_t start = TimeGetTime();
  state.sleepDeadline = start + milliseconds;
  // A virtual clock moves only when told; a real one moves on its own.
  vuPlatform::LetTimePass(milliseconds + 1);
  // Waits until the counter is past the deadline; short sleeps instead of a bare spin keep a
  // core free. The unsigned difference survives a wrap.
  while (static_cast<uint32_t>(TimeGetTime() - start) <= milliseconds) {
    timespec ts{0, 200000};
    nanosleep(&ts, nullptr);
  }
  ResetFrameClock();
}

void ResetWaitSlots() {
  for (uint32_t& slot : state.waitSlots) slot = kIdle;
  state.sleepDeadline = kIdle;
}

void GetDateOf(std::time_t moment, int* year, int* month, int* day, char* weekday) {
  static const char* const names[7] = {"日", "月", "火", "水", "木", "金", "土"};
  std::tm local{};
  localtime_r(&moment, &local);
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  if (weekday) std::strcpy(weekday, names[local.tm_wday % 7]);  // two bytes and the zero
}

void GetDate(int* year, int* month, int* day, char* weekday) {
  GetDateOf(std::time(nullptr), year, month, day, weekday);
}

void GetTime(int* hour, int* minute, int* second) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  if (second) *second = local.tm_sec;
}

}  // namespace vuSystem
