// The sound-pack reader on any bytes: every entry header walked in memory, the search by name,
// and the same bytes as a pack beside the executable loaded whole and as a stream, played and
// refilled for a few frames, then released, whatever sizes and format blocks they claim.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_audio.h"
#include "sound/pack_format.h"

namespace pack = vuSound::pack;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzsupport::Require;
  fuzzsupport::StartEngine();
  // The mix the refills feed is rendered at 8 kHz mono: the refills are what is fuzzed here,
  // and the mixer has a target of its own, so its time is better spent on more inputs.
  static const bool slowOutput = vuSound::SelectFormat(1, 8, 8) == 1;
  Require(slowOutput, "the output format is set");
  vuSound::MemorySource src(data, size);

  // The walk: each entry lies past the one before, so it ends, and its offsets add up.
  std::string firstName;
  uint64_t offset = 0;
  pack::Entry e;
  int entries = 0;
  while (pack::ReadHeader(src, offset, &e) == pack::Header::kEntry) {
    Require(e.offset == offset && e.formatPos > offset && e.dataPos == e.formatPos + e.formatSize &&
                e.end == e.dataPos + e.dataSize,
            "an entry's offsets follow from its sizes");
    Require(e.nameFits ? std::char_traits<char>::length(e.name) <= pack::kMaxName : e.name[0] == 0,
            "a name is held whole or not at all");
    if (entries++ == 0) firstName = e.name;
    if (pack::Damage(e, src) != nullptr || e.end >= size) break;
    offset = e.end;
  }
  if (!firstName.empty()) {
    pack::Entry found;
    const bool ok = pack::Find(src, firstName.c_str(), &found);
    Require(!ok || (found.offset == 0 && firstName == found.name), "the first entry is found first");
  }

  // The engine's loaders on the same bytes as a file.
  const std::string& name = fuzzsupport::BesideExecutable(".pak");
  fuzzsupport::WriteBytes((std::string(vuSystem::GetDirectory(0)) + name).c_str(), data, size);
  vuSound::SetPackFile(name.c_str());
  const std::string wanted = firstName.size() <= 30 ? firstName : "X";
  const int whole = vuSound::LoadPack(wanted.c_str(), size > 0 ? 1 + data[0] % 3 : 1);
  if (whole >= 0) {
    vuSound::Play(whole, -1);
    vuHeadless::AdvanceClock(17);
    vuSound::ReleaseObject(whole);
  }
  const int loop = size > 1 ? static_cast<int>(data[size - 1]) * 977 - 1000 : 0;
  const int stream = vuSound::LoadStream(wanted.c_str(), loop);
  if (stream >= 0) {
    if (size > 2 && data[size - 2] & 1)
      vuSound::PlayLoop(stream, -1);
    else
      vuSound::Play(stream, -1);
    // Long frames, so a few of them walk the ring through several refills.
    for (int frame = 0; frame < 8; ++frame) {
      vuHeadless::AdvanceClock(250);
      vuSound::Streaming();
    }
    vuSound::ReleaseObject(stream);
  }
  return 0;
}
