// Small music files made by the tests themselves: a standard MIDI file writer and a soundfont
// of one sine-wave instrument (440 Hz at key 69, sustained while held, 1 ms attack and release),
// so the music tests need no installed font and every note has a pitch that can be measured.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "sound/midi_player.h"
#include "support/sine_font.h"
#include "platform/midi_synth.h"

namespace musictest {

using vutest::sinefont::Chunk;
using vutest::sinefont::List;
using vutest::sinefont::Put16;
using vutest::sinefont::Put32;
using vutest::sinefont::PutName;
using vutest::SineSoundFont;

// While it lives, the synthesiser uses the sine soundfont (written to the given path through
// VU_SOUNDFONT) and the sequencer starts clean; afterwards the variable is as it was.
class ScopedSineFont {
 public:
  explicit ScopedSineFont(const std::string& path) {
    const char* old = std::getenv("VU_SOUNDFONT");
    had_ = old != nullptr;
    if (had_) old_ = old;
    std::string bytes = SineSoundFont();
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    setenv("VU_SOUNDFONT", path.c_str(), 1);
    vuSound::MidiReleaseSynth();
    vuSound::MidiReset();
  }
  ~ScopedSineFont() {
    vuSound::MidiReset();
    vuSound::MidiReleaseSynth();
    if (had_)
      setenv("VU_SOUNDFONT", old_.c_str(), 1);
    else
      unsetenv("VU_SOUNDFONT");
  }
  ScopedSineFont(const ScopedSineFont&) = delete;
  ScopedSineFont& operator=(const ScopedSineFont&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// Writes standard MIDI files: events per track at absolute ticks; note-offs sort before other
// events of the same tick, so a melody is legato.
class MidiWriter {
 public:
  explicit MidiWriter(int division = 96, int tracks = 1) : division_(division), tracks_(tracks) {}

  void Event(int track, uint32_t tick, std::vector<uint8_t> bytes) {
    bool off = (bytes[0] & 0xF0) == 0x80;
    events_.push_back({track, tick, off ? 0 : 1, std::move(bytes)});
  }
  void Note(int track, uint32_t tick, uint32_t length, int key, int channel = 0,
            int velocity = 100) {
    Event(track, tick,
          {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key),
           static_cast<uint8_t>(velocity)});
    Event(track, tick + length,
          {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 64});
  }
  void Tempo(int track, uint32_t tick, uint32_t microsPerQuarter) {
    Event(track, tick,
          {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsPerQuarter >> 16),
           static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
  }
  // The end of a track at a tick of its own (default: its last event).
  void End(int track, uint32_t tick) { ends_.push_back({track, tick}); }

  std::string Bytes() const {
    std::string s = "MThd";
    PutBe32(s, 6);
    PutBe16(s, tracks_ > 1 ? 1 : 0);
    PutBe16(s, static_cast<uint32_t>(tracks_));
    PutBe16(s, static_cast<uint32_t>(division_));
    for (int t = 0; t < tracks_; ++t) s += Track(t);
    return s;
  }

  static void PutBe16(std::string& s, uint32_t v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
  }
  static void PutBe32(std::string& s, uint32_t v) {
    PutBe16(s, v >> 16);
    PutBe16(s, v & 0xFFFF);
  }
  static void PutNumber(std::string& s, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) bytes[n++] = static_cast<char>(0x80 | (v & 0x7F));
    while (n > 0) s += bytes[--n];
  }

 private:
  struct Item {
    int track;
    uint32_t tick;
    int order;
    std::vector<uint8_t> bytes;
  };
  struct EndMark {
    int track;
    uint32_t tick;
  };

  std::string Track(int track) const {
    std::vector<Item> items;
    for (const Item& e : events_)
      if (e.track == track) items.push_back(e);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    uint32_t end = items.empty() ? 0 : items.back().tick;
    for (const EndMark& m : ends_)
      if (m.track == track) end = std::max(end, m.tick);
    std::string body;
    uint32_t now = 0;
    for (const Item& e : items) {
      PutNumber(body, e.tick - now);
      now = e.tick;
      body.append(e.bytes.begin(), e.bytes.end());
    }
    PutNumber(body, end - now);
    body += "\xFF\x2F";
    body += '\0';
    std::string s = "MTrk";
    PutBe32(s, static_cast<uint32_t>(body.size()));
    return s + body;
  }

  int division_;
  int tracks_;
  std::vector<Item> events_;
  std::vector<EndMark> ends_;
};

// The piece most tests play: four legato notes of 125 ms (keys 57, 64, 69, 76: 220, 330, 440
// and 659 Hz) at 120 beats a minute, half a second in all.
inline std::string FourNotes() {
  MidiWriter w;
  const int keys[] = {57, 64, 69, 76};
  for (int i = 0; i < 4; ++i) w.Note(0, static_cast<uint32_t>(24 * i), 24, keys[i]);
  return w.Bytes();
}

inline double KeyFrequency(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// The frequency of a steady tone from its rising zero crossings (first channel of the frames).
inline double MeasureFrequency(const std::vector<int32_t>& samples, int channels, size_t first,
                               size_t frames, int rate) {
  int crossings = 0;
  size_t firstCrossing = 0, lastCrossing = 0;
  for (size_t i = first + 1; i < first + frames && i * channels < samples.size(); ++i) {
    if (samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0) {
      if (crossings == 0) firstCrossing = i;
      lastCrossing = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  return (crossings - 1) * static_cast<double>(rate) /
         static_cast<double>(lastCrossing - firstCrossing);
}

// The longest run of frames whose first channel stays within +-threshold.
inline size_t LongestQuiet(const std::vector<int32_t>& samples, int channels, size_t first,
                           size_t frames, int threshold) {
  size_t longest = 0, run = 0;
  for (size_t i = first; i < first + frames && i * channels < samples.size(); ++i) {
    run = std::abs(samples[i * channels]) <= threshold ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace musictest
