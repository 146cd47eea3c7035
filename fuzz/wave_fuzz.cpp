// The WAVE reader on any bytes: the chunk walk in memory, and the same bytes as a sound file
// beside the executable loaded into a sound slot, played and mixed for a few frames, then
// released, whatever its format block claims.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_audio.h"
#include "sound/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  fuzzsupport::StartEngine();
  std::vector<uint8_t> format;
  std::vector<uint8_t> samples;
  const bool parsed = vuSound::ParseWave(data, size, &format, &samples) == 0;
  if (parsed) {
    Require(format.size() >= 18, "a format block holds the PCM part and its extra count");
    Require(format.size() == 18u + (format[16] | format[17] << 8),
            "the extra count matches the block");
    Require(samples.size() <= size, "no more samples than bytes");
    vuSound::PcmFormat pcm;
    Require(vuSound::ParseFormatBlock(format.data(), format.size(), &pcm), "the block reads");
  } else {
    Require(format.empty() && samples.empty(), "a refusal leaves nothing behind");
  }

  const std::string& name = fuzzsupport::BesideExecutable(".wav");
  fuzzsupport::WriteBytes((std::string(vuSystem::GetDirectory(0)) + name).c_str(), data, size);
  std::vector<uint8_t> fileFormat;
  std::vector<uint8_t> fileSamples;
  const std::string path = std::string(vuSystem::GetDirectory(0)) + name;
  const bool read = vuSound::ReadWave(path.c_str(), &fileFormat, &fileSamples) == 0;
  Require(read == parsed && fileFormat == format && fileSamples == samples,
          "the file reader and the memory reader agree");

  // The whole load: the slot, its copies and the mixer, with the format block as it came.
  const int copies = size > 0 ? 1 + data[size - 1] % 3 : 1;
  const int handle = vuSound::LoadObject(name.c_str(), copies);
  if (handle >= 0) {
    vuSound::Play(handle, -1);
    vuSound::SetFrequency(handle, size > 1 ? data[size - 2] % 40 - 20 : 0, -1);
    vuSound::PlayLoop(handle, 0);
    for (int frame = 0; frame < 3; ++frame) {
      vuHeadless::AdvanceClock(17);
      vuHeadless::RenderAudio();
    }
    vuSound::ReleaseObject(handle);
  }
  return 0;
}
