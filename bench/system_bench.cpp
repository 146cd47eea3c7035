// The cost of the engine's frame machinery: one empty frame step (frame clock, entry and change
// checks, dispatch to a scene that does nothing) against the frame clock alone and a copy of a
// 640 x 480 16-bit frame, measured in the same run and printed as ratios.
//
// With --inactive-pump it instead opens the real (sdl) window, marks the program inactive and
// pumps for two seconds, reporting the processor time used meanwhile (it should be about zero:
// an inactive program waits for messages). Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/system_bench --inactive-pump
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench_times.h"
#include "engine/vu.h"
#include "game/scene_machine.h"
#include "platform/headless/headless.h"

namespace {

// ---- frame step against its baselines ----------------------------------------------------------

void EmptyScene() {}

void StartHeadless() {
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuSystem::ResetState();
  vuDraw::ResetState();
  ResetSceneMachine();
  SetSceneRoutine(kSceneTitle, EmptyScene);
  RequestScene(kSceneTitle);
}

void BM_EmptyFrameStep(benchmark::State& s) {
  StartHeadless();
  for (auto _ : s) {
    vuHeadless::AdvanceClock(16);
    FrameStep();
  }
  benchmark::DoNotOptimize(vuSystem::state.frameSeconds);
}
BENCHMARK(BM_EmptyFrameStep);

void BM_UpdateFrameClock(benchmark::State& s) {
  StartHeadless();
  for (auto _ : s) {
    vuHeadless::AdvanceClock(16);
    vuSystem::UpdateFrameClock();
  }
  benchmark::DoNotOptimize(vuSystem::state.frameSeconds);
}
BENCHMARK(BM_UpdateFrameClock);

void BM_CopyFrame640x480(benchmark::State& s) {
  std::vector<uint16_t> from(640 * 480, 0x1234), to(640 * 480);
  for (auto _ : s) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(to.data());
}
BENCHMARK(BM_CopyFrame640x480);

// Prints the usual table, then each benchmark's time per iteration against the baselines.
class RatioReporter : public benchtimes::TimesReporter {
 public:
  void Finalize() override {
    TimesReporter::Finalize();
    const double step = CpuNs("BM_EmptyFrameStep");
    const double clock = CpuNs("BM_UpdateFrameClock");
    const double copy = CpuNs("BM_CopyFrame640x480");
    if (step <= 0 || clock <= 0 || copy <= 0) return;
    std::printf(
        "\nempty frame step (processor time): %.1f ns = %.2f x one UpdateFrameClock = "
        "%.4f x one copy of a 640x480 16-bit frame\n",
        step, step / clock, step / copy);
  }
};

// ---- processor time of the inactive pump (sdl)
// ---------------------------------------------------

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

int framesRun = 0;
void CountFrame() { ++framesRun; }

int InactivePump() {
  if (!vuPlatform::Select("sdl")) return 1;
  vuSystem::ResetState();
  vuSystem::Game game;
  game.frameStep = CountFrame;
  vuSystem::SetCurrentGame(game);
  vuPlatform::WindowOptions options;
  options.fullScreen = false;
  options.scale = 1;
  if (!vuPlatform::CreateMainWindow("vu inactive pump", 640, 480, options)) return 1;
  vuSystem::state.windowHandle = 1;

  // Let the new window's own events arrive, then the program loses the activation.
  double settle = WallSeconds() + 0.5;
  while (WallSeconds() < settle) {
    vuPlatform::Message m;
    while (vuPlatform::PeekMessage(&m)) vuSystem::WindowProc(m);
    usleep(10000);
  }
  vuSystem::WindowProc(vuPlatform::Message{vuPlatform::kMsgActivateApp, 0, 0});

  // Another thread stands for the desktop: a harmless message every half second wakes the
  // pump, and after two seconds the window is closed.
  // The processor time is read just before the close, so the shutdown is not counted.
  std::atomic<double> cpuAtClose{0.0}, wallAtClose{0.0};
  std::thread desktop([&cpuAtClose, &wallAtClose] {
    for (int i = 0; i < 4; ++i) {
      usleep(500000);
      if (i < 3) {
        vuPlatform::PostMessage(vuPlatform::kMsgNone);
        continue;
      }
      cpuAtClose = CpuSeconds();
      wallAtClose = WallSeconds();
      vuPlatform::PostMessage(vuPlatform::kMsgClose);
    }
  });
  framesRun = 0;
  double cpu = CpuSeconds(), wall = WallSeconds();
  int turns = 0;
  while (vuSystem::PumpOnce()) ++turns;
  desktop.join();
  cpu = cpuAtClose - cpu;
  wall = wallAtClose - wall;
  vuPlatform::Shutdown();
  std::printf(
      "inactive pump: %.2f s of wall time, %.2f ms of processor time (%.3f %%), "
      "%d pump turns, %d frames run\n",
      wall, cpu * 1000, 100 * cpu / wall, turns, framesRun);
  return framesRun == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--inactive-pump") == 0) return InactivePump();
  return benchtimes::Main<RatioReporter>(argc, argv);
}
