// The processor cost of one frame of play — 65 enemies, the background, the HUD, shots and
// explosions, with the headless backend so presentation costs nothing — against one
// full-screen opaque copy of a picture in the same run; the clear and the night sky alone are
// measured the same way. The ratios are printed at the end.
// The headless backend mixes the sound inside the frame, where the real backend's audio thread
// does it beside the frame, so the frame is measured without an audio device; the mixing of
// one frame's sound (effects and the play music, soundfont loaded) is measured and printed on
// its own, and so is the title music, the densest piece.
//   build/release/game_bench
//   build/release/game_bench --benchmark_filter='BM_GameFrame/|Opaque|Background'
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_times.h"
#include "engine/vu.h"
#include "game/actors.h"
#include "game/assets.h"
#include "game/record.h"
#include "game/scene_machine.h"
#include "game/stage.h"
#include "game/startup.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "resources/resources.h"

namespace {

constexpr int kFrameMs = 17;  // the virtual clock's step for one frame

// A full formation in a scratch folder, the game's pictures and sounds, the screen.
void StartGame() {
  static bool started = false;
  if (started) return;
  started = true;
  std::string dir = (std::filesystem::temp_directory_path() / "vu-game-bench").string();
  std::filesystem::create_directories(dir);
  if (chdir(dir.c_str()) != 0) std::abort();
  std::ofstream map("emap.txt", std::ios::binary);
  map << "STAGE01\n1111111111111\n3333333333333\n2222222222222\n0000000000000\n0000000000000\n";
  map.close();
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  RegisterGameResources();
  vuSystem::Srand(7);
  GameStartup();
  vuDraw::SetVSync(0);
}

// Into play as a player gets there: through the ready scene, which starts the play music.
void EnterPlay() {
  gameRecord.setLives(2);
  RequestScene(kSceneReady);
  for (int n = 0; n < 1000 && sceneState.currentScene != kSceneGame; ++n) {
    vuHeadless::AdvanceClock(kFrameMs);
    FrameStep();
  }
}

// Play: the player sweeps and fires; a fresh game every five seconds keeps the formation full.
void PlayFrame(int n) {
  if (n % 300 == 0) RequestScene(kSceneGame);
  vuHeadless::SetKey('X', (n / 4) % 2 == 0);
  vuHeadless::SetKey(vuPlatform::kVkLeft, (n / 120) % 2 == 0);
  vuHeadless::SetKey(vuPlatform::kVkRight, (n / 120) % 2 == 1);
  vuHeadless::AdvanceClock(kFrameMs);
  FrameStep();
}

void BM_GameFrame(benchmark::State& state) {
  StartGame();
  EnterPlay();
  vuHeadless::SetAudioAvailable(false);
  int n = 0;
  for (auto _ : state) PlayFrame(n++);
  vuHeadless::SetAudioAvailable(true);
}

// The same play with the device open; the time of the mixing alone is what is reported. The
// frame mixes up to its clock only when it touches a sound, so what it left is mixed before
// the timing resumes: each timed pass mixes exactly one frame's sound. The player never runs
// out of lives, so the game does not end and the play music is what sounds throughout.
void BM_GameFrameSound(benchmark::State& state) {
  StartGame();
  vuHeadless::SetAudioAvailable(true);
  EnterPlay();
  int n = 0;
  // Warm up until the soundfont, loaded in the background at the first music, is in use.
  for (; n < 600; ++n) {
    gameRecord.setLives(2);
    PlayFrame(n);
  }
  for (auto _ : state) {
    state.PauseTiming();
    gameRecord.setLives(2);
    PlayFrame(n++);
    vuHeadless::RenderAudio();
    state.ResumeTiming();
    vuHeadless::AdvanceClock(kFrameMs);
    vuHeadless::RenderAudio();
  }
}

// The title music alone (the title scene has no sound effects), one frame's worth a pass.
void BM_TitleSound(benchmark::State& state) {
  StartGame();
  vuHeadless::SetAudioAvailable(true);
  vuSound::PlayMusic("dream1.mid", 1);
  for (int n = 0; n < 600; ++n) {
    vuHeadless::AdvanceClock(kFrameMs);
    vuHeadless::RenderAudio();
  }
  for (auto _ : state) {
    vuHeadless::AdvanceClock(kFrameMs);
    vuHeadless::RenderAudio();
  }
  vuSound::PlayMusic("nostalgia1.mid", 1);
}

// The part of a frame no game logic can make cheaper: the clear and the night sky's window,
// moving as in play (half a pixel a frame across, the slow bob up and down).
void BM_FrameBackground(benchmark::State& state) {
  StartGame();
  int n = 0;
  for (auto _ : state) {
    const int across = n / 2 % 120, sx = across < 60 ? -across : across - 120;
    const int wobble = static_cast<int>(std::sin(n * 0.0102) * 20);
    vuDraw::ClearScreen();
    vuDraw::Draw(0, 0, gameAssets.backImage, sx + 100, wobble + 40, sx + 740, wobble + 520);
    vuDraw::Present();
    ++n;
  }
}

// The baseline: a full-screen picture copied to the screen. Its pixels are drawn first (the
// night sky's), so the copy reads them from memory of its own; a picture never drawn on reads
// as one page of zeros shared by the whole block, and its copy only writes.
void BM_FullScreenOpaqueCopy(benchmark::State& state) {
  StartGame();
  static const int picture = [] {
    const int made = vuDraw::CreateObject(640, 480, 2);
    vuDraw::DrawToObjectOpaque(made, 0, 0, gameAssets.backImage, 100, 40, 740, 520);
    return made;
  }();
  for (auto _ : state) {
    vuDraw::DrawOpaque(0, 0, picture, 0, 0, 640, 480);
    benchmark::ClobberMemory();
  }
}

// The same copy from a picture never drawn on, for comparison with figures taken against it.
void BM_FullScreenOpaqueCopyUndrawn(benchmark::State& state) {
  StartGame();
  static const int picture = vuDraw::CreateObject(640, 480, 2);
  for (auto _ : state) {
    vuDraw::DrawOpaque(0, 0, picture, 0, 0, 640, 480);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_GameFrame)->MinTime(2.0);
BENCHMARK(BM_GameFrameSound)->MinTime(2.0);
BENCHMARK(BM_TitleSound)->MinTime(2.0);
BENCHMARK(BM_FrameBackground)->MinTime(1.0);
BENCHMARK(BM_FullScreenOpaqueCopy)->MinTime(1.0);
BENCHMARK(BM_FullScreenOpaqueCopyUndrawn)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchtimes::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = reporter.CpuNs("BM_GameFrame");
  const double sound = reporter.CpuNs("BM_GameFrameSound");
  const double title = reporter.CpuNs("BM_TitleSound");
  const double copy = reporter.CpuNs("BM_FullScreenOpaqueCopy");
  const double undrawn = reporter.CpuNs("BM_FullScreenOpaqueCopyUndrawn");
  if (frame > 0 && copy > 0)
    std::printf("\none frame of play = %.2f full-screen opaque copies (goal: at most 2.5)\n",
                frame / copy);
  const double background = reporter.CpuNs("BM_FrameBackground");
  if (background > 0 && copy > 0)
    std::printf("of which the clear and the night sky = %.2f full-screen opaque copies\n",
                background / copy);
  if (frame > 0 && undrawn > 0)
    std::printf("one frame of play = %.2f copies of a picture never drawn on (writes only)\n",
                frame / undrawn);
  if (sound > 0 && copy > 0)
    std::printf("mixing one frame's sound (audio thread) = %.2f full-screen opaque copies\n",
                sound / copy);
  // Each pass mixes kFrameMs of sound: the share of one core the audio thread needs.
  if (sound > 0)
    std::printf("mixing one frame's sound (play) = %.2f %% of a core (goal: at most 2 %%)\n",
                sound / (kFrameMs * 1e6) * 100.0);
  if (title > 0)
    std::printf("mixing the title music = %.2f %% of a core\n", title / (kFrameMs * 1e6) * 100.0);
  return 0;
}
