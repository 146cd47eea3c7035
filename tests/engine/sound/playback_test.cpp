// Playback heard in the rendered mix (44.1 kHz 16-bit stereo from the headless device):
// conversion, restart and round robin, volume, pan and frequency, pause, and echo runs.
#include <gtest/gtest.h>

#include <climits>

#include "sound_fixture.h"

namespace {

using namespace soundtest;

// Each test loads a generated wave, starts it, and calls Run, which renders the given number of
// milliseconds and returns interleaved left and right samples. Rendering is what moves playback
// forward, so the order of Play, Run and the checks is part of each expectation. Sources are
// mostly constant levels or ramps at 44.1 kHz, which makes 10 ms exactly 441 frames and lets the
// output be compared by value. The echo tests also advance the echo clock by hand, in step with
// the rendered sound. Settings and positions are read back from vuSound::state and the device
// mixer.
constexpr int kFramesPerMs = 44;  // 44.1 frames per ms: spans below are multiples of 10 ms

// The mix holds left, right, left, right, so starting at 0 picks the left channel and at 1 the
// right.
std::vector<int16_t> Side(const std::vector<int16_t>& stereo, int side) {
  std::vector<int16_t> out;
  for (size_t i = side; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

// A rising 16-bit mono ramp, each frame different, so a restart or a skip shows.
std::string Ramp(int frames) {
  std::vector<int> v;
  // The product and the remainder come first, then the 1 is added, giving 1, 8, 15 and so on up to
  // 30000 at most. No value is 0, so silence cannot be mistaken for part of the ramp.
  for (int i = 0; i < frames; ++i) v.push_back(1 + i * 7 % 30000);
  return Samples16(v);
}

// The gain is a fraction of 65536, and the shift brings the product back to sample scale. At -600,
// or -6 dB, about half the level remains. The product has to fit an int: 20000 x 65536 is about
// 1.3 billion, still below the limit.
int Expected(int level, int hundredths) { return (level * vuSound::GainOf(hundredths)) >> 16; }

class PlaybackTest : public SoundTest {};

TEST_F(PlaybackTest, SoundComesOutAsItsSamplesConverted) {
  int h = LoadWave(Wave(1, 44100, 8, Bytes8({0, 255, 128, 1, 200})));
  vuSound::Play(h, -1);
  std::vector<int16_t> out = Run(10);
  ASSERT_EQ(out.size(), 441u * 2);
  // An 8-bit sample v becomes (v - 128) x 256, so 0 gives -32768, 255 gives 32512 and 200 gives
  // 18432. Each value appears twice because mono goes to both sides, and the sixth pair is the
  // silence after the end.
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 12),
            (std::vector<int16_t>{-32768, -32768, 32512, 32512, 0, 0, -32512, -32512, 18432, 18432,
                                  0, 0}));
}

TEST_F(PlaybackTest, OneCopySoundPlayedAgainRestarts) {
  // 20 ms of sound, so it is only half played when Play is called again. Without a restart the
  // second run would begin at 3088 instead of 1, and an overlap would add the two.
  const std::string ramp = Ramp(882);
  int h = LoadWave(Wave(1, 44100, 16, ramp));
  vuSound::Play(h, -1);
  std::vector<int16_t> first = Side(Run(10), 0);
  vuSound::Play(h, -1);
  std::vector<int16_t> second = Side(Run(10), 0);
  EXPECT_EQ(first, second);  // from the beginning again, alone
  EXPECT_EQ(first[0], 1);
}

TEST_F(PlaybackTest, ThreeCopiesPlayedFourTimesUseCopiesZeroOneTwoZero) {
  // At 100 ms each copy outlasts the whole 40 ms test, so the level heard counts the copies
  // sounding together.
  int h = LoadWave(Wave(1, 44100, 16, Level16(1000, 4410)), 3);
  const vuSound::SoundObject& s = vuSound::state.sounds[h];
  std::vector<int> levels;
  std::vector<int> next;
  for (int i = 0; i < 4; ++i) {
    vuSound::Play(h, -1);
    next.push_back(s.nextCopy);
    // Picks the left sample of frame 220, in the middle of the 10 ms just rendered.
    levels.push_back(Run(10)[2 * 220]);
  }
  EXPECT_EQ(levels, (std::vector<int>{1000, 2000, 3000, 3000}));  // the fourth cuts the first
  EXPECT_EQ(next, (std::vector<int>{1, 2, 0, 1}));
  vuSound::Mixer& mixer = vuSound::DeviceMixer();
  // Positions are in bytes, two for each 16-bit mono frame. Copy 1 has run since the second play,
  // so it has passed three blocks, and copy 2 two.
  EXPECT_EQ(mixer.Position(s.buffer[0]), 441u * 2);  // restarted 10 ms ago
  EXPECT_EQ(mixer.Position(s.buffer[1]), 3u * 441 * 2);
  EXPECT_EQ(mixer.Position(s.buffer[2]), 2u * 441 * 2);
}

TEST_F(PlaybackTest, SettingsAreStoredInHundredthsAndClamped) {
  int h = LoadWave(Wave(1, 22050, 8, Bytes8(std::vector<int>(64, 128))), 3);
  const vuSound::SoundObject& s = vuSound::state.sounds[h];
  struct Step {
    // The handle is a parameter because a lambda that captured it could not become a plain
    // function pointer.
    void (*op)(int h);
    int32_t volume[3];
    int32_t pan[3];
    uint32_t frequency[3];
  };
  // The rows run in order on the same sound, and each expectation builds on the row before, so
  // they cannot be reordered. Volume and pan arguments are multiplied by 100 and held within
  // -10000 to 0 and -10000 to 10000. Frequency steps are 100 Hz and end within 100 to 100000:
  // 22050 - 300 x 100 is negative and becomes 100, and 22050 + 900 x 100 = 112050 becomes 100000.
  // The INT_MAX and INT_MIN rows require that extreme arguments stop at the limit and do not wrap
  // round.
  const Step steps[] = {
      {[](int h) { vuSound::SetVolume(h, 5, -1); }, {0, 0, 0}, {0, 0, 0}, {22050, 22050, 22050}},
      {[](int h) { vuSound::SetVolume(h, -150, -1); },
       {-10000, -10000, -10000},
       {0, 0, 0},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::SetVolume(h, -12, 0); },
       {-1200, -10000, -10000},
       {0, 0, 0},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::AddVolume(h, 3, -1); },
       {-900, -9700, -9700},
       {0, 0, 0},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::ResetVolume(h, -3); }, {0, 0, 0}, {0, 0, 0}, {22050, 22050, 22050}},
      {[](int h) { vuSound::AddFrequency(h, -300, -1); }, {0, 0, 0}, {0, 0, 0}, {100, 100, 100}},
      {[](int h) { vuSound::SetFrequency(h, 900, 1); }, {0, 0, 0}, {0, 0, 0}, {100, 100000, 100}},
      {[](int h) { vuSound::AddFrequency(h, INT_MAX, 0); },
       {0, 0, 0},
       {0, 0, 0},
       {100000, 100000, 100}},
      {[](int h) { vuSound::ResetFrequency(h, -1); }, {0, 0, 0}, {0, 0, 0}, {22050, 22050, 22050}},
      {[](int h) { vuSound::PanLeft(h, -1); },
       {0, 0, 0},
       {-10000, -10000, -10000},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::AddPan(h, 50, -1); },
       {0, 0, 0},
       {-5000, -5000, -5000},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::PanRight(h, 2); },
       {0, 0, 0},
       {-5000, -5000, 10000},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::SetPan(h, INT_MIN, 0); },
       {0, 0, 0},
       {-10000, -5000, 10000},
       {22050, 22050, 22050}},
      {[](int h) { vuSound::ResetPan(h, -1); }, {0, 0, 0}, {0, 0, 0}, {22050, 22050, 22050}},
      // -2 reaches the copy the next round-robin play will use.
      {[](int h) {
         // This is the first play in the test, so it uses copy 0 and moves the turn to copy 1,
         // which is where the -2000 is expected.
         vuSound::Play(h, -1);
         vuSound::SetVolume(h, -20, -2);
       },
       {0, -2000, 0},
       {0, 0, 0},
       {22050, 22050, 22050}},
      // A copy beyond the sound's copies has no buffer: nothing happens.
      {[](int h) {
         // Copy 5 has an entry in the slot's arrays but no buffer, while 99 lies outside the
         // arrays, so both kinds of bad selector are covered.
         vuSound::SetVolume(h, -20, 5);
         vuSound::SetVolume(h, -20, 99);
       },
       {0, -2000, 0},
       {0, 0, 0},
       {22050, 22050, 22050}},
  };
  vuSound::Mixer& mixer = vuSound::DeviceMixer();
  int n = 0;
  for (const Step& step : steps) {
    step.op(h);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(s.volume[j], step.volume[j]) << "step " << n << " copy " << j;
      EXPECT_EQ(s.pan[j], step.pan[j]) << "step " << n << " copy " << j;
      EXPECT_EQ(s.frequency[j], step.frequency[j]) << "step " << n << " copy " << j;
      // The mixer must have received the same clamped value that the slot stores.
      EXPECT_EQ(mixer.Frequency(s.buffer[j]), step.frequency[j]) << "step " << n << " copy " << j;
    }
    // The ignored call for copy 5 must not even change the stored volume.
    EXPECT_EQ(s.volume[5], 0);
    ++n;
  }
}

TEST_F(PlaybackTest, PanAndVolumeAreHeard) {
  const int level = 20000;
  int h = LoadWave(Wave(1, 44100, 16, Level16(level, 4410)));
  struct Case {
    void (*op)(int h);
    int left;
    int right;
  };
  // Pan weakens only the side it moves away from, and the loss adds to the volume: volume -6 with
  // pan 6 leaves the right at -600 and takes the left to -1200.
  const Case cases[] = {
      {[](int h) { vuSound::SetPan(h, -100, -1); }, level, 0},  // right channel silent
      {[](int h) { vuSound::SetPan(h, 100, -1); }, 0, level},
      {[](int h) { vuSound::SetVolume(h, -6, -1); }, Expected(level, -600), Expected(level, -600)},
      {[](int h) {
         vuSound::SetVolume(h, -6, -1);
         vuSound::SetPan(h, 6, -1);
       },
       Expected(level, -1200), Expected(level, -600)},
      {[](int h) { vuSound::SetVolume(h, -100, -1); }, 0, 0},
  };
  for (const Case& c : cases) {
    // Settings outlast a play, so both are cleared first or each case would inherit those of the
    // one before.
    vuSound::ResetPan(h, -1);
    vuSound::ResetVolume(h, -1);
    c.op(h);
    vuSound::Play(h, -1);
    std::vector<int16_t> out = Run(10);
    // Samples 100 and 101 are the left and right of frame 50, well inside the sound.
    EXPECT_EQ(out[100], c.left);
    EXPECT_EQ(out[101], c.right);
  }
  EXPECT_NEAR(Expected(level, -600), level / 2, level / 100);  // -6 dB halves, within rounding
}

// Looks at the left channel only and counts samples other than 0, so it suits sources without zero
// samples that are not panned fully right.
int HeardFrames(const std::vector<int16_t>& stereo) {
  int n = 0;
  for (size_t i = 0; i < stereo.size(); i += 2) n += stereo[i] != 0;
  return n;
}

TEST_F(PlaybackTest, DoubledFrequencyHalvesTheDuration) {
  int h = LoadWave(Wave(1, 22000, 16, Level16(5000, 2200)));  // 100 ms
  vuSound::Play(h, -1);
  // 300 ms is longer than the sound, so the whole of it is counted and it has ended before the
  // next play.
  const int base = HeardFrames(Run(300));
  vuSound::SetFrequency(h, 220, -1);  // 22000 + 220 x 100 = 44000 Hz
  vuSound::Play(h, -1);
  const int doubled = HeardFrames(Run(300));
  // 2200 frames at 22000 Hz last 100 ms, or 4410 output frames, and at 44000 Hz half that. One
  // frame of tolerance covers rounding in the rate conversion.
  EXPECT_NEAR(base, 4410, 1);
  EXPECT_NEAR(doubled, 2205, 1);
}

TEST_F(PlaybackTest, PausedCopyResumesWhereItStopped) {
  const std::string ramp = Ramp(4410);
  int h = LoadWave(Wave(1, 44100, 16, ramp));
  vuSound::Play(h, -1);
  Run(10);
  vuSound::Pause(h, -1);
  EXPECT_EQ(vuSound::GetPosition(h), 441u * 2);
  EXPECT_EQ(HeardFrames(Run(10)), 0);
  // The same call resumes a paused copy. The 10 ms of silence in between must not have moved the
  // position, so the ramp goes on at frame 441 with the value 1 + 3087 = 3088.
  vuSound::Pause(h, -1);
  std::vector<int16_t> resumed = Side(Run(10), 0);
  EXPECT_EQ(resumed[0], static_cast<int16_t>(1 + 441 * 7 % 30000));
  EXPECT_EQ(vuSound::GetPosition(h), 882u * 2);
}

TEST_F(PlaybackTest, PlayLoopRepeatsUntilStopped) {
  int h = LoadWave(Wave(1, 44100, 16, Level16(3000, 441)));
  vuSound::PlayLoop(h, -1);
  // The sound is exactly 10 ms long, so 50 ms hold five passes, and a gap at the loop point would
  // lower the count.
  EXPECT_EQ(HeardFrames(Run(50)), 5 * 441);
  vuSound::Stop(h, -1);
  // Stop rewinds to the beginning, whereas Pause keeps the position.
  EXPECT_EQ(vuSound::GetPosition(h), 0u);
  EXPECT_EQ(HeardFrames(Run(20)), 0);
  // Pause of a copy that is idle starts it, looping as it was last played.
  vuSound::Pause(h, 0);
  EXPECT_EQ(HeardFrames(Run(30)), 3 * 441);
}

class EchoTest : public PlaybackTest {
 protected:
  // Runs `frames` frames of 10 ms, stepping the echo once per frame as a game would, and
  // returns the left channel heard.
  std::vector<int16_t> Frames(int h, int frames, bool sweep = false) {
    std::vector<int16_t> left;
    for (int i = 0; i < frames; ++i) {
      // Sound is rendered before the echo is stepped, so an echo started by one step is first
      // heard in the next block. The 20th step completes 200 ms, and the echo begins at frame 20 x
      // 441 = 8820.
      std::vector<int16_t> out = Side(Run(10), 0);
      left.insert(left.end(), out.begin(), out.end());
      // Must match the 10 ms rendered above, or the echo clock and the sound would drift apart.
      vuSystem::state.frameSeconds = 0.01f;
      if (sweep)
        vuSound::EchoSweep(h, 200, 5, 6, 10);
      else
        vuSound::Echo(h, 200, 3, 6);
    }
    return left;
  }
};

TEST_F(EchoTest, EchoRunPlaysFourTimesAtFallingLevels) {
  const int level = 16000;
  int h = LoadWave(Wave(1, 44100, 16, Level16(level, 441)), 4);  // 10 ms
  vuSound::Play(h, -2);
  EXPECT_EQ(vuSound::state.sounds[h].echoState, 1);
  // One second of steps, well past the last of the three echoes at 600 ms.
  std::vector<int16_t> left = Frames(h, 100);
  // Onsets every 200 ms at 0, -6, -12, -18 dB, silence between and after.
  std::vector<int> onsets;
  std::vector<int> levels;
  for (size_t i = 0; i < left.size(); ++i) {
    // An onset is a sounding frame after a silent one. This works because the 10 ms sound has no
    // zero samples and ends long before the next echo.
    if (left[i] != 0 && (i == 0 || left[i - 1] == 0)) {
      onsets.push_back(static_cast<int>(i));
      levels.push_back(left[i]);
    }
  }
  EXPECT_EQ(onsets, (std::vector<int>{0, 8820, 17640, 26460}));
  EXPECT_EQ(levels, (std::vector<int>{level, Expected(level, -600), Expected(level, -1200),
                                      Expected(level, -1800)}));
  int heard = 0;
  for (int16_t v : left) heard += v != 0;
  EXPECT_EQ(heard, 4 * 441);
  const vuSound::SoundObject& s = vuSound::state.sounds[h];
  EXPECT_EQ(s.echoState, 0);
  EXPECT_EQ(s.volume[0], 0);
  // The lowered volumes remain on the copies after the run, so the next run has to clear them.
  EXPECT_EQ(s.volume[3], -1800);
  // The next -2 play starts a new run from full volume on every copy.
  vuSound::Play(h, -2);
  EXPECT_EQ(s.volume[3], 0);
  EXPECT_EQ(s.echoState, 1);
}

TEST_F(EchoTest, StopEndsTheRunAndOneCopySoundsHaveNoEcho) {
  int h = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)), 4, "four");
  vuSound::Play(h, -2);
  // At 250 ms the first echo is over and two are still due, at 400 and 600 ms. Both would fall
  // within the 500 ms rendered after the stop.
  Frames(h, 25);
  vuSound::Stop(h, -1);
  EXPECT_EQ(vuSound::state.sounds[h].echoState, 0);
  int heard = 0;
  for (int16_t v : Frames(h, 50)) heard += v != 0;
  EXPECT_EQ(heard, 0);

  int one = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)), 1, "one");
  vuSound::Play(one, -2);
  EXPECT_EQ(vuSound::state.sounds[one].echoState, -1);
  heard = 0;
  for (int16_t v : Frames(one, 50)) heard += v != 0;
  EXPECT_EQ(heard, 441);  // played normally, once
}

TEST_F(EchoTest, SweepMovesThePanAndTurnsAtTheEdges) {
  vuSystem::Srand(7);
  // Draws the number that Play will draw and turns it into a direction, even giving -1 and odd
  // giving 1. Seeding again with 7 makes Play get the same one, so nothing that draws a random
  // number may come between.
  const int r = vuSystem::Rand();
  const int dir = (r % 2) * 2 - 1;
  vuSystem::Srand(7);
  int h = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)), 6);
  vuSound::Play(h, -2);
  EXPECT_EQ(vuSound::state.sounds[h].sweepDir, dir);
  // 1.2 seconds, enough for all five echoes, the last of which is due at 1000 ms.
  Frames(h, 120, true);
  const vuSound::SoundObject& s = vuSound::state.sounds[h];
  // Each echo moves the pan 10 x 100 x 0.01 = 10 steps, up to 30, then back.
  const int32_t pans[] = {0, 1000, 2000, 3000, 3000, 2000};
  // The fourth echo would reach 4000, beyond the edge at 3000, so it stays at 3000 and turns, and
  // the fifth goes back to 2000. All values carry the sign of the starting direction.
  for (int j = 0; j < 6; ++j) EXPECT_EQ(s.pan[j], dir * pans[j]) << "copy " << j;
  EXPECT_EQ(s.sweepDir, -dir);
  EXPECT_EQ(s.echoState, 0);
}

TEST_F(PlaybackTest, HandlesAndCopiesOutOfRangeDoNothing) {
  int h = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)));
  // A mix of 0 gives a valid handle with no buffers, so it passes a range check on the handle and
  // has to be caught by its lack of copies.
  int none = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)), 0, "zero");
  for (int handle : {-1, 70, INT_MIN, INT_MAX, none}) {
    vuSound::Play(handle, -1);
    vuSound::PlayLoop(handle, -2);
    vuSound::Pause(handle, -1);
    vuSound::SetVolume(handle, -3, -1);
    vuSound::AddFrequency(handle, 3, -2);
    vuSound::Echo(handle, 1, 1, 1);
    EXPECT_EQ(vuSound::GetPosition(handle), 0u);
  }
  // Selectors 1 and 9 name entries this one-copy sound does not use, and the rest lie outside the
  // table of copies. Pause belongs here because it would start an idle copy, which the silence
  // check below would notice.
  for (int sel : {1, 9, 10, 99, INT_MAX}) {
    vuSound::Play(h, sel);
    vuSound::Stop(h, sel);
    vuSound::Pause(h, sel);
  }
  EXPECT_EQ(HeardFrames(Run(20)), 0);
  EXPECT_EQ(vuSound::state.sounds[none].nextCopy, 0);  // never walks past the copies
}

}  // namespace
