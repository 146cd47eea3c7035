// Helpers for the sound tests: WAVE images built in memory, files beside the executable with
// names of their own, and an engine with the headless audio device whose output is kept.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/vu.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "sound/device.h"
#include "support/vutest.h"

namespace soundtest {

inline std::string Le16(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
inline std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

inline std::string Chunk(const std::string& id, const std::string& payload) {
  std::string c = id + Le32(static_cast<uint32_t>(payload.size())) + payload;
  if (payload.size() % 2) c += '\0';  // odd chunks are padded to even length
  return c;
}

// The 16 bytes of a PCM format.
inline std::string Fmt(int channels, uint32_t rate, int bits, int tag = 1) {
  const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
  return Le16(static_cast<uint32_t>(tag)) + Le16(static_cast<uint32_t>(channels)) + Le32(rate) +
         Le32(rate * align) + Le16(align) + Le16(static_cast<uint32_t>(bits));
}

inline std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// A plain WAVE image: "fmt " then "data" (44 bytes of header, as resources are laid out).
inline std::string Wave(int channels, uint32_t rate, int bits, const std::string& samples) {
  return Riff(Chunk("fmt ", Fmt(channels, rate, bits)) + Chunk("data", samples));
}

inline std::string Bytes8(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += static_cast<char>(x);
  return s;
}
inline std::string Samples16(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += Le16(static_cast<uint32_t>(x) & 0xFFFF);
  return s;
}
// `frames` frames of one 16-bit mono value (a flat level is easy to measure in the mix).
inline std::string Level16(int value, int frames) {
  return Samples16(std::vector<int>(static_cast<size_t>(frames), value));
}

inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Interleaved 16-bit samples from the kept device output.
inline std::vector<int16_t> AsSamples16(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return out;
}

// A fresh engine with an open headless device (44.1 kHz 16-bit stereo) whose output is kept.
class SoundTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    vutest::EngineTest::SetUp();
    vuHeadless::KeepAudio(true);
    ASSERT_EQ(vuSound::Init(), 1);
    vuSound::ResetSlots();
  }
  void TearDown() override {
    vuSound::ResetState();
    for (const std::string& f : files_) unlink(f.c_str());
  }

  // Writes bytes beside the executable under a name no other test process uses; returns the
  // name to load it by.
  std::string PutFile(const std::string& bytes, const std::string& tag = "a") {
    std::string name = "t" + std::to_string(getpid()) + tag + ".wav";
    std::string path = std::string(vuSystem::GetDirectory(0)) + name;
    vutest::WriteFile(path, bytes);
    files_.push_back(path);
    return name;
  }

  int LoadWave(const std::string& bytes, int mix = 1, const std::string& tag = "a") {
    return vuSound::LoadObject(PutFile(bytes, tag).c_str(), mix);
  }

  // Advances the virtual clock and returns the stereo 16-bit output of that span.
  std::vector<int16_t> Run(uint32_t ms) {
    vuHeadless::AdvanceClock(ms);
    vuHeadless::RenderAudio();
    return AsSamples16(vuHeadless::TakeAudio());
  }

  std::vector<std::string> files_;
};

}  // namespace soundtest
