// The standard MIDI file reader on any bytes. A piece it accepts must keep its promises: events
// in time order within the piece's length, system-exclusive bytes inside the piece, channel
// messages with 7-bit data.
#include <string>

#include "fuzz/fuzz_support.h"
#include "sound/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  vuSound::MidiPiece piece;
  std::string reason;
  if (!vuSound::ParseMidiFile(data, size, &piece, &reason)) {
    Require(!reason.empty(), "a refusal gives a reason");
    Require(piece.events.empty() && piece.sysex.empty(), "a refusal leaves no piece");
    return 0;
  }
  Require(piece.length >= 0 && piece.length <= vuSound::kMidiMaxLength, "a bounded length");
  int64_t last = 0;
  for (const vuSound::MidiEvent& e : piece.events) {
    Require(e.time >= last && e.time <= piece.length, "events in order inside the piece");
    last = e.time;
    if (e.status == 0xF0) {
      Require(static_cast<uint64_t>(e.sysexOffset) + e.sysexLength <= piece.sysex.size(),
              "system-exclusive bytes inside the piece");
    } else {
      Require(e.status >= 0x80 && e.status < 0xF0, "a channel message");
      Require(e.data1 < 0x80 && e.data2 < 0x80, "7-bit data bytes");
    }
  }
  return 0;
}
