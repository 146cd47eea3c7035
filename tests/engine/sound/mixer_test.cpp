// The mixer on its own: conversion of every source format, gains, resampling, looping,
// locking, saturation and the music's share, all read from the mixed output.
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using vuSound::Mixer;
using vuSound::PcmFormat;

PcmFormat Format(int channels, uint32_t rate, int bits) {
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  return {1,     static_cast<uint16_t>(channels), rate, rate * align,
          align, static_cast<uint16_t>(bits)};
}

int Buffer(Mixer& m, const PcmFormat& f, const std::vector<uint8_t>& bytes) {
  int h = m.CreateBuffer(f, static_cast<uint32_t>(bytes.size()));
  uint8_t* p1 = nullptr;
  uint8_t* p2 = nullptr;
  uint32_t n1 = 0;
  uint32_t n2 = 0;
  if (h != 0 && m.Lock(h, 0, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2))
    std::memcpy(p1, bytes.data(), n1);
  return h;
}

std::vector<uint8_t> From16(const std::vector<int>& samples) {
  std::vector<uint8_t> b;
  for (int s : samples) {
    b.push_back(static_cast<uint8_t>(s & 0xFF));
    b.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return b;
}

std::vector<int16_t> Mix16(Mixer& m, int frames) {
  std::vector<uint8_t> out(static_cast<size_t>(frames) * m.OutputChannels() * 2);
  m.Mix(out.data(), frames);
  std::vector<int16_t> s(out.size() / 2);
  std::memcpy(s.data(), out.data(), out.size());
  return s;
}

// At volume 0, pan 0 and its own frequency a sound comes out as its samples converted to the
// output format: 8-bit samples centred on 128 and scaled by 256, mono copied to both sides.
TEST(Mixer, SamplesComeOutConvertedAtUnityGain) {
  struct Case {
    int channels;
    int bits;
    std::vector<uint8_t> bytes;
    std::vector<int16_t> stereo;  // expected output, 16-bit stereo
  };
  const Case cases[] = {
      {1, 8, {0, 255, 128, 1}, {-32768, -32768, 32512, 32512, 0, 0, -32512, -32512}},
      {1, 16, From16({-32768, 32767, 5, -5}), {-32768, -32768, 32767, 32767, 5, 5, -5, -5}},
      {2, 8, {0, 255, 129, 127}, {-32768, 32512, 256, -256}},
      {2, 16, From16({100, -200, 32767, -32768}), {100, -200, 32767, -32768}},
  };
  for (const Case& c : cases) {
    Mixer m;
    ASSERT_TRUE(m.SetOutput(44100, 2, 16));
    int h = Buffer(m, Format(c.channels, 44100, c.bits), c.bytes);
    ASSERT_NE(h, 0);
    m.Play(h, false);
    const int frames = static_cast<int>(c.stereo.size() / 2);
    std::vector<int16_t> out = Mix16(m, frames + 2);
    std::vector<int16_t> head(out.begin(), out.begin() + frames * 2);
    EXPECT_EQ(head, c.stereo) << c.channels << " channels, " << c.bits << " bits";
    EXPECT_EQ(out[frames * 2], 0) << "the sound ends after its last frame";
    EXPECT_FALSE(m.Playing(h));
    EXPECT_EQ(m.Position(h), 0u);
  }
}

TEST(Mixer, EightBitMonoOutputKeepsEightBitSamples) {
  Mixer m;
  ASSERT_TRUE(m.SetOutput(22050, 1, 8));
  const std::vector<uint8_t> bytes = {0, 255, 128, 1, 77};
  int h = Buffer(m, Format(1, 22050, 8), bytes);
  m.Play(h, false);
  std::vector<uint8_t> out(7);
  m.Mix(out.data(), 7);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), bytes);
  EXPECT_EQ(out[5], 128);  // silence after the end
}

TEST(Mixer, VolumeAndPanScaleEachSide) {
  const int level = 16000;
  struct Case {
    int32_t volume;
    int32_t pan;
    int left;
    int right;
  };
  const Case cases[] = {
      {0, -10000, level, 0},                           // pan left silences the right side
      {0, 10000, 0, level},    {-600, 0, 8019, 8019},  // -6 dB: 10^(-0.3) is about one half
      {0, -600, level, 8019},                          // pan attenuates only the opposite side
      {-600, 600, 4019, 8019}, {-10000, 0, 0, 0},     {-2000, 0, 1600, 1600},  // -20 dB: a tenth
  };
  for (const Case& c : cases) {
    Mixer m;
    int h = Buffer(m, Format(1, 44100, 16), From16(std::vector<int>(8, level)));
    m.SetVolume(h, c.volume);
    m.SetPan(h, c.pan);
    m.Play(h, false);
    std::vector<int16_t> out = Mix16(m, 4);
    EXPECT_EQ(out[2], c.left) << "volume " << c.volume << " pan " << c.pan;
    EXPECT_EQ(out[3], c.right) << "volume " << c.volume << " pan " << c.pan;
  }
  EXPECT_EQ(vuSound::GainOf(-600), 32846);
  EXPECT_EQ(vuSound::GainOf(0), 65536);
  EXPECT_EQ(vuSound::GainOf(-10000), 0);
}

// Frames a one-shot sound of `frames` frames at `hz` lasts in 44.1 kHz output.
int Duration(int frames, uint32_t ownRate, uint32_t hz) {
  Mixer m;
  int h = Buffer(m, Format(1, ownRate, 16),
                 From16(std::vector<int>(static_cast<size_t>(frames), 1000)));
  m.SetFrequency(h, hz);
  m.Play(h, false);
  std::vector<int16_t> out = Mix16(m, 4000);
  int heard = 0;
  for (size_t i = 0; i < out.size(); i += 2) heard += out[i] != 0;
  return heard;
}

TEST(Mixer, FrequencyScalesTheDuration) {
  EXPECT_EQ(Duration(441, 22050, 22050), 882);
  EXPECT_EQ(Duration(441, 22050, 44100), 441);  // doubled frequency, half the duration
  EXPECT_EQ(Duration(441, 44100, 22050), 882);
  EXPECT_EQ(Duration(441, 44100, 0), 441);   // 0: the buffer's own rate
  EXPECT_EQ(Duration(10, 44100, 50), 4000);  // below 100 Hz plays at 100 Hz (long)
  // Above 100 kHz plays at 100 kHz (the step is cut to 32 fractional bits: one frame more).
  EXPECT_NEAR(Duration(2000, 44100, 200000), 882, 1);
}

TEST(Mixer, ResamplingInterpolatesBetweenFrames) {
  Mixer m;
  int h = Buffer(m, Format(1, 22050, 16), From16({0, 1000, -1000, 3000}));
  m.Play(h, false);
  std::vector<int16_t> out = Mix16(m, 9);
  std::vector<int16_t> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  // The last frame holds its value for its half step; then the sound has ended.
  EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 0, -1000, 1000, 3000, 3000, 0}));
}

TEST(Mixer, LoopingWrapsAndInterpolatesIntoTheStart) {
  Mixer m;
  int h = Buffer(m, Format(1, 22050, 16), From16({0, 1000, 2000, 3000}));
  m.Play(h, true);
  std::vector<int16_t> out = Mix16(m, 18);
  std::vector<int16_t> left;
  for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 1500, 0, 500, 1000,
                                        1500, 2000, 2500, 3000, 1500, 0, 500}));
  EXPECT_TRUE(m.Playing(h));
  EXPECT_EQ(m.Position(h), 2u);  // frame 1 of the third pass, in bytes
  m.Stop(h);
  EXPECT_EQ(m.Position(h), 2u);  // stopping keeps the position
  EXPECT_TRUE(m.SetPosition(h, 6));
  EXPECT_EQ(m.Position(h), 6u);
  EXPECT_FALSE(m.SetPosition(h, 8));  // past the end: refused, position kept
  EXPECT_EQ(m.Position(h), 6u);
}

TEST(Mixer, LockAnswersTwoPartsWhenTheRangeWraps) {
  Mixer m;
  int h = m.CreateBuffer(Format(2, 44100, 16), 16);
  uint8_t* p1 = nullptr;
  uint8_t* p2 = nullptr;
  uint32_t n1 = 0;
  uint32_t n2 = 0;
  ASSERT_TRUE(m.Lock(h, 12, 8, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  EXPECT_EQ(p2 + 12, p1);
  ASSERT_TRUE(m.Lock(h, 4, 8, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 8u);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_FALSE(m.Lock(h, 16, 1, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(m.Lock(h, 0, 17, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(m.Lock(h, 0, 0, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(m.Lock(h + 1, 0, 4, &p1, &n1, &p2, &n2));
}

TEST(Mixer, RefusesFormatsAndSizesItCannotPlay) {
  struct Case {
    PcmFormat format;
    uint32_t bytes;
  };
  PcmFormat adpcm = Format(1, 22050, 8);
  adpcm.formatTag = 2;
  PcmFormat badAlign = Format(2, 22050, 16);
  badAlign.blockAlign = 2;
  const Case cases[] = {
      {adpcm, 64},
      {Format(3, 22050, 16), 60},
      {Format(1, 22050, 24), 60},
      {Format(1, 22050, 4), 60},
      {badAlign, 64},
      {Format(1, 99, 8), 64},
      {Format(1, 100001, 8), 64},
      {Format(1, 22050, 8), 3},
      {Format(1, 22050, 8), 0x10000000},
  };
  Mixer m;
  for (const Case& c : cases) EXPECT_EQ(m.CreateBuffer(c.format, c.bytes), 0) << c.bytes;
  EXPECT_NE(m.CreateBuffer(Format(1, 100, 8), 4), 0);
  EXPECT_NE(m.CreateBuffer(Format(2, 100000, 16), 4), 0);
  EXPECT_FALSE(m.SetOutput(44100, 3, 16));
  EXPECT_FALSE(m.SetOutput(44100, 2, 12));
  EXPECT_FALSE(m.SetOutput(50, 2, 16));
}

// Voices add in 32 bits and are clipped once at the output, never wrapped.
TEST(Mixer, SumSaturatesOnceAtTheOutput) {
  Mixer m;
  const PcmFormat f = Format(1, 44100, 16);
  std::vector<int> handles;
  for (int i = 0; i < 2; ++i)
    handles.push_back(Buffer(m, f, From16({30000, -30000, 20000, -20000})));
  for (int h : handles) m.Play(h, false);
  // Two loud voices against one: the sum fits in the end, though a 16-bit running sum would
  // have been clipped on the way.
  int quiet = Buffer(m, f, From16({-30000, 30000, -20000, 20000}));
  m.Play(quiet, false);
  std::vector<int16_t> out = Mix16(m, 4);
  EXPECT_EQ(out,
            (std::vector<int16_t>{30000, 30000, -30000, -30000, 20000, 20000, -20000, -20000}));
  for (int h : handles) m.Play(h, false);  // they rest at 0 after their end
  m.Play(handles[0], false);
  m.Play(Buffer(m, f, From16({30000, -30000, 20000, -20000})), false);
  out = Mix16(m, 4);
  EXPECT_EQ(out,
            (std::vector<int16_t>{32767, 32767, -32768, -32768, 32767, 32767, -32768, -32768}));
}

int32_t musicLevel = 0;
void AddMusic(int32_t* acc, int frames, int channels, int rate) {
  for (int i = 0; i < frames * channels; ++i) acc[i] += musicLevel;
}

TEST(Mixer, MusicIsAddedBeforeTheOutputIsSaturated) {
  Mixer m;
  m.SetMusic(AddMusic);
  int h = Buffer(m, Format(1, 44100, 16), From16({20000, 20000}));
  m.Play(h, false);
  musicLevel = 20000;
  std::vector<int16_t> out = Mix16(m, 3);
  EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, 32767, 32767, 20000, 20000}));
  musicLevel = -1000;
  m.Play(h, false);
  out = Mix16(m, 1);
  EXPECT_EQ(out, (std::vector<int16_t>{19000, 19000}));
}

TEST(Mixer, ReleasedAndStoppedBuffersAreSilent) {
  Mixer m;
  int a = Buffer(m, Format(1, 44100, 16), From16(std::vector<int>(100, 1000)));
  int b = Buffer(m, Format(1, 44100, 16), From16(std::vector<int>(100, 10)));
  m.Play(a, true);
  m.Play(b, true);
  EXPECT_EQ(Mix16(m, 1)[0], 1010);
  m.ReleaseBuffer(a);
  EXPECT_EQ(Mix16(m, 1)[0], 10);
  EXPECT_FALSE(m.Play(a, false));
  m.Stop(b);
  EXPECT_EQ(Mix16(m, 1)[0], 0);
  EXPECT_EQ(m.BufferCount(), 1);
  int c = m.CreateBuffer(Format(1, 44100, 16), 8);
  EXPECT_EQ(c, a);  // the freed handle is used again
  m.ReleaseAll();
  EXPECT_EQ(m.BufferCount(), 0);
}

}  // namespace
