// Audio output: one device that pulls interleaved PCM frames from a fill routine the engine
// registers. The sdl backend runs the fill on SDL's audio thread; the headless backend runs it
// on the caller's thread, in step with the virtual clock.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vuPlatform {

struct AudioFormat {
  int rate = 44100;  // frames per second
  int channels = 2;  // 1 or 2, interleaved
  int bits = 16;     // 8 (unsigned) or 16 (signed, native order)
};

inline int AudioFrameBytes(const AudioFormat& f) { return f.channels * (f.bits / 8); }

// Writes `frames` frames of the open format at out. Must not block for long: on the sdl
// backend it runs on the audio thread while the program goes on.
using AudioFill = void (*)(uint8_t* out, int frames);

// Starts opening the output in the given format on a thread of its own and returns at once, so
// that finding the sound system overlaps making the window. The next OpenAudio in the same
// format takes the device over (waiting for the open to end, if it still runs); until then the
// device plays silence. A backend that opens at once (headless) does nothing here.
void PrepareAudio(const AudioFormat& format);
// Ends an open begun by PrepareAudio that no OpenAudio took over, closing its device. Call
// before the backend stops.
void DropPreparedAudio();
// Opens the output in the given format with the backend chosen at start-up. False when there
// is no device (or the format is refused); the program then runs silently.
bool OpenAudio(const AudioFormat& format, AudioFill fill);
void CloseAudio();
bool AudioIsOpen();
AudioFormat OpenAudioFormat();
// Frames the device asks for at a time: the output latency is about this many frames.
int AudioBufferFrames();
// Headless: runs the fill up to the virtual clock, so a change made now is heard from now on.
// sdl: nothing (the device pulls on its own).
void AudioSync();
// Plays one sound on its own, outside the mix, and returns when it has been heard (the
// system's simple sound player). The samples are in the given format.
void PlaySoundBlocking(const AudioFormat& format, const uint8_t* samples, size_t bytes);
// Closes the device and forgets every setting (tests start from here).
void ResetAudio();

}  // namespace vuPlatform
