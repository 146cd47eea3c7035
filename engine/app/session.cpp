// The live session's files: --record writes every input a frame saw and its measured time, one
// frame at a time and flushed, so a kill keeps every finished frame; --trace of a run outside the
// headless runner writes the game's line per frame as the runner would.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/replay.h"
#include "app/runner.h"
#include "draw/draw.h"
#include "platform/charset.h"
#include "platform/keys.h"

namespace vuSystem {
namespace {

struct Pad {
  bool present = false;
  vuPlatform::JoystickReading reading;
};

struct Session {
  FILE* record = nullptr;
  std::string recordName;
  FILE* trace = nullptr;  // a live run's trace; the runner writes its own
  uint32_t seed = 0;
  long frames = 0;      // frames finished
  std::string lines;    // the coming frame's lines, written when it ends
  bool keys[256] = {};  // each key's state as the recording has told it
  Pad pads[vuPlatform::kJoystickCount];
  bool inFrame = false;
  uint32_t frameClock = 0;  // lastFrameTime as the frame began
  bool clockRead = false;
  uint32_t firstReading = 0;  // the frame's first reading of the clock
  std::thread::id thread;     // the pump's thread: the only one whose readings count
};
Session session;
std::atomic<bool> watching{false};

// A key's name as the key-script reader takes it back.
std::string KeyName(int vk) {
  using namespace vuPlatform;
  static const struct {
    int code;
    const char* name;
  } named[] = {{kVkLeft, "LEFT"},       {kVkRight, "RIGHT"},    {kVkUp, "UP"},
               {kVkDown, "DOWN"},       {kVkEscape, "ESCAPE"},  {kVkReturn, "RETURN"},
               {kVkSpace, "SPACE"},     {kVkShift, "SHIFT"},    {kVkControl, "CONTROL"},
               {kVkMenu, "ALT"},        {kVkTab, "TAB"},        {kVkBack, "BACK"},
               {kVkLButton, "LBUTTON"}, {kVkRButton, "RBUTTON"}};
  for (const auto& n : named)
    if (n.code == vk) return n.name;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
  if (vk >= kVkF1 && vk < kVkF1 + 24) return "F" + std::to_string(vk - kVkF1 + 1);
  // Two digits at least, so a code below 10 is never read as a digit key.
  char text[8];
  std::snprintf(text, sizeof text, "%02d", vk);
  return text;
}

void Line(const std::string& text) {
  session.lines += std::to_string(session.frames + 1);
  session.lines += ' ';
  session.lines += text;
  session.lines += '\n';
}

int SignedHalf(uint32_t v) {
  return v >= 0x8000 ? static_cast<int>(v) - 0x10000 : static_cast<int>(v);
}

void WatchClock(uint32_t ms) {
  if (std::this_thread::get_id() != session.thread || !session.inFrame || session.clockRead) return;
  session.clockRead = true;
  session.firstReading = ms;
}

// During a recorded session a frame sees its controllers as they were when it began, so the
// replay, which can only set them between frames, gives every read of the frame the same answer.
bool HeldJoystick(int id, vuPlatform::JoystickReading* out) {
  if (!session.pads[id].present) return false;
  *out = session.pads[id].reading;
  return true;
}

void RecordPad(int id) {
  Pad& was = session.pads[id];
  Pad now;
  now.present = vuPlatform::ReadJoystickDevice(id, &now.reading);
  const std::string joy = "JOY" + std::to_string(id) + " ";
  if (was.present && (!now.present || now.reading.attachment != was.reading.attachment)) {
    Line(joy + "detach");
    was = Pad{};
  }
  if (!now.present) return;
  if (!was.present) {
    Line(joy + "attach " + std::to_string(now.reading.restX) + " " +
         std::to_string(now.reading.restY));
    was.present = true;
    was.reading = vuPlatform::JoystickReading{};
    was.reading.x = now.reading.restX;
    was.reading.y = now.reading.restY;
  }
  if (now.reading.x != was.reading.x) Line(joy + "AXIS X " + std::to_string(now.reading.x));
  if (now.reading.y != was.reading.y) Line(joy + "AXIS Y " + std::to_string(now.reading.y));
  const uint32_t changed = now.reading.buttons ^ was.reading.buttons;
  for (int b = 1; b <= vuPlatform::kJoystickButtonCount; ++b)
    if (changed & (1u << (b - 1)))
      Line(joy + "BUTTON " + std::to_string(b) +
           ((now.reading.buttons & (1u << (b - 1))) ? " down" : " up"));
  was = now;
}

void Flush(FILE* f) {
  if (f) std::fflush(f);
}

}  // namespace

bool SessionOpen(const RunnerOptions& options, bool underRunner) {
  session = Session{};
  session.thread = std::this_thread::get_id();
  if (!options.recordFile.empty()) {
    session.recordName = options.recordFile;
    session.record = std::fopen(options.recordFile.c_str(), "w");
    if (session.record == nullptr) {
      std::fprintf(stderr, "vu: cannot write the recording '%s': %s\n", options.recordFile.c_str(),
                   std::strerror(errno));
      return false;
    }
  }
  if (!underRunner && !options.traceFile.empty()) {
    session.trace = std::fopen(options.traceFile.c_str(), "w");
    if (session.trace == nullptr) {
      std::fprintf(stderr, "vu: cannot write the trace '%s': %s\n", options.traceFile.c_str(),
                   std::strerror(errno));
      SessionClose();
      return false;
    }
  }
  return true;
}

void SessionSeed(uint32_t seed) { session.seed = seed; }

void SessionStarted() {
  if (session.record == nullptr) return;
  std::fprintf(session.record,
               "# A recorded session: replay it with --headless --replay FILE.\n"
               "%s %d\ngame %s\nscreen %d %d\nseed %u\n",
               kRecordingMagic, kRecordingVersion,
               vuPlatform::Cp932ToUtf8(CurrentGame().title).c_str(), vuDraw::state.screenWidth,
               vuDraw::state.screenHeight, session.seed);
  std::fflush(session.record);
  vuPlatform::SetJoystickSource(HeldJoystick);
  vuPlatform::SetClockWatcher(WatchClock);
  watching = true;
}

void SessionMessage(const vuPlatform::Message& m) {
  using namespace vuPlatform;
  if (session.record == nullptr) return;
  const int vk = static_cast<int>(m.wParam);
  switch (m.kind) {
    case kMsgKeyDown:
    case kMsgKeyUp:
    case kMsgSysKeyDown:
    case kMsgSysKeyUp: {
      const bool down = m.kind == kMsgKeyDown || m.kind == kMsgSysKeyDown;
      const bool sys = m.kind == kMsgSysKeyDown || m.kind == kMsgSysKeyUp;
      if (vk <= 0 || vk > 255) return;
      Line(KeyName(vk) + (sys ? (down ? " sysdown" : " sysup") : (down ? " down" : " up")));
      session.keys[vk] = down;
      return;
    }
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgLButtonDblClk:
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgRButtonDblClk: {
      const bool left = m.kind <= kMsgLButtonDblClk;
      const bool up = m.kind == kMsgLButtonUp || m.kind == kMsgRButtonUp;
      const bool dbl = m.kind == kMsgLButtonDblClk || m.kind == kMsgRButtonDblClk;
      const uint32_t packed = static_cast<uint32_t>(m.lParam);
      Line(std::string("MOUSE ") + (left ? "LEFT " : "RIGHT ") +
           (up    ? "up "
            : dbl ? "double "
                  : "down ") +
           std::to_string(SignedHalf(packed & 0xFFFF)) + " " +
           std::to_string(SignedHalf(packed >> 16)));
      session.keys[left ? kVkLButton : kVkRButton] = !up;
      return;
    }
    default:
      return;
  }
}

void SessionBeforeFrame() {
  session.inFrame = true;
  if (session.record == nullptr) return;
  // Keys the frame polls: what the messages left is what a replay has; anything else the
  // keyboard did without a message is written as the key's state.
  for (int vk = 1; vk < 256; ++vk) {
    const bool down = vuPlatform::KeyDown(vk);
    if (down == session.keys[vk]) continue;
    Line(KeyName(vk) + (down ? " state down" : " state up"));
    session.keys[vk] = down;
  }
  for (int id = 0; id < vuPlatform::kJoystickCount; ++id) RecordPad(id);
  session.frameClock = state.lastFrameTime;
  session.clockRead = false;
}

void SessionAfterFrame() {
  session.inFrame = false;
  if (session.record == nullptr && session.trace == nullptr) return;
  const long frame = session.frames + 1;
  if (session.record) {
    // The frame's time is what its first look at the clock saw since the frame clock's last
    // reading: the frame clock's own measure for a game that starts its frame with it.
    const uint32_t reading = session.clockRead ? session.firstReading : vuPlatform::Milliseconds();
    Line("time " + std::to_string(static_cast<uint32_t>(reading - session.frameClock)));
    std::fputs(session.lines.c_str(), session.record);
    session.lines.clear();
    Flush(session.record);
  }
  if (session.trace) {
    if (CurrentGame().traceFrame)
      CurrentGame().traceFrame(session.trace, static_cast<int>(frame));
    else
      WriteEngineTraceLine(session.trace, frame);
    Flush(session.trace);
  }
  session.frames = frame;
}

void SessionEndFrame() {
  if (session.inFrame) SessionAfterFrame();
}

void SessionClose() {
  if (watching) {
    vuPlatform::SetClockWatcher(nullptr);
    vuPlatform::SetJoystickSource(nullptr);
    watching = false;
  }
  if (session.record) std::fclose(session.record);
  if (session.trace) std::fclose(session.trace);
  session.record = nullptr;
  session.trace = nullptr;
}

bool SessionTracing() { return session.trace != nullptr; }

}  // namespace vuSystem
