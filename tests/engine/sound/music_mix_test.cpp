// Music through the whole engine: the headless device renders the mix in step with a 60 Hz
// virtual frame clock, the mixer adds the music, and the window procedure handles the end of
// each pass. Also what happens when there is no output device at all.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "music_fixtures.h"
#include "sound_fixture.h"

namespace {

constexpr int kRate = 44100;

class MusicMixTest : public soundtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    vuSound::InitMusic();
  }

  std::string Place(const std::string& file, const std::string& bytes) {
    vutest::WriteFile(dir_.File(file), bytes);
    return std::filesystem::relative(dir_.File(file), vuSystem::GetDirectory(0)).string();
  }

  // One game frame: the clock moves 1/60 s (17, 17, 16 ms), the device renders up to it, and
  // the messages go through the window procedure, as the pump does between frames.
  void Frame() {
    static const uint32_t kSteps[] = {17, 17, 16};
    std::vector<int16_t> s = Run(kSteps[frame_++ % 3]);
    out_.insert(out_.end(), s.begin(), s.end());
    vuPlatform::Message m;
    while (vuPlatform::PeekMessage(&m)) {
      if (m.kind == vuPlatform::kMsgMciNotify) noticeClocks_.push_back(vuHeadless::Clock());
      vuSystem::WindowProc(m);
    }
  }

  std::vector<int32_t> Wide() const { return std::vector<int32_t>(out_.begin(), out_.end()); }

  musictest::ScopedSineFont font_{dir_.File("sine.sf2")};
  std::vector<int16_t> out_;
  std::vector<uint32_t> noticeClocks_;
  int frame_ = 0;
};

TEST_F(MusicMixTest, LoopingMusicPlaysThroughTheMixerInVirtualTime) {
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  while (vuHeadless::Clock() < 1250) Frame();

  // One notification per end, handled in the frame that reached it.
  ASSERT_EQ(noticeClocks_.size(), 2u);
  EXPECT_GE(noticeClocks_[0], 500u);
  EXPECT_LE(noticeClocks_[0], 517u);
  EXPECT_GE(noticeClocks_[1], 1000u);
  EXPECT_LE(noticeClocks_[1], 1017u);
  EXPECT_EQ(vuSound::state.musicOpen, 1);

  std::vector<int32_t> wide = Wide();
  size_t frames = out_.size() / 2;
  ASSERT_GE(frames, static_cast<size_t>(kRate));
  // Heard from the first device buffer on, and never silent for as long as one buffer.
  size_t buffer = static_cast<size_t>(vuPlatform::AudioBufferFrames());
  EXPECT_LT(musictest::LongestQuiet(wide, 2, 0, frames, 40), buffer);
  // Each pass starts again with its first note.
  for (size_t end : {size_t{22050}, size_t{44100}}) {
    EXPECT_NEAR(musictest::MeasureFrequency(wide, 2, end + 500, 2000, kRate),
                musictest::KeyFrequency(57), 3.0);
  }
  EXPECT_NEAR(musictest::MeasureFrequency(wide, 2, 11025 + 500, 2000, kRate),
              musictest::KeyFrequency(69), 5.0);
}

TEST_F(MusicMixTest, SoundEffectsAndMusicShareTheMix) {
  int level = LoadWave(soundtest::Wave(1, kRate, 16, soundtest::Level16(8000, kRate)));
  vuSound::Play(level, 0);
  std::vector<int16_t> effectOnly = Run(100);
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  std::vector<int16_t> both = Run(100);
  ASSERT_EQ(effectOnly.size(), both.size());
  // The effect's flat level stays where it was; the music swings around it.
  int low = 32767, high = -32768;
  for (int16_t s : both) low = std::min<int>(low, s), high = std::max<int>(high, s);
  int effect = effectOnly[effectOnly.size() / 2];
  EXPECT_LT(low, effect - 300);
  EXPECT_GT(high, effect + 300);
  EXPECT_LT(high, 32767) << "no saturation from a quiet tune";
}

TEST_F(MusicMixTest, MusicRenderedUnkeptWhileTheFontLoadsIsTheSameAfterwards) {
  // The same second of looping music, kept from the start or only after a stretch nobody kept
  // (rendered while the font was still loading, so the music's wait may have been put off):
  // what is kept afterwards and when each end is handled do not change.
  const std::string piece = Place("a.mid", musictest::FourNotes());
  constexpr int kFrames = 66;
  struct Take {
    std::vector<int16_t> tail;
    std::vector<uint32_t> notices;
    int64_t position;
  };
  auto take = [&](int unkept) {
    vuSound::ResetState();
    vuSound::MidiReset();
    vuSound::MidiReleaseSynth();  // the next piece loads the font afresh
    EXPECT_EQ(vuSound::Init(), 1);
    vuSound::InitMusic();
    vuHeadless::KeepAudio(unkept == 0);
    out_.clear();
    noticeClocks_.clear();
    frame_ = 0;
    const uint32_t start = vuHeadless::Clock();
    vuSound::PlayMusic(piece.c_str(), 1);
    for (int i = 0; i < kFrames; ++i) {
      if (i == unkept) vuHeadless::KeepAudio(true);
      if (i == unkept) out_.clear();
      Frame();
    }
    for (uint32_t& clock : noticeClocks_) clock -= start;
    return Take{out_, noticeClocks_, vuSound::MidiPosition()};
  };
  const Take kept = take(0);
  ASSERT_EQ(kept.notices.size(), 2u);
  for (int unkept : {1, 12}) {
    SCOPED_TRACE(unkept);
    const Take late = take(unkept);
    const size_t skipped = kept.tail.size() - late.tail.size();
    ASSERT_LT(skipped, kept.tail.size());
    EXPECT_TRUE(std::equal(late.tail.begin(), late.tail.end(), kept.tail.begin() + skipped));
    EXPECT_EQ(late.notices, kept.notices);
    EXPECT_EQ(late.position, kept.position);
  }
}

TEST_F(MusicMixTest, WithoutAnOutputDeviceTheGameRunsSilently) {
  vuSound::ResetState();
  vuHeadless::SetAudioAvailable(false);
  EXPECT_EQ(vuSound::Init(), 0);
  testing::internal::CaptureStderr();
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  for (int i = 0; i < 90; ++i) Frame();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(vuSound::state.musicOpen, 1);
  EXPECT_TRUE(out_.empty());
  EXPECT_TRUE(noticeClocks_.empty()) << "nothing plays, so nothing ends";
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
  EXPECT_EQ(said, "");
  vuSound::StopMusic();
  EXPECT_EQ(vuSound::state.musicOpen, 0);
  vuHeadless::SetAudioAvailable(true);
}

}  // namespace
