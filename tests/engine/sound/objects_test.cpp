// Sound objects: loading from a file beside the executable or from an embedded resource, the
// copies a mix asks for, the failure reports, the 70-slot table and releasing a slot.
#include <gtest/gtest.h>

#include <deque>

#include "sound_fixture.h"

namespace {

using namespace soundtest;

// The tests write wave images to disk with PutFile or register them with AddResource, call
// LoadObject, and compare the returned handle with the slot it names in vuSound::state.sounds.
// Buffers gives the number of mixer buffers held for sounds, so a leaked or missing copy shows as
// a wrong count. Failures are judged by the recorded dialogs as well as by the -1 result. Slots
// are handed out from 0 upwards, so the expected handles depend on the order of loads within a
// test.
const std::string kShortWave = Wave(1, 22050, 8, Bytes8({10, 20, 30, 40, 50, 60, 70, 80}));

// Registers a resource that lives as long as the program (the table keeps pointers).
void AddResource(int type, const std::string& name, const std::string& bytes) {
  // Deques are used because push_back leaves existing elements where they are. The entry keeps raw
  // pointers into the name and the image, and the table keeps a pointer to the entry, so a vector
  // that moved its elements while growing would leave those pointers dangling.
  static std::deque<std::string> names;
  static std::deque<std::string> images;
  names.push_back(name);
  images.push_back(bytes);
  static std::deque<vuSystem::Resource> entries;
  entries.push_back({type, names.back().c_str(),
                     reinterpret_cast<const unsigned char*>(images.back().data()),
                     images.back().size()});
  vuSystem::RegisterResources(&entries.back(), 1);
}

// The process id keeps names apart between test processes. The same stem gives the same name
// throughout one process.
std::string Unique(const std::string& stem) { return stem + std::to_string(getpid()); }

class ObjectTest : public SoundTest {
 protected:
  // Buffers held for sounds (the error beep's tone, once made, is one more).
  int Buffers() {
    // The beep's buffer exists only once an error has been reported, so without this subtraction
    // the count would depend on earlier failures.
    return vuSound::DeviceMixer().BufferCount() - (vuSound::state.beepBuffer != 0 ? 1 : 0);
  }
};

TEST_F(ObjectTest, MixGivesCopiesAndEcho) {
  struct Case {
    int mix;
    int copies;
    int echoState;
  };
  // The size of the mix gives the number of copies, and its sign decides about echo: 3 gives three
  // copies with echo state 0, while -3 gives three copies with -1. One copy has no echo either
  // way, and 0 takes a slot without any buffer.
  const Case cases[] = {{1, 1, -1},  {-1, 1, -1}, {3, 3, 0}, {-3, 3, -1},
                        {10, 10, 0}, {0, 0, -1},  {2, 2, 0}};
  const std::string name = PutFile(kShortWave);
  int expectedHandle = 0;
  int buffers = 0;
  for (const Case& c : cases) {
    int h = vuSound::LoadObject(name.c_str(), c.mix);
    // Nothing is released between the cases, so each load must take the next slot, including the
    // one with mix 0.
    ASSERT_EQ(h, expectedHandle++) << "mix " << c.mix;
    const vuSound::SoundObject& s = vuSound::state.sounds[h];
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.copies, c.copies) << "mix " << c.mix;
    EXPECT_EQ(s.echoState, c.echoState) << "mix " << c.mix;
    EXPECT_EQ(s.baseFrequency, c.copies > 0 ? 22050u : 0u);  // read from a buffer
    EXPECT_STREQ(s.name, name.c_str());
    for (int j = 0; j < vuSound::kMaxCopies; ++j) {
      EXPECT_EQ(s.buffer[j] != 0, j < c.copies) << "mix " << c.mix << " copy " << j;
      if (j < c.copies) {
        EXPECT_EQ(s.frequency[j], 22050u);
      }
    }
    // The sum runs over all cases, because earlier sounds stay loaded: 1, 2, 5, 8, 18, 18 and
    // finally 20 buffers.
    buffers += c.copies;
    EXPECT_EQ(Buffers(), buffers);
  }
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

TEST_F(ObjectTest, RefusalsAreReportedAndLeaveTheSlotFree) {
  const std::string name = PutFile(kShortWave, "ok");
  // The 24-bit file is found and read, but fails when its buffer is made, which is a later stage
  // than the name and mix checks.
  const std::string wide = PutFile(Wave(1, 22050, 24, "abcdef"), "w24");
  // Two bytes of samples also end in the buffer failure. With three copies asked for, none of them
  // may stay behind.
  const std::string tiny = PutFile(Wave(1, 22050, 8, "ab"), "tiny");
  const std::string longName(31, 'a');
  struct Case {
    std::string name;
    int mix;
    const char8_t* message;
  };
  const Case cases[] = {
      {name, 11, u8"ミックス数が多過ぎます"},
      {name, -11, u8"ミックス数が多過ぎます"},
      {longName, 1, u8"ファイル名またはリソース名が長すぎます"},
      {"nothing.wav", 1, u8"WAVEリソースが見つかりません"},
      {wide, 1, u8"サウンドバッファが生成できません"},
      {tiny, 3, u8"サウンドバッファが生成できません"},
  };
  for (const Case& c : cases) {
    // The count is taken anew for each case, so the check below demands exactly one report per
    // failed load.
    const int dialogs = vuHeadless::DialogCount();
    EXPECT_EQ(vuSound::LoadObject(c.name.c_str(), c.mix), -1) << c.name;
    EXPECT_EQ(vuHeadless::DialogCount(), dialogs + 1) << c.name;
    EXPECT_EQ(vuHeadless::LastDialogText(), "vuSound::LoadObject : " + Utf8(c.message));
    EXPECT_EQ(vuSound::state.sounds[0].loaded, 0);
    // A free slot has a copy count of 1, not 0.
    EXPECT_EQ(vuSound::state.sounds[0].copies, 1);
    EXPECT_EQ(Buffers(), 0) << "no buffer is left behind";
  }
  EXPECT_EQ(vuSound::LoadObject(std::string(30, 'a').c_str(), 1), -1);  // 30 is allowed: not found
  EXPECT_EQ(vuHeadless::LastDialogText(),
            "vuSound::LoadObject : " + Utf8(u8"WAVEリソースが見つかりません"));
  // Handle 0 shows that none of the failed loads above used up a slot.
  EXPECT_EQ(vuSound::LoadObject(name.c_str(), 1), 0);
}

TEST_F(ObjectTest, SeventyFirstLoadIsRefusedAndAFreedSlotIsReused) {
  const std::string name = PutFile(kShortWave);
  // Fills the whole table, handles 0 to 69, so the next load finds no free slot.
  for (int i = 0; i < vuSound::kSoundSlots; ++i) ASSERT_EQ(vuSound::LoadObject(name.c_str(), 1), i);
  EXPECT_EQ(vuSound::LoadObject(name.c_str(), 1), -1);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            "vuSound::LoadObject : " + Utf8(u8"オブジェクト数が多過ぎます"));
  vuSound::ReleaseObject(5);
  const vuSound::SoundObject& s = vuSound::state.sounds[5];
  EXPECT_EQ(s.loaded, 0);
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(s.buffer[0], 0);
  EXPECT_EQ(s.baseFrequency, 0u);
  EXPECT_EQ(s.frequency[0], 0u);
  EXPECT_STREQ(s.name, "");
  // One buffer for each of the 70 one-copy sounds, less the one just released.
  EXPECT_EQ(Buffers(), 69);
  vuSound::ReleaseObject(5);   // not loaded: nothing
  vuSound::ReleaseObject(-1);  // no sound
  vuSound::ReleaseObject(70);
  // Slot 5 is the only free one, so the new sound must land there and not at the end.
  EXPECT_EQ(vuSound::LoadObject(name.c_str(), 1), 5);
}

// Resources are read at fixed offsets, with the sample size at byte 40 and the samples from byte
// 44, and no search for the data chunk.
TEST_F(ObjectTest, ResourcesFollowTheFortyFourByteLayoutAndIgnoreCase) {
  const std::string wave = Unique("RWAVE");
  const std::string data = Unique("RDATA");
  const std::string fact = Unique("RFACT");
  const std::string shortOne = Unique("RSHORT");
  const std::string lying = Unique("RLIE");
  AddResource(vuSystem::kResourceWave, wave, Wave(1, 44100, 8, Bytes8({1, 2, 3, 4, 5, 6})));
  AddResource(vuSystem::kResourceData, data, Wave(1, 22050, 16, Samples16({1, 2, 3})));
  // A "fact" chunk before "data": the count at byte 40 is fact's size, so 4 bytes are taken.
  AddResource(
      vuSystem::kResourceWave, fact,
      Riff(Chunk("fmt ", Fmt(1, 22050, 8)) + Chunk("fact", "wxyz") + Chunk("data", "0123456789")));
  // Cut to 43 bytes, one short of the fixed 44-byte header.
  AddResource(vuSystem::kResourceWave, shortOne, Wave(1, 22050, 8, "abcd").substr(0, 43));
  // The header promises 8 sample bytes, but the image ends after 44 + 6 = 50, so the size reaches
  // past its end.
  AddResource(vuSystem::kResourceWave, lying, Wave(1, 22050, 8, "abcdefgh").substr(0, 50));
  struct Case {
    std::string name;
    uint32_t frequency;
    uint32_t bytes;  // 0: refused
  };
  std::string lower = wave;
  // The name was registered in capitals and is looked up in lower case, so only a comparison that
  // ignores case finds it.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
  const Case cases[] = {
      {lower, 44100, 6}, {data, 22050, 6}, {fact, 22050, 4}, {shortOne, 0, 0}, {lying, 0, 0},
  };
  for (const Case& c : cases) {
    int h = vuSound::LoadObject(c.name.c_str(), 1);
    if (c.bytes == 0) {
      EXPECT_EQ(h, -1) << c.name;
      // A malformed resource gives the same report as one that does not exist.
      EXPECT_EQ(vuHeadless::LastDialogText(),
                "vuSound::LoadObject : " + Utf8(u8"WAVEリソースが見つかりません"));
      continue;
    }
    ASSERT_GE(h, 0) << c.name;
    EXPECT_EQ(vuSound::state.sounds[h].baseFrequency, c.frequency) << c.name;
    EXPECT_EQ(vuSound::DeviceMixer().Size(vuSound::state.sounds[h].buffer[0]), c.bytes) << c.name;
  }
}

TEST_F(ObjectTest, FileBesideTheExecutableWinsOverTheResource) {
  // This must be the name PutFile builds for the stem "win", or the file and the resource would
  // never compete.
  const std::string name = "t" + std::to_string(getpid()) + "win.wav";
  AddResource(vuSystem::kResourceWave, name, Wave(1, 11025, 8, "abcd"));
  // No file exists yet, so the resource's 11025 Hz is found. The three loads use different rates
  // for the file and the resource, which lets the base frequency tell the source.
  EXPECT_EQ(vuSound::state.sounds[vuSound::LoadObject(name.c_str(), 1)].baseFrequency, 11025u);
  PutFile(Wave(1, 8000, 8, "abcd"), "win");
  EXPECT_EQ(vuSound::state.sounds[vuSound::LoadObject(name.c_str(), 1)].baseFrequency, 8000u);
  // A file that is not a WAVE is passed over for the resource, without a report.
  PutFile("not a wave at all", "win");
  EXPECT_EQ(vuSound::state.sounds[vuSound::LoadObject(name.c_str(), 1)].baseFrequency, 11025u);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

TEST_F(ObjectTest, WithoutADeviceLoadingFailsSilently) {
  vuSound::ResetState();
  vuHeadless::SetAudioAvailable(false);
  // Init has to run again after the device is taken away, since the missing device is noticed
  // there and leaves soundReady at 0.
  EXPECT_EQ(vuSound::Init(), 0);
  EXPECT_EQ(vuSound::state.soundReady, 0);
  vuSound::ResetSlots();
  EXPECT_EQ(vuSound::LoadObject(PutFile(kShortWave).c_str(), 1), -1);
  // Both the missing file and the mix of 20 would be reported if a device were present. The
  // silence shows that neither check gets as far as a dialog.
  EXPECT_EQ(vuSound::LoadObject("missing.wav", 20), -1);
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
  EXPECT_EQ(vuSound::state.sounds[0].loaded, 0);
}

TEST_F(ObjectTest, ResetSlotsFreesEverySlot) {
  const std::string name = PutFile(kShortWave);
  vuSound::LoadObject(name.c_str(), 3);
  // Gives all three copies a volume other than the default, so the zero expected below can only
  // come from the reset.
  vuSound::SetVolume(0, -10, -1);
  vuSound::ResetSlots();
  const vuSound::SoundObject& s = vuSound::state.sounds[0];
  EXPECT_EQ(s.loaded, 0);
  EXPECT_EQ(s.copies, 1);
  EXPECT_EQ(s.echoState, -1);
  EXPECT_EQ(s.volume[1], 0);
  EXPECT_EQ(Buffers(), 0);
}

}  // namespace
