// The frame clock, the wait slots and their range errors, Sleep, the timer and input reset, and
// the date's weekday names.
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/vu.h"
#include "platform/charset.h"
#include "platform/headless/headless.h"
#include "support/vutest.h"

namespace {

using vuSystem::state;

// Dialog texts reach the platform as UTF-8; u8 literals say what they must read, whatever the
// narrow literals' code page.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class ClockTest : public vutest::EngineTest {};

TEST_F(ClockTest, FrameSecondsIsTheMillisecondsSinceTheLastUpdate) {
  vuHeadless::SetClock(1000);
  vuSystem::ResetFrameClock();
  EXPECT_EQ(state.frameSeconds, 0.0f);
  EXPECT_EQ(state.lastFrameTime, 1000u);

  vuHeadless::AdvanceClock(17);
  vuSystem::UpdateFrameClock();
  EXPECT_FLOAT_EQ(state.frameSeconds, 0.017f);
  EXPECT_EQ(state.lastFrameTime, 1017u);

  // Two frames within the same millisecond: nothing moves in the second.
  vuSystem::UpdateFrameClock();
  EXPECT_EQ(state.frameSeconds, 0.0f);
}

TEST_F(ClockTest, FrameClockSurvivesTheCounterWrapping) {
  // Adding 0x20 passes the end of the 32-bit counter and leaves 0x10. The unsigned difference 0x10
  // - 0xFFFFFFF0 is still 0x20 = 32 ms; a signed or wider subtraction would give a huge step.
  vuHeadless::SetClock(0xFFFFFFF0u);
  vuSystem::ResetFrameClock();
  vuHeadless::AdvanceClock(0x20);  // wraps to 0x10
  vuSystem::UpdateFrameClock();
  EXPECT_FLOAT_EQ(state.frameSeconds, 0.032f);
}

TEST_F(ClockTest, WaitNumbersOutsideOneToTenShowTheBoxAndChangeNoSlot) {
  struct Case {
    const char* source;
    int number;
    bool set;
  } cases[] = {{"vuSystem::SetWait", 0, true},
               {"vuSystem::SetWait", 11, true},
               {"vuSystem::InitWait", 0, false},
               {"vuSystem::InitWait", 11, false},
               {"vuSystem::SetWait", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.number));
    // Each row expects exactly one box, so the count must start from zero.
    vutest::ResetEngine();
    // Every slot gets a value that neither function would write, so a bad number that changed any
    // of them shows. Number n belongs to index n - 1, so 0 and 11 would fall just outside the ten
    // slots.
    for (uint32_t& slot : state.waitSlots) slot = 12345;
    int result = c.set ? vuSystem::SetWait(c.number, 100) : vuSystem::InitWait(c.number);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(vuHeadless::DialogCount(), 1);
    EXPECT_EQ(vuHeadless::LastDialogTitle(), Utf8(u8"エラー発生"));
    // The box names the function that was called, followed by the text that the wait number is out
    // of range.
    EXPECT_EQ(vuHeadless::LastDialogText(), c.source + Utf8(u8" : ウェイトNoが範囲外です"));
    for (uint32_t slot : state.waitSlots) EXPECT_EQ(slot, 12345u);
  }
}

TEST_F(ClockTest, WaitSlotsOneAndTenWork) {
  vuHeadless::SetClock(5000);
  for (int number : {1, 10}) {
    EXPECT_EQ(vuSystem::SetWait(number, 300), 1);
    // The slot holds the moment the wait ends, not its length: 5000 + 300 = 5300.
    EXPECT_EQ(state.waitSlots[number - 1], 5300u);
    EXPECT_EQ(vuSystem::IsWaitOver(number), 0);
  }
  // One millisecond before the deadline the wait still runs; at exactly 5300 it is over.
  vuHeadless::SetClock(5299);
  EXPECT_EQ(vuSystem::IsWaitOver(1), 0);
  vuHeadless::SetClock(5300);
  EXPECT_EQ(vuSystem::IsWaitOver(1), 1);
  EXPECT_EQ(vuSystem::IsWaitOver(10), 1);

  EXPECT_EQ(vuSystem::InitWait(10), 1);
  // An idle slot is an ordinary deadline set very far ahead, not a separate state.
  EXPECT_EQ(state.waitSlots[9], 999999999u);
  EXPECT_EQ(vuSystem::IsWaitOver(10), 0);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

// The idle deadline lies about 11.6 days ahead of a freshly started counter.
TEST_F(ClockTest, AnIdleSlotIsNotOver) {
  vuHeadless::SetClock(3600u * 1000u);
  for (int number = 1; number <= 10; ++number) EXPECT_EQ(vuSystem::IsWaitOver(number), 0);
  // Once the counter reaches the idle deadline itself, even a slot that was never set counts as
  // over.
  vuHeadless::SetClock(999999999u);
  EXPECT_EQ(vuSystem::IsWaitOver(4), 1);
}

TEST_F(ClockTest, SleepWaitsPastTheDeadlineThenRestartsTheFrameClock) {
  vuHeadless::SetClock(2000);
  // Stale values, so that the restart of the frame clock after the sleep can be seen.
  state.lastFrameTime = 0;
  state.frameSeconds = 0.5f;
  vuSystem::Sleep(250);
  EXPECT_EQ(state.sleepDeadline, 2250u);
  // Strictly later: Sleep goes on while the clock equals the deadline, whereas IsWaitOver is
  // satisfied by equality.
  EXPECT_GT(vuHeadless::Clock(), 2250u);
  EXPECT_EQ(state.frameSeconds, 0.0f);
  EXPECT_EQ(state.lastFrameTime, vuHeadless::Clock());
}

TEST_F(ClockTest, ResetTimersAndInputIdlesSlotsUnlocksInputAndConfinesTheCursor) {
  // Each field gets a value that differs from its reset value, so one the reset missed would be
  // noticed.
  for (uint32_t& slot : state.waitSlots) slot = 7;
  state.sleepDeadline = 7;
  state.inputLock = 1;
  state.keyHeld = 88;
  state.sysKeyMode = 2;
  EXPECT_EQ(vuSystem::ResetTimersAndInput(), 1);
  for (uint32_t slot : state.waitSlots) EXPECT_EQ(slot, 999999999u);
  EXPECT_EQ(state.sleepDeadline, 999999999u);
  EXPECT_EQ(state.inputLock, 0);
  EXPECT_EQ(state.keyHeld, 0);
  EXPECT_EQ(state.sysKeyMode, 0);
  EXPECT_EQ(vuSystem::IsCursorConfined(), 1);
  EXPECT_TRUE(vuHeadless::CursorConfined());
}

// A notice, a question and an error box each stay open ten seconds: the next frame counts only
// the time since the box closed.
TEST_F(ClockTest, ABoxOpenForTenSecondsDoesNotCountAsFrameTime) {
  // Each way of opening a box is a lambda without captures, which converts to the plain function
  // pointer in open.
  struct Case {
    const char* name;
    void (*open)();
  } cases[] = {{"notice", [] { vuSystem::Message("%d", 1); }},
               {"question", [] { vuSystem::Ask("%d", 1); }},
               {"error", [] { vuSystem::ReportError("vuTest::Op", "x"); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vutest::ResetEngine();
    vuHeadless::SetClock(1000);
    vuSystem::ResetFrameClock();
    // The box moves the virtual clock by ten seconds while it is open, so the test itself does not
    // wait.
    vuHeadless::SetDialogMilliseconds(10000);
    c.open();
    vuHeadless::SetDialogMilliseconds(0);
    vuHeadless::AdvanceClock(20);
    vuSystem::UpdateFrameClock();
    // 20 ms since the box closed; had the time it stood open been counted, this would be 10.020.
    EXPECT_FLOAT_EQ(state.frameSeconds, 0.020f);
  }
}

// Runs the date functions in a fixed time zone, so that the expected dates do not depend on the
// machine, and puts the old zone back afterwards.
class DateTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* tz = std::getenv("TZ");
    // Copied before setenv changes the environment, as the pointer from getenv may not survive
    // that.
    if (tz) savedTz_ = tz;
    // Tells a variable that was not set from one set to an empty text; TearDown restores the two
    // differently.
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    // Makes the C library read TZ again; without it the zone in use could still be the old one.
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(DateTest, WeekdaysAreNamedSundayFirst) {
  // Noon of 2025-01-05 (a Sunday) and the six days after it.
  const std::time_t sundayNoon = 1736078400;
  const char8_t* names[7] = {u8"日", u8"月", u8"火", u8"水", u8"木", u8"金", u8"土"};
  for (int d = 0; d < 7; ++d) {
    int year = 0, month = 0, day = 0;
    // Filled with x, so that a missing end zero shows in the length check below.
    char weekday[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // Steps of 86400 seconds from noon stay at noon in UTC, well away from either midnight.
    vuSystem::GetDateOf(sundayNoon + d * 86400, &year, &month, &day, weekday);
    EXPECT_EQ(year, 2025);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 5 + d);
    // The name comes back in code page 932, two bytes for each of these characters, and is
    // converted before it is compared with the UTF-8 text.
    EXPECT_EQ(vuPlatform::Cp932ToUtf8(weekday), Utf8(names[d])) << "day " << 5 + d;
    EXPECT_EQ(std::string(weekday).size(), 2u);  // one two-byte character and the zero
  }
}

TEST_F(DateTest, TodayAndNowComeFromTheLocalClock) {
  std::time_t before = std::time(nullptr);
  int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
  char weekday[4] = {};
  vuSystem::GetDate(&year, &month, &day, weekday);
  vuSystem::GetTime(&hour, &minute, &second);
  // The UTC conversion can serve as the expected local date because SetUp has set the zone to UTC.
  std::tm now{};
  gmtime_r(&before, &now);
  EXPECT_EQ(year, now.tm_year + 1900);
  EXPECT_EQ(month, now.tm_mon + 1);
  EXPECT_GE(hour, 0);
  EXPECT_LT(hour, 24);
  EXPECT_GE(minute, 0);
  EXPECT_LT(minute, 60);
  EXPECT_GE(second, 0);
  // 60 is allowed because tm_sec in the C library leaves room for a leap second.
  EXPECT_LE(second, 60);
  char expected[4] = {};
  // Null is passed for the year, month and day, which are not wanted here; only the weekday is
  // filled in.
  vuSystem::GetDateOf(before, nullptr, nullptr, nullptr, expected);
  EXPECT_STREQ(weekday, expected);
}

}  // namespace
