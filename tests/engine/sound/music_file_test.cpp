// The standard MIDI file reader: event times through tempo changes and time codes, the merge
// of tracks, running status, and refusal (never a crash) of damaged bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music_fixtures.h"
#include "sound/midi_file.h"

namespace {

using musictest::MidiWriter;
using vuSound::MidiPiece;

// Builds MIDI files as byte strings in memory, has the reader turn them into a MidiPiece and
// checks event times in microseconds, event bytes, piece length and refusal reasons. Well-formed
// files come mostly from MidiWriter, while Bytes and OneTrack give control of single bytes where
// the encoding itself is under test. Parse adapts those strings to the reader's pointer and size,
// and ExpectEvents compares the result. The last test skips the reader and hands event lists made
// by hand to PiecePresets. Each case starts with a fresh piece, so no state passes between them.
bool Parse(const std::string& bytes, MidiPiece* piece, std::string* reason) {
  // The size is passed explicitly because the data is binary: zero bytes occur throughout and end
  // nothing.
  return vuSound::ParseMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                   piece, reason);
}

// A header and one track chunk around the given track bytes.
std::string OneTrack(const std::string& body, uint16_t division = 96) {
  std::string s = "MThd";
  MidiWriter::PutBe32(s, 6);
  MidiWriter::PutBe16(s, 0);
  MidiWriter::PutBe16(s, 1);
  MidiWriter::PutBe16(s, division);
  s += "MTrk";
  // The length is taken from the body, so a body that stops early is a fault inside the track, not
  // a chunk running past the end of the file.
  MidiWriter::PutBe32(s, static_cast<uint32_t>(body.size()));
  return s + body;
}
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  // Appending one char at a time keeps zero bytes, which a string literal read as a C string would
  // lose.
  for (int v : values) s += static_cast<char>(v);
  return s;
}

struct Expected {
  int64_t time;
  int status;
  int data1;
  int data2;
};

void ExpectEvents(const MidiPiece& piece, const std::vector<Expected>& expected) {
  // The size check guards the indexing below. A failed ASSERT leaves only this function, so the
  // calling test goes on and must guard its own indexing.
  ASSERT_EQ(piece.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(piece.events[i].time, expected[i].time);
    EXPECT_EQ(piece.events[i].status, expected[i].status);
    EXPECT_EQ(piece.events[i].data1, expected[i].data1);
    EXPECT_EQ(piece.events[i].data2, expected[i].data2);
  }
}

TEST(MidiFile, MergesTracksOnOneClockThroughTempoChanges) {
  // With 96 ticks a beat, a tick lasts 6250 us under the first tempo and 3125 us under the second.
  // Tick 48 is thus 300000 us, tick 144 is 600000 + 48 * 3125 = 750000 us, and tick 192 is 900000
  // us. The tempo events stand in track 0 but must also time the events of track 1.
  MidiWriter w(96, 2);
  w.Tempo(0, 0, 600000);   // 0.6 s a beat
  w.Tempo(0, 96, 300000);  // then 0.3 s
  w.Event(1, 48, {0xC1, 5});
  w.Note(1, 48, 96, 60, 1, 90);                     // on at 0.3 s, off at 0.6 + 0.15 s
  w.Event(0, 144, {0xE0, 0x00, 0x40});              // 0.6 + 0.15 s: the first track goes first
  w.Event(1, 192, {0xF0, 0x03, 0x7E, 0x7F, 0xF7});  // a whole system-exclusive message
  w.End(0, 200);
  MidiPiece piece;
  std::string reason;
  ASSERT_TRUE(Parse(w.Bytes(), &piece, &reason)) << reason;
  ExpectEvents(piece, {{300000, 0xC1, 5, 0},
                       {300000, 0x91, 60, 90},
                       {750000, 0xE0, 0x00, 0x40},
                       {750000, 0x81, 60, 64},
                       {900000, 0xF0, 0, 0}});
  // The end mark of track 0 at tick 200 decides the length, 8 ticks after the last event: 925000
  // us.
  EXPECT_EQ(piece.length, 900000 + 8 * 300000 / 96);
  // The length byte in the file is 3 because it counts the closing 0xF7; the stored data leaves
  // that byte out.
  ASSERT_EQ(piece.events[4].sysexLength, 2u);
  EXPECT_EQ(piece.sysex[piece.events[4].sysexOffset], 0x7E);
  EXPECT_EQ(piece.sysex[piece.events[4].sysexOffset + 1], 0x7F);
}

TEST(MidiFile, ReadsRunningStatusTimeCodesAndWrappedFiles) {
  // Running status: one note-on status byte, then bare data pairs; a meta event between.
  std::string body = Bytes({0x00, 0x90, 60, 100, 0x10, 62, 100, 0x00, 0xFF, 0x01, 0x01, 'x', 0x10,
                            60, 0, 0x00, 0xFF, 0x2F, 0x00});
  struct Case {
    const char* what;
    std::string bytes;
    int64_t tick;  // microseconds of 16 ticks
  };
  std::string plain = OneTrack(body);
  std::string riff = "RIFF";
  musictest::Put32(riff, static_cast<uint32_t>(plain.size() + 20));
  riff += "RMID";
  // A chunk ahead of the data makes the reader step over what it does not need to find the MIDI
  // bytes.
  riff += "LIST";
  musictest::Put32(riff, 4);
  riff += "INFO";
  riff += "data";
  musictest::Put32(riff, static_cast<uint32_t>(plain.size()));
  riff += plain;
  // A division with its high bit set is a time code: the high byte is the negated frame rate, the
  // low byte the ticks per frame. 0xE728 is -25 and 40, so 1000 ticks a second and 16000 us for 16
  // ticks. 0xE350 is -29 and 80, where 29 stands for 29.97. The plain file sets no tempo and so
  // runs at 500000 us a beat.
  const Case cases[] = {
      {"120 bpm", plain, 16 * 500000 / 96},
      {"25 frames of 40 ticks", OneTrack(body, 0xE728), 16 * 1000000 / 1000},
      {"29.97 frames of 80 ticks", OneTrack(body, 0xE350), 16 * 100000000ll / (2997 * 80)},
      {"inside RIFF RMID", riff, 16 * 500000 / 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiPiece piece;
    std::string reason;
    ASSERT_TRUE(Parse(c.bytes, &piece, &reason)) << reason;
    // Doubling the truncated time is exact here because the dropped fraction is below one half:
    // 83333.33 gives 83333, and 32 ticks give 166666.67, cut to 166666. The last event keeps
    // status 0x90 although its velocity of 0 means note off.
    ExpectEvents(piece, {{0, 0x90, 60, 100}, {c.tick, 0x90, 62, 100}, {2 * c.tick, 0x90, 60, 0}});
    EXPECT_EQ(piece.length, 2 * c.tick);
  }
}

TEST(MidiFile, RefusesDamagedFilesWithAReason) {
  std::string good = musictest::FourNotes();
  // Fourteen bytes are the chunk name, its length and three 16-bit fields. Bytes 9 and 11 are the
  // low bytes of the format and the track count.
  std::string header = good.substr(0, 14);
  std::string format2 = good;
  format2[9] = 2;
  std::string noTracks = header;
  noTracks[11] = 0;
  std::string smpteBad = OneTrack(Bytes({0x00, 0xFF, 0x2F, 0x00}), 0xE500);  // 27 fps
  std::string riffOther = "RIFF" + Bytes({4, 0, 0, 0}) + "WAVEdata";
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Each reason is a fragment specific enough to show which check refused the file. In the last
  // case a tick lasts 0xFFFFFF us, about 16.8 s, and the delta is the largest four-byte number,
  // 268435455 ticks.
  const Case cases[] = {
      {"empty", "", "not a standard MIDI file"},
      {"text", "hello, this is not music at all", "not a standard MIDI file"},
      {"another RIFF form", riffOther, "RIFF file without MIDI data"},
      {"header longer than the file", "MThd" + Bytes({0, 0, 1, 0, 0, 0, 0, 1, 0, 96}),
       "damaged MIDI header"},
      {"no track declared", noTracks, "damaged MIDI header"},
      {"format 2", format2, "format 2"},
      {"time code of 27 frames", smpteBad, "damaged MIDI header"},
      {"no track chunk", header + "JUNK" + Bytes({0, 0, 0, 0}), "no tracks"},
      {"chunk past the end", header + "MTrk" + Bytes({0, 0, 0, 9, 0, 0x90}), "past the end"},
      {"data byte first", OneTrack(Bytes({0x00, 60, 100})), "data byte where a status"},
      {"data byte too big", OneTrack(Bytes({0x00, 0x90, 60, 0x80})), "out of range"},
      {"cut inside an event", OneTrack(Bytes({0x00, 0x90, 60})), "inside an event"},
      {"cut after a delta", OneTrack(Bytes({0x00, 0x90, 60, 1, 0x81})), "inside a delta time"},
      {"five-byte number", OneTrack(Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1})),
       "inside a delta time"},
      {"meta longer than the track", OneTrack(Bytes({0x00, 0xFF, 0x01, 0x09, 'a'})),
       "inside a meta event"},
      {"sysex longer than the track", OneTrack(Bytes({0x00, 0xF0, 0x09, 0x7E})),
       "inside a system-exclusive"},
      {"system real-time byte", OneTrack(Bytes({0x00, 0xF8})), "unknown status byte"},
      {"longer than a day",
       OneTrack(Bytes({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F,
                       0x00}),
                1),
       "longer than a day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MidiPiece piece;
    // A leftover value shows that a refusal clears the piece rather than leaving it untouched.
    piece.length = 77;
    std::string reason;
    EXPECT_FALSE(Parse(c.bytes, &piece, &reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(piece.events.empty());
    EXPECT_EQ(piece.length, 0);
  }
}

TEST(MidiFile, FewerTracksThanDeclaredAndNoEndOfTrackStillPlay) {
  std::string s = "MThd";
  MidiWriter::PutBe32(s, 6);
  MidiWriter::PutBe16(s, 1);
  MidiWriter::PutBe16(s, 3);  // declares three tracks, holds two
  MidiWriter::PutBe16(s, 96);
  std::string first = Bytes({0x00, 0x90, 60, 100, 0x30, 0x80, 60, 64, 0x00, 0xFF, 0x2F, 0x00});
  std::string second = Bytes({0x00, 0x90, 64, 100, 0x60, 0x80, 64, 64});  // no end of track
  for (const std::string& body : {first, second}) {
    s += "MTrk";
    MidiWriter::PutBe32(s, static_cast<uint32_t>(body.size()));
    s += body;
  }
  MidiPiece piece;
  std::string reason;
  ASSERT_TRUE(Parse(s, &piece, &reason)) << reason;
  EXPECT_EQ(piece.events.size(), 4u);
  // Tick 0x60 is 96, one beat at the default tempo; the first track ends at tick 48, or 250000 us.
  EXPECT_EQ(piece.length, 500000);  // the last event of the track without an end
}

// Every prefix of a valid file and many damaged copies: refused or read, never out of bounds
// (the sanitizer build watches), and what is read is in time order inside the piece.
TEST(MidiFile, DamagedCopiesNeverReadOutOfBounds) {
  MidiWriter w(96, 2);
  w.Tempo(0, 0, 400000);
  for (int i = 0; i < 8; ++i) w.Note(i % 2, static_cast<uint32_t>(12 * i), 30, 60 + i, i % 2);
  w.Event(1, 20, {0xF0, 0x02, 0x41, 0xF7});
  std::string good = w.Bytes();
  // A fixed seed makes the same damaged copies on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  std::vector<std::string> copies;
  // The prefixes run from the empty string to one byte short of the whole file.
  for (size_t n = 0; n < good.size(); ++n) copies.push_back(good.substr(0, n));
  for (int i = 0; i < 3000; ++i) {
    std::string bad = good;
    // One to four writes per copy; a write may land on an earlier one or leave a file that still
    // reads.
    for (int k = 0; k < 1 + i % 4; ++k) bad[next() % bad.size()] = static_cast<char>(next());
    copies.push_back(bad);
  }
  int read = 0;
  for (const std::string& bytes : copies) {
    MidiPiece piece;
    std::string reason;
    if (!Parse(bytes, &piece, &reason)) {
      EXPECT_FALSE(reason.empty());
      continue;
    }
    ++read;
    for (size_t i = 0; i < piece.events.size(); ++i) {
      const auto& e = piece.events[i];
      // The first event has no predecessor and is held against 0, which also rules out negative
      // times.
      ASSERT_GE(e.time, i ? piece.events[i - 1].time : 0);
      ASSERT_LE(e.time, piece.length);
      ASSERT_GE(e.status, 0x80);
      if (e.status == 0xF0) {
        ASSERT_LE(e.sysexOffset + e.sysexLength, piece.sysex.size());
      }
    }
  }
  // Both outcomes must occur, or one of the branches above would have checked nothing.
  EXPECT_GT(read, 0);
  EXPECT_LT(read, static_cast<int>(copies.size()));
}

// The presets a piece selects are read from the font before it plays: a missed one would be read
// on the audio thread, one read needlessly costs memory.
TEST(MidiFile, PiecePresetsFollowBankSelectAndTheDrumChannel) {
  struct Case {
    const char* name;
    std::vector<Expected> events;  // time, status, data1, data2
    std::vector<int> presets;
  };
  // A preset number is the bank shifted left by 7, plus the program: bank 8 with program 4 is
  // 1028, and the drum kits sit in bank 128, from 16384 up. In the bank select case the later
  // return to bank 0 has no program change after it, so the note still needs 1028. The vectors are
  // compared whole, so order and repeats count.
  const std::vector<Case> cases = {
      {"nothing played", {}, {}},
      {"notes without a program change: piano", {{0, 0x90, 60, 100}}, {0}},
      {"drum notes: the standard kit", {{0, 0x99, 36, 100}}, {128 << 7}},
      {"a program change before the notes", {{0, 0xC2, 40, 0}, {0, 0x92, 60, 100}}, {40}},
      {"bank select takes effect at the program change",
       {{0, 0xB1, 0, 8}, {0, 0xC1, 4, 0}, {1, 0xB1, 0, 0}, {1, 0x91, 60, 90}},
       {8 << 7 | 4}},
      {"the drum channel ignores banks",
       {{0, 0xB9, 0, 5}, {0, 0xC9, 25, 0}, {0, 0x99, 38, 90}},
       {128 << 7 | 25}},
      {"notes before a change sound on piano; repeats once",
       {{0, 0x90, 60, 90}, {5, 0xC0, 19, 0}, {6, 0xC3, 19, 0}, {7, 0x93, 60, 90}},
       {0, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MidiPiece piece;
    for (const Expected& e : c.events) {
      vuSound::MidiEvent event;
      event.time = e.time;
      event.status = static_cast<uint8_t>(e.status);
      event.data1 = static_cast<uint8_t>(e.data1);
      event.data2 = static_cast<uint8_t>(e.data2);
      piece.events.push_back(event);
    }
    EXPECT_EQ(vuSound::PiecePresets(piece), c.presets);
  }
}

}  // namespace
