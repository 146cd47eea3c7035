// A song as the music generator reads it: tracks, sections of bars with chords and notes, and
// the order the sections play in; arranged into timed note events for the MIDI writer.
//
// The text format, one statement per line (a line starting with '#' is a comment):
//   tempo 84                 quarter notes per minute
//   meter 4                  quarter notes per bar
//   track NAME channel C program P volume V pan P reverb R chorus C gate G style S
//                            gate: percent of each note held; style: how the track plays the
//                            chords where a section gives it no notes (pad, arp8, stab8, root2,
//                            root8, walk, soft, drive, none); channel 10 is the drum kit
//   section NAME             the bars that follow belong to this section
//   chords  Fmaj7 | Em7 A7 | ...      one or more chords per bar, sharing the bar equally
//   NAME: e5/8 g5/8 a5/4. | ...       a track's own notes: pitch and octave (c4 = middle C)
//                                     or r for a rest, '/', a length (1 2 4 8 16, '.' dotted),
//                                     several pitches joined by '+' sound together
//   play Intro A A B A       the sections in order; the piece then loops to the start
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace song {

inline constexpr int kTicksPerQuarter = 480;

struct Track {
  std::string name;
  int channel = 1;  // 1..16 as musicians count them
  int program = 0;  // General MIDI program, 0-based
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int chorus = 0;
  int gate = 90;
  std::string style = "none";
};

struct Note {
  int track;
  uint32_t start;  // ticks
  uint32_t length;
  int pitch;
  int velocity;
};

struct Song {
  int tempo = 120;
  int meter = 4;
  std::vector<Track> tracks;
  std::vector<Note> notes;
  uint32_t length = 0;  // ticks; the end of every track, where the loop turns round
};

// Reads and arranges a song; on an error prints "source:line: what" and returns false.
bool Parse(const std::string& text, const std::string& source, Song& out);

}  // namespace song
