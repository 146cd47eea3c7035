// Device life: output formats and the rebuild that keeps every handle and its settings,
// release and restore, a missing or lost device, the error beep, the system sound player and
// the recording of the mix.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "sound_fixture.h"

namespace {

using namespace soundtest;

// Holds both extremes, 0 and 255, and the 8-bit silence level 128, so a lossy conversion on the
// way out would show.
const std::string kEightBit = Bytes8({0, 255, 128, 1, 200, 3, 60, 90});

class DeviceTest : public SoundTest {};

TEST_F(DeviceTest, SelectFormatSetsThePrimaryFormat) {
  struct Case {
    int channels;
    int rate;
    int bits;
    uint32_t samplesPerSec;
    uint16_t blockAlign;
    uint32_t bytesPerSec;
  };
  // Small rates are shorthand: 44 becomes 44100, 22 becomes 22050, 11 becomes 11025 and 8 becomes
  // 8000, while 32000 is taken as it stands. The last two columns follow from the others: 2
  // channels of 16 bits make 4 bytes a frame, and 44100 * 4 = 176400 bytes a second.
  const Case cases[] = {
      {2, 44, 16, 44100, 4, 176400}, {1, 22, 8, 22050, 1, 22050}, {2, 32000, 16, 32000, 4, 128000},
      {1, 11, 16, 11025, 2, 22050},  {2, 8, 8, 8000, 2, 16000},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(vuSound::SelectFormat(c.channels, c.rate, c.bits), 1);
    const vuSound::PcmFormat& f = vuSound::state.primaryFormat;
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.samplesPerSec, c.samplesPerSec);
    EXPECT_EQ(f.bitsPerSample, c.bits);
    EXPECT_EQ(f.blockAlign, c.blockAlign);
    EXPECT_EQ(f.avgBytesPerSec, c.bytesPerSec);
    // The stored format alone would not prove that the device was reopened, so the open device is
    // asked too.
    const vuPlatform::AudioFormat device = vuPlatform::OpenAudioFormat();
    EXPECT_EQ(device.rate, static_cast<int>(c.samplesPerSec));
    EXPECT_EQ(device.channels, c.channels);
    EXPECT_EQ(device.bits, c.bits);
  }
  EXPECT_EQ(vuHeadless::DialogCount(), 0);
}

TEST_F(DeviceTest, EveryHandleKeepsItsSoundAndSettingsAcrossAFormatChange) {
  int plain = LoadWave(Wave(1, 44100, 8, kEightBit), 1, "p");
  int tuned = LoadWave(Wave(1, 22050, 16, Level16(8000, 2205)), -3, "t");
  // Volume, pan and frequency are each changed on a different copy, so a rebuild that gave all
  // three copies the same settings would fail the comparison below.
  vuSound::SetVolume(tuned, -6, 1);
  vuSound::SetPan(tuned, 20, 2);
  vuSound::AddFrequency(tuned, 10, 0);
  vuSound::Play(tuned, -1);
  // This must be a copy, since the rebuild rewrites the slot; s below is a reference and shows the
  // slot after the change.
  const vuSound::SoundObject before = vuSound::state.sounds[tuned];
  ASSERT_EQ(vuSound::SelectFormat(1, 44, 8), 1);
  const vuSound::SoundObject& s = vuSound::state.sounds[tuned];
  vuSound::Mixer& mixer = vuSound::DeviceMixer();
  for (int j = 0; j < 3; ++j) {
    ASSERT_NE(s.buffer[j], 0);
    EXPECT_EQ(s.volume[j], before.volume[j]);
    EXPECT_EQ(s.pan[j], before.pan[j]);
    EXPECT_EQ(s.frequency[j], before.frequency[j]);
    // The mixer is asked as well as the slot, because a new buffer starts without the tuned
    // frequency until the rebuild sets it again.
    EXPECT_EQ(mixer.Frequency(s.buffer[j]), before.frequency[j]);
    EXPECT_FALSE(mixer.Playing(s.buffer[j]));  // rebuilt sounds are silent until played
  }
  EXPECT_EQ(s.nextCopy, 1);
  EXPECT_EQ(s.echoState, 0);  // recomputed from the copy count
  EXPECT_STREQ(s.name, before.name);
  // Discards what has been rendered so far, so that the output checked below starts with the plain
  // sound.
  vuHeadless::TakeAudio();
  // On 8-bit mono output an 8-bit mono sound at its own rate comes out byte for byte.
  vuSound::Play(plain, -1);
  // 10 ms at 44100 Hz is 441 frames, and in 8-bit mono that is 441 bytes.
  vuHeadless::AdvanceClock(10);
  vuHeadless::RenderAudio();
  std::vector<uint8_t> out = vuHeadless::TakeAudio();
  ASSERT_EQ(out.size(), 441u);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 8), kEightBit);
  EXPECT_EQ(out[8], 128);
}

TEST_F(DeviceTest, RefusedFormatIsReportedAndLeavesTheSoundsSilentUntilRebuilt) {
  int h = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)), 2);
  // One bad value a row: channel counts 3 and 0, 12 bits, then rates of 99, -44 and 100001, which
  // are neither a known shorthand nor within the playable range.
  const int cases[][3] = {{3, 44, 16}, {0, 44, 16},  {2, 44, 12},
                          {2, 99, 16}, {2, -44, 16}, {2, 100001, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(vuSound::SelectFormat(c[0], c[1], c[2]), 0);
    EXPECT_EQ(vuHeadless::LastDialogText(),
              "vuSound::SelectFormat : " + Utf8(u8"再生フォーマットを変更できません"));
  }
  // A refused format leaves the old one recorded. The slot stays loaded though its buffer is gone,
  // and the accepted format further down gives it a new one.
  EXPECT_EQ(vuSound::state.primaryFormat.samplesPerSec, 44100u);
  EXPECT_EQ(vuSound::state.sounds[h].loaded, 1);
  EXPECT_EQ(vuSound::state.sounds[h].buffer[0], 0);
  vuSound::Play(h, -1);
  vuSound::SetVolume(h, -3, -1);
  EXPECT_EQ(vuSound::state.sounds[h].volume[0], 0);  // copies without a buffer: nothing
  // Output still arrives here, only silent; after Release it is empty.
  EXPECT_EQ(Run(10)[0], 0);
  ASSERT_EQ(vuSound::SelectFormat(2, 44, 16), 1);
  vuSound::Play(h, -1);
  EXPECT_EQ(Run(10)[0], 1000);
}

TEST_F(DeviceTest, ReleaseThenRestoreRebuildsEverySlot) {
  int a = LoadWave(Wave(1, 44100, 16, Level16(1000, 4410)), -3, "a");
  int b = LoadWave(Wave(1, 44100, 16, Level16(300, 4410)), 1, "b");
  vuSound::SetVolume(b, -6, -1);
  vuSound::Play(a, -1);
  vuSound::Release();
  // Release clears soundDevice but not soundReady: sound remains set up and only the device is
  // given up, which is what lets Restore bring it back.
  EXPECT_EQ(vuSound::state.soundReady, 1);
  EXPECT_EQ(vuSound::state.soundDevice, 0);
  EXPECT_FALSE(vuPlatform::AudioIsOpen());
  EXPECT_EQ(vuSound::state.sounds[a].buffer[0], 0);
  EXPECT_EQ(vuSound::state.sounds[a].loaded, 1);
  vuSound::Play(b, -1);  // nothing to play on
  EXPECT_TRUE(Run(10).empty());
  EXPECT_EQ(LoadWave(Wave(1, 44100, 16, Level16(5, 441)), 1, "c"), -1);  // no device to hold it
  EXPECT_EQ(vuHeadless::LastDialogText(),
            "vuSound::LoadObject : " + Utf8(u8"サウンドバッファが生成できません"));
  vuSound::Restore();
  EXPECT_EQ(vuSound::state.soundDevice, 1);
  EXPECT_EQ(vuSound::state.restoring, 0);
  EXPECT_EQ(vuSound::state.sounds[a].echoState, 0);  // loaded with -3, rebuilt with 3 copies
  EXPECT_EQ(vuSound::state.sounds[a].nextCopy, 1);
  vuSound::Play(b, -1);
  // The volume set before the release survives it: 300 * 32846 >> 16 is 150.
  EXPECT_EQ(Run(10)[0], (300 * vuSound::GainOf(-600)) >> 16);
}

TEST_F(DeviceTest, RebuildReportsASoundThatHasGoneAndGoesOn) {
  int gone = LoadWave(Wave(1, 44100, 16, Level16(1000, 441)), 1, "gone");
  int kept = LoadWave(Wave(1, 44100, 16, Level16(700, 441)), 1, "kept");
  // A rebuild reads the wave file again, so deleting the first file makes that one sound fail
  // while the other is rebuilt.
  unlink(files_[0].c_str());
  ASSERT_EQ(vuSound::SelectFormat(2, 22, 16), 1);
  EXPECT_EQ(vuHeadless::LastDialogText(),
            "vuSound::LoadObject : " + Utf8(u8"WAVEリソースが見つかりません"));
  EXPECT_EQ(vuSound::state.sounds[gone].buffer[0], 0);
  EXPECT_NE(vuSound::state.sounds[kept].buffer[0], 0);
  vuSound::Play(gone, -1);
  vuSound::Play(kept, -1);
  EXPECT_EQ(Run(10)[0], 700);
}

TEST_F(DeviceTest, WithoutADeviceEverythingReturnsAtOnce) {
  // The state is cleared before the device is made unavailable, so that Init below starts from
  // nothing and fails.
  vuSound::ResetState();
  vuHeadless::SetAudioAvailable(false);
  vuHeadless::KeepAudio(true);
  EXPECT_EQ(vuSound::Init(), 0);
  vuSound::ResetSlots();
  // The 1 means only that nothing failed: without a device no format is stored, and the rate stays
  // 0.
  EXPECT_EQ(vuSound::SelectFormat(1, 22, 8), 1);
  EXPECT_EQ(vuSound::state.primaryFormat.samplesPerSec, 0u);
  vuSound::Play(0, -1);
  vuSound::Echo(0, 1, 1, 1);
  vuSound::Release();
  vuSound::Restore();
  EXPECT_EQ(vuSound::state.soundReady, 0);
  vuSystem::ReportError("x", "y");
  EXPECT_EQ(vuHeadless::BeepCount(), 1);  // the platform's beep, no tone
  EXPECT_EQ(vuSound::DeviceMixer().BufferCount(), 0);
  // The one dialog comes from ReportError, so none of the calls before it complained.
  EXPECT_EQ(vuHeadless::DialogCount(), 1);
}

TEST_F(DeviceTest, LostDeviceLeavesTheGameRunningAndComesBack) {
  int h = LoadWave(Wave(1, 44100, 16, Level16(1000, 44100)));
  vuSound::Play(h, -1);
  EXPECT_EQ(Run(10).size(), 882u);
  // Unlike Release, this takes the device away without a call into vuSound, so soundReady stays 1
  // and the calls below still change the sound.
  vuHeadless::SetAudioAvailable(false);
  vuSound::Stop(h, -1);
  vuSound::PlayLoop(h, -1);
  vuSound::SetVolume(h, -6, -1);
  EXPECT_TRUE(Run(100).empty());
  EXPECT_EQ(vuSound::state.soundReady, 1);
  vuHeadless::SetAudioAvailable(true);
  std::vector<int16_t> back = Run(10);
  ASSERT_EQ(back.size(), 882u);
  // The loop and the volume asked for during the loss take effect on return: 1000 * 32846 >> 16 is
  // 501.
  EXPECT_EQ(back[0], (1000 * vuSound::GainOf(-600)) >> 16);
}

TEST_F(DeviceTest, ErrorBeepIsAToneInTheMix) {
  vuSystem::ReportError("vuSound::Test", "beep");
  // The platform's beep is counted with or without a device, so only the mix can show that the
  // tone was added.
  EXPECT_EQ(vuHeadless::BeepCount(), 1);
  std::vector<int16_t> out = Run(200);
  int loudest = 0;
  int heard = 0;
  for (int16_t v : out) {
    loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    heard += v != 0;
  }
  EXPECT_GT(loudest, 5000);
  EXPECT_LT(heard, static_cast<int>(out.size()));  // short: over before 200 ms
  EXPECT_EQ(out[0], 0);                            // faded in, no click
  vuSound::Release();
  vuSystem::ReportError("vuSound::Test", "again");  // after release: the platform's beep only
  EXPECT_EQ(vuHeadless::BeepCount(), 2);
}

TEST_F(DeviceTest, SystemSoundPlaysOnItsOwnAndTheDeviceComesBack) {
  int h = LoadWave(Wave(1, 44100, 16, Level16(500, 441)));
  vutest::WriteFile(dir_.File("sys.wav"), Wave(2, 11025, 8, "abcdef"));
  vuSound::PlaySystemSound("sys.wav");  // relative to the working folder, not the executable's
  EXPECT_EQ(vuHeadless::SystemSoundCount(), 1);
  // Only the sample data is handed over, without the WAVE header: six bytes, or three 8-bit stereo
  // frames. The format is the file's own, not the device's.
  EXPECT_EQ(vuHeadless::LastSystemSoundBytes(), 6u);
  EXPECT_EQ(vuHeadless::LastSystemSoundFormat().rate, 11025);
  EXPECT_EQ(vuHeadless::LastSystemSoundFormat().channels, 2);
  EXPECT_EQ(vuHeadless::LastSystemSoundFormat().bits, 8);
  vuSound::PlaySystemSound("missing.wav");  // the default sound instead
  EXPECT_EQ(vuHeadless::SystemSoundCount(), 2);
  EXPECT_EQ(vuHeadless::LastSystemSoundBytes(), vuSound::ToneBytes());
  EXPECT_EQ(vuSound::state.soundDevice, 1);
  vuSound::Play(h, -1);
  EXPECT_EQ(Run(10)[0], 500);
}

// Reads four bytes, lowest first: 44 AC 00 00 in hex is 44100. The uint8_t casts keep a byte above
// 0x7F from spreading its sign, and the top byte is widened before its shift so that it cannot
// overflow an int. The caller must make sure that at + 3 is inside the string.
uint32_t Le32At(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
         static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

TEST_F(DeviceTest, CaptureRecordsTheMixAsSixteenBitStereo) {
  vuSound::StartCapture();
  int h = LoadWave(Wave(1, 44100, 16, Samples16({1000, -1000, 7})));
  vuSound::Play(h, -1);
  vuHeadless::AdvanceClock(10);
  // Takes the first 10 ms, 441 frames, into the recording while the device still runs at 44.1 kHz.
  vuSound::CaptureFrame();
  ASSERT_EQ(vuSound::SelectFormat(1, 22, 8), 1);  // the recording stays 44.1 kHz stereo
  int eight = LoadWave(Wave(1, 22050, 8, Bytes8({228, 28, 128, 128})), 1, "e");
  ASSERT_GE(eight, 0);
  vuSound::Play(eight, -1);
  vuHeadless::AdvanceClock(20);  // 441 frames at 22.05 kHz
  // No CaptureFrame follows the second sound, so finishing has to collect the last 20 ms itself.
  ASSERT_TRUE(vuSound::FinishCapture(dir_.File("mix.wav").c_str()));
  const std::string file = vutest::ReadFile(dir_.File("mix.wav"));
  // The 441 frames made at 22.05 kHz are stored as 882 at 44.1 kHz, which gives 1323 frames of 4
  // bytes after a 44-byte header.
  const uint32_t frames = 441 + 882;
  ASSERT_EQ(file.size(), 44u + frames * 4);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. Offsets 24, 28 and 40
  // hold the rate, the bytes per second and the data size.
  EXPECT_EQ(Le32At(file, 4), 36u + frames * 4);
  EXPECT_EQ(Le32At(file, 24), 44100u);
  EXPECT_EQ(Le32At(file, 28), 176400u);
  EXPECT_EQ(Le32At(file, 40), frames * 4);
  std::vector<uint8_t> bytes(file.begin() + 44, file.end());
  std::vector<int16_t> mix = AsSamples16(bytes);
  EXPECT_EQ(std::vector<int16_t>(mix.begin(), mix.begin() + 8),
            (std::vector<int16_t>{1000, 1000, -1000, -1000, 7, 7, 0, 0}));
  // An index in samples, not frames. The 8-bit values are centred on 128 and scaled by 256: (228 -
  // 128) * 256 = 25600, and 28 gives -25600.
  const size_t second = 441 * 2;  // each 22.05 kHz frame twice, both sides
  EXPECT_EQ(
      std::vector<int16_t>(mix.begin() + second, mix.begin() + second + 10),
      (std::vector<int16_t>{25600, 25600, 25600, 25600, -25600, -25600, -25600, -25600, 0, 0}));
  EXPECT_FALSE(vuSound::FinishCapture(dir_.File("no/such/folder.wav").c_str()));
}

}  // namespace
