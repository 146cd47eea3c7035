// Cost of one vuSound::Streaming refill of 2 s of 44.1 kHz 16-bit stereo (352800 bytes) from a
// pack file into a playing stream's ring, on the headless device. The baseline is the least a
// refill must do: open the pack, seek, read the same 352800 bytes into memory and close it.
// Prints, after the runs, microseconds per refill and the ratio to the baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_times.h"
#include "engine/base/system.h"
#include "engine/platform/platform.h"
#include "engine/sound/sound.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBytesPerSecond = kRate * 4;
constexpr uint32_t kChunk = kBytesPerSecond * 2;

std::string packPath;  // absolute
std::string packName;  // as seen from the executable's folder

void Le(std::string* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

// One entry of 20 s of noise, 16-bit stereo at 44.1 kHz.
void WritePack() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vu-stream-bench";
  std::filesystem::create_directories(dir);
  packPath = (dir / "music.pak").string();
  std::string bytes;
  const uint32_t size = kBytesPerSecond * 20;
  Le(&bytes, size, 4);
  bytes += std::string("MUSIC.WAV") + '\0';
  Le(&bytes, 18, 4);
  for (uint32_t v : {1u, 2u}) Le(&bytes, v, 2);
  Le(&bytes, kRate, 4);
  Le(&bytes, kBytesPerSecond, 4);
  for (uint32_t v : {4u, 16u, 0u}) Le(&bytes, v, 2);
  uint32_t state = 1;
  for (uint32_t i = 0; i < size; ++i) {
    state = state * 214013u + 2531011u;
    bytes.push_back(static_cast<char>(state >> 16));
  }
  FILE* f = std::fopen(packPath.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  packName = std::filesystem::relative(packPath, vuSystem::GetDirectory(0)).string();
}

void StreamingRefill(benchmark::State& st) {
  vuSound::ResetState();
  vuSound::Init();
  vuSound::ResetSlots();
  vuSound::SetPackFile(packName.c_str());
  const int h = vuSound::LoadStream("MUSIC.WAV", 0);
  if (h < 0) {
    st.SkipWithError("the pack could not be streamed");
    return;
  }
  vuSound::PlayLoop(h, -1);
  vuSound::StreamRecord& r = vuSound::state.sounds[h].stream;
  for (auto _ : st) {
    // Due at once: the play position (0, the clock stands still) lies in the region written
    // last. Each refill then reads the next 2 s, wrapping round the loop.
    r.regionEnd = 0xFFFFFFFFu;
    r.regionStart = 0;
    r.consumed %= r.streamSize - 2 * kChunk;
    r.readPos = r.dataStart + r.consumed;
    if (vuSound::Streaming() != 1) st.SkipWithError("a refill failed");
  }
  vuSound::ResetState();
}

void ReadBaseline(benchmark::State& st) {
  std::vector<uint8_t> into(kChunk);
  uint64_t at = 0;
  for (auto _ : st) {
    FILE* f = std::fopen(packPath.c_str(), "rb");
    if (f == nullptr || fseeko(f, static_cast<off_t>(36 + at), SEEK_SET) != 0 ||
        std::fread(into.data(), 1, into.size(), f) != into.size())
      st.SkipWithError("the pack could not be read");
    if (f) std::fclose(f);
    benchmark::DoNotOptimize(into.data());
    at = (at + kChunk) % (kBytesPerSecond * 18);
  }
}

BENCHMARK(ReadBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(StreamingRefill)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vuPlatform::Select("headless");
  WritePack();
  benchtimes::TimesReporter times;
  benchmark::RunSpecifiedBenchmarks(&times);
  const double base = times.CpuNs("ReadBaseline");
  const double refill = times.CpuNs("StreamingRefill");
  std::printf("\nprocessor time of one refill of 2 s of 44.1 kHz 16-bit stereo (352800 bytes)\n");
  if (base > 0 && refill > 0) {
    std::printf("%-24s %10.1f us %8.2f  (baseline)\n", "open, seek, read, close", base / 1e3, 1.0);
    std::printf("%-24s %10.1f us %8.2f\n", "vuSound::Streaming", refill / 1e3, refill / base);
  }
  std::printf("goal: under 1 ms of processor time, a sixteenth of a 60 Hz frame\n");
  std::filesystem::remove_all(std::filesystem::path(packPath).parent_path());
  benchmark::Shutdown();
  return 0;
}
