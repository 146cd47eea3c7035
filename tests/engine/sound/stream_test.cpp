// Streamed pack sounds in virtual time on the headless device: the 5-second threshold, the
// refill sizes, plays heard sample by sample to their end or round their loop, the loop offset's
// clamp, the refusals of Streaming and ResetStream, and the rebuild after a format change.
#include <gtest/gtest.h>

#include <unistd.h>

#include "pack_fixture.h"

namespace {

using namespace soundtest;

constexpr int kFrameMs = 17;  // not a divisor of the streams' lengths, so some silence is heard

// The index of the first sample where a and b differ, or -1 when they are equal.
long FirstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

class StreamTest : public PackTest {
 protected:
  // Frames of 17 ms, Streaming called after each as a program's frame loop would; the output.
  std::vector<int16_t> Frames(int ms) {
    std::vector<int16_t> out;
    for (int t = 0; t < ms; t += kFrameMs) {
      const std::vector<int16_t> o = Run(kFrameMs);
      out.insert(out.end(), o.begin(), o.end());
      EXPECT_EQ(vuSound::Streaming(), 1);
    }
    return out;
  }
  bool Playing(int h) {
    return vuSound::DeviceMixer().Playing(vuSound::state.sounds[h].buffer[0]);
  }
};

TEST_F(StreamTest, UnderFiveSecondsLoadsWholeFromFiveOnAFourSecondRing) {
  UsePack(Entry("SHORT.WAV", PcmBlock(1, 8000, 8), std::string(39200, '\x40')) +  // 4.9 s
          Entry("LONG.WAV", PcmBlock(1, 8000, 8), std::string(40000, '\x40')));   // 5 s
  vuSound::Mixer& mixer = vuSound::DeviceMixer();
  const int shortOne = vuSound::LoadStream("short.wav", 0);
  ASSERT_GE(shortOne, 0);
  const vuSound::SoundObject& s = vuSound::state.sounds[shortOne];
  EXPECT_EQ(s.stream.streamSize, 0u);
  EXPECT_EQ(s.fromPack, 1);
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(mixer.Size(s.buffer[0]), 39200u);

  const int longOne = vuSound::LoadStream("long.wav", 0);
  ASSERT_GE(longOne, 0);
  const vuSound::SoundObject& l = vuSound::state.sounds[longOne];
  EXPECT_EQ(l.stream.streamSize, 40000u);
  EXPECT_EQ(l.stream.bufferSize, 32000u);
  EXPECT_EQ(l.stream.chunkSize, 16000u);
  EXPECT_EQ(l.stream.consumed, 16000u);
  EXPECT_EQ(l.stream.writeOffset, 16000u);
  EXPECT_EQ(l.stream.loopStart, l.stream.dataStart);
  EXPECT_EQ(l.echoState, -1);
  EXPECT_EQ(l.fromPack, 1);
  EXPECT_EQ(mixer.Size(l.buffer[0]), 32000u);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

// 5 seconds in chunks of 2: the load reads 2 s, then a full chunk would leave less than a chunk,
// so the last two refills share the 3 s left; the play stops when it reaches the end. Played
// again, the stream starts from its beginning and goes the same way.
TEST_F(StreamTest, FiveSecondsAreReadAsTwoThenOneAndAHalfTwice) {
  UsePack(Entry("FIVE.WAV", PcmBlock(1, 8000, 8), std::string(40000, '\x60')));
  const int h = vuSound::LoadStream("FIVE.WAV", 0);
  const vuSound::StreamRecord& r = vuSound::state.sounds[h].stream;
  for (int round = 0; round < 2; ++round) {
    vuSound::Play(h, -1);
    std::vector<uint32_t> reads{r.consumed};
    uint32_t readPos = r.readPos;
    for (int t = 0; t < 5200 && Playing(h); t += kFrameMs) {
      Frames(kFrameMs);
      // A read that reaches the end sends readPos back to the loop start.
      if (r.readPos != readPos)
        reads.push_back(r.readPos > readPos ? r.readPos - readPos
                                            : r.dataStart + r.streamSize - readPos);
      readPos = r.readPos;
    }
    EXPECT_EQ(reads, (std::vector<uint32_t>{16000, 12000, 12000})) << round;
    EXPECT_FALSE(Playing(h)) << round;
  }
}

struct SourceFormat {
  int channels;
  int bits;
};

// Played once and refilled every frame, a 10-second stream is heard sample for sample to its
// end, then silence (128 for 8-bit sound, which is 0 in the mix), and it stops within a frame.
TEST_F(StreamTest, TenSecondsPlayedOnceAreHeardWholeThenStop) {
  for (const SourceFormat src : {SourceFormat{2, 16}, SourceFormat{1, 8}}) {
    const std::string samples = Noise(src.channels, src.bits, 441000);
    UsePack(Entry("TEN.WAV", PcmBlock(src.channels, 44100, src.bits), samples), "ten.pak");
    const int h = vuSound::LoadStream("ten.wav", 0);
    ASSERT_GE(h, 0);
    vuSound::Play(h, -1);
    const std::vector<int16_t> out = Frames(10000 + 2 * kFrameMs);
    const std::vector<int16_t> heard(out.begin(), out.begin() + 441000 * 2);
    EXPECT_EQ(FirstDifference(heard, AsOutput(samples, src.channels, src.bits)), -1) << src.bits;
    EXPECT_EQ(std::count(out.begin() + 441000 * 2, out.end(), 0),
              static_cast<long>(out.size() - 441000 * 2))
        << src.bits;
    EXPECT_FALSE(Playing(h)) << src.bits;
    vuSound::ReleaseObject(h);
  }
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

// Played looping, the stream goes on from its loop offset without a gap; an offset between
// two bytes of a frame starts from that frame.
TEST_F(StreamTest, TenSecondsPlayedLoopingRepeatFromTheLoopOffsetWithoutAGap) {
  const std::string samples = Noise(2, 16, 441000, 7);
  UsePack(Entry("LOOP.WAV", PcmBlock(2, 44100, 16), samples));
  const std::vector<int16_t> source = AsOutput(samples, 2, 16);
  for (const int frame : {0, 3 * 44100}) {
    const int h = vuSound::LoadStream("LOOP.WAV", frame * 4 + (frame ? 2 : 0));
    vuSound::PlayLoop(h, -1);
    const std::vector<int16_t> out = Frames(25000);
    std::vector<int16_t> expected(source);
    while (expected.size() < out.size())
      expected.insert(expected.end(), source.begin() + frame * 2, source.end());
    expected.resize(out.size());
    EXPECT_EQ(FirstDifference(out, expected), -1) << frame;
    EXPECT_TRUE(Playing(h));
    vuSound::ReleaseObject(h);
  }
}

TEST_F(StreamTest, LoopOffsetIsClampedToTheSamplesOnAFrame) {
  UsePack(Entry("S.WAV", PcmBlock(2, 8000, 16), std::string(160000, '\0')));  // 5 s, frames of 4
  const std::pair<int, uint32_t> cases[] = {
      {0, 0}, {7, 4}, {-5, 0}, {160000, 159996}, {1000000, 159996}, {159999, 159996}};
  for (const auto& [offset, stored] : cases) {
    const int h = vuSound::LoadStream("S.WAV", offset);
    const vuSound::StreamRecord& r = vuSound::state.sounds[h].stream;
    EXPECT_EQ(r.loopStart - r.dataStart, stored) << offset;
    vuSound::ReleaseObject(h);
  }
}

TEST_F(StreamTest, APackGoneOrCutShortIsReportedByStreamingAndResetStream) {
  const std::string entry = Entry("S.WAV", PcmBlock(1, 8000, 8), std::string(40000, '\x50'));
  struct Case {
    const char* what;
    bool remove;      // the pack is deleted, else cut short after the first chunk
    bool replay;      // Play (and so ResetStream) rather than the next refill
    const char* source;
    const char8_t* message;
  };
  const Case cases[] = {
      {"gone, refill", true, false, "vuSound::Streaming", u8"パックファイル名が指定されていません"},
      {"cut, refill", false, false, "vuSound::Streaming", u8"ストリーミング再生できません"},
      {"gone, replay", true, true, "vuSound::ResetStream", u8"パックファイル名が指定されていません"},
  };
  for (const Case& c : cases) {
    const std::string pack = UsePack(entry, "g.pak");
    const int h = vuSound::LoadStream("S.WAV", 0);
    vuSound::Play(h, -1);
    if (c.remove)
      unlink((Exe() + pack).c_str());
    else
      vutest::WriteFile(Exe() + pack, entry.substr(0, entry.size() - 30000));
    const int dialogs = vuHeadless::DialogCount();
    Run(kFrameMs);
    if (c.replay) {
      EXPECT_EQ(vuSound::ResetStream(h), 0) << c.what;
    } else {
      EXPECT_EQ(vuSound::Streaming(), 0) << c.what;
    }
    EXPECT_EQ(vuHeadless::DialogCount(), dialogs + 1) << c.what;
    EXPECT_EQ(Dialog(), std::string(c.source) + " : " + Utf8(c.message)) << c.what;
    if (!c.replay) {
      // Reported once: the stream stops rather than loop its ring and fail every refill.
      EXPECT_FALSE(Playing(h)) << c.what;
      for (int frame = 0; frame < 300; ++frame) {
        Run(kFrameMs);
        vuSound::Streaming();
      }
      EXPECT_EQ(vuHeadless::DialogCount(), dialogs + 1) << c.what;
      EXPECT_EQ(vuSound::Streaming(), 1) << c.what;
    }
    vuSound::ReleaseObject(h);
  }
}

// The rebuild reopens a stream from its own pack with its loop offset, and the pack the
// program named stays the one later pack sounds are read from.
TEST_F(StreamTest, FormatChangeReopensStreamsAndKeepsTheNamedPack) {
  UsePack(Entry("S.WAV", PcmBlock(1, 8000, 8), std::string(40000, '\x50')), "one.pak");
  const int stream = vuSound::LoadStream("S.WAV", 9);
  const std::string other = UsePack(Entry("E.WAV", PcmBlock(1, 8000, 8), Bytes8({1, 2, 3, 4})), "two.pak");
  const int effect = vuSound::LoadPack("E.WAV", 1);
  ASSERT_GE(effect, 0);
  ASSERT_EQ(vuSound::SelectFormat(2, 44, 16), 1);
  const vuSound::SoundObject& s = vuSound::state.sounds[stream];
  EXPECT_EQ(s.stream.streamSize, 40000u);
  EXPECT_EQ(s.stream.loopStart - s.stream.dataStart, 9u);
  EXPECT_EQ(vuSound::DeviceMixer().Size(s.buffer[0]), 32000u);
  EXPECT_NE(vuSound::state.sounds[effect].buffer[0], 0);
  EXPECT_EQ(std::string(vuSound::state.packPath), Exe() + other);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
  vuSound::Play(stream, -1);
  EXPECT_EQ(s.stream.consumed, 16000u);
}

}  // namespace
