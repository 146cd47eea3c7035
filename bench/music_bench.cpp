// Processor time of the music: one second of 44.1 kHz stereo rendered through vuSound::MixMusic
// from a 16-second General MIDI arrangement (drums, bass, strings, lead, pad) with the machine's
// GM soundfont, with reverb and chorus off and on. The baseline is FluidSynth's own MIDI player
// rendering the same file with the same font, effects off. Prints, after the runs, milliseconds
// per second of audio, the ratios, and the peak level of the music in the mix.
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_times.h"
#include "engine/base/system.h"
#include "engine/platform/midi_synth.h"
#include "engine/platform/platform.h"
#include "engine/sound/sound.h"
#include "tests/engine/sound/music_fixtures.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;  // the mixer's pass

std::string piecePath;  // absolute
std::string pieceName;  // as seen from the executable's folder
std::string fontPath;
double peakLevel = 0.0;

// Eight bars of 2 s, twice: a typical density for game music (15 to 25 voices at once).
std::string Arrangement() {
  musictest::MidiWriter w(96, 5);
  auto program = [&](int track, int channel, int number) {
    w.Event(track, 0, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(number)});
  };
  program(1, 1, 33);  // fingered bass
  program(2, 2, 48);  // strings
  program(3, 3, 73);  // flute
  program(4, 4, 89);  // warm pad
  const int roots[] = {45, 41, 43, 40, 45, 41, 43, 44};
  for (uint32_t bar = 0; bar < 16; ++bar) {
    uint32_t at = bar * 384;
    int root = roots[bar % 8];
    for (uint32_t beat = 0; beat < 4; ++beat) {
      w.Note(0, at + beat * 96, 48, beat % 2 ? 38 : 36, 9, 110);  // kick and snare
      w.Note(0, at + beat * 96, 40, 42, 9, 70);                   // hi-hat on beats...
      w.Note(0, at + beat * 96 + 48, 40, 42, 9, 60);              // ...and between
      w.Note(1, at + beat * 96, 90, root - 12, 1, 100);
    }
    for (int step : {0, 4, 7}) w.Note(2, at, 380, root + 12 + step, 2, 80);
    for (int step : {0, 7, 12, 16}) w.Note(4, at, 380, root + step, 4, 60);
    const int tune[] = {12, 16, 19, 16, 14, 17, 21, 19};
    for (uint32_t i = 0; i < 8; ++i) w.Note(3, at + i * 48, 44, root + 24 + tune[i], 3, 95);
  }
  for (int t = 0; t < 5; ++t) w.End(t, 16 * 384);
  return w.Bytes();
}

void Setup() {
  vuPlatform::Select("headless");
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vu-music-bench";
  std::filesystem::create_directories(dir);
  piecePath = (dir / "arrangement.mid").string();
  FILE* f = std::fopen(piecePath.c_str(), "wb");
  std::string bytes = Arrangement();
  if (f != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  pieceName = std::filesystem::relative(piecePath, vuSystem::GetDirectory(0)).string();
  fontPath = vuPlatform::FindSoundFont();
}

void Drain() {
  vuPlatform::Message m;
  while (vuPlatform::PeekMessage(&m)) {
  }
}

void MusicRender(benchmark::State& st) {
  const bool reverb = st.range(0) != 0;
  const bool chorus = st.range(1) != 0;
  vuPlatform::SetSynthEffects(reverb, chorus);
  vuSound::InitMusic();
  vuSound::PlayMusic(pieceName.c_str(), 1);
  std::vector<int32_t> acc(kBlock * 2);
  int32_t peak = 0;
  for (auto _ : st) {
    for (int done = 0; done < kRate; done += kBlock) {
      int n = std::min(kBlock, kRate - done);
      std::fill(acc.begin(), acc.begin() + n * 2, 0);
      vuSound::MixMusic(acc.data(), n, 2, kRate);
      for (int i = 0; i < n * 2; ++i) peak = std::max(peak, std::abs(acc[i]));
    }
    benchmark::DoNotOptimize(acc.data());
    Drain();  // the end notifications of the loop
  }
  if (!reverb && !chorus) peakLevel = peak / 32767.0;
  vuSound::StopMusic();
  vuPlatform::SetSynthEffects(false, false);
}

// The baseline: FluidSynth's own player and synthesiser, no engine in between.
void FluidSynthPlayer(benchmark::State& st) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_synth_sfload(synth, fontPath.c_str(), 1);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add(player, piecePath.c_str());
  fluid_player_set_loop(player, -1);
  fluid_player_play(player);
  std::vector<float> left(kBlock), right(kBlock);
  for (auto _ : st) {
    for (int done = 0; done < kRate; done += kBlock) {
      int n = std::min(kBlock, kRate - done);
      fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
    }
    benchmark::DoNotOptimize(left.data());
  }
  fluid_player_stop(player);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}

BENCHMARK(FluidSynthPlayer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(MusicRender)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"reverb", "chorus"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) ms[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string base = "FluidSynthPlayer/process_time";
    std::printf(
        "\nprocessor ms per second of 44.1 kHz stereo music, against FluidSynth's own player\n");
    std::printf("%-8s %-8s %10s %8s\n", "reverb", "chorus", "ms", "ratio");
    if (ms.count(base))
      std::printf("%-17s %10.2f %8.2f  (baseline)\n", "FluidSynth player", ms[base], 1.0);
    for (int reverb : {0, 1}) {
      for (int chorus : {0, 1}) {
        const std::string name = "MusicRender/reverb:" + std::to_string(reverb) +
                                 "/chorus:" + std::to_string(chorus) + "/process_time";
        if (!ms.count(name) || !ms.count(base)) continue;
        std::printf("%-8s %-8s %10.2f %8.2f\n", reverb ? "on" : "off", chorus ? "on" : "off",
                    ms[name], ms[name] / ms[base]);
      }
    }
    std::printf("peak of the music in the mix (effects off): %.2f of full scale\n", peakLevel);
    std::printf("goal: effects off within 1.10 of the baseline, under 5%% of a core\n");
  }
  std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
  return benchtimes::Main<Summary>(argc, argv, [] {
    Setup();
    if (fontPath.empty()) {
      std::printf("no General MIDI soundfont on this machine (install fluid-soundfont-gm)\n");
      return false;
    }
    std::printf("soundfont: %s\n", fontPath.c_str());
    // Load the font before timing anything (about a second for a full GM font).
    vuSound::PlayMusic(pieceName.c_str(), 1);
    std::vector<int32_t> warm(kBlock * 2);
    vuSound::MixMusic(warm.data(), kBlock, 2, kRate);
    vuSound::StopMusic();
    return true;
  });
}
