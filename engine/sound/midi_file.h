// Standard MIDI files read into one time-ordered list of events with their times in
// microseconds. Every byte is checked before it is used, so a damaged file is refused with a
// reason instead of reaching the synthesiser.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vuSound {

struct MidiEvent {
  int64_t time = 0;    // microseconds from the start of the piece
  uint8_t status = 0;  // 0x80..0xEF a channel message, 0xF0 a system-exclusive message
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint32_t sysexOffset = 0;  // system exclusive: its bytes in MidiPiece::sysex, without F0/F7
  uint32_t sysexLength = 0;
};

struct MidiPiece {
  std::vector<MidiEvent> events;  // by time; simultaneous events keep their track order
  std::vector<uint8_t> sysex;
  int64_t length = 0;  // microseconds: the last end of track, where a loop starts again
};

// Limits that keep a hostile file from taking the machine: bigger files are refused.
inline constexpr size_t kMidiMaxFileBytes = 16u << 20;
inline constexpr int64_t kMidiMaxLength = 24ll * 3600 * 1000000;  // one day, in microseconds

// Reads a standard MIDI file (formats 0 and 1, also inside a RIFF "RMID" wrapper). Returns
// false with a short English reason when the bytes are not a file we can play.
bool ParseMidiFile(const uint8_t* data, size_t size, MidiPiece* out, std::string* reason);

// The General MIDI presets (bank << 7 | program; bank 128 for the drum kits) the piece selects,
// as a synthesiser in GS bank-select mode reads it: every channel starts on program 0 of bank 0
// (the drum channel, 10, on the standard kit), bank select (controller 0) takes effect at the
// next program change, and the drum channel ignores banks. Sorted, without repeats. With
// onReset, bit c is set for each channel c that plays notes before its first program change.
std::vector<int> PiecePresets(const MidiPiece& piece, uint16_t* onReset = nullptr);

}  // namespace vuSound
