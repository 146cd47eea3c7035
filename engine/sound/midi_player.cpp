// The sequencer: sends a piece's events to the synthesiser at their sample, renders between
// them, and handles the end of the piece (notification, seamless continuation of a loop).
// Commands come from the main thread, rendering from the mixer's; one lock covers both.
#include "sound/midi_player.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sound/device.h"
#include "sound/midi_file.h"
#include "platform/audio.h"
#include "platform/midi_synth.h"
#include "platform/platform.h"

namespace vuSound {
using namespace vuPlatform;

namespace {

constexpr int kBlock = 512;  // frames rendered per synthesiser call at most
// Renders put off while the soundfont loads pile up to this much before one waits for it.
constexpr int64_t kMaxOwedSeconds = 2;

// What the next render must do to the synthesiser before it goes on, strongest last.
enum Pending { kNothing, kRelease, kRestart };

struct Player {
  std::mutex lock;
  std::unique_ptr<MidiPiece> piece;  // the open piece, or none
  bool playing = false;
  bool notify = false;      // a notification is owed at the end
  bool continuing = false;  // ended, and already going on from the start (see MidiSetLoop)
  bool loop = false;
  int64_t position = 0;  // frames into the current pass, at `rate`
  size_t next = 0;       // the next event to send
  int rate = 44100;
  Pending pending = kNothing;
  std::set<std::string> reported;
  // Renders put off while the synthesiser loaded and nobody kept the output, in order: frames
  // and rate of each. They are made, unheard, before the synthesiser is used for anything else.
  std::vector<std::pair<int, int>> owed;
  int64_t owedFrames = 0;
  // With no output pulling the music, it follows the clock: the time it has been moved to.
  uint32_t clockMark = 0;
  float left[kBlock] = {};
  float right[kBlock] = {};
};
Player& player = *new Player;  // never destroyed: the mixer may render while the program exits

int64_t FrameAt(int64_t microseconds, int rate) { return (microseconds * rate + 500000) / 1000000; }

void Request(Pending what) { player.pending = std::max(player.pending, what); }

// Tells a notification still owed that it will not come as a success.
void Abandon(uintptr_t code) {
  if (player.notify) PostMessage(kMsgMciNotify, code);
  player.notify = false;
}

void ReportOnce(const std::string& path, const std::string& reason) {
  if (!player.reported.insert(path).second) return;
  std::fprintf(stderr, "vu: no music from '%s': %s\n", path.c_str(), reason.c_str());
}

bool ReadWholeFile(const char* path, std::string* bytes, std::string* reason) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes->append(chunk, got);
    if (bytes->size() > kMidiMaxFileBytes) break;  // the parser refuses it by its size
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) *reason = "the file cannot be read";
  return !failed;
}

// ---- synthesiser side (render thread, lock held) ----------------------------------------------

void ApplyPending(fluid_synth_t* synth) {
  switch (player.pending) {
    case kRestart:
      // A new pass starts from the piece's own settings: controllers back to their defaults.
      SynthReleaseNotes(synth);
      SynthResetControllers(synth);
      break;
    case kRelease:
      SynthReleaseNotes(synth);
      break;
    case kNothing:
      break;
  }
  player.pending = kNothing;
}

void Send(fluid_synth_t* synth, const MidiPiece& piece, const MidiEvent& e) {
  if ((e.status & 0xF0) != 0xF0) {
    SynthChannelMessage(synth, e.status, e.data1, e.data2);
    return;
  }
  SynthSysex(synth, piece.sysex.data() + e.sysexOffset, e.sysexLength);
}

// Sends every event due at the current frame; returns the frames until the next thing happens
// (an event or the end), 0 when the end has been reached.
int64_t SendDue(fluid_synth_t* synth) {
  const MidiPiece& piece = *player.piece;
  while (player.next < piece.events.size()) {
    const MidiEvent& e = piece.events[player.next];
    int64_t at = FrameAt(e.time, player.rate);
    if (at > player.position) return at - player.position;
    Send(synth, piece, e);
    ++player.next;
  }
  return std::max<int64_t>(FrameAt(piece.length, player.rate) - player.position, 0);
}

// The last event has been reached. Returns whether the piece goes on within this render.
bool ReachEnd(fluid_synth_t* synth, bool endedBefore) {
  SynthReleaseNotes(synth);
  bool owed = player.notify;
  Abandon(kMciNotifySuccessful);
  if (player.loop && (owed || player.continuing) && !endedBefore) {
    // Go on from the start now; the handler of the notification will adopt this pass.
    player.continuing = true;
    player.position = 0;
    player.next = 0;
    Request(kRestart);
    ApplyPending(synth);
    return true;
  }
  // A piece shorter than one render waits for the next one before it starts again.
  if (player.continuing) return false;
  player.playing = false;
  return false;
}

void Mix(int32_t* out, int frames, int channels, float level) {
  if (out == nullptr) return;  // a render put off earlier: nobody hears it
  const float scale = level * 32767.0f;
  const float* l = player.left;
  const float* r = player.right;
  if (channels == 1) {
    for (int i = 0; i < frames; ++i)
      out[i] += static_cast<int32_t>(std::lrintf((l[i] + r[i]) * 0.5f * scale));
    return;
  }
  for (int i = 0; i < frames; ++i, out += channels) {
    out[0] += static_cast<int32_t>(std::lrintf(l[i] * scale));
    out[1] += static_cast<int32_t>(std::lrintf(r[i] * scale));
  }
}

void ChangeRate(int rate) {
  if (rate == player.rate) return;
  player.position = player.position * rate / player.rate;
  player.rate = rate;
}

// The render itself (lock held). A null accumulator renders for nothing; without the
// synthesiser (clockOnly) the piece only moves on in time.
void RenderLocked(int32_t* accumulator, int frames, int channels, int rate, float level, bool wait,
                  bool clockOnly = false) {
  bool advancing = player.piece && player.playing;
  fluid_synth_t* synth = nullptr;
  if (!clockOnly) {
    // The font is read when music is first to be heard, not when a piece is opened: a program
    // that never renders sound never pays for it.
    if (advancing) StartSynth(rate);
    synth = ReadySynth(wait, rate);
    // While the font loads the piece waits for it; with no synthesiser to be had at all it
    // goes on in silence, so that it still ends, notifies and loops in time.
    if (synth == nullptr && !SynthUnavailable()) return;
  }
  ChangeRate(rate);
  ApplyPending(synth);
  bool ended = false;
  while (frames > 0) {
    int64_t span = kBlock;
    if (advancing) {
      int64_t until = SendDue(synth);
      if (until == 0) {
        advancing = ReachEnd(synth, ended);
        ended = true;
        continue;
      }
      span = std::min(span, until);
    } else if (SynthActiveVoices(synth) == 0) {
      return;  // nothing sounds: the accumulator keeps its silence
    }
    int n = static_cast<int>(std::min<int64_t>(span, frames));
    if (synth != nullptr) {
      SynthRender(synth, n, player.left, player.right);
      Mix(accumulator, n, channels, level);
    }
    if (accumulator != nullptr) accumulator += static_cast<ptrdiff_t>(n) * channels;
    frames -= n;
    if (advancing) player.position += n;
  }
}

// Makes the renders put off, in the steps they were asked for, so the synthesiser gets the
// very calls it would have got had it been ready: the music after them is the same.
void Settle() {
  if (player.owed.empty()) return;
  std::vector<std::pair<int, int>> owed;
  owed.swap(player.owed);
  player.owedFrames = 0;
  for (const auto& [frames, rate] : owed) RenderLocked(nullptr, frames, 2, rate, 0.0f, true);
}

// A backend that waits for the synthesiser may put the wait off while the font loads and
// nobody keeps what is rendered, as long as the piece's end (and its notification) is not
// reached meanwhile and not much piles up: a short run then never waits for the soundfont.
bool MayPutOff(int frames, int rate) {
  const MidiOutput& midi = Current().midi;
  if (!midi.waitsForSynth || midi.renderingUnheard == nullptr || !midi.renderingUnheard() ||
      CaptureRunning())
    return false;
  const int64_t owed = player.owedFrames + frames;
  if (owed > kMaxOwedSeconds * rate) return false;
  if (player.piece && player.playing &&
      player.position + owed >= FrameAt(player.piece->length, player.rate))
    return false;
  return SynthBusy();
}

}  // namespace

// ---- commands (main thread)
// ----------------------------------------------------------------------

bool MidiOpen(const char* path) {
  std::string bytes;
  std::string reason;
  auto piece = std::make_unique<MidiPiece>();
  bool ok = ReadWholeFile(path, &bytes, &reason) &&
            ParseMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), piece.get(),
                          &reason);
  std::unique_ptr<MidiPiece> old;
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  if (!ok) {
    ReportOnce(path, reason);
    return false;
  }
  // A new piece starts from a reset synthesiser with its instruments read from the font: both
  // happen now on the loader's thread, and the first render that finds them done starts it.
  uint16_t onReset = 0;
  std::vector<int> presets = PiecePresets(*piece, &onReset);
  PrepareSynth(presets, onReset);
  Abandon(kMciNotifyAborted);
  old = std::move(player.piece);
  player.piece = std::move(piece);
  player.playing = false;
  player.continuing = false;
  player.position = 0;
  player.next = 0;
  player.pending = kNothing;
  return true;
}

void MidiClose() {
  std::unique_ptr<MidiPiece> old;
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  if (!player.piece) return;
  Abandon(kMciNotifyAborted);
  old = std::move(player.piece);
  player.playing = false;
  player.continuing = false;
  Request(kRelease);
}

bool MidiIsOpen() {
  std::lock_guard<std::mutex> guard(player.lock);
  return player.piece != nullptr;
}

bool MidiSeekStart() {
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  if (!player.piece) return false;
  if (player.continuing) return true;  // the continuation started at the start already
  Abandon(kMciNotifyAborted);
  if (player.playing || player.position > 0) Request(kRestart);
  player.playing = false;
  player.position = 0;
  player.next = 0;
  return true;
}

bool MidiPlay(bool notify) {
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  if (!player.piece) return false;
  if (!player.playing) player.clockMark = Milliseconds();
  if (player.continuing) {
    player.continuing = false;  // adopt the pass that is already sounding
  } else {
    Abandon(kMciNotifySuperseded);
  }
  player.playing = true;
  player.notify = notify;
  return true;
}

bool MidiStop() {
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  if (!player.piece) return false;
  Abandon(kMciNotifyAborted);
  if (player.playing) Request(kRelease);
  player.playing = false;
  player.continuing = false;
  return true;
}

bool MidiIsPlaying() {
  std::lock_guard<std::mutex> guard(player.lock);
  return player.piece && player.playing && !player.continuing;
}

void MidiSetLoop(bool loop) {
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  player.loop = loop;
  if (loop || !player.continuing) return;
  // Without the loop the piece stopped at its end: the pass begun early must not be heard.
  player.continuing = false;
  player.playing = false;
  player.position = FrameAt(player.piece->length, player.rate);
  player.next = player.piece->events.size();
  Request(kRelease);
}

int64_t MidiPosition() {
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  return player.position * 1000000 / player.rate;
}

void MidiReset() {
  std::unique_ptr<MidiPiece> old;
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  old = std::move(player.piece);
  player.playing = false;
  player.notify = false;
  player.continuing = false;
  player.loop = false;
  player.position = 0;
  player.next = 0;
  player.pending = kNothing;
  player.reported.clear();
  PrepareSynth({}, 0);
}

void MidiFollowClock() {
  std::lock_guard<std::mutex> guard(player.lock);
  const uint32_t now = Milliseconds();
  const uint32_t elapsed = now - player.clockMark;
  player.clockMark = now;
  // An open output pulls the music itself, in step with what is heard.
  if (AudioIsOpen() || !player.piece || !player.playing || elapsed == 0) return;
  Settle();
  // Moved in steps of at most a second, so a long pause never renders as one call.
  int64_t frames = FrameAt(int64_t{elapsed} * 1000, player.rate);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<int64_t>(frames, player.rate));
    RenderLocked(nullptr, n, 2, player.rate, 0.0f, false, true);
    frames -= n;
  }
}

void MidiReleaseSynth() {
  std::lock_guard<std::mutex> guard(player.lock);
  Settle();
  ReleaseSynth();
}

// ---- rendering (mixer thread)
// ----------------------------------------------------------------------

void MidiRender(int32_t* accumulator, int frames, int channels, int rate, float level) {
  // FluidSynth's range of rates; outside it the music stays silent.
  if (accumulator == nullptr || frames <= 0 || channels <= 0 || rate < 8000 || rate > 96000) return;
  std::lock_guard<std::mutex> guard(player.lock);
  if (player.piece && player.playing) StartSynth(rate);
  if (MayPutOff(frames, rate)) {
    player.owed.emplace_back(frames, rate);
    player.owedFrames += frames;
    return;
  }
  Settle();
  RenderLocked(accumulator, frames, channels, rate, level, Current().midi.waitsForSynth);
}

}  // namespace vuSound
