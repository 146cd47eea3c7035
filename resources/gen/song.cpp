// Reading the song text and arranging it: chords become pads, arpeggios, stabs, bass lines and
// drum patterns by each track's style; written notes are taken as they are.
#include "song.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace song {
namespace {

struct Chord {
  int root = 0;                    // pitch class
  int bass = -1;                   // pitch class of a slash bass, or -1
  std::vector<int> tones;          // semitones above the root
  uint32_t start = 0, length = 0;  // ticks within the section
};

struct Section {
  std::string name;
  // Counted from the chords lines alone; written parts have to match it.
  int bars = 0;
  std::vector<Chord> chords;
  std::map<int, std::vector<Note>> written;  // by track, times within the section
  // Bars written so far by track, which is also where the next notes line continues.
  std::map<int, int> writtenBars;
};

struct Reader {
  std::string source;
  int line = 0;
  bool ok = true;
  // Prints the first error only and returns false, so callers can return its result directly. The
  // cleared flag stops Parse's loop even where a reader's result is ignored.
  bool Fail(const std::string& what) {
    if (ok) std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), line, what.c_str());
    ok = false;
    return false;
  }
};

int PitchClass(char letter) {
  static const int pcs[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  return letter >= 'a' && letter <= 'g' ? pcs[letter - 'a'] : -1;
}

bool ParseChord(const std::string& word, Chord& out) {
  static const std::map<std::string, std::vector<int>> qualities = {
      {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},      {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},     {"sus4", {0, 5, 7}},        {"7sus4", {0, 5, 7, 10}},
      {"add9", {0, 4, 7, 14}},  {"dim", {0, 3, 6}},         {"m7b5", {0, 3, 6, 10}},
      {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}};
  auto root = [](const std::string& s, size_t& i) {
    if (i >= s.size()) return -1;
    int pc = PitchClass(static_cast<char>(s[i] - 'A' + 'a'));
    if (pc < 0) return -1;
    ++i;
    // A flat adds 11 instead of taking 1 away, so the remainder never turns negative: Bb is 11 +
    // 11 = 22, giving 10.
    if (i < s.size() && s[i] == '#')
      pc += 1, ++i;
    else if (i < s.size() && s[i] == 'b')
      pc += 11, ++i;
    return pc % 12;
  };
  size_t i = 0;
  out.root = root(word, i);
  if (out.root < 0) return false;
  // The quality is everything between root and slash and must match the table exactly. In A/C# it
  // is empty, a major chord, and the bass becomes 1.
  const size_t slash = word.find('/', i);
  const std::string quality =
      word.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
  auto q = qualities.find(quality);
  if (q == qualities.end()) return false;
  out.tones = q->second;
  out.bass = -1;
  if (slash != std::string::npos) {
    size_t j = slash + 1;
    out.bass = root(word, j);
    if (out.bass < 0 || j != word.size()) return false;
  }
  return true;
}

// "e5/8", "bb4/4.", "c5+e5+g5/2", "r/4", "f#5/8t" -> pitches (none for a rest) and ticks.
bool ParseNote(const std::string& word, std::vector<int>& pitches, uint32_t& ticks) {
  const size_t slash = word.find('/');
  if (slash == std::string::npos) return false;
  std::string len = word.substr(slash + 1);
  double factor = 1.0;
  if (!len.empty() && len.back() == '.')
    factor = 1.5, len.pop_back();
  else if (!len.empty() && len.back() == 't')
    factor = 2.0 / 3.0, len.pop_back();
  const int n = std::atoi(len.c_str());
  if (n != 1 && n != 2 && n != 4 && n != 8 && n != 16) return false;
  // The note value is divided out before the factor applies, and fractions of a tick are cut off.
  // 4. lasts one and a half quarters, 8t a third of one.
  ticks = static_cast<uint32_t>(kTicksPerQuarter * 4 / n * factor);
  pitches.clear();
  std::stringstream parts(word.substr(0, slash));
  std::string p;
  while (std::getline(parts, p, '+')) {
    if (p == "r") continue;
    if (p.size() < 2) return false;
    int pc = PitchClass(p[0]);
    size_t i = 1;
    if (pc < 0) return false;
    // The size test tells b4, the note, from bb4, its flat. A class of -1 is fine here because the
    // octave is added to it: cb4 is 12 * 5 - 1 = 59.
    if (p.size() > 2 && (p[1] == '#' || p[1] == 'b')) pc += p[1] == '#' ? 1 : -1, i = 2;
    const int octave = std::atoi(p.c_str() + i);
    if (p.find_first_not_of("0123456789", i) != std::string::npos) return false;
    pitches.push_back(12 * (octave + 1) + pc);
  }
  return true;
}

// Places a pitch class in the octave range [low, low + 12).
int Place(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

void Add(std::vector<Note>& notes, int track, uint32_t start, uint32_t length, int pitch, int vel,
         int gate) {
  // gate is the percentage of the length that sounds: 240 ticks at 90 are held for 216. The
  // minimum of one tick keeps a note's end after its start.
  const uint32_t held = std::max<uint32_t>(1, length * static_cast<uint32_t>(gate) / 100);
  notes.push_back({track, start, held, pitch, vel});
}

// ---- styles ------------------------------------------------------------------------------------

void Voice(const Chord& c, std::vector<int>& out) {
  out.clear();
  // Chord tones are folded into 57..68, so successive chords stay close and take whatever
  // inversion fits: C gives 60 64 67, G gives 59 62 67. Tones of 12 or more go an octave higher,
  // so the 14 in Cadd9 becomes 74.
  for (int t : c.tones) out.push_back(Place(c.root + t, 57) + (t >= 12 ? 12 : 0));
  std::sort(out.begin(), out.end());
}

// Generates the notes of one chord for one track; `at` is the chord's start within the whole song.
// A style that matches no branch adds nothing.
void ChordStyle(const std::string& style, const Track& tr, int index, const Chord& c, uint32_t at,
                std::vector<Note>& notes) {
  std::vector<int> v;
  Voice(c, v);
  const uint32_t eighth = kTicksPerQuarter / 2;
  if (style == "pad") {
    for (int p : v) Add(notes, index, at, c.length, p, 62, tr.gate);
  } else if (style == "arp8") {
    // The lowest tone an octave up closes the figure, so a triad repeats every four eighths: C
    // runs 60 64 67 72.
    std::vector<int> up = v;
    up.push_back(v.front() + 12);
    for (uint32_t t = 0, k = 0; t < c.length; t += eighth, ++k)
      Add(notes, index, at + t, eighth, up[k % up.size()], k % 2 ? 58 : 70, tr.gate);
  } else if (style == "stab8") {
    // Starting one eighth in and moving by two hits only the off-beats; in a full bar, eighths 3
    // and 7 are the louder ones.
    for (uint32_t t = eighth; t < c.length; t += 2 * eighth)
      for (int p : v)
        Add(notes, index, at + t, eighth, p, (t / eighth) % 4 == 3 ? 78 : 68, tr.gate);
  } else if (style == "root2" || style == "root8") {
    // A slash bass replaces the root, but the fifth still comes from the chord: C/E alternates 40
    // and 43 in root2. Both are placed in 40..51.
    const int root = Place(c.bass >= 0 ? c.bass : c.root, 40);
    const int fifth = Place(c.root + 7, 40);
    if (style == "root2") {
      for (uint32_t t = 0, k = 0; t < c.length; t += 2 * kTicksPerQuarter, ++k)
        Add(notes, index, at + t, 2 * kTicksPerQuarter, k % 2 ? fifth : root, 84, tr.gate);
    } else {
      for (uint32_t t = 0, k = 0; t < c.length; t += eighth, ++k) {
        const int pitch = k % 4 == 3 ? root + 12 : root;
        Add(notes, index, at + t, eighth, pitch, k % 2 ? 76 : 96, tr.gate);
      }
    }
  }
}

// Sixteen steps to a 4/4 bar. A section's first bar opens with a crash in "drive", its last
// bar ends with a tom fill.
void DrumBar(const std::string& style, int index, uint32_t at, bool first, bool last,
             std::vector<Note>& notes) {
  const uint32_t step = kTicksPerQuarter / 4;
  // Hits go straight into the list without Add, so a drum track's gate has no effect on them.
  auto hit = [&](int s, int pitch, int vel) {
    notes.push_back({index, at + s * step, step, pitch, vel});
  };
  if (style == "soft") {
    hit(0, 36, 72);
    hit(10, 36, 52);
    hit(8, 37, 54);
    for (int s = 0; s < 16; s += 2) hit(s, 70, s % 4 ? 38 : 54);
    if (last) hit(14, 54, 50);
  } else if (style == "drive") {
    hit(0, 36, 104), hit(7, 36, 78), hit(8, 36, 98);
    if (first) hit(0, 49, 96);
    // In the last bar the fill takes steps 12 to 15: the pattern of eighths stops before 12 and
    // the second 38 is left out, then the toms rise in velocity from 84 to 96.
    const int fillFrom = last ? 12 : 16;
    hit(4, 38, 100);
    if (!last) hit(12, 38, 100);
    for (int s = 0; s < fillFrom; s += 2) hit(s, s == 14 ? 46 : 42, s % 4 ? 58 : 76);
    if (last) {
      const int toms[4] = {50, 48, 47, 45};
      for (int k = 0; k < 4; ++k) hit(12 + k, toms[k], 84 + 4 * k);
    }
  }
}

// ---- reading -----------------------------------------------------------------------------------

std::vector<std::string> Bars(const std::string& text) {
  std::vector<std::string> bars;
  std::stringstream in(text);
  std::string bar;
  // Blank pieces are dropped, so a bar line at the start or end of the text adds no bar. A silent
  // bar in a notes line therefore has to be written as rests.
  while (std::getline(in, bar, '|'))
    if (bar.find_first_not_of(" \t") != std::string::npos) bars.push_back(bar);
  return bars;
}

// Reads the name, then key and value pairs in any order; settings not given keep the defaults of
// Track.
bool ReadTrack(std::stringstream& words, Track& t, Reader& r) {
  std::string key;
  words >> t.name;
  while (words >> key) {
    std::string value;
    if (!(words >> value)) return r.Fail("track " + t.name + ": " + key + " needs a value");
    if (key == "style")
      t.style = value;
    else if (key == "channel")
      t.channel = std::atoi(value.c_str());
    else if (key == "program")
      t.program = std::atoi(value.c_str());
    else if (key == "volume")
      t.volume = std::atoi(value.c_str());
    else if (key == "pan")
      t.pan = std::atoi(value.c_str());
    else if (key == "reverb")
      t.reverb = std::atoi(value.c_str());
    else if (key == "chorus")
      t.chorus = std::atoi(value.c_str());
    else if (key == "gate")
      t.gate = std::atoi(value.c_str());
    else
      return r.Fail("unknown track setting " + key);
  }
  if (t.channel < 1 || t.channel > 16 || t.program < 0 || t.program > 127)
    return r.Fail("track " + t.name + ": channel 1..16, program 0..127");
  return true;
}

bool ReadChords(const std::string& text, Section& sec, int meter, Reader& r) {
  const uint32_t barTicks = static_cast<uint32_t>(meter * kTicksPerQuarter);
  for (const std::string& bar : Bars(text)) {
    std::stringstream words(bar);
    std::vector<Chord> inBar;
    std::string w;
    while (words >> w) {
      Chord c;
      if (!ParseChord(w, c)) return r.Fail("bad chord " + w);
      inBar.push_back(c);
    }
    for (size_t k = 0; k < inBar.size(); ++k) {
      // Chords share their bar equally, so two get half a bar each. sec.bars counts the bars read
      // so far, which lets a further chords line continue the section.
      inBar[k].start = sec.bars * barTicks + static_cast<uint32_t>(k) * barTicks / inBar.size();
      inBar[k].length = barTicks / static_cast<uint32_t>(inBar.size());
      sec.chords.push_back(inBar[k]);
    }
    ++sec.bars;
  }
  return true;
}

bool ReadNotes(const std::string& text, int track, Section& sec, int meter, int gate, Reader& r) {
  const uint32_t barTicks = static_cast<uint32_t>(meter * kTicksPerQuarter);
  // The lookup creates a zero entry on first use, and the reference lets further lines for the
  // track carry on from its last bar.
  int& bars = sec.writtenBars[track];
  for (const std::string& bar : Bars(text)) {
    std::stringstream words(bar);
    std::string w;
    uint32_t t = 0;
    while (words >> w) {
      std::vector<int> pitches;
      uint32_t ticks = 0;
      if (!ParseNote(w, pitches, ticks)) return r.Fail("bad note " + w);
      // Accents follow the position: 100 at the start of the bar, 92 on a later beat, 84 between
      // beats.
      const int vel = t == 0 ? 100 : t % kTicksPerQuarter == 0 ? 92 : 84;
      for (int p : pitches)
        Add(sec.written[track], track, bars * barTicks + t, ticks, p, vel, gate);
      t += ticks;
    }
    // Equality must be exact because later bars start at whole multiples of barTicks; a short or
    // long bar would leave a gap or overlap the next.
    if (t != barTicks)
      return r.Fail("bar " + std::to_string(bars + 1) + " of section " + sec.name + " lasts " +
                    std::to_string(t) + " ticks, not " + std::to_string(barTicks));
    ++bars;
  }
  return true;
}

// Lays the played sections end to end. Notes written for a track in a section replace its style
// there; otherwise channel 10 gets drum bars and other channels follow the chords.
void Arrange(const std::vector<Section*>& order, Song& out) {
  const uint32_t barTicks = static_cast<uint32_t>(out.meter * kTicksPerQuarter);
  uint32_t at = 0;
  for (const Section* sec : order) {
    for (int ti = 0; ti < static_cast<int>(out.tracks.size()); ++ti) {
      const Track& tr = out.tracks[ti];
      auto w = sec->written.find(ti);
      if (w != sec->written.end()) {
        // Each note is copied before it is shifted, so a section played twice keeps its own times.
        for (Note n : w->second) n.start += at, out.notes.push_back(n);
      } else if (tr.channel == 10) {
        for (int b = 0; b < sec->bars; ++b)
          DrumBar(tr.style, ti, at + b * barTicks, b == 0, b == sec->bars - 1, out.notes);
      } else {
        for (const Chord& c : sec->chords) ChordStyle(tr.style, tr, ti, c, at + c.start, out.notes);
      }
    }
    at += sec->bars * barTicks;
  }
  out.length = at;
}

}  // namespace

bool Parse(const std::string& text, const std::string& source, Song& out) {
  Reader r{source};
  std::vector<Section> sections;
  // order holds pointers into this vector, so it must never reallocate; the capacity test at the
  // section statement refuses a further section rather than let it grow.
  sections.reserve(64);
  std::vector<Section*> order;
  std::stringstream in(text);
  std::string line;
  while (r.ok && std::getline(in, line)) {
    ++r.line;
    // A comment is a whole line starting with '#'; within a line '#' is a sharp.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::stringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    std::string rest;
    std::getline(words, rest);
    std::stringstream restWords(rest);
    if (key == "tempo") {
      restWords >> out.tempo;
    } else if (key == "meter") {
      restWords >> out.meter;
      if (out.meter != 4) r.Fail("the drum patterns are written for 4/4");
    } else if (key == "track") {
      Track t;
      if (ReadTrack(restWords, t, r)) out.tracks.push_back(t);
    } else if (key == "section") {
      if (sections.size() == sections.capacity()) return r.Fail("too many sections");
      sections.push_back(Section{});
      restWords >> sections.back().name;
    } else if (key == "chords") {
      if (sections.empty()) return r.Fail("chords outside a section");
      ReadChords(rest, sections.back(), out.meter, r);
    } else if (key == "play") {
      std::string name;
      while (restWords >> name) {
        // Sections must stand above the play line that names them, and among equal names the
        // latest wins. A name may be repeated, and several play lines add up.
        Section* found = nullptr;
        for (Section& s : sections)
          if (s.name == name) found = &s;
        if (!found) return r.Fail("no section " + name);
        order.push_back(found);
      }
    } else if (key.back() == ':') {
      if (sections.empty()) return r.Fail("notes outside a section");
      const std::string name = key.substr(0, key.size() - 1);
      // Tracks must be declared above their notes, since the index and the gate are taken at this
      // point.
      int track = -1;
      for (size_t i = 0; i < out.tracks.size(); ++i)
        if (out.tracks[i].name == name) track = static_cast<int>(i);
      if (track < 0) return r.Fail("no track " + name);
      ReadNotes(rest, track, sections.back(), out.meter, out.tracks[track].gate, r);
    } else {
      r.Fail("unknown statement " + key);
    }
  }
  if (!r.ok) return false;
  // This waits until the whole text is read, as a section's chords and notes may come in either
  // order. Arrange advances by the chords' bars, so a longer written part would run into the next
  // section and a shorter one would leave a hole.
  for (const Section& s : sections)
    for (const auto& [track, bars] : s.writtenBars)
      if (bars != s.bars)
        return r.Fail("section " + s.name + ": track " + out.tracks[track].name + " has " +
                      std::to_string(bars) + " bars, the chords " + std::to_string(s.bars));
  if (order.empty()) return r.Fail("nothing to play");
  Arrange(order, out);
  return true;
}

}  // namespace song
