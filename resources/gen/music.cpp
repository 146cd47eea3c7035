// Music generator: turns a song text (resources/music/*.song) into a standard MIDI file of
// format 1 with General MIDI instruments. Every track ends exactly at the end of the last bar,
// so a player that restarts at the end of the file loops without a gap.
//   gen_music SONG.song OUT.mid
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "song.h"

namespace {

struct Event {
  uint32_t tick;
  int order;  // at one tick: settings first, then note-offs, then note-ons
  // The message without its delta time, which Chunk adds once the order is settled.
  std::string bytes;
};

// Seven bits a byte, highest group first, with the top bit set on all but the last. The groups
// come out lowest first, so they are buffered and written backwards: 480 becomes 83 60. Five bytes
// hold any 32-bit value, and 0 still gives one byte.
void PutVarLen(std::string& out, uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = static_cast<char>(v & 0x7F);
  while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
  while (n--) out.push_back(buf[n]);
}

void Put32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

std::string Meta(int type, const std::string& data) {
  std::string m = {static_cast<char>(0xFF), static_cast<char>(type)};
  PutVarLen(m, static_cast<uint32_t>(data.size()));
  return m + data;
}

std::string Msg(int status, int a, int b = -1) {
  std::string m = {static_cast<char>(status), static_cast<char>(a)};
  if (b >= 0) m.push_back(static_cast<char>(b));
  return m;
}

std::string Chunk(std::vector<Event> events, uint32_t end) {
  // Within one tick a note-off must precede a note-on, or a repeated pitch would be silenced as it
  // starts. The stable sort keeps settings in the order they were added.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::string body;
  uint32_t now = 0;
  for (const Event& e : events) {
    PutVarLen(body, e.tick - now);
    body += e.bytes;
    now = e.tick;
  }
  // The end marker is delayed to the common end, which gives the tracks equal length. No event may
  // lie beyond `end`, as the unsigned difference would wrap.
  PutVarLen(body, end - now);
  body += Meta(0x2F, "");
  std::string chunk = "MTrk";
  Put32(chunk, static_cast<uint32_t>(body.size()));
  return chunk + body;
}

std::string Encode(const song::Song& s, const std::string& title) {
  std::string file = "MThd";
  Put32(file, 6);
  file += std::string{0, 1};  // format 1
  const int tracks = static_cast<int>(s.tracks.size()) + 1;
  file += std::string{static_cast<char>(tracks >> 8), static_cast<char>(tracks & 0xFF)};
  file += std::string{static_cast<char>(song::kTicksPerQuarter >> 8),
                      static_cast<char>(song::kTicksPerQuarter & 0xFF)};

  // The conductor track: name, tempo, meter.
  const uint32_t usPerQuarter = 60000000u / static_cast<uint32_t>(s.tempo);
  // The tempo is stored as microseconds per quarter note in three bytes: 120 gives 500000, or 07
  // A1 20. In the meter the 2 is a power of two, so the beat is a quarter note.
  std::vector<Event> conductor = {
      {0, 0, Meta(0x03, title)},
      {0, 0,
       Meta(0x51, std::string{static_cast<char>(usPerQuarter >> 16),
                              static_cast<char>((usPerQuarter >> 8) & 0xFF),
                              static_cast<char>(usPerQuarter & 0xFF)})},
      {0, 0, Meta(0x58, std::string{static_cast<char>(s.meter), 2, 24, 8})},
  };
  file += Chunk(conductor, s.length);

  for (size_t i = 0; i < s.tracks.size(); ++i) {
    const song::Track& t = s.tracks[i];
    // Song texts count channels from 1, MIDI status bytes from 0.
    const int ch = t.channel - 1;
    std::vector<Event> ev = {
        {0, 0, Meta(0x03, t.name)},           {0, 0, Msg(0xC0 | ch, t.program)},
        {0, 0, Msg(0xB0 | ch, 7, t.volume)},  {0, 0, Msg(0xB0 | ch, 10, t.pan)},
        {0, 0, Msg(0xB0 | ch, 91, t.reverb)}, {0, 0, Msg(0xB0 | ch, 93, t.chorus)},
    };
    for (const song::Note& n : s.notes) {
      if (n.track != static_cast<int>(i)) continue;
      // A note-on with velocity 0 would mean note-off, so 1 is the floor.
      ev.push_back({n.start, 2, Msg(0x90 | ch, n.pitch, std::clamp(n.velocity, 1, 127))});
      // Cutting the end at the song's length keeps the final difference in Chunk from wrapping.
      ev.push_back({std::min(n.start + n.length, s.length), 1, Msg(0x80 | ch, n.pitch, 64)});
    }
    file += Chunk(ev, s.length);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SONG OUT.mid\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gen_music: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  song::Song s;
  if (!song::Parse(text.str(), argv[1], s)) return 1;
  std::string title = argv[2];
  // Drops the folder; the text before the first dot then becomes the title: out/stage1.mid gives
  // stage1. Without a slash, npos + 1 is 0 and the name is kept whole.
  title = title.substr(title.find_last_of('/') + 1);
  const std::string bytes = Encode(s, title.substr(0, title.find('.')));
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "gen_music: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
