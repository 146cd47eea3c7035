// The WAVE reader: the chunk walk in both orders, padding, extra format bytes, and hostile
// images that must be refused without reading or allocating past the bytes there.
#include "sound/wave.h"

#include <gtest/gtest.h>

#include "sound/sound.h"
#include "sound_fixture.h"

namespace {

using namespace soundtest;

// Returns the reader's own result, 0 for a good image and 1 for a refused one. The size passed is
// the true length of the image, whatever its headers claim.
int Parse(const std::string& image, std::vector<uint8_t>* format, std::vector<uint8_t>* samples) {
  return vuSound::ParseWave(reinterpret_cast<const uint8_t*>(image.data()), image.size(), format,
                            samples);
}

std::vector<uint8_t> Vec(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ReadWave, ReadsFormatAndSamplesInEitherOrder) {
  const std::string fmt = Fmt(1, 22050, 8);
  const std::string data = Bytes8({1, 2, 3, 4, 5});  // odd: padded in the file
  struct Case {
    const char* what;
    std::string image;
  };
  // "LIST" has 3 bytes and a pad byte; a walk that skipped only the 3 would read the next id one
  // byte early. The longer PCM format is 20 bytes, yet the same 18 are expected from it. A RIFF
  // size larger than the file is accepted, so the file's real end is the limit there.
  const Case cases[] = {
      {"fmt then data", Riff(Chunk("fmt ", fmt) + Chunk("data", data))},
      {"data before fmt", Riff(Chunk("data", data) + Chunk("fmt ", fmt))},
      {"odd chunk padded before fmt", Riff(Chunk("LIST", "abc") + Chunk("fmt ", fmt) +
                                           Chunk("fact", "1234") + Chunk("data", data))},
      {"longer PCM fmt", Riff(Chunk("fmt ", fmt + Le16(0) + "xx") + Chunk("data", data))},
      {"RIFF size beyond the file",
       "RIFF" + Le32(0xFFFFFFF0u) + "WAVE" + Chunk("fmt ", fmt) + Chunk("data", data)},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> format;
    std::vector<uint8_t> samples;
    ASSERT_EQ(Parse(c.image, &format, &samples), 0) << c.what;
    EXPECT_EQ(format, Vec(fmt + Le16(0))) << c.what;  // PCM: 16 bytes and an extra count of 0
    EXPECT_EQ(samples, Vec(data)) << c.what;
  }
}

TEST(ReadWave, NonPcmFormatKeepsItsExtraBytes) {
  // One channel of 4 bits gives a block align of 0 (1 * 4 / 8 in whole numbers). The image is
  // still accepted, so the reader leaves that field unjudged.
  const std::string fmt = Fmt(1, 22050, 4, 2) + Le16(4) + "\x01\x02\x03\x04";
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  ASSERT_EQ(Parse(Riff(Chunk("fmt ", fmt) + Chunk("data", "abcd")), &format, &samples), 0);
  EXPECT_EQ(format, Vec(fmt));
  EXPECT_EQ(format.size(), 18u + 4u);
  // A non-PCM "fmt " of only 16 bytes has no count: no extra bytes, nothing taken from the
  // chunk that follows.
  ASSERT_EQ(
      Parse(Riff(Chunk("fmt ", Fmt(1, 22050, 4, 2)) + Chunk("data", "abcd")), &format, &samples),
      0);
  // Had the count been read past the chunk, the "da" of "data" would have given 0x6164, or 24932
  // extra bytes. The vectors still held the first result, so this also shows that a parse replaces
  // their contents.
  EXPECT_EQ(format, Vec(Fmt(1, 22050, 4, 2) + Le16(0)));
}

TEST(ReadWave, RefusesMalformedAndHostileImages) {
  const std::string fmt = Chunk("fmt ", Fmt(1, 22050, 8));
  const std::string data = Chunk("data", "abcd");
  const std::string good = Riff(fmt + data);
  struct Case {
    const char* what;
    std::string image;
  };
  // The good image is 48 bytes. With its samples at 44, a data size of 0xFFFFFFF0 would end at 28
  // in 32-bit sums and seem to fit. The odd size 0xFFFFFFFF plus its pad byte wraps to 0, which
  // would lead the walk straight on to the valid chunks behind it. The last case shows that a RIFF
  // size smaller than the file does limit the walk.
  const Case cases[] = {
      {"empty", ""},
      {"header cut", good.substr(0, 11)},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
      {"no fmt", Riff(data)},
      {"no data", Riff(fmt)},
      {"fmt shorter than 16", Riff(Chunk("fmt ", Fmt(1, 22050, 8).substr(0, 15)) + data)},
      {"fmt cut by the end of the file", Riff("fmt " + Le32(16) + Fmt(1, 22050, 8).substr(0, 10))},
      {"extra count beyond the chunk",
       Riff(Chunk("fmt ", Fmt(1, 22050, 4, 2) + Le16(200) + "xx") + data)},
      {"extra bytes beyond the file",
       Riff("fmt " + Le32(0xFFFF) + Fmt(1, 22050, 4, 2) + Le16(0xFFF0))},
      {"data cut short", good.substr(0, good.size() - 1)},
      {"data size near 4 GiB", Riff(fmt + "data" + Le32(0xFFFFFFF0u) + "abcd")},
      {"chunk size near 4 GiB before fmt", Riff("JUNK" + Le32(0xFFFFFFFFu) + fmt + data)},
      {"chunks beyond the RIFF size", "RIFF" + Le32(4) + "WAVE" + fmt + data},
  };
  for (const Case& c : cases) {
    // Both start with a byte in them, so finding them empty proves that a refusal clears its
    // outputs.
    std::vector<uint8_t> format = {9};
    std::vector<uint8_t> samples = {9};
    EXPECT_EQ(Parse(c.image, &format, &samples), 1) << c.what;
    EXPECT_TRUE(format.empty()) << c.what;
    EXPECT_TRUE(samples.empty()) << c.what;
  }
}

class ReadWaveFile : public vutest::EngineTest {};

TEST_F(ReadWaveFile, ReadsFilesAndRefusesMissingOnes) {
  // The format comes last here, so the file cut by one byte loses the end of its "fmt " chunk
  // while its samples stay complete.
  const std::string image =
      Riff(Chunk("data", Samples16({1, -1})) + Chunk("fmt ", Fmt(2, 44100, 16)));
  vutest::WriteFile(dir_.File("x.wav"), image);
  vutest::WriteFile(dir_.File("cut.wav"), image.substr(0, image.size() - 1));
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  ASSERT_EQ(vuSound::ReadWave(dir_.File("x.wav").c_str(), &format, &samples), 0);
  EXPECT_EQ(samples, Vec(Samples16({1, -1})));
  // The vectors still hold the good file's result, so a missing file has to clear them too.
  EXPECT_EQ(vuSound::ReadWave(dir_.File("missing.wav").c_str(), &format, &samples), 1);
  EXPECT_TRUE(format.empty());
  EXPECT_EQ(vuSound::ReadWave(dir_.File("cut.wav").c_str(), &format, &samples), 1);
  EXPECT_EQ(vuSound::ReadWave(dir_.path().c_str(), &format, &samples), 1);  // a folder
}

}  // namespace
