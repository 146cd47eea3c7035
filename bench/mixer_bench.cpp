// Cost of mixing one second of 44.1 kHz 16-bit stereo output with 1, 16 and 64 voices of
// 22050 Hz 8-bit and 16-bit mono sounds at non-default volume, pan and frequency, against
// SDL_MixAudioFormat adding the same number of streams already converted to the output
// format. Prints, after the runs, milliseconds per second of audio and the ratio per voice.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench_times.h"
#include "engine/sound/mixer.h"

namespace {

constexpr int kOutputRate = 44100;
constexpr int kSourceRate = 22050;

vuSound::PcmFormat Mono(int bits) {
  const uint16_t align = static_cast<uint16_t>(bits / 8);
  return {1,           1,
          kSourceRate, static_cast<uint32_t>(kSourceRate * align),
          align,       static_cast<uint16_t>(bits)};
}

// One second of a tone with some noise, so no two voices read the same bytes.
std::vector<uint8_t> Source(int bits, int seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kSourceRate) * (bits / 8));
  uint32_t state = 12345u + static_cast<uint32_t>(seed);
  for (int i = 0; i < kSourceRate; ++i) {
    state = state * 214013u + 2531011u;
    const int v = ((i * (40 + seed)) % 2000 - 1000) * 8 + static_cast<int>(state >> 22) - 512;
    if (bits == 8) {
      bytes[i] = static_cast<uint8_t>(128 + v / 256);
    } else {
      const int16_t s = static_cast<int16_t>(v);
      std::memcpy(&bytes[2 * i], &s, 2);
    }
  }
  return bytes;
}

void MixerVoices(benchmark::State& st) {
  const int voices = static_cast<int>(st.range(0));
  const int bits = static_cast<int>(st.range(1));
  vuSound::Mixer mixer;
  mixer.SetOutput(kOutputRate, 2, 16);
  for (int i = 0; i < voices; ++i) {
    const std::vector<uint8_t> bytes = Source(bits, i);
    const int h = mixer.CreateBuffer(Mono(bits), static_cast<uint32_t>(bytes.size()));
    uint8_t* p1 = nullptr;
    uint8_t* p2 = nullptr;
    uint32_t n1 = 0;
    uint32_t n2 = 0;
    mixer.Lock(h, 0, static_cast<uint32_t>(bytes.size()), &p1, &n1, &p2, &n2);
    std::memcpy(p1, bytes.data(), n1);
    mixer.SetVolume(h, -300 - 20 * i);
    mixer.SetPan(h, (i % 2 ? 1 : -1) * (200 + 40 * i));
    mixer.SetFrequency(h, 20000 + 131 * static_cast<uint32_t>(i));
    mixer.Play(h, true);
  }
  std::vector<uint8_t> out(static_cast<size_t>(kOutputRate) * 4);
  for (auto _ : st) {
    mixer.Mix(out.data(), kOutputRate);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// The baseline: streams already at the output rate and format, added with SDL's own mixer
// (volume below full, as the voices above are attenuated).
void SdlMixStreams(benchmark::State& st) {
  const int voices = static_cast<int>(st.range(0));
  const size_t bytes = static_cast<size_t>(kOutputRate) * 4;
  std::vector<std::vector<uint8_t>> streams;
  for (int i = 0; i < voices; ++i) {
    std::vector<uint8_t> mono = Source(16, i);
    std::vector<uint8_t> stereo(bytes);
    for (int f = 0; f < kOutputRate; ++f) {
      std::memcpy(&stereo[4 * f], &mono[2 * (f / 2)], 2);
      std::memcpy(&stereo[4 * f + 2], &mono[2 * (f / 2)], 2);
    }
    streams.push_back(std::move(stereo));
  }
  std::vector<uint8_t> out(bytes);
  for (auto _ : st) {
    std::memset(out.data(), 0, out.size());
    for (const auto& s : streams)
      SDL_MixAudioFormat(out.data(), s.data(), AUDIO_S16SYS, static_cast<Uint32>(bytes), 90);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// Three repetitions each, summed up by their median: the machine may be shared.
BENCHMARK(MixerVoices)
    ->ArgsProduct({{1, 16, 64}, {8, 16}})
    ->ArgNames({"voices", "bits"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(SdlMixStreams)
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->ArgNames({"voices"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Keeps each run's processor time per iteration (one second of audio) for the summary: the
// cost of mixing is the processor time it takes, which wall time overstates on a busy machine.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      std::string name = r.run_name.str();
      name = name.substr(0, name.find("/repeats:"));
      if (r.run_type == Run::RT_Iteration && !median.count(name)) ms[name] = r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        ms[name] = r.GetAdjustedCPUTime();
        median.insert(name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf(
        "\nprocessor ms per second of 44.1 kHz stereo output; per voice against "
        "SDL_MixAudioFormat\n");
    std::printf("%-8s %-5s %10s %10s %14s %14s %8s\n", "voices", "bits", "mixer ms", "SDL ms",
                "mixer us/voice", "SDL us/voice", "ratio");
    for (int voices : {1, 16, 64}) {
      const std::string base = "SdlMixStreams/voices:" + std::to_string(voices);
      if (!ms.count(base)) continue;
      const double sdl = ms[base];
      for (int bits : {8, 16}) {
        const std::string name =
            "MixerVoices/voices:" + std::to_string(voices) + "/bits:" + std::to_string(bits);
        if (!ms.count(name)) continue;
        const double mixer = ms[name];
        std::printf("%-8d %-5d %10.3f %10.3f %14.1f %14.1f %8.2f\n", voices, bits, mixer, sdl,
                    1e3 * mixer / voices, 1e3 * sdl / voices, mixer / sdl);
      }
    }
    std::printf("goal: 64 voices under 10 ms, ratio at most 1.00\n");
  }
  std::map<std::string, double> ms;  // the runs are reported in milliseconds
  std::set<std::string> median;      // names whose figure is the median of repetitions
};

}  // namespace

int main(int argc, char** argv) { return benchtimes::Main<Summary>(argc, argv); }
