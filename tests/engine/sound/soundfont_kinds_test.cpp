// The soundfonts Debian ships come in two kinds, SoundFont 2 and SoundFont 3 (Ogg Vorbis
// samples), and tools write some without the pad byte after an odd-length sample list: each
// plays its note at its pitch. The Ogg sample is encoded here with libsndfile.
#include <sndfile.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/system.h"
#include "music_fixtures.h"
#include "platform/midi_synth.h"
#include "sound/midi_player.h"
#include "sound/sound.h"
#include "support/vutest.h"

namespace {

using vutest::kSineFrames;
using vutest::SoundFontWithSample;

constexpr int kRate = 44100;

// The sine wave as an Ogg Vorbis stream at 44000 Hz.
std::string OggSine(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 44000;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return std::string();
  std::vector<short> samples(kSineFrames);
  for (int i = 0; i < kSineFrames; ++i)
    samples[static_cast<size_t>(i)] = static_cast<short>(std::lround(vutest::SineSample(i)));
  sf_write_short(file, samples.data(), kSineFrames);
  sf_close(file);
  return vutest::ReadFile(path);
}

class SoundFontKindsTest : public vutest::EngineTest {
 protected:
  void TearDown() override {
    vuSound::MidiReset();
    vuSound::MidiReleaseSynth();
    unsetenv("VU_SOUNDFONT");
  }

  // The frequency heard 0.2 s into a held key 69, with the font of these bytes.
  double PlayedFrequency(const std::string& font) {
    vutest::WriteFile(dir_.File("font.sf"), font);
    setenv("VU_SOUNDFONT", dir_.File("font.sf").c_str(), 1);
    vuSound::MidiReset();
    vuSound::MidiReleaseSynth();
    musictest::MidiWriter w;
    w.Note(0, 0, 192, 69);  // one second
    vutest::WriteFile(dir_.File("a.mid"), w.Bytes());
    const std::string name =
        std::filesystem::relative(dir_.File("a.mid"), vuSystem::GetDirectory(0)).string();
    vuSound::PlayMusic(name.c_str(), 0);
    std::vector<int32_t> out(static_cast<size_t>(kRate) / 2 * 2, 0);
    for (size_t at = 0; at < out.size(); at += 735 * 2)
      vuSound::MixMusic(out.data() + at,
                        static_cast<int>(std::min<size_t>(735, (out.size() - at) / 2)), 2, kRate);
    return musictest::MeasureFrequency(out, 2, kRate / 5, 4000, kRate);
  }
};

TEST_F(SoundFontKindsTest, EveryKindPlaysItsNoteAtItsPitch) {
  const std::string ogg = OggSine(dir_.File("sine.ogg"));
  ASSERT_GT(ogg.size(), 100u) << "libsndfile wrote no Ogg Vorbis stream";
  // The same Ogg bytes with one byte more, so the sample list is odd either way.
  const std::string oddOgg = ogg.size() % 2 ? ogg : ogg + std::string(1, '\0');
  std::string words;
  for (int i = 0; i < kSineFrames + 46; ++i) {
    const double v = i < kSineFrames ? vutest::SineSample(i) : 0.0;
    vutest::sinefont::Put16(words, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  const uint32_t oggEnd = static_cast<uint32_t>(ogg.size());
  struct Case {
    const char* what;
    std::string font;
  };
  const Case cases[] = {
      {"SoundFont 2", SoundFontWithSample(words, kSineFrames, 1, 2)},
      {"SoundFont 3", SoundFontWithSample(ogg, oggEnd, 1 | 0x10, 3)},
      {"SoundFont 3, odd sample list with its pad byte",
       SoundFontWithSample(oddOgg, oggEnd, 0x11, 3)},
      {"SoundFont 3, odd sample list without a pad byte",
       SoundFontWithSample(oddOgg, oggEnd, 0x11, 3, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    const double frequency = PlayedFrequency(c.font);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NEAR(frequency, 440.0, 5.0);
    EXPECT_EQ(said, "");
  }
}

}  // namespace
