// The MIDI sequencer service: our own player of standard MIDI files driving the General MIDI
// synthesiser, rendered on demand by the engine's mixer. One piece at a time; the end of a
// piece played with notification is posted to the message queue as kMsgMciNotify.
#pragma once
#include <cstdint>

namespace vuSound {

// The other notification codes a play with notification can end with.
inline constexpr uintptr_t kMciNotifySuperseded = 0x0002;  // a new play replaced it
inline constexpr uintptr_t kMciNotifyAborted = 0x0004;     // stopped, rewound or closed first

// Opens a piece in place of any open one, stopped at its start. A file that cannot be read or
// is not a MIDI file gives false and one line on standard error (once for each file name).
// The piece's instruments are read from the font on the loader's thread from here on; the
// synthesiser itself is loaded by the first render that has a piece to play.
bool MidiOpen(const char* path);
void MidiClose();
bool MidiIsOpen();

// The transport; false when no piece is open. Stopping and rewinding release the sounding
// notes, which fade as they would on an instrument.
bool MidiSeekStart();
bool MidiPlay(bool notify);
bool MidiStop();
// Playing, and not past the end of the piece. The end counts as soon as the last event of the
// file is reached, not when the last note has died away.
bool MidiIsPlaying();

// With loop on, a piece played with notification goes on from its start at the very sample
// where it ends, before the notification is handled. It counts as stopped at its end until the
// rewind and play that the notification's handler sends, which then continue it without a gap.
// Turning loop off during that time silences the continuation.
void MidiSetLoop(bool loop);

// Renders frames of music at the given rate and adds them, scaled by level (1.0 = full 16-bit
// scale), into the interleaved accumulator of the mixer. Called on the mixer's thread. The
// headless backend waits here for the synthesiser to load and for a new piece's instruments to
// be read, so the result never depends on how fast the font was read; the sdl backend renders
// nothing from the synthesiser meanwhile, so its audio thread never waits for the disk.
void MidiRender(int32_t* accumulator, int frames, int channels, int rate, float level);

// With no output open (no sound device) nothing pulls the music: this moves the piece on by
// the time passed on the platform's clock since the last call, silently, with its end, its
// notification and its loop as when heard. Nothing when an output is open. The message pump
// calls it every turn.
void MidiFollowClock();

// Frees the synthesiser (vuPlatform::ReleaseSynth) while no render uses it.
void MidiReleaseSynth();

// Where the player is in the current pass of the piece, in microseconds.
int64_t MidiPosition();

// Closes the piece, forgets the settings and the files already reported (tests start clean).
void MidiReset();

}  // namespace vuSound
