// The two MIDI pieces beside the executable: well-formed standard MIDI files of General MIDI
// tracks, one to two minutes long, every track ending together on the last bar so the loop
// turns round without a gap, and no note left sounding at the end.
#include <map>
#include <set>

#include "resource_fixture.h"

namespace {

uint32_t Be(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<uint8_t>(s.at(at + i));
  return v;
}

struct Piece {
  int format = -1;
  int division = 0;
  uint32_t usPerQuarter = 500000;
  std::vector<uint32_t> trackEnds;  // tick of each track's end-of-track event
  std::set<int> channels;           // channels that play notes (0-based)
  std::set<int> programs;
  int hanging = 0;  // notes still on at a track's end
  std::string error;
};

// Walks every chunk and event; any structural fault is reported in `error`.
Piece Read(const std::string& f) {
  Piece p;
  if (f.size() < 14 || f.compare(0, 4, "MThd") != 0 || Be(f, 4, 4) != 6) {
    p.error = "no MThd header";
    return p;
  }
  p.format = static_cast<int>(Be(f, 8, 2));
  const uint32_t tracks = Be(f, 10, 2);
  p.division = static_cast<int>(Be(f, 12, 2));
  size_t at = 14;
  for (uint32_t t = 0; t < tracks; ++t) {
    if (at + 8 > f.size() || f.compare(at, 4, "MTrk") != 0) return p.error = "missing MTrk", p;
    const size_t end = at + 8 + Be(f, at + 4, 4);
    if (end > f.size()) return p.error = "track runs past the file", p;
    at += 8;
    uint32_t tick = 0;
    int status = 0;
    bool ended = false;
    std::map<int, int> on;
    while (at < end && !ended) {
      uint32_t delta = 0;
      uint8_t b = 0;
      do {
        b = static_cast<uint8_t>(f.at(at++));
        delta = delta << 7 | (b & 0x7F);
      } while (b & 0x80);
      tick += delta;
      if (static_cast<uint8_t>(f.at(at)) & 0x80) status = static_cast<uint8_t>(f.at(at++));
      if (status == 0xFF) {
        const int type = static_cast<uint8_t>(f.at(at++));
        const uint32_t len = static_cast<uint8_t>(f.at(at++));
        if (type == 0x51) p.usPerQuarter = Be(f, at, 3);
        if (type == 0x2F) ended = true, p.trackEnds.push_back(tick);
        at += len;
        continue;
      }
      const int kind = status & 0xF0, ch = status & 0x0F;
      if (kind == 0xC0 || kind == 0xD0) {
        if (kind == 0xC0) p.programs.insert(static_cast<uint8_t>(f.at(at)));
        at += 1;
        continue;
      }
      if (kind < 0x80) return p.error = "event without a status", p;
      const int key = static_cast<uint8_t>(f.at(at)), vel = static_cast<uint8_t>(f.at(at + 1));
      at += 2;
      if (kind == 0x90 && vel > 0) ++on[ch * 128 + key], p.channels.insert(ch);
      if (kind == 0x80 || (kind == 0x90 && vel == 0)) --on[ch * 128 + key];
    }
    if (!ended || at != end) return p.error = "track does not close with end-of-track", p;
    for (const auto& [k, n] : on) p.hanging += n > 0 ? n : 0;
  }
  if (at != f.size()) p.error = "bytes after the last track";
  return p;
}

TEST(Music, BothPiecesAreLoopableGeneralMidiFilesOfOneToTwoMinutes) {
  for (const char* name : {"dream1.mid", "nostalgia1.mid"}) {
    const Piece p = Read(restest::BinaryFile(name));
    ASSERT_EQ(p.error, "") << name;
    EXPECT_EQ(p.format, 1) << name;
    ASSERT_GT(p.division, 0) << name;
    ASSERT_GE(p.trackEnds.size(), 5u) << name << ": conductor, melody, harmony, bass, drums";
    for (uint32_t e : p.trackEnds) EXPECT_EQ(e, p.trackEnds[0]) << name << ": tracks end apart";
    const double seconds = p.trackEnds[0] * (p.usPerQuarter / 1e6) / p.division;
    EXPECT_GE(seconds, 60.0) << name;
    EXPECT_LE(seconds, 120.0) << name;
    EXPECT_EQ(p.hanging, 0) << name;
    EXPECT_TRUE(p.channels.count(9)) << name << ": no drums on channel 10";
    EXPECT_GE(p.channels.size(), 4u) << name;
    EXPECT_GE(p.programs.size(), 3u) << name;
  }
}

}  // namespace
