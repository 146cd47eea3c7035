// The reader of standard MIDI files: chunks, track events with running status, the tempo map
// and the merge of all tracks into one list. Reads only inside the bounds it has checked.
#include "sound/midi_file.h"

#include <algorithm>
#include <cstring>

namespace vuSound {
namespace {

constexpr size_t kMaxEvents = 1u << 20;        // far above any real piece
// With a tempo of at most 24 bits the product stays under 2^56. The SMPTE factor of 100000000
// gives about 4.3e17, which also fits int64_t.
constexpr uint64_t kMaxTicks = 0xFFFFFFFFull;  // keeps ticks x tempo inside 64 bits
constexpr int64_t kDefaultTempo = 500000;      // microseconds per quarter note: 120 bpm

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// An event while the tracks are read: still in ticks.
struct TickEvent {
  uint64_t tick = 0;
  MidiEvent event;
};
struct TempoChange {
  uint64_t tick = 0;
  int64_t tempo = kDefaultTempo;
};

// What all tracks gather together. Each track appends in file order, so the lists are not in time
// order until ParseMidiFile sorts them.
struct Reader {
  std::vector<TickEvent> events;
  std::vector<TempoChange> tempos;
  std::vector<uint8_t> sysex;
  uint64_t endTick = 0;  // the latest end of any track
  std::string reason;

  // Returns false so that a caller can record the reason and give up in one statement.
  bool Fail(const char* why) {
    reason = why;
    return false;
  }
};

// A track's bytes with a cursor that never passes the end.
struct Cursor {
  const uint8_t* p;
  const uint8_t* end;
  bool More() const { return p < end; }
  size_t Left() const { return static_cast<size_t>(end - p); }
};

// A variable-length number of at most four bytes (28 bits).
bool ReadNumber(Cursor& c, uint32_t* out) {
  // Seven bits per byte, high part first, and the top bit says another byte follows: 81 48 gives 1
  // << 7 | 0x48 = 200.
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    if (!c.More()) return false;
    uint8_t b = *c.p++;
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) {
      *out = value;
      return true;
    }
  }
  // The fourth byte still announced another one, so the number is refused; *out is left as it was.
  return false;
}

// Program change (C0) and channel pressure (D0) carry one data byte. Only channel messages, 80 to
// EF, reach this.
int DataBytes(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

// Entered with the cursor just past the FF. Types other than tempo and end of track are stepped
// over by their length.
bool ReadMeta(Reader& r, Cursor& c, uint64_t tick, bool* endOfTrack) {
  if (!c.More()) return r.Fail("the track ends inside a meta event");
  uint8_t type = *c.p++;
  uint32_t len = 0;
  if (!ReadNumber(c, &len) || len > c.Left()) return r.Fail("the track ends inside a meta event");
  if (type == 0x51 && len >= 3) {
    // Three bytes, high first: 07 A1 20 is 500000 microseconds per quarter note. A tempo of 0 is
    // raised to 1.
    int64_t tempo = (int64_t{c.p[0]} << 16) | (int64_t{c.p[1]} << 8) | c.p[2];
    r.tempos.push_back({tick, std::max<int64_t>(tempo, 1)});
  }
  if (type == 0x2F) *endOfTrack = true;
  c.p += len;
  return true;
}

bool ReadSysex(Reader& r, Cursor& c, uint8_t status, uint64_t tick) {
  uint32_t len = 0;
  if (!ReadNumber(c, &len) || len > c.Left()) {
    return r.Fail("the track ends inside a system-exclusive message");
  }
  // Only a whole message (F0 ... F7) goes to the synthesiser; escapes and packets are skipped.
  if (status == 0xF0 && len >= 1 && c.p[len - 1] == 0xF7) {
    TickEvent e;
    e.tick = tick;
    e.event.status = 0xF0;
    // The offset must be taken before the insert below. It is an index, not a pointer, because the
    // vector may move its bytes as later messages are added.
    e.event.sysexOffset = static_cast<uint32_t>(r.sysex.size());
    // The closing F7 is not stored, nor is the leading F0: F0 05 7E 7F 09 01 F7 keeps the four
    // bytes 7E 7F 09 01.
    e.event.sysexLength = len - 1;
    r.sysex.insert(r.sysex.end(), c.p, c.p + len - 1);
    r.events.push_back(e);
  }
  c.p += len;
  return true;
}

// Reads one MTrk body until its end-of-track event or its last byte; a track without the event is
// accepted.
bool ReadTrack(Reader& r, const uint8_t* data, size_t size) {
  Cursor c{data, data + size};
  uint64_t tick = 0;
  uint8_t running = 0;
  bool endOfTrack = false;
  while (c.More() && !endOfTrack) {
    uint32_t delta = 0;
    if (!ReadNumber(c, &delta)) return r.Fail("the track ends inside a delta time");
    tick += delta;
    if (tick > kMaxTicks) return r.Fail("a track is too long");
    if (!c.More()) return r.Fail("the track ends after a delta time");
    // The count runs over all tracks read so far, not just this one.
    if (r.events.size() >= kMaxEvents) return r.Fail("too many events");
    uint8_t status = *c.p;
    if (status == 0xFF) {
      ++c.p;
      if (!ReadMeta(r, c, tick, &endOfTrack)) return false;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      ++c.p;
      if (!ReadSysex(r, c, status, tick)) return false;
      continue;
    }
    if (status >= 0xF0) return r.Fail("an unknown status byte");
    if (status >= 0x80) {
      // Kept for following events that omit their status byte. Meta and system-exclusive events
      // leave it unchanged.
      running = status;
      ++c.p;
    } else if (running == 0) {
      return r.Fail("a data byte where a status byte belongs");
    }
    // The cursor now stands on the first data byte in both cases: a status byte was stepped over
    // above, and under running status the byte looked at is itself data.
    int count = DataBytes(running);
    if (c.Left() < static_cast<size_t>(count)) return r.Fail("the track ends inside an event");
    TickEvent e;
    e.tick = tick;
    e.event.status = running;
    e.event.data1 = c.p[0];
    e.event.data2 = count == 2 ? c.p[1] : 0;
    if (e.event.data1 >= 0x80 || e.event.data2 >= 0x80) return r.Fail("a data byte out of range");
    c.p += count;
    r.events.push_back(e);
  }
  // Takes the time of the last event of whatever kind, so silence before the end-of-track event
  // counts towards the length.
  r.endTick = std::max(r.endTick, tick);
  return true;
}

// Finds the standard file inside a RIFF "RMID" wrapper; other bytes are taken as they are.
bool Unwrap(const uint8_t** data, size_t* size) {
  if (*size < 12 || std::memcmp(*data, "RIFF", 4) != 0) return true;
  if (std::memcmp(*data + 8, "RMID", 4) != 0) return false;
  size_t pos = 12;
  while (pos + 8 <= *size) {
    uint32_t len = Le32(*data + pos + 4);
    // The loop condition guarantees pos + 8 <= *size, so the subtraction cannot wrap.
    if (len > *size - pos - 8) return false;
    if (std::memcmp(*data + pos, "data", 4) == 0) {
      *data += pos + 8;
      *size = len;
      return true;
    }
    // RIFF chunks are padded to an even length: a chunk of 5 bytes advances by 8 + 5 + 1 = 14.
    pos += 8 + len + (len & 1);
  }
  return false;
}

// Ticks to microseconds: a walk over the tempo map, exact within each tempo's stretch.
class Clock {
 public:
  Clock(uint16_t division, std::vector<TempoChange>* tempos) : tempos_(tempos) {
    if (division & 0x8000) {
      // The high byte is the negated frame rate. Division E728 means 256 - 231 = 25 frames of 40
      // ticks, so a tick is 1000000 / 1000 = 1000 microseconds.
      int fps = 256 - (division >> 8);
      int perFrame = division & 0xFF;
      // 29 stands for 29.97 frames per second (drop frame).
      smpteNumerator_ = fps == 29 ? 100000000 : 1000000;
      smpteDenominator_ = int64_t{fps == 29 ? 2997 : fps} * perFrame;
    } else {
      ticksPerQuarter_ = division;
    }
  }

  // Ticks must not decrease from call to call, since next_ only moves forward. At division 480,
  // with the tempo going from 500000 to 250000 at tick 480, tick 960 falls at 500000 + 480 *
  // 250000 / 480 = 750000. An SMPTE division ignores the tempo map.
  int64_t TimeAt(uint64_t tick) {
    if (smpteDenominator_ != 0) {
      return static_cast<int64_t>(tick) * smpteNumerator_ / smpteDenominator_;
    }
    while (next_ < tempos_->size() && (*tempos_)[next_].tick <= tick) {
      const TempoChange& t = (*tempos_)[next_++];
      // Must come before the three members change: the stretch up to the change is timed at the
      // old tempo.
      startTime_ = Within(t.tick);
      startTick_ = t.tick;
      tempo_ = t.tempo;
    }
    return Within(tick);
  }

 private:
  int64_t Within(uint64_t tick) const {
    return startTime_ + static_cast<int64_t>(tick - startTick_) * tempo_ / ticksPerQuarter_;
  }

  // Not owned; the list must be sorted by tick and outlive the clock.
  std::vector<TempoChange>* tempos_;
  size_t next_ = 0;
  uint64_t startTick_ = 0;
  int64_t startTime_ = 0;
  int64_t tempo_ = kDefaultTempo;
  int64_t ticksPerQuarter_ = 1;
  int64_t smpteNumerator_ = 0;
  // Nonzero selects SMPTE timing in TimeAt.
  int64_t smpteDenominator_ = 0;
};

// Keeps zero out of both of Clock's divisors, so it has to pass before a Clock is made.
bool ValidDivision(uint16_t division) {
  if ((division & 0x8000) == 0) return division != 0;
  int fps = 256 - (division >> 8);
  return (fps == 24 || fps == 25 || fps == 29 || fps == 30) && (division & 0xFF) != 0;
}

}  // namespace

// Checks the header, reads each track into one Reader, then sorts and converts ticks to time. On
// failure *out is empty and *reason says why; on success *reason is not touched.
bool ParseMidiFile(const uint8_t* data, size_t size, MidiPiece* out, std::string* reason) {
  *out = MidiPiece{};
  auto fail = [&](const char* why) {
    *reason = why;
    return false;
  };
  if (size > kMidiMaxFileBytes) return fail("the file is too big");
  if (!Unwrap(&data, &size)) return fail("a RIFF file without MIDI data");
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return fail("not a standard MIDI file");
  uint32_t headerLength = Be32(data + 4);
  if (headerLength < 6 || headerLength > size - 8) return fail("a damaged MIDI header");
  uint16_t format = Be16(data + 8);
  uint16_t tracks = Be16(data + 10);
  uint16_t division = Be16(data + 12);
  if (format == 2) return fail("a file of independent patterns (format 2)");
  if (format > 2 || tracks == 0 || !ValidDivision(division)) return fail("a damaged MIDI header");

  Reader r;
  int found = 0;
  // Goes by the declared header length, so a header longer than 6 bytes is skipped whole.
  size_t pos = 8 + size_t{headerLength};
  // A file that declares more tracks than it holds plays the ones it has.
  while (found < tracks && pos + 8 <= size) {
    uint32_t len = Be32(data + pos + 4);
    if (len > size - pos - 8) return fail("a chunk runs past the end of the file");
    if (std::memcmp(data + pos, "MTrk", 4) == 0) {
      if (!ReadTrack(r, data + pos + 8, len)) {
        *reason = r.reason;
        return false;
      }
      ++found;
    }
    // Chunks other than MTrk are passed over uncounted. Unlike in RIFF, there is no padding byte.
    pos += 8 + size_t{len};
  }
  if (found == 0) return fail("no tracks");

  auto byTick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
  // The sort must be stable: events on the same tick keep their file order, so a program change
  // written before a note still precedes it.
  std::stable_sort(r.events.begin(), r.events.end(), byTick);
  std::stable_sort(r.tempos.begin(), r.tempos.end(), byTick);
  Clock clock(division, &r.tempos);
  out->events.reserve(r.events.size());
  for (TickEvent& e : r.events) {
    e.event.time = clock.TimeAt(e.tick);
    out->events.push_back(e.event);
  }
  // Asked last because endTick is no earlier than any event, which keeps the clock's ticks from
  // decreasing.
  out->length = clock.TimeAt(r.endTick);
  if (out->length > kMidiMaxLength) {
    *out = MidiPiece{};
    return fail("a piece longer than a day");
  }
  out->sysex = std::move(r.sysex);
  return true;
}

// Lists the presets a piece needs, sorted and without repeats, as bank << 7 | program: bank 1,
// program 5 is 133. Drums use bank 128, so their program 0 is 16384. Bits set in *onReset mark the
// channels that play a note before any program change; onReset may be null.
std::vector<int> PiecePresets(const MidiPiece& piece, uint16_t* onReset) {
  constexpr int kDrumChannel = 9;
  int bank[16] = {};
  bool sounds[16] = {};  // a note is played on the channel before its first program change
  bool changed[16] = {};
  std::vector<int> presets;
  for (const MidiEvent& e : piece.events) {
    const int channel = e.status & 0x0F;
    const bool drums = channel == kDrumChannel;
    switch (e.status & 0xF0) {
      case 0x90:
        if (!changed[channel]) sounds[channel] = true;
        break;
      case 0xB0:
        // Only remembered here; it takes effect at the channel's next program change.
        if (e.data1 == 0) bank[channel] = e.data2;
        break;
      case 0xC0:
        changed[channel] = true;
        presets.push_back(drums ? (128 << 7 | e.data1) : (bank[channel] << 7 | e.data1));
        break;
      default:
        break;
    }
  }
  if (onReset != nullptr) *onReset = 0;
  for (int channel = 0; channel < 16; ++channel) {
    if (!sounds[channel]) continue;
    // Such a channel needs program 0 of bank 0, or of the drum bank, whatever bank it selected.
    presets.push_back(channel == kDrumChannel ? 128 << 7 : 0);
    if (onReset != nullptr) *onReset = static_cast<uint16_t>(*onReset | 1u << channel);
  }
  std::sort(presets.begin(), presets.end());
  // unique drops only neighbouring repeats, hence the sort first.
  presets.erase(std::unique(presets.begin(), presets.end()), presets.end());
  return presets;
}

}  // namespace vuSound
