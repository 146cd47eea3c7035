// Reading recordings: the lines a recording adds to a key script, what they do to a scripted
// backend, and the checks a replay makes before it trusts a file (game, screen, frame order).
#include "app/replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "draw/draw.h"
#include "platform/charset.h"
#include "platform/keys.h"

namespace vuSystem {
namespace {

// Header kinds, kept in ScriptEvent::key of a kScriptHeader event.
enum HeaderKind { kHeaderMagic = 1, kHeaderGame, kHeaderScreen, kHeaderSeed };

// One-place hand-over of a frame's time: ApplyRecordingEvent fills it and TakeRecordedFrameTime
// empties it. The flag is separate because 0 ms is a valid recorded time and cannot mean "none".
bool pendingTime = false;
uint32_t pendingMs = 0;

struct Replay {
  std::string file;
  int screenLine = 0;
  long width = 0;
  long height = 0;
};
// What CheckReplayScreen needs once the game has started: PrepareReplay resets it and sets the
// file name, CheckRecording fills in the screen. A screenLine of 0 means no screen line has been
// read.
Replay replay;

// Accepts only text that is a number to its last character and within low..high; on failure *out
// is left as it was. errno is cleared first because strtoll reports overflow through it and does
// not reset it on success.
bool ParseNumber(const char* text, long long low, long long high, long long* out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

int Fail(std::string* error, const char* why) {
  *error = why;
  return -1;
}

// The caller passes only the four header words, so whatever is not the magic, "game" or "screen"
// is taken as "seed" without another test. Frame 0 sorts the header ahead of all inputs, which
// count from 1.
int ParseHeader(const char* word, char* const* words, int count, const char* rest, ScriptEvent* e,
                std::string* error) {
  long long a = 0, b = 0;
  e->action = kScriptHeader;
  e->frame = 0;
  if (std::strcmp(word, kRecordingMagic) == 0) {
    e->key = kHeaderMagic;
    if (count != 2 || !ParseNumber(words[1], 1, 1000000, &a))
      return Fail(error, "expected \"vu-recording VERSION\"");
    if (a != kRecordingVersion)
      return Fail(error, "a recording of a later format (version 1 is read)");
    e->number = static_cast<long>(a);
    return 1;
  }
  if (std::strcmp(word, "game") == 0) {
    e->key = kHeaderGame;
    if (count < 2) return Fail(error, "expected \"game TITLE\"");
    e->text = rest;
    return 1;
  }
  if (std::strcmp(word, "screen") == 0) {
    e->key = kHeaderScreen;
    if (count != 3 || !ParseNumber(words[1], 1, 65535, &a) || !ParseNumber(words[2], 1, 65535, &b))
      return Fail(error, "expected \"screen WIDTH HEIGHT\" (1..65535 each)");
    e->number = static_cast<long>(a);
    e->value = static_cast<int>(b);
    return 1;
  }
  e->key = kHeaderSeed;
  if (count != 2 || !ParseNumber(words[1], 0, 4294967295LL, &a))
    return Fail(error, "expected \"seed S\" (0..4294967295)");
  e->number = static_cast<long>(a);
  return 1;
}

// Needs at least three words, which the caller has checked. Once a form is recognised, a mistake
// in it gives -1 with the usage; a form not recognised gives 0, so that ParseKeyScript goes on to
// read the line as a key script's.
int ParseFrameLine(char* const* words, int count, ScriptEvent* e, std::string* error) {
  long long n = 0;
  const char* what = words[1];
  if (std::strcmp(what, "time") == 0) {
    e->action = kScriptFrameTime;
    if (count != 3 || !ParseNumber(words[2], 0, 4294967295LL, &n))
      return Fail(error, "expected \"FRAME time MS\" (0..4294967295)");
    e->number = static_cast<long>(n);
    return 1;
  }
  if (std::strcmp(what, "MOUSE") == 0) {
    long long x = 0, y = 0;
    e->action = kScriptMouse;
    const char* usage = "expected \"FRAME MOUSE LEFT|RIGHT down|up|double X Y\"";
    if (count != 6) return Fail(error, usage);
    // 1 is the left button, 2 the right; 0 marks any other word and is refused below along with a
    // bad kind or position.
    e->index = std::strcmp(words[2], "LEFT") == 0 ? 1 : std::strcmp(words[2], "RIGHT") == 0 ? 2 : 0;
    const char* kind = words[3];
    e->value = std::strcmp(kind, "up") == 0       ? 0
               : std::strcmp(kind, "down") == 0   ? 1
               : std::strcmp(kind, "double") == 0 ? 2
                                                  : -1;
    if (e->index == 0 || e->value < 0 || !ParseNumber(words[4], -32768, 32767, &x) ||
        !ParseNumber(words[5], -32768, 32767, &y))
      return Fail(error, usage);
    // A double click is a press as well, so both 1 (down) and 2 (double) leave the button held
    // until an "up" line.
    e->down = e->value != 0;
    // X goes in the low 16 bits and Y in the high 16, as a mouse message carries them. The masks
    // keep a negative X from spilling into Y: X -1, Y 2 gives 0x2FFFF.
    e->number = static_cast<long>((static_cast<uint32_t>(x) & 0xFFFF) |
                                  ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
    return 1;
  }
  // Exactly three words is the key script's own "attach" with no position, so it is let through to
  // ParseJoystickLine.
  if (std::strncmp(what, "JOY", 3) == 0 && count >= 3 && std::strcmp(words[2], "attach") == 0 &&
      count != 3) {
    long long x = 0, y = 0;
    e->action = kScriptJoyAttachAt;
    if (count != 5 || (what[3] != '0' && what[3] != '1') || what[4] != '\0' ||
        !ParseNumber(words[3], 0, vuPlatform::kJoystickAxisMax, &x) ||
        !ParseNumber(words[4], 0, vuPlatform::kJoystickAxisMax, &y))
      return Fail(error, "expected \"FRAME JOY0|JOY1 attach X Y\" (0..65535 each)");
    e->joystick = what[3] - '0';
    e->index = static_cast<int>(x);
    e->value = static_cast<int>(y);
    return 1;
  }
  // "FRAME KEY sysdown|sysup" and "FRAME KEY state down|up"; other key lines are a key script's.
  const bool sys =
      count == 3 && (std::strcmp(words[2], "sysdown") == 0 || std::strcmp(words[2], "sysup") == 0);
  const bool keyState = count >= 3 && std::strcmp(words[2], "state") == 0;
  // Plain "down" and "up" leave here before the key name is looked up, so ParseKeyScript reports
  // an unknown key in them.
  if (!sys && !keyState) return 0;
  e->key = VirtualKeyFromName(what);
  if (e->key <= 0) return Fail(error, "unknown key name");
  if (sys) {
    e->action = kScriptSysKey;
    e->down = std::strcmp(words[2], "sysdown") == 0;
    return 1;
  }
  e->action = kScriptKeyState;
  if (count != 4 || (std::strcmp(words[3], "down") != 0 && std::strcmp(words[3], "up") != 0))
    return Fail(error, "expected \"FRAME KEY state down|up\"");
  e->down = std::strcmp(words[3], "down") == 0;
  return 1;
}

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

// The recording's checks, in the order of its lines; *frames gets its last whole frame.
bool CheckRecording(std::vector<ScriptEvent> events, const std::string& title, long* frames,
                    uint32_t* seed, std::string* error) {
  // ParseKeyScript hands the events over sorted by frame, which would hide lines that stood out of
  // order in the file. Sorting this copy by line number brings the file's order back for the
  // checks below; the caller's list is untouched.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.line < b.line; });
  // Blank and "#" lines make no events, so they may stand before the magic line.
  if (events.empty() || events[0].action != kScriptHeader || events[0].key != kHeaderMagic) {
    *error = Where(events.empty() ? 1 : events[0].line) +
             "not a recording: its first line must be \"vu-recording 1\"";
    return false;
  }
  // Indexed by HeaderKind (1 to 4, 0 unused); holds the line a header kind was found on, 0 while
  // it has not been seen.
  int seen[5] = {};
  long done = 0;  // the last frame whose time line has been read
  for (const ScriptEvent& e : events) {
    if (e.action == kScriptHeader) {
      if (done > 0 || seen[e.key] != 0) {
        *error = Where(e.line) + (seen[e.key] ? "a second header line of the same kind"
                                              : "a header line after the first frame");
        return false;
      }
      seen[e.key] = e.line;
      if (e.key == kHeaderGame && e.text != title) {
        *error = Where(e.line) + "recorded by another game, \"" + e.text + "\" (this is \"" +
                 title + "\")";
        return false;
      }
      if (e.key == kHeaderSeed) *seed = static_cast<uint32_t>(e.number);
      if (e.key == kHeaderScreen) {
        replay.screenLine = e.line;
        replay.width = e.number;
        replay.height = e.value;
      }
      continue;
    }
    // Tested at every frame line, so the first one already fails if a header line is still to
    // come.
    for (int kind : {kHeaderGame, kHeaderScreen, kHeaderSeed}) {
      if (seen[kind] == 0) {
        *error = Where(e.line) + "the header lacks its " +
                 (kind == kHeaderGame     ? "game"
                  : kind == kHeaderScreen ? "screen"
                                          : "seed") +
                 " line before the first frame";
        return false;
      }
    }
    // A line must belong to the frame after the last finished one. After "3 time 16" only frame 4
    // may follow, which refuses both a skipped frame and an input written after its own frame's
    // time line.
    if (e.frame != done + 1) {
      *error = Where(e.line) + "frame " + std::to_string(e.frame) + " out of order (frame " +
               std::to_string(done + 1) + " comes next)";
      return false;
    }
    // Only a time line finishes a frame, so inputs left over at the end of the file do not raise
    // the count.
    if (e.action == kScriptFrameTime) done = e.frame;
  }
  *frames = done;
  return true;
}

}  // namespace

int ParseRecordingLine(const char* line, ScriptEvent* e, std::string* error) {
  // Words of the line (at most eight are ever needed; a ninth makes any line bad).
  char copy[256];
  std::snprintf(copy, sizeof copy, "%s", line);
  copy[std::strcspn(copy, "\r\n")] = '\0';
  char* words[9] = {};
  int count = 0;
  char* save = nullptr;
  // The split writes terminators into the copy, which is why the title is taken from the untouched
  // line further down. Room for a ninth word lets the count go past eight and show that there are
  // too many.
  for (char* w = strtok_r(copy, " \t", &save); w != nullptr && count < 9;
       w = strtok_r(nullptr, " \t", &save))
    words[count++] = w;
  if (count == 0) return 0;
  const char* first = words[0];
  if (std::strcmp(first, kRecordingMagic) == 0 || std::strcmp(first, "game") == 0 ||
      std::strcmp(first, "screen") == 0 || std::strcmp(first, "seed") == 0) {
    // The title is the rest of the line after "game ", spaces and all.
    const char* rest = line + std::strspn(line, " \t") + std::strlen(first);
    rest += std::strspn(rest, " \t");
    std::string title(rest, std::strcspn(rest, "\r\n"));
    while (!title.empty() && (title.back() == ' ' || title.back() == '\t')) title.pop_back();
    return ParseHeader(first, words, count, title.c_str(), e, error);
  }
  long long frame = 0;
  // The upper limit lets the frame fit a 32-bit long. A line refused here, such as one for frame
  // 0, goes on to ParseKeyScript, which words the error.
  if (count < 3 || !ParseNumber(first, 1, 0x7FFFFFFF, &frame)) return 0;
  e->frame = static_cast<long>(frame);
  return count > 8 ? 0 : ParseFrameLine(words, count, e, error);
}

// Called by RunnerIdle for each event due before a frame. Key state is set before the message is
// posted, so a game that polls keys while handling the message sees them agree. *posted is only
// ever set, not cleared, so one flag can serve a whole batch.
bool ApplyRecordingEvent(const vuPlatform::Script& driver, const ScriptEvent& e, bool* posted) {
  using namespace vuPlatform;
  switch (e.action) {
    case kScriptHeader:
      // Nothing to apply, but the event must count as handled: on false, RunnerIdle would go on to
      // treat its header kind as a key code.
      return true;
    case kScriptFrameTime:
      pendingTime = true;
      // Should a frame carry several times, the last one replaces those before it.
      pendingMs = static_cast<uint32_t>(e.number);
      return true;
    case kScriptKeyState:
      driver.setKey(e.key, e.down);
      return true;
    case kScriptSysKey:
      driver.setKey(e.key, e.down);
      PostMessage(e.down ? kMsgSysKeyDown : kMsgSysKeyUp, static_cast<uintptr_t>(e.key), 0);
      *posted = true;
      return true;
    case kScriptMouse: {
      const bool left = e.index == 1;
      // No mouse move is sent; the position travels only in the button message.
      driver.setKey(left ? kVkLButton : kVkRButton, e.down);
      const uint32_t kind = e.value == 0   ? (left ? kMsgLButtonUp : kMsgRButtonUp)
                            : e.value == 1 ? (left ? kMsgLButtonDown : kMsgRButtonDown)
                                           : (left ? kMsgLButtonDblClk : kMsgRButtonDblClk);
      PostMessage(kind, 0, static_cast<intptr_t>(e.number));
      *posted = true;
      return true;
    }
    case kScriptJoyAttachAt:
      driver.attachJoystickAt(e.joystick, e.index, e.value);
      return true;
    default:
      return false;
  }
}

// On false RunnerIdle advances the clock by the --fps share instead. RunnerStart also calls this
// once and drops the result, so that a leftover time cannot reach the first frame.
bool TakeRecordedFrameTime(uint32_t* ms) {
  if (!pendingTime) return false;
  pendingTime = false;
  *ms = pendingMs;
  return true;
}

// Clears what an earlier replay left before anything can fail, then reads the whole file into
// memory and lets ReadRecording judge it. Must run before RunnerStart, which copies the options.
bool PrepareReplay(RunnerOptions* options, const char* title) {
  replay = Replay{};
  pendingTime = false;
  replay.file = options->replayFile;
  const char* name = replay.file.c_str();
  if (!options->keysFile.empty()) {
    std::fprintf(stderr, "vu: --replay plays its own inputs; it takes no --keys\n");
    return false;
  }
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "vu: cannot read the recording '%s': %s\n", name, std::strerror(errno));
    return false;
  }
  // Days of play fit many times over; a file without end (a device) is not read for ever.
  constexpr size_t kMostBytes = size_t{256} << 20;
  std::string bytes;
  char buffer[4096];
  size_t n = 0;
  // The limit is tested before each read, so the text can pass it by at most one buffer; that
  // overshoot is how the check below tells a file that is too large from one that just fits.
  while (bytes.size() <= kMostBytes && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.append(buffer, n);
  // Has to be asked before fclose, after which the stream may not be touched.
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError || bytes.size() > kMostBytes) {
    std::fprintf(stderr, "vu: cannot read the recording '%s': %s\n", name,
                 readError ? "read error" : "larger than 256 MiB");
    return false;
  }
  std::string error;
  if (!ReadRecording(bytes, title, options, &error)) {
    std::fprintf(stderr, "vu: %s: %s\n", name, error.c_str());
    return false;
  }
  return true;
}

// Parses the bytes with the same reader as a key script, checks them in file order, and only then
// writes to the options, so a refused recording leaves them unchanged.
bool ReadRecording(std::string bytes, const char* title, RunnerOptions* options,
                   std::string* error) {
  // A recording cut while a line was being written (the program was killed) ends in part of a
  // line: that belongs to a frame that never finished, so it goes.
  const size_t lastNewline = bytes.rfind('\n');
  // Keeps the last newline itself: "1 time 16\n2 ti" becomes "1 time 16\n". Text with no newline
  // at all becomes empty and is refused below.
  bytes.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
  std::vector<ScriptEvent> events;
  // The stream reads straight from bytes, which must stay unchanged until it is closed. Empty text
  // gets no stream, since not every fmemopen takes a size of zero.
  FILE* in = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "r");
  bool ok = in != nullptr && ParseKeyScript(in, &events, error);
  if (in) std::fclose(in);
  long frames = 0;
  uint32_t seed = 0;
  if (ok) ok = CheckRecording(events, vuPlatform::Cp932ToUtf8(title), &frames, &seed, error);
  if (!ok) {
    // With no stream neither the parser nor the checks ran, so nothing has filled in the error
    // yet.
    if (error->empty()) *error = "line 1: not a recording: the file is empty";
    return false;
  }
  options->used = true;
  // Makes RunnerStart take the script from the options rather than open a key file.
  options->scriptGiven = true;
  options->script = std::move(events);
  // RunnerIdle walks the script with one index and stops at the first event of a later frame, so
  // frames must ascend; the stable sort keeps the inputs of one frame in recorded order.
  std::stable_sort(options->script.begin(), options->script.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  options->seedGiven = true;
  options->seed = seed;
  // A negative count means no limit. With 60 recorded frames, no --frames or --frames 100 runs 60,
  // and --frames 20 still stops at 20. Inputs of an unfinished frame 61 stay in the script but
  // their turn does not come.
  if (options->frames < 0 || options->frames > frames) options->frames = frames;
  return true;
}

bool CheckReplayScreen() {
  // Without a recorded screen there is nothing to compare, so a run that replays nothing passes.
  if (replay.screenLine == 0) return true;
  const long w = vuDraw::state.screenWidth, h = vuDraw::state.screenHeight;
  if (w == replay.width && h == replay.height) return true;
  std::fprintf(stderr, "vu: %s: line %d: recorded on a screen of %ldx%ld, this game's is %ldx%ld\n",
               replay.file.c_str(), replay.screenLine, replay.width, replay.height, w, h);
  return false;
}

}  // namespace vuSystem
