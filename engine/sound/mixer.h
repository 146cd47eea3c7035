// The mixer that stands in for the sound device: buffers of any 8/16-bit mono/stereo PCM
// format, each played once or looping at its own volume, pan and frequency, summed into a
// 32-bit accumulator and saturated once into the output format. Thread-safe: the output
// device pulls Mix from its own thread while the engine calls the rest.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "sound/sound_state.h"

namespace vuSound {

inline constexpr uint32_t kMinFrequency = 100;
inline constexpr uint32_t kMaxFrequency = 100000;
inline constexpr int32_t kSilentVolume = -10000;  // hundredths of a decibel
inline constexpr int32_t kUnityGain = 65536;

// Gain (16 fractional bits) of an attenuation in hundredths of a decibel: 10^(v/2000), so
// -600 is about one half; -10000 and below are silence.
int32_t GainOf(int32_t hundredths);

class Mixer {
 public:
  static constexpr int kBlockFrames = 1024;  // frames mixed per pass of the accumulator
  // Adds music into the accumulator (interleaved, the output's channels and rate).
  using MusicHook = void (*)(int32_t* accumulator, int frames, int channels, int rate);

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The output format: 1 or 2 channels, 8 or 16 bits, 100..100000 frames per second.
  bool SetOutput(int rate, int channels, int bits);
  int OutputRate() const;
  int OutputChannels() const;
  int OutputBits() const;
  void SetMusic(MusicHook hook);

  // Buffers: a handle above 0, or 0 when the format or the size is refused (a PCM format of
  // 8 or 16 bits, one or two channels, 100..100000 Hz; 4 bytes to 256 MiB).
  int CreateBuffer(const PcmFormat& format, uint32_t bytes);
  void ReleaseBuffer(int handle);
  void ReleaseAll();
  int BufferCount() const;
  // The bytes of [offset, offset + bytes), in two parts when the range wraps past the end
  // (size2 is 0 otherwise). Writing them changes what is heard from then on.
  bool Lock(int handle, uint32_t offset, uint32_t bytes, uint8_t** part1, uint32_t* size1,
            uint8_t** part2, uint32_t* size2);

  bool Play(int handle, bool looping);  // from the current position
  bool Stop(int handle);                // keeps the position
  bool Playing(int handle) const;
  uint32_t Position(int handle) const;  // the play position, in bytes
  bool SetPosition(int handle, uint32_t bytes);
  bool SetVolume(int handle, int32_t hundredths);  // -10000..0
  bool SetPan(int handle, int32_t hundredths);     // -10000 (left only)..10000 (right only)
  bool SetFrequency(int handle, uint32_t hz);      // 0: the buffer's own rate
  uint32_t Frequency(int handle) const;
  uint32_t Size(int handle) const;

  // Writes `frames` frames of the output format at out (the device's fill).
  void Mix(uint8_t* out, int frames);

 private:
  struct Voice;
  Voice* Find(int handle) const;  // with lock_ held
  void StartVoice(Voice* v);
  void StopVoice(Voice* v);
  void UpdateStep(Voice* v) const;
  bool MixVoice(Voice& v, int32_t* acc, int frames, int channels);

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<Voice>> voices_;  // handle - 1 -> voice
  std::vector<Voice*> playing_;
  int rate_ = 44100;
  int channels_ = 2;
  int bits_ = 16;
  MusicHook music_ = nullptr;
  int32_t accumulator_[kBlockFrames * 2] = {};
};

}  // namespace vuSound
