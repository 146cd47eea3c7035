// Sound packs: the converter's entries, LoadPack's search (any case, first copy wins, stepping
// by the recorded format size, long names), its refusals, AppendWave, and the rebuild.
#include <gtest/gtest.h>

#include "pack_fixture.h"

namespace {

using namespace soundtest;

// The two waves differ in width, rate and data size (six 8-bit samples, four 16-bit ones), so an
// entry with the wrong format or the wrong neighbour's samples cannot compare equal.
const std::string kA = Wave(1, 22050, 8, Bytes8({10, 20, 30, 40, 50, 60}));
const std::string kB = Wave(1, 44100, 16, Samples16({100, -100, 200, -200}));

// The mixer buffer's bytes of copy 0 of a slot.
std::string BufferBytes(int handle) {
  vuSound::Mixer& mixer = vuSound::DeviceMixer();
  const int b = vuSound::state.sounds[handle].buffer[0];
  uint8_t* p1 = nullptr;
  uint8_t* p2 = nullptr;
  uint32_t n1 = 0;
  uint32_t n2 = 0;
  // A failed lock gives an empty string, which then fails the comparison with the expected
  // samples. Only the first locked span is returned.
  if (!mixer.Lock(b, 0, mixer.Size(b), &p1, &n1, &p2, &n2)) return {};
  return std::string(reinterpret_cast<char*>(p1), n1);
}

class SoundPackTest : public PackTest {};

TEST_F(SoundPackTest, ConvertWritesUpperCaseEntriesInNameOrderAndLoadPackFindsAnyCase) {
  // The files are listed out of name order and in mixed case, with one wrong extension and one
  // .wav that has no RIFF header. Neither of those two may reach the pack or stop the conversion.
  const std::string folder =
      Folder({{"b.wav", kB}, {"A.WAV", kA}, {"notes.txt", "x"}, {"c.wav", "not a wave"}});
  // Own only reserves the name and registers it for removal; Convert creates the file.
  const std::string pack = Own("c.pak");
  EXPECT_EQ(vuSound::Convert(pack.c_str(), folder.c_str(), 1), 1);
  // The entry for A.WAV is 4 + 6 + 4 + 18 + 6 = 38 bytes: data size, name with NUL, format size,
  // format block, samples. The block is 18 bytes although the source's "fmt " chunk has 16,
  // because a zero extra count is added.
  const std::string expected = Entry("A.WAV", PcmBlock(1, 22050, 8), Bytes8({10, 20, 30, 40, 50, 60})) +
                               Entry("B.WAV", PcmBlock(1, 44100, 16), Samples16({100, -100, 200, -200}));
  EXPECT_EQ(vutest::ReadFile(Exe() + pack), expected);

  vuSound::SetPackFile(pack.c_str());
  const int h = vuSound::LoadPack("b.wav", 1);
  ASSERT_GE(h, 0);
  const vuSound::SoundObject& s = vuSound::state.sounds[h];
  EXPECT_EQ(s.fromPack, 1);
  EXPECT_EQ(s.stream.streamSize, 0u);
  // The slot keeps the caller's spelling, not the upper-case name stored in the pack.
  EXPECT_STREQ(s.name, "b.wav");
  EXPECT_EQ(s.baseFrequency, 44100u);
  EXPECT_EQ(BufferBytes(h), Samples16({100, -100, 200, -200}));
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

TEST_F(SoundPackTest, ConvertingTwiceAppendsAndTheFirstCopyWinsUntilFresh) {
  const std::string folder = Folder({{"A.WAV", kA}});
  const std::string pack = Own("t.pak");
  vuSound::Convert(pack.c_str(), folder.c_str(), 1);
  const std::string once = vutest::ReadFile(Exe() + pack);
  // The same file name now holds different samples, so the buffer shows which of the two entries
  // was loaded.
  vutest::WriteFile(Exe() + folder + "/A.WAV", Wave(1, 22050, 8, Bytes8({99, 99, 99, 99})));
  vuSound::Convert(pack.c_str(), folder.c_str(), 0);
  const std::string twice = vutest::ReadFile(Exe() + pack);
  // Appending must leave the earlier bytes untouched at the front of the pack.
  EXPECT_EQ(twice.substr(0, once.size()), once);
  vuSound::SetPackFile(pack.c_str());
  int h = vuSound::LoadPack("A.WAV", 1);
  EXPECT_EQ(BufferBytes(h), Bytes8({10, 20, 30, 40, 50, 60}));  // the first copy
  vuSound::ReleaseObject(h);
  // A last argument of 1 starts the pack afresh, so only the 99s remain. SetPackFile is not called
  // again: the next load must see the new contents under the name already set.
  vuSound::Convert(pack.c_str(), folder.c_str(), 1);
  h = vuSound::LoadPack("A.WAV", 1);
  EXPECT_EQ(BufferBytes(h), Bytes8({99, 99, 99, 99}));
}

TEST_F(SoundPackTest, AppendWaveStoresTheFileNameInUpperCase) {
  const std::string folder = Folder({{"lower.wav", kA}});
  const std::string pack = Own("w.pak");
  vuSound::AppendWave(pack.c_str(), (folder + "/lower.wav").c_str());
  vuSound::AppendWave(pack.c_str(), (folder + "/missing.wav").c_str());  // nothing appended
  // The whole file is compared, which shows both that the folder part of the path is dropped from
  // the entry name and that the missing file added no bytes.
  EXPECT_EQ(vutest::ReadFile(Exe() + pack),
            Entry("LOWER.WAV", PcmBlock(1, 22050, 8), Bytes8({10, 20, 30, 40, 50, 60})));
  vuSound::SetPackFile(pack.c_str());
  EXPECT_GE(vuSound::LoadPack("lower.wav", 1), 0);
}

// The walk steps over each entry by its recorded format size, so an entry with extra format
// bytes ahead of the wanted one does not throw it off; a name too long for the reader is
// stepped over whole.
TEST_F(SoundPackTest, SearchStepsOverExtendedFormatsAndLongNames) {
  // 16 format bytes, a 2-byte extra count and 6 extra bytes make 24. A walk that assumed the usual
  // 18 would land 6 bytes short of the next entry.
  const std::string extended = Fmt(1, 22050, 16, 2) + Le16(6) + "abcdef";  // 24-byte block
  const std::string samples = Samples16({7, 8, 9, 10});
  struct Case {
    const char* what;
    std::string before;
  };
  const Case cases[] = {
      {"extended format", Entry("ADPCM.WAV", extended, std::string(40, '\x11'))},
      {"long name", Entry(std::string(300, 'N'), PcmBlock(1, 22050, 8), std::string(9, '\x22'))},
  };
  for (const Case& c : cases) {
    UsePack(c.before + Entry("WANTED.WAV", PcmBlock(1, 22050, 16), samples), "x.pak");
    const int h = vuSound::LoadPack("wanted.wav", 1);
    ASSERT_GE(h, 0) << c.what;
    EXPECT_EQ(BufferBytes(h), samples) << c.what;
    vuSound::ReleaseObject(h);
  }
}

TEST_F(SoundPackTest, RefusalsReportUnderLoadPackAndLeaveTheSlotFree) {
  const std::string good = Entry("GOOD.WAV", PcmBlock(1, 22050, 8), Bytes8({1, 2, 3, 4}));
  // Data that runs past the end of the file: 4 GiB claimed, 4 bytes there.
  std::string cut = good;
  // Only the leading data size changes, so the name still matches. The data starts at 4 + 9 + 4 +
  // 18 = 35, and 35 + 0xFFFFFFF0 wraps to 19 in 32 bits, which is inside the 39-byte file; a
  // wrapped end offset must not let the entry through.
  cut.replace(0, 4, Le32(0xFFFFFFF0u));
  struct Case {
    const char* what;
    std::string pack;  // empty: no pack set
    const char* name;
    int mix;
    const char8_t* message;
  };
  const Case cases[] = {
      {"no pack named", "", "GOOD.WAV", 1, u8"パックファイル名が指定されていません"},
      {"missing entry", good, "OTHER.WAV", 1, u8"WAVEファイルを読み込めません"},
      {"data past the end", cut, "GOOD.WAV", 1, u8"WAVEファイルを読み込めません"},
      {"too many copies", good, "GOOD.WAV", -11, u8"ミックス数が多過ぎます"},
      {"name too long", good, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 1, u8"ファイル名が長すぎます"},
  };
  // Nothing allocated for a refused entry: no buffer beside the error beep's tone.
  auto buffers = [] {
    // Reporting an error may create the beep's buffer, so it is left out of the count.
    return vuSound::DeviceMixer().BufferCount() - (vuSound::state.beepBuffer != 0 ? 1 : 0);
  };
  for (const Case& c : cases) {
    // For the empty case a name is set but no file is written, so the pack cannot be opened. The
    // box shows the same text as when no name was ever set.
    if (c.pack.empty())
      vuSound::SetPackFile(Own("none.pak").c_str());
    else
      UsePack(c.pack, "r.pak");
    // The dialog count runs on across the cases, so each one checks for exactly one more.
    const int dialogs = vuHeadless::DialogCount();
    EXPECT_EQ(vuSound::LoadPack(c.name, c.mix), -1) << c.what;
    EXPECT_EQ(vuHeadless::DialogCount(), dialogs + 1) << c.what;
    EXPECT_EQ(Dialog(), "vuSound::LoadPack : " + Utf8(c.message)) << c.what;
    // No load in this test succeeds, so slot 0 must still be free after each case.
    EXPECT_EQ(vuSound::state.sounds[0].loaded, 0) << c.what;
  }
  EXPECT_EQ(buffers(), 0);
}

// The English line beside each box names the pack or file, the entry and the reason.
TEST_F(SoundPackTest, TheEnglishLinesNameThePackTheEntryAndTheReason) {
  const std::string good = Entry("GOOD.WAV", PcmBlock(1, 22050, 8), Bytes8({1, 2, 3, 4}));
  const std::string missing = Own("none.pak");
  vuSound::SetPackFile(missing.c_str());
  testing::internal::CaptureStderr();
  vuSound::LoadPack("GOOD.WAV", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuSound::LoadPack: cannot open the pack " + Exe() + missing +
                " for 'GOOD.WAV': No such file or directory\n");

  const std::string pack = UsePack(good, "e.pak");
  testing::internal::CaptureStderr();
  // The lower-case request is reported as OTHER.WAV, the upper-case form used for the search. One
  // capture spans both calls, so the order of the two lines is checked as well.
  vuSound::LoadPack("other.wav", 1);
  vuSound::LoadStream("OTHER.WAV", 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuSound::LoadPack: cannot read 'OTHER.WAV' from the pack " + Exe() + pack +
                ": no entry of that name (or no sound pack)\n"
                "vu: vuSound::LoadStream: cannot read 'OTHER.WAV' from the pack " +
                Exe() + pack + ": no entry of that name (or no sound pack)\n");

  // The name is reserved but no file is written, so the load fails. Unlike the pack loaders,
  // LoadObject reports the name as it was given.
  const std::string wave = Own("gone.wav");
  testing::internal::CaptureStderr();
  vuSound::LoadObject(wave.c_str(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vu: vuSound::LoadObject: cannot read '" + wave + "' (looked in " + Exe() + wave +
                " and the built-in sounds): No such file or directory\n");
  EXPECT_EQ(Dialog(), "vuSound::LoadObject : " + Utf8(u8"WAVEリソースが見つかりません"));
}

TEST_F(SoundPackTest, LoadPackBeforeAnySetPackFileReportsNoPack) {
  EXPECT_EQ(vuSound::LoadPack("A.WAV", 1), -1);
  EXPECT_EQ(Dialog(), "vuSound::LoadPack : " + Utf8(u8"パックファイル名が指定されていません"));
  EXPECT_EQ(vuSound::LoadStream("A.WAV", 0), -1);
  EXPECT_EQ(Dialog(), "vuSound::LoadStream : " + Utf8(u8"パックファイル名が指定されていません"));
}

TEST_F(SoundPackTest, FormatChangeRebuildsPackSoundsFromThePackWithTheirSettings) {
  UsePack(Entry("A.WAV", PcmBlock(1, 22050, 8), Bytes8({5, 6, 7, 8})));
  const int h = vuSound::LoadPack("a.wav", 3);
  // Copy 1 gets a volume of its own, to show that settings survive per copy. The value is stored
  // times 100, so -12 reads back as -1200.
  vuSound::SetVolume(h, -12, 1);
  ASSERT_EQ(vuSound::SelectFormat(2, 22, 16), 1);
  const vuSound::SoundObject& s = vuSound::state.sounds[h];
  EXPECT_EQ(s.loaded, 1);
  EXPECT_EQ(s.fromPack, 1);
  EXPECT_EQ(s.copies, 3);
  EXPECT_EQ(s.volume[1], -1200);
  // The handle still names the same slot, and its buffer holds the pack's 8-bit samples, not a
  // version converted to the new 16-bit output.
  EXPECT_EQ(BufferBytes(h), Bytes8({5, 6, 7, 8}));
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

}  // namespace
