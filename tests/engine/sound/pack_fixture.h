// Helpers for the sound-pack tests: pack entries built in memory, and files and folders beside
// the executable under names of this process, removed after each test.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "sound/pack_format.h"
#include "sound_fixture.h"

namespace soundtest {

// One pack entry: data size, name and NUL, format size, format block, samples.
inline std::string Entry(const std::string& name, const std::string& formatBlock,
                         const std::string& samples) {
  return Le32(static_cast<uint32_t>(samples.size())) + name + std::string(1, '\0') +
         Le32(static_cast<uint32_t>(formatBlock.size())) + formatBlock + samples;
}
// The format block ReadWave gives for PCM: the 16 bytes and a zero extra count.
inline std::string PcmBlock(int channels, uint32_t rate, int bits) {
  return Fmt(channels, rate, bits) + Le16(0);
}

// `frames` frames of distinct samples (a pseudo-random walk), so a skip, a repeat or a
// misaligned frame shows in a sample-by-sample comparison.
inline std::string Noise(int channels, int bits, int frames, uint32_t seed = 1) {
  std::string s;
  uint32_t state = seed;
  for (int i = 0; i < frames * channels; ++i) {
    state = state * 214013u + 2531011u;
    const int v = static_cast<int>((state >> 8) & 0xFFFF) - 32768;
    s += bits == 8 ? std::string(1, static_cast<char>(v >> 8 & 0xFF)) : Le16(v & 0xFFFF);
  }
  return s;
}

// What the headless device (44.1 kHz 16-bit stereo) plays for source frames of 44.1 kHz.
inline std::vector<int16_t> AsOutput(const std::string& samples, int channels, int bits) {
  std::vector<int16_t> out;
  const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  for (size_t at = 0; at + frameBytes <= samples.size(); at += frameBytes) {
    for (int c = 0; c < 2; ++c) {
      const size_t i = at + static_cast<size_t>(channels == 2 ? c : 0) * (bits / 8);
      const uint8_t* p = reinterpret_cast<const uint8_t*>(samples.data()) + i;
      out.push_back(bits == 8 ? static_cast<int16_t>((p[0] - 128) * 256)
                              : static_cast<int16_t>(p[0] | p[1] << 8));
    }
  }
  return out;
}

class PackTest : public SoundTest {
 protected:
  void TearDown() override {
    SoundTest::TearDown();
    std::error_code ignored;
    for (const std::string& d : dirs_) std::filesystem::remove_all(d, ignored);
  }
  static std::string Exe() { return vuSystem::GetDirectory(0); }
  // A name beside the executable that belongs to this process.
  std::string Own(const std::string& stem) {
    std::string name = "p" + std::to_string(getpid()) + stem;
    files_.push_back(Exe() + name);
    return name;
  }
  // Writes a pack beside the executable and makes it the pack in use; returns its name.
  std::string UsePack(const std::string& bytes, const std::string& stem = "s.pak") {
    const std::string name = Own(stem);
    vutest::WriteFile(Exe() + name, bytes);
    vuSound::SetPackFile(name.c_str());
    return name;
  }
  // A folder beside the executable holding the given files; returns its name.
  std::string Folder(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string name = "p" + std::to_string(getpid()) + "dir";
    std::filesystem::create_directories(Exe() + name);
    dirs_.push_back(Exe() + name);
    for (const auto& [file, bytes] : files) vutest::WriteFile(Exe() + name + "/" + file, bytes);
    return name;
  }
  std::string Dialog() const { return vuHeadless::LastDialogText(); }

  std::vector<std::string> dirs_;
};

}  // namespace soundtest
