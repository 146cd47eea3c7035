// The built-in sounds: the sample formats and lengths the game expects, the plain 44-byte
// layout the engine's resource reader needs (and PUSH45's "fact" chunk, which does not fit it),
// push45.wav beside the executable, and the engine loading them.
#include <cmath>
#include <cstdlib>

#include "resource_fixture.h"
#include "sound/sound.h"
#include "sound/sound_state.h"

namespace {

using restest::Builtin;
using restest::Le;

struct Effect {
  const char* name;
  uint32_t rate;
  int bits;
  size_t bytes;  // the length the game was made with, as a whole file
};

const Effect kEffects[] = {
    {"CURSOR04", 44100, 8, 21675}, {"POWER22", 22050, 8, 16894},  {"PI52", 22050, 8, 2563},
    {"SHOOT20", 22050, 8, 5562},   {"POWER29", 22050, 16, 10322}, {"PUSH45", 22050, 8, 0},
};

void ExpectMonoPcm(const std::string& w, const Effect& e) {
  ASSERT_GE(w.size(), 44u) << e.name;
  EXPECT_EQ(w.substr(0, 4), "RIFF") << e.name;
  EXPECT_EQ(Le(w, 4, 4), w.size() - 8) << e.name;
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ") << e.name;
  EXPECT_EQ(Le(w, 16, 4), 16u) << e.name;
  EXPECT_EQ(Le(w, 20, 2), 1u) << e.name;  // PCM
  EXPECT_EQ(Le(w, 22, 2), 1u) << e.name;  // mono
  EXPECT_EQ(Le(w, 24, 4), e.rate) << e.name;
  EXPECT_EQ(Le(w, 28, 4), e.rate * e.bits / 8) << e.name;
  EXPECT_EQ(Le(w, 32, 2), static_cast<uint32_t>(e.bits / 8)) << e.name;
  EXPECT_EQ(Le(w, 34, 2), static_cast<uint32_t>(e.bits)) << e.name;
}

// The peak level of the samples, 0..1.
double Peak(const std::string& w, size_t from, int bits) {
  double peak = 0;
  for (size_t i = from; i + (bits / 8) <= w.size(); i += bits / 8) {
    const double v = bits == 8 ? (static_cast<uint8_t>(w[i]) - 128) / 128.0
                               : static_cast<int16_t>(Le(w, i, 2)) / 32768.0;
    peak = std::fmax(peak, std::fabs(v));
  }
  return peak;
}

// The mean of the samples (of full scale): the constant offset a sound adds to the mix.
double Mean(const std::string& w, size_t from, int bits) {
  double sum = 0;
  size_t count = 0;
  for (size_t i = from; i + (bits / 8) <= w.size(); i += bits / 8, ++count)
    sum += bits == 8 ? (static_cast<uint8_t>(w[i]) - 128) / 128.0
                     : static_cast<int16_t>(Le(w, i, 2)) / 32768.0;
  return count ? sum / count : 0;
}

// An offset shifts every sum the mixer makes towards one end of the range and thumps at the
// sound's start and end; each effect keeps it below 0.002 of full scale.
TEST(Sounds, NoneCarriesAConstantOffset) {
  for (const Effect& e : kEffects) {
    const std::string w = Builtin(vuSystem::kResourceWave, e.name);
    const size_t data = w.compare(36, 4, "fact") == 0 ? 56 : 44;
    ASSERT_GT(w.size(), data) << e.name;
    EXPECT_LT(std::fabs(Mean(w, data, e.bits)), 0.002) << e.name;
  }
}

TEST(Sounds, FiveUseThePlain44ByteLayoutWithTheirFormatAndLength) {
  for (const Effect& e : kEffects) {
    if (e.bytes == 0) continue;
    const std::string w = Builtin(vuSystem::kResourceWave, e.name);
    ExpectMonoPcm(w, e);
    EXPECT_EQ(w.substr(36, 4), "data") << e.name;
    EXPECT_EQ(Le(w, 40, 4), w.size() - 44) << e.name;
    EXPECT_NEAR(static_cast<double>(w.size()), static_cast<double>(e.bytes), e.bytes * 0.02)
        << e.name;
    // Loud enough to be heard, quiet enough to leave the mix room (the game mixes several at once
    // over the music).
    EXPECT_GT(Peak(w, 44, e.bits), 0.2) << e.name << " is nearly silent";
    EXPECT_LT(Peak(w, 44, e.bits), 0.5) << e.name;
  }
}

TEST(Sounds, Push45CarriesAFactChunkBetweenFmtAndData) {
  const Effect& e = kEffects[5];
  const std::string w = Builtin(vuSystem::kResourceWave, e.name);
  ExpectMonoPcm(w, e);
  ASSERT_GE(w.size(), 56u);
  EXPECT_EQ(w.substr(36, 4), "fact");
  EXPECT_EQ(Le(w, 40, 4), 4u);
  EXPECT_EQ(w.substr(48, 4), "data");
  const uint32_t data = Le(w, 52, 4);
  EXPECT_EQ(data, w.size() - 56);
  EXPECT_EQ(Le(w, 44, 4), data);  // 8-bit mono: one byte per sample
  const double seconds = data / 22050.0;
  EXPECT_GT(seconds, 0.6);
  EXPECT_LT(seconds, 1.5);
  EXPECT_GT(Peak(w, 56, 8), 0.2);
  // The same sound lies beside the executable, where the game looks for it.
  EXPECT_EQ(restest::BinaryFile("push45.wav"), w);
}

// The game's own start-up loads: five by resource name in lower case, one as a file.
class SoundLoading : public vutest::EngineTest {
 protected:
  void TearDown() override { vuSound::ResetState(); }
};

TEST_F(SoundLoading, TheEngineLoadsTheGamesSixSounds) {
  RegisterGameResources();
  ASSERT_EQ(vuSound::Init(), 1);
  vuSound::ResetSlots();
  const char* names[] = {"cursor04", "power22", "pi52", "shoot20", "power29", "push45.wav"};
  for (int i = 0; i < 6; ++i) {
    const int handle = vuSound::LoadObject(names[i], 1);
    ASSERT_EQ(handle, i) << names[i];
    const uint32_t rate = kEffects[i].rate;
    EXPECT_EQ(vuSound::state.sounds[handle].baseFrequency, rate) << names[i];
  }
  EXPECT_EQ(vuSystem::ErrorRaised(), 0);
}

}  // namespace
